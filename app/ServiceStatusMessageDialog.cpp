/*
 * Turns a UI status attribute into a service status and opens, updates or removes the message
 * dialog accordingly. The work runs from statusOfAttribute() to stringFor(), whose result 0 means
 * that nothing changes.
 */
#include "app/ServiceStatusMessageDialog.h"

#include "app/DialogTextPlace.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/statusmessage", false);

struct StatusText {
    int status;
    int stringId;
};
const StatusText kStatusTexts[] = {
    {2, ServiceStatusMessageDialog::SCRAMBLED_STRING},
    {4, ServiceStatusMessageDialog::NO_SIGNAL_STRING},
    {5, ServiceStatusMessageDialog::NOT_AVAILABLE_STRING},
};
}  // namespace

ServiceStatusMessageDialog::ServiceStatusMessageDialog(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, LAYOUT), m_text(framework, context) {}

ServiceStatusMessageDialog::~ServiceStatusMessageDialog() {}

int ServiceStatusMessageDialog::stringFor(int status) {
    for (const StatusText& s : kStatusTexts) {
        if (s.status == status) return s.stringId;
    }
    return 0;
}

int ServiceStatusMessageDialog::statusOfAttribute(int attribute) {
    // The UI's attributes: 0 selection started (7), 1 to 6 the statuses 0 to 5, 7 to 12 the
    // statuses 8 to 13 (6, preparing, has none).
    if (attribute == 0) return 7;
    // Attribute 3 becomes status 2 and shows the scrambled text, while attributes 1 and 2 become 0
    // and 1 and remove the message.
    if (attribute >= 1 && attribute <= 6) return attribute - 1;
    // Adding one skips status 6: attribute 7 gives 8 and attribute 12 gives 13.
    if (attribute >= 7 && attribute <= 12) return attribute + 1;
    return -1;
}

void ServiceStatusMessageDialog::onServiceStatusAttribute(int attribute) {
    const int status = statusOfAttribute(attribute);
    if (status == 0 || status == 1) {
        if (isCreated()) {
            destroy();
            trace_output(&s_tracer, 3, 1, 0, trace_string("gone at status %d\n", status));
        }
        return;
    }
    int text = stringFor(status);
    // An unknown attribute arrives here as status -1, finds no string and leaves the dialog alone.
    // A repeat of the shown status stops here too, without a new trace line.
    if (text == 0 || (isCreated() && status == m_status)) return;
    if (!isCreated()) {
        if (!create()) return;
        DialogTextPlace::create(*this, m_text, "dialogTitle", 0, text);
    } else if (m_text.isCreated()) {
        m_text.setText(text);
    }
    m_status = status;
    trace_output(&s_tracer, 3, 1, 0, trace_string("status %d shows %s\n", status, m_text.getText().charArray()));
}

void ServiceStatusMessageDialog::destroy() {
    m_text.destroy();
    SVGDialog::destroy();
}
