/*
 * Shows, updates and removes the typed digits through one call, showDigits(). The first non-empty
 * text creates the dialog and its two text boxes, later ones change only the number, and an empty
 * text destroys them.
 */
#include "app/ChannelNumberOverlay.h"

#include "app/DialogTextPlace.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/channelnumber", false);
}  // namespace

ChannelNumberOverlay::ChannelNumberOverlay(UIFramework& framework, SVGContext& context)
    : SVGDialog(framework, context, LAYOUT), m_title(framework, context), m_number(framework, context) {}

ChannelNumberOverlay::~ChannelNumberOverlay() {}

void ChannelNumberOverlay::showDigits(const std::string& digits) {
    if (digits.empty()) {
        if (isCreated()) {
            destroy();
            trace_output(&s_tracer, 3, 1, 0, trace_string("gone\n"));
        }
        return;
    }
    if (!isCreated()) {
        // If creation fails nothing is kept, and the next digit tries again.
        if (!create()) return;
        DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
        DialogTextPlace::create(*this, m_number, "serviceNumber", 1, UString(digits.c_str()));
    } else if (m_number.isCreated()) {
        m_number.setText(UString(digits.c_str()));
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("shows %s\n", digits.c_str()));
}

// The text boxes go before the dialog that holds them.
void ChannelNumberOverlay::destroy() {
    m_number.destroy();
    m_title.destroy();
    SVGDialog::destroy();
}
