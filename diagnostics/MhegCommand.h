// The engine's forms of the test-tool command "MHEG" (its numbers turn MHEG on and off):
//   MHEG state   one line: the engine state (0 not yet resumed, 1 suspended, 2 running), the task
//                counter, the profile type and name, the current application and scene, the key
//                input register and the depths of the transition queue, the asynchronous queue
//                and its overflow list.
//   MHEG open R  the reference resolved and opened through the engine's file-system owner with
//                the synchronous opener: the response, the target reference, the size and the
//                SHA-256 of the bytes.
//   MHEG pst     the "pst://" files of the recording drive with their headers.
//   MHEG scene N the current application goes to its scene of that name (as its TransitionTo
//                would name it), for drawing a broadcast's scenes its application does not reach.
// Lines go out as message lines ("#*").
#ifndef DIAGNOSTICS_MHEGCOMMAND_H
#define DIAGNOSTICS_MHEGCOMMAND_H

#include <string>
#include <vector>

namespace testtool {

// The "MHEG state" line (without the message prefix).
std::string mhegStateLine();
// The "MHEG open" line of a reference (without the message prefix).
std::string mhegOpenLine(const std::string& reference);
// "MHEG visibles": one line for each visible of the current scene and application, back to front,
// gathered on the engine thread, then the count.
std::vector<std::string> mhegVisiblesLines();
// "MHEG scene N: requested", or why not ("not requested", the engine not running).
std::string mhegSceneLine(const std::string& name);
void mhegCommand(const std::string& arguments);

}  // namespace testtool

#endif
