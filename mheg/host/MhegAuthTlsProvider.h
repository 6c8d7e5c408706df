// The certificates the interaction channel's HTTPS trusts: only those the broadcast carries, in
// the trusted (carousel) file system's "DSM://auth.tls.1", "DSM://auth.tls.2", ... (at most
// kMaxFiles), each parsed by MhegAuthTlsParser into a cached MhegAuthTls. The walk takes each
// file's certificate, passes over a file that is not exactly one certificate (it trusts nothing)
// and ends at the first file missing or holding no certificate. The set is read when the trusted
// file system is set and again at each validation (each auto-boot and new data service), on the
// caller's thread: never inside a transfer's TLS set-up, where the HTTP file system's thread
// would wait for the carousel. A read does not hold the set's lock: transfers take the set as
// last read while the carousel is slow, and the new set replaces it whole.
//
// MhegAuthTlsCertificates is the shared set; each user of it (a file system, a program) takes a
// MhegAuthTlsProvider of its own, since a provider is walked one certificate at a time.
#ifndef MHEG_HOST_MHEGAUTHTLSPROVIDER_H
#define MHEG_HOST_MHEGAUTHTLSPROVIDER_H

#include "mheg/host/MhegAuthObjects.h"
#include "network/CurlAnyCertificateProvider.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <string>
#include <vector>

class AnyMhegFilesystem;

class MhegAuthTlsCertificates {
public:
    enum { kMaxFiles = 16 };
    typedef std::vector<std::string> List;

    explicit MhegAuthTlsCertificates(AnyMhegFilesystem* trusted = nullptr, unsigned readWaitMs = 30000);
    // Reads the set of the file system given at construction.
    bool initialise();
    // Nothing is trusted from now on until the new file system's set is read (none: nothing).
    // Returns once no read uses the old file system.
    void setTrustedFileSystem(AnyMhegFilesystem* trusted);
    // Reads the set again (a file unchanged keeps its object).
    void forceValidation();
    // The DER certificates as last read; never null.
    std::shared_ptr<const List> certificates();

private:
    MhegAuthTlsCertificates(const MhegAuthTlsCertificates&) = delete;
    MhegAuthTlsCertificates& operator=(const MhegAuthTlsCertificates&) = delete;
    // Reads the files (under m_readLock) and then replaces the set (under m_lock).
    void read();
    void publish(const std::shared_ptr<const List>& list);

    ZidadMutex m_readLock;  // one read at a time; the trusted file system, reader and objects
    ZidadMutex m_lock;      // the set only, never held across a read
    AnyMhegFilesystem* m_trusted;
    MhegAuthObjectReader m_reader;
    MhegAuthTlsParser m_parser;
    MhegAuthObjectProvider m_objects;
    std::shared_ptr<const List> m_list;
};

class MhegAuthTlsProvider : public Curl::AnyCertificateProvider {
public:
    explicit MhegAuthTlsProvider(MhegAuthTlsCertificates& certificates) : m_certificates(certificates) {}
    bool get(Data& data) override;
    // Takes the set as it is now.
    void reset() override;

private:
    MhegAuthTlsCertificates& m_certificates;
    std::shared_ptr<const MhegAuthTlsCertificates::List> m_list;
    size_t m_next = 0;
};

#endif
