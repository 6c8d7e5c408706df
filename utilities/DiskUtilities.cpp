/*
 * Splits paths, makes and clears directories, adds up sizes and finds unused file names. The
 * directory helpers reach the drive through one global set of file operations and fail while it is
 * null, so it has to be installed first. Those that walk a directory open a listing with
 * findFirst, repeat findNext while entries come and end with findClose. The emptying and size
 * helpers take DISK_FILE_NOT_FOUND at the end as the sign of a complete pass.
 */
#include "utilities/DiskUtilities.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstring>

static QuoltTracer s_tracer("utilities/diskutilities", false);

unsigned DiskUtils_ExtractPath(const char* path, char* out) {
    const char* slash = strrchr(path, '/');
    unsigned length = slash != nullptr ? static_cast<unsigned>(slash - path) : 0;
    // memmove lets out be the same buffer as path. For 0,C:/RECS/a.ts the result is 0,C:/RECS with
    // length 9.
    memmove(out, path, length);
    out[length] = '\0';
    return length;
}

// Widened before multiplying: 4194304 KiB is 2 to the power 32 bytes, which would wrap to 0 in 32
// bits.
uint64_t DiskUtils_convertKbToBytes(unsigned kb) { return static_cast<uint64_t>(kb) * 1024u; }

namespace {

AnyDiskFileOperations* g_operations = nullptr;

// The full name "<dir>/<entry>", false when it does not fit a path buffer.
bool joinPath(const char* dir, const char* entry, char* out) {
    // snprintf returns the length the whole name needs, so a name that was cut shows as 2049 or
    // more; 2048 characters is the longest that fits.
    int length = snprintf(out, DISKUTILS_PATH_BUFFER_SIZE, "%s/%s", dir, entry);
    return length >= 0 && length < DISKUTILS_PATH_BUFFER_SIZE;
}

}  // namespace

void DiskUtils_SetFileOperations(AnyDiskFileOperations* operations) { g_operations = operations; }

AnyDiskFileOperations* DiskUtils_GetFileOperations() { return g_operations; }

bool DiskUtils_MakePath(const char* path) {
    AnyDiskFileOperations* files = g_operations;
    // The length test is what lets strcpy below fill the fixed buffer without overrunning it.
    if (files == nullptr || path == nullptr || strlen(path) >= DISKUTILS_PATH_BUFFER_SIZE) return false;
    DiskFileStatus status;
    int result = files->status(path, &status);
    // Only a folder that is there, or a path that is merely missing, goes on: a drive that is
    // not there (or any other failure) makes nothing.
    if (result == DISK_FILE_OK) return !status.isFile;
    if (result != DISK_FILE_NOT_FOUND) return false;

    char copy[DISKUTILS_PATH_BUFFER_SIZE];
    strcpy(copy, path);
    char* p = copy;
    while (*p == '/') ++p;
    char* slash = strchr(p, '/');
    if (slash == nullptr) return false;
    // Cuts the copy at each slash after the first component and makes the path so far.
    // 0,C:/RECS/A/B makes 0,C:/RECS, then 0,C:/RECS/A, and the call after the loop makes the whole
    // path.
    for (slash = strchr(slash + 1, '/'); slash != nullptr; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        result = files->createDirectory(copy);
        *slash = '/';
        if (result != DISK_FILE_OK && result != DISK_FILE_ALREADY_EXISTS) return false;
        while (slash[1] == '/') ++slash;
    }
    result = files->createDirectory(copy);
    return result == DISK_FILE_OK || result == DISK_FILE_ALREADY_EXISTS;
}

bool DiskUtils_EmptyDirectory(const char* dir, const char* pattern) {
    AnyDiskFileOperations* files = g_operations;
    if (files == nullptr || dir == nullptr) return false;
    char search[DISKUTILS_PATH_BUFFER_SIZE];
    if (!joinPath(dir, pattern != nullptr ? pattern : "*", search)) return false;
    DiskFileStatus entry;
    void* listing = nullptr;
    bool deleted = true;
    int result = files->findFirst(search, &entry, &listing);
    while (result == DISK_FILE_OK) {
        char full[DISKUTILS_PATH_BUFFER_SIZE];
        if (!joinPath(dir, entry.name, full)) {
            deleted = false;
        } else if (entry.isDirectory) {
            // The null pattern clears everything inside, whatever pattern chose this directory. A
            // failure is noted and the pass goes on to the other entries.
            if (!DiskUtils_EmptyDirectory(full, nullptr)) deleted = false;
            if (files->deleteDirectory(full) != DISK_FILE_OK) deleted = false;
        } else if (files->deleteFile(full) != DISK_FILE_OK) {
            deleted = false;
        }
        result = files->findNext(listing, &entry);
    }
    files->findClose(listing);
    return result == DISK_FILE_NOT_FOUND && deleted;
}

