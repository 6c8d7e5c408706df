// The output and the collaborators the test console commands share: message lines after the
// marker "#*" (no trace header, whatever the trace level), lines written directly to the debug
// output, and the set-top root object and its control task (null when there is none).
#ifndef DIAGNOSTICS_TESTTOOLOUTPUT_H
#define DIAGNOSTICS_TESTTOOLOUTPUT_H

class IVRAControlTask;
class StandardSettop;

namespace testtool {

// A message line: the marker "#*", then the formatted text.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The marker alone, before a paragraph of lines written without it.
void marker();
// A line written directly, without the marker.
void direct(const char* format, ...) __attribute__((format(printf, 1, 2)));

StandardSettop* setTop();
IVRAControlTask* controlTask();
// The number of a kind-1 command (absent reads as 0).
int intArgument(void* argument);
// The word of a kind-2 command (absent reads as "").
const char* wordArgument(void* argument);

}  // namespace testtool

#endif
