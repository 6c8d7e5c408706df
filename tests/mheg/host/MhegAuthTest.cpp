// The interaction channel's file authentication. The security files come from
// peers/mheg_auth_files.py: a test CA and keys made by openssl, hash files by python hashlib and
// signature files encoded by pyasn1 from RFC 5280's AuthorityKeyIdentifier with the bit string of
// "openssl dgst -sha1 -sign". The cache, the parsers and the digests are checked on their own;
// then whole opens go through a FreesatMhegFilesystemProvider with its real members: the
// authenticated file system over the HTTP file system against the python web server on
// 127.0.0.1, and the carousel file system over an in-memory DSM-CC file interface holding
// "auth.servers" and the certificates.
#include "mheg/host/AuthenticatedMhegFilesystem.h"
#include "mheg/host/FreesatMhegFilesystemProvider.h"
#include "mheg/host/MhegAuthHash.h"
#include "mheg/host/MhegAuthSig.h"
#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegFileAuthenticator.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcPrograms.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "slx/dsmcc/FileInterface.h"

#include "MhegHostTestSupport.h"
#include "tests/mheg/engine/MemoryDsmcc.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace mhegauthtest {

using Completion = RecordingMhegClient::Completion;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string authFiles() { return std::string(QUOLT_TEST_PEERS) + "/mheg_auth_files.py"; }

// ---- The cache and the parsers on their own ----

// An object whose validator answers what the test says.
class CountedObject : public MhegAuthObjectBase {
public:
    explicit CountedObject(const std::string& name, std::atomic<int>* alive) : MhegAuthObjectBase(name), m_alive(alive) { ++*m_alive; }
    ~CountedObject() override { --*m_alive; }
    MhegAuthObjectValidator& validator() override { return m_validator; }
    MhegAuthObjectValidator m_validator;

private:
    std::atomic<int>* m_alive;
};

// Files by name for the parsers; counts the reads.
class MapData : public AnyMhegAuthDataProvider {
public:
    const AnyDataBuffer* get(const std::string& name) override {
        ++reads;
        if (onGet) onGet();
        auto found = files.find(name);
        if (found == files.end()) return nullptr;
        m_bytes = MhegAuthBytes(reinterpret_cast<const unsigned char*>(found->second.data()), unsigned(found->second.size()));
        return &m_bytes;
    }
    void release() override {}
    std::map<std::string, std::string> files;
    int reads = 0;
    // Runs at each read (a force that comes while a file is read).
    std::function<void()> onGet;

private:
    MhegAuthBytes m_bytes;
};

// A factory of CountedObjects over MapData.
class CountedParser : public MhegAuthParserBase {
public:
    CountedParser(MapData& data, std::atomic<int>& alive) : MhegAuthParserBase(data), m_alive(alive) {}
    AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source) override {
        auto* object = new CountedObject(name, &m_alive);
        object->m_validator.initialise(name, source);
        return object;
    }

private:
    std::atomic<int>& m_alive;
};

class AuthCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i) m_data.files["f" + std::to_string(i)] = "content " + std::to_string(i);
        ASSERT_TRUE(m_provider.initialise());
    }
    AnyMhegAuthObject* get(const std::string& name, MhegAuthObjectProvider::Status* status = nullptr) {
        MhegAuthObjectProvider::Status ignored;
        return m_provider.get(name, status != nullptr ? status : &ignored);
    }

    std::atomic<int> m_alive{0};
    MapData m_data;
    CountedParser m_parser{m_data, m_alive};
    MhegAuthObjectProvider m_provider{m_parser, 10};
};

TEST_F(AuthCacheTest, TheLeastRecentlyUsedUnlockedObjectMakesRoom) {
    for (int i = 0; i < 10; ++i) {
        AnyMhegAuthObject* object = get("f" + std::to_string(i));
        ASSERT_NE(nullptr, object);
        m_provider.release(object);
        ZIDAD_Sleep(2);
    }
    // f0 is used again: f1 is now the oldest.
    m_provider.release(get("f0"));
    m_provider.release(get("f10"));
    EXPECT_EQ(10u, m_provider.cache().size());
    EXPECT_EQ(10, m_alive.load());
    int reads = m_data.reads;
    m_provider.release(get("f0"));
    EXPECT_EQ(reads, m_data.reads);
    m_provider.release(get("f1"));
    EXPECT_EQ(reads + 1, m_data.reads);
}

TEST_F(AuthCacheTest, WithEveryObjectLockedAnEleventhIsRefused) {
    std::vector<AnyMhegAuthObject*> held;
    for (int i = 0; i < 10; ++i) held.push_back(get("f" + std::to_string(i)));
    MhegAuthObjectProvider::Status status;
    EXPECT_EQ(nullptr, get("f10", &status));
    EXPECT_EQ(MhegAuthObjectProvider::CacheFull, status);
    EXPECT_EQ(10, m_alive.load());
    for (AnyMhegAuthObject* object : held) m_provider.release(object);
    EXPECT_NE(nullptr, get("f10", &status));
    EXPECT_EQ(MhegAuthObjectProvider::Built, status);
}

TEST_F(AuthCacheTest, AFreshObjectIsNotReadAgainUntilAValidationIsForced) {
    MhegAuthObjectProvider::Status status;
    AnyMhegAuthObject* first = get("f1", &status);
    EXPECT_EQ(MhegAuthObjectProvider::Built, status);
    m_provider.release(first);
    int reads = m_data.reads;
    AnyMhegAuthObject* again = get("f1", &status);
    EXPECT_EQ(first, again);
    EXPECT_EQ(MhegAuthObjectProvider::Valid, status);
    EXPECT_EQ(reads, m_data.reads);
    m_provider.release(again);
    // Forced: read again; unchanged, the same object.
    m_provider.forceValidation("f1");
    again = get("f1", &status);
    EXPECT_EQ(reads + 1, m_data.reads);
    EXPECT_EQ(first, again);
    EXPECT_EQ(MhegAuthObjectProvider::Valid, status);
    m_provider.release(again);
    // Changed: a new object.
    m_data.files["f1"] = "changed";
    m_provider.forceValidation();
    again = get("f1", &status);
    EXPECT_EQ(MhegAuthObjectProvider::Built, status);
    m_provider.release(again);
    EXPECT_EQ(1, m_alive.load());
    // Missing and empty files, and an empty name.
    m_data.files["empty"] = "";
    for (const char* name : {"missing", "empty"}) {
        EXPECT_EQ(nullptr, get(name, &status));
        EXPECT_EQ(MhegAuthObjectProvider::NoData, status);
    }
    EXPECT_EQ(nullptr, get("", &status));
    EXPECT_EQ(MhegAuthObjectProvider::EmptyName, status);
}

