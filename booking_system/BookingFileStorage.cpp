// The pair of files of one booking object.
#include "booking_system/BookingFileStorage.h"

#include "booking_system/StorageHelper.h"

bool BookingFileStorage::deleteStorage() {
    // Both deletions are tried before the results are joined, so a main file that cannot be
    // deleted does not keep its backup alive.
    bool main = StorageHelper::deleteFile(m_mainPath);
    bool backup = StorageHelper::deleteFile(m_backupPath);
    return main && backup;
}

bool BookingFileStorage::saveBytes(const std::vector<unsigned char>& bytes) {
    if (m_mainPath.isEmpty() || m_backupPath.isEmpty()) return false;
    unsigned size = static_cast<unsigned>(bytes.size());
    // The backup is replaced only after the main file has been written; if the first write fails,
    // both still hold the previous state.
    return StorageHelper::writeFileSafely(m_mainPath, bytes.data(), size) && StorageHelper::writeFileSafely(m_backupPath, bytes.data(), size);
}

bool BookingFileStorage::readPair(const std::function<bool(const std::vector<unsigned char>&)>& decode) {
    std::vector<unsigned char> main;
    // The decoder may be called again with the backup, so it must reset its target each time.
    if (StorageHelper::readWholeFile(m_mainPath, main) && decode(main)) {
        std::vector<unsigned char> backup;
        // Equal copies are not rewritten, and a failed rewrite of the backup does not spoil the
        // good read.
        if (!StorageHelper::readWholeFile(m_backupPath, backup) || backup != main) {
            StorageHelper::writeFileSafely(m_backupPath, main.data(), static_cast<unsigned>(main.size()));
        }
        return true;
    }
    std::vector<unsigned char> backup;
    if (StorageHelper::readWholeFile(m_backupPath, backup) && decode(backup)) {
        StorageHelper::writeFileSafely(m_mainPath, backup.data(), static_cast<unsigned>(backup.size()));
        return true;
    }
    StorageHelper::deleteFile(m_mainPath);
    StorageHelper::deleteFile(m_backupPath);
    return false;
}
