/*
 * Keeps a table of recordings in step with the recordings index on the drive and with the DVR
 * module that records and plays them. Validating the drive fills the table, in several steps if
 * need be; starting, stopping and erasing then change index, slot and module in a fixed order. The
 * module's events return through static wrappers, which find the manager through s_shared and the
 * slot through the id in the user data, so initialise must have run first. One recursive mutex
 * guards the table. Slots can move, so methods look a slot up again by id after calls that could
 * change the table.
 */
#include "dvr/DvrRecordingsManager.h"

#include "dvr/DvrDriveConfiguration.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstring>

namespace {

// The manager that receives the module's events. It is set by initialise and cleared by the
// destructor; while it is null the wrappers drop the events.
std::atomic<DvrRecordingsManager*> s_shared{nullptr};

// Recursive because locked methods call others that lock again, as validateStepLocked does with
// countRecordingReferences. A plain mutex would deadlock there.
typedef std::lock_guard<std::recursive_mutex> Hold;

const char kNtfs = 2;

// The id travels in the pointer value itself, as recordStart and playbackStart packed it, so there
// is no memory behind it to read or free.
int idOf(void* userData) { return static_cast<int>(reinterpret_cast<intptr_t>(userData)); }

// The handle is tested as well as the mode, because playbackStop clears the handle but leaves the
// mode at playing.
bool isPlaying(const DvrRecordingRef& r) {
    return r.id != 0 && r.handle != nullptr && (r.recordingsMode == DOREVO_MODE_PLAYING || r.recordingsMode == DOREVO_MODE_RECORDING_PLAYING);
}

bool isRecording(const DvrRecordingRef& r) {
    return r.id != 0 && r.handle != nullptr && (r.recordingsMode == DOREVO_MODE_RECORDING || r.recordingsMode == DOREVO_MODE_RECORDING_PLAYING);
}

}  // namespace

// Keeps references to the DVR interface and the index administration, so both must outlive the
// manager. The last validated drive starts at -1, which makes the first validation create the
// directories.
DvrRecordingsManager::DvrRecordingsManager(AnyDvrIF& dvrIF, AnyDvrInfFileAdmin& infAdmin)
    : m_moduleStatus(STATUS_NOT_AVAILABLE), m_infAdmin(infAdmin), m_disabled(false), m_knownCount(0), m_dvrIF(dvrIF),
      m_lastValidatedDrive(-1) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    m_diskAdmin.reset(new DvrDiskAdmin(config.dvrPath.charArray(), config.storagePath.charArray(), config.secondPartition,
                                       config.picturesPath.charArray(), config.musicPath.charArray(), config.bookingsPath.charArray(),
                                       config.bookingsBackupPath.charArray(), dvrIF));
    // Drives count as disconnected until setDeviceConnectedStatus reports them. With an external
    // disk enabled, initialiseDiskDrives finds the drive unavailable before that.
    for (std::atomic<bool>& connected : m_driveConnected) connected.store(false);
}

DvrRecordingsManager::~DvrRecordingsManager() {
    DvrRecordingsManager* self = this;
    // Clears the pointer only if it still refers to this manager, so that another one which has
    // registered since keeps receiving events.
    s_shared.compare_exchange_strong(self, nullptr);
    // Every playback first, then every recording, each stopped outside the lock.
    for (bool playbacks : {true, false}) {
        // Takes one recording at a time and searches anew after each stop. A recording that is
        // also being played is met twice: the first pass brings it back to plain recording, the
        // second ends it. A stop that fails ends the pass, since the same slot could otherwise be
        // found for ever.
        for (;;) {
            int id = 0;
            {
                Hold hold(m_mutex);
                for (const DvrRecordingRef& r : m_recordings) {
                    if (playbacks ? isPlaying(r) : isRecording(r)) {
                        id = r.id;
                        break;
                    }
                }
            }
            if (id == 0 || !(playbacks ? playbackStop(id) : recordStop(id))) break;
        }
    }
}

// Does nothing when the status is already below STATUS_NOT_AVAILABLE. The manager is registered
// before the module starts, so that an event raised during init already finds it.
bool DvrRecordingsManager::initialise() {
    if (m_moduleStatus.load() < STATUS_NOT_AVAILABLE) return true;
    s_shared.store(this);
    int answer = m_dvrIF.init(DvrDriveConfiguration::getInstance().recsPath.charArray());
    // This answer still counts as success, but initialiseDiskDrives will report the drives as not
    // available from now on.
    if (answer == 2) m_disabled.store(true);
    return answer != 0;
}

bool DvrRecordingsManager::repairFileSystem() { return ZAZ_FsCheckRepair(DvrDriveConfiguration::getInstance().driveNumber); }

bool DvrRecordingsManager::setDeviceConnectedStatus(bool connected, int drive) {
    // The number is used as an array index, so it is checked here and again when it is read.
    if (drive < 0 || drive >= static_cast<int>(DRIVES)) return false;
    m_driveConnected[drive].store(connected);
    return true;
}

