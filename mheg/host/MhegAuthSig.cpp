#include "mheg/host/MhegAuthSig.h"

#include "crypto_src/RSAEngine.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_auth_sig", false);
static QuoltTracer s_checkerTracer("mheg_auth_sig_checker", false);

namespace {

const char kModule[] = "mheg/host/Signature";

int failed(ASN1CTXT* ctx, int status, int line) {
    rtErrAddStrParm(&ctx->errInfo, kModule);
    rtErrAddIntParm(&ctx->errInfo, line);
    return status;
}

// SHA-1: 1.3.14.3.2.26.
bool isSha1(const ASN1OBJID& id) {
    ASN1OBJID sha1;
    const uint32_t arcs[] = {1, 3, 14, 3, 2, 26};
    sha1.numids = 6;
    for (unsigned i = 0; i < 6; ++i) sha1.subid[i] = arcs[i];
    return ASN1ObjectId::compare(id, sha1);
}

}  // namespace

int asn1D_Signature(ASN1CTXT* ctx, MhegSignature* out, int tagging, int length) {
    const ASN1TAG sequence = TM_UNIV | TM_CONS | ASN_ID_SEQ;
    out->presence = 0;
    int status = ASN_OK;
    if (tagging == ASN1EXPL) status = xd_match(ctx, sequence, &length, XM_ADVANCE);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    if (length < 0 && length != ASN_K_INDEFLEN) return failed(ctx, ASN_E_INVLEN, __LINE__);
    ASN1CCB ccb;
    xu_openElement(ctx, &ccb, length);
    if (!xd_chkend(ctx, &ccb)) {
        status = asn1D_AuthorityKeyIdentifier(ctx, &out->certificateIdentifier, ASN1EXPL, 0);
        if (status != ASN_OK) return failed(ctx, status, __LINE__);
        out->presence |= MhegSignature::CertificateIdentifier;
    }
    if (!xd_chkend(ctx, &ccb)) {
        status = asn1D_ObjectIdentifier(ctx, &out->hashSignatureAlgorithm, ASN1EXPL, 0);
        if (status != ASN_OK) return failed(ctx, status, __LINE__);
        out->presence |= MhegSignature::HashSignatureAlgorithm;
    }
    if (!xd_chkend(ctx, &ccb)) {
        status = asn1D_BitString(ctx, &out->signatureValue, ASN1EXPL, 0);
        if (status != ASN_OK) return failed(ctx, status, __LINE__);
        out->presence |= MhegSignature::SignatureValue;
    }
    // Components of a later version are passed over.
    while (!xd_chkend(ctx, &ccb)) {
        status = xd_NextElement(ctx);
        if (status != ASN_OK) return failed(ctx, status, __LINE__);
    }
    status = xu_closeElement(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// ---- MhegAuthSig ----

bool MhegAuthSig::makePath(const FileReference& file, unsigned n, std::string& out) {
    out.clear();
    if (!file.isValid() || file.isRelative() || n == 0) return false;
    out = FileReference(file.source(), file.origin(), file.path(false), std::string(name()) + "." + std::to_string(n)).asString();
    return true;
}

// ---- MhegAuthSigValidator ----

bool MhegAuthSigValidator::initialise(MhegAuthSig& signature, const AnyDataBuffer& data, MhegAuthObjectProvider& certificates) {
    if (!MhegAuthObjectValidator::initialise(signature.id(), data)) return false;
    m_signature = &signature;
    m_certificates = &certificates;
    return true;
}

bool MhegAuthSigValidator::certMatch() {
    if (m_signature == nullptr || m_certificates == nullptr || m_signature->authCertIssuer() == nullptr) return false;
    AnyMhegAuthObject* object = m_certificates->get(m_signature->authCertId(), nullptr);
    const MhegAuthCert* certificate = dynamic_cast<const MhegAuthCert*>(object);
    bool matches = certificate != nullptr &&
                   MhegAuthSigParser::certMatch(*certificate, *m_signature->authCertIssuer(), m_signature->authCertSerialNumber());
    m_certificates->release(object);
    return matches;
}

bool MhegAuthSigValidator::validate(const AnyDataBuffer& data) {
    return m_signature != nullptr && m_certificates != nullptr && isUnchanged(data) && certMatch();
}

void MhegAuthSigValidator::forceValidation() {
    MhegAuthObjectValidator::forceValidation();
    if (m_signature != nullptr && m_certificates != nullptr) m_certificates->forceValidation(m_signature->authCertId());
}

// ---- MhegAuthSigParser ----

AnyMhegAuthObject* MhegAuthSigParser::createObject(const std::string& name, const AnyDataBuffer& data) {
    std::unique_ptr<MhegAuthSig> signature(new MhegAuthSig(name));
    if (!signature->m_validator.initialise(*signature, data, m_certificates)) return nullptr;
    if (!parseSig(data, *signature)) return nullptr;
    return signature.release();
}

bool MhegAuthSigParser::parseSig(const AnyDataBuffer& data, MhegAuthSig& signature) {
    if (data.buffer() == nullptr || data.size() == 0 || data.size() > 0x7fffffffu) return false;
    ASN1CTXT ctx;
    rtInitContext(&ctx);
    ASN1TAG tag = 0;
    int outer = 0;
    MhegSignature& decoded = signature.m_decoded;
    int status = xd_setp(&ctx, data.buffer(), static_cast<int>(data.size()), &tag, &outer);
    if (status == ASN_OK) status = asn1D_Signature(&ctx, &decoded, ASN1EXPL, 0);
    bool whole = status == ASN_OK && ctx.byteIndex == static_cast<int>(data.size());
    xu_freeall(&ctx);
    if (!whole) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s does not decode (%d)\n", signature.id().c_str(), status));
        return false;
    }
    if (!(decoded.presence & MhegSignature::HashSignatureAlgorithm) || !isSha1(decoded.hashSignatureAlgorithm)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: not a SHA-1 signature\n", signature.id().c_str()));
        return false;
    }
    const AuthorityKeyIdentifier& identifier = decoded.certificateIdentifier;
    if (!(decoded.presence & MhegSignature::CertificateIdentifier) || !(decoded.presence & MhegSignature::SignatureValue) ||
        !(identifier.presence & AuthorityKeyIdentifier::AuthorityCertIssuer) ||
        !(identifier.presence & AuthorityKeyIdentifier::AuthorityCertSerialNumber))
        return false;
    const RDNSequence* issuer = nullptr;
    for (const GeneralName& name : identifier.authorityCertIssuer) {
        if (name.kind == GeneralName::DirectoryName) {
            issuer = &name.directoryName;
            break;
        }
    }
    if (issuer == nullptr) return false;
    std::unique_ptr<X501Name> issuerName(new X501Name(*issuer));
    std::string certificateName;
    if (!findCert(*issuerName, identifier.authorityCertSerialNumber, certificateName)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s names no carousel certificate\n", signature.id().c_str()));
        return false;
    }
    const std::string& value = decoded.signatureValue.bytes;
    if (value.empty() || !signature.m_value.assign(value.data(), unsigned(decoded.signatureValue.bits / 8))) return false;
    signature.m_issuer = std::move(issuerName);
    signature.m_serial = identifier.authorityCertSerialNumber;
    signature.m_certName = certificateName;
    return true;
}

bool MhegAuthSigParser::certMatch(const MhegAuthCert& certificate, const X501Name& issuer, const std::string& serial) {
    const X501Name* theirs = certificate.issuer();
    const AnyDataBuffer& number = certificate.serialNumber();
    return theirs != nullptr && theirs->compare(issuer) && number.size() == serial.size() &&
           (serial.empty() || std::memcmp(number.buffer(), serial.data(), serial.size()) == 0);
}

bool MhegAuthSigParser::findCert(const X501Name& issuer, const std::string& serial, std::string& name) {
    for (unsigned n = 1; n <= kMaxNumberedFiles; ++n) {
        std::string path;
        if (!MhegAuthCert::makePath(n, path)) return false;
        MhegAuthObjectProvider::Status status = MhegAuthObjectProvider::OtherFailure;
        AnyMhegAuthObject* object = m_certificates.get(path, &status);
        if (object == nullptr) {
            if (status == MhegAuthObjectProvider::NoData) return false;
            continue;
        }
        const MhegAuthCert* certificate = dynamic_cast<const MhegAuthCert*>(object);
        bool matches = certificate != nullptr && certMatch(*certificate, issuer, serial);
        m_certificates.release(object);
        if (matches) {
            name = path;
            return true;
        }
    }
    return false;
}

// ---- MhegAuthSignatureChecker ----

bool MhegAuthSignatureChecker::checkSignature(const AnyDataBuffer& data, const MhegAuthSig& signature, const MhegAuthCert& certificate) {
    SecureStorageArrayRazidud_uint8 modulus, exponent, value;
    if (!certificate.publicKey(modulus, exponent)) return false;
    if (!value.assign(signature.value().data(), signature.value().length())) return false;
    RSAEngine rsa;
    return rsa.verify(modulus, exponent, data.buffer(), data.size(), value, RSAEngine::PKCS1_SHA1);
}

bool MhegAuthSignatureChecker::check(const std::string& name, const AnyDataBuffer& data, std::string& signatureName) {
    FileReference file(name);
    for (unsigned n = 1; n <= kMaxNumberedFiles; ++n) {
        std::string path;
        if (!MhegAuthSig::makePath(file, n, path)) return false;
        MhegAuthObjectProvider::Status status = MhegAuthObjectProvider::OtherFailure;
        AnyMhegAuthObject* object = m_signatures.get(path, &status);
        if (object == nullptr) {
            if (status == MhegAuthObjectProvider::NoData) {
                signatureName.clear();
                return false;
            }
            continue;
        }
        const MhegAuthSig* signature = dynamic_cast<const MhegAuthSig*>(object);
        AnyMhegAuthObject* certObject = signature != nullptr ? m_certificates.get(signature->authCertId(), nullptr) : nullptr;
        const MhegAuthCert* certificate = dynamic_cast<const MhegAuthCert*>(certObject);
        bool verified = certificate != nullptr && checkSignature(data, *signature, *certificate);
        m_certificates.release(certObject);
        m_signatures.release(object);
        if (verified) {
            signatureName = path;
            return true;
        }
        trace_output(&s_checkerTracer, 3, 1, 0, trace_string("%s does not verify %s\n", path.c_str(), name.c_str()));
    }
    signatureName.clear();
    return false;
}

// ---- MhegAuthSignedDataProvider ----

const AnyDataBuffer* MhegAuthSignedDataProvider::getWithSignature(const std::string& name, std::string& signatureName) {
    m_buffer.m_bytes.clear();
    signatureName.clear();
    const AnyDataBuffer* data = m_data.get(name);
    if (data != nullptr && data->buffer() != nullptr) m_buffer.m_bytes.assign(reinterpret_cast<const char*>(data->buffer()), data->size());
    m_data.release();
    if (data == nullptr || m_buffer.m_bytes.empty()) return nullptr;
    if (m_checker.check(name, m_buffer, signatureName)) return &m_buffer;
    m_buffer.m_bytes.clear();
    signatureName.clear();
    return nullptr;
}
