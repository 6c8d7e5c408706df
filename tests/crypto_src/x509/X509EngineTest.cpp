// The X.509 engine against a test CA made by "openssl req -x509": serial number, issuer, subject
// and modulus equal what "openssl x509 -noout -serial -issuer -subject -modulus" prints; crafted
// certificates for the version default, an empty PrintableString and empty extensions; every cut
// of a certificate refused; and distinguished-name comparison.
#include "crypto_src/x509/X509Engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char piece[512];
    size_t n;
    while ((n = fread(piece, 1, sizeof piece, pipe)) > 0) out.append(piece, n);
    pclose(pipe);
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hexOf(const unsigned char* bytes, unsigned n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned i = 0; i < n; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 15]);
    }
    return hex;
}

// "C = GB, O = Quolt Test, CN = Quolt Test CA", as openssl prints a name.
std::string textOf(const X501Name& name) {
    static const std::map<std::string, std::string> shortNames = {{"2.5.4.6", "C"}, {"2.5.4.10", "O"}, {"2.5.4.3", "CN"}};
    std::string text;
    AttributeTypeAndValue entry;
    for (int i = 0; name.getTypeAndValue(i, entry); ++i) {
        std::string id;
        for (uint32_t a = 0; a < entry.type.numids; ++a) id += (a ? "." : "") + std::to_string(entry.type.subid[a]);
        auto found = shortNames.find(id);
        text += (i ? ", " : "") + (found != shortNames.end() ? found->second : id) + " = " + entry.value.text;
    }
    return text;
}

class X509Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char folder[] = "/tmp/quolt-x509-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        s_folder = folder;
        ASSERT_EQ(0, system(("/usr/bin/python3 " + std::string(QUOLT_TEST_PEERS) + "/craft_certs.py '" + s_folder + "' >/dev/null").c_str()));
    }
    static void TearDownTestSuite() { EXPECT_EQ(0, system(("rm -rf '" + s_folder + "'").c_str())); }
    static std::string file(const std::string& name) { return readFile(s_folder + "/" + name); }
    static bool load(X509Engine& engine, const std::string& bytes) {
        return engine.load(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
    }
    static std::string s_folder;
};
std::string X509Test::s_folder;

TEST_F(X509Test, FieldsEqualWhatOpensslPrints) {
    std::string printed = run("openssl x509 -in '" + s_folder + "/ca.pem' -noout -serial -issuer -subject -modulus");
    X509Engine engine;
    ASSERT_TRUE(load(engine, file("ca.der")));
    EXPECT_EQ(2u, engine.certificate()->tbsCertificate.version);
    const AnyDataBuffer& serial = engine.serialNumber();
    SecureStorageArrayRazidud_uint8 modulus, exponent;
    ASSERT_TRUE(engine.publicKey(modulus, exponent));
    EXPECT_EQ("010001", hexOf(exponent.data(), exponent.length()));
    std::string mine = "serial=" + hexOf(serial.buffer(), serial.size()) + "\nissuer=" + textOf(*engine.issuer()) +
                       "\nsubject=" + textOf(*engine.subject()) + "\nModulus=" + hexOf(modulus.data(), modulus.length()) + "\n";
    EXPECT_EQ(printed, mine);
    EXPECT_TRUE(engine.subject()->compare(*engine.issuer()));
    engine.clear();
    EXPECT_EQ(nullptr, engine.issuer());
    EXPECT_EQ(0u, engine.serialNumber().size());
    EXPECT_FALSE(engine.publicKey(modulus, exponent));
}

TEST_F(X509Test, CraftedCertificates) {
    X509Engine engine;
    ASSERT_TRUE(load(engine, file("v1.der")));
    EXPECT_EQ(0u, engine.certificate()->tbsCertificate.version);
    EXPECT_EQ(0u, engine.certificate()->tbsCertificate.presence);
    EXPECT_EQ("0123", hexOf(engine.serialNumber().buffer(), engine.serialNumber().size()));
    EXPECT_FALSE(load(engine, file("empty_printable.der")));
    EXPECT_FALSE(engine.loaded());
    EXPECT_FALSE(load(engine, file("empty_extensions.der")));
}

TEST_F(X509Test, EveryCutAndTrailingBytesAreRefused) {
    std::string der = file("ca.der");
    X509Engine engine;
    for (size_t n = 0; n < der.size(); ++n) EXPECT_FALSE(load(engine, der.substr(0, n))) << n;
    EXPECT_FALSE(load(engine, der + '\0'));
    EXPECT_TRUE(load(engine, der));
    // Every byte altered: a clear answer, never a read outside the bytes (the sanitizer build
    // watches), and a refused certificate leaves the engine empty.
    for (size_t i = 0; i < der.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string altered = der;
            altered[i] = static_cast<char>(altered[i] ^ flip);
            if (!load(engine, altered)) EXPECT_EQ(nullptr, engine.subject());
        }
    }
}

AttributeTypeAndValue entry(uint32_t last, const char* text, int kind = DirectoryString::UTF8) {
    AttributeTypeAndValue e;
    e.type.numids = 4;
    e.type.subid[0] = 2;
    e.type.subid[1] = 5;
    e.type.subid[2] = 4;
    e.type.subid[3] = last;
    e.value.kind = kind;
    e.value.text = text;
    return e;
}