bool DvrRecordingsManager::isDeviceConnected(int drive) const {
    return drive >= 0 && drive < static_cast<int>(DRIVES) && m_driveConnected[drive].load();
}

bool DvrRecordingsManager::hasInternalPhysicalDrives() const { return ZAZ_FsNumberOfPhysicalDrives() != 0; }
bool DvrRecordingsManager::hasExternalPhysicalDrives() const { return ZAZ_FsIsUSBAvailable(); }

int DvrRecordingsManager::getUSBSpeed(int drive) {
    Hold hold(m_mutex);
    return m_diskAdmin->getUSBSpeed(drive);
}

bool DvrRecordingsManager::isFormatted(int drive) {
    // Only the configured drive is looked at; any other number is answered with false.
    if (drive != DvrDriveConfiguration::getInstance().driveNumber) return false;
    Hold hold(m_mutex);
    return m_diskAdmin->isFormatted(drive);
}

// For a drive other than the configured one there is nothing to close, which counts as success.
// Otherwise the status falls back to not available even if closing fails, so the next validation
// does not take the early exit for a ready drive.
bool DvrRecordingsManager::closeDvrSubSystem(int drive) {
    if (drive != DvrDriveConfiguration::getInstance().driveNumber) return true;
    Hold hold(m_mutex);
    m_moduleStatus.store(STATUS_NOT_AVAILABLE);
    return m_infAdmin.closeInfForDrive(drive);
}

void DvrRecordingsManager::closeIndex() { m_infAdmin.closeInfForDrive(DvrDriveConfiguration::getInstance().driveNumber); }

// Brings the drive from unknown to a definite status. The answer may be STATUS_VALIDATING, when
// the index is only partly built and validateDisks has to be called again.
int DvrRecordingsManager::initialiseDiskDrives() {
    if (m_disabled.load()) return STATUS_NOT_AVAILABLE;
    if (m_moduleStatus.load() == STATUS_INITIALISING) return STATUS_INITIALISING;
    // Overwriting an earlier STATUS_READY also makes validateDisks(true) below rebuild the table
    // instead of returning at once.
    m_moduleStatus.store(STATUS_INITIALISING);
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    bool started = ZAZ_FileSystemInit(2) == 1;
    bool external = Profile_IsExternalHarddiskEnabled() == 1;
    if (started && (hasInternalPhysicalDrives() || hasExternalPhysicalDrives())) {
        // An external disk must have been reported as connected before it is asked whether it is
        // formatted.
        if (external && !isDeviceConnected(config.driveNumber)) {
            m_moduleStatus.store(STATUS_NOT_AVAILABLE);
        } else if (isFormatted(config.driveNumber)) {
            m_moduleStatus.store(validateDisks(true));
        } else {
            m_moduleStatus.store(STATUS_NOT_FORMATTED);
        }
        return m_moduleStatus.load();
    }
    // Without a file system or a drive nothing can be recorded: the status says so rather than
    // staying "initialising" for ever.
    m_moduleStatus.store(STATUS_NOT_AVAILABLE);
    return STATUS_NOT_AVAILABLE;
}

// Sets the status from the format of drive 0 alone, without reading the index, so the table is not
// filled here. As isFormatted answers only for the configured drive, the result is false when that
// is another one.
bool DvrRecordingsManager::initialiseDiskDrivesCompactVersion() {
    if (ZAZ_FileSystemInit(2) != 1 || (!hasInternalPhysicalDrives() && !hasExternalPhysicalDrives())) {
        m_moduleStatus.store(STATUS_NOT_AVAILABLE);
        return false;
    }
    bool formatted = isFormatted(0);
    m_moduleStatus.store(formatted ? STATUS_READY : STATUS_NOT_FORMATTED);
    return formatted;
}

int DvrRecordingsManager::validateDisks(bool restart) {
    Hold hold(m_mutex);
    return validateStepLocked(restart);
}

