// The result codes of the porting layer's file functions, shared by every file, drive and
// removable-device function.
#ifndef PORTING_SYSTEM_ZAZ_FS_ERROR_H
#define PORTING_SYSTEM_ZAZ_FS_ERROR_H

enum ZAZ_FsError {
    ZAZ_FS_SUCCESS = 0,
    ZAZ_FS_NOT_FOUND = 1,            // not found; end of a search
    ZAZ_FS_CANNOT_OPEN = 2,          // cannot open; bad open mode
    ZAZ_FS_END_OF_FILE = 3,          // nothing or less than asked was read
    ZAZ_FS_READ_ERROR = 4,
    ZAZ_FS_WRITE_ERROR = 5,
    ZAZ_FS_OUT_OF_MEMORY = 6,
    ZAZ_FS_BAD_ARGUMENT = 7,         // bad handle or argument; not a file or directory
    ZAZ_FS_DISK_FULL = 8,
    ZAZ_FS_PARTITION_LIST = 9,       // the drive's partition list cannot be read
    ZAZ_FS_NOT_EMPTY = 10,           // directory not empty
    ZAZ_FS_NO_SUCH_DIRECTORY = 11,   // also a drive specification without a path
    ZAZ_FS_ALREADY_EXISTS = 12,
    ZAZ_FS_GENERAL_FAILURE = 13
};

#endif
