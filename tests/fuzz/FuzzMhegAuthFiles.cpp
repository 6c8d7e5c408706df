#include "tests/fuzz/FuzzTargets.h"

#include "mheg/host/MhegAuthHash.h"
#include "mheg/host/MhegAuthSig.h"
#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegIcAccessRules.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// One file under every name; the certificate files a signature names are the same bytes.
class OneFile : public AnyMhegAuthDataProvider {
public:
    OneFile(const uint8_t* data, unsigned length) : m_bytes(data, length) {}
    const AnyDataBuffer* get(const std::string&) override { return &m_bytes; }
    void release() override {}

private:
    MhegAuthBytes m_bytes;
};

// Vouches for every hash file.
class Vouching : public AnyMhegAuthSignatureChecker {
public:
    bool check(const std::string&, const AnyDataBuffer&, std::string& signatureName) override {
        signatureName = "http://h/d/auth.sig.1";
        return true;
    }
};

}  // namespace

unsigned fuzzMhegAuthFiles(const uint8_t* data, size_t size) {
    unsigned length = size > 0xffffffu ? 0xffffffu : static_cast<unsigned>(size);
    unsigned h = 0;
    // The bytes as a server list: every entry is a URL prefix ending in "/" that names a web
    // scheme, and decides for a URL made of itself.
    MhegAuthServers servers;
    servers.parse(data, length);
    for (unsigned i = 0; i < servers.nbServers(); ++i) {
        std::string url = servers.getServerUrl(i);
        require(!url.empty() && url.back() == '/');
        require(url.find("http://") != std::string::npos || url.find("https://") != std::string::npos);
        require(url.find('\n') == std::string::npos && url.find('#') == std::string::npos);
        require(servers.getServerAccess((url + "x").c_str()) != MhegAuthServers::NotListed);
        h = h * 31u + static_cast<unsigned>(url.size());
    }
    // The bytes as a TLS certificate file: a certificate lies inside the file, after the count of
    // 1 and its length.
    OneFile file(data, length);
    MhegAuthTlsParser tlsParser(file);
    AnyMhegAuthObjectFactory::Status made;
    std::unique_ptr<AnyMhegAuthObject> tls(tlsParser.create("DSM://auth.tls.1", nullptr, &made));
    if (auto* cert = dynamic_cast<MhegAuthTls*>(tls.get())) {
        const std::string& der = cert->asn1();
        require(cert->hasCertificate() ? der.size() + 5 <= length && data[0] == 0 && data[1] == 1 : der.empty() && length < 2);
        require(der.empty() || std::memcmp(der.data(), data + 5, der.size()) == 0);
        h = h * 31u + static_cast<unsigned>(der.size());
    }
    // The bytes as a certificate file, a signature file (naming the same bytes as its
    // certificates) and a hash file: what parses holds together.
    MhegAuthCertParser certParser(file);
    MhegAuthObjectProvider certificates(certParser, 2);
    MhegAuthSigParser sigParser(file, certificates);
    MhegAuthObjectProvider signatures(sigParser, 2);
    Vouching vouching;
    MhegAuthSignedDataProvider signedData(file, vouching);
    MhegAuthHashParser hashParser(signedData, signatures);
    MhegAuthObjectProvider hashes(hashParser, 2);
    require(certificates.initialise() && signatures.initialise() && hashes.initialise());
    MhegAuthObjectProvider::Status status;
    AnyMhegAuthObject* certificate = certificates.get("DSM://auth.cert.1", &status);
    if (auto* cert = dynamic_cast<MhegAuthCert*>(certificate)) {
        require(!cert->hasCertificate() || (cert->asn1().size() + 5 <= length && cert->issuer() != nullptr));
        h = h * 31u + static_cast<unsigned>(cert->asn1().size());
    }
    certificates.release(certificate);
    AnyMhegAuthObject* signature = signatures.get("http://h/d/auth.sig.1", &status);
    if (auto* sig = dynamic_cast<MhegAuthSig*>(signature)) {
        require(sig->authCertIssuer() != nullptr && sig->authCertId() == "DSM://auth.cert.1");
        h = h * 31u + sig->value().length();
    }
    signatures.release(signature);
    AnyMhegAuthObject* object = hashes.get("http://h/d/auth.hash", &status);
    if (auto* hash = dynamic_cast<MhegAuthHash*>(object)) {
        // Items or a directory entry, never neither.
        require(hash->itemCount() > 0 || !hash->path().empty());
        for (unsigned i = 0; i < hash->itemCount(); ++i) require(hash->item(i)->digest().isValid());
        h = h * 31u + hash->itemCount();
    }
    hashes.release(object);
    return h;
}