// The mend: a clear while a caller holds an object keeps it alive until the release.
TEST_F(AuthCacheTest, AClearKeepsAHeldObjectUntilItsRelease) {
    AnyMhegAuthObject* held = get("f2");
    m_provider.release(get("f3"));
    ASSERT_EQ(2, m_alive.load());
    m_provider.clear();
    EXPECT_EQ(1, m_alive.load());
    EXPECT_EQ("f2", held->id());
    EXPECT_EQ(0u, m_provider.cache().size());
    // A new get of the same name builds a new object beside the held one.
    MhegAuthObjectProvider::Status status;
    AnyMhegAuthObject* fresh = get("f2", &status);
    EXPECT_EQ(MhegAuthObjectProvider::Built, status);
    EXPECT_NE(held, fresh);
    m_provider.release(held);
    EXPECT_EQ(1, m_alive.load());
    m_provider.release(fresh);
    EXPECT_EQ(1, m_alive.load());
}

// A validation forced while a file is read (the auto-boot on the engine thread while the
// authentication thread reads) holds for the next get: for a new object and for a cached one
// whose file is unchanged.
TEST_F(AuthCacheTest, AForceWhileTheFileIsReadHoldsForTheNextGet) {
    MhegAuthObjectProvider::Status status;
    for (bool cachedBefore : {false, true}) {
        SCOPED_TRACE(cachedBefore ? "a cached object" : "a new object");
        std::string name = cachedBefore ? "f4" : "f5";
        if (cachedBefore) {
            m_provider.release(get(name));
            m_provider.forceValidation(name);
        }
        m_data.onGet = [&] { m_provider.forceValidation(); };
        AnyMhegAuthObject* object = get(name, &status);
        m_data.onGet = nullptr;
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(cachedBefore ? MhegAuthObjectProvider::Valid : MhegAuthObjectProvider::Built, status);
        m_provider.release(object);
        int reads = m_data.reads;
        AnyMhegAuthObject* again = get(name, &status);
        EXPECT_EQ(reads + 1, m_data.reads);
        EXPECT_EQ(object, again);
        EXPECT_EQ(MhegAuthObjectProvider::Valid, status);
        m_provider.release(again);
        // No force meanwhile: fresh for the get after.
        m_provider.release(get(name));
        EXPECT_EQ(reads + 1, m_data.reads);
    }
}

// A validator whose check lets a force come in while it runs.
class ForcedWhileValidating : public MhegAuthObjectValidator {
public:
    bool validate(const AnyDataBuffer& data) override {
        bool unchanged = isUnchanged(data);
        if (forceInside) forceValidation();
        return unchanged;
    }
    bool forceInside = false;
};

TEST(AuthValidator, AForceDuringAValidationIsNotClearedByItsEnd) {
    std::string content = "file bytes";
    MhegAuthBytes bytes(reinterpret_cast<const unsigned char*>(content.data()), unsigned(content.size()));
    ForcedWhileValidating validator;
    ASSERT_TRUE(validator.initialise("f", bytes));
    EXPECT_TRUE(validator.isValid(nullptr));
    // A force before the validation: the validation's answer is kept.
    validator.forceValidation();
    EXPECT_FALSE(validator.isValid(nullptr));
    EXPECT_TRUE(validator.isValid(&bytes));
    EXPECT_TRUE(validator.isValid(nullptr));
    // A force while it runs: the bytes checked answer true, but the next use checks again.
    validator.forceInside = true;
    EXPECT_TRUE(validator.isValid(&bytes));
    EXPECT_FALSE(validator.isValid(nullptr));
    validator.forceInside = false;
    EXPECT_TRUE(validator.isValid(&bytes));
    EXPECT_TRUE(validator.isValid(nullptr));
    // Other bytes: not valid, nothing cached.
    std::string other = "other bytes";
    MhegAuthBytes changed(reinterpret_cast<const unsigned char*>(other.data()), unsigned(other.size()));
    EXPECT_FALSE(validator.isValid(&changed));
    EXPECT_FALSE(validator.isValid(nullptr));
}

// A validator whose check waits, while it runs, for another thread to force a validation.
class WaitingForAForce : public MhegAuthObjectValidator {
public:
    bool validate(const AnyDataBuffer& data) override {
        bool unchanged = isUnchanged(data);
        std::unique_lock<std::mutex> hold(lock);
        inside = true;
        changed.notify_all();
        changed.wait(hold, [&] { return forced; });
        return unchanged;
    }
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool forced = false;
};

// The force comes from the engine thread while the authentication thread validates.
TEST(AuthValidator, AForceFromAnotherThreadDuringAValidationHolds) {
    std::string content = "file bytes";
    MhegAuthBytes bytes(reinterpret_cast<const unsigned char*>(content.data()), unsigned(content.size()));
    for (int round = 0; round < 50; ++round) {
        WaitingForAForce validator;
        ASSERT_TRUE(validator.initialise("f", bytes));
        std::thread forcing([&] {
            std::unique_lock<std::mutex> hold(validator.lock);
            validator.changed.wait(hold, [&] { return validator.inside; });
            validator.forceValidation();
            validator.forced = true;
            validator.changed.notify_all();
        });
        EXPECT_TRUE(validator.isValid(&bytes));
        forcing.join();
        ASSERT_FALSE(validator.isValid(nullptr)) << "round " << round;
    }
}

