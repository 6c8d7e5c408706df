/*
 * Gives the application one entry point to the DVR and passes its calls to the controller, the
 * controller's recordings manager or its monitor. Before a recording starts, the control task
 * supplies signal lock and time and the stream provider supplies the streams; before playback
 * starts, a decoder set is claimed, and it is given back if playback fails. The controller may be
 * null, and the methods that use it test for that first. Two values are kept between calls: the
 * position in the recording listing, and the module type, which influences the drive statistics.
 */
#include "dvr/IVRADvrInterface.h"

#include "dvr/DvrDriveConfiguration.h"
#include "profile/ProfileAccessors.h"
#include "utilities/AppNotify.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {

QuoltTracer s_tracer("dvr/interface", false);

// Only the name is passed on, so overloads such as the two getUniqueName methods look the same to
// the notifier.
void notify(const char* name) { quolt::app_notify.callNotifyFunction(name); }

// A drive of this type leaves the connected status in the recordings manager untouched, both when
// it comes and when it goes.
const int kRemovableTypeIgnored = 1;

}  // namespace

// The controller and the stream provider may be null; the control task is a reference and is used
// without a test. Cursor 0 makes a first queryNextRecording start at the beginning, even without
// queryFirstRecording.
IVRADvrInterface::IVRADvrInterface(DvrController* controller, const AnyDvrStreamProvider* streamProvider, AnyDvrControlTask& controlTask,
                                   bool secondDecoderSetAvailable)
    : m_controller(controller), m_streamProvider(streamProvider), m_controlTask(controlTask), m_recordingCursor(0),
      m_secondDecoderSetAvailable(secondDecoderSetAvailable), m_moduleType(MODULE_TYPE_DEFAULT) {
    notify("IVRADvrInterface");
}

IVRADvrInterface::~IVRADvrInterface() { notify("~IVRADvrInterface"); }

void IVRADvrInterface::deviceConnectedReadOnly(const char*, unsigned drive, int type, int) {
    if (type != kRemovableTypeIgnored && m_controller != nullptr) m_controller->recordingsManager().setDeviceConnectedStatus(true, static_cast<int>(drive));
}

// Treated just like a read-only drive: the recordings manager learns that the drive is present,
// not whether it can be written.
void IVRADvrInterface::deviceConnectedReadWrite(const char* name, unsigned drive, int type, int format) {
    deviceConnectedReadOnly(name, drive, type, format);
}

void IVRADvrInterface::deviceDisconnected(const char*, unsigned drive, int type) {
    if (m_controller == nullptr) return;
    if (type != kRemovableTypeIgnored) m_controller->recordingsManager().setDeviceConnectedStatus(false, static_cast<int>(drive));
    // Not tied to the type test above, so a drive whose connected status is ignored is closed as
    // well.
    m_controller->recordingsManager().closeDvrSubSystem(static_cast<int>(drive));
}

int IVRADvrInterface::getDvrModuleStatus() {
    notify("getDvrModuleStatus");
    // The fallback has to be an explicit code, because 0 is STATUS_READY and would announce a
    // working module.
    return m_controller == nullptr ? DvrRecordingsManager::STATUS_NOT_AVAILABLE : m_controller->recordingsManager().getDvrModuleStatus();
}

// The type stays in this object and is not handed to the controller. getDriveStatistics reads it
// to decide whether an unformatted drive may be reported, and a successful formatDvrDisk sets it
// back to the default.
void IVRADvrInterface::setDvrModuleType(int type) {
    notify("setDvrModuleType");
    m_moduleType = type;
}

int IVRADvrInterface::getDvrModuleType() {
    notify("getDvrModuleType");
    return m_moduleType;
}

void IVRADvrInterface::updateDvrSubSystem() {
    if (m_controller != nullptr) m_controller->updateDvrSubSystem();
}

bool IVRADvrInterface::startUpDvrSubSystemCompactVersion() {
    return m_controller != nullptr && m_controller->recordingsManager().initialiseDiskDrivesCompactVersion();
}

