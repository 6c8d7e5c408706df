// The file operations the directory helpers of DiskUtilities need, offered by the porting layer
// above this library: the porting layer installs its implementation when its file system starts
// (DiskUtils_SetFileOperations). Paths are in the porting layer's drive form ("0,C:/RECS") or
// platform paths; results are the porting layer's file codes.
#ifndef UTILITIES_ANYDISKFILEOPERATIONS_H
#define UTILITIES_ANYDISKFILEOPERATIONS_H

#include <cstdint>

// Result codes of the file operations (those of the porting layer's file interface).
enum {
    DISK_FILE_OK = 0,
    DISK_FILE_NOT_FOUND = 1,       // not found; end of a listing
    DISK_FILE_ALREADY_EXISTS = 12
};

// What a status query or a listing tells about one entry.
struct DiskFileStatus {
    bool isDirectory;
    bool isFile;
    uint64_t size;
    char name[2049];  // the last component of the entry's path
};

class AnyDiskFileOperations {
public:
    virtual ~AnyDiskFileOperations() {}

    virtual int status(const char* path, DiskFileStatus* entry) = 0;
    virtual int createDirectory(const char* path) = 0;
    virtual int deleteFile(const char* path) = 0;
    virtual int deleteDirectory(const char* path) = 0;
    // A listing of the entries matching a pattern: the first entry and a listing handle (null
    // when nothing or an error came back), then the next ones until DISK_FILE_NOT_FOUND.
    virtual int findFirst(const char* pattern, DiskFileStatus* entry, void** listing) = 0;
    virtual int findNext(void* listing, DiskFileStatus* entry) = 0;
    virtual void findClose(void* listing) = 0;
};

#endif
