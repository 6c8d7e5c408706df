#include "mheg/host/HybridMhegFilesystem.h"

#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "utilities/CommandThread.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("mheg_fs_hybrid", false);

// ---- Target ----

bool HybridFileRequest::Target::start(const FileReference& mapped, AnyMhegFilesystemClient& client, bool urgent, int cachePriority,
                                      ContentType contentType, bool wantContent, bool restrictAccess) {
    stop();
    AnyMhegFilesystem* filesystem = mheg::filesystem_owner.getFilesystem(mapped);
    if (filesystem == nullptr) return false;
    m_filesystem = filesystem;
    m_client = &client;
    m_reference = mapped;
    void* handle = filesystem->fileOpen(mapped, urgent, this, cachePriority, contentType, wantContent, restrictAccess);
    if (handle == nullptr) {
        stop();
        return false;
    }
    void* expected = nullptr;
    m_handle.compare_exchange_strong(expected, handle);
    return true;
}

bool HybridFileRequest::Target::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    if (&filesystem != m_filesystem) return false;
    // The completion may come before fileOpen has returned the handle.
    void* expected = nullptr;
    if (!m_handle.compare_exchange_strong(expected, handle) && expected != handle) return false;
    m_completed.store(true);
    if (m_client != nullptr) m_client->fileRequestCompleted(filesystem, handle, response);
    return true;
}

void HybridFileRequest::Target::stop() {
    void* handle = m_handle.exchange(nullptr);
    if (handle != nullptr && m_filesystem != nullptr) m_filesystem->fileClose(handle);
    m_reference = FileReference::invalid;
    m_filesystem = nullptr;
    m_client = nullptr;
    m_completed.store(false);
}

const unsigned char* HybridFileRequest::Target::fileRead() const {
    void* handle = m_handle.load();
    return m_filesystem != nullptr && handle != nullptr ? m_filesystem->fileRead(handle) : nullptr;
}

unsigned HybridFileRequest::Target::fileSize() const {
    void* handle = m_handle.load();
    return m_filesystem != nullptr && handle != nullptr ? m_filesystem->fileSize(handle) : 0;
}

FileReference HybridFileRequest::Target::targetFileName() const {
    void* handle = m_handle.load();
    return m_filesystem != nullptr && handle != nullptr ? m_filesystem->targetFileName(handle) : FileReference::invalid;
}

// ---- Completed ----

void HybridFileRequest::Completed::execute() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_request != nullptr) m_request->onRequestCompleted(m_response);
}

void HybridFileRequest::Completed::cancel() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_request = nullptr;
}

// ---- HybridFileRequest ----

HybridFileRequest::~HybridFileRequest() {
    // Once the target is closed no completion of it is in flight; a queued one is cancelled.
    m_target.stop();
    Completed* pending = m_pending.exchange(nullptr);
    if (pending != nullptr) pending->cancelLocked();
}

bool HybridFileRequest::start(const FileReference& reference, AnyMhegFilesystemClient& client, const HybridMappingTableEntry& entry,
                              bool urgent, int cachePriority, ContentType contentType, bool wantContent, bool restrictAccess) {
    if (!entry.match(reference) || entry.targets() == 0) return false;
    m_reference = reference;
    m_client = &client;
    m_entry = entry;
    m_urgent = urgent;
    m_cachePriority = cachePriority;
    m_contentType = contentType;
    m_wantContent = wantContent;
    m_restrictAccess = restrictAccess;
    m_index = 0;
    return requestFile();
}

bool HybridFileRequest::requestFile() {
    for (; m_index < m_entry.targets(); ++m_index) {
        FileReference mapped;
        if (!m_entry.map(m_reference, mapped, m_index) || !mapped.isValid()) continue;
        if (m_target.start(mapped, *this, m_urgent, m_cachePriority, m_contentType, m_wantContent, m_restrictAccess)) return true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: target %s not opened\n", m_reference.charArray(), mapped.charArray()));
    }
    return false;
}

