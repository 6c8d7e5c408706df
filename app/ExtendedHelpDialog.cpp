/*
 * Shows a help text in a wrapped box and passes up and down to that box, while other keys close
 * the dialog or go to the base class. init() places the box from the layout, and handleMessage()
 * works whether or not that succeeded.
 */
#include "app/ExtendedHelpDialog.h"

#include "app/AppKeys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

ExtendedHelpDialog::ExtendedHelpDialog(UIFramework& framework, SVGContext& context, const UString& text, bool twoLines)
    : SVGDialog(framework, context, twoLines ? TWO_LINE_LAYOUT : LAYOUT), m_text(text), m_textBox(framework, context) {}

// The text box goes before the dialog part it lives in.
ExtendedHelpDialog::~ExtendedHelpDialog() { m_textBox.destroy(); }

void ExtendedHelpDialog::init() {
    const RectangleDescription* place = getDescription("instructionText");
    // A layout without this description leaves the dialog with no text; handleMessage() then
    // swallows up and down.
    if (place == nullptr) return;
    m_textBox.overrideTextColours(place->strokeColour, place->fillColour);
    m_textBox.setWrapText(true);
    m_textBox.setElipses(false);
    m_textBox.create(0, m_text, place->rect, VISIBLE_LINES, this);
    // A page to read, not a field to fill: drawn in the plain state.
    m_textBox.setFocus(false);
}

bool ExtendedHelpDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (key.key()) {
        case AppKeys::INFO:
        case AppKeys::MENU:
            endDialog(0);
            return true;
        case AppKeys::POWER:
            // The key goes back to the front of the queue, so that whoever handles messages after
            // this dialog can act on it.
            m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
            endDialog(0);
            return true;
        case AppKeys::UP:
        case AppKeys::DOWN:
            return m_textBox.isCreated() ? m_textBox.handleMessage(message) : true;
        default:
            break;
        }
    }
    return SVGDialog::handleMessage(message);
}
