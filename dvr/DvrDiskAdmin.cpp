/*
 * Creates, formats and cleans the folder tree on the recording drive, and brings the index
 * references held in memory into line with what the DVR module reports. Validation goes from
 * validateDisks through validateDisk to validateRecordings: folders first, then the module's own
 * partition housekeeping, then stray files and folders, then references and recordings. The
 * references passed in must already hold the index, because a listed recording that none of them
 * names is deleted. Paths come from the constructor and from DvrDriveConfiguration.
 */
#include "dvr/DvrDiskAdmin.h"

#include "dvr/DvrDriveConfiguration.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "profile/ProfileAccessors.h"
#include "utilities/DiskUtilities.h"
#include "utilities/QuoltStringHelpers.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>
#include <set>

const char DvrDiskAdmin::README_TEXT[] = "Please do not modify the contents of this directory. Added files will be deleted automatically.";

static QuoltTracer s_tracer("dvr", false);

namespace {

// A path that cannot be looked up counts as no folder, and so does a plain file of that name.
bool isFolder(const std::string& specification) {
    ZAZ_FsStatBuffer stat;
    return ZAZ_FsStatFile(specification.c_str(), &stat) == ZAZ_FS_OK && stat.type == ZAZ_FS_TYPE_DIRECTORY;
}

// The extension is compared from the last dot and over the pattern's length only, so ".INF"
// accepts "x.INF" and also "x.INFO", while "XB.INF.NEW" is judged by ".NEW" and fails. An empty
// prefix accepts any start; a name without a dot never matches.
bool matches(const char* name, const DvrDiskAdmin::dvrMatchFile& pattern) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return false;
    size_t extension = strnlen(pattern.extension, sizeof pattern.extension);
    size_t prefix = strnlen(pattern.prefix, sizeof pattern.prefix);
    if (std::strlen(dot) < extension || quolt_strncasecmp(dot, pattern.extension, static_cast<int>(extension)) != 0) return false;
    return prefix == 0 || (std::strlen(name) >= prefix && quolt_strncasecmp(name, pattern.prefix, static_cast<int>(prefix)) == 0);
}

DOREVO_RecordingDescriptor descriptorOf(int drive, char partition, const char* name) {
    DOREVO_RecordingDescriptor d;
    std::memset(&d, 0, sizeof d);
    d.driveNumber = static_cast<uint8_t>(drive);
    d.partition = partition;
    std::snprintf(d.name, sizeof d.name, "%s", name != nullptr ? name : "");
    return d;
}

// The names the DVR module lists on the partition; false when the listing could not be started.
bool listedRecordings(AnyDvrIF& dvrIF, int drive, char partition, std::set<std::string>& names) {
    // The descriptor goes in with an empty name and comes back with the first recording found.
    // Each further find overwrites it, so the name is copied into the set before the next call.
    DOREVO_RecordingDescriptor d = descriptorOf(drive, partition, "");
    DOREVO_FindHandle handle = dvrIF.findFirstRecording(&d);
    if (handle == nullptr) return false;
    do {
        names.insert(d.name);
    } while (dvrIF.findNextRecording(handle, &d));
    dvrIF.findClose(handle);
    return true;
}

}  // namespace

DvrDiskAdmin::DvrDiskAdmin(const char* dvrRoot, const char* storage, char recordingPartition, const char* pictures, const char* music,
                           const char* bookings, const char* bookingsBackup, AnyDvrIF& dvrIF)
    : m_dvrRoot(dvrRoot), m_storage(storage), m_partition(recordingPartition), m_pictures(pictures), m_music(music), m_bookings(bookings),
      m_bookingsBackup(bookingsBackup), m_dvrIF(dvrIF), m_usbSpeed(0) {}

// Formatted for recording: the receiver's own folders are on the drive. An external drive also
// needs a file system; a stick that has one but not the folders (a new stick, or one written
// elsewhere) is not taken over unasked: its format is offered first.
bool DvrDiskAdmin::isFormatted(int drive) const {
    if (Profile_IsExternalHarddiskEnabled() == 1 && ZAZ_FsIsFormatNeeded()) return false;
    if (!isFolder(m_dvrRoot)) return false;
    // For drive 0, partition 'b' and the folder name "DVR" the path is "0,b:/DVR/RECS".
    char recs[ZAZ_FS_PATH_SIZE];
    std::snprintf(recs, sizeof recs, "%d,%c:/%s/%s", drive, m_partition, DvrDriveConfiguration::getInstance().dvrFolderName.charArray(),
                  "RECS");
    return isFolder(recs);
}

