/*
 * Decodes the ASN.1 structures of an X.509 certificate, and a few extension and key types, by
 * recursive descent over one shared ASN1CTXT whose byteIndex moves forward as elements are read.
 * Constructed types follow one pattern: begin opens the element, child decoders run in the order
 * of the fields while the status is ASN_OK, and end closes it. With ASN1EXPL a decoder reads its
 * own tag and length; with ASN1IMPL the caller has consumed them and passes the content length. A
 * failure stops the descent and is returned unchanged through the callers, so output is meaningful
 * only after ASN_OK.
 */
#include "crypto_src/x509/X509Types.h"

#include <openssl/crypto.h>

namespace {

const char kModule[] = "crypto_src/x509/xFiveOhNine";
const char kKeyModule[] = "crypto_src/x509/RSAPublicKey";

const ASN1TAG kSequence = TM_UNIV | TM_CONS | ASN_ID_SEQ;
const ASN1TAG kSet = TM_UNIV | TM_CONS | ASN_ID_SET;
const ASN1TAG kBoolean = TM_UNIV | ASN_ID_BOOL;
const ASN1TAG kInteger = TM_UNIV | ASN_ID_INT;
const ASN1TAG kBitString = TM_UNIV | 3;
const ASN1TAG kOctetString = TM_UNIV | ASN_ID_OCTSTR;
const ASN1TAG kObjectId = TM_UNIV | 6;
// Explicit tags wrap a complete inner element and are therefore constructed; the two unique
// identifiers are tagged implicitly and expected in primitive form.
const ASN1TAG kVersionTag = TM_CTXT | TM_CONS | 0;
const ASN1TAG kIssuerIdTag = TM_CTXT | TM_PRIM | 1;
const ASN1TAG kSubjectIdTag = TM_CTXT | TM_PRIM | 2;
const ASN1TAG kExtensionsTag = TM_CTXT | TM_CONS | 3;
// Far more elements than any certificate has: a list beyond it is refused.
const size_t kMaxElements = 4096;

// Records the failure with the module and the line, and gives it back.
int failed(ASN1CTXT* ctx, int status, int line, const char* module = kModule) {
    rtErrAddStrParm(&ctx->errInfo, module);
    rtErrAddIntParm(&ctx->errInfo, line);
    return status;
}

// With explicit tagging the length read from the input replaces the caller's; otherwise the header
// is already consumed and the caller's length stands.
int header(ASN1CTXT* ctx, ASN1TAG tag, int tagging, int* length) {
    if (tagging == ASN1EXPL) return xd_match(ctx, tag, length, XM_ADVANCE);
    return ASN_OK;
}

// The content bytes of a primitive value (definite length only).
int primitive(ASN1CTXT* ctx, ASN1TAG tag, int tagging, int length, std::string* out) {
    int status = header(ctx, tag, tagging, &length);
    if (status != ASN_OK) return status;
    // The length is compared with what remains instead of being added to byteIndex, so a huge
    // length cannot overflow the sum. An indefinite length is negative and is refused here too.
    if (length < 0 || length > ctx->length - ctx->byteIndex) return ASN_E_INVLEN;
    out->assign(reinterpret_cast<const char*>(ctx->buffer + ctx->byteIndex), size_t(length));
    ctx->byteIndex += length;
    return ASN_OK;
}

// Opens a constructed element and records its extent in ccb, which more and end need afterwards.
// Unlike primitive it lets the indefinite length through, since the end of such an element is
// found while reading.
int begin(ASN1CTXT* ctx, ASN1TAG tag, int tagging, int length, ASN1CCB* ccb) {
    int status = header(ctx, tag, tagging, &length);
    if (status != ASN_OK) return status;
    if (length < 0 && length != ASN_K_INDEFLEN) return ASN_E_INVLEN;
    xu_openElement(ctx, ccb, length);
    return ASN_OK;
}

bool more(ASN1CTXT* ctx, ASN1CCB* ccb) { return !xd_chkend(ctx, ccb); }

// Closes the element; components of a later version that were not read are passed over.
int end(ASN1CTXT* ctx, ASN1CCB* ccb) {
    // An indefinite length gives no position to jump to, so the remaining elements are skipped one
    // by one until the end marker.
    while (ccb->len == ASN_K_INDEFLEN && more(ctx, ccb)) {
        int status = xd_NextElement(ctx);
        if (status != ASN_OK) return status;
    }
    // With a definite length one jump is enough: content starting at 4 with length 100 and read up
    // to 60 continues at 104.
    if (ccb->len != ASN_K_INDEFLEN && ctx->byteIndex - ccb->start < ccb->len) ctx->byteIndex = ccb->start + ccb->len;
    return xu_closeElement(ctx, ccb);
}

// Looks at the next tag without consuming it, so that optional fields and choices can be decided
// before a decoder matches the tag. An unreadable tag comes back as 0xFFFF, which sends callers
// down their absent or refused branch.
ASN1TAG peek(ASN1CTXT* ctx) {
    ASN1TAG tag = 0;
    int length = 0;
    if (xd_tag_len(ctx, &tag, &length, 0) != ASN_OK) return 0xFFFF;
    return tag;
}

// Decodes the base-128 arcs of an OBJECT IDENTIFIER: seven bits per byte, with the top bit set on
// all but an arc's last byte. Bytes 0x86 0x48 give 6 * 128 + 72 = 840.
int objectId(ASN1CTXT* ctx, ASN1OBJID* out) {
    std::string bytes;
    int status = primitive(ctx, kObjectId, ASN1EXPL, 0, &bytes);
    if (status != ASN_OK) return status;
    // A final byte with its top bit set would leave the last arc unfinished.
    if (bytes.empty() || (static_cast<uint8_t>(bytes.back()) & 0x80) != 0) return ASN_E_INVLEN;
    out->numids = 0;
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        value = (value << 7) | (b & 0x7f);
        // Checked after every byte, so value is below 2^32 before each shift and the 64-bit
        // variable cannot overflow.
        if (value > 0xffffffffull) return ASN_E_INVLEN;
        if (b & 0x80) continue;
        if (out->numids == 0) {
            // The first encoded number holds two arcs as first * 40 + second. Only 0 and 1 limit
            // the second arc to 39, so anything from 80 up belongs to 2: 42 gives 1.2, and 85
            // gives 2.5.
            uint32_t first = value < 80 ? uint32_t(value / 40) : 2;
            out->subid[out->numids++] = first;
            out->subid[out->numids++] = uint32_t(value - first * 40);
        } else {
            if (out->numids >= ASN1OBJID::kMaxArcs) return ASN_E_SEQOVFLW;
            out->subid[out->numids++] = uint32_t(value);
        }
        value = 0;
    }
    return ASN_OK;
}