// Does one step of validation; the caller must hold m_mutex. While the answer is STATUS_VALIDATING
// the table is incomplete and another call continues the work.
int DvrRecordingsManager::validateStepLocked(bool restart) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    int drive = config.driveNumber;
    // On such a partition no index is read: the drive is reported ready and the table stays as it
    // is.
    if (DOREVO_PartitionFormatType() == kNtfs) {
        m_moduleStatus.store(STATUS_READY);
        closeIndex();
        return STATUS_READY;
    }
    bool skipRestart = false;
    if (drive == m_lastValidatedDrive) {
        if (m_moduleStatus.load() == STATUS_READY) return STATUS_READY;
        // A restart requested in the middle of validation neither empties the table nor opens the
        // index afresh.
        if (m_moduleStatus.load() == STATUS_VALIDATING) skipRestart = true;
    } else {
        if (!m_diskAdmin->createQuoltDvrDirectories(drive)) {
            m_moduleStatus.store(STATUS_NOT_AVAILABLE);
            return STATUS_NOT_AVAILABLE;
        }
        // Remembered only once the directories exist, so that a failure is tried again at the next
        // call.
        m_lastValidatedDrive = drive;
    }
    if (restart && !skipRestart) {
        m_recordings.clear();
        m_knownCount = 0;
        if (!m_infAdmin.initInfForDrive(drive, config.recsInfPath.charArray())) {
            m_moduleStatus.store(STATUS_NOT_AVAILABLE);
            closeIndex();
            return STATUS_NOT_AVAILABLE;
        }
    }
    // The answer 0 means failure and 1 that more steps are needed; with any other value the index
    // is complete.
    int step = m_infAdmin.buildRecordingIndex(drive, m_recordings, restart, true);
    if (step == 0) {
        m_moduleStatus.store(STATUS_NOT_AVAILABLE);
    } else if (step == 1) {
        m_moduleStatus.store(STATUS_VALIDATING);
    } else {
        m_moduleStatus.store(STATUS_READY);
        m_diskAdmin->validateDisks(m_recordings);
        // Drops entries that have an id but an empty name, from the index as well as the table.
        // Counting down keeps the loop right while it erases: removing slot 1 of 3 moves only slot
        // 2, which has been visited.
        for (unsigned i = m_recordings.size(); i-- > 0;) {
            DvrRecordingRef& r = m_recordings[i];
            if (r.id != 0 && r.uniqueName[0] == '\0') {
                m_infAdmin.removeRecording(drive, r.infBlock);
                m_recordings.erase(m_recordings.begin() + i);
            }
        }
        // Counted afresh, because building and erasing changed the table without keeping the
        // number up to date.
        m_knownCount = countRecordingReferences();
        cacheRecordingFileStatistics();
    }
    closeIndex();
    return m_moduleStatus.load();
}

// The status and the table are reset before formatting starts, so a failure leaves a drive marked
// as not formatted with no recordings listed.
int DvrRecordingsManager::formatDvrDisk(int drive) {
    Hold hold(m_mutex);
    closeIndex();
    m_moduleStatus.store(STATUS_NOT_FORMATTED);
    m_recordings.clear();
    m_knownCount = 0;
    int result = m_diskAdmin->formatDvrDisk(drive);
    if (result != DvrDiskAdmin::FORMAT_OK) return result;
    if (!m_infAdmin.initInfForDrive(drive, DvrDriveConfiguration::getInstance().recsInfPath.charArray())) return DvrDiskAdmin::FORMAT_FAILED;
    closeIndex();
    // With the drive remembered and the status ready, a following validateDisks returns at once
    // instead of scanning an empty drive.
    m_lastValidatedDrive = drive;
    m_moduleStatus.store(STATUS_READY);
    return DvrDiskAdmin::FORMAT_OK;
}

int DvrRecordingsManager::getNextRecordingId() {
    Hold hold(m_mutex);
    return m_infAdmin.getNextRecordingId();
}

bool DvrRecordingsManager::getCurrentRecordingId(int& id) {
    Hold hold(m_mutex);
    return m_infAdmin.getCurrentRecordingId(id);
}

void DvrRecordingsManager::resetMainINFFileCreationCompleted() {
    Hold hold(m_mutex);
    m_infAdmin.resetMainINFFileCreationCompleted();
}

void DvrRecordingsManager::setRecordingInfo(const DvrRecordingInfo* info) {
    if (info == nullptr) return;
    Hold hold(m_mutex);
    // Kept as a copy, from which getRecordingDescriptor builds a name for an id that has no slot.
    m_currentInfo = *info;
}

unsigned DvrRecordingsManager::convertRecordingSecsToMb(int secs) {
    if (secs == 0) return 0;
    // For 3600 s this gives 3600 * 583 / 1024 = 2049, plus 1 is 2050. The extra 1 makes up for the
    // division rounding down, so that a single second still yields 1 and not 0.
    return static_cast<unsigned>(secs) * 583u / 1024u + 1u;
}

