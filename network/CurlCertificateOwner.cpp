#include "network/CurlCertificateOwner.h"

namespace Curl {

bool CertificateOwner::add(X509* certificate) {
    if (certificate == nullptr) return false;
    m_certificates.push_back(certificate);
    return true;
}

void CertificateOwner::clear() {
    for (X509* certificate : m_certificates) X509_free(certificate);
    m_certificates.clear();
}

}  // namespace Curl
