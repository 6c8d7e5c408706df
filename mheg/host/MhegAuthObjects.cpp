#include "mheg/host/MhegAuthObjects.h"

#include "mheg/host/AnyMhegFilesystem.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_cacheTracer("mheg_auth_cache", false);
static QuoltTracer s_readerTracer("mheg_auth_reader", false);

bool MhegAuthHasherSHA1::digest(const AnyDataBuffer& data, SecureStorageArrayRazidud_uint8& out) {
    MhegAuthHasherSHA1 hasher;
    return hasher.init() && hasher.update(data) && hasher.done(out);
}

bool MhegAuthObjectBase::makePath(const char* prefix, unsigned n, std::string& out) {
    if (prefix == nullptr || *prefix == '\0' || n == 0) return false;
    out = std::string(prefix) + "." + std::to_string(n);
    return true;
}

// ---- MhegAuthObjectValidator ----

bool MhegAuthObjectValidator::initialise(const std::string& name, const AnyDataBuffer& data) {
    if (m_initialised) return false;
    m_name = name;
    if (!MhegAuthHasherSHA1::digest(data, m_digest)) {
        cache(false);
        return false;
    }
    cache(true);
    m_initialised = true;
    return true;
}

void MhegAuthObjectValidator::cache(bool valid) {
    uint64_t state = m_state.load();
    while (!m_state.compare_exchange_weak(state, stateOf(forcesOf(state), valid))) {
    }
}

void MhegAuthObjectValidator::publish(uint64_t seen, bool valid) {
    uint64_t state = m_state.load();
    while (forcesOf(state) == forcesOf(seen) && !m_state.compare_exchange_weak(state, stateOf(forcesOf(state), valid))) {
    }
}

void MhegAuthObjectValidator::forceValidation() {
    uint64_t state = m_state.load();
    while (!m_state.compare_exchange_weak(state, stateOf(forcesOf(state) + 1, false))) {
    }
}

bool MhegAuthObjectValidator::isValid(const AnyDataBuffer* data) {
    uint64_t seen = m_state.load();
    if (data != nullptr) {
        bool valid = validate(*data);
        publish(seen, valid);
        return valid;
    }
    if ((seen & kValidBit) != 0 && ZIDAD_TimeSubtract(ZIDAD_Time(), ZIDAD_Time_t(seen)) <= uint32_t(kLifetimeMs)) return true;
    publish(seen, false);
    return false;
}

bool MhegAuthObjectValidator::isUnchanged(const AnyDataBuffer& data) {
    SecureStorageArrayRazidud_uint8 digest;
    if (!MhegAuthHasherSHA1::digest(data, digest)) return false;
    return digest.length() == m_digest.length() && m_digest.length() > 0 &&
           std::memcmp(digest.data(), m_digest.data(), digest.length()) == 0;
}

// ---- MhegAuthCacheItem ----

bool MhegAuthCacheItem::store(AnyMhegAuthObject* object) {
    if (isLocked()) return false;
    if (object != m_object) delete m_object;
    m_object = object;
    touch();
    return true;
}

AnyMhegAuthObject* MhegAuthCacheItem::lock() {
    if (m_object == nullptr) return nullptr;
    ++m_locks;
    return m_object;
}

unsigned MhegAuthCacheItem::unlock() {
    if (m_locks == 0) return 0;
    if (--m_locks == 0) touch();
    return m_locks;
}

uint32_t MhegAuthCacheItem::priority() const {
    if (isLocked()) return 0;
    uint32_t age = ZIDAD_TimeSubtract(ZIDAD_Time(), m_lastUse);
    return age == 0 ? 1 : age;
}

// ---- MhegAuthCache ----

MhegAuthCache::~MhegAuthCache() {
    // No caller can hold an object any more.
    m_items.clear();
}

MhegAuthCacheItem* MhegAuthCache::find(const std::string& name) {
    for (auto& item : m_items)
        if (!item->doomed && item->name() == name) return item.get();
    return nullptr;
}

unsigned MhegAuthCache::size() {
    if (!m_mutex.isInitialised()) return 0;
    ZidadMutexLock hold(m_mutex);
    unsigned n = 0;
    for (auto& item : m_items)
        if (!item->doomed) ++n;
    return n;
}

