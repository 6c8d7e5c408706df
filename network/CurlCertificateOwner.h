// Curl::CertificateOwner: the trusted certificates of one TLS connection set-up, owned.
#ifndef NETWORK_CURLCERTIFICATEOWNER_H
#define NETWORK_CURLCERTIFICATEOWNER_H

#include <openssl/x509.h>
#include <vector>

namespace Curl {

class CertificateOwner {
public:
    CertificateOwner() = default;
    ~CertificateOwner() { clear(); }
    CertificateOwner(const CertificateOwner&) = delete;
    CertificateOwner& operator=(const CertificateOwner&) = delete;

    // Keeps a non-null certificate (true); false for null.
    bool add(X509* certificate);
    // The certificate at index, null beyond the end.
    X509* get(unsigned index) const { return index < m_certificates.size() ? m_certificates[index] : nullptr; }
    unsigned size() const { return static_cast<unsigned>(m_certificates.size()); }
    // Frees every certificate.
    void clear();

private:
    std::vector<X509*> m_certificates;
};

}  // namespace Curl

#endif
