#include "app/ServiceStatusMessageDialog.h"

#include "app/DialogTextPlace.h"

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

ServiceStatusMessageDialog::ServiceStatusMessageDialog(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, LAYOUT), m_text(framework, context) {}

ServiceStatusMessageDialog::~ServiceStatusMessageDialog() {}

const char* ServiceStatusMessageDialog::textFor(int status) {
    for (const StatusText& s : kStatusTexts) {
        if (s.status == status) return s.text;
    }
    return nullptr;
}

void ServiceStatusMessageDialog::onServiceStatus(int status) {
    if (status == 0 || status == 1) {
        destroy();
        return;
    }
    const char* text = textFor(status);
    if (text == nullptr || (isCreated() && status == m_status)) return;
    if (!isCreated()) {
        if (!create()) return;
        DialogTextPlace::create(*this, m_text, "dialogTitle", 0, UString(text));
    } else if (m_text.isCreated()) {
        m_text.setText(UString(text));
    }
    m_status = status;
}

void ServiceStatusMessageDialog::destroy() {
    m_text.destroy();
    SVGDialog::destroy();
}
