// The porting layer's file interface as the file operations of the directory helpers
// (utilities/DiskUtilities.h).
#ifndef PORTING_SYSTEM_ZAZDISKFILEOPERATIONS_H
#define PORTING_SYSTEM_ZAZDISKFILEOPERATIONS_H

#include "utilities/AnyDiskFileOperations.h"

class ZazDiskFileOperations : public AnyDiskFileOperations {
public:
    int status(const char* path, DiskFileStatus* entry) override;
    int createDirectory(const char* path) override;
    int deleteFile(const char* path) override;
    int deleteDirectory(const char* path) override;
    int findFirst(const char* pattern, DiskFileStatus* entry, void** listing) override;
    int findNext(void* listing, DiskFileStatus* entry) override;
    void findClose(void* listing) override;
};

// Installs the porting layer's file operations for the directory helpers (once; later calls do
// nothing). ZAZ_FileSystemInit calls it.
void zaz_install_disk_file_operations(void);

#endif