// The caller must hold m_mutex, and the pointer is good only until the table grows, shrinks or is
// sorted. Id 0 marks free slots, so asking for it finds nothing.
DvrRecordingRef* DvrRecordingsManager::slotOf(int id) {
    if (id == 0) return nullptr;
    for (DvrRecordingRef& r : m_recordings) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

const DvrRecordingRef* DvrRecordingsManager::slotOf(int id) const { return const_cast<DvrRecordingsManager*>(this)->slotOf(id); }

DOREVO_RecordingDescriptor DvrRecordingsManager::descriptorOf(const char* name) const {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    DOREVO_RecordingDescriptor d;
    std::memset(&d, 0, sizeof d);
    d.driveNumber = config.driveNumber;
    d.partition = config.secondPartition;
    // Cuts the name to NAME_MAX characters and ends it with a zero; a null name becomes an empty
    // one.
    std::snprintf(d.name, DvrRecordingRef::NAME_MAX + 1, "%s", name != nullptr ? name : "");
    return d;
}

// Builds the name from the creation time and a counter of at least two digits. A recording made at
// 09:05:07 ends in 09050701, or in 09050702 if that name is taken. After a clash the whole table
// is searched again with the new name. The caller must hold m_mutex, and name needs room for
// NAME_MAX + 1 characters.
void DvrRecordingsManager::constructUniqueName(const DvrRecordingInfo& info, char* name) const {
    const DateTime& t = info.creationTime;
    unsigned counter = 1;
    for (;;) {
        std::snprintf(name, DvrRecordingRef::NAME_MAX + 1, "%04u%02u%02u%02u%02u%02u%02u", t.year(), t.month(), t.day(), t.hour(), t.minutes(),
                      t.seconds(), counter);
        bool clash = false;
        for (const DvrRecordingRef& r : m_recordings) {
            if (r.id == 0) continue;
            if (std::strcmp(r.uniqueName, name) == 0) {
                ++counter;
                clash = true;
            }
        }
        if (!clash) return;
    }
}

// Writes the index record first, since that yields the id, then fills a slot, and only then starts
// the module, whose events are matched to a slot by that id. Returns 0 on failure. The caller's
// info is changed: its isTimeshift follows the time-shift size, and is set before the index record
// is written.
int DvrRecordingsManager::recordStart(ZAZ_DeviceSource source, DvrRecordingInfo* info, DvrEventCallback callback, void* userData,
                                      unsigned timeslipSizeSecs, bool flag) {
    if (info == nullptr) return 0;
    Hold hold(m_mutex);
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    char name[DvrRecordingRef::NAME_SIZE];
    constructUniqueName(*info, name);
    if (timeslipSizeSecs != 0) {
        info->isTimeshift = true;
        // Goes through a second buffer because snprintf may not read from the array it writes to.
        char prefixed[DvrRecordingRef::NAME_SIZE];
        std::snprintf(prefixed, DvrRecordingRef::NAME_MAX + 1, "T%s", name);
        std::memcpy(name, prefixed, sizeof name);
    } else {
        info->isTimeshift = false;
    }
    int recordingId = 0;
    int block = m_infAdmin.newRecording(config.driveNumber, info, name, recordingId);
    closeIndex();
    if (block == 0) return 0;

    DOREVO_RecordParams params;
    std::memset(&params, 0, sizeof params);
    // The stream count is brought into the range 0 to MAX_STREAMS, so that neither array is
    // overrun and a negative count becomes 0.
    int count = info->streamCount < static_cast<int>(DvrRecordingInfo::MAX_STREAMS) ? info->streamCount : DvrRecordingInfo::MAX_STREAMS;
    params.count = static_cast<uint32_t>(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) {
        params.entries[i].streamType = info->streams[i].type;
        params.entries[i].pid = static_cast<uint32_t>(info->streams[i].pid);
    }

    DvrRecordingRef* slot = slotOf(0);
    // Uses the first free slot again, such as one left by recordingErase, before the table is made
    // longer.
    for (DvrRecordingRef& r : m_recordings) {
        if (r.id == 0) {
            slot = &r;
            break;
        }
    }
    if (slot == nullptr) {
        m_recordings.push_back(DvrRecordingRef());
        // Taken only after the push, which may have moved the slots.
        slot = &m_recordings[m_recordings.size() - 1];
    }
    *slot = DvrRecordingRef();
    slot->id = recordingId;
    slot->infBlock = block;
    slot->setName(name);
    slot->recordCallback = callback;
    slot->recordUserData = userData;
    slot->timeslipSizeSecs = timeslipSizeSecs;
    ++m_knownCount;

    DOREVO_RecordingHandle handle = m_dvrIF.recordStart(descriptorOf(name), source, &params, &DvrRecordingsManager::recordCallback_wrap,
                                                        reinterpret_cast<void*>(static_cast<intptr_t>(recordingId)), timeslipSizeSecs, flag ? 1 : 0);
    // Undoes the steps above: the slot becomes free, the count goes back and the index record is
    // removed, so that no recording without files stays listed.
    if (handle == nullptr) {
        *slotOf(recordingId) = DvrRecordingRef();
        --m_knownCount;
        m_infAdmin.removeRecording(config.driveNumber, block);
        closeIndex();
        return 0;
    }
    // Looked up again because the mutex is recursive: an event delivered on this thread during the
    // start could have changed the table.
    slot = slotOf(recordingId);
    slot->handle = handle;
    slot->recordingsMode = DOREVO_MODE_RECORDING;
    if (timeslipSizeSecs == 0) slot->startTick = ZIDAD_Time();
    // Comes last because sorting moves the slots, after which the slot pointer may refer to a
    // different recording.
    sortByUniqueName(m_recordings);
    return recordingId;
}

// Ends the recording part of a slot. If it is being played as well, the handle stays, because the
// playback goes on using it; otherwise the slot gives it up. The slot is changed before the module
// is called, and put back if the module refuses.
bool DvrRecordingsManager::recordStop(int id) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || slot->handle == nullptr) return false;
    DOREVO_RecordingHandle handle = slot->handle;
    DOREVO_RecordingsMode mode = slot->recordingsMode;
    if (mode == DOREVO_MODE_RECORDING_PLAYING) {
        slot->recordingsMode = DOREVO_MODE_PLAYING;
    } else if (mode == DOREVO_MODE_RECORDING) {
        slot->handle = nullptr;
    } else {
        return false;
    }
    bool result = m_dvrIF.recordStop(handle);
    slot = slotOf(id);
    if (!result) {
        // The module records on: keep its handle so that a later stop can end it.
        if (slot != nullptr) {
            slot->handle = handle;
            slot->recordingsMode = mode;
        }
        return false;
    }
    DOREVO_RecordingInfo info;
    // Stores the final size and duration of an ordinary recording, so that later queries need not
    // ask the module. If they cannot be read, the stop still counts as successful.
    if (slot != nullptr && m_dvrIF.getRecordingInfo(descriptorOf(slot->uniqueName), &info) == 1 && slot->timeslipSizeSecs == 0) {
        slot->startTick = 0;
        slot->cachedSizeKb = static_cast<int>(info.sizeKb);
        slot->cachedDurationSecs = static_cast<int>(info.durationSeconds);
    }
    return true;
}