int bitString(ASN1CTXT* ctx, ASN1TAG tag, int tagging, int length, BitString* out) {
    std::string bytes;
    int status = primitive(ctx, tag, tagging, length, &bytes);
    if (status != ASN_OK) return status;
    // The first content byte counts the unused bits at the end, 0 to 7. When it stands alone there
    // are no bits to leave unused, so it must be 0.
    if (bytes.empty() || static_cast<uint8_t>(bytes[0]) > 7 || (bytes.size() == 1 && bytes[0] != 0)) return ASN_E_INVLEN;
    // With an unused count of 3 and two data bytes, bits is 2 * 8 - 3 = 13. bytes keeps both data
    // bytes whole.
    out->bits = unsigned(bytes.size() - 1) * 8 - static_cast<uint8_t>(bytes[0]);
    out->bytes = bytes.substr(1);
    return ASN_OK;
}

// An INTEGER as its big-endian magnitude (the sign byte of a positive value dropped).
int bigInteger(ASN1CTXT* ctx, int tagging, int length, std::string* out) {
    int status = primitive(ctx, kInteger, tagging, length, out);
    if (status != ASN_OK) return status;
    if (out->empty()) return ASN_E_INVLEN;
    // The zero goes only if the next byte has its top bit set: 00 80 becomes 80, while 00 7F and a
    // single 00 stay as they are.
    if (out->size() > 1 && (*out)[0] == 0 && (static_cast<uint8_t>((*out)[1]) & 0x80) != 0) out->erase(0, 1);
    return ASN_OK;
}

