// The common machinery of the interaction channel's file authentication: the security files
// ("auth.hash", "auth.sig.N", "auth.cert.N") are each parsed once into an authentication object
// and kept in a cache until they are found stale.
//
// - MhegAuthObjectValidator: whether a cached object still matches its file: the SHA-1 of the
//   file it was built from, and a cached answer that stays fresh for 4 hours unless a validation
//   is forced (each auto-boot and new data service, and before a failed authentication is tried
//   again).
// - MhegAuthCache: the objects by name, most recently used first, at most `capacity`; an object
//   is locked between a provider's get and its release and is never evicted or replaced then.
//   clear() erases what is unlocked and marks the locked items, which go at their release (a
//   caller between get and release keeps a live object).
// - MhegAuthObjectProvider: hands out cached objects and rebuilds stale ones through a factory
//   (the parsers).
// - MhegAuthObjectReader: the bytes of one security file at a time, read through a file system
//   with a bounded synchronous open.
// - MhegAuthParserBase: the factories' common steps and the big-endian number reader;
//   MhegAuthCertParser the certificate files "auth.cert.N" (2-byte count, 3-byte length, DER),
//   MhegAuthTlsParser the TLS certificate files "auth.tls.N" of the same layout.
//
// Threads: the caches take their own mutex; an object is used by one caller between get and
// release; a reader serves one thread at a time (the authentication thread).
#ifndef MHEG_HOST_MHEGAUTHOBJECTS_H
#define MHEG_HOST_MHEGAUTHOBJECTS_H

#include "crypto_src/SHA1Hasher.h"
#include "crypto_src/SecureStorageArray.h"
#include "crypto_src/x509/X509Engine.h"
#include "mheg/host/MhegSynchronousFileOpener.h"
#include "utilities/AnyDataBuffer.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

class AnyMhegFilesystem;

// A view of bytes held elsewhere.
class MhegAuthBytes : public AnyDataBuffer {
public:
    MhegAuthBytes(const unsigned char* bytes = nullptr, unsigned size = 0) : m_bytes(bytes), m_size(size) {}
    const unsigned char* buffer() const override { return m_bytes; }
    unsigned size() const override { return m_size; }

private:
    const unsigned char* m_bytes;
    unsigned m_size;
};

// A read position over bytes; no read goes past their end.
class MhegAuthSource {
public:
    explicit MhegAuthSource(const AnyDataBuffer& data) : m_bytes(data.buffer()), m_size(data.buffer() ? data.size() : 0) {}
    unsigned remaining() const { return m_size - m_position; }
    const unsigned char* here() const { return m_bytes + m_position; }
    bool readByte(uint8_t& out) {
        if (remaining() < 1) return false;
        out = m_bytes[m_position++];
        return true;
    }
    bool skip(unsigned n) {
        if (remaining() < n) return false;
        m_position += n;
        return true;
    }

private:
    const unsigned char* m_bytes;
    unsigned m_size;
    unsigned m_position = 0;
};

class AnyMhegAuthHasher {
public:
    virtual bool init() = 0;
    virtual bool update(const AnyDataBuffer& data) = 0;
    virtual bool done(SecureStorageArrayRazidud_uint8& out) = 0;
    virtual ~AnyMhegAuthHasher() {}
};

// SHA-1 (OpenSSL through SHA1Hasher).
class MhegAuthHasherSHA1 : public AnyMhegAuthHasher {
public:
    bool init() override { return m_hasher.init(); }
    bool update(const AnyDataBuffer& data) override { return m_hasher.update(data.buffer(), data.size()); }
    bool update(const void* bytes, unsigned length) { return m_hasher.update(bytes, length); }
    bool done(SecureStorageArrayRazidud_uint8& out) override { return m_hasher.final(out); }
    // The SHA-1 of the bytes in one step.
    static bool digest(const AnyDataBuffer& data, SecureStorageArrayRazidud_uint8& out);

private:
    SHA1Hasher m_hasher;
};

