// The porting layer's file interface: the ZAZ_Fs functions over the file systems of the fixed
// hard disk and of removable drives.
//
// Callers name files by a file specification, "<drive>,<partition letter>:<path>" such as
// "0,a:/RECSINFO/RECS.INF", which is translated into a platform path under "/mnt" (on a PC under
// the root folder); any other text is a platform path and is used as it is. The path of a
// specification cannot leave its drive's folder: a ".." that would climb above it, or a symbolic
// link on the drive that leads out of it, makes the specification a bad argument (7) (see
// zaz_fs_beneath.h). Removals and renames act on a link itself and only check the way to it.
// Searches leave out matches reached through a link out of the drive. Every function returns a
// result code (ZAZ_FsError).
#ifndef PORTING_SYSTEM_ZAZ_FILESYSTEM_H
#define PORTING_SYSTEM_ZAZ_FILESYSTEM_H

#include <cstdint>

// Result codes shared by the file, drive, removable-drive and configuration-file functions.
typedef int ZAZ_FsError;
enum {
    ZAZ_FS_OK = 0,
    ZAZ_FS_NOT_FOUND = 1,           // not found; end of a search
    ZAZ_FS_CANNOT_OPEN = 2,         // cannot open; bad open mode
    ZAZ_FS_END_OF_FILE = 3,         // nothing or less than asked was read
    ZAZ_FS_READ_ERROR = 4,
    ZAZ_FS_WRITE_ERROR = 5,
    ZAZ_FS_OUT_OF_MEMORY = 6,
    ZAZ_FS_BAD_ARGUMENT = 7,        // bad handle or argument; not a file or directory
    ZAZ_FS_DISK_FULL = 8,
    ZAZ_FS_PARTITION_LIST = 9,      // the drive's partition list cannot be read
    ZAZ_FS_NOT_EMPTY = 10,
    ZAZ_FS_NO_DIRECTORY = 11,       // no such directory; a drive specification without a path
    ZAZ_FS_ALREADY_EXISTS = 12,
    ZAZ_FS_FAILURE = 13             // general failure; also while the file system is not initialised
};

// Open modes; every mode opens for synchronous writes.
enum {
    ZAZ_FS_OPEN_READ = 0,            // read only; a missing file fails
    ZAZ_FS_OPEN_WRITE = 1,           // write only, created
    ZAZ_FS_OPEN_READ_WRITE = 2,      // read and write, created
    ZAZ_FS_OPEN_TRUNCATE = 3,        // read and write, truncated to 0, created
    ZAZ_FS_OPEN_APPEND = 4           // read and write, every write at the end, created
};

// Seek origins.
typedef int ZAZ_FsSeekMode;
enum { ZAZ_FS_SEEK_START = 0, ZAZ_FS_SEEK_END = 1, ZAZ_FS_SEEK_CURRENT = 2 };

// Size of a platform path buffer. The box's paths fit 255 characters; on a PC the root folder
// comes in front of them.
enum { ZAZ_FS_PATH_SIZE = 1024, ZAZ_FS_SHORT_NAME_SIZE = 2049, ZAZ_FS_LONG_NAME_SIZE = 6145 };

// What the stat and search functions tell about a file. Both names hold the last component of
// its path.
struct ZAZ_FsStatBuffer {
    uint32_t type;        // 0 directory, 1 regular file
    uint32_t reserved1;
    uint32_t sizeLow;
    uint32_t sizeHigh;
    uint32_t reserved2;
    char shortName[ZAZ_FS_SHORT_NAME_SIZE];
    char longName[ZAZ_FS_LONG_NAME_SIZE];
    uint32_t accessTime;        // seconds since 1970
    uint32_t modificationTime;  // seconds since 1970
    uint32_t reserved3;
    uint32_t reserved4;
};
enum { ZAZ_FS_TYPE_DIRECTORY = 0, ZAZ_FS_TYPE_FILE = 1 };

struct ZAZ_FsHandleRecord;
typedef ZAZ_FsHandleRecord* ZAZ_FsHandle;   // one open file
struct ZAZ_FsFindRecord;
typedef ZAZ_FsFindRecord* ZAZ_FsFindHandle;  // one search

// Initialised flag: set by ZAZ_FileSystemInit; while it is clear the functions on files,
// directories, searches and handles give 13.
bool ZAZ_FsIsInitialised(void);
void zaz_fs_set_initialised(bool initialised);

// Translation of a file specification into a platform path (path holds ZAZ_FS_PATH_SIZE bytes).
ZAZ_FsError ZAZ_FsFilespecToPlatformPath(const char* specification, char* path);
// The fixed disk's device name, "sda" for drive 0 with a fixed disk (buffer of 4 bytes or more).
void getDiscNode(uint8_t driveNumber, char* name);

// Opening and closing.
ZAZ_FsError ZAZ_FsOpenFile(const char* specification, int mode, ZAZ_FsHandle* handle);
ZAZ_FsError ZAZ_FsOpenFileWithPermissions(const char* specification, int mode, unsigned permissions,
                                          ZAZ_FsHandle* handle);
// Opens a platform path without translation: only mode 3 creates a missing file; on a read-only
// file system the file is deleted and opened once more. A failed open gives 2 and no handle.
ZAZ_FsError ZAZ_FsOpenAbsoluteNameFile(const char* path, int mode, ZAZ_FsHandle* handle);
ZAZ_FsError ZAZ_FsCloseFile(ZAZ_FsHandle handle);

