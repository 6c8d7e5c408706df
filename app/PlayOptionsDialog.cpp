#include "app/PlayOptionsDialog.h"

#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>

namespace {

QuoltTracer s_tracer("app/playoptionsdialog", false);
QuoltTracer s_offsetTracer("app/OffsetPlaybackDialog", false);

const char* const kButtonPlaces[5] = {"playFromStartButton", "resumeButton", "playFromOffsetButton", "manageBookmarksButton", "archiveButton"};
const int kButtonStrings[5] = {835, 158, 423, 1052, 642};

}  // namespace

PlayOptionsDialog::PlayOptionsDialog(UIFramework& framework, SVGContext& context)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_title(framework, context) {
    for (auto& b : m_buttons) b.reset(new SVGButton(framework, context));
}

PlayOptionsDialog::~PlayOptionsDialog() {
    if (isCreated()) destroy();
}

void PlayOptionsDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    m_shown.clear();
    for (int i = 0; i < 5; ++i) {
        const RectangleDescription* r = place(UString(kButtonPlaces[i]));
        if (r == nullptr) continue;
        m_buttons[i]->setFocus(false);
        m_buttons[i]->create(i, kButtonStrings[i], r->rect, this);
        m_shown.push_back(m_buttons[i].get());
    }
    focus(0);
}

void PlayOptionsDialog::destroy() {
    for (auto& b : m_buttons) {
        if (b->isCreated()) b->destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

void PlayOptionsDialog::focus(int index) {
    if (m_shown.empty()) return;
    m_focus = (index + int(m_shown.size())) % int(m_shown.size());
    for (int i = 0; i < int(m_shown.size()); ++i) m_shown[i]->setFocus(i == m_focus);
}

int PlayOptionsDialog::focusedId() const { return m_shown.empty() ? CLOSED : m_shown[m_focus]->id(); }

bool PlayOptionsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case 522: focus(m_focus - 1); return true;
        case 523: focus(m_focus + 1); return true;
        case 526:
            trace_output(&s_tracer, 3, 1, 0, trace_string("chosen %d\n", focusedId()));
            endDialog(focusedId());
            return true;
        case 557:
        case 528:
        case 561:
        case 620: endDialog(CLOSED); return true;
        default: break;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}

OffsetPlaybackDialog::OffsetPlaybackDialog(UIFramework& framework, SVGContext& context)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_title(framework, context),
      m_label(framework, context),
      m_entry(framework, context),
      m_ok(framework, context),
      m_cancel(framework, context) {}

OffsetPlaybackDialog::~OffsetPlaybackDialog() {
    if (isCreated()) destroy();
}

std::string OffsetPlaybackDialog::enter(const std::string& digits, char digit) {
    if (digits == "0") return std::string(1, digit);
    if (digits.size() >= MAX_DIGITS) return digits;
    return digits + digit;
}

void OffsetPlaybackDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    m_label.setFocus(false);
    create(m_label, UString("label"), LABEL_STRING, 1);
    m_entry.setFocus(true);
    create(m_entry, UString("entryBox"), UString(m_digits.c_str()), 1);
    if (const RectangleDescription* r = place(UString("okButton"))) {
        m_ok.setTextAlignment(SVGSurface::TEXT_ALIGN(5));
        m_ok.create(0, OK_STRING, r->rect, this);
    }
    if (const RectangleDescription* r = place(UString("cancelButton"))) {
        m_cancel.setTextAlignment(SVGSurface::TEXT_ALIGN(5));
        m_cancel.create(1, CANCEL_STRING, r->rect, this);
    }
    focusCancel(false);
}

void OffsetPlaybackDialog::destroy() {
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_title, &m_label, &m_entry, &m_ok, &m_cancel}) {
        if (w->isCreated()) w->destroy();
    }
    SVGWidgetDialog::destroy();
}

void OffsetPlaybackDialog::focusCancel(bool cancel) {
    m_cancelFocused = cancel;
    m_ok.setFocus(!cancel);
    m_cancel.setFocus(cancel);
}

bool OffsetPlaybackDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const int key = int(static_cast<const UIKeyPressMessage&>(message).key());
        if (key == 524 || key == 525) {
            focusCancel(!m_cancelFocused);
            return true;
        }
        if (key == 526) {
            trace_output(&s_offsetTracer, 3, 1, 0, trace_string("ends with %d\n", m_cancelFocused ? -1 : m_minutes));
            endDialog(m_cancelFocused ? -1 : m_minutes);
            return true;
        }
        if (key >= 512 && key <= 521) {
            m_digits = enter(m_digits, char('0' + key - 512));
            m_minutes = std::atoi(m_digits.c_str());
            if (m_entry.isCreated()) m_entry.setText(UString(m_digits.c_str()));
            return true;
        }
        if (key == 528 || key == 620 || key == 561) {
            endDialog(-1);
            return true;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}