class AnyMhegAuthObjectValidator {
public:
    virtual bool isValid(const AnyDataBuffer* data) = 0;
    virtual void forceValidation() = 0;
    virtual ~AnyMhegAuthObjectValidator() {}
};

class AnyMhegAuthObject {
public:
    virtual bool isValid(const AnyDataBuffer* data) = 0;
    virtual void forceValidation() = 0;
    virtual ~AnyMhegAuthObject() {}
    virtual const std::string& id() const = 0;
};

class MhegAuthObjectBase : public AnyMhegAuthObject {
public:
    explicit MhegAuthObjectBase(const std::string& name) : m_name(name) {}
    bool isValid(const AnyDataBuffer* data) override { return validator().isValid(data); }
    void forceValidation() override { validator().forceValidation(); }
    const std::string& id() const override { return m_name; }
    virtual AnyMhegAuthObjectValidator& validator() = 0;
    // prefix "." n; false for a null or empty prefix or n = 0.
    static bool makePath(const char* prefix, unsigned n, std::string& out);

private:
    std::string m_name;
};

class MhegAuthObjectValidator : public AnyMhegAuthObjectValidator {
public:
    enum : uint32_t { kLifetimeMs = 14400000 };

    // Once only: the file's name and the SHA-1 of its bytes; the answer "valid" is cached.
    bool initialise(const std::string& name, const AnyDataBuffer& data);
    // With data: validate(data), cached unless a validation was forced while it ran; without:
    // the cached answer while it is fresh.
    bool isValid(const AnyDataBuffer* data) override;
    // Clears the cached answer; a validation running meanwhile does not set it again.
    void forceValidation() override;
    virtual bool validate(const AnyDataBuffer& data) { return isUnchanged(data); }
    bool isUnchanged(const AnyDataBuffer& data);
    void cache(bool valid);
    bool initialised() const { return m_initialised; }

private:
    // The cached answer in one word, so that a force from the engine thread (auto-boot) and the
    // end of a validation on the authentication thread never mix: bits 0-31 the time the answer
    // was set, bit 32 "valid" (clear: no cached answer), bits 33-63 the forces so far.
    static constexpr uint64_t kValidBit = uint64_t(1) << 32;
    static constexpr unsigned kForceShift = 33;
    static uint64_t forcesOf(uint64_t state) { return state >> kForceShift; }
    static uint64_t stateOf(uint64_t forces, bool valid) {
        return (forces << kForceShift) | (valid ? kValidBit | ZIDAD_Time() : 0);
    }
    // Sets the answer unless a force came after `seen` was read.
    void publish(uint64_t seen, bool valid);

    bool m_initialised = false;
    std::string m_name;
    MhegAuthHasherSHA1 m_hasher;
    SecureStorageArrayRazidud_uint8 m_digest;
    std::atomic<uint64_t> m_state{0};
};

class MhegAuthCacheItem {
public:
    explicit MhegAuthCacheItem(const std::string& name) : m_name(name), m_lastUse(ZIDAD_Time()) {}
    ~MhegAuthCacheItem() { delete m_object; }
    MhegAuthCacheItem(const MhegAuthCacheItem&) = delete;
    MhegAuthCacheItem& operator=(const MhegAuthCacheItem&) = delete;

    // Refused while locked; otherwise the previous object is deleted.
    bool store(AnyMhegAuthObject* object);
    AnyMhegAuthObject* lock();
    unsigned unlock();
    void touch() { m_lastUse = ZIDAD_Time(); }
    bool isLocked() const { return m_locks > 0; }
    void forceValidation() {
        if (m_object != nullptr) m_object->forceValidation();
    }
    // 0 while locked, else the milliseconds since the last use (at least 1).
    uint32_t priority() const;
    const std::string& name() const { return m_name; }
    AnyMhegAuthObject* object() const { return m_object; }
    // Cleared while locked: goes at its last release and is found no more.
    bool doomed = false;

private:
    std::string m_name;
    AnyMhegAuthObject* m_object = nullptr;
    unsigned m_locks = 0;
    ZIDAD_Time_t m_lastUse;
};