// A slot that has a handle is played through it, alongside its recording; otherwise the module
// opens the stored recording under a new handle. The call-back is stored before either start, so
// that the first playback event can already be delivered.
bool DvrRecordingsManager::playbackStart(int id, const DOREVO_RecordParams* params, DvrEventCallback callback, void* userData, int speed,
                                         int startPosition, bool flag) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr) return false;
    slot->playbackCallback = callback;
    slot->playbackUserData = userData;
    void* idData = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    if (slot->handle != nullptr) {
        if (!m_dvrIF.recordingPlaybackStart(slot->handle, params, &DvrRecordingsManager::playbackCallback_wrap, idData, speed, startPosition,
                                            flag ? 1 : 0)) {
            return false;
        }
        slot->recordingsMode = DOREVO_MODE_RECORDING_PLAYING;
        return true;
    }
    DOREVO_RecordingHandle handle =
        m_dvrIF.playbackStart(startPosition, descriptorOf(slot->uniqueName), params, &DvrRecordingsManager::playbackCallback_wrap, idData, flag ? 1 : 0);
    if (handle == nullptr) return false;
    slot = slotOf(id);
    slot->handle = handle;
    slot->recordingsMode = DOREVO_MODE_PLAYING;
    // Set separately, because playbackStart takes no speed, unlike recordingPlaybackStart above.
    m_dvrIF.playbackSetSpeed(handle, speed);
    return true;
}

// Picks the handle and changes the slot under the lock, but calls the module after releasing it,
// so that events arriving on other threads can be dispatched meanwhile. A slot that only played
// loses its handle, which lets recordingErase accept it again.
bool DvrRecordingsManager::playbackStop(int id) {
    DOREVO_RecordingHandle handle = nullptr;
    {
        Hold hold(m_mutex);
        DvrRecordingRef* slot = slotOf(id);
        if (slot == nullptr) return false;
        if (slot->recordingsMode == DOREVO_MODE_RECORDING_PLAYING) {
            handle = slot->handle;
            slot->recordingsMode = DOREVO_MODE_RECORDING;
        } else if (slot->recordingsMode == DOREVO_MODE_PLAYING) {
            handle = slot->handle;
            slot->handle = nullptr;
        } else {
            return false;
        }
    }
    if (handle == nullptr) return false;
    return m_dvrIF.playbackStop(handle) != 0;
}

bool DvrRecordingsManager::getUniqueNameForRecordingId(int id, char* name) {
    Hold hold(m_mutex);
    const DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || name == nullptr) return false;
    // The caller's buffer must hold at least NAME_MAX + 1 characters, that is 83.
    std::snprintf(name, DvrRecordingRef::NAME_MAX + 1, "%s", slot->uniqueName);
    return true;
}

int DvrRecordingsManager::getRecordingIdForUniqueName(const char* name) const {
    if (name == nullptr) return 0;
    Hold hold(m_mutex);
    for (const DvrRecordingRef& r : m_recordings) {
        if (r.id != 0 && std::strcmp(r.uniqueName, name) == 0) return r.id;
    }
    return 0;
}

// Combines the index record with size and duration from the slot or the module. The caller must
// hold m_mutex. The index is closed right after the read, whether or not it succeeded.
bool DvrRecordingsManager::getRecordingInf(DvrRecordingRef& slot, char* name, DvrRecordingInfo& info, DOREVO_RecordParams& params,
                                           DvrRecordingStats& stats) {
    stats.timeslipSizeSecs = static_cast<int>(slot.timeslipSizeSecs);
    bool recording = slot.recordingsMode == DOREVO_MODE_RECORDING || slot.recordingsMode == DOREVO_MODE_RECORDING_PLAYING;
    // While the recording runs its stored figures are out of date; taking them as 0 forces a fresh
    // question to the module below.
    stats.sizeKb = recording ? 0 : slot.cachedSizeKb;
    stats.durationSecs = recording ? 0 : slot.cachedDurationSecs;
    int slotId = slot.id;
    bool read = m_infAdmin.getRecordingInfEntry(DvrDriveConfiguration::getInstance().driveNumber, slot.infBlock, info, params, name);
    closeIndex();
    if (!read) return false;
    // Both figures must be known to skip the module: a size of 500 with a duration of 0 is still
    // asked for.
    if (stats.sizeKb != 0 && stats.durationSecs != 0) return true;
    DOREVO_RecordingInfo reported;
    if (m_dvrIF.getRecordingInfo(descriptorOf(name), &reported) != 1) return false;
    stats.durationSecs = static_cast<int>(reported.durationSeconds);
    stats.sizeKb = static_cast<int>(reported.sizeKb);
    // Found by the id saved earlier, in case the slot moved during the module call.
    DvrRecordingRef* again = slotOf(slotId);
    if (again != nullptr) {
        again->cachedDurationSecs = stats.durationSecs;
        again->cachedSizeKb = stats.sizeKb;
    }
    return true;
}

