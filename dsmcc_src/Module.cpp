#include "dsmcc_src/Module.h"

#include "dsmcc_src/AnyModuleBlockReceiver.h"
#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/AnyModuleStorage.h"
#include "dsmcc_src/BIOP_Directory.h"
#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/BIOP_StreamEventMessage.h"
#include "dsmcc_src/BIOP_StreamMessage.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/CacheRequestSSU.h"
#include "dsmcc_src/DSMCC_Visitor.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/ModuleBackupAction.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <zlib.h>

Module::Module(AnyModuleCarousel* carousel, AnyModuleStorage* storage, CacheManager& cache)
    : m_carousel(carousel),
      m_parser(carousel != nullptr ? carousel->biopHeaderContextParser() : nullptr),
      m_storage(storage),
      m_cache(cache) {}

Module::~Module() {
    freeBitmap();
    m_storage.reset();
    m_receiver.reset();
}

void Module::freeBitmap() {
    if (m_bitmap.empty()) return;
    m_cache.adjustCacheSize(-static_cast<long long>(m_bitmap.size()));
    std::vector<unsigned char>().swap(m_bitmap);
}

bool Module::SetAttributes(unsigned moduleId, unsigned size, unsigned inflatedSize, unsigned blockSize, unsigned version,
                           bool compressed, unsigned pid, unsigned timeoutMs) {
    m_moduleId = moduleId;
    m_size = size;
    m_inflatedSize = compressed ? inflatedSize : size;
    m_announcedInflatedSize = m_inflatedSize;
    m_blockSize = blockSize;
    m_version = version & 0xFF;
    m_compressed = compressed;
    m_pid = pid;
    m_timeoutMs = timeoutMs;
    freeBitmap();
    m_blockCount = 0;
    bool accepted = size <= m_cache.cacheLimit() && m_inflatedSize <= m_cache.cacheLimit();
    if (accepted && blockSize != 0) {
        unsigned long long count = (static_cast<unsigned long long>(size) + blockSize - 1) / blockSize;
        accepted = count <= MAX_BLOCKS;
        if (accepted) {
            // Making room must not evict this module, which is being described.
            ++m_openCount;
            accepted = m_cache.makeRoomFor(unsigned(count));
            --m_openCount;
        }
        if (accepted && count > 0) {
            m_bitmap.assign(size_t(count), 0);
            m_cache.adjustCacheSize(static_cast<long long>(count));
            m_blockCount = unsigned(count);
        }
    }
    Reset();
    return accepted;
}

void Module::Reset() {
    m_collectAgain = false;
    m_storage->clear();
    m_allocated = false;
    m_inflated = false;
    m_inflatedReaders = 0;
    m_backupReaders = 0;
    m_percent = 0;
    m_empty = true;
    std::fill(m_bitmap.begin(), m_bitmap.end(), 0);
    m_receiver.reset();
    m_inflatedSize = m_announcedInflatedSize;
}

bool Module::CanBeReset() const {
    // Only bytes count: the storage record itself is no reason to reset the module.
    if (m_empty && m_storage->memoryUsed() > 0) m_empty = false;
    return m_openCount == 0 && m_lockCount == 0 && !m_empty;
}

bool Module::AllocateModule() {
    // A module without blocks (not described, or refused) has nothing to store.
    if (!m_keepsData || m_blockCount == 0) return false;
    if (m_percent == 100 || m_allocated) return true;
    ++m_openCount;  // a cache-full pass the allocation starts must not evict this module
    bool ok = m_storage->allocateStorage(m_compressed ? AnyModuleStorage::COMPRESSED : AnyModuleStorage::UNCOMPRESSED,
                                         m_pid, m_moduleId, m_size);
    --m_openCount;
    if (ok) {
        m_allocated = true;
        m_empty = false;
    }
    return ok;
}

