#include "mheg/host/MhegAuthTlsProvider.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_auth_tls", false);

MhegAuthTlsCertificates::MhegAuthTlsCertificates(AnyMhegFilesystem* trusted, unsigned readWaitMs)
    : m_trusted(trusted), m_reader(trusted, readWaitMs), m_parser(m_reader), m_objects(m_parser, kMaxFiles) {}

bool MhegAuthTlsCertificates::initialise() {
    if (!m_readLock.isInitialised() && !m_readLock.initialise()) return false;
    if (!m_lock.isInitialised() && !m_lock.initialise()) return false;
    if (!m_reader.initialise() || !m_objects.initialise()) return false;
    forceValidation();
    return true;
}

void MhegAuthTlsCertificates::setTrustedFileSystem(AnyMhegFilesystem* trusted) {
    if (!m_lock.isInitialised()) return;
    // The old set goes at once, and again once a read of the old file system has ended.
    publish(nullptr);
    ZidadMutexLock hold(m_readLock);
    publish(nullptr);
    m_trusted = trusted;
    m_reader.setFileSystem(trusted);
    m_objects.clear();
    read();
}

void MhegAuthTlsCertificates::forceValidation() {
    if (!m_lock.isInitialised()) return;
    ZidadMutexLock hold(m_readLock);
    m_objects.forceValidation();
    read();
}

void MhegAuthTlsCertificates::read() {
    std::shared_ptr<List> list = std::make_shared<List>();
    for (unsigned n = 1; m_trusted != nullptr && n <= kMaxFiles; ++n) {
        std::string path;
        MhegAuthTls::makePath(n, path);
        MhegAuthObjectProvider::Status status = MhegAuthObjectProvider::OtherFailure;
        AnyMhegAuthObject* object = m_objects.get(path, &status);
        if (object == nullptr) {
            if (status != MhegAuthObjectProvider::ParseFailed) break;
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s is not one certificate: not trusted\n", path.c_str()));
            continue;
        }
        const MhegAuthTls* tls = dynamic_cast<const MhegAuthTls*>(object);
        bool certificate = tls != nullptr && tls->hasCertificate();
        if (certificate) list->push_back(tls->asn1());
        m_objects.release(object);
        if (!certificate) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s holds no certificate: the files after it are not read\n", path.c_str()));
            break;
        }
    }
    publish(list);
}

void MhegAuthTlsCertificates::publish(const std::shared_ptr<const List>& list) {
    ZidadMutexLock hold(m_lock);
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
