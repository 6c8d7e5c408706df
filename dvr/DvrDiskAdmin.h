// DvrDiskAdmin: the recording drive's folders for the recordings manager: whether the drive is
// formatted for recording, its format, the DVR folders with their read-me file, and after the
// recordings index has been read, the removal of what does not belong there: stray files and
// folders of the recordings-information folder, index entries whose recording the DVR module
// does not list, and recordings that no index entry names. Also the USB write speed noted in the
// speed file. No thread or lock of its own: the manager calls it under its lock.
#ifndef DVR_DVRDISKADMIN_H
#define DVR_DVRDISKADMIN_H

#include "dvr/AnyDvrIF.h"
#include "dvr/DvrRecordingRef.h"

#include <string>

class DvrDiskAdmin {
public:
    enum : int { FORMAT_OK = 0, FORMAT_REFUSED = 7, FORMAT_FAILED = 13 };

    // A file name pattern: a name prefix (at most 3 characters) and an extension with its dot.
    struct dvrMatchFile {
        char prefix[4];
        char extension[5];
    };

    DvrDiskAdmin(const char* dvrRoot, const char* storage, char recordingPartition, const char* pictures, const char* music,
                 const char* bookings, const char* bookingsBackup, AnyDvrIF& dvrIF);

    bool isFormatted(int drive) const;
    bool createQuoltDvrDirectories(int drive);
    int formatDvrDisk(int drive);
    bool validateDisks(ArrayOfDvrRecordingRef& refs);
    bool validateDisk(int drive, ArrayOfDvrRecordingRef& refs);
    bool validateRecordings(int drive, ArrayOfDvrRecordingRef& refs);
    bool eraseUnmatchedFiles(const char* folder, unsigned count, const dvrMatchFile* patterns);
    // Empties the name of every reference in use whose recording the DVR module does not list.
    void removeINFsWithoutRecordings(int drive, char partition, ArrayOfDvrRecordingRef& refs);
    // Deletes every recording the DVR module lists that no reference in use names.
    void eraseRecordingsWithoutINF(int drive, char partition, const ArrayOfDvrRecordingRef& refs);
    void checkUSBSpeed(int drive);
    int getUSBSpeed(int drive) const;

    static const char README_TEXT[];

private:
    std::string m_dvrRoot;
    std::string m_storage;
    char m_partition;
    std::string m_pictures;
    std::string m_music;
    std::string m_bookings;
    std::string m_bookingsBackup;
    AnyDvrIF& m_dvrIF;
    int m_usbSpeed;
};

#endif