void Module::AcceptNewBlock(const Download_Data_Block& block) {
    AllocateModule();
    unsigned number = block.GetBlockNumber();
    if (number >= m_blockCount) return;
    unsigned length = block.GetBlockLength();
    unsigned long long offset = static_cast<unsigned long long>(number) * m_blockSize;
    bool fits = offset + length <= m_size;
    if (!m_bitmap.empty() && m_bitmap[number] == 0 && fits) {
        if (m_receiver) m_bitmap[number] = m_receiver->acceptBlock(block.GetDataBlock(), length, unsigned(offset)) ? 1 : 0;
        if (m_keepsData) {
            int type = m_compressed ? AnyModuleStorage::COMPRESSED : AnyModuleStorage::UNCOMPRESSED;
            m_bitmap[number] = m_storage->storeBlock(type, block.GetDataBlock(), unsigned(offset), length) ? 1 : 0;
        }
    }
    UpdatePercentComplete();
}

void Module::UpdatePercentComplete() {
    unsigned count = 0;
    for (unsigned char present : m_bitmap) count += present != 0 ? 1 : 0;
    bool all = m_blockCount > 0 && count == m_blockCount;
    if (all && m_storage->backupAvailable() && m_backupReaders == 0) m_storage->removeBackup();
    if (all && m_receiver) m_receiver.reset();
    m_percent = m_blockCount > 0 ? count * 100 / m_blockCount : 0;
}

bool Module::UncompressModule() {
    if (m_inflated) return true;
    if (!m_keepsData) return false;
    if (!m_compressed) {
        m_inflatedSize = m_size;
        m_inflated = true;
        return true;
    }
    ++m_openCount;
    bool ok = m_storage->allocateStorage(AnyModuleStorage::UNCOMPRESSED, m_pid, m_moduleId, m_inflatedSize);
    --m_openCount;
    const unsigned char* source = m_storage->retrievePointer(AnyModuleStorage::COMPRESSED);
    unsigned char* target = m_storage->retrievePointer(AnyModuleStorage::UNCOMPRESSED);
    if (!ok || source == nullptr || target == nullptr) return false;
    if (m_inflatedSize != 0) {
        // Exactly the announced size: zlib fails (Z_BUF_ERROR) rather than write more.
        uLongf produced = m_inflatedSize;
        if (uncompress(target, &produced, source, m_storage->retrieveSize(AnyModuleStorage::COMPRESSED)) != Z_OK) {
            return false;
        }
        m_inflatedSize = unsigned(produced);
    }
    m_storage->releasePointer(AnyModuleStorage::UNCOMPRESSED, true);
    m_inflated = true;
    return true;
}

void Module::Backup() {
    if (m_percent != 100 || !m_keepsData) return;
    Lock();
    bool inflated = UncompressModule();
    if (inflated) m_storage->backupUncompressedStorage();
    Unlock();
    if (!inflated) {
        Reset();
        return;
    }
    m_allocated = false;
    m_percent = 0;
    std::fill(m_bitmap.begin(), m_bitmap.end(), 0);
    m_inflated = false;
}

const unsigned char* Module::inflatedBytes() const {
    return m_inflated ? m_storage->retrievePointer(AnyModuleStorage::UNCOMPRESSED) : nullptr;
}

bool Module::requestForFile(FileRequest& request, bool last) {
    if (last && request.getModuleBlockReceiver() != nullptr && !m_receiver) useBlockReceiver(request.getModuleBlockReceiver());
    request.SetTimeout(m_moduleId, false, m_timeoutMs);
    if (m_carousel != nullptr) m_carousel->requestModule(m_moduleId, m_pid, request.IsUrgent(), m_timeoutMs);
    if (last) request.SetPercentageComplete(m_percent);
    return false;
}