bool IVRADvrInterface::repairDvrSubSystem() { return m_controller != nullptr && m_controller->recordingsManager().repairFileSystem(); }

bool IVRADvrInterface::hasInternalPhysicalDrives() {
    notify("hasInternalPhysicalDrives");
    return m_controller != nullptr && m_controller->recordingsManager().hasInternalPhysicalDrives();
}

bool IVRADvrInterface::hasExternalPhysicalDrives() {
    notify("hasExternalPhysicalDrives");
    return m_controller != nullptr && m_controller->recordingsManager().hasExternalPhysicalDrives();
}

bool IVRADvrInterface::getDvrAvailableStatusForSecondValidation() {
    return m_controller != nullptr && m_controller->getDvrAvailableStatusForSecondValidation();
}

void IVRADvrInterface::resetDvrAvailableStatusForSecondValidation() {
    if (m_controller != nullptr) m_controller->resetDvrAvailableStatusForSecondValidation();
}

void IVRADvrInterface::setRewindFeasible() {
    notify("setRewindFeasible");
    if (m_controller != nullptr) m_controller->recordingsManager().setRewindFeasible();
}

bool IVRADvrInterface::isRewindFeasible() {
    notify("isRewindFeasible");
    return m_controller != nullptr && m_controller->recordingsManager().isRewindFeasible();
}

bool IVRADvrInterface::getAESKey(const char* path) { return m_controller != nullptr && m_controller->recordingsManager().getAESKey(path); }

AnyServiceList* IVRADvrInterface::registerIVRAServiceList(AnyServiceList* list) {
    return m_controller != nullptr ? m_controller->registerIVRAServiceList(list) : nullptr;
}

// Uses the stream provider given at construction. Without one there is no source for the list of
// streams, so the start ends here; callers with a provider of their own use the other overload.
DvrStatus IVRADvrInterface::startRecording(const IVRAReminder& event, unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type,
                                           bool flag, unsigned extra) {
    notify("startRecording");
    if (m_streamProvider == nullptr) return DVR_NOT_STARTED;
    return startRecording(*m_streamProvider, event, timeslipSizeSecs, tuner, type, flag, extra);
}

// The result tells which check failed: DVR_NOT_STARTED for no controller or no broadcast time,
// DVR_REFUSED if the lock state cannot be read, DVR_NO_LOCK if it was read but the tuner is not
// locked, DVR_NO_SERVICE if the provider has no streams. Once these are passed, the controller's
// own result is returned unchanged.
DvrStatus IVRADvrInterface::startRecording(const AnyDvrStreamProvider& provider, const IVRAReminder& event, unsigned timeslipSizeSecs,
                                           unsigned tuner, DvrRecordingType type, bool flag, unsigned) {
    if (m_controller == nullptr) return DVR_NOT_STARTED;
    // The controller is handed the current time below, so a start normally waits until the
    // broadcast time is known. Auto time-shift lifts this condition.
    if (Profile_IsAutoTimeshiftEnabled() != 1 && !m_controlTask.isBroadcastTimeKnown()) return DVR_NOT_STARTED;
    bool locked = false;
    if (!m_controlTask.readSignalLock(tuner, locked)) return DVR_REFUSED;
    if (!locked) return DVR_NO_LOCK;
    VectorOfDvrStream streams;
    if (!provider.getDvrStreams(static_cast<int>(tuner), event.serviceHandle(), streams)) return DVR_NO_SERVICE;
    DateTime utc = m_controlTask.currentUtcTime();
    // Derived from the reading just taken and not from a second one, so that local and UTC time
    // describe the same moment.
    DateTime local = m_controlTask.localDateTime(utc);
    return m_controller->startRecording(streams, event, local, utc, timeslipSizeSecs, tuner, type, flag);
}

bool IVRADvrInterface::stopRecording(int recordingId) {
    notify("stopRecording");
    return m_controller != nullptr && m_controller->stopRecording(recordingId);
}