// The drive argument is not used, since the paths already name their drive. dvrPathOnSecond has to
// precede recsPath, which lies inside it. An existing folder counts as success, so the call can be
// repeated on a drive in use, as validateDisk does.
bool DvrDiskAdmin::createQuoltDvrDirectories(int) {
    trace_output(&s_tracer, 1, 1, 0, trace_string("createQuoltDvrDirectories...............\n"));
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    const std::string folders[] = {m_dvrRoot, config.dvrPathOnSecond.charArray(), config.recsPath.charArray(),
                                   config.recsInfoPath.charArray(), m_storage};
    for (const std::string& folder : folders) {
        ZAZ_FsError result = ZAZ_FsCreateDirectory(folder.c_str());
        if (result != ZAZ_FS_OK && result != ZAZ_FS_ALREADY_EXISTS) return false;
    }
    ZAZ_FsHandle readme = nullptr;
    if (ZAZ_FsOpenFile(config.readmePath.charArray(), ZAZ_FS_OPEN_TRUNCATE, &readme) != ZAZ_FS_OK) return false;
    uint32_t count = 0;
    uint32_t length = sizeof README_TEXT - 1;
    bool written = ZAZ_FsWrite(readme, README_TEXT, length, &count) == ZAZ_FS_OK && count == length;
    ZAZ_FsCloseFile(readme);
    if (!written) return false;
    // Both paths are tried before the results are combined, so that a failure of the first does
    // not keep the second from being made.
    bool bookings = DiskUtils_MakePath(m_bookings.c_str());
    bool backup = DiskUtils_MakePath(m_bookingsBackup.c_str());
    return bookings && backup;
}

// An external drive gets a single partition, the internal one a first partition of 2097152 KB (2
// GB) and the recording partition. The folders are made straight after formatting; if that fails
// the result is FORMAT_FAILED too, although the drive has been formatted by then.
int DvrDiskAdmin::formatDvrDisk(int drive) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    ZAZ_FsPartitionStatBuffer partitions[2];
    std::memset(partitions, 0, sizeof partitions);
    int count = 1;
    partitions[0].letter = config.firstPartition;
    if (Profile_IsExternalHarddiskEnabled() == 1) {
        partitions[0].sizeKb = 0;
    } else {
        // Without an external drive only drive 0 may be formatted; the refusal comes before the
        // drive is touched.
        if (drive > 0) return FORMAT_REFUSED;
        partitions[0].sizeKb = 2097152;
        partitions[1].letter = m_partition;
        partitions[1].sizeKb = 0;
        partitions[1].count2 = 1;
        count = 2;
    }
    if (ZAZ_FsFormatDrive(static_cast<uint8_t>(drive), count, partitions) != ZAZ_FS_OK) return FORMAT_FAILED;
    return createQuoltDvrDirectories(drive) ? FORMAT_OK : FORMAT_FAILED;
}

// A drive that fails does not stop the ones after it, and its result is not passed on.
bool DvrDiskAdmin::validateDisks(ArrayOfDvrRecordingRef& refs) {
    unsigned drives = ZAZ_FsNumberOfPhysicalDrives();
    for (unsigned drive = 0; drive < drives; ++drive) validateDisk(static_cast<int>(drive), refs);
    return true;
}

bool DvrDiskAdmin::validateDisk(int drive, ArrayOfDvrRecordingRef& refs) {
    // When the folders cannot be made, the references and the recordings are left as they are.
    if (!createQuoltDvrDirectories(drive)) return false;
    m_dvrIF.performPartitionHousekeep(static_cast<unsigned char>(drive), m_partition);
    validateRecordings(drive, refs);
    return true;
}

bool DvrDiskAdmin::validateRecordings(int drive, ArrayOfDvrRecordingRef& refs) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    dvrMatchFile patterns[3];
    std::memset(patterns, 0, sizeof patterns);
    std::snprintf(patterns[0].prefix, sizeof patterns[0].prefix, "vlq");
    std::snprintf(patterns[0].extension, sizeof patterns[0].extension, ".dir");
    std::snprintf(patterns[1].extension, sizeof patterns[1].extension, ".%s", config.infExtension.charArray());
    std::snprintf(patterns[2].extension, sizeof patterns[2].extension, ".%s", config.adfExtension.charArray());
    std::string folder = config.recsInfoPath.charArray();
    // The index file RECS.INF has its configured place in this folder too and survives through the
    // second pattern, which comes out as ".INF".
    eraseUnmatchedFiles(folder.c_str(), 3, patterns);

    bool result = true;
    ZAZ_FsStatBuffer stat;
    ZAZ_FsFindHandle listing = nullptr;
    ZAZ_FsError status = ZAZ_FsFindFirstFile((folder + "/*").c_str(), &stat, &listing);
    while (status == ZAZ_FS_OK) {
        std::string path = folder + "/" + stat.longName;
        // The storage folder must not be emptied, nor the two dot entries, which stand for this
        // folder and its parent.
        if (stat.type == ZAZ_FS_TYPE_DIRECTORY && path != m_storage && std::strcmp(stat.longName, ".") != 0 &&
            std::strcmp(stat.longName, "..") != 0) {
            result = DiskUtils_EmptyDirectory(path.c_str(), nullptr);
            ZAZ_FsDeleteDirectory(path.c_str());
        }
        status = ZAZ_FsFindNextFile(listing, &stat);
    }
    if (listing != nullptr) ZAZ_FsFindClose(listing);
    // The first call only empties names in the references and does not write the index file. The
    // second builds its set of names to keep from what the first left.
    removeINFsWithoutRecordings(drive, m_partition, refs);
    eraseRecordingsWithoutINF(drive, m_partition, refs);
    if (status != ZAZ_FS_OK && status != ZAZ_FS_NOT_FOUND) return false;
    return result;
}