bool Module::OpenFile(FileRequest& request) {
    // Bytes found broken while files read them are let go now if nothing reads them any more;
    // the module is then asked for below like any module not yet complete.
    collectAgainWhenUnused();
    int priority = request.GetCachePriority();
    bool useBackup = m_storage->backupAvailable() && priority != 0 && priority != -2;
    if (!useBackup) m_storage->releasePointer(AnyModuleStorage::BACKUP, false);
    bool last = request.FragmentIsFileName();

    if (!m_keepsData) {
        if (m_percent != 100) return requestForFile(request, last);
        ++m_openCount;
        ++m_usageCount;
        m_stopwatch.restart();
        if (last) request.SetPercentageComplete(m_percent);
        return true;
    }

    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    bool failed = false;
    if (m_percent == 100 && !useBackup) {
        if (UncompressModule()) {
            bytes = m_storage->retrievePointer(AnyModuleStorage::UNCOMPRESSED);
            size = std::min(m_inflatedSize, m_storage->retrieveSize(AnyModuleStorage::UNCOMPRESSED));
        } else {
            request.SetErrorCode(DSMCC_ERROR_INFLATE);
            failed = true;
        }
    } else if (useBackup) {
        bytes = m_storage->retrievePointer(AnyModuleStorage::BACKUP);
        size = m_storage->retrieveSize(AnyModuleStorage::BACKUP);
    } else {
        return requestForFile(request, last);
    }

    bool result = false;
    bool refresh = false;
    if (!failed && bytes != nullptr && size != 0) {
        // Marked while the walk runs: opening an object in another module may start a cache-full
        // pass, which must not evict the bytes this walk reads.
        ++m_walks;
        result = walk(request, bytes, size, useBackup, failed, refresh);
        --m_walks;
    }
    if (refresh && m_carousel != nullptr) {
        std::unique_ptr<ModuleBackupAction> action(new ModuleBackupAction(m_carousel, request.IsUrgent(), m_timeoutMs));
        if (!action->executeModuleAction(*this)) m_carousel->requestModuleAction(m_moduleId, m_pid, action.release());
    }
    if (failed) {
        // The bytes did not read: they are collected again, but only once nothing reads them.
        // Files opened before still point into them and a lookup above this one may still walk
        // them; this open took nothing, so it gives nothing up.
        m_collectAgain = true;
        result = false;
    }
    if (collectAgainWhenUnused() && m_carousel != nullptr)
        m_carousel->requestModule(m_moduleId, m_pid, request.IsUrgent(), m_timeoutMs);
    if (last) request.SetPercentageComplete(m_percent);
    return result;
}

bool Module::collectAgainWhenUnused() {
    if (!m_collectAgain || m_openCount != 0 || m_lockCount != 0 || m_walks != 0) return false;
    Reset();
    return true;
}