TEST(AuthObjects, PathsAndNumbers) {
    std::string out;
    EXPECT_FALSE(MhegAuthObjectBase::makePath("DSM://auth.cert", 0, out));
    EXPECT_FALSE(MhegAuthObjectBase::makePath("", 1, out));
    EXPECT_TRUE(MhegAuthCert::makePath(1, out));
    EXPECT_EQ("DSM://auth.cert.1", out);
    EXPECT_TRUE(MhegAuthSig::makePath(FileReference("http://host/apps/quiz/a.mhg"), 2, out));
    EXPECT_EQ("http://host/apps/quiz/auth.sig.2", out);
    EXPECT_FALSE(MhegAuthSig::makePath(FileReference("apps/a.mhg"), 1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ("http://host/apps/quiz/auth.hash", MhegAuthHash::makePath(FileReference("http://host/apps/quiz/a.mhg")).asString());
    EXPECT_FALSE(MhegAuthHash::makePath(FileReference("quiz/a.mhg")).isValid());
    std::string bytes = "\x01\x02\x03\x04\x05";
    MhegAuthBytes view(reinterpret_cast<const unsigned char*>(bytes.data()), 5);
    MhegAuthSource source(view);
    uint32_t value = 7;
    EXPECT_FALSE(MhegAuthParserBase::parse_uimsbf(source, value, 5));
    EXPECT_TRUE(MhegAuthParserBase::parse_uimsbf(source, value, 3));
    EXPECT_EQ(0x010203u, value);
    EXPECT_FALSE(MhegAuthParserBase::parse_uimsbf(source, value, 3));
    // The directory paths a hash file accepts.
    const char* name = "http://h/apps/quiz/auth.hash";
    for (const char* good : {"quiz", "quiz/", "apps/quiz", "h/apps/quiz"}) EXPECT_TRUE(MhegAuthHash::verifyPath(name, good)) << good;
    for (const char* bad : {"uiz", "apps", "", "/", "x/apps/quiz/more/than/the/whole/name"})
        EXPECT_FALSE(MhegAuthHash::verifyPath(name, bad)) << bad;
    EXPECT_FALSE(MhegAuthHash::verifyPath("auth.hash", "quiz"));
}

TEST(AuthObjects, DigestsOfBothTypes) {
    // Type 3 of an empty file: the SHA-1 of 00 00 00 01 00 00 00 00.
    const unsigned char prefix[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    unsigned char expected[20];
    SHA1(prefix, 8, expected);
    MhegAuthDigest digest;
    MhegAuthBytes empty;
    ASSERT_TRUE(MhegFileAuthenticator::calculateSHA1WithPrefix(empty, digest));
    EXPECT_TRUE(digest.compare(MhegAuthDigest::SHA1WithPrefix, expected, 20));
    EXPECT_TRUE(MhegFileAuthenticator::match(empty, digest));
    std::string content = "some content";
    MhegAuthBytes bytes(reinterpret_cast<const unsigned char*>(content.data()), unsigned(content.size()));
    EXPECT_FALSE(MhegFileAuthenticator::match(bytes, digest));
    SHA1(bytes.buffer(), bytes.size(), expected);
    MhegAuthDigest sha1(MhegAuthDigest::SHA1, expected, 20);
    EXPECT_TRUE(MhegFileAuthenticator::match(bytes, sha1));
    // One byte short: another digest.
    MhegAuthBytes shorter(bytes.buffer(), bytes.size() - 1);
    EXPECT_FALSE(MhegFileAuthenticator::match(shorter, sha1));
    EXPECT_TRUE(MhegFileAuthenticator::match(bytes, MhegAuthDigest(MhegAuthDigest::NoDigest, nullptr, 0)));
    EXPECT_FALSE(MhegFileAuthenticator::match(bytes, MhegAuthDigest()));
    EXPECT_FALSE(MhegAuthDigest(MhegAuthDigest::SHA1, expected, 19).isValid());
}

// A checker that vouches for every file, so that hash files parse on their own.
class PassingChecker : public AnyMhegAuthSignatureChecker {
public:
    bool check(const std::string&, const AnyDataBuffer&, std::string& signatureName) override {
        signatureName = "sig";
        return true;
    }
};

TEST(AuthHashFiles, ItemsDirectoryEntriesAndShortFiles) {
    std::string d20(20, '\x11');
    struct Case {
        const char* what;
        std::string file;
        int items;  // -1: does not parse
        std::string path;
    };
    const Case cases[] = {
        {"two items", std::string("\0\2", 2) + std::string("\2\0\1\1a", 5) + d20 + std::string("\0\0\1\1b", 5), 2, ""},
        {"a second item of type byte 1 ends the list", std::string("\0\2", 2) + std::string("\2\0\1\1a", 5) + d20 + std::string("\1\0\1\1b", 5), 1, ""},
        {"a first item of type byte 1", std::string("\0\1\1\0\1\1b", 7), -1, ""},
        {"a name count of 2", std::string("\0\1\0\0\2\1b", 7), -1, ""},
        {"a digest cut short", std::string("\0\1", 2) + std::string("\2\0\1\1a", 5) + d20.substr(1), -1, ""},
        {"a directory entry", std::string("\0\0\0\4quiz", 8), 0, "quiz"},
        {"a directory entry of another directory", std::string("\0\0\0\3uiz", 7), -1, ""},
        {"a path length of 0", std::string("\0\0\0\0", 4), -1, ""},
        // The mend: a file too short for its count vouches for nothing.
        {"one byte", std::string("\0", 1), -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapData data;
        data.files["http://h/apps/quiz/auth.hash"] = c.file;
        PassingChecker checker;
        MhegAuthSignedDataProvider signedData(data, checker);
        MapData sigData;
        std::atomic<int> alive{0};
        CountedParser sigParser(sigData, alive);
        MhegAuthObjectProvider signatures(sigParser, 10);
        ASSERT_TRUE(signatures.initialise());
        MhegAuthHashParser parser(signedData, signatures);
        MhegAuthObjectProvider hashes(parser, 10);
        ASSERT_TRUE(hashes.initialise());
        MhegAuthObjectProvider::Status status;
        AnyMhegAuthObject* object = hashes.get("http://h/apps/quiz/auth.hash", &status);
        if (c.items < 0) {
            EXPECT_EQ(nullptr, object);
            EXPECT_EQ(MhegAuthObjectProvider::ParseFailed, status);
            continue;
        }
        const MhegAuthHash* hash = dynamic_cast<const MhegAuthHash*>(object);
        ASSERT_NE(nullptr, hash);
        EXPECT_EQ(unsigned(c.items), hash->itemCount());
        EXPECT_EQ(c.path, hash->path());
        EXPECT_EQ("sig", hash->authSigId());
        if (c.items > 0) EXPECT_EQ("a", hash->item(0)->name());
        hashes.release(object);
    }
}

// A certificate file's row: whether the parser makes an object, and the DER bytes of the
// certificate it holds (empty: none).
struct CertFileCase {
    const char* what;
    std::string file;
    bool object;
    std::string der;
};

template <class Parser>
void expectCertFiles(const std::string& name, const std::vector<CertFileCase>& cases) {
    for (const CertFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        MapData data;
        data.files[name] = c.file;
        Parser parser(data);
        AnyMhegAuthObjectFactory::Status status;
        std::unique_ptr<AnyMhegAuthObject> object(parser.create(name, nullptr, &status));
        EXPECT_EQ(c.object ? AnyMhegAuthObjectFactory::Created : AnyMhegAuthObjectFactory::ParseFailed, status);
        ASSERT_EQ(c.object, object != nullptr);
        if (!object) continue;
        const MhegAuthCert* certificate = dynamic_cast<const MhegAuthCert*>(object.get());
        ASSERT_NE(nullptr, certificate);
        EXPECT_EQ(name, certificate->id());
        EXPECT_EQ(!c.der.empty(), certificate->hasCertificate());
        EXPECT_EQ(c.der, certificate->asn1());
    }
}

TEST(AuthCertFiles, ShortCountlessAndTruncatedFiles) {
    expectCertFiles<MhegAuthCertParser>("DSM://auth.cert.1", {
        {"one byte", std::string("\1", 1), true, ""},
        {"count 0", std::string("\0\0", 2), true, ""},
        {"length 0", std::string("\0\1\0\0\0", 5), false, ""},
        {"length past the end", std::string("\0\1\0\0\x09", 5) + "short", false, ""},
        {"no DER", std::string("\0\1\0\0\5", 5) + "bytes", false, ""},
    });
}

// The test CA's keys and certificate files, made once for each suite.
class TestKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char folder[] = "/tmp/quolt-mheg-auth-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        s_keys = folder;
        ASSERT_TRUE(runPythonPeer(authFiles(), "keys '" + s_keys + "'"));
    }
    static void TearDownTestSuite() { (void)system(("rm -rf '" + s_keys + "'").c_str()); }
    static std::string keyFile(const std::string& name) { return readFile(s_keys + "/" + name); }

    static std::string s_keys;
};

std::string TestKeysTest::s_keys;

// ---- The TLS certificate files ----

class AuthTlsTest : public TestKeysTest {};

TEST_F(AuthTlsTest, OneCertificateOrNone) {
    std::string signer = keyFile("signer.cert");
    ASSERT_GT(signer.size(), 5u);
    std::string two = signer;
    two[1] = 2;
    expectCertFiles<MhegAuthTlsParser>("DSM://auth.tls.1", {
        {"one byte", std::string("\1", 1), true, ""},
        {"count 0", std::string("\0\0", 2), false, ""},
        {"count 2", two, false, ""},
        {"length 0", std::string("\0\1\0\0\0", 5), false, ""},
        {"length past the end", signer.substr(0, signer.size() - 1), false, ""},
        {"no DER", std::string("\0\1\0\0\5", 5) + "bytes", false, ""},
        {"one certificate", signer, true, signer.substr(5)},
        {"bytes after it", signer + "more", true, signer.substr(5)},
    });
    std::string path;
    EXPECT_TRUE(MhegAuthTls::makePath(2, path));
    EXPECT_EQ("DSM://auth.tls.2", path);
    EXPECT_FALSE(MhegAuthTls::makePath(0, path));
}

std::vector<std::string> handedOut(MhegAuthTlsCertificates& set) {
    MhegAuthTlsProvider provider(set);
    provider.reset();
    std::vector<std::string> certificates;
    Curl::AnyCertificateProvider::Data data;
    while (certificates.size() <= MhegAuthTlsCertificates::kMaxFiles && provider.get(data))
        certificates.emplace_back(reinterpret_cast<const char*>(data.bytes), data.length);
    return certificates;
}

TEST_F(AuthTlsTest, EachFileUpToTheFirstMissingOneIsTrusted) {
    std::string signer = keyFile("signer.cert"), second = keyFile("second.cert");
    std::string two = signer;
    two[1] = 2;
    MemoryMhegFilesystem carousel;
    carousel.put("DSM://auth.tls.1", signer);
    carousel.put("DSM://auth.tls.2", second);
    carousel.put("DSM://auth.tls.4", signer);
    MhegAuthTlsCertificates set(&carousel, 5000);
    ASSERT_TRUE(set.initialise());
    // Two certificates, then the third call answers false; "auth.tls.4" is past the gap.
    EXPECT_EQ((std::vector<std::string>{signer.substr(5), second.substr(5)}), handedOut(set));
    EXPECT_EQ(3, carousel.opens());
    // A file of two certificates is passed over; a file without a count ends the walk.
    carousel.put("DSM://auth.tls.1", two);
    set.forceValidation();
    EXPECT_EQ((std::vector<std::string>{second.substr(5)}), handedOut(set));
    carousel.put("DSM://auth.tls.1", std::string("\1", 1));
    set.forceValidation();
    EXPECT_TRUE(handedOut(set).empty());
    // Without a trusted file system nothing is trusted, nor read.
    carousel.put("DSM://auth.tls.1", signer);
    set.forceValidation();
    EXPECT_EQ(2u, handedOut(set).size());
    int opens = carousel.opens();
    set.setTrustedFileSystem(nullptr);
    EXPECT_TRUE(handedOut(set).empty());
    set.forceValidation();
    EXPECT_TRUE(handedOut(set).empty());
    EXPECT_EQ(opens, carousel.opens());
}

// A carousel that holds the open of one file until the test lets it go.
class HoldingMhegFilesystem : public MemoryMhegFilesystem {
public:
    void* fileOpen(const FileReference& reference, bool urgent, AnyMhegFilesystemClient* client, int priority,
                   AnyMhegFilesystemClient::ContentType type, bool wantContent, bool restrict) override {
        {
            std::unique_lock<std::mutex> hold(m_holdLock);
            if (reference.asString() == m_held) {
                m_entered = true;
                m_changed.notify_all();
                m_changed.wait(hold, [&] { return m_held.empty(); });
            }
        }
        return MemoryMhegFilesystem::fileOpen(reference, urgent, client, priority, type, wantContent, restrict);
    }
    void hold(const std::string& name) {
        std::lock_guard<std::mutex> hold(m_holdLock);
        m_held = name;
        m_entered = false;
    }
    bool entered() {
        std::lock_guard<std::mutex> hold(m_holdLock);
        return m_entered;
    }
    void letGo() {
        std::lock_guard<std::mutex> hold(m_holdLock);
        m_held.clear();
        m_changed.notify_all();
    }

private:
    std::mutex m_holdLock;
    std::condition_variable m_changed;
    std::string m_held;
    bool m_entered = false;
};

// The mend: while the auto-boot's read waits for the carousel, a transfer's TLS set-up takes the
// set as last read at once; the new set replaces it when the read ends.
TEST_F(AuthTlsTest, ASlowCarouselDoesNotHoldATransfersTlsSetUp) {
    std::string signer = keyFile("signer.cert"), second = keyFile("second.cert");
    HoldingMhegFilesystem carousel;
    carousel.put("DSM://auth.tls.1", signer);
    MhegAuthTlsCertificates set(&carousel, 60000);
    ASSERT_TRUE(set.initialise());
    carousel.put("DSM://auth.tls.2", second);
    carousel.hold("DSM://auth.tls.2");
    std::thread reading([&] { set.forceValidation(); });
    ASSERT_TRUE(testsupport::waitFor([&] { return carousel.entered(); }));
    std::atomic<bool> answered{false};
    std::vector<std::string> during;
    std::thread transfer([&] {
        during = handedOut(set);
        answered = true;
    });
    bool answeredWhileHeld = testsupport::waitFor([&] { return answered.load(); }, 10000);
    carousel.letGo();
    transfer.join();
    reading.join();
    EXPECT_TRUE(answeredWhileHeld);
    EXPECT_EQ((std::vector<std::string>{signer.substr(5)}), during);
    EXPECT_EQ((std::vector<std::string>{signer.substr(5), second.substr(5)}), handedOut(set));
}

// ---- Whole opens through the provider ----

std::atomic<int> s_status{0};
int testStatus() { return s_status.load(); }

class AuthenticatedOpenTest : public TestKeysTest {
protected:
    virtual bool https() const { return false; }

    void SetUp() override {
        s_status = MhegInteractionChannel::STATUS_USABLE;
        MhegInteractionChannel::setStatusSource(testStatus);
        ASSERT_TRUE(MhegInteractionChannel::instance().init());
        ASSERT_TRUE(m_peer.start(https()));
        ASSERT_EQ(0, system(("mkdir -p '" + m_peer.folder() + "/www/apps/quiz' '" + m_peer.folder() + "/www/open'").c_str()));
        m_dsmcc.files.put("/auth.servers", "# the broadcaster's servers\n" + m_peer.url("files/apps") + "\n!" + m_peer.url("files/open/") + "\n");
        m_dsmcc.files.put("/auth.cert.1", readFile(s_keys + "/signer.cert"));
        m_dsmcc.files.put("/auth.cert.2", readFile(s_keys + "/second.cert"));
        m_dsmcc.files.put("/auth.cert.3", readFile(s_keys + "/big.cert"));
        ASSERT_TRUE(m_rules.initialise());
        ASSERT_TRUE(m_tls.initialise());
        makeProvider(5000);
    }
    // The provider, whose reads of security files give up after readWaitMs.
    void makeProvider(unsigned readWaitMs) {
        m_provider.reset();
        m_provider.reset(new FreesatMhegFilesystemProvider(m_dsmcc, m_publisher, m_rules, &m_tls, readWaitMs));
        ASSERT_TRUE(m_provider->initialise());
        m_rules.setTrustedFileSystem(&m_provider->carousel());
        m_tls.setTrustedFileSystem(&m_provider->carousel());
    }
    void TearDown() override {
        m_provider.reset();
        MhegInteractionChannel::instance().close();
        MhegInteractionChannel::setStatusSource(nullptr);
    }

    std::string www(const std::string& path) const { return m_peer.folder() + "/www/" + path; }
    // Each file written gets a later modification time than the one before, so that the HTTP
    // cache's revalidation (by the server's Last-Modified, in seconds) sees every change.
    void stamp(const std::string& path) {
        static int s_written = 0;
        std::string when = std::to_string(1700000000 + ++s_written);
        ASSERT_EQ(0, system(("touch -d @" + when + " '" + www(path) + "'").c_str()));
    }
    void serve(const std::string& path, const std::string& content) {
        m_peer.writeFile(path, content);
        stamp(path);
    }
    // The hash file of a directory (items as mheg_auth_files.py takes them, files named from www/).
    void hash(const std::string& directory, const std::vector<std::string>& items) {
        std::string words;
        for (const std::string& item : items) {
            size_t last = item.rfind(':');
            bool hasFile = item.compare(0, 2, "0:") != 0 && item.compare(0, 4, "dir:") != 0;
            words += " '" + (hasFile ? item.substr(0, last + 1) + www(item.substr(last + 1)) : item) + "'";
        }
        ASSERT_TRUE(runPythonPeer(authFiles(), "hash '" + www(directory + "/auth.hash") + "'" + words));
        stamp(directory + "/auth.hash");
    }
    void sign(const std::string& directory, int n, const std::string& key, const std::string& extra = "") {
        ASSERT_TRUE(runPythonPeer(authFiles(), "sig '" + www(directory + "/auth.sig." + std::to_string(n)) + "' '" +
                                                   www(directory + "/auth.hash") + "' '" + s_keys + "/" + key + ".key' '" + s_keys + "/" +
                                                   key + ".der' " + extra));
        stamp(directory + "/auth.sig." + std::to_string(n));
    }
    Completion open(const std::string& path, AnyMhegFilesystemClient::ContentType type, bool wantContent = true, int priority = -1) {
        AnyMhegFilesystem* fs = m_provider->getFilesystem(FileReference(m_peer.url(path)));
        Completion done{nullptr, AnyMhegFilesystemClient::Failure, "", false};
        if (fs == nullptr) return done;
        void* handle = fs->fileOpen(FileReference(m_peer.url(path)), true, &m_client, priority, type, wantContent, true);
        if (handle == nullptr) return done;
        EXPECT_TRUE(m_client.waitFor(handle, &done)) << path;
        fs->fileClose(handle);
        return done;
    }
    // A header of the n-th logged request (from 0), "-" when it was not sent.
    std::string header(size_t n, const std::string& name) {
        return m_peer.query("log[" + std::to_string(n) + "][\"headers\"].get(\"" + name + "\", \"-\")");
    }
    // Requests of a path the server logged.
    int logged(const std::string& path) {
        const std::string answer = m_peer.query("len([e for e in log if e[\"path\"] == \"/" + path + "\"])");
        char* end = nullptr;
        const long count = std::strtol(answer.c_str(), &end, 10);
        EXPECT_TRUE(!answer.empty() && *end == '\0') << answer;
        return !answer.empty() && *end == '\0' ? int(count) : -1;
    }

    MhegWebPeer m_peer;
    MemoryDsmcc m_dsmcc;
    MhegAutoBootPublisher m_publisher;
    MhegIcAccessRules m_rules;
    MhegAuthTlsCertificates m_tls;
    std::unique_ptr<FreesatMhegFilesystemProvider> m_provider;
    RecordingMhegClient m_client;
};

TEST_F(AuthenticatedOpenTest, TheProviderServesEachSourceOnceInitialised) {
    EXPECT_EQ(&m_provider->authenticated(), m_provider->getFilesystem(FileReference("http://h/a")));
    EXPECT_EQ(&m_provider->authenticated(), m_provider->getFilesystem(FileReference("https://h/a")));
    EXPECT_EQ(&m_provider->carousel(), m_provider->getFilesystem(FileReference("DSM://a")));
    EXPECT_EQ(&m_provider->hybrid(), m_provider->getFilesystem(FileReference("hybrid://a")));
    EXPECT_EQ(&m_provider->hybrid(), m_provider->getHybridFilesystem());
    EXPECT_NE(nullptr, m_provider->getFilesystem(FileReference("CI://a")));
    EXPECT_EQ(nullptr, m_provider->getFilesystem(FileReference("rec://a")));
    FreesatMhegFilesystemProvider fresh(m_dsmcc, m_publisher, m_rules, nullptr);
    EXPECT_EQ(nullptr, fresh.getFilesystem(FileReference("DSM://a")));
    EXPECT_EQ(nullptr, fresh.getHybridFilesystem());
    // With the channel closed the HTTP file system cannot start, nor the provider.
    MhegInteractionChannel::instance().close();
    EXPECT_FALSE(fresh.initialise());
}

TEST_F(AuthenticatedOpenTest, MatchingDigestsAreAcceptedAfterOnePass) {
    serve("apps/quiz/a.mhg", "application bytes");
    serve("apps/quiz/b.mhg", "scene bytes");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg", "3:b.mhg:apps/quiz/b.mhg"});
    sign("apps/quiz", 1, "signer");
    Completion a = open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ApplicationObject);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, a.response);
    EXPECT_EQ("application bytes", a.content);
    Completion b = open("files/apps/quiz/b.mhg", AnyMhegFilesystemClient::SceneObject);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, b.response);
    EXPECT_EQ("scene bytes", b.content);
    // One pass each; the security files were read once.
    EXPECT_EQ(1, logged("files/apps/quiz/a.mhg"));
    EXPECT_EQ(1, logged("files/apps/quiz/auth.hash"));
    EXPECT_EQ(1, logged("files/apps/quiz/auth.sig.1"));
    EXPECT_EQ(0, logged("files/apps/quiz/auth.sig.2"));
    // An existence check is never authenticated.
    serve("apps/quiz/unlisted.mhg", "x");
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/unlisted.mhg", AnyMhegFilesystemClient::SceneObject, false).response);
}