bool HybridFileRequest::fileRequestCompleted(AnyMhegFilesystem&, void*, Response response) {
    auto* command = new (std::nothrow) Completed(this, response, m_mutex);
    if (command == nullptr) return false;
    // Not under the hybrid mutex: the target may complete on its own thread while that thread
    // holds its own lock, and an opener holding the hybrid mutex may wait for that lock.
    m_pending.store(command);
    return m_thread.enqueueCommand(command);
}

void HybridFileRequest::onRequestCompleted(Response response) {
    m_pending.store(nullptr);
    if (response == Success) {
        m_client->fileRequestCompleted(m_filesystem, this, Success);
        return;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s: target %s failed (%d)\n", m_reference.charArray(), m_target.fileName().charArray(), response));
    m_target.stop();
    ++m_index;
    if (requestFile()) return;
    m_client->fileRequestCompleted(m_filesystem, this, response);
}

// ---- HybridMhegFilesystem ----

HybridMhegFilesystem::HybridMhegFilesystem(MhegAutoBootPublisher& publisher) : m_publisher(publisher), m_table("DSM://") {
    m_publisher.addListener(this);
}

HybridMhegFilesystem::~HybridMhegFilesystem() {
    m_publisher.removeListener(this);
    if (m_thread) m_thread->terminateAndWaitForExit();
    m_thread.reset();
}

bool HybridMhegFilesystem::initialise() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_initialised) return true;
    m_thread.reset(new (std::nothrow) CommandThread);
    m_initialised = m_thread && m_thread->initialise("HybridMhegFilesystem", 1, 4096, 1024);
    return m_initialised;
}

void* HybridMhegFilesystem::fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int cachePriority,
                                     AnyMhegFilesystemClient::ContentType contentType, bool wantContent, bool restrictAccess) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_initialised || client == nullptr) return nullptr;
    FileReference normalised = HybridMappingTable::makeHybrid(reference.charArray(), true);
    const HybridMappingTableEntry* entry = m_table.mapping(normalised);
    if (entry == nullptr) return nullptr;
    auto* request = new (std::nothrow) HybridFileRequest(*this, *m_thread, m_mutex);
    if (request == nullptr) return nullptr;
    if (!request->start(normalised, *client, *entry, urgent, cachePriority, contentType, wantContent, restrictAccess)) {
        delete request;
        return nullptr;
    }
    m_open.fetch_add(1);
    return request;
}

FileReference HybridMhegFilesystem::fileName(void* handle) {
    if (!m_initialised || handle == nullptr) return FileReference::invalid;
    return static_cast<HybridFileRequest*>(handle)->fileName();
}

FileReference HybridMhegFilesystem::targetFileName(void* handle) {
    if (!m_initialised || handle == nullptr) return FileReference::invalid;
    return static_cast<HybridFileRequest*>(handle)->targetFileName();
}

unsigned HybridMhegFilesystem::fileSize(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<HybridFileRequest*>(handle)->fileSize() : 0;
}

const unsigned char* HybridMhegFilesystem::fileRead(void* handle) {
    return m_initialised && handle != nullptr ? static_cast<HybridFileRequest*>(handle)->fileRead() : nullptr;
}

void HybridMhegFilesystem::fileClose(void* handle) {
    if (!m_initialised || handle == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_open.fetch_sub(1);
    delete static_cast<HybridFileRequest*>(handle);
}

unsigned HybridMhegFilesystem::setMapping(const char* source, const char* targetList) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_table.set(source, targetList);
}

bool HybridMhegFilesystem::removeMapping(const char* source) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_table.remove(source);
}

bool HybridMhegFilesystem::resetMapping(const char* defaultTarget) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_table.reset(defaultTarget);
}

HybridMappingTable HybridMhegFilesystem::map() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_table;
}

void HybridMhegFilesystem::replaceMap(const HybridMappingTable& table) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_table = table;
}

HybridMhegFilesystem* hybridFilesystemOf(AnyMhegFilesystemProvider* provider) {
    return provider != nullptr ? dynamic_cast<HybridMhegFilesystem*>(provider->getHybridFilesystem()) : nullptr;
}
