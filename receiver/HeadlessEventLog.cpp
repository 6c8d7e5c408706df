/*
 * Turns events from three publishers of the control API into trace lines. Starting the log keeps
 * the API pointer and adds this object as a listener; the publishers then call the event methods,
 * which share one pattern: check the tracer's level, then format and write one line. Stopping
 * takes the listener off the same publishers and clears the pointer, which also marks the log as
 * not started.
 */
#include "receiver/HeadlessEventLog.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/StandardSettop.h"
#include "ivra/publishers/AnyRemovableDeviceStatePublisher.h"
#include "ivra/publishers/AnyTimeChangePublisher.h"
#include "ivra/relatedcontent/RCTSectionPublisher.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("receiver/events", false);
const unsigned short INFO = 3;

// Asked before a line is formatted, so an event costs only this comparison at levels 0 to 2; level
// 3 and above write it.
bool logging() { return s_tracer.level() >= INFO; }

}  // namespace

bool HeadlessEventLog::start(StandardSettop& setTop) {
    IVRAControlInterface* api = setTop.controlInterface();
    if (api == nullptr) return false;
    m_api = api;
    // Each publisher is optional: one the API does not hand out is skipped, and the start still
    // succeeds with the others.
    if (AnyRemovableDeviceStatePublisher* devices = api->getRemovableDeviceStatePublisher()) devices->registerListener(this);
    if (AnyTimeChangePublisher* time = api->getTimeChangePublisher()) time->registerListener(this);
    if (RCTSectionPublisher* sections = api->getRCTSectionPublisher()) sections->registerListener(this);
    return true;
}

void HeadlessEventLog::stop() {
    // Null before a successful start and after a stop, so the destructor's call does nothing when
    // the log was already stopped.
    if (m_api == nullptr) return;
    if (AnyRemovableDeviceStatePublisher* devices = m_api->getRemovableDeviceStatePublisher()) devices->deregisterListener(this);
    if (AnyTimeChangePublisher* time = m_api->getTimeChangePublisher()) time->deregisterListener(this);
    if (RCTSectionPublisher* sections = m_api->getRCTSectionPublisher()) sections->deregisterListener(this);
    m_api = nullptr;
}

void HeadlessEventLog::deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    if (!logging()) return;
    // A null name is printed as empty text, because %s needs a valid string.
    trace_output(&s_tracer, INFO, 1, 0,
                 trace_string("device connected read-only: %s, drive %u, type %d, format %d\n", name != nullptr ? name : "", drive,
                              static_cast<int>(type), static_cast<int>(format)));
}

void HeadlessEventLog::deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    if (!logging()) return;
    trace_output(&s_tracer, INFO, 1, 0,
                 trace_string("device connected read-write: %s, drive %u, type %d, format %d\n", name != nullptr ? name : "", drive,
                              static_cast<int>(type), static_cast<int>(format)));
}

void HeadlessEventLog::deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) {
    if (!logging()) return;
    trace_output(&s_tracer, INFO, 1, 0,
                 trace_string("device disconnected: %s, drive %u, type %d\n", name != nullptr ? name : "", drive, static_cast<int>(type)));
}

void HeadlessEventLog::setTime(DateTime time) {
    if (!logging()) return;
    trace_output(&s_tracer, INFO, 1, 0, trace_string("time: %u\n", time.cTime32()));
}

void HeadlessEventLog::setTimeOffset(bool negative, unsigned int hours, unsigned int minutes) {
    if (!logging()) return;
    // The sign comes separately from the unsigned hours and minutes: true, 5 and 30 give "-05:30".
    trace_output(&s_tracer, INFO, 1, 0, trace_string("time offset: %c%02u:%02u\n", negative ? '-' : '+', hours, minutes));
}

// The section's bytes are left unread; only their length is logged.
void HeadlessEventLog::rctSection(int tuner, unsigned int pid, int serviceId, int version, const void*, unsigned int length) {
    if (!logging()) return;
    trace_output(&s_tracer, INFO, 1, 0,
                 trace_string("related content section: tuner %d, PID %u, service %d, version %d, %u bytes\n", tuner, pid, serviceId, version,
                              length));
}
