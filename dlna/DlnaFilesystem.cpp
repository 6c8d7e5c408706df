#include "dlna/DlnaFilesystem.h"

#include <cstring>

namespace {

// 2010-01-01 12:00:00 UTC: the time stamps of every memory file.
const uint32_t kFileTime = 1262347200u;

}  // namespace

DlnaFilesystem& DlnaFilesystem::instance() {
    static DlnaFilesystem filesystem;
    return filesystem;
}

DlnaFilesystem::~DlnaFilesystem() {
    for (AnyDlnaOpenFile* file : m_open) delete file;
    for (DlnaMemoryFile* file : m_files) file->release();
}

bool DlnaFilesystem::addMemoryFile(DlnaMemoryFile* file) {
    if (file == nullptr || lookupMemoryFile(file->path()) != nullptr) return false;
    m_files.push_back(file);
    return true;
}

bool DlnaFilesystem::removeMemoryFile(const char* path) {
    if (path == nullptr) return false;
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (std::strcmp((*it)->path(), path) != 0) continue;
        DlnaMemoryFile* file = *it;
        m_files.erase(it);
        file->release();
        return true;
    }
    return false;
}

DlnaMemoryFile* DlnaFilesystem::lookupMemoryFile(const char* path) const {
    if (path == nullptr) return nullptr;
    for (DlnaMemoryFile* file : m_files)
        if (std::strcmp(file->path(), path) == 0) return file;
    return nullptr;
}

int DlnaFilesystem::open(const char* path, bool, bool write, bool, bool) {
    DlnaMemoryFile* file = lookupMemoryFile(path);
    if (file == nullptr || write) return -1;
    AnyDlnaOpenFile* open = file->open();
    int handle;
    if (m_hint >= static_cast<int>(m_open.size())) {
        m_open.push_back(open);
        handle = static_cast<int>(m_open.size()) - 1;
        m_hint = static_cast<int>(m_open.size());
    } else {
        handle = m_hint;
        m_open[static_cast<size_t>(handle)] = open;
        m_hint = static_cast<int>(m_open.size());
        for (size_t i = static_cast<size_t>(handle) + 1; i < m_open.size(); ++i) {
            if (m_open[i] == nullptr) {
                m_hint = static_cast<int>(i);
                break;
            }
        }
    }
    return handle;
}

AnyDlnaOpenFile* DlnaFilesystem::lookup(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(m_open.size())) return nullptr;
    return m_open[static_cast<size_t>(handle)];
}

void DlnaFilesystem::close(int handle) {
    AnyDlnaOpenFile* file = lookup(handle);
    if (file == nullptr) return;
    delete file;
    m_open[static_cast<size_t>(handle)] = nullptr;
    if (handle < m_hint) m_hint = handle;
}

bool DlnaFilesystem::stat(const char* path, dlna_stat_* status) const {
    DlnaMemoryFile* file = lookupMemoryFile(path);
    if (file == nullptr || status == nullptr) return false;
    uint64_t size = static_cast<uint64_t>(file->size());
    status->mode = 0x524;
    status->sizeHigh = static_cast<uint32_t>(size >> 32);
    status->sizeLow = static_cast<uint32_t>(size & 0xFFFFFFFFu);
    status->modified = kFileTime;
    status->created = kFileTime;
    return true;
}
