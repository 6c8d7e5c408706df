// Path and size helpers of the recording and booking stores. Paths are in the porting layer's
// drive form, such as "0,C:/RECS". The directory helpers work through the file operations the
// porting layer installs (utilities/AnyDiskFileOperations.h); until then they fail.
#ifndef UTILITIES_DISKUTILITIES_H
#define UTILITIES_DISKUTILITIES_H

#include "utilities/AnyDiskFileOperations.h"

#include <cstdint>

// Longest path the directory helpers handle, with its NUL.
enum { DISKUTILS_PATH_BUFFER_SIZE = 2049 };

// One kind of file name to keep when a directory is tidied: names that begin with prefix and
// whose text from the last dot begins with extension (normally starting with the dot).
struct DiskUtils_MatchFile {
    char prefix[4];
    char extension[5];
};
static_assert(sizeof(DiskUtils_MatchFile) == 9, "record of 9 bytes");

// Installs the file operations the directory helpers use (null removes them).
void DiskUtils_SetFileOperations(AnyDiskFileOperations* operations);
AnyDiskFileOperations* DiskUtils_GetFileOperations();

// Makes every missing directory of the path, except its first component (the drive, such as
// "0,C:"); true when the path is a directory afterwards.
bool DiskUtils_MakePath(const char* path);

// Deletes every entry of dir matching pattern ("*" when null); a directory is emptied of all its
// entries and deleted. True when the listing ended normally and every deletion succeeded.
bool DiskUtils_EmptyDirectory(const char* dir, const char* pattern);

// True when a listing of dir finds nothing. A listing that fails answers false: a folder that
// could not be read is not known to be empty, so no caller takes it for one and reuses or
// removes it.
bool DiskUtils_IsDirectoryEmpty(const char* dir);

// The sum of the sizes of every entry the listing of spec (a path with wildcards) returns; 0
// when nothing matches or the listing fails.
uint64_t DiskUtils_SizeOfDirectory(const char* spec);

// Deletes every file of dir that matches none of the kinds to keep (directories stay); true
// unless the listing ended with an error.
bool DiskUtils_EraseUnmatchedFiles(const char* dir, unsigned count, const DiskUtils_MatchFile* keep);

// Finds a name "<prefix><6 hex digits of the millisecond clock>-<4 hex digits>.<extension>" that
// does not exist in dir: name and path (dir + "/" + name) go into buffers of
// DISKUTILS_PATH_BUFFER_SIZE bytes. False when the texts are too long or every candidate exists.
bool DiskUtils_GenerateUniqueFilename(const char* prefix, const char* extension, const char* dir, char* name,
                                      char* path);

// Copies the part of path before its last slash into out (NUL-terminated) and returns its
// length; a path without a slash gives the empty text. out must hold strlen(path) + 1 bytes.
unsigned DiskUtils_ExtractPath(const char* path, char* out);

// A size given in KiB as bytes.
uint64_t DiskUtils_convertKbToBytes(unsigned kb);

#endif
