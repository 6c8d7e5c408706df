#include "mheg/host/MhegAuthTlsProvider.h"

#include "mheg/host/MhegAuthObjects.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_auth_tls", false);

std::string MhegAuthTlsCertificates::path(unsigned n) { return n == 0 ? std::string() : "DSM://auth.tls." + std::to_string(n); }

bool MhegAuthTlsCertificates::parse(const unsigned char* bytes, unsigned length, std::string* der) {
    if (bytes == nullptr || length < 5 || der == nullptr) return false;
    unsigned count = (unsigned(bytes[0]) << 8) | bytes[1];
    unsigned size = (unsigned(bytes[2]) << 16) | (unsigned(bytes[3]) << 8) | bytes[4];
    if (count != 1 || size == 0 || size > length - 5) return false;
    der->assign(reinterpret_cast<const char*>(bytes + 5), size);
    return true;
}

bool MhegAuthTlsCertificates::initialise() {
    if (!m_lock.isInitialised() && !m_lock.initialise()) return false;
    forceValidation();
    return true;
}

void MhegAuthTlsCertificates::setTrustedFileSystem(AnyMhegFilesystem* trusted) {
    if (!m_lock.isInitialised()) return;
    ZidadMutexLock hold(m_lock);
    m_trusted = trusted;
    read();
}

void MhegAuthTlsCertificates::forceValidation() {
    if (!m_lock.isInitialised()) return;
    ZidadMutexLock hold(m_lock);
    read();
}

void MhegAuthTlsCertificates::read() {
    std::shared_ptr<List> list = std::make_shared<List>();
    MhegAuthObjectReader reader(m_trusted, m_readWaitMs);
    for (unsigned n = 1; m_trusted != nullptr && n <= kMaxFiles && reader.initialise(); ++n) {
        const AnyDataBuffer* file = reader.get(path(n));
        if (file == nullptr) break;
        std::string der;
        if (parse(file->buffer(), file->size(), &der)) {
            list->push_back(der);
        } else {
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s is no certificate file: not trusted\n", path(n).c_str()));
        }
    }
    m_list = list;
}

std::shared_ptr<const MhegAuthTlsCertificates::List> MhegAuthTlsCertificates::certificates() {
    static const std::shared_ptr<const List> none = std::make_shared<List>();
    if (!m_lock.isInitialised()) return none;
    ZidadMutexLock hold(m_lock);
    return m_list ? m_list : none;
}

void MhegAuthTlsProvider::reset() {
    m_list = m_certificates.certificates();
    m_next = 0;
}

bool MhegAuthTlsProvider::get(Data& data) {
    if (!m_list || m_next >= m_list->size()) return false;
    const std::string& der = (*m_list)[m_next++];
    data.bytes = reinterpret_cast<const unsigned char*>(der.data());
    data.length = static_cast<unsigned>(der.size());
    return true;
}