// Deletes the plain files that fit no pattern and leaves folders alone. The result tells whether
// the listing ran to its end, not whether each deletion worked.
bool DvrDiskAdmin::eraseUnmatchedFiles(const char* folder, unsigned count, const dvrMatchFile* patterns) {
    ZAZ_FsStatBuffer stat;
    ZAZ_FsFindHandle listing = nullptr;
    std::string base = folder;
    ZAZ_FsError status = ZAZ_FsFindFirstFile((base + "/*").c_str(), &stat, &listing);
    while (status == ZAZ_FS_OK) {
        if (stat.type == ZAZ_FS_TYPE_FILE) {
            bool keep = false;
            for (unsigned i = 0; i < count && !keep; ++i) keep = matches(stat.longName, patterns[i]);
            if (!keep) ZAZ_FsDeleteFile((base + "/" + stat.longName).c_str());
        }
        status = ZAZ_FsFindNextFile(listing, &stat);
    }
    if (listing != nullptr) ZAZ_FsFindClose(listing);
    return status == ZAZ_FS_OK || status == ZAZ_FS_NOT_FOUND;
}

void DvrDiskAdmin::removeINFsWithoutRecordings(int drive, char partition, ArrayOfDvrRecordingRef& refs) {
    // Only a name that the module's own listing lacks is dropped: a recording that could not be
    // described this once (a busy or slow drive) keeps its entry and its files.
    std::set<std::string> listed;
    bool haveListing = listedRecordings(m_dvrIF, drive, partition, listed);
    for (DvrRecordingRef& ref : refs) {
        // An id and a block number that are both 0 mark a reference not in use.
        if (ref.id == 0 && ref.infBlock == 0) continue;
        if (ref.uniqueName[0] == '\0') continue;
        if (haveListing) {
            if (listed.count(ref.uniqueName) == 0) ref.uniqueName[0] = '\0';
            continue;
        }
        // No listing at all (no recording, or the folder unreadable): ask for each one.
        DOREVO_RecordingInfo info;
        if (m_dvrIF.getRecordingInfo(descriptorOf(drive, partition, ref.uniqueName), &info) != 1) ref.uniqueName[0] = '\0';
    }
}

void DvrDiskAdmin::eraseRecordingsWithoutINF(int drive, char partition, const ArrayOfDvrRecordingRef& refs) {
    std::set<std::string> named;
    for (const DvrRecordingRef& ref : refs) {
        if ((ref.id != 0 || ref.infBlock != 0) && ref.uniqueName[0] != '\0') named.insert(ref.uniqueName);
    }
    std::set<std::string> listed;
    // If the listing cannot be started, the set stays empty and nothing is deleted.
    listedRecordings(m_dvrIF, drive, partition, listed);
    for (const std::string& name : listed) {
        if (named.count(name) == 0) m_dvrIF.deleteRecording(descriptorOf(drive, partition, name.c_str()));
    }
}

// The speed is measured when there is no readable speed file, and read back from that file on
// later calls. m_usbSpeed starts at 0 and takes a value only after all four bytes were written or
// read, so a failure on the way is reported as 0.
void DvrDiskAdmin::checkUSBSpeed(int drive) {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    m_usbSpeed = 0;
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(config.speedPath.charArray(), ZAZ_FS_OPEN_READ, &file) != ZAZ_FS_OK) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("Doing USB Speed test\n"));
        int32_t value = m_dvrIF.checkUSBSpeed(drive);
        trace_output(&s_tracer, 3, 1, 0, trace_string("USB Speed is get as [%d]\n", value));
        if (ZAZ_FsOpenFile(config.speedPath.charArray(), ZAZ_FS_OPEN_TRUNCATE, &file) != ZAZ_FS_OK) return;
        uint32_t count = 0;
        if (ZAZ_FsWrite(file, &value, sizeof value, &count) == ZAZ_FS_OK && count == sizeof value) m_usbSpeed = value;
    } else {
        int32_t value = 0;
        uint32_t count = 0;
        if (ZAZ_FsRead(file, &value, sizeof value, &count) == ZAZ_FS_OK && count == sizeof value) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("USB Speed is get as [%d]\n", value));
            m_usbSpeed = value;
        }
    }
    ZAZ_FsCloseFile(file);
}

int DvrDiskAdmin::getUSBSpeed(int drive) const { return drive == DvrDriveConfiguration::getInstance().driveNumber ? m_usbSpeed : 0; }
