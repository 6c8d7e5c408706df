// The kit's file call-backs over the in-memory file system: handles are its open-file table
// indexes; every file is read-only.
#include "dlna/DlnaFilesystem.h"
#include "dlna/DlnaPeers.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("peer_file", 1, false);

// These bits combine in the open call's flags: 6 asks for writing and creation.
enum { kRead = 1, kWrite = 2, kCreate = 4, kTruncate = 8 };

// A 64-bit value crosses the interface as two words, the high one first: {1, 5} is 4294967301. The
// cast comes before the shift because shifting a 32-bit value by 32 is undefined.
uint64_t join(const uint32_t words[2]) { return (static_cast<uint64_t>(words[0]) << 32) | words[1]; }

void split(uint64_t value, uint32_t words[2]) {
    words[0] = static_cast<uint32_t>(value >> 32);
    words[1] = static_cast<uint32_t>(value & 0xFFFFFFFFu);
}

// Seeks to target and stores the new position; 0, or -1 for a bad handle or target.
int seekTo(int handle, long long target, uint32_t position[2]) {
    AnyDlnaOpenFile* file = DlnaFilesystem::instance().lookup(handle);
    if (file == nullptr || target < 0 || !file->seek(target)) return -1;
    // Stored only after the seek has succeeded, so on -1 the caller's words keep their old
    // content.
    if (position != nullptr) split(static_cast<uint64_t>(target), position);
    return 0;
}

}  // namespace

int dlnaFileOpenPeer(const char* path, int flags) {
    bool read = (flags & kRead) != 0;
    bool write = (flags & kWrite) != 0;
    if (!read && !write) return -1;
    // Create and truncate count only together with write: flags 9 (read and truncate) open the
    // file for plain reading.
    return DlnaFilesystem::instance().open(path, read, write, write && (flags & kCreate) != 0, write && (flags & kTruncate) != 0);
}

int dlnaFileClosePeer(int handle) {
    DlnaFilesystem::instance().close(handle);
    return 0;
}

int dlnaFileReadPeer(int handle, void* buffer, int length) {
    AnyDlnaOpenFile* file = DlnaFilesystem::instance().lookup(handle);
    return file != nullptr ? file->read(buffer, length) : -1;
}

int dlnaFileWritePeer(int, const void*, int) { return -1; }

int dlnaFileSeekPeer(int handle, int32_t offset, int whence) {
    AnyDlnaOpenFile* file = DlnaFilesystem::instance().lookup(handle);
    if (file == nullptr) return -1;
    long long base;
    switch (whence) {
    case 0:
        base = 0;
        break;
    case 1:
        base = file->tell();
        break;
    case 2:
        // The signed offset is added to the size, so a negative one goes back from the end: size
        // 1000 and offset -100 give 900.
        base = file->size();
        break;
    default:
        return -1;
    }
    long long target = base + offset;
    // The position just past the last byte is allowed: in a file of 1000 bytes, 1000 passes and
    // 1001 is refused.
    if (target < 0 || target > file->size() || !file->seek(target)) return -1;
    return static_cast<int>(target);
}

int dlnaFileSeek64PeerForward(int handle, const uint32_t offset[2], uint32_t position[2]) {
    if (offset == nullptr) return -1;
    uint64_t target = join(offset);
    // A value with the top bit set would turn negative in the cast below, so it is refused first.
    if (target > static_cast<uint64_t>(INT64_MAX)) return -1;
    return seekTo(handle, static_cast<long long>(target), position);
}

int dlnaFileSeek64PeerBackward(int handle, const uint32_t amount[2], uint32_t position[2]) {
    AnyDlnaOpenFile* file = DlnaFilesystem::instance().lookup(handle);
    if (file == nullptr || amount == nullptr) return -1;
    uint64_t back = join(amount);
    // Checked before the subtraction, so the target cannot fall below 0: with 1000 bytes, an
    // amount of 1000 gives 0 and 1001 fails.
    if (back > static_cast<uint64_t>(file->size())) return -1;
    return seekTo(handle, file->size() - static_cast<long long>(back), position);
}

int dlnaFileSeek64PeerCurrent(int handle, const uint32_t amount[2], uint32_t position[2]) {
    AnyDlnaOpenFile* file = DlnaFilesystem::instance().lookup(handle);
    if (file == nullptr || amount == nullptr) return -1;
    uint64_t back = join(amount);
    // The amount counts backwards from the current position: at 300, an amount of 100 leads to
    // 200. It cannot exceed the position.
    if (back > static_cast<uint64_t>(file->tell())) return -1;
    return seekTo(handle, file->tell() - static_cast<long long>(back), position);
}

// The result is the other way round from the three seeks above: 1 is success and 0 is failure. The
// null position means that nothing is stored.
int dlnaFileSeek64Peer(int handle, const uint32_t offset[2]) {
    return dlnaFileSeek64PeerForward(handle, offset, nullptr) == 0 ? 1 : 0;
}

int dlnaFileSystemStatPeer(const char* path, dlna_stat_* status) {
    return DlnaFilesystem::instance().stat(path, status) ? 0 : -1;
}

int dlnaFileDeletePeer(const char*) { return -1; }

int dlnaFileSystemGetAvailSpacePeer(const char*) { return -1; }

int dlnaRenameFilePeer(const char*, const char*) { return 0; }

int dlnaGenerateNewFileNamePeer(const char*, char*, int) { return -1; }
