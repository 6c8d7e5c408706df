// The signature files "auth.sig.N" beside a hash file, and the check that trusts a hash file only
// when one of them verifies it. A signature file is one BER value:
//
//   Signature ::= SEQUENCE {
//       certificateIdentifier  AuthorityKeyIdentifier,  -- issuer and serial number, both required
//       hashSignatureAlgorithm OBJECT IDENTIFIER,       -- SHA-1 (1.3.14.3.2.26) only
//       signatureValue         BIT STRING }             -- RSA PKCS#1 v1.5 over the hash file
//
// The certificate it names must be one of the carousel's "DSM://auth.cert.N". The checker tries
// "auth.sig.1", "auth.sig.2", ... until one verifies; a missing file ends the search, one that
// does not decode, names no carousel certificate or fails the RSA check is passed over; at most
// kMaxNumberedFiles are tried.
#ifndef MHEG_HOST_MHEGAUTHSIG_H
#define MHEG_HOST_MHEGAUTHSIG_H

#include "crypto_src/x509/X509Types.h"
#include "mheg/host/MhegAuthObjects.h"

class FileReference;

// The numbered signature and certificate files tried at most (a server that answers every name
// would otherwise hold the search for good).
enum { kMaxNumberedFiles = 32 };

struct MhegSignature {
    enum { CertificateIdentifier = 1, HashSignatureAlgorithm = 2, SignatureValue = 4 };
    unsigned presence = 0;
    AuthorityKeyIdentifier certificateIdentifier;
    ASN1OBJID hashSignatureAlgorithm;
    BitString signatureValue;
};

// Reads the components in order; a sequence that ends early leaves the rest absent.
int asn1D_Signature(ASN1CTXT* ctx, MhegSignature* out, int tagging, int length);

class MhegAuthSig;

// Valid while the file is unchanged and its certificate still matches.
class MhegAuthSigValidator : public MhegAuthObjectValidator {
public:
    bool initialise(MhegAuthSig& signature, const AnyDataBuffer& data, MhegAuthObjectProvider& certificates);
    bool validate(const AnyDataBuffer& data) override;
    void forceValidation() override;
    bool certMatch();

private:
    MhegAuthSig* m_signature = nullptr;
    MhegAuthObjectProvider* m_certificates = nullptr;
};

class MhegAuthSig : public MhegAuthObjectBase {
public:
    explicit MhegAuthSig(const std::string& name) : MhegAuthObjectBase(name) {}
    const SecureStorageArrayRazidud_uint8& value() const { return m_value; }
    const std::string& authCertId() const { return m_certName; }
    const X501Name* authCertIssuer() const { return m_issuer.get(); }
    const std::string& authCertSerialNumber() const { return m_serial; }
    MhegAuthSigValidator& validator() override { return m_validator; }

    static const char* name() { return "auth.sig"; }
    // "auth.sig.<n>" in the file's source, origin and path; false (out empty) for an invalid or
    // relative reference or n = 0.
    static bool makePath(const FileReference& file, unsigned n, std::string& out);

private:
    friend class MhegAuthSigParser;
    MhegSignature m_decoded;
    std::unique_ptr<X501Name> m_issuer;
    std::string m_serial;
    std::string m_certName;
    SecureStorageArrayRazidud_uint8 m_value;
    MhegAuthSigValidator m_validator;
};

class MhegAuthSigParser : public MhegAuthParserBase {
public:
    MhegAuthSigParser(AnyMhegAuthDataProvider& data, MhegAuthObjectProvider& certificates)
        : MhegAuthParserBase(data), m_certificates(certificates) {}
    AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source) override;
    bool parseSig(const AnyDataBuffer& source, MhegAuthSig& signature);
    bool findCert(const X501Name& issuer, const std::string& serial, std::string& name);
    static bool certMatch(const MhegAuthCert& certificate, const X501Name& issuer, const std::string& serial);

private:
    MhegAuthObjectProvider& m_certificates;
};

class AnyMhegAuthSignatureChecker {
public:
    virtual bool check(const std::string& name, const AnyDataBuffer& data, std::string& signatureName) = 0;
    virtual ~AnyMhegAuthSignatureChecker() {}
};

class MhegAuthSignatureChecker : public AnyMhegAuthSignatureChecker {
public:
    MhegAuthSignatureChecker(MhegAuthObjectProvider& signatures, MhegAuthObjectProvider& certificates)
        : m_signatures(signatures), m_certificates(certificates) {}
    bool check(const std::string& name, const AnyDataBuffer& data, std::string& signatureName) override;
    static bool checkSignature(const AnyDataBuffer& data, const MhegAuthSig& signature, const MhegAuthCert& certificate);

private:
    MhegAuthObjectProvider& m_signatures;
    MhegAuthObjectProvider& m_certificates;
};

// The bytes of a file, handed out only after a signature verified them.
class MhegAuthSignedDataProvider : public AnyMhegAuthDataProvider {
public:
    MhegAuthSignedDataProvider(AnyMhegAuthDataProvider& data, AnyMhegAuthSignatureChecker& checker) : m_data(data), m_checker(checker) {}
    const AnyDataBuffer* getWithSignature(const std::string& name, std::string& signatureName);
    const AnyDataBuffer* get(const std::string& name) override {
        std::string ignored;
        return getWithSignature(name, ignored);
    }
    void release() override { m_buffer.m_bytes.clear(); }

private:
    class Buffer : public AnyDataBuffer {
    public:
        const unsigned char* buffer() const override { return reinterpret_cast<const unsigned char*>(m_bytes.data()); }
        unsigned size() const override { return static_cast<unsigned>(m_bytes.size()); }
        std::string m_bytes;
    };
    AnyMhegAuthDataProvider& m_data;
    AnyMhegAuthSignatureChecker& m_checker;
    Buffer m_buffer;
};

#endif