bool IVRADvrInterface::notifyRecordIsStopped(int recordingId) {
    notify("notifyRecordIsStopped");
    return m_controller != nullptr && m_controller->notifyRecordIsStopped(recordingId);
}

bool IVRADvrInterface::changeRecordingEndTime(int recordingId, DateTime newEnd) {
    notify("changeRecordingEndTime");
    // Needs the broadcast time even with auto time-shift enabled, unlike a start, because the new
    // end is passed on together with the current time.
    if (m_controller == nullptr || !m_controlTask.isBroadcastTimeKnown()) return false;
    return m_controller->changeRecordingEndTime(recordingId, newEnd, m_controlTask.currentUtcTime());
}

bool IVRADvrInterface::changeRecordingEventName(int recordingId, const UString& name) {
    return m_controller != nullptr && m_controller->changeRecordingEventName(recordingId, name.charArray());
}

bool IVRADvrInterface::isTunerRecording(int tuner) {
    notify("isTunerRecording");
    return m_controller != nullptr && m_controller->isAvailable() && m_controller->monitor().anyRecordingInProgress(tuner);
}

bool IVRADvrInterface::getRecordingId(int tuner, int& recordingId) {
    notify("getRecordingId");
    // Set before the checks, so that an early false leaves -1 and not an id from a previous call.
    recordingId = -1;
    if (m_controller == nullptr || !m_controller->isAvailable()) return false;
    return m_controller->monitor().getRecordingIdInProgress(tuner, recordingId);
}

// The monitor fills a local record, and the tuner is copied from it only on success, so tuner is
// -1 after each false return.
bool IVRADvrInterface::getRecordingTuner(int recordingId, int& tuner) {
    notify("getRecordingTuner");
    tuner = -1;
    DvrRecordingMonitor::MonitoredRecording recording;
    if (m_controller == nullptr || !m_controller->isAvailable() || !m_controller->monitor().getMonitoredRecording(recordingId, recording))
        return false;
    tuner = recording.tuner;
    return true;
}

// Only asks the monitor to drop the recording; stopping and erasing have their own calls,
// stopRecording and eraseRecording.
void IVRADvrInterface::removeRecording(int recordingId) {
    notify("removeRecording");
    if (m_controller != nullptr) m_controller->monitor().removeMonitoredRecording(recordingId);
}

// Looks for the two types that must not be interrupted instead of those that may be. A tuner with
// nothing but review buffers, or with no recording at all, therefore gives true.
bool IVRADvrInterface::areRecordingsInterruptible(int tuner) {
    notify("areRecordingsInterruptible");
    if (m_controller == nullptr) return true;
    return !m_controller->monitor().recordingTypeInProgress(tuner, DVR_RECORDING_ORDINARY) &&
           !m_controller->monitor().recordingTypeInProgress(tuner, DVR_RECORDING_BOOKED);
}

void IVRADvrInterface::stopInterruptibleRecordings(int tuner) {
    notify("stopInterruptibleRecordings");
    if (m_controller == nullptr) return;
    for (DvrRecordingType type : {DVR_RECORDING_REVIEW, DVR_RECORDING_BOOKED_REVIEW}) {
        // The ids are gathered in a local list before the first stop, so that stopping does not
        // interfere with the search. The list is new for each type, which keeps ids of the first
        // type from being stopped again in the second round.
        ArrayOfInt ids;
        m_controller->monitor().getMonitoredRecordingIDs(tuner, type, ids);
        // The result is not looked at: a recording that fails to stop does not keep the remaining
        // ones from being tried.
        for (int id : ids) stopRecording(id);
    }
}

bool IVRADvrInterface::retrospectiveRecording(int recordingId, const IVRAReminder& event) {
    notify("retrospectiveRecording");
    return m_controller != nullptr && m_controller->retrospectiveRecording(recordingId, event, m_controlTask.currentUtcTime());
}

