// The certificates the interaction channel's HTTPS trusts: only those the broadcast carries, in
// the trusted (carousel) file system's "DSM://auth.tls.1", "DSM://auth.tls.2", ... (read in
// order up to the first one missing, at most kMaxFiles). A file holds a 2-byte certificate
// count, which must be 1, then a 3-byte length (not 0) and that many bytes of a DER certificate;
// a file of another form trusts nothing. The set is read when the trusted file system is set and
// again at each validation (each auto-boot and new data service), on the caller's thread: never
// inside a transfer's TLS set-up, where the HTTP file system's thread would wait for the carousel.
//
// MhegAuthTlsCertificates is the shared set; each user of it (a file system, a program) takes a
// MhegAuthTlsProvider of its own, since a provider is walked one certificate at a time.
#ifndef MHEG_HOST_MHEGAUTHTLSPROVIDER_H
#define MHEG_HOST_MHEGAUTHTLSPROVIDER_H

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

    explicit MhegAuthTlsCertificates(AnyMhegFilesystem* trusted = nullptr, unsigned readWaitMs = 30000)
        : m_trusted(trusted), m_readWaitMs(readWaitMs) {}
    // Reads the set of the file system given at construction.
    bool initialise();
    // Reads the set of the new file system (none: nothing trusted).
    void setTrustedFileSystem(AnyMhegFilesystem* trusted);
    // Reads the set again.
    void forceValidation();
    // The DER certificates as last read; never null.
    std::shared_ptr<const List> certificates();

    // "DSM://auth.tls.<n>"; empty for 0.
    static std::string path(unsigned n);
    // The certificate of a file; false for a file of another form.
    static bool parse(const unsigned char* bytes, unsigned length, std::string* der);

private:
    // Reads the files under the lock.
    void read();

    ZidadMutex m_lock;
    AnyMhegFilesystem* m_trusted;
    unsigned m_readWaitMs;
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
