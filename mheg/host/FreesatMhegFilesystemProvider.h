// FreesatMhegFilesystemProvider: the file systems of the UK HD profile with interaction channel:
// the carousel ("DSM:") and CI ("CI:") file systems, the interaction channel's HTTP file system
// ("http:", "https:") behind the authenticated one that the engine is given for those sources,
// and the hybrid file system ("hybrid:") over them all. The authenticated file system reads hash
// and signature files from the HTTP file system and certificates from this provider's carousel;
// HTTPS trusts the certificates given (the carousel's "DSM://auth.tls.N").
//
// Serves nothing until initialise has succeeded; it then stays initialised.
#ifndef MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_FREESATMHEGFILESYSTEMPROVIDER_H

#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/AuthenticatedMhegFilesystem.h"
#include "mheg/host/CIMhegFilesystem.h"
#include "mheg/host/DsmccMhegFilesystem.h"
#include "mheg/host/HttpMhegFilesystem.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegAuthTlsProvider.h"

#include <memory>

class DsmccInterface;
class MhegAutoBootPublisher;
class MhegIcAccessRules;

class FreesatMhegFilesystemProvider : public AnyMhegFilesystemProvider {
public:
    // Without TLS certificates HTTPS trusts nothing.
    FreesatMhegFilesystemProvider(DsmccInterface& dsmcc, MhegAutoBootPublisher& publisher, MhegIcAccessRules& accessRules,
                                  MhegAuthTlsCertificates* tlsCertificates,
                                  unsigned readWaitMs = MhegSynchronousFileOpener::kWaitMs);
    ~FreesatMhegFilesystemProvider() override;

    // The HTTP, then the authenticated, then the hybrid file system; stops at the first failure.
    bool initialise() override;
    AnyMhegFilesystem* getFilesystem(const FileReference& reference) override;
    AnyMhegFilesystem* getHybridFilesystem() override { return m_initialised ? &m_hybrid : nullptr; }

    DsmccMhegFilesystem& carousel() { return m_dsmcc; }
    HttpMhegFilesystem& http() { return m_http; }
    AuthenticatedMhegFilesystem& authenticated() { return *m_authenticated; }
    HybridMhegFilesystem& hybrid() { return m_hybrid; }

private:
    FreesatMhegFilesystemProvider(const FreesatMhegFilesystemProvider&) = delete;
    FreesatMhegFilesystemProvider& operator=(const FreesatMhegFilesystemProvider&) = delete;

    DsmccMhegFilesystem m_dsmcc;
    CIMhegFilesystem m_ci;
    std::unique_ptr<MhegAuthTlsProvider> m_tls;
    HttpMhegFilesystem m_http;
    std::unique_ptr<AuthenticatedMhegFilesystem> m_authenticated;
    HybridMhegFilesystem m_hybrid;
    bool m_httpReady = false;
    bool m_initialised = false;
};

#endif
