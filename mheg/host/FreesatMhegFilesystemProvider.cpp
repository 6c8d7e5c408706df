#include "mheg/host/FreesatMhegFilesystemProvider.h"

#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_fs_freesat", false);

FreesatMhegFilesystemProvider::FreesatMhegFilesystemProvider(DsmccInterface& dsmcc, MhegAutoBootPublisher& publisher,
                                                             MhegIcAccessRules& accessRules, MhegAuthTlsCertificates* tlsCertificates,
                                                             unsigned readWaitMs)
    : m_dsmcc(dsmcc), m_tls(tlsCertificates != nullptr ? new MhegAuthTlsProvider(*tlsCertificates) : nullptr),
      m_http(m_tls.get(), accessRules),
      m_authenticated(new AuthenticatedMhegFilesystem(&publisher, m_http, m_dsmcc, accessRules, readWaitMs)), m_hybrid(publisher) {}

// The members go in reverse order: the hybrid file system (whose requests use the others), the
// authenticated one (whose requests use the HTTP file system), the HTTP one, then the carousel's.
FreesatMhegFilesystemProvider::~FreesatMhegFilesystemProvider() = default;

bool FreesatMhegFilesystemProvider::initialise() {
    if (m_initialised) return true;
    // The HTTP file system starts once (a second initialise stops it).
    if (!m_httpReady) m_httpReady = m_http.initialise();
    const char* failed = !m_httpReady                     ? "HttpMhegFilesystem"
                         : !m_authenticated->initialise() ? "AuthenticatedMhegFilesystem"
                         : !m_hybrid.initialise()         ? "HybridMhegFilesystem"
                                                          : nullptr;
    if (failed != nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("file systems not initialised: %s failed\n", failed));
        return false;
    }
    m_initialised = true;
    return true;
}

AnyMhegFilesystem* FreesatMhegFilesystemProvider::getFilesystem(const FileReference& reference) {
    if (!m_initialised) return nullptr;
    const char* source = reference.source().c_str();
    if (m_hybrid.isSourceSupported(source)) return &m_hybrid;
    if (std::strcmp(source, "http:") == 0 || std::strcmp(source, "https:") == 0) return m_authenticated.get();
    if (m_dsmcc.isSourceSupported(source)) return &m_dsmcc;
    if (m_ci.isSourceSupported(source)) return &m_ci;
    return nullptr;
}
