/*
 * Asks a modal yes/no question and calls the reinitialiser only on the first button.
 */
#include "app/SystemReinitialisePrompt.h"

#include "app/AnySystemReinitialiser.h"
#include "app/AutoMessagePrompt.h"

const char* const SystemReinitialisePrompt::QUESTION = "All channels and settings will be cleared and the receiver restarted. Continue?";

bool SystemReinitialisePrompt::run(UIFramework& framework, SVGContext& context, AnySystemReinitialiser& system) {
    AutoMessagePrompt prompt(framework, context, UString(QUESTION), AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
    prompt.setWidth(1000);
    prompt.setFocusToLeft();
    // Every other result, whatever the reason for it, returns here before the system is touched.
    if (prompt.doModal() != AutoMessagePrompt::FIRST_BUTTON) return false;
    system.reinitialiseSystem();
    return true;
}