bool IVRADvrInterface::retrospectiveRecordingCrop(int recordingId) {
    notify("retrospectiveRecordingCrop");
    return m_controller != nullptr && m_controller->retrospectiveRecordingCrop(recordingId);
}

// Claims the decoder set before asking the controller, so that playback never starts on decoders
// held by another source. The controller is told only whether the main set is used, not which set
// was requested.
bool IVRADvrInterface::startPlayback(int recordingId, unsigned speed, int startPosition, DecoderSet decoders, LanguageCode language, bool flag) {
    notify("startPlayback");
    if (m_controller == nullptr) return false;
    // Tested before the control task is involved, so this refusal leaves nothing to undo.
    if (decoders == DECODER_SET_SECOND && !m_secondDecoderSetAvailable) return false;
    if (!m_controlTask.allocateDecodersToSource(decoders, DvrController::PLAYBACK_SOURCE)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("playback of %d refused: decoder set %d is another source's\n", recordingId, decoders));
        return false;
    }
    m_controlTask.requestAudioVideo();
    if (m_controller->startPlayback(recordingId, decoders == DECODER_SET_MAIN, static_cast<int>(speed), startPosition, language, flag)) {
        return true;
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("playback of %d did not start\n", recordingId));
    // Undoes the allocation above; otherwise the decoder set would stay assigned to a playback
    // that is not running.
    m_controlTask.deallocateDecodersFromSource(DvrController::PLAYBACK_SOURCE);
    return false;
}

bool IVRADvrInterface::stopPlayback() {
    notify("stopPlayback");
    bool stopped = m_controller != nullptr && m_controller->stopPlayback();
    // After a failed stop the decoder set stays allocated, as playback may still be using it.
    if (stopped) m_controlTask.deallocateDecodersFromSource(DvrController::PLAYBACK_SOURCE);
    m_controlTask.releaseAudioVideo();
    return stopped;
}

// Asks about a particular recording, whereas setPlaybackSpeed takes no id and leaves it to the
// controller which playback is meant.
bool IVRADvrInterface::queryPlaybackSpeed(int recordingId, int& speed) {
    notify("queryPlaybackSpeed");
    return m_controller != nullptr && m_controller->getSpeed(recordingId, speed);
}

bool IVRADvrInterface::setPlaybackSpeed(int speed) {
    notify("setPlaybackSpeed");
    return m_controller != nullptr && m_controller->setSpeed(speed);
}

bool IVRADvrInterface::queryPlaybackPosition(int& playbackTime, int& position) {
    notify("queryPlaybackPosition");
    return m_controller != nullptr && m_controller->getPlaybackTime(playbackTime, position);
}

bool IVRADvrInterface::queryPlaybackPosition(int& playbackTime) {
    int position = 0;
    return queryPlaybackPosition(playbackTime, position);
}

bool IVRADvrInterface::setPlaybackPosition(int seconds) {
    notify("setPlaybackPosition");
    return m_controller != nullptr && m_controller->setPlaybackTime(seconds);
}

// Starts the listing over by asking for the recording after id 0. If the controller finds 3 after
// 0 and 7 after 3, this call returns 3, and queryNextRecording then returns 7 and after that 0.
int IVRADvrInterface::queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) {
    notify("queryFirstRecording");
    m_recordingCursor = 0;
    return queryNextRecording(info, stats);
}

// The cursor belongs to this object and not to the caller, so two listings running at the same
// time take entries from each other. A caller that needs its own position uses
// queryRecordingAfter.
int IVRADvrInterface::queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) {
    notify("queryNextRecording");
    const int id = queryRecordingAfter(m_recordingCursor.load(), info, stats);
    // At the end of the list the cursor stays on the last id found. A further call asks again from
    // there and does not wrap round to the first recording.
    if (id != 0) m_recordingCursor.store(id);
    return id;
}