bool Module::walk(FileRequest& request, const unsigned char* bytes, unsigned size, bool fromBackup, bool& failed,
                  bool& refresh) {
    const ObjectKey key = request.GetBiopId().GetObjectKey();
    unsigned position = 0;
    while (position < size) {
        const unsigned char* message = bytes + position;
        unsigned available = size - position;
        BIOP_Message_Header header(m_parser);
        if (!header.LoadsFromStream(message, available)) {
            request.SetErrorCode(DSMCC_ERROR_HEADER);
            failed = true;
            return false;
        }
        if (header.GetObjectKey() != key) {
            position += header.GetMessageLength();
            continue;
        }
        ++m_usageCount;
        m_stopwatch.restart();
        switch (header.GetTypeOfFile()) {
        case BIOP_FILE: {
            request.SetObjectType(FileRequest::OBJECT_FILE);
            int priority = request.GetCachePriority();
            if (priority == 0) {
                refresh = true;  // the module is backed up and collected again
                return false;
            }
            if (priority >= 1 && priority <= 126) m_cachePriority = priority;
            std::unique_ptr<BIOP_File> file(new BIOP_File(m_parser, this));
            if (!file->LoadsFromStream(message, available)) {
                request.SetErrorCode(DSMCC_ERROR_GENERAL);
                failed = true;
                return false;
            }
            file->setObjectKey(key);
            file->setReadsBackup(fromBackup);
            ++m_openCount;
            if (fromBackup) ++m_backupReaders;
            else ++m_inflatedReaders;
            request.SetFileSize(file->GetContentLength());
            request.SetDataPtr(file->GetContent());
            request.SetFilePtr(file.release());
            return true;
        }
        case BIOP_STREAM: {
            request.SetObjectType(FileRequest::OBJECT_STREAM);
            BIOP_StreamMessage stream(m_parser);
            if (!stream.LoadsFromStream(message, available)) {
                request.SetErrorCode(DSMCC_ERROR_GENERAL);
                failed = true;
                return false;
            }
            DIRU_DVBService service;
            if (stream.IsProgramUse() && m_carousel != nullptr &&
                m_carousel->getDvbServiceFromAssociationTag(stream.GetProgramUseAssocTag(), service)) {
                request.SetDvbService(service);
            }
            return true;
        }
        case BIOP_STREAM_EVENT: {
            request.SetObjectType(FileRequest::OBJECT_STREAM_EVENT);
            std::unique_ptr<BIOP_StreamEventMessage> event(new (std::nothrow) BIOP_StreamEventMessage(m_parser));
            if (!event) {
                if (m_carousel != nullptr) m_carousel->reportError(1, 84);
                request.SetErrorCode(DSMCC_ERROR_ARGUMENT);
                failed = true;
                return false;
            }
            if (!event->LoadsFromStream(message, available)) {
                request.SetErrorCode(DSMCC_ERROR_GENERAL);
                failed = true;
                return false;
            }
            std::string names;
            event->getEvents(names);
            request.setObjectList(quolt::String(names.data(), unsigned(names.size())));
            request.SetDataPtr(reinterpret_cast<const unsigned char*>(request.getObjectList().charArray()));
            request.SetFileSize(request.getObjectList().length());
            DIRU_DVBService service;
            if (event->IsProgramUse() && m_carousel != nullptr &&
                m_carousel->getDvbServiceFromAssociationTag(event->GetProgramUseAssocTag(), service)) {
                request.SetDvbService(service);
            }
            request.SetStreamEvent(event.release());
            return true;
        }
        case BIOP_DIRECTORY:
        case BIOP_SERVICE_GATEWAY: {
            request.SetObjectType(FileRequest::OBJECT_DIRECTORY);
            if (!request.directoriesOnPath().enter(m_moduleId, m_pid, key)) {
                request.SetErrorCode(DSMCC_ERROR_LOOP);
                return false;
            }
            BIOP_Directory directory(m_carousel, m_parser);
            if (!directory.LoadsFromStream(message, available)) {
                request.SetErrorCode(DSMCC_ERROR_DIRECTORY);
                failed = true;
                return false;
            }
            directory.setIdentity(key, m_moduleId, m_pid);
            // Whatever the lookup answers ends this walk: the object, its listing, another
            // carousel's object, an unbound name or a module still awaited.
            return directory.OpenFile(request);
        }
        default:
            request.SetErrorCode(DSMCC_ERROR_OBJECT_KIND);
            failed = true;
            return false;
        }
    }
    return false;  // not in this module (yet): the request keeps waiting
}

void Module::informCloseFile(BIOP_File* file) {
    if (file == nullptr) return;
    if (m_openCount > 0) --m_openCount;
    if (file->readsBackup()) {
        if (m_backupReaders > 0 && --m_backupReaders == 0) m_storage->releasePointer(AnyModuleStorage::BACKUP, false);
    } else if (m_inflatedReaders > 0 && --m_inflatedReaders == 0) {
        m_storage->releasePointer(AnyModuleStorage::UNCOMPRESSED, false);
    }
    if (m_backupReaders == 0) UpdatePercentComplete();
}

bool Module::GetRequestedSSUModule(CacheRequestSSU* request) {
    if (request == nullptr) return false;
    request->m_error = DSMCC_NO_ERROR;
    if (request->GetName() == nullptr) {
        request->m_error = DSMCC_ERROR_GENERAL;
        return false;
    }
    if (m_percent == 100) {
        const unsigned char* data = nullptr;
        unsigned size = 0;
        if (m_keepsData) {
            if (!UncompressModule()) {
                request->m_error = DSMCC_ERROR_ARGUMENT;
                return false;
            }
            data = inflatedBytes();
            if (data == nullptr) {
                request->m_error = DSMCC_ERROR_GENERAL;
                return false;
            }
            size = m_inflatedSize;
        }
        ++m_openCount;
        ++m_usageCount;
        m_stopwatch.restart();
        request->m_data = data;
        request->m_size = size;
        request->m_moduleId = m_moduleId;
        request->m_pid = m_pid;
        request->m_percent = 100;
        request->m_error = DSMCC_NO_ERROR;
        return true;
    }
    if (request->getModuleBlockReceiver() != nullptr) useBlockReceiver(request->getModuleBlockReceiver());
    if (m_carousel != nullptr) m_carousel->requestModule(m_moduleId, m_pid, true, m_timeoutMs);
    request->m_percent = m_percent;
    return false;
}

