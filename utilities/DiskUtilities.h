// Path and size helpers of the recording and booking stores. Paths are in the porting layer's
// drive form, such as "0,C:/RECS".
#ifndef UTILITIES_DISKUTILITIES_H
#define UTILITIES_DISKUTILITIES_H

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

// Copies the part of path before its last slash into out (NUL-terminated) and returns its
// length; a path without a slash gives the empty text. out must hold strlen(path) + 1 bytes.
unsigned DiskUtils_ExtractPath(const char* path, char* out);

// A size given in KiB as bytes.
uint64_t DiskUtils_convertKbToBytes(unsigned kb);

#endif
