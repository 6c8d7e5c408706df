/*
 * Two dialogs that end with a number: one returns the id of the focused button in a column, the
 * other a count of minutes typed with the digit keys. In the second, each digit passes through
 * enter, which yields the new text; the number of minutes is then parsed from that text, so the
 * two stay in step. A single flag records which of its two buttons has the focus and decides
 * whether OK yields the minutes or -1.
 */
#include "app/PlayOptionsDialog.h"

#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>

namespace {

QuoltTracer s_tracer("app/playoptionsdialog", false);
QuoltTracer s_offsetTracer("app/OffsetPlaybackDialog", false);

}  // namespace

PlayOptionsDialog::PlayOptionsDialog(UIFramework& framework, SVGContext& context)
    : ButtonColumnDialog(framework, context, LAYOUT, TITLE_STRING,
                         {{"playFromStartButton", PLAY_FROM_START, 835}, {"resumeButton", RESUME, 158}, {"playFromOffsetButton", PLAY_FROM_OFFSET, 423},
                          {"manageBookmarksButton", MANAGE_CHAPTERS, 1052}, {"archiveButton", CREATE_ARCHIVE, 642}}) {}

bool PlayOptionsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case 526:
            trace_output(&s_tracer, 3, 1, 0, trace_string("chosen %d\n", focusedId()));
            endDialog(focusedId());
            return true;
        case 557:
        case 528:
        case 561:
        // CLOSED is 6, outside the button ids 0 to 4, so a caller can tell leaving from choosing.
        case 620: endDialog(CLOSED); return true;
        default: break;
        }
    }
    return ButtonColumnDialog::handleMessage(message);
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

// The lone "0" is tested first because it is replaced, not extended: "0" and '5' give "5", while
// "12" and '5' give "125". With four digits present a further one is ignored, so "1234" stays and
// the value never exceeds 9999.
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
    // The box starts from m_digits, not from a fixed text, so it agrees with m_minutes from the
    // outset.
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
    // The child widgets go before the dialog's own window; the check lets this run when a button
    // was never created for want of a place in the layout.
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_title, &m_label, &m_entry, &m_ok, &m_cancel}) {
        if (w->isCreated()) w->destroy();
    }
    SVGWidgetDialog::destroy();
}

// Flag and both buttons change together, so exactly one button is marked as focused.
void OffsetPlaybackDialog::focusCancel(bool cancel) {
    m_cancelFocused = cancel;
    m_ok.setFocus(!cancel);
    m_cancel.setFocus(cancel);
}

bool OffsetPlaybackDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const int key = int(static_cast<const UIKeyPressMessage&>(message).key());
        // With only two buttons, either direction simply switches to the other one.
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
            // Keys 512 to 521 map to '0' to '9'; key 515, for example, gives '3'.
            m_digits = enter(m_digits, char('0' + key - 512));
            m_minutes = std::atoi(m_digits.c_str());
            if (m_entry.isCreated()) m_entry.setText(UString(m_digits.c_str()));
            trace_output(&s_offsetTracer, 3, 1, 0, trace_string("entry %s\n", m_digits.c_str()));
            return true;
        }
        if (key == 528 || key == 620 || key == 561) {
            endDialog(-1);
            return true;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}