TEST_F(AuthenticatedOpenTest, AWrongDigestIsFetchedOnceMoreThenFails) {
    serve("apps/quiz/a.mhg", "the listed bytes");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg"});
    sign("apps/quiz", 1, "signer");
    serve("apps/quiz/a.mhg", "other bytes");
    auto start = std::chrono::steady_clock::now();
    Completion done = open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::SceneObject);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, done.response);
    EXPECT_FALSE(done.hadContent);
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    ASSERT_EQ(2, logged("files/apps/quiz/a.mhg"));
    // The second fetch asks the server again (priority 127).
    EXPECT_EQ("no-transform, max-age=0",
              m_peer.query("[e for e in log if e[\"path\"] == \"/files/apps/quiz/a.mhg\"][1][\"headers\"].get(\"Cache-Control\")"));
    // The hash file, read again for the retry, is revalidated with the server as every security
    // file is read (priority 127): asked with the date of the copy held, never taken from the cache
    // unasked, nor fetched whole when unchanged.
    ASSERT_EQ(2, logged("files/apps/quiz/auth.hash"));
    std::string second = "[e for e in log if e[\"path\"] == \"/files/apps/quiz/auth.hash\"][1][\"headers\"]";
    EXPECT_EQ("no-transform, max-age=0", m_peer.query(second + ".get(\"Cache-Control\")"));
    EXPECT_EQ("True", m_peer.query(second + ".get(\"If-Modified-Since\") is not None"));
}

