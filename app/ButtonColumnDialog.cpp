/*
 * Creates a title and a button for each place the layout has, then moves the focus among the
 * buttons that were created. m_buttons owns them all, while m_shown lists in order those on the
 * screen and is what m_focus indexes. init() must run before focus moves have any effect.
 */
#include "app/ButtonColumnDialog.h"

#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/buttoncolumndialog", false);

}  // namespace

ButtonColumnDialog::ButtonColumnDialog(UIFramework& framework, SVGContext& context, int layout, int titleId, const std::vector<Button>& buttons)
    : SVGWidgetDialog(framework, context, layout), m_titleId(titleId), m_places(buttons), m_title(framework, context) {
    // One button per entry of m_places, at the same index, which init() relies on.
    for (size_t i = 0; i < buttons.size(); ++i) m_buttons.emplace_back(new SVGButton(framework, context));
}

ButtonColumnDialog::~ButtonColumnDialog() {
    if (isCreated()) destroy();
}

void ButtonColumnDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), m_titleId, 1);
    // Cleared so that a second init() does not list the buttons twice.
    m_shown.clear();
    for (size_t i = 0; i < m_places.size(); ++i) {
        const RectangleDescription* r = place(UString(m_places[i].place));
        if (r == nullptr) continue;
        m_buttons[i]->setFocus(false);
        m_buttons[i]->create(m_places[i].id, m_places[i].textId, r->rect, this);
        m_shown.push_back(m_buttons[i].get());
    }
    focus(0);
}

void ButtonColumnDialog::destroy() {
    for (auto& b : m_buttons) {
        if (b->isCreated()) b->destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

void ButtonColumnDialog::focus(int index) {
    if (m_shown.empty()) return;
    // Adding the size first keeps the index from going negative. With three buttons, up from 0
    // gives (-1 + 3) % 3 = 2, and down from 2 gives (3 + 3) % 3 = 0.
    m_focus = (index + int(m_shown.size())) % int(m_shown.size());
    for (int i = 0; i < int(m_shown.size()); ++i) m_shown[i]->setFocus(i == m_focus);
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on %d\n", m_shown[m_focus]->id()));
}

int ButtonColumnDialog::focusedId(int none) const { return m_shown.empty() ? none : m_shown[m_focus]->id(); }

bool ButtonColumnDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (int(static_cast<const UIKeyPressMessage&>(message).key())) {
        case 522: focus(m_focus - 1); return true;
        case 523: focus(m_focus + 1); return true;
        default: break;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}