AnyMhegAuthObject* MhegAuthCache::lock(const std::string& name) {
    if (!m_mutex.isInitialised()) return nullptr;
    ZidadMutexLock hold(m_mutex);
    for (auto item = m_items.begin(); item != m_items.end(); ++item) {
        if ((*item)->doomed || (*item)->name() != name) continue;
        AnyMhegAuthObject* object = (*item)->lock();
        if (object != nullptr) m_items.splice(m_items.begin(), m_items, item);
        return object;
    }
    return nullptr;
}

unsigned MhegAuthCache::unlock(const AnyMhegAuthObject* object) {
    if (!m_mutex.isInitialised() || object == nullptr) return 0;
    ZidadMutexLock hold(m_mutex);
    for (auto item = m_items.begin(); item != m_items.end(); ++item) {
        if ((*item)->object() != object || !(*item)->isLocked()) continue;
        unsigned count = (*item)->unlock();
        if (count == 0 && (*item)->doomed) m_items.erase(item);
        return count;
    }
    return 0;
}

bool MhegAuthCache::makeRoom() {
    if (m_capacity < 1) return false;
    auto item = m_items.end();
    while (m_items.size() > m_capacity - 1 && item != m_items.begin()) {
        --item;
        if (!(*item)->isLocked() && (*item)->priority() > 0) item = m_items.erase(item);
    }
    return m_items.size() <= m_capacity - 1;
}