class MhegAuthCache {
public:
    explicit MhegAuthCache(unsigned capacity = 0) : m_capacity(capacity == 0 ? 10 : capacity) {}
    ~MhegAuthCache();
    bool initialise() { return m_mutex.isInitialised() || m_mutex.initialise(); }
    unsigned capacity() const { return m_capacity; }
    unsigned size();

    AnyMhegAuthObject* lock(const std::string& name);
    // The item holding the object (a cleared item goes when its count reaches 0); the new count.
    unsigned unlock(const AnyMhegAuthObject* object);
    bool store(const std::string& name, AnyMhegAuthObject* object);
    bool erase(const std::string& name);
    void forceValidation();
    bool forceValidation(const std::string& name);
    void clear();
    // Validations forced so far (of one item or all, held or not), counted before they are made.
    unsigned forces() const { return m_forces.load(); }

private:
    MhegAuthCacheItem* find(const std::string& name);
    bool makeRoom();

    ZidadMutex m_mutex;
    std::atomic<unsigned> m_forces{0};
    unsigned m_capacity;
    std::list<std::unique_ptr<MhegAuthCacheItem>> m_items;  // most recently used first
};

class AnyMhegAuthObjectFactory {
public:
    enum Status { NoData = -1, ParseFailed = -2, Unchanged = 1, Created = 2 };
    virtual AnyMhegAuthObject* create(const std::string& name, AnyMhegAuthObject* cached, Status* status) = 0;
    virtual ~AnyMhegAuthObjectFactory() {}

protected:
    // The object of a file's bytes: the cached one while it still matches them (Unchanged), else
    // makeObject's (Created, or ParseFailed when it makes none); none (NoData) without bytes.
    template <class MakeObject>
    static AnyMhegAuthObject* reuseOrCreate(const AnyDataBuffer* data, AnyMhegAuthObject* cached, Status* status, MakeObject makeObject) {
        Status made = NoData;
        AnyMhegAuthObject* result = nullptr;
        if (data != nullptr && data->buffer() != nullptr && data->size() > 0) {
            if (cached != nullptr && cached->isValid(data)) {
                made = Unchanged;
                result = cached;
            } else {
                result = makeObject(*data);
                made = result != nullptr ? Created : ParseFailed;
            }
        }
        if (status != nullptr) *status = made;
        return result;
    }
};

class MhegAuthObjectProvider {
public:
    enum Status { Valid = 2, Built = 1, EmptyName = -1, NoData = -2, ParseFailed = -3, CacheFull = -4, OtherFailure = -5 };

    MhegAuthObjectProvider(AnyMhegAuthObjectFactory& factory, unsigned capacity) : m_factory(factory), m_cache(capacity) {}
    bool initialise() { return m_cache.initialise(); }
    // The object of the file, locked until release; null with the status when there is none. A
    // validation forced while the file was read and checked applies to the object handed out.
    AnyMhegAuthObject* get(const std::string& name, Status* status);
    void release(const AnyMhegAuthObject* object) {
        if (object != nullptr) m_cache.unlock(object);
    }
    bool forceValidation(const std::string& name) { return m_cache.forceValidation(name); }
    void forceValidation() { m_cache.forceValidation(); }
    void clear() { m_cache.clear(); }
    MhegAuthCache& cache() { return m_cache; }

private:
    AnyMhegAuthObjectFactory& m_factory;
    MhegAuthCache m_cache;
};

class AnyMhegAuthDataProvider {
public:
    // The bytes of the file until release(), or null; one file at a time.
    virtual const AnyDataBuffer* get(const std::string& name) = 0;
    virtual void release() = 0;
    virtual ~AnyMhegAuthDataProvider() {}
};