bool DvrRecordingsManager::recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr) return false;
    char name[DvrRecordingRef::NAME_SIZE];
    return getRecordingInf(*slot, name, info, params, stats);
}

// Walks the table one recording per call: begin with afterId 0, then pass the id last returned
// until the answer is false. With slots 4, 0 and 7, afterId 4 skips the free slot and gives 7, and
// afterId 7 ends the walk. The place is found by id because the table may be sorted between calls;
// an id that is not found starts again at the front.
bool DvrRecordingsManager::recordingQueryNext(int afterId, int& id, DvrRecordingInfo& info, DOREVO_RecordParams& params,
                                              DvrRecordingStats& stats) {
    Hold hold(m_mutex);
    if (m_knownCount != 0) {
        unsigned start = 0;
        if (afterId != 0) {
            for (unsigned i = 0; i < m_recordings.size(); ++i) {
                if (m_recordings[i].id == afterId) {
                    start = i + 1;
                    break;
                }
            }
        }
        for (unsigned i = start; i < m_recordings.size(); ++i) {
            if (m_recordings[i].id == 0) continue;
            char name[DvrRecordingRef::NAME_SIZE];
            int candidate = m_recordings[i].id;
            // A recording whose record or figures cannot be read is passed over, so it does not
            // end the walk.
            if (getRecordingInf(m_recordings[i], name, info, params, stats)) {
                id = candidate;
                return true;
            }
        }
    }
    // At the end the outputs are cleared, so that nothing from a skipped recording remains in
    // them.
    id = 0;
    info.clear();
    std::memset(&params, 0, sizeof params);
    stats = DvrRecordingStats();
    return false;
}

int DvrRecordingsManager::recordingQueryTotal(int* ordinaryCount, int* timeshiftCount) const {
    Hold hold(m_mutex);
    int ordinary = 0;
    int timeshift = 0;
    for (const DvrRecordingRef& r : m_recordings) {
        if (r.id == 0) continue;
        // The slot's current size decides, so a time shift turned into a linear recording by
        // retrospectiveRecording counts as ordinary. Either pointer may be null.
        if (r.timeslipSizeSecs == 0) {
            ++ordinary;
        } else {
            ++timeshift;
        }
    }
    if (ordinaryCount != nullptr) *ordinaryCount = ordinary;
    if (timeshiftCount != nullptr) *timeshiftCount = timeshift;
    return ordinary + timeshift;
}

bool DvrRecordingsManager::recordingErase(int id) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    // A handle means that the recording is running or being played, and then it may not be erased.
    if (slot == nullptr || slot->handle != nullptr) return false;
    int drive = DvrDriveConfiguration::getInstance().driveNumber;
    // The files go first: when the drive refuses, the recording stays listed with its record (a
    // failure, not an entry whose files are still on the drive).
    if (!m_dvrIF.deleteRecording(descriptorOf(slot->uniqueName))) return false;
    slot = slotOf(id);
    if (slot == nullptr) return false;
    // Needs the block number from the slot, so it has to come before the slot is cleared. The slot
    // itself stays in the table as a free one for recordStart.
    m_infAdmin.removeRecording(drive, slot->infBlock);
    closeIndex();
    slot = slotOf(id);
    *slot = DvrRecordingRef();
    --m_knownCount;
    return true;
}

bool DvrRecordingsManager::getRecordingDescriptor(int id, DOREVO_RecordingDescriptor& descriptor) {
    Hold hold(m_mutex);
    const DvrRecordingRef* slot = slotOf(id);
    char name[DvrRecordingRef::NAME_SIZE];
    if (slot != nullptr) {
        std::snprintf(name, sizeof name, "%s", slot->uniqueName);
    } else {
        // An id without a slot gets a name built from the info last given to setRecordingInfo, so
        // the answer is true for unknown ids too.
        constructUniqueName(m_currentInfo, name);
    }
    const char* plain = name[0] == 'T' ? name + 1 : name;
    descriptor = descriptorOf(plain);
    return true;
}

bool DvrRecordingsManager::playbackGetSpeed(int id, int& speed) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    // isPlaying also makes sure that the handle passed to the module is not null; the playback
    // methods below rely on the same test.
    if (slot == nullptr || !isPlaying(*slot)) return false;
    speed = m_dvrIF.playbackGetSpeed(slot->handle);
    return true;
}