bool MhegAuthCache::store(const std::string& name, AnyMhegAuthObject* object) {
    if (!m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    if (MhegAuthCacheItem* item = find(name)) return item->store(object);
    if (object == nullptr || !makeRoom()) {
        trace_output(&s_cacheTracer, 3, 1, 0, trace_string("%s not cached: every item is in use\n", name.c_str()));
        return false;
    }
    std::unique_ptr<MhegAuthCacheItem> item(new MhegAuthCacheItem(name));
    item->store(object);
    m_items.push_front(std::move(item));
    return true;
}

bool MhegAuthCache::erase(const std::string& name) {
    if (!m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    for (auto item = m_items.begin(); item != m_items.end(); ++item) {
        if ((*item)->doomed || (*item)->name() != name) continue;
        if ((*item)->isLocked()) return false;
        m_items.erase(item);
        return true;
    }
    return false;
}

void MhegAuthCache::forceValidation() {
    if (!m_mutex.isInitialised()) return;
    ZidadMutexLock hold(m_mutex);
    ++m_forces;
    for (auto& item : m_items) item->forceValidation();
}

bool MhegAuthCache::forceValidation(const std::string& name) {
    if (!m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    // Counted also without an item: an object of that name may be being built from older bytes.
    ++m_forces;
    MhegAuthCacheItem* item = find(name);
    if (item == nullptr) return false;
    item->forceValidation();
    return true;
}

void MhegAuthCache::clear() {
    if (!m_mutex.isInitialised()) return;
    ZidadMutexLock hold(m_mutex);
    for (auto item = m_items.begin(); item != m_items.end();) {
        if ((*item)->isLocked()) {
            (*item)->doomed = true;
            ++item;
        } else {
            item = m_items.erase(item);
        }
    }
}

// ---- MhegAuthObjectProvider ----

AnyMhegAuthObject* MhegAuthObjectProvider::get(const std::string& name, Status* status) {
    Status result = OtherFailure;
    AnyMhegAuthObject* answer = nullptr;
    unsigned forces = m_cache.forces();
    if (name.empty()) {
        result = EmptyName;
    } else {
        AnyMhegAuthObject* cached = m_cache.lock(name);
        if (cached != nullptr && cached->isValid(nullptr)) {
            result = Valid;
            answer = cached;
        } else {
            AnyMhegAuthObjectFactory::Status made = AnyMhegAuthObjectFactory::NoData;
            AnyMhegAuthObject* object = m_factory.create(name, cached, &made);
            if (object != nullptr && object == cached && made == AnyMhegAuthObjectFactory::Unchanged) {
                result = Valid;
                answer = cached;
            } else {
                if (cached != nullptr) m_cache.unlock(cached);
                if (object != nullptr && object != cached) {
                    if (m_cache.store(name, object) && m_cache.lock(name) == object) {
                        result = Built;
                        answer = object;
                    } else {
                        delete object;
                        result = CacheFull;
                    }
                } else if (object == nullptr) {
                    result = made == AnyMhegAuthObjectFactory::ParseFailed ? ParseFailed
                             : made == AnyMhegAuthObjectFactory::NoData    ? NoData
                                                                            : OtherFailure;
                }
            }
        }
    }
    // A force that came while the file was read (before its object was in the cache, or while
    // its validation ran) holds for the next get.
    if (answer != nullptr && m_cache.forces() != forces) answer->forceValidation();
    if (status != nullptr) *status = result;
    return answer;
}

// ---- MhegAuthObjectReader ----

const AnyDataBuffer* MhegAuthObjectReader::get(const std::string& name) {
    release();
    if (m_filesystem == nullptr) return nullptr;
    // Priority 127 for every read, forced or not: being odd, the HTTP file system asks the server
    // each time (with the date of a copy it holds, so an unchanged file costs a 304) and the
    // carousel serves its current module; 0 would fetch the whole file every time and make the
    // carousel collect the module again before answering.
    void* handle = m_opener.open(*m_filesystem, FileReference(name), true, 127, AnyMhegFilesystemClient::ContentData, true, false);
    if (handle == nullptr) {
        trace_output(&s_readerTracer, 4, 1, 0, trace_string("%s not read (response %d)\n", name.c_str(), m_opener.lastResponse()));
        return nullptr;
    }
    m_handle = handle;
    m_openOn = m_filesystem;
    m_bytes = MhegAuthBytes(m_filesystem->fileRead(handle), m_filesystem->fileSize(handle));
    ++m_reads;
    return &m_bytes;
}

void MhegAuthObjectReader::release() {
    m_bytes = MhegAuthBytes();
    if (m_handle != nullptr && m_openOn != nullptr) m_openOn->fileClose(m_handle);
    m_handle = nullptr;
    m_openOn = nullptr;
}

// ---- Parsers ----

bool MhegAuthParserBase::parse_uimsbf(MhegAuthSource& source, uint32_t& value, unsigned count) {
    value = 0;
    if (count > 4) return false;
    for (unsigned i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (!source.readByte(byte)) return false;
        value = (value << 8) | byte;
    }
    return true;
}

AnyMhegAuthObject* MhegAuthParserBase::create(const std::string& name, AnyMhegAuthObject* cached, Status* status) {
    AnyMhegAuthObject* result = reuseOrCreate(m_data.get(name), cached, status, [&](const AnyDataBuffer& data) { return createObject(name, data); });
    m_data.release();
    return result;
}

bool MhegAuthCert::load(const unsigned char* der, unsigned length) {
    m_x509.clear();
    m_der.assign(reinterpret_cast<const char*>(der), length);
    return m_x509.load(der, length);
}

bool MhegAuthCertParser::parseCert(MhegAuthSource& source, MhegAuthCert& certificate) {
    uint32_t length = 0;
    if (!parse_uimsbf(source, length, 3) || length == 0 || source.remaining() < length) return false;
    const unsigned char* der = source.here();
    return certificate.load(der, length) && source.skip(length);
}

AnyMhegAuthObject* MhegAuthCertParser::createObject(const std::string& name, const AnyDataBuffer& data) {
    std::unique_ptr<MhegAuthCert> certificate(new MhegAuthCert(name));
    if (!certificate->validator().initialise(name, data)) return nullptr;
    MhegAuthSource source(data);
    uint32_t count = 0;
    // A file without a count, or with none, is an object without a certificate.
    if (!parseCertCount(source, count) || count == 0) return certificate.release();
    if (!parseCert(source, *certificate)) return nullptr;
    return certificate.release();
}

AnyMhegAuthObject* MhegAuthTlsParser::createObject(const std::string& name, const AnyDataBuffer& data) {
    std::unique_ptr<MhegAuthTls> tls(new MhegAuthTls(name));
    if (!tls->validator().initialise(name, data)) return nullptr;
    MhegAuthSource source(data);
    uint32_t count = 0;
    if (!parseCertCount(source, count)) return tls.release();
    // More than one certificate (or none) in a TLS file trusts nothing.
    if (count != 1 || !parseCert(source, *tls)) return nullptr;
    return tls.release();
}