// Neither reads nor moves the cursor: the caller continues by passing in the id it got last. The
// result 0 means that no recording follows or that there is no controller.
int IVRADvrInterface::queryRecordingAfter(int afterId, DvrRecordingInfo& info, DvrRecordingStats& stats) {
    if (m_controller == nullptr) return 0;
    DOREVO_RecordParams params;
    int id = 0;
    if (!m_controller->recordingQueryNext(afterId, id, info, params, stats)) {
        // Emptied so that a caller reusing the same objects in a loop does not take the previous
        // recording's details for a new result.
        info.clear();
        stats = DvrRecordingStats();
        return 0;
    }
    return id;
}

// The record parameters are required by the controller's query but are not given to the caller. On
// false, info and stats are not reset here, unlike in queryRecordingAfter.
bool IVRADvrInterface::queryRecordingId(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) {
    notify("queryRecordingId");
    DOREVO_RecordParams params;
    return m_controller != nullptr && m_controller->recordingQuery(recordingId, info, params, stats);
}

int IVRADvrInterface::queryTotalRecordings(int* ordinaryCount, int* timeshiftCount) {
    notify("queryTotalRecordings");
    if (m_controller == nullptr) return 0;
    return m_controller->recordingQueryTotal(ordinaryCount, timeshiftCount);
}

bool IVRADvrInterface::eraseRecording(int recordingId) {
    notify("eraseRecording");
    return m_controller != nullptr && m_controller->recordingErase(recordingId);
}

// No length is passed along, so the caller must provide room for the whole name; the overload
// below uses DvrRecordingRef::NAME_SIZE characters.
bool IVRADvrInterface::getUniqueName(int recordingId, char* buffer) {
    notify("getUniqueName");
    return m_controller != nullptr && m_controller->recordingsManager().getUniqueNameForRecordingId(recordingId, buffer);
}

UString IVRADvrInterface::getUniqueName(int recordingId) const {
    notify("getUniqueName");
    char name[DvrRecordingRef::NAME_SIZE] = {0};
    if (m_controller == nullptr || !m_controller->recordingsManager().getUniqueNameForRecordingId(recordingId, name)) return UString();
    return UString(name);
}

bool IVRADvrInterface::getRecordingDescriptor(int recordingId, DOREVO_RecordingDescriptor& descriptor) {
    return m_controller != nullptr && m_controller->recordingsManager().getRecordingDescriptor(recordingId, descriptor);
}

bool IVRADvrInterface::setAssociatedData(int recordingId, const unsigned char* data, unsigned length) {
    notify("setAssociatedData");
    return m_controller != nullptr && m_controller->setAssociatedData(recordingId, data, length);
}

bool IVRADvrInterface::getAssociatedData(int recordingId, unsigned char* buffer, unsigned length) {
    notify("getAssociatedData");
    // The caller learns only whether the result was above 0, not the number itself, so a result of
    // 0 is reported as failure.
    return m_controller != nullptr && m_controller->getAssociatedData(recordingId, buffer, length) > 0;
}

bool IVRADvrInterface::isDvrDiskFormatted(unsigned drive) {
    notify("isDvrDiskFormatted");
    return m_controller != nullptr && m_controller->isFormatted(static_cast<int>(drive));
}

// The event cache is suspended before formatting and resumed whether or not it succeeds. The test
// for a controller comes before the suspension, so no return leaves the cache suspended.
bool IVRADvrInterface::formatDvrDisk(unsigned drive) {
    notify("formatDvrDisk");
    if (m_controller == nullptr) return false;
    m_controlTask.suspendAndClearEventCache();
    bool formatted = m_controller->formatDvrDisk(static_cast<int>(drive));
    if (formatted) {
        // The field is set directly below, so the notice that setDvrModuleType would have sent is
        // sent here.
        notify("setDvrModuleType");
        m_moduleType = MODULE_TYPE_DEFAULT;
    }
    m_controlTask.resumeEventCache();
    return formatted;
}

int IVRADvrInterface::getDvrPartitionFormatType() {
    notify("getDvrPartitionFormatType");
    return DOREVO_PartitionFormatType();
}