bool DvrRecordingsManager::playbackSetSpeed(int id, int speed) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || !isPlaying(*slot)) return false;
    return m_dvrIF.playbackSetSpeed(slot->handle, speed) != 0;
}

bool DvrRecordingsManager::playbackSetTime(int id, int seconds) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || !isPlaying(*slot)) return false;
    return m_dvrIF.playbackSetTime(slot->handle, seconds) != 0;
}

bool DvrRecordingsManager::playbackGetTime(int id, int& playbackTime, int& position) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || !isPlaying(*slot)) return false;
    // Both values are read under one hold of the lock, so the slot cannot be stopped through the
    // manager between them.
    playbackTime = m_dvrIF.playbackGetTime(slot->handle);
    position = m_dvrIF.playbackGetPosition(slot->handle);
    return true;
}

// Refused while the recording has a handle. The record is read in full and written back with only
// the name changed, so its other fields survive. The module must also still know the recording,
// otherwise nothing is written.
bool DvrRecordingsManager::changeRecordingEventName(int id, const char* name) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || slot->handle != nullptr || name == nullptr) return false;
    int drive = DvrDriveConfiguration::getInstance().driveNumber;
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    char stored[DvrRecordingRef::NAME_SIZE];
    bool ok = m_infAdmin.getRecordingInfEntry(drive, slot->infBlock, info, params, stored);
    DOREVO_RecordingInfo reported;
    ok = ok && m_dvrIF.getRecordingInfo(descriptorOf(slot->uniqueName), &reported) == 1;
    if (ok) {
        info.setEventName(name);
        ok = m_infAdmin.updateRecordingInfEntry(drive, slot->infBlock, info, slot->uniqueName);
    }
    closeIndex();
    return ok;
}

// Turns a running time shift into an ordinary recording and gives its index record the programme's
// name and times. The unique name stays the same, so the files are still found.
bool DvrRecordingsManager::retrospectiveRecording(int id, DateTime now, DateTime start, DateTime end, const char* name,
                                                  const char* description) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr || (slot->recordingsMode != DOREVO_MODE_RECORDING && slot->recordingsMode != DOREVO_MODE_RECORDING_PLAYING)) {
        return false;
    }
    int drive = DvrDriveConfiguration::getInstance().driveNumber;
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    char stored[DvrRecordingRef::NAME_SIZE];
    // The record is read before the module switches, so an unreadable record leaves the time shift
    // as it was.
    if (!m_infAdmin.getRecordingInfEntry(drive, slot->infBlock, info, params, stored) || !m_dvrIF.switchTimeslipToLinear(slot->handle)) {
        closeIndex();
        return false;
    }
    // From here on the recording counts as ordinary, and recordStop will store its size and
    // duration.
    slot->timeslipSizeSecs = 0;
    DOREVO_RecordingInfo reported;
    if (m_dvrIF.getRecordingInfo(descriptorOf(slot->uniqueName), &reported) == 0) {
        closeIndex();
        return false;
    }
    info.isTimeshift = false;
    info.setEventName(name != nullptr ? name : "");
    info.setDescription(description != nullptr ? description : "");
    // The recording began as long ago as the module has recorded: with now at 10000 and 1200 s
    // reported, creation is at 8800. The programme start is stored beside it, and the crop works
    // with the difference.
    info.creationTime = DateTime(now.cTime32() - reported.durationSeconds);
    info.startMjd = start.modifiedJulianDate();
    info.startSeconds = static_cast<int>(start.secondsSinceMidnight());
    // An end that is not after the start gives 0 instead of a negative duration.
    info.durationSeconds = end.cTime32() > start.cTime32() ? static_cast<int>(end.cTime32() - start.cTime32()) : 0;
    bool ok = m_infAdmin.updateRecordingInfEntry(drive, slot->infBlock, info, slot->uniqueName);
    closeIndex();
    return ok;
}

// Cuts off what was recorded before the programme began. It relies on the two times that
// retrospectiveRecording stored.
bool DvrRecordingsManager::retrospectiveRecordingCrop(int id) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr) return false;
    int drive = DvrDriveConfiguration::getInstance().driveNumber;
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    char stored[DvrRecordingRef::NAME_SIZE];
    if (!m_infAdmin.getRecordingInfEntry(drive, slot->infBlock, info, params, stored)) {
        closeIndex();
        return false;
    }
    // The programme start as a full time: its day (MJD 40587 is 1970-01-01) and time of day.
    long long programmeStart = (static_cast<long long>(info.startMjd) - 40587) * 86400 + info.startSeconds;
    // With creation at 8800 and the programme start at 9000, 200 s are cut. Zero or less means
    // that recording began with the programme or later, so there is nothing to crop and the answer
    // is false.
    long long amount = programmeStart - static_cast<long long>(info.creationTime.cTime32());
    if (amount <= 0 || !m_dvrIF.cropLinearRecording(descriptorOf(slot->uniqueName), static_cast<int>(amount))) {
        closeIndex();
        return false;
    }
    // Creation moves to the programme start, so once this is stored a second crop computes 0 and
    // cuts nothing more.
    info.creationTime = DateTime(static_cast<unsigned>(programmeStart));
    bool ok = m_infAdmin.updateRecordingInfEntry(drive, slot->infBlock, info, slot->uniqueName);
    if (ok) slot->cachedDurationSecs -= static_cast<int>(amount);
    closeIndex();
    return ok;
}

