/*
 * Shows a one-line message for the service statuses that have a text and removes it on status 0 or
 * 1. onServiceStatus() creates the dialog on the first such status and afterwards only changes the
 * text of the existing box.
 */
#include "app/ServiceStatusMessage.h"

namespace {
struct StatusText {
    int status;
    const char* text;
};
const StatusText kStatusTexts[] = {
    {2, "This channel is scrambled"},
    {4, "No signal"},
    {5, "This channel is not available"},
};
}  // namespace

ServiceStatusMessage::ServiceStatusMessage(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, LAYOUT), m_text(framework, context) {}

ServiceStatusMessage::~ServiceStatusMessage() {}

const char* ServiceStatusMessage::textFor(int status) {
    for (const StatusText& s : kStatusTexts) {
        if (s.status == status) return s.text;
    }
    return nullptr;
}

void ServiceStatusMessage::onServiceStatus(int status) {
    if (status == 0 || status == 1) {
        destroy();
        return;
    }
    const char* text = textFor(status);
    // A status without a text, such as 3, leaves the present message standing. m_status counts
    // only while the dialog is created, so after destroy() the same status shows its message
    // again.
    if (text == nullptr || (isCreated() && status == m_status)) return;
    if (!isCreated()) {
        if (!create()) return;
        const RectangleDescription* place = getDescription(UString("dialogTitle"));
        if (place != nullptr) {
            m_text.overrideTextColours(place->strokeColour, place->fillColour);
            m_text.setFocus(false);
            m_text.create(0, UString(text), place->rect, 1, this);
        }
    } else if (m_text.isCreated()) {
        m_text.setText(UString(text));
    }
    m_status = status;
}

void ServiceStatusMessage::destroy() {
    m_text.destroy();
    SVGDialog::destroy();
}