// Use the figures only after true: a failure on the second partition returns false when those of
// the first have already been written. The formatted flag is set whenever there is a controller,
// also if false follows.
bool IVRADvrInterface::getDriveStatistics(int drive, bool& formatted, ZAZ_FsPartitionStatBuffer& first, unsigned& firstFreeKb,
                                          ZAZ_FsPartitionStatBuffer& second, unsigned& secondFreeKb) {
    notify("getDriveStatistics");
    if (m_controller == nullptr) return false;
    formatted = m_controller->isFormatted(drive);
    // An unformatted drive normally ends the query here; with MODULE_TYPE_UNFORMATTED_STATISTICS
    // its partitions are read all the same.
    if (!formatted && m_moduleType != MODULE_TYPE_UNFORMATTED_STATISTICS) return false;
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    uint8_t d = static_cast<uint8_t>(drive);
    uint32_t freeKb = 0;
    if (ZAZ_FsPartitionStatistics(d, config.firstPartition, &first) != ZAZ_FS_OK || ZAZ_FsPartitionFreeSpaceKb(d, config.firstPartition, &freeKb) != ZAZ_FS_OK) {
        return false;
    }
    // Free space is capped at the partition's size: 1200 KB free on a partition of 1000 KB is
    // reported as 1000.
    firstFreeKb = freeKb < first.sizeKb ? freeKb : first.sizeKb;
    // With an external hard disk enabled the second partition is not read and its figures are
    // copies of the first, so adding the two would count the same space twice.
    if (Profile_IsExternalHarddiskEnabled() == 1) {
        second = first;
        secondFreeKb = firstFreeKb;
        return true;
    }
    if (ZAZ_FsPartitionStatistics(d, config.secondPartition, &second) != ZAZ_FS_OK ||
        ZAZ_FsPartitionFreeSpaceKb(d, config.secondPartition, &freeKb) != ZAZ_FS_OK) {
        return false;
    }
    secondFreeKb = freeKb < second.sizeKb ? freeKb : second.sizeKb;
    return true;
}

// Covers the first partition of drive 0 only. Both results start at 0, but if the free space
// cannot be read after the size was, false is returned with totalKb already filled in.
bool IVRADvrInterface::getDiskSpace(unsigned& totalKb, unsigned& freeKb) const {
    notify("getDiskSpace");
    totalKb = 0;
    freeKb = 0;
    if (m_controller == nullptr || !m_controller->recordingsManager().isFormatted(0)) return false;
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    ZAZ_FsPartitionStatBuffer stats;
    if (ZAZ_FsPartitionStatistics(0, config.firstPartition, &stats) != ZAZ_FS_OK) return false;
    totalKb = stats.sizeKb;
    uint32_t available = 0;
    if (ZAZ_FsPartitionFreeSpaceKb(0, config.firstPartition, &available) != ZAZ_FS_OK) return false;
    freeKb = available < totalKb ? available : totalKb;
    return true;
}

bool IVRADvrInterface::getPartitionStatistics(unsigned drive, char partition, unsigned& totalKb, unsigned& freeKb) const {
    notify("getPartitionStatistics");
    if (m_controller == nullptr || !m_controller->recordingsManager().isFormatted(static_cast<int>(drive))) return false;
    uint32_t available = 0;
    ZAZ_FsPartitionStatBuffer stats;
    // Both readings go into locals first, so a failure of either leaves the caller's two values as
    // they were.
    if (ZAZ_FsPartitionFreeSpaceKb(static_cast<uint8_t>(drive), partition, &available) != ZAZ_FS_OK ||
        ZAZ_FsPartitionStatistics(static_cast<uint8_t>(drive), partition, &stats) != ZAZ_FS_OK) {
        return false;
    }
    freeKb = available;
    totalKb = stats.sizeKb;
    return true;
}

int IVRADvrInterface::getUSBSpeed(int drive) {
    notify("getUSBSpeed");
    return m_controller == nullptr ? 0 : m_controller->recordingsManager().getUSBSpeed(drive);
}