class MhegAuthObjectReader : public AnyMhegAuthDataProvider {
public:
    explicit MhegAuthObjectReader(AnyMhegFilesystem* filesystem, unsigned waitMs = MhegSynchronousFileOpener::kWaitMs)
        : m_opener(waitMs), m_filesystem(filesystem) {}
    ~MhegAuthObjectReader() override { release(); }
    bool initialise() { return m_opener.initialise(); }
    void setFileSystem(AnyMhegFilesystem* filesystem) {
        release();
        m_filesystem = filesystem;
    }
    const AnyDataBuffer* get(const std::string& name) override;
    void release() override;
    // Files read so far (opens that returned bytes).
    unsigned reads() const { return m_reads; }

private:
    MhegSynchronousFileOpener m_opener;
    AnyMhegFilesystem* m_filesystem;
    AnyMhegFilesystem* m_openOn = nullptr;
    void* m_handle = nullptr;
    MhegAuthBytes m_bytes;
    unsigned m_reads = 0;
};

class MhegAuthParserBase : public AnyMhegAuthObjectFactory {
public:
    explicit MhegAuthParserBase(AnyMhegAuthDataProvider& data) : m_data(data) {}
    AnyMhegAuthObject* create(const std::string& name, AnyMhegAuthObject* cached, Status* status) override;
    virtual AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source) = 0;
    // An unsigned big-endian number of count bytes (at most 4); false when the source runs short.
    static bool parse_uimsbf(MhegAuthSource& source, uint32_t& value, unsigned count);

protected:
    AnyMhegAuthDataProvider& m_data;
};

// A certificate file of the carousel: its first certificate, when it has one.
class MhegAuthCert : public MhegAuthObjectBase {
public:
    explicit MhegAuthCert(const std::string& name) : MhegAuthObjectBase(name) {}
    const std::string& asn1() const { return m_der; }
    const X501Name* subject() const { return m_x509.subject(); }
    const X501Name* issuer() const { return m_x509.issuer(); }
    const AnyDataBuffer& serialNumber() const { return m_x509.serialNumber(); }
    bool publicKey(SecureStorageArrayRazidud_uint8& modulus, SecureStorageArrayRazidud_uint8& exponent) const {
        return m_x509.publicKey(modulus, exponent);
    }
    bool hasCertificate() const { return m_x509.loaded(); }
    MhegAuthObjectValidator& validator() override { return m_validator; }
    // "DSM://auth.cert.<n>"; false for n = 0.
    static bool makePath(unsigned n, std::string& out) { return MhegAuthObjectBase::makePath("DSM://auth.cert", n, out); }

    // Clears the certificate; then the DER bytes are kept and decoded.
    bool load(const unsigned char* der, unsigned length);

private:
    MhegAuthObjectValidator m_validator;
    std::string m_der;
    X509Engine m_x509;
};

class MhegAuthCertParser : public MhegAuthParserBase {
public:
    explicit MhegAuthCertParser(AnyMhegAuthDataProvider& data) : MhegAuthParserBase(data) {}
    AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source) override;
    static bool parseCertCount(MhegAuthSource& source, uint32_t& count) { return parse_uimsbf(source, count, 2); }
    // 3-byte length (not 0), that many bytes of DER loaded into the certificate.
    static bool parseCert(MhegAuthSource& source, MhegAuthCert& certificate);
};

// A TLS certificate file of the carousel, "DSM://auth.tls.N": a certificate HTTPS may trust.
class MhegAuthTls : public MhegAuthCert {
public:
    explicit MhegAuthTls(const std::string& name) : MhegAuthCert(name) {}
    // "DSM://auth.tls.<n>"; false for n = 0.
    static bool makePath(unsigned n, std::string& out) { return MhegAuthObjectBase::makePath("DSM://auth.tls", n, out); }
};

// The TLS files: laid out as the certificate files, but a count other than 1 is refused (no
// object); a file too short for its count is an object without a certificate.
class MhegAuthTlsParser : public MhegAuthCertParser {
public:
    explicit MhegAuthTlsParser(AnyMhegAuthDataProvider& data) : MhegAuthCertParser(data) {}
    AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source) override;
};

#endif
