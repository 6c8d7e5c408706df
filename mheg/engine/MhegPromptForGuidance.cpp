#include "mheg/engine/MhegPromptForGuidance.h"

#include "hal/CharacterExtractor.h"
#include "ivra/diru/DiruGuidance.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegGenericValues.h"
#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg/pfg", false);

bool MhegPromptForGuidance::doInitialise() {
    Program& owner = program();
    if (owner.parameterCount() != 2) return false;
    Parameter& text = owner.parameters()[0];
    if (text.t != GenericValue::T_new_generic_octetstring || text.u.new_generic_octetstring == nullptr) return false;
    ASN1DynOctStr octets;
    if (!cvtGenericString(owner.parameterGroup(), octets, *text.u.new_generic_octetstring)) return false;
    std::string bytes = octetText(&octets);
    quolt::String kept;
    hal::CharacterExtractor extractor(nullptr);
    extractor.extract(kept, bytes.c_str(), kMaximumCharacters);
    m_text = kept.charArray();
    return true;
}

void MhegPromptForGuidance::doExecute() {
    unsigned accepted = 0;
    int redraw = 0;
    m_result = DIRU_PromptForGuidance(m_text.c_str(), &accepted, &redraw, &m_cancel) && accepted != 0;
    // The redraw flag is the engine thread's: asked for in the results step.
    m_redraw = redraw != 0;
    trace_output(&s_tracer, 3, 1, 0, trace_string("guidance \"%s\": %s\n", m_text.c_str(), m_result ? "accepted" : "not accepted"));
}

void MhegPromptForGuidance::stop() {
    m_cancel.cancel();
    ResidentProgramCommand::stop();
}

// The prompt covered the screen: it is drawn again whoever asked.
void MhegPromptForGuidance::doResultsDropped() {
    if (m_redraw) forceScreenUpdate();
}

void MhegPromptForGuidance::doUpdateResults() {
    if (m_redraw) forceScreenUpdate();
    Program& owner = program();
    if (owner.parameterCount() != 2) return;
    Parameter& output = owner.parameters()[1];
    if (output.t == GenericValue::T_new_generic_boolean) setGenericBoolean(owner.parameterGroup(), output.u.new_generic_boolean, m_result);
}