TEST(X501NameTest, Comparison) {
    RDNSequence gbAcme, acmeGbGrouped, lower, empty, printable;
    gbAcme.rdns = {{{entry(6, "GB")}}, {{entry(3, "Acme")}}};
    acmeGbGrouped.rdns = {{{entry(3, "Acme"), entry(6, "GB"), entry(10, "More")}}};
    lower.rdns = {{{entry(6, "GB")}}, {{entry(3, "acme")}}};
    printable.rdns = {{{entry(6, "GB", DirectoryString::Printable)}}, {{entry(3, "Acme")}}};
    X501Name a(gbAcme), b(acmeGbGrouped), c(lower), e(empty), p(printable);
    EXPECT_TRUE(a.compare(b));   // grouping and order do not matter; the other may hold more
    EXPECT_FALSE(b.compare(a));  // "More" is not in a
    EXPECT_FALSE(a.compare(c));  // letter case counts
    EXPECT_FALSE(a.compare(p));  // so does the string kind
    EXPECT_TRUE(e.compare(a));   // an empty name matches every name
    AttributeTypeAndValue out;
    EXPECT_TRUE(b.getTypeAndValue(2, out));
    EXPECT_EQ("More", out.value.text);
    EXPECT_FALSE(b.getTypeAndValue(3, out));
    EXPECT_FALSE(b.getTypeAndValue(-1, out));
}

}  // namespace

namespace akitest {

// Decodes one AuthorityKeyIdentifier; the status of the decoder.
int decodeAki(const std::string& bytes, AuthorityKeyIdentifier* out) {
    ASN1CTXT ctx;
    rtInitContext(&ctx);
    ASN1TAG tag = 0;
    int length = 0;
    int status = xd_setp(&ctx, reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), &tag, &length);
    if (status == ASN_OK) status = asn1D_AuthorityKeyIdentifier(&ctx, out, ASN1EXPL, 0);
    if (status == ASN_OK && ctx.byteIndex != int(bytes.size())) status = ASN_E_INVLEN;
    xu_freeall(&ctx);
    return status;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(char(v));
    return out;
}

// The signature files' certificate identifier: implicit tags [0] to [2], a GeneralNames list of
// any alternatives, the directory name decoded.
TEST(AuthorityKeyIdentifierTest, AlternativesAndAbsentParts) {
    const std::string name = bytes({0x30, 0x0C, 0x31, 0x0A, 0x30, 0x08, 0x06, 0x03, 0x55, 0x04, 0x03, 0x0C, 0x01, 'x'});
    const std::string email = bytes({0x81, 0x03, 'a', '@', 'b'});
    const std::string directory = bytes({0xA4, 0x0E}) + name;
    const std::string names = bytes({0xA1, 0x15}) + email + directory;
    const std::string keyId = bytes({0x80, 0x02, 0xAA, 0xBB});
    const std::string serial = bytes({0x82, 0x01, 0x05});
    AuthorityKeyIdentifier aki;
    ASSERT_EQ(ASN_OK, decodeAki(bytes({0x30, 0x1E}) + keyId + names + serial, &aki));
    EXPECT_EQ(7u, aki.presence);
    EXPECT_EQ(bytes({0xAA, 0xBB}), aki.keyIdentifier);
    ASSERT_EQ(2u, aki.authorityCertIssuer.size());
    EXPECT_EQ(GeneralName::Rfc822Name, aki.authorityCertIssuer[0].kind);
    EXPECT_EQ("a@b", aki.authorityCertIssuer[0].other);
    EXPECT_EQ(GeneralName::DirectoryName, aki.authorityCertIssuer[1].kind);
    ASSERT_EQ(1u, aki.authorityCertIssuer[1].directoryName.rdns.size());
    EXPECT_EQ("x", aki.authorityCertIssuer[1].directoryName.rdns[0].entries[0].value.text);
    EXPECT_EQ(bytes({0x05}), aki.authorityCertSerialNumber);
    // Each part may be absent.
    ASSERT_EQ(ASN_OK, decodeAki(bytes({0x30, 0x03}) + serial, &aki));
    EXPECT_EQ(unsigned(AuthorityKeyIdentifier::AuthorityCertSerialNumber), aki.presence);
    ASSERT_EQ(ASN_OK, decodeAki(bytes({0x30, 0x00}), &aki));
    EXPECT_EQ(0u, aki.presence);
    // Refused: an empty name list, an alternative [9], a directory name not constructed, parts out
    // of order, and an element that is no part.
    for (const std::string& bad : {bytes({0x30, 0x02, 0xA1, 0x00}), bytes({0x30, 0x05, 0xA1, 0x03, 0x89, 0x01, 0x00}),
                                   bytes({0x30, 0x05, 0xA1, 0x03, 0x84, 0x01, 0x00}), bytes({0x30, 0x07}) + serial + keyId,
                                   bytes({0x30, 0x03, 0x04, 0x01, 0x00})}) {
        EXPECT_NE(ASN_OK, decodeAki(bad, &aki));
    }
}

}  // namespace akitest
