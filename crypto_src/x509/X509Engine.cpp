/*
 * Turns certificate bytes into a decoded record and answers questions about its names, serial
 * number and RSA key. load decodes into a local record and publishes it only on success; the two
 * X501Name objects then refer into that record. publicKey runs a second decode, over the key bits
 * stored by the first. Loading checks structure only, neither the signature nor the validity
 * dates.
 */
#include "crypto_src/x509/X509Engine.h"

#include <cstring>

namespace {

size_t textLength(const std::string& text) {
    size_t zero = text.find('\0');
    return zero == std::string::npos ? text.size() : zero;
}

bool sameEntry(const AttributeTypeAndValue& a, const AttributeTypeAndValue& b) {
    size_t n = textLength(a.value.text);
    return ASN1ObjectId::compare(a.type, b.type) && a.value.kind == b.value.kind && n == textLength(b.value.text) &&
           std::memcmp(a.value.text.data(), b.value.text.data(), n) == 0;
}

}  // namespace

// The test is one-way: {A} compared with {A, B} is true, {A, B} with {A} is false. Two equal
// entries here may both be met by a single entry there.
bool X501Name::compare(const X501Name& other) const {
    for (const RelativeDistinguishedName& rdn : m_sequence.rdns) {
        for (const AttributeTypeAndValue& entry : rdn.entries) {
            bool found = false;
            for (const RelativeDistinguishedName& theirs : other.m_sequence.rdns) {
                for (const AttributeTypeAndValue& candidate : theirs.entries) {
                    if (sameEntry(entry, candidate)) {
                        found = true;
                        break;
                    }
                }
                if (found) break;
            }
            if (!found) return false;
        }
    }
    return true;
}

bool X501Name::getTypeAndValue(int index, AttributeTypeAndValue& out) const {
    if (index < 0) return false;
    for (const RelativeDistinguishedName& rdn : m_sequence.rdns) {
        // index shrinks by the size of each group passed: with groups of 1, 2 and 1 entries, index
        // 2 becomes 1 and picks the second entry of the second group.
        if (static_cast<size_t>(index) < rdn.entries.size()) {
            out = rdn.entries[size_t(index)];
            return true;
        }
        index -= static_cast<int>(rdn.entries.size());
    }
    return false;
}

bool X509Engine::load(const unsigned char* data, unsigned length) {
    clear();
    // The decoding context counts in int, so longer input could not be indexed.
    if (data == nullptr || length == 0 || length > 0x7fffffffu) return false;
    ASN1CTXT ctx;
    rtInitContext(&ctx);
    ASN1TAG tag = 0;
    int outer = 0;
    std::unique_ptr<Certificate> certificate(new Certificate);
    int status = xd_setp(&ctx, data, static_cast<int>(length), &tag, &outer);
    if (status == ASN_OK) status = asn1D_Certificate(&ctx, certificate.get(), ASN1EXPL, 0);
    // One whole certificate, nothing after it.
    bool whole = status == ASN_OK && ctx.byteIndex == static_cast<int>(length);
    xu_freeall(&ctx);
    if (!whole) return false;
    // Ownership moves before the names are built, because they keep references into the record
    // m_certificate owns.
    m_certificate = std::move(certificate);
    m_issuer.reset(new X501Name(m_certificate->tbsCertificate.issuer));
    m_serial.bytes = m_certificate->tbsCertificate.serialNumber;
    m_subject.reset(new X501Name(m_certificate->tbsCertificate.subject));
    return true;
}

void X509Engine::clear() {
    // The names go before the certificate they refer to.
    m_subject.reset();
    m_issuer.reset();
    m_serial.bytes.clear();
    m_certificate.reset();
}

bool X509Engine::publicKey(SecureStorageArrayRazidud_uint8& modulus, SecureStorageArrayRazidud_uint8& exponent) const {
    if (!m_certificate) return false;
    const BitString& key = m_certificate->tbsCertificate.subjectPublicKeyInfo.subjectPublicKey;
    unsigned bytes = key.bits / 8;
    if (bytes == 0 || bytes > key.bytes.size()) return false;
    ASN1CTXT ctx;
    rtInitContext(&ctx);
    RSAPublicKey decoded;
    int status = xd_setp(&ctx, reinterpret_cast<const uint8_t*>(key.bytes.data()), static_cast<int>(bytes), nullptr, nullptr);
    // The algorithm identifier is not consulted: the key counts as RSA when its bits decode as a
    // SEQUENCE starting with two INTEGERs.
    if (status == ASN_OK) status = asn1D_RSAPublicKey(&ctx, &decoded, ASN1EXPL, 0);
    xu_freeall(&ctx);
    if (status != ASN_OK) return false;
    // If the second copy fails, modulus is already filled, so the outputs count only when the
    // result is true.
    return modulus.assign(decoded.modulus.data(), unsigned(decoded.modulus.size())) &&
           exponent.assign(decoded.publicExponent.data(), unsigned(decoded.publicExponent.size()));
}
