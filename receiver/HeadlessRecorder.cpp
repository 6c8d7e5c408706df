/*
 * Implements three console commands on top of the control task's recording interface. Each handler
 * first looks the interface up afresh through the global set-top object, and answers with a
 * message and returns when a step of that chain is null. Handlers get their argument as an untyped
 * pointer, and their answers go out through one formatting helper.
 */
#include "receiver/HeadlessRecorder.h"

#include "diagnostics/TestToolCommands.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <cstdio>

namespace {

QuoltTracer s_tracer("receiver/recorder", false);

// The length of a recording started from the console.
const unsigned RECORDING_SECONDS = 3600;

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut, including a final newline. The result is passed on as a %s
// argument, so a percent sign in a recording's name is not read as a format again.
void say(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s", text));
}

IVRAControlTask* controlTask() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    return setTop != nullptr ? setTop->uiControlTask() : nullptr;
}

IVRADvrInterface* recordingApi(const char* command) {
    IVRAControlTask* task = controlTask();
    IVRADvrInterface* dvr = task != nullptr ? task->dvr() : nullptr;
    if (dvr == nullptr) say("%s: no recording support\n", command);
    return dvr;
}

// Reads the pointer as an int, which relies on the command being registered with the INT parameter
// kind; no argument counts as 0.
int intArgument(void* argument) { return argument != nullptr ? *static_cast<int*>(argument) : 0; }

void record(void* argument) {
    IVRADvrInterface* dvr = recordingApi("RECORD");
    if (dvr == nullptr) return;
    int handle = testtool::getServiceHandle(intArgument(argument));
    DateTime now = controlTask()->getCurrentDateTime();
    // The end is the start plus 3600: a start of 1000 gives 4600.
    IVRAReminder event(handle, now, DateTime(now.cTime32() + RECORDING_SECONDS), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW,
                       Guidance());
    event.m_eventName = UString("Recording");
    int status = dvr->startRecording(event, 0, 0, DVR_RECORDING_ORDINARY, true, 0);
    say("RECORD: service handle %x: status %d\n", static_cast<unsigned>(handle), status);
}

void stop(void* argument) {
    IVRADvrInterface* dvr = recordingApi("RECSTOP");
    if (dvr == nullptr) return;
    int id = intArgument(argument);
    // The stop itself happens here, while the message's arguments are evaluated.
    say("RECSTOP: recording %d: %s\n", id, dvr->stopRecording(id) ? "stopped" : "not stopped");
}

void list(void*) {
    IVRADvrInterface* dvr = recordingApi("RECLIST");
    if (dvr == nullptr) return;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // A walk of its own: the menu application walks the recordings with the interface's cursor on
    // the UI thread meanwhile.
    for (int id = dvr->queryRecordingAfter(0, info, stats); id != 0; id = dvr->queryRecordingAfter(id, info, stats)) {
        // Receives the id of the recording on tuner 0, which is compared with the listed one;
        // tuner 0 is asked again for each line.
        int tunerId = -1;
        bool running = dvr->getRecordingId(0, tunerId) && tunerId == id;
        say("RECLIST: recording %d: name %s service handle %x duration %d size %d%s\n", id, dvr->getUniqueName(id).charArray(),
            static_cast<unsigned>(info.serviceHandle), stats.durationSecs, stats.sizeKb, running ? " recording" : "");
    }
    // Written for an empty list too, so a reader can tell that the answer is complete.
    say("RECLIST end\n");
}

}  // namespace

bool HeadlessRecorder::registerCommands() {
    // Registration stops at the first refusal, leaving the commands after it unregistered.
    return ZIDAD_RegisterCommand("RECORD", "Record a service for an hour (RECORD lcn/handle)", record, ZIDAD_DEBUG_PARAM_INT) &&
           ZIDAD_RegisterCommand("RECSTOP", "Stop a recording (RECSTOP id)", stop, ZIDAD_DEBUG_PARAM_INT) &&
           ZIDAD_RegisterCommand("RECLIST", "List the recordings", list, ZIDAD_DEBUG_PARAM_NONE);
}