// The cache priority of an open reaches the server unchanged through the provider's authenticated
// file system (here below the "!" server, where content needs no authentication): each
// priority's headers, and a 304 to the revalidation of the copy held delivers that copy.
TEST_F(AuthenticatedOpenTest, EachPrioritysHeadersReachTheServerThroughTheProvider) {
    serve("open/logo.png", "picture");
    const std::pair<int, const char*> cases[] = {
        {0, "no-cache, no-transform"}, {-1, "no-transform, max-age=0"}, {127, "no-transform, max-age=0"}, {128, "max-stale, no-transform"}};
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        m_provider->http().cache().clearCache();
        Completion done = open("files/open/logo.png", AnyMhegFilesystemClient::ContentData, true, c.first);
        EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
        EXPECT_EQ("picture", done.content);
        ASSERT_EQ(n + 1, m_peer.requests().size());
        EXPECT_EQ(c.second, header(n, "Cache-Control"));
        EXPECT_EQ(c.first == 0 ? "no-cache" : "-", header(n, "Pragma"));
        EXPECT_EQ("UK-MHEG/2 ZQTSLX/760 MHGZQT/760", header(n, "User-Agent"));
        ++n;
    }
    // The server's bytes change but keep their time.
    struct stat before;
    ASSERT_EQ(0, stat(www("open/logo.png").c_str(), &before));
    m_peer.writeFile("open/logo.png", "another picture");
    ASSERT_EQ(0, system(("touch -d @" + std::to_string(before.st_mtime) + " '" + www("open/logo.png") + "'").c_str()));
    Completion again = open("files/open/logo.png", AnyMhegFilesystemClient::ContentData, true, 127);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, again.response);
    EXPECT_EQ("picture", again.content);
    EXPECT_NE("-", header(n, "If-Modified-Since"));
}