void Module::CloseSSURequest(CacheRequestSSU** request) {
    if (request == nullptr || *request == nullptr) return;
    if (m_openCount > 0) --m_openCount;
    m_storage->releasePointer(AnyModuleStorage::UNCOMPRESSED, false);
    delete *request;
    *request = nullptr;
}

void Module::useBlockReceiver(AnyModuleBlockReceiver* receiver) {
    if (receiver == nullptr || m_receiver) return;
    m_receiver.reset(receiver->clone());
    m_keepsData = false;
}

void Module::deleteBlockReceiver() { m_receiver.reset(); }

void Module::InvalidateAllBlocks() { std::fill(m_bitmap.begin(), m_bitmap.end(), 0); }

bool Module::SetCachePriority(int priority) {
    if (static_cast<unsigned>(priority) > 126u) return false;
    m_cachePriority = priority;
    return true;
}

void Module::UpdateUsageCount(unsigned uses) {
    m_usageCount += uses;
    m_stopwatch.restart();
}

unsigned Module::GetBytesOccupied() const { return m_storage->memorySize() + RECORD_SIZE; }

unsigned Module::GetDataOccupied() const { return m_storage->memoryUsed(); }

bool Module::BackupAvailable() const { return m_storage->backupAvailable(); }

bool Module::Accept(DSMCC_Visitor& visitor) { return visitor.Visit(*this, m_carousel); }

const unsigned char* Module::findMessage(const unsigned char* bytes, unsigned size, const ObjectKey& key,
                                         unsigned& length) const {
    unsigned position = 0;
    while (position < size) {
        BIOP_Message_Header header(nullptr);
        if (!header.LoadsFromStream(bytes + position, size - position)) return nullptr;
        if (header.GetObjectKey() == key) {
            length = size - position;
            return bytes + position;
        }
        position += header.GetMessageLength();
    }
    return nullptr;
}

bool Module::DumpAllObjectsToFile(const BIOP_ID& id, const std::string& path, ObjectPath& onPath) {
    if (!m_keepsData || m_percent != 100 || !UncompressModule()) return false;
    const unsigned char* bytes = inflatedBytes();
    unsigned size = std::min(m_inflatedSize, m_storage->retrieveSize(AnyModuleStorage::UNCOMPRESSED));
    unsigned length = 0;
    const unsigned char* message = bytes != nullptr ? findMessage(bytes, size, id.GetObjectKey(), length) : nullptr;
    if (message == nullptr) return false;
    BIOP_Message_Header header(nullptr);
    header.LoadsFromStream(message, length);
    ++m_walks;
    bool result = false;
    if (header.GetTypeOfFile() == BIOP_FILE) {
        BIOP_File file(nullptr, this);
        if (file.LoadsFromStream(message, length)) {
            FILE* out = std::fopen(path.c_str(), "wb");
            if (out != nullptr) {
                result = std::fwrite(file.GetContent(), 1, file.GetContentLength(), out) == file.GetContentLength();
                result = std::fclose(out) == 0 && result;
            }
        }
    } else if (header.GetTypeOfFile() == BIOP_DIRECTORY || header.GetTypeOfFile() == BIOP_SERVICE_GATEWAY) {
        BIOP_Directory directory(m_carousel, nullptr);
        if (directory.LoadsFromStream(message, length) && onPath.enter(m_moduleId, m_pid, id.GetObjectKey())) {
            result = directory.DumpAllObjectsToFile(id, path, onPath);
            onPath.leave();
        }
    } else {
        result = true;  // streams and stream events have no contents to write
    }
    --m_walks;
    return result;
}
