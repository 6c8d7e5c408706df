// Curl::AnyCertificateProvider: the certificates a TLS connection trusts, one DER block at a time.
// Without a provider a transfer trusts no certificate at all.
#ifndef NETWORK_CURLANYCERTIFICATEPROVIDER_H
#define NETWORK_CURLANYCERTIFICATEPROVIDER_H

namespace Curl {

class AnyCertificateProvider {
public:
    struct Data {
        const unsigned char* bytes = nullptr;
        unsigned int length = 0;
    };
    // The next certificate as DER bytes; false when none is left.
    virtual bool get(Data& data) = 0;
    // Starts again at the first certificate.
    virtual void reset() = 0;
    virtual ~AnyCertificateProvider() {}
};

}  // namespace Curl

#endif
