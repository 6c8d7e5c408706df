// The decoded records of an X.509 certificate (RFC 5280) and their asn1D_ decoders on the BER
// run-time. Each decoder takes the context, the record, whether it matches the outer tag itself
// (ASN1EXPL) or the caller did (ASN1IMPL, with the content length given), and answers 0 or a
// negative status of the run-time: -3 an optional part is absent, -10 too many elements, -11 an
// unexpected tag of a choice, -12 no memory, -23 a size constraint violated. Only definite
// lengths are read inside primitive values; constructed values may be indefinite.
#ifndef CRYPTO_SRC_X509_X509TYPES_H
#define CRYPTO_SRC_X509_X509TYPES_H

#include "utilities/ber/BerRuntime.h"

#include <cstdint>
#include <string>
#include <vector>

struct ASN1OBJID {
    enum { kMaxArcs = 128 };
    uint32_t numids = 0;
    uint32_t subid[kMaxArcs] = {};
};

namespace ASN1ObjectId {
bool compare(const ASN1OBJID& a, const ASN1OBJID& b);
}

struct DirectoryString {
    enum Kind { None = 0, UTF8 = 1, Printable = 2, Teletex = 3, IA5 = 4, Universal = 5, BMP = 6 };
    int kind = None;
    std::string text;
};

struct AttributeTypeAndValue {
    ASN1OBJID type;
    DirectoryString value;
};

struct RelativeDistinguishedName {
    std::vector<AttributeTypeAndValue> entries;
};

struct RDNSequence {
    std::vector<RelativeDistinguishedName> rdns;
};

struct AlgorithmIdentifier {
    bool hasParameters = false;
    ASN1OBJID algorithm;
    std::string parameters;  // the undecoded encoding
};

struct Time {
    enum Kind { UTC = 1, Generalized = 2 };
    int kind = 0;
    std::string text;
};

struct Validity {
    Time notBefore;
    Time notAfter;
};

struct BitString {
    unsigned bits = 0;
    std::string bytes;
};

struct SubjectPublicKeyInfo {
    AlgorithmIdentifier algorithm;
    BitString subjectPublicKey;
};

struct Extension {
    ASN1OBJID id;
    bool critical = false;
    std::string value;
};

struct TBSCertificate {
    enum { IssuerUniqueId = 1, SubjectUniqueId = 2, Extensions = 4 };
    unsigned presence = 0;
    uint32_t version = 0;
    std::string serialNumber;  // big-endian magnitude
    AlgorithmIdentifier signature;
    RDNSequence issuer;
    Validity validity;
    RDNSequence subject;
    SubjectPublicKeyInfo subjectPublicKeyInfo;
    BitString issuerUniqueId;
    BitString subjectUniqueId;
    std::vector<Extension> extensions;
    int position = 0;  // of the whole encoding, header included
    int length = 0;
};

struct Certificate {
    TBSCertificate tbsCertificate;
    AlgorithmIdentifier signatureAlgorithm;
    BitString signature;
};

// GeneralName (RFC 5280): the alternative chosen; the directory name decoded, any other kept as
// its undecoded content.
struct GeneralName {
    enum Kind { OtherName = 0, Rfc822Name = 1, DnsName = 2, X400Address = 3, DirectoryName = 4, EdiPartyName = 5,
                UniformResourceIdentifier = 6, IpAddress = 7, RegisteredId = 8 };
    int kind = -1;
    RDNSequence directoryName;
    std::string other;
};

// AuthorityKeyIdentifier (RFC 5280, implicit tags [0] to [2], each optional).
struct AuthorityKeyIdentifier {
    enum { KeyIdentifier = 1, AuthorityCertIssuer = 2, AuthorityCertSerialNumber = 4 };
    unsigned presence = 0;
    std::string keyIdentifier;
    std::vector<GeneralName> authorityCertIssuer;
    std::string authorityCertSerialNumber;  // big-endian magnitude
};

struct RSAPublicKey {
    std::string modulus;
    std::string publicExponent;
    ~RSAPublicKey();
};

int asn1D_Certificate(ASN1CTXT* ctx, Certificate* out, int tagging, int length);
int asn1D_TBSCertificate(ASN1CTXT* ctx, TBSCertificate* out, int tagging, int length);
int asn1D_Version(ASN1CTXT* ctx, uint32_t* out, int tagging, int length);
int asn1D_CertificateSerialNumber(ASN1CTXT* ctx, std::string* out, int tagging, int length);
int asn1D_AlgorithmIdentifier(ASN1CTXT* ctx, AlgorithmIdentifier* out, int tagging, int length);
int asn1D_Name(ASN1CTXT* ctx, RDNSequence* out, int tagging, int length);
int asn1D_RDNSequence(ASN1CTXT* ctx, RDNSequence* out, int tagging, int length);
int asn1D_RelativeDistinguishedName(ASN1CTXT* ctx, RelativeDistinguishedName* out, int tagging, int length);
int asn1D_AttributeTypeAndValue(ASN1CTXT* ctx, AttributeTypeAndValue* out, int tagging, int length);
int asn1D_DirectoryString(ASN1CTXT* ctx, DirectoryString* out, int tagging, int length);
int asn1D_Validity(ASN1CTXT* ctx, Validity* out, int tagging, int length);
int asn1D_Time(ASN1CTXT* ctx, Time* out, int tagging, int length);
int asn1D_SubjectPublicKeyInfo(ASN1CTXT* ctx, SubjectPublicKeyInfo* out, int tagging, int length);
int asn1D_UniqueIdentifier(ASN1CTXT* ctx, BitString* out, int tagging, int length);
int asn1D_Extensions(ASN1CTXT* ctx, std::vector<Extension>* out, int tagging, int length);
int asn1D_Extension(ASN1CTXT* ctx, Extension* out, int tagging, int length);
int asn1D_RSAPublicKey(ASN1CTXT* ctx, RSAPublicKey* out, int tagging, int length);
int asn1D_GeneralName(ASN1CTXT* ctx, GeneralName* out, int tagging, int length);
int asn1D_GeneralNames(ASN1CTXT* ctx, std::vector<GeneralName>* out, int tagging, int length);
int asn1D_AuthorityKeyIdentifier(ASN1CTXT* ctx, AuthorityKeyIdentifier* out, int tagging, int length);
// The primitive values other decoders on this run-time take (OBJECT IDENTIFIER, BIT STRING).
int asn1D_ObjectIdentifier(ASN1CTXT* ctx, ASN1OBJID* out, int tagging, int length);
int asn1D_BitString(ASN1CTXT* ctx, BitString* out, int tagging, int length);

#endif
