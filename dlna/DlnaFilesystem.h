// DlnaFilesystem: the process-wide in-memory file system through which the DLNA kit reads the
// renderer's description files and sink protocol list: registered memory files by path and the
// table of open files (the slot index is the handle the kit sees). No lock of its own: the
// renderer registers and removes files under the progress lock, and the kit reads them on the
// event thread.
#ifndef DLNA_DLNAFILESYSTEM_H
#define DLNA_DLNAFILESYSTEM_H

#include "dlna/DlnaMemoryFile.h"
#include "platform/dlnakit/dlnakit.h"

#include <vector>

class DlnaFilesystem {
public:
    static DlnaFilesystem& instance();
    ~DlnaFilesystem();

    // False for null or when a file of that path is registered (the caller keeps the file).
    bool addMemoryFile(DlnaMemoryFile* file);
    // The first file of that path leaves the list and loses one reference; false when none.
    bool removeMemoryFile(const char* path);
    DlnaMemoryFile* lookupMemoryFile(const char* path) const;

    // The handle, or -1 for an unknown path or a write request.
    int open(const char* path, bool read, bool write, bool create, bool truncate);
    AnyDlnaOpenFile* lookup(int handle) const;
    void close(int handle);
    bool stat(const char* path, dlna_stat_* status) const;
    bool deleteFile(const char*) { return false; }

private:
    std::vector<DlnaMemoryFile*> m_files;
    std::vector<AnyDlnaOpenFile*> m_open;
    int m_hint = 0;
};

#endif
