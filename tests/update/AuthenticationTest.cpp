// Authentication of download control files with keys made by openssl at test time and files
// signed with `openssl dgst -sha256 -sign`: the result codes with one and two authorities, a
// table of tampered files, our signature verdict beside `openssl dgst -verify`, the textual
// digests and SHA-256 in pieces.
#include "UpdateTestSupport.h"
#include "update/DCF.h"
#include "update/DCFAuthenticator.h"
#include "update/KeyOwners.h"
#include "update/OadSignature.h"
#include "update/SeaInterface.h"
#include "update/Sha256.h"

#include <cstdio>

namespace authenticationtest {

using namespace updatetest;

const std::string kText = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nLoad=image.bin\r\nEnd\r\n";

int authenticate(const Bytes& file) {
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    DCFAuthenticator authenticator;
    return authenticator.authenticate(dcf);
}

// Two authorities: key 1 of authority 1 and key 2 of authority 2; a foreign key is not installed.
class TwoAuthorities : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(makeKey("first", 1, 1));
        ASSERT_TRUE(makeKey("second", 2, 2));
        ASSERT_TRUE(makeKey("foreign", 0, 0));
    }
    std::string sign(const std::string& key, int keyNo = 1) { return "sign:" + std::to_string(keyNo) + ":" + privateKey(key); }
};

TEST_F(TwoAuthorities, BothAuthoritiesMustSign) {
    EXPECT_EQ(2u, KeyOwners().expected());
    EXPECT_EQ(0, authenticate(makeDcf(kText, {sign("first"), sign("second")})));
    EXPECT_EQ(0, authenticate(makeDcf(kText, {sign("second"), sign("first")})));
}

// Each tampered file fails with the code of the first signature that fails.
TEST_F(TwoAuthorities, TamperedFilesAreRefused) {
    Bytes good;
    std::vector<TamperedDcf> cases = tamperedDcfs(kText, "first", "second", "foreign", 20, good);
    ASSERT_EQ(7u, cases.size());
    Bytes noTrailer(kText.begin(), kText.end());
    cases.push_back({"no trailer at all", noTrailer, 6});
    for (const TamperedDcf& c : cases) EXPECT_EQ(c.code, authenticate(c.file)) << c.name;
}

TEST(OneAuthority, ResultCodes) {
    ASSERT_TRUE(makeKey("only", 1, 5));
    ASSERT_TRUE(makeKey("foreign", 0, 0));
    EXPECT_EQ(0, authenticate(makeDcf(kText, {"sign:1:" + privateKey("only")})));
    EXPECT_EQ(6, authenticate(makeDcf(kText, {})));
    EXPECT_EQ(5, authenticate(makeDcf(kText, {"sign:1:" + privateKey("foreign")})));
    // The signature names key 3, which is not there.
    EXPECT_EQ(4, authenticate(makeDcf(kText, {"sign:3:" + privateKey("only")})));
    // A record of another type before the signature is stepped over.
    EXPECT_EQ(0, authenticate(makeDcf(kText, {"sign:1:" + privateKey("only"), "record:7:0102"})));
}

// Without any key file nothing authenticates: one authority is still expected.
TEST(NoKeys, NothingAuthenticates) {
    ASSERT_TRUE(makeKey("loose", 0, 0));
    EXPECT_EQ(4, authenticate(makeDcf(kText, {"sign:1:" + privateKey("loose")})));
    EXPECT_EQ(6, authenticate(makeDcf(kText, {})));
}

// Our verdict on a signature equals openssl's on the same bytes.
TEST(SignatureCheck, AgreesWithOpenssl) {
    ASSERT_TRUE(makeKey("signer", 1, 1));
    ASSERT_TRUE(makeKey("other", 0, 0));
    Bytes file = makeDcf(kText, {"sign:1:" + privateKey("signer")});
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    DCF::Signature signature = dcf.signature(0);
    ASSERT_FALSE(signature.isNull());
    Bytes sig(signature.signatureBody(), signature.signatureBody() + signature.signatureLength());
    Bytes flipped = sig;
    flipped[0] ^= 1;
    Bytes text(kText.begin(), kText.end());
    Bytes otherText = text;
    otherText[3] = 'x';
    auto key = SeaInterface::key(1);
    ASSERT_FALSE(key.isNull());
    struct Case {
        const char* name;
        const Bytes& data;
        const Bytes& signature;
        const char* publicKeyName;
    };
    const Case cases[] = {
        {"good", text, sig, "signer"},
        {"flipped signature", text, flipped, "signer"},
        {"other text", otherText, sig, "signer"},
        {"short signature", text, Bytes(sig.begin(), sig.begin() + 100), "signer"},
    };
    for (const Case& c : cases) {
        writeBytes(privateFolder() + "/data.bin", c.data);
        writeBytes(privateFolder() + "/sig.bin", c.signature);
        bool openssl = run("openssl dgst -sha256 -verify '" + publicKey(c.publicKeyName) + "' -signature '" + privateFolder() +
                           "/sig.bin' '" + privateFolder() + "/data.bin' > /dev/null 2>&1");
        int ours = SeaInterface::checkSignature(key->body(), key->length(), c.signature.data(), c.signature.size(),
                                                c.data.data(), c.data.size());
        EXPECT_EQ(openssl ? 1 : 0, ours) << c.name;
    }
    EXPECT_EQ(1, quolt_oad_check_signature(key->body(), key->length(), sig.data(), sig.size(), text.data(), text.size()));
}

TEST(TextualDigest, LowerCaseHexOfSha256) {
    Bytes data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    writeBytes(rootPath("/data.bin"), data);
    ASSERT_TRUE(run("sha256sum '" + rootPath("/data.bin") + "' | cut -c1-64 > '" + rootPath("/digest.txt") + "'"));
    Bytes digestFile = readBytes(rootPath("/digest.txt"));
    std::string digest(digestFile.begin(), digestFile.begin() + 64);
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string text;
        int result;
    };
    const Case cases[] = {{digest, 1}, {digest + "\r\nmore", 1}, {upper, digest == upper ? 1 : 0},
                          {digest.substr(0, 63), 0}, {std::string(64, '0'), 0}};
    for (const Case& c : cases) {
        const unsigned char* text = reinterpret_cast<const unsigned char*>(c.text.data());
        EXPECT_EQ(c.result, SeaInterface::verifyTextualDigest(data.data(), data.size(), text, c.text.size())) << c.text;
    }

    // SHA-256 in uneven pieces gives the one digest.
    Sha256Context context;
    ASSERT_TRUE(sha256_begin(context));
    size_t at = 0;
    for (size_t piece : {1u, 63u, 64u, 65u, 0u, 1000u}) {
        ASSERT_TRUE(sha256_hash(data.data() + at, piece, context));
        at += piece;
    }
    ASSERT_TRUE(sha256_hash(data.data() + at, data.size() - at, context));
    unsigned char bytes[32];
    ASSERT_TRUE(sha256_end(bytes, context));
    EXPECT_EQ(digest, hexOf(bytes, 32));
}

}  // namespace authenticationtest