TEST_F(AuthenticatedOpenTest, AMarkedServerWaivesContentButNotScenes) {
    serve("open/logo.png", "picture");
    serve("open/menu.mhg", "scene");
    Completion image = open("files/open/logo.png", AnyMhegFilesystemClient::ContentData);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, image.response);
    EXPECT_EQ("picture", image.content);
    EXPECT_EQ(0, logged("files/open/auth.hash"));
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, open("files/open/menu.mhg", AnyMhegFilesystemClient::SceneObject).response);
    EXPECT_EQ(2, logged("files/open/auth.hash"));
    // Below a plain entry content is authenticated too; listed without a digest it passes as
    // content and fails as a scene.
    serve("apps/quiz/icon.png", "icon");
    hash("apps/quiz", {"0:icon.png"});
    sign("apps/quiz", 1, "signer");
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/icon.png", AnyMhegFilesystemClient::ContentData).response);
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, open("files/apps/quiz/icon.png", AnyMhegFilesystemClient::SceneObject).response);
    EXPECT_GE(logged("files/apps/quiz/auth.hash"), 1);
}

TEST_F(AuthenticatedOpenTest, ADirectoryEntryPassesContentOnly) {
    serve("apps/quiz/data.txt", "data");
    serve("apps/quiz/s.mhg", "scene");
    hash("apps/quiz", {"dir:quiz"});
    sign("apps/quiz", 1, "signer");
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/data.txt", AnyMhegFilesystemClient::ContentData).response);
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, open("files/apps/quiz/s.mhg", AnyMhegFilesystemClient::SceneObject).response);
}