bool DvrRecordingsManager::setAssociatedData(int id, const unsigned char* data, unsigned length) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr) return false;
    // Longer data is cut to the maximum without an error, and the answer does not tell.
    if (length > ASSOCIATED_DATA_MAX) length = ASSOCIATED_DATA_MAX;
    bool ok = m_infAdmin.storeUIAssociatedData(DvrDriveConfiguration::getInstance().driveNumber, slot->infBlock, slot->uniqueName, data, length);
    closeIndex();
    return ok;
}

// Returns the number of bytes reported by the index, or 0 when the recording is unknown or the
// read fails. The buffer must have room for length bytes, up to the maximum.
unsigned DvrRecordingsManager::getAssociatedData(int id, unsigned char* buffer, unsigned length) {
    Hold hold(m_mutex);
    DvrRecordingRef* slot = slotOf(id);
    if (slot == nullptr) return 0;
    if (length > ASSOCIATED_DATA_MAX) length = ASSOCIATED_DATA_MAX;
    unsigned stored = 0;
    bool ok = m_infAdmin.fetchUIAssociatedData(DvrDriveConfiguration::getInstance().driveNumber, slot->infBlock, static_cast<int>(length),
                                               buffer, stored);
    closeIndex();
    return ok ? stored : 0;
}

// Forgets the table only; the index and the files are not touched.
void DvrRecordingsManager::clearRecordingReferences() {
    Hold hold(m_mutex);
    m_recordings.clear();
    m_knownCount = 0;
}

// Counts the used slots, because free ones stay in the table and its size would be too high.
int DvrRecordingsManager::countRecordingReferences() const {
    Hold hold(m_mutex);
    int n = 0;
    for (const DvrRecordingRef& r : m_recordings) {
        if (r.id != 0) ++n;
    }
    return n;
}

void DvrRecordingsManager::removeUniqueNameEntry(const char* name) {
    Hold hold(m_mutex);
    for (DvrRecordingRef& r : m_recordings) {
        if (r.id != 0 && name != nullptr && std::strcmp(r.uniqueName, name) == 0) {
            m_infAdmin.removeRecording(DvrDriveConfiguration::getInstance().driveNumber, r.infBlock);
            r = DvrRecordingRef();
            return;
        }
    }
    closeIndex();
}

void DvrRecordingsManager::cacheRecordingFileStatistics() {
    Hold hold(m_mutex);
    for (DvrRecordingRef& r : m_recordings) {
        if (r.id == 0) continue;
        DOREVO_RecordingInfo info;
        // If the module cannot answer, the slot keeps the figures it had.
        if (m_dvrIF.getRecordingInfo(descriptorOf(r.uniqueName), &info) == 1) {
            r.cachedSizeKb = static_cast<int>(info.sizeKb);
            r.cachedDurationSecs = static_cast<int>(info.durationSeconds);
        }
    }
}

void DvrRecordingsManager::recordCallback(int id, int event, DOREVO_RecordingsMode mode) { dispatch(id, event, mode, false); }

void DvrRecordingsManager::playbackCallback(int id, int event, DOREVO_RecordingsMode mode) { dispatch(id, event, mode, true); }

// Stores the new mode, copies what the call needs and releases its hold before calling out. The
// monitor's call-back takes the monitor's own lock, under which its starter runs; a starter that
// then enters this manager would take the two locks in the opposite order, and holding ours here
// could deadlock. Events for an unknown id are dropped.
void DvrRecordingsManager::dispatch(int id, int event, DOREVO_RecordingsMode mode, bool playback) {
    DvrEventCallback callback = nullptr;
    void* userData = nullptr;
    unsigned timeslip = 0;
    {
        Hold hold(m_mutex);
        DvrRecordingRef* slot = slotOf(id);
        if (slot == nullptr) return;
        slot->recordingsMode = mode;
        callback = playback ? slot->playbackCallback : slot->recordCallback;
        userData = playback ? slot->playbackUserData : slot->recordUserData;
        timeslip = slot->timeslipSizeSecs;
    }
    if (callback != nullptr) callback(id, event, userData, timeslip, mode);
}

// The module needs a plain function, so the manager comes from s_shared and the recording from the
// user data. Events that arrive after the manager is gone are ignored.
void DvrRecordingsManager::recordCallback_wrap(void*, int event, void* userData, int mode) {
    DvrRecordingsManager* manager = s_shared.load();
    if (manager != nullptr) manager->dispatch(idOf(userData), event, static_cast<DOREVO_RecordingsMode>(mode), false);
}

void DvrRecordingsManager::playbackCallback_wrap(void*, int event, void* userData, int mode) {
    DvrRecordingsManager* manager = s_shared.load();
    if (manager != nullptr) manager->dispatch(idOf(userData), event, static_cast<DOREVO_RecordingsMode>(mode), true);
}