// Reading and writing (each holds the handle's mutex while it works).
ZAZ_FsError ZAZ_FsRead(ZAZ_FsHandle handle, void* buffer, uint32_t size, uint32_t* count);
ZAZ_FsError ZAZ_FsWrite(ZAZ_FsHandle handle, const void* data, uint32_t size, uint32_t* count);
ZAZ_FsError ZAZ_FsFlush(ZAZ_FsHandle handle);
int ZAZ_FsGetC(ZAZ_FsHandle handle);
ZAZ_FsError ZAZ_FsPutC(ZAZ_FsHandle handle, const char* byte);
ZAZ_FsError ZAZ_FsSeek(ZAZ_FsHandle handle, uint32_t offsetHigh, uint32_t offsetLow, ZAZ_FsSeekMode origin);
ZAZ_FsError ZAZ_FsReadTell(ZAZ_FsHandle handle, uint32_t* high, uint32_t* low);
ZAZ_FsError ZAZ_FsWriteTell(ZAZ_FsHandle handle, uint32_t* high, uint32_t* low);
ZAZ_FsError ZAZ_FsChangeSize(ZAZ_FsHandle handle, uint32_t sizeHigh, uint32_t sizeLow);
ZAZ_FsError ZAZ_FsAvailable(ZAZ_FsHandle handle, uint32_t* count);

// Information and searches.
ZAZ_FsError ZAZ_FsStatFile(const char* specification, ZAZ_FsStatBuffer* info);
ZAZ_FsError ZAZ_FsStatAbsoluteNameFile(const char* path, ZAZ_FsStatBuffer* info);
ZAZ_FsError zaz_fs_stat_path(const char* path, ZAZ_FsStatBuffer* info);
// Lists the matches of a pattern, unsorted; square brackets in the pattern match themselves.
ZAZ_FsError ZAZ_FsFindFirstFile(const char* pattern, ZAZ_FsStatBuffer* info, ZAZ_FsFindHandle* handle);
ZAZ_FsError ZAZ_FsFindNextFile(ZAZ_FsFindHandle handle, ZAZ_FsStatBuffer* info);
ZAZ_FsError ZAZ_FsFindClose(ZAZ_FsFindHandle handle);
ZAZ_FsError ZAZ_FsCheckAccess(const char* specification, int accessMode);
ZAZ_FsError ZAZ_FsBytesToRead(uint32_t* size, const char* specification);

// Files and directories.
ZAZ_FsError ZAZ_FsDeleteFile(const char* specification);
ZAZ_FsError ZAZ_RenameFile(const char* oldSpecification, const char* newSpecification);
ZAZ_FsError ZAZ_FsCreateDirectory(const char* specification);
ZAZ_FsError ZAZ_FsCreateDirectoryWithPermissions(const char* specification, unsigned permissions);
ZAZ_FsError ZAZ_FsDeleteDirectory(const char* specification);
// Removes a directory with all it contains, or a single file. A link is removed itself, never
// followed, so that a removal on a drive cannot reach beyond it.
ZAZ_FsError ZAZ_FsEmptyAndDeleteDirectory(const char* specification);
ZAZ_FsError ZAZ_FsDeleteMatchingFiles(const char* pattern);
// Copies a directory tree ("cp -rf", run without a shell).
ZAZ_FsError ZAZ_FsCopyDirectory(const char* sourceSpecification, const char* destinationSpecification);

// Copies between memory and files.
ZAZ_FsError ZAZ_FsCopyFileToMemory(void* buffer, uint32_t bufferSize, const char* specification, uint32_t* count);
ZAZ_FsError ZAZ_FsCopyMemoryToFile(const void* data, uint32_t size, const char* specification, uint32_t* count);

// Fixed paths and conversions (on a PC under the root folder). The texts stay valid until the
// same function is called again on the same thread.
ZAZ_FsError ZAZ_FsConvertFileSpecToPlatformPath(const char* relativePath, char* path);  // path: 1000 bytes
const char* ZAZ_FsGetFileBasedNvramDir(void);
const char* ZAZ_GetConaxMsgDirPath(void);
const char* ZAZ_GetConaxMsgFilePath(void);
const char* ZAZ_GetConaxKeyStoreFilePath(void);
// Copies a service-list file from a drive to the preset service-list file; the copy's status,
// or the translation's code.
int ZAZ_FsCopySatcoDXFromUSBToBox(const char* specification);
// The preset service-list file's path relative to "/root/".
extern const char ZAZ_PRESET_SERVICE_LIST[];

// Functions that only answer fixed values.
int ZAZ_FsIsFAT(const char* specification);
int ZAZ_FsDlnaGetFileType(const char* url);
ZAZ_FsError ZAZ_FsDlnaDownloadFile(const char* url, char* localPath);
ZAZ_FsError ZAZ_FsDlnaRemoveDownloadedFile(const char* localPath);
uint32_t ZAZ_GetFileSize(const char* specification);
int ZAZ_FsUploadHWConfig(void);
int ZAZ_FsDownloadHWConfig(const char* path);
uint32_t DEMOICE_FsGetLastModified(const char* specification);
void ZAZ_TraceInit_zaz_filesystem(void);

// True when the path does not climb above its start with "..": "a/../b" stays, "../b" leaves.
bool zaz_fs_path_stays_inside(const char* path);
// Test hook: called by ZAZ_FsOpenFile between the check of a path and the open (null: none), so
// that a test can change the drive's files in that gap.
void zaz_fs_set_checked_hook(void (*hook)(const char* path));
// Test hook, a power cut: after `calls` more writes, deletions and renames, the next write puts
// only the first half of its bytes on the disk and fails, and every later one fails without
// acting, until the hook is set again (-1: off, the start).
void zaz_fs_set_cut_countdown(int calls);
// Test hook: with `kills` the cut ends the process with SIGKILL, as a power cut ends the box: a
// write is killed after its first half reached the disk, a deletion or rename before it acts.
void zaz_fs_set_cut_kills(bool kills);

#endif