TEST_F(AuthenticatedOpenTest, SignaturesThatAreRefusedAndTheNextNumberTried) {
    serve("apps/quiz/a.mhg", "application");
    hash("apps/quiz", {"3:a.mhg:apps/quiz/a.mhg"});
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> signatures;  // key, extra arguments; empty key: no file
        AnyMhegFilesystemClient::Response response;
    };
    const Case cases[] = {
        {"the second certificate file's key", {{"second", ""}}, AnyMhegFilesystemClient::Success},
        {"a 4096-bit key", {{"big", ""}}, AnyMhegFilesystemClient::Failure},
        {"a SHA-256 identifier", {{"signer", "--algorithm 2.16.840.1.101.3.4.2.1"}}, AnyMhegFilesystemClient::Failure},
        {"no serial number", {{"signer", "--no-serial"}}, AnyMhegFilesystemClient::Failure},
        {"the first refused, the second verifies", {{"big", ""}, {"signer", ""}}, AnyMhegFilesystemClient::Success},
        {"no first file", {{"", ""}, {"signer", ""}}, AnyMhegFilesystemClient::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 1; n <= 2; ++n) (void)std::remove(www("apps/quiz/auth.sig." + std::to_string(n)).c_str());
        int n = 1;
        for (const auto& signature : c.signatures) {
            if (!signature.first.empty()) sign("apps/quiz", n, signature.first, signature.second);
            ++n;
        }
        m_provider->authenticated().authenticator().clear();
        EXPECT_EQ(c.response, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ApplicationObject).response);
    }
}

TEST_F(AuthenticatedOpenTest, AHashFileWithoutAValidSignatureCountsAsMissing) {
    serve("apps/quiz/a.mhg", "application");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg"});
    sign("apps/quiz", 1, "signer");
    // The hash file changes after it was signed.
    hash("apps/quiz", {"0:a.mhg"});
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ContentData).response);
    // No signature, no certificate in the carousel.
    sign("apps/quiz", 1, "signer");
    m_dsmcc.files.put("/auth.cert.1", "");
    m_dsmcc.files.put("/auth.cert.2", "");
    m_provider->authenticated().authenticator().forceValidation();
    m_dsmcc.files.put("/auth.cert.3", "");
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ContentData).response);
    // Back on the carousel: accepted.
    m_dsmcc.files.put("/auth.cert.1", readFile(s_keys + "/signer.cert"));
    m_provider->authenticated().authenticator().forceValidation();
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ContentData).response);
}

TEST_F(AuthenticatedOpenTest, WithoutAServerListNothingIsFetched) {
    m_dsmcc.files.put("/auth.servers", "");
    m_rules.forceValidation();
    serve("apps/quiz/a.mhg", "application");
    EXPECT_NE(AnyMhegFilesystemClient::Success, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ContentData).response);
    EXPECT_EQ(0u, m_peer.requests().size());
}

TEST_F(AuthenticatedOpenTest, AClosedRequestIsTakenOutOfTheQueue) {
    serve("apps/quiz/a.mhg", "application");
    serve("apps/quiz/b.mhg", "second");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg", "2:b.mhg:apps/quiz/b.mhg"});
    sign("apps/quiz", 1, "signer");
    AnyMhegFilesystem* fs = &m_provider->authenticated();
    std::vector<void*> handles;
    for (int i = 0; i < 6; ++i) {
        std::string path = i % 2 ? "files/apps/quiz/b.mhg" : "files/apps/quiz/a.mhg";
        handles.push_back(fs->fileOpen(FileReference(m_peer.url(path)), true, &m_client, -1, AnyMhegFilesystemClient::SceneObject, true, true));
        ASSERT_NE(nullptr, handles.back());
    }
    // The first two closed at once; the others complete in order without another wake-up.
    fs->fileClose(handles[0]);
    fs->fileClose(handles[1]);
    for (size_t i = 2; i < handles.size(); ++i) {
        Completion done;
        ASSERT_TRUE(m_client.waitFor(handles[i], &done));
        EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
        fs->fileClose(handles[i]);
    }
    EXPECT_EQ(0u, m_provider->authenticated().openRequests());
}

// A client that closes each file from inside its completion, on whichever thread that comes.
class ClosingClient : public AnyMhegFilesystemClient {
public:
    explicit ClosingClient(AnyMhegFilesystem& filesystem) : m_filesystem(filesystem) {}
    bool fileRequestCompleted(AnyMhegFilesystem&, void* handle, Response response) override {
        m_filesystem.fileClose(handle);
        std::lock_guard<std::mutex> hold(m_lock);
        m_responses.push_back(response);
        return true;
    }
    std::vector<Response> responses() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_responses;
    }

private:
    AnyMhegFilesystem& m_filesystem;
    std::mutex m_lock;
    std::vector<Response> m_responses;
};

// The channel as the test's own thread sees it is usable; every other thread finds it not
// connected, so that an HTTP fetch started there completes inside its open.
std::thread::id s_testThread;
int statusOffTheTestThread() {
    return std::this_thread::get_id() == s_testThread ? MhegInteractionChannel::STATUS_USABLE : MhegInteractionChannel::STATUS_NOT_CONNECTED;
}

