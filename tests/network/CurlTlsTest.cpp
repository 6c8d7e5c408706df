// TLS of the HTTP transfer wrapper against "openssl s_server" on 127.0.0.1 with a test CA made by
// openssl: servers are trusted only through the certificate provider, validity is judged by the
// time source when one is set, and only strong suites of TLS 1.2 and later are accepted.
#include "network/CurlEasyWrapper.h"

#include "CurlTestSupport.h"

#include <iterator>

namespace {

using namespace Curl;

class FileCertificateProvider : public AnyCertificateProvider {
public:
    explicit FileCertificateProvider(const std::string& derFile) {
        std::ifstream in(derFile, std::ios::binary);
        m_der.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool get(Data& data) override {
        if (m_given >= 2) return false;
        // A block that is no certificate first: it is skipped.
        static const unsigned char junk[] = {1, 2, 3};
        if (m_given++ == 0) {
            data.bytes = junk;
            data.length = sizeof junk;
        } else {
            data.bytes = reinterpret_cast<const unsigned char*>(m_der.data());
            data.length = static_cast<unsigned>(m_der.size());
        }
        return true;
    }
    void reset() override { m_given = 0; }

private:
    std::string m_der;
    int m_given = 0;
};

class FixedTime : public AnyTimeSource {
public:
    explicit FixedTime(time_t t) : m_time(t) {}
    time_t time() const override { return m_time; }

private:
    time_t m_time;
};

class TlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Curl::Wrapper::instance().initialise());
        char folder[] = "/tmp/quolt-tls-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        s_folder = folder;
        std::string command = "/usr/bin/python3 " + std::string(QUOLT_TEST_PEERS) + "/make_certs.py '" + s_folder + "' >/dev/null";
        ASSERT_EQ(0, system(command.c_str()));
        std::ofstream(s_folder + "/page.txt") << "secure page\n";
    }
    static void TearDownTestSuite() { EXPECT_EQ(0, system(("rm -rf '" + s_folder + "'").c_str())); }

    void TearDown() override { EasyWrapper::setTimeSource(nullptr); }

    // Starts s_server with the certificate (server or past) and the options given.
    bool serve(const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> words = {"--root", s_folder, "--cert", s_folder + "/" + name + ".pem",
                                          "--key", s_folder + "/" + name + ".key", "--"};
        words.insert(words.end(), options.begin(), options.end());
        return m_server.start("openssl_peer.py", words);
    }

    Status fetch(AnyCertificateProvider* provider, std::string* body = nullptr, long* code = nullptr) {
        EasyWrapper easy;
        if (!easy.create()) return STATUS_NOT_STARTED;
        RecordingSink sink;
        std::string url = "https://127.0.0.1:" + std::to_string(m_server.port()) + "/page.txt";
        if (!easy.prepareGet(url.c_str(), nullptr, nullptr, &sink)) return STATUS_NOT_STARTED;
        easy.setTrustedCertProvider(provider);
        Status status = easy.perform(code);
        if (body != nullptr) *body = sink.received();
        return status;
    }

    static std::string s_folder;
    PeerProcess m_server;
};

std::string TlsTest::s_folder;

TEST_F(TlsTest, TheServerIsTrustedOnlyThroughTheProvider) {
    ASSERT_TRUE(serve("server", {}));
    FileCertificateProvider provider(s_folder + "/ca.der");
    std::string body;
    long code = 0;
    EXPECT_EQ(STATUS_OK, fetch(&provider, &body, &code));
    EXPECT_EQ(200, code);
    EXPECT_EQ("secure page\n", body);
    // Without a provider nothing is trusted, the system's own CA store included.
    EXPECT_EQ(STATUS_FAILED, fetch(nullptr));
}

TEST_F(TlsTest, WeakSuitesAndOldVersionsAreRefused) {
    FileCertificateProvider provider(s_folder + "/ca.der");
    const struct {
        const char* name;
        std::vector<std::string> options;
        Status status;
    } cases[] = {
        {"null encryption only", {"-tls1_2", "-cipher", "NULL-SHA256:@SECLEVEL=0"}, STATUS_FAILED},
        // OpenSSL 3 builds no RC4 at all; where a server can still offer it, it is refused too.
        {"RC4 only", {"-tls1_2", "-cipher", "RC4-SHA:@SECLEVEL=0"}, STATUS_FAILED},
        {"TLS 1.1 only", {"-tls1_1", "-cipher", "AES128-SHA:@SECLEVEL=0"}, STATUS_FAILED},
        {"AES-GCM", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, STATUS_OK},
        {"TLS 1.3", {"-tls1_3"}, STATUS_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.stop();
        if (!serve("server", c.options)) {
            EXPECT_STREQ("RC4 only", c.name) << "the server did not start";
            continue;
        }
        EXPECT_EQ(c.status, fetch(&provider));
    }
}

TEST_F(TlsTest, ValidityIsJudgedByTheTimeSource) {
    ASSERT_TRUE(serve("past", {}));
    FileCertificateProvider provider(s_folder + "/ca.der");
    // Valid only during 2020: refused by the box's clock...
    EXPECT_EQ(STATUS_FAILED, fetch(&provider));
    // ... and accepted at a broadcast time inside its validity (2020-06-01).
    FixedTime june2020(1590969600);
    EasyWrapper::setTimeSource(&june2020);
    std::string body;
    EXPECT_EQ(STATUS_OK, fetch(&provider, &body));
    EXPECT_EQ("secure page\n", body);
}

}  // namespace
