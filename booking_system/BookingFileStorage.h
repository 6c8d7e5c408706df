// BookingFileStorage: the pair of files of one booking object: the main file in the bookings
// folder and its copy under the same name in the backup folder. Each file is replaced through a
// temporary name, so a cut leaves the old or the new file; a good main file rewrites a bad,
// missing or older backup, and a good backup replaces a bad main file. The kinds differ only in
// their format (BookingStorage, ContentStorage, TxInstanceStorage).
#ifndef BOOKING_SYSTEM_BOOKINGFILESTORAGE_H
#define BOOKING_SYSTEM_BOOKINGFILESTORAGE_H

#include "ivra/IVRAFilePath.h"

#include <functional>
#include <vector>

class BookingFileStorage {
public:
    BookingFileStorage(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder, const char* fileName)
        : m_mainPath(bookingsFolder, fileName), m_backupPath(backupFolder, fileName) {}
    virtual ~BookingFileStorage() {}

    const IVRAFilePath& mainPath() const { return m_mainPath; }
    const IVRAFilePath& backupPath() const { return m_backupPath; }
    // Deletes both files; true when each was deleted or did not exist.
    bool deleteStorage();

protected:
    // Writes the main file, then the backup; a failure of either fails (the file that was being
    // written keeps its previous state).
    bool saveBytes(const std::vector<unsigned char>& bytes);
    // Reads the pair with the decoder (true when the bytes were taken): the main file when good
    // (the backup is then made equal to it), else the backup (which then rewrites the main
    // file); both bad: both deleted, false.
    bool readPair(const std::function<bool(const std::vector<unsigned char>&)>& decode);

private:
    IVRAFilePath m_mainPath;
    IVRAFilePath m_backupPath;
};

#endif