// The second fetch of a file not decided completes inside the thread's open and the client closes
// the file from that completion: the thread does not touch the request after the close, nor
// completes it again, and deletes it once done.
TEST_F(AuthenticatedOpenTest, AClientClosingFromACompletionInsideTheRetryOpen) {
    serve("apps/quiz/a.mhg", "the listed bytes");
    serve("apps/quiz/b.mhg", "scene");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg", "2:b.mhg:apps/quiz/b.mhg"});
    sign("apps/quiz", 1, "signer");
    serve("apps/quiz/a.mhg", "other bytes");
    // The security files are read (and kept) on the way, while the channel works everywhere.
    ASSERT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/b.mhg", AnyMhegFilesystemClient::SceneObject).response);
    s_testThread = std::this_thread::get_id();
    MhegInteractionChannel::setStatusSource(statusOffTheTestThread);
    AuthenticatedMhegFilesystem& fs = m_provider->authenticated();
    ClosingClient client(fs);
    ASSERT_NE(nullptr, fs.fileOpen(FileReference(m_peer.url("files/apps/quiz/a.mhg")), true, &client, -1,
                                   AnyMhegFilesystemClient::SceneObject, true, true));
    ASSERT_TRUE(testsupport::waitFor([&] { return fs.openRequests() == 0; }));
    std::vector<AnyMhegFilesystemClient::Response> responses = client.responses();
    ASSERT_EQ(1u, responses.size());
    EXPECT_NE(AnyMhegFilesystemClient::Success, responses[0]);
    EXPECT_EQ(1, logged("files/apps/quiz/a.mhg"));
}

// The engine closes a file while the thread waits on a server that holds the hash file: the close
// returns while the thread still works on the request, the client hears nothing more, and the
// thread deletes the request once the read ends. The read waits far longer than the test, so it
// ends when the test has the server let go (the connection cut short of the body), not when a
// loaded machine took the read wait over seeing the request and closing.
TEST_F(AuthenticatedOpenTest, ACloseWhileTheServerHoldsTheHashFileDoesNotWaitForIt) {
    makeProvider(600000);
    m_dsmcc.files.put("/auth.servers", m_peer.url("files/apps") + "\n" + m_peer.url("slow/apps") + "\n");
    m_rules.forceValidation();
    serve("apps/quiz/a.mhg", "application");
    AuthenticatedMhegFilesystem& fs = m_provider->authenticated();
    void* handle = fs.fileOpen(FileReference(m_peer.url("slow/apps/quiz/a.mhg")), true, &m_client, -1,
                               AnyMhegFilesystemClient::SceneObject, true, true);
    ASSERT_NE(nullptr, handle);
    ASSERT_TRUE(testsupport::waitFor([&] { return logged("slow/apps/quiz/auth.hash") == 1; }));
    fs.fileClose(handle);
    // Still the thread's: the close did not wait for the read.
    EXPECT_EQ(1u, fs.openRequests());
    m_peer.writeFile("stall.release", "");
    ASSERT_TRUE(testsupport::waitFor([&] { return fs.openRequests() == 0; }));
    EXPECT_EQ(0u, m_client.count());
    // Another file is authenticated as before.
    serve("apps/quiz/b.mhg", "scene");
    hash("apps/quiz", {"2:b.mhg:apps/quiz/b.mhg"});
    sign("apps/quiz", 1, "signer");
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/b.mhg", AnyMhegFilesystemClient::SceneObject).response);
}

// Auto-boots on another thread force every security file to be read again while files are
// authenticated: each still completes with success.
TEST_F(AuthenticatedOpenTest, AutoBootsWhileFilesAreAuthenticated) {
    serve("apps/quiz/a.mhg", "application bytes");
    hash("apps/quiz", {"2:a.mhg:apps/quiz/a.mhg"});
    sign("apps/quiz", 1, "signer");
    std::atomic<bool> done{false};
    std::thread booting([&] {
        while (!done) {
            m_publisher.onAutoBoot();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/apps/quiz/a.mhg", AnyMhegFilesystemClient::ApplicationObject).response);
    done = true;
    booting.join();
}

// SetHybridFileSystem maps a "hybrid:" name onto the loopback server; an empty target list
// removes the entry and an empty path restores the default mapping.
TEST_F(AuthenticatedOpenTest, SetHybridFileSystemMapsOntoTheServer) {
    serve("open/logo.png", "picture");
    // The provider becomes the engine's, so that the mapping's targets are served.
    FreesatMhegFilesystemProvider* provider = m_provider.release();
    mheg::filesystem_owner.setProvider(provider);
    EXPECT_TRUE(MhegIcSetHybridFileSystem::execute(provider, "hybrid://pictures/", m_peer.url("files/open/")));
    EXPECT_EQ(2u, provider->hybrid().map().size());
    void* handle = provider->hybrid().fileOpen(FileReference("hybrid://pictures/logo.png"), true, &m_client, -1,
                                               AnyMhegFilesystemClient::ContentData, true, true);
    ASSERT_NE(nullptr, handle);
    Completion done;
    ASSERT_TRUE(m_client.waitFor(handle, &done));
    EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
    EXPECT_EQ("picture", done.content);
    EXPECT_EQ(m_peer.url("files/open/logo.png"), provider->hybrid().targetFileName(handle).asString());
    provider->hybrid().fileClose(handle);
    EXPECT_TRUE(MhegIcSetHybridFileSystem::execute(provider, "hybrid://pictures/", ""));
    EXPECT_EQ(1u, provider->hybrid().map().size());
    EXPECT_FALSE(MhegIcSetHybridFileSystem::execute(provider, "hybrid://pictures/", ""));
    EXPECT_TRUE(MhegIcSetHybridFileSystem::execute(provider, "hybrid://a/", "DSM://a/"));
    EXPECT_TRUE(MhegIcSetHybridFileSystem::execute(provider, "", ""));
    EXPECT_EQ(1u, provider->hybrid().map().size());
    EXPECT_FALSE(MhegIcSetHybridFileSystem::execute(nullptr, "hybrid://a/", "DSM://a/"));
    mheg::filesystem_owner.setProvider(nullptr);
}

class AuthenticatedHttpsTest : public AuthenticatedOpenTest {
protected:
    bool https() const override { return true; }
};

// HTTPS succeeds only while the test CA's certificate is the carousel's "auth.tls.1".
TEST_F(AuthenticatedHttpsTest, TrustsTheCarouselsCertificate) {
    serve("open/logo.png", "picture");
    EXPECT_NE(AnyMhegFilesystemClient::Success, open("files/open/logo.png", AnyMhegFilesystemClient::ContentData).response);
    std::string ca = m_peer.readFile("ca.der");
    m_dsmcc.files.put("/auth.tls.1", std::string("\0\1", 2) + char(ca.size() >> 16) + char((ca.size() >> 8) & 255) + char(ca.size() & 255) + ca);
    // Read at the next auto-boot, as the engine's listener asks.
    m_tls.forceValidation();
    Completion done = open("files/open/logo.png", AnyMhegFilesystemClient::ContentData);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
    EXPECT_EQ("picture", done.content);
    EXPECT_EQ(1u, m_peer.requests().size());
}

}  // namespace mhegauthtest