// A SEQUENCE OF at least one element (SIZE (1..MAX)), at most kMaxElements.
template <typename T>
int nonEmptyList(ASN1CTXT* ctx, std::vector<T>* out, int tagging, int length, int (*decode)(ASN1CTXT*, T*, int, int)) {
    ASN1CCB ccb;
    out->clear();
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    while (status == ASN_OK && more(ctx, &ccb)) {
        // Checked before the vector grows, so input with countless tiny elements cannot drive
        // memory use beyond the limit.
        if (out->size() >= kMaxElements) return ASN_E_SEQOVFLW;
        out->emplace_back();
        status = decode(ctx, &out->back(), ASN1EXPL, 0);
    }
    // Only a list that ended normally is tested for emptiness; an earlier decoding error keeps its
    // own status.
    if (status == ASN_OK && out->empty()) status = ASN_E_CONSVIO;
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status;
}

}  // namespace

bool ASN1ObjectId::compare(const ASN1OBJID& a, const ASN1OBJID& b) {
    // Differing arc counts settle it first, so 2.5 does not equal 2.5.4 although it is a prefix.
    if (a.numids != b.numids) return false;
    // The second bound keeps the reads inside subid whatever numids says.
    for (uint32_t i = 0; i < a.numids && i < ASN1OBJID::kMaxArcs; ++i)
        if (a.subid[i] != b.subid[i]) return false;
    return true;
}

// Wipes the key bytes before the strings release their memory. The guards are there because an
// empty string has no content to cleanse.
RSAPublicKey::~RSAPublicKey() {
    if (!modulus.empty()) OPENSSL_cleanse(&modulus[0], modulus.size());
    if (!publicExponent.empty()) OPENSSL_cleanse(&publicExponent[0], publicExponent.size());
}

