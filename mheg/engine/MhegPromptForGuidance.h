// MhegPromptForGuidance: the PFG resident program's command. The guidance text (UTF-8, at most
// 50 characters kept, invalid bytes skipped; the UK character filter lets every character pass
// until the engine's texts exist) goes to the host's prompt on the resident-program thread; the
// answer becomes the program's boolean output back on the engine thread. Traces "mheg/pfg".
#ifndef MHEG_ENGINE_MHEGPROMPTFORGUIDANCE_H
#define MHEG_ENGINE_MHEGPROMPTFORGUIDANCE_H

#include "ivra/diru/DiruGuidance.h"
#include "mheg/engine/Program.h"

#include <string>

class MhegPromptForGuidance : public ResidentProgramCommand {
public:
    enum { kMaximumCharacters = 50 };
    explicit MhegPromptForGuidance(Program& program) : ResidentProgramCommand(program) {}
    const std::string& text() const { return m_text; }
    bool result() const { return m_result; }
    // Engine thread: a prompt still open ends at once, not accepted, so that the resident
    // programs' thread is free again (and the engine can stop).
    void stop() override;

protected:
    bool doInitialise() override;
    void doExecute() override;
    void doUpdateResults() override;
    void doResultsDropped() override;

private:
    std::string m_text;
    bool m_result = false;
    bool m_redraw = false;
    DiruGuidanceCancel m_cancel;
};

#endif