bool DiskUtils_IsDirectoryEmpty(const char* dir) {
    AnyDiskFileOperations* files = g_operations;
    if (files == nullptr || dir == nullptr) return false;
    char search[DISKUTILS_PATH_BUFFER_SIZE];
    if (!joinPath(dir, "*", search)) return false;
    DiskFileStatus entry;
    void* listing = nullptr;
    int result = files->findFirst(search, &entry, &listing);
    files->findClose(listing);
    return result == DISK_FILE_NOT_FOUND;
}

uint64_t DiskUtils_SizeOfDirectory(const char* spec) {
    AnyDiskFileOperations* files = g_operations;
    if (files == nullptr || spec == nullptr) return 0;
    DiskFileStatus entry;
    void* listing = nullptr;
    uint64_t total = 0;
    int result = files->findFirst(spec, &entry, &listing);
    while (result == DISK_FILE_OK) {
        total += entry.size;
        result = files->findNext(listing, &entry);
    }
    files->findClose(listing);
    // A sum cut short by a failed listing is dropped, so the caller gets 0 and not a part of the
    // size.
    return result == DISK_FILE_NOT_FOUND ? total : 0;
}

bool DiskUtils_EraseUnmatchedFiles(const char* dir, unsigned count, const DiskUtils_MatchFile* keep) {
    AnyDiskFileOperations* files = g_operations;
    if (files == nullptr || dir == nullptr) return false;
    char search[DISKUTILS_PATH_BUFFER_SIZE];
    if (!joinPath(dir, "*", search)) return false;
    DiskFileStatus entry;
    void* listing = nullptr;
    int result = files->findFirst(search, &entry, &listing);
    while (result == DISK_FILE_OK) {
        if (!entry.isDirectory) {
            const char* dot = strrchr(entry.name, '.');
            bool kept = false;
            for (unsigned i = 0; i < count && !kept && keep != nullptr; ++i) {
                // Either field may fill its array with no terminator, so strnlen bounds the length
                // by the array size.
                size_t prefixLength = strnlen(keep[i].prefix, sizeof keep[i].prefix);
                size_t extensionLength = strnlen(keep[i].extension, sizeof keep[i].extension);
                // With prefix REC and extension .ts, REC01.ts is kept and so is REC01.tsx, since
                // only the beginnings are compared. A name without a dot is never kept.
                kept = dot != nullptr && strncmp(dot, keep[i].extension, extensionLength) == 0 &&
                       strncmp(entry.name, keep[i].prefix, prefixLength) == 0;
            }
            char full[DISKUTILS_PATH_BUFFER_SIZE];
            if (!kept && joinPath(dir, entry.name, full)) files->deleteFile(full);
        }
        result = files->findNext(listing, &entry);
    }
    files->findClose(listing);
    return result < 2;
}

bool DiskUtils_GenerateUniqueFilename(const char* prefix, const char* extension, const char* dir, char* name,
                                      char* path) {
    AnyDiskFileOperations* files = g_operations;
    if (files == nullptr || prefix == nullptr || extension == nullptr || dir == nullptr || name == nullptr ||
        path == nullptr) {
        return false;
    }
    size_t texts = strlen(prefix) + strlen(extension);
    // The name adds 12 characters to the two texts, and the path adds one slash more. With the
    // terminator, 2036 + 13 and 2035 + 14 both come to 2049, the buffer size.
    if (texts > 2036 || strlen(dir) + texts > 2035) return false;
    unsigned stamp = ZIDAD_Time() & 0xFFFFFFu;
    for (unsigned i = 0; i <= 0xFFFF; ++i) {
        snprintf(name, DISKUTILS_PATH_BUFFER_SIZE, "%s%06x-%04x.%s", prefix, stamp, i, extension);
        snprintf(path, DISKUTILS_PATH_BUFFER_SIZE, "%s/%s", dir, name);
        // Only a clear not-found ends the search; a status call that fails in another way counts
        // as a name in use.
        if (files->status(path, nullptr) == DISK_FILE_NOT_FOUND) return true;
    }
    return false;
}