// Reads the three parts in their fixed order: the signed content, the signature algorithm, the
// signature bits. Bytes after the certificate are not looked at here; X509Engine::load compares
// byteIndex with the input length for that.
int asn1D_Certificate(ASN1CTXT* ctx, Certificate* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = asn1D_TBSCertificate(ctx, &out->tbsCertificate, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_AlgorithmIdentifier(ctx, &out->signatureAlgorithm, ASN1EXPL, 0);
    if (status == ASN_OK) status = bitString(ctx, kBitString, ASN1EXPL, 0, &out->signature);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

int asn1D_TBSCertificate(ASN1CTXT* ctx, TBSCertificate* out, int tagging, int length) {
    // Taken before the header is read, so with explicit tagging position and length span the
    // complete encoding, tag and length bytes included. That is the range a certificate signature
    // is computed over.
    out->position = ctx->byteIndex;
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    // The version field is optional and defaults to 0, which means v1; v3 is encoded as 2.
    out->version = 0;
    if (peek(ctx) == kVersionTag) {
        ASN1CCB version;
        status = begin(ctx, kVersionTag, ASN1EXPL, 0, &version);
        if (status == ASN_OK) status = asn1D_Version(ctx, &out->version, ASN1EXPL, 0);
        if (status == ASN_OK) status = end(ctx, &version);
        if (status != ASN_OK) return failed(ctx, status, __LINE__);
    }
    status = asn1D_CertificateSerialNumber(ctx, &out->serialNumber, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_AlgorithmIdentifier(ctx, &out->signature, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_Name(ctx, &out->issuer, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_Validity(ctx, &out->validity, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_Name(ctx, &out->subject, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_SubjectPublicKeyInfo(ctx, &out->subjectPublicKeyInfo, ASN1EXPL, 0);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    out->presence = 0;
    // The optional tail is driven by the tags found, not by a fixed order. The presence bits let
    // each field be read once; any other tag leaves the loop, and end passes over what remains.
    while (status == ASN_OK && more(ctx, &ccb)) {
        ASN1TAG tag = peek(ctx);
        if (tag == kIssuerIdTag && !(out->presence & TBSCertificate::IssuerUniqueId)) {
            // The context tag travels in the length argument; asn1D_UniqueIdentifier explains this
            // convention.
            status = asn1D_UniqueIdentifier(ctx, &out->issuerUniqueId, ASN1EXPL, kIssuerIdTag);
            out->presence |= TBSCertificate::IssuerUniqueId;
        } else if (tag == kSubjectIdTag && !(out->presence & TBSCertificate::SubjectUniqueId)) {
            status = asn1D_UniqueIdentifier(ctx, &out->subjectUniqueId, ASN1EXPL, kSubjectIdTag);
            out->presence |= TBSCertificate::SubjectUniqueId;
        } else if (tag == kExtensionsTag && !(out->presence & TBSCertificate::Extensions)) {
            // Extensions are explicitly tagged: the context element encloses a whole SEQUENCE,
            // hence the separate outer block that is opened and closed around the list.
            ASN1CCB outer;
            status = begin(ctx, kExtensionsTag, ASN1EXPL, 0, &outer);
            if (status == ASN_OK) status = asn1D_Extensions(ctx, &out->extensions, ASN1EXPL, 0);
            if (status == ASN_OK) status = end(ctx, &outer);
            out->presence |= TBSCertificate::Extensions;
        } else {
            break;
        }
    }
    if (status == ASN_OK) status = end(ctx, &ccb);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    out->length = ctx->byteIndex - out->position;
    return ASN_OK;
}

int asn1D_Version(ASN1CTXT* ctx, uint32_t* out, int tagging, int length) {
    std::string bytes;
    int status = primitive(ctx, kInteger, tagging, length, &bytes);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    // Accepts non-negative values that fit 32 bits. A fifth byte is allowed only as a leading
    // zero, as in 00 FF FF FF FF for 4294967295; a set top bit in the first byte would mean a
    // negative number.
    if (bytes.empty() || (static_cast<uint8_t>(bytes[0]) & 0x80) != 0 || bytes.size() > 5 || (bytes.size() == 5 && bytes[0] != 0))
        return failed(ctx, ASN_E_CONSVIO, __LINE__);
    uint32_t value = 0;
    for (char c : bytes) value = (value << 8) | static_cast<uint8_t>(c);
    *out = value;
    return ASN_OK;
}

int asn1D_CertificateSerialNumber(ASN1CTXT* ctx, std::string* out, int tagging, int length) {
    return bigInteger(ctx, tagging, length, out);
}

// The parameters depend on the algorithm, so they are not interpreted but kept as one raw element.
// hasParameters tells absent parameters from present ones.
int asn1D_AlgorithmIdentifier(ASN1CTXT* ctx, AlgorithmIdentifier* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = objectId(ctx, &out->algorithm);
    out->hasParameters = false;
    if (status == ASN_OK && more(ctx, &ccb)) {
        // The start is noted before the element is skipped, so the copy includes its tag and
        // length: a NULL parameter is stored as the two bytes 05 00.
        int start = ctx->byteIndex;
        status = xd_NextElement(ctx);
        if (status == ASN_OK) {
            out->hasParameters = true;
            out->parameters.assign(reinterpret_cast<const char*>(ctx->buffer + start), size_t(ctx->byteIndex - start));
        }
    }
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

int asn1D_Name(ASN1CTXT* ctx, RDNSequence* out, int tagging, int length) {
    // Name is a choice with a single alternative, so the tag is checked up front. With implicit
    // tagging the header is already gone and there is nothing to look at.
    if (tagging == ASN1EXPL && peek(ctx) != kSequence) return failed(ctx, ASN_E_INVOPT, __LINE__);
    return asn1D_RDNSequence(ctx, out, tagging, length);
}

// An empty sequence is accepted here, unlike in nonEmptyList: the encoding 30 00 gives a name
// without entries.
int asn1D_RDNSequence(ASN1CTXT* ctx, RDNSequence* out, int tagging, int length) {
    ASN1CCB ccb;
    out->rdns.clear();
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    while (status == ASN_OK && more(ctx, &ccb)) {
        if (out->rdns.size() >= kMaxElements) return failed(ctx, ASN_E_SEQOVFLW, __LINE__);
        out->rdns.emplace_back();
        status = asn1D_RelativeDistinguishedName(ctx, &out->rdns.back(), ASN1EXPL, 0);
    }
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// The element is a SET, usually of one entry. Entries stay in the order of the encoding and are
// not sorted.
int asn1D_RelativeDistinguishedName(ASN1CTXT* ctx, RelativeDistinguishedName* out, int tagging, int length) {
    ASN1CCB ccb;
    out->entries.clear();
    int status = begin(ctx, kSet, tagging, length, &ccb);
    while (status == ASN_OK && more(ctx, &ccb)) {
        if (out->entries.size() >= kMaxElements) return failed(ctx, ASN_E_SEQOVFLW, __LINE__);
        out->entries.emplace_back();
        status = asn1D_AttributeTypeAndValue(ctx, &out->entries.back(), ASN1EXPL, 0);
    }
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

int asn1D_AttributeTypeAndValue(ASN1CTXT* ctx, AttributeTypeAndValue* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = objectId(ctx, &out->type);
    if (status == ASN_OK) status = asn1D_DirectoryString(ctx, &out->value, ASN1EXPL, 0);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// The value is a choice, so the tag found selects the kind and the tagging arguments have no use.
// A string type outside the six listed is refused, and that failure travels up and refuses the
// whole certificate.
int asn1D_DirectoryString(ASN1CTXT* ctx, DirectoryString* out, int tagging, int length) {
    (void)tagging;
    (void)length;
    ASN1TAG tag = peek(ctx);
    int kind;
    switch (tag) {
    case TM_UNIV | 12: kind = DirectoryString::UTF8; break;
    case TM_UNIV | 19: kind = DirectoryString::Printable; break;
    case TM_UNIV | 20: kind = DirectoryString::Teletex; break;
    case TM_UNIV | 22: kind = DirectoryString::IA5; break;
    case TM_UNIV | 28: kind = DirectoryString::Universal; break;
    case TM_UNIV | 30: kind = DirectoryString::BMP; break;
    default: return failed(ctx, ASN_E_INVOPT, __LINE__);
    }
    int status = primitive(ctx, tag, ASN1EXPL, 0, &out->text);
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    // BMPString uses two bytes per character and UniversalString four, so a 5-byte BMP text would
    // end inside a character. The text stays in its encoded bytes; no conversion takes place.
    if (kind == DirectoryString::BMP && out->text.size() % 2 != 0) return failed(ctx, ASN_E_INVLEN, __LINE__);
    if (kind == DirectoryString::Universal && out->text.size() % 4 != 0) return failed(ctx, ASN_E_INVLEN, __LINE__);
    // The DirectoryString alternatives have a minimum size of one character; IA5String is not
    // among them in the standard and may be empty.
    if (out->text.empty() && kind != DirectoryString::IA5) return failed(ctx, ASN_E_CONSVIO, __LINE__);
    out->kind = kind;
    return ASN_OK;
}

int asn1D_Validity(ASN1CTXT* ctx, Validity* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = asn1D_Time(ctx, &out->notBefore, ASN1EXPL, 0);
    if (status == ASN_OK) status = asn1D_Time(ctx, &out->notAfter, ASN1EXPL, 0);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// Keeps the text as encoded, without parsing or range checks. Whoever reads it needs kind, because
// UTCTime (tag 23) has a two-digit year and GeneralizedTime (tag 24) a four-digit one.
int asn1D_Time(ASN1CTXT* ctx, Time* out, int tagging, int length) {
    (void)tagging;
    (void)length;
    ASN1TAG tag = peek(ctx);
    if (tag != (TM_UNIV | 23) && tag != (TM_UNIV | 24)) return failed(ctx, ASN_E_INVOPT, __LINE__);
    out->kind = tag == (TM_UNIV | 23) ? Time::UTC : Time::Generalized;
    int status = primitive(ctx, tag, ASN1EXPL, 0, &out->text);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// The key stays an opaque bit string at this stage, as its layout depends on the algorithm.
// X509Engine::publicKey later runs asn1D_RSAPublicKey over those bits.
int asn1D_SubjectPublicKeyInfo(ASN1CTXT* ctx, SubjectPublicKeyInfo* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = asn1D_AlgorithmIdentifier(ctx, &out->algorithm, ASN1EXPL, 0);
    if (status == ASN_OK) status = bitString(ctx, kBitString, ASN1EXPL, 0, &out->subjectPublicKey);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// Explicit tagging here matches the context tag passed as the length.
int asn1D_UniqueIdentifier(ASN1CTXT* ctx, BitString* out, int tagging, int length) {
    // In the explicit case length is a tag and the real length comes from the input; in the
    // implicit case it is the content length and kBitString is never compared.
    int status = tagging == ASN1EXPL ? bitString(ctx, ASN1TAG(length), ASN1EXPL, 0, out) : bitString(ctx, kBitString, tagging, length, out);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

int asn1D_Extensions(ASN1CTXT* ctx, std::vector<Extension>* out, int tagging, int length) {
    int status = nonEmptyList(ctx, out, tagging, length, asn1D_Extension);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

int asn1D_Extension(ASN1CTXT* ctx, Extension* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = objectId(ctx, &out->id);
    // critical is optional and defaults to false, so it is set before looking for the BOOLEAN.
    out->critical = false;
    if (status == ASN_OK && peek(ctx) == kBoolean) {
        std::string flag;
        status = primitive(ctx, kBoolean, ASN1EXPL, 0, &flag);
        if (status == ASN_OK && flag.size() != 1) status = ASN_E_INVLEN;
        // Any nonzero byte counts as true, as BER allows; DER uses FF only.
        if (status == ASN_OK) out->critical = flag[0] != 0;
    }
    // value holds the content of the OCTET STRING without its header, which is itself the encoding
    // of the particular extension.
    if (status == ASN_OK) status = primitive(ctx, kOctetString, ASN1EXPL, 0, &out->value);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// Reads the modulus first, then the public exponent. Failures are recorded under the key module's
// name, which sets them apart from certificate failures in the trail.
int asn1D_RSAPublicKey(ASN1CTXT* ctx, RSAPublicKey* out, int tagging, int length) {
    ASN1CCB ccb;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    if (status == ASN_OK) status = bigInteger(ctx, ASN1EXPL, 0, &out->modulus);
    if (status == ASN_OK) status = bigInteger(ctx, ASN1EXPL, 0, &out->publicExponent);
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__, kKeyModule);
}

int asn1D_GeneralName(ASN1CTXT* ctx, GeneralName* out, int tagging, int length) {
    (void)tagging;
    (void)length;
    ASN1TAG tag = peek(ctx);
    // The choice is made by context tags whose number becomes the kind directly, so the
    // GeneralName constants must equal the tag numbers: tag [2] gives kind 2.
    if ((tag & TM_CLASS) != TM_CTXT || (tag & TM_IDCODE) > GeneralName::RegisteredId) return failed(ctx, ASN_E_INVOPT, __LINE__);
    int kind = tag & TM_IDCODE;
    int status;
    if (kind == GeneralName::DirectoryName) {
        // Name is a choice: its tag is explicit.
        if ((tag & TM_CONS) == 0) return failed(ctx, ASN_E_INVOPT, __LINE__);
        ASN1CCB ccb;
        status = begin(ctx, tag, ASN1EXPL, 0, &ccb);
        if (status == ASN_OK) status = asn1D_Name(ctx, &out->directoryName, ASN1EXPL, 0);
        if (status == ASN_OK) status = end(ctx, &ccb);
    } else if (tag & TM_CONS) {
        // Constructed forms are kept raw with their tag and length, whereas the primitive branch
        // below stores the content alone. A reader of other must know which form the kind has.
        int start = ctx->byteIndex;
        status = xd_NextElement(ctx);
        if (status == ASN_OK) out->other.assign(reinterpret_cast<const char*>(ctx->buffer + start), size_t(ctx->byteIndex - start));
    } else {
        status = primitive(ctx, tag, ASN1EXPL, 0, &out->other);
    }
    if (status != ASN_OK) return failed(ctx, status, __LINE__);
    out->kind = kind;
    return ASN_OK;
}

int asn1D_GeneralNames(ASN1CTXT* ctx, std::vector<GeneralName>* out, int tagging, int length) {
    int status = nonEmptyList(ctx, out, tagging, length, asn1D_GeneralName);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// The three fields are optional but must come in this order. Their tags are implicit, so each
// context tag replaces the header of the type inside; presence records which fields were met.
int asn1D_AuthorityKeyIdentifier(ASN1CTXT* ctx, AuthorityKeyIdentifier* out, int tagging, int length) {
    const ASN1TAG keyIdTag = TM_CTXT | TM_PRIM | 0;
    const ASN1TAG issuerTag = TM_CTXT | TM_CONS | 1;
    const ASN1TAG serialTag = TM_CTXT | TM_PRIM | 2;
    ASN1CCB ccb;
    out->presence = 0;
    int status = begin(ctx, kSequence, tagging, length, &ccb);
    // more has to come before peek: at the end of the sequence the next tag, if there is one,
    // belongs to whatever follows it.
    if (status == ASN_OK && more(ctx, &ccb) && peek(ctx) == keyIdTag) {
        status = primitive(ctx, keyIdTag, ASN1EXPL, 0, &out->keyIdentifier);
        out->presence |= AuthorityKeyIdentifier::KeyIdentifier;
    }
    if (status == ASN_OK && more(ctx, &ccb) && peek(ctx) == issuerTag) {
        int inner = 0;
        status = xd_match(ctx, issuerTag, &inner, XM_ADVANCE);
        // xd_match has consumed the context tag, so inner is the content length and ASN1IMPL stops
        // the list decoder from expecting a SEQUENCE header.
        if (status == ASN_OK) status = asn1D_GeneralNames(ctx, &out->authorityCertIssuer, ASN1IMPL, inner);
        out->presence |= AuthorityKeyIdentifier::AuthorityCertIssuer;
    }
    if (status == ASN_OK && more(ctx, &ccb) && peek(ctx) == serialTag) {
        int inner = 0;
        status = xd_match(ctx, serialTag, &inner, XM_ADVANCE);
        if (status == ASN_OK) status = bigInteger(ctx, ASN1IMPL, inner, &out->authorityCertSerialNumber);
        out->presence |= AuthorityKeyIdentifier::AuthorityCertSerialNumber;
    }
    // Anything else in the sequence is not ours.
    if (status == ASN_OK && more(ctx, &ccb)) status = ASN_E_NOTINSET;
    if (status == ASN_OK) status = end(ctx, &ccb);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// Reads a complete element with its own header, so implicit tagging has no effect here.
int asn1D_ObjectIdentifier(ASN1CTXT* ctx, ASN1OBJID* out, int tagging, int length) {
    (void)tagging;
    (void)length;
    int status = objectId(ctx, out);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}

// Gives bitString the common asn1D_ signature and adds the failure record that the helper itself
// does not make.
int asn1D_BitString(ASN1CTXT* ctx, BitString* out, int tagging, int length) {
    int status = bitString(ctx, kBitString, tagging, length, out);
    return status == ASN_OK ? ASN_OK : failed(ctx, status, __LINE__);
}
