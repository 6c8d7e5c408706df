// The HTTP file system against the python web server of tests/mheg/host/peers on 127.0.0.1: the
// request headers of each cache priority as the server logs them, revalidation with
// If-Modified-Since and 304, the answers that deliver a file and those that do not, redirects and
// their limit, the server list on every URL, the channel's status, and HTTPS that trusts only the
// certificates it is given.
#include "mheg/host/HttpMhegFilesystem.h"
#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"

#include "MhegHostTestSupport.h"
#include "network/CurlAnyCertificateProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>

namespace {

using Response = AnyMhegFilesystemClient::Response;
using Completion = RecordingMhegClient::Completion;

std::atomic<int> s_status{0};
int testStatus() { return s_status.load(); }

// The DER certificates of files, in order.
class DerFileProvider : public Curl::AnyCertificateProvider {
public:
    void add(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        m_certificates.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool get(Data& data) override {
        if (m_next >= m_certificates.size()) return false;
        data.bytes = reinterpret_cast<const unsigned char*>(m_certificates[m_next].data());
        data.length = unsigned(m_certificates[m_next].size());
        ++m_next;
        return true;
    }
    void reset() override { m_next = 0; }
    void clear() { m_certificates.clear(); }

private:
    std::vector<std::string> m_certificates;
    size_t m_next = 0;
};

class HttpFilesystemTest : public ::testing::Test {
protected:
    virtual bool https() const { return false; }

    void SetUp() override {
        s_status = MhegInteractionChannel::STATUS_USABLE;
        MhegInteractionChannel::setStatusSource(testStatus);
        ASSERT_TRUE(MhegInteractionChannel::instance().init());
        ASSERT_TRUE(m_peer.start(https()));
        m_peer.writeFile("small.txt", "small file\n");
        m_carousel.put("DSM://auth.servers", m_peer.base() + "\n");
        m_rules.reset(new MhegIcAccessRules(&m_carousel));
        ASSERT_TRUE(m_rules->initialise());
        m_fs.reset(new HttpMhegFilesystem(&m_certificates, *m_rules));
        ASSERT_TRUE(m_fs->initialise());
    }

    void TearDown() override {
        m_fs.reset();
        MhegInteractionChannel::instance().close();
        MhegInteractionChannel::setStatusSource(nullptr);
    }

    // Opens the path of the peer and waits for its completion; the handle stays open in handles.
    Completion open(const std::string& path, int priority,
                    AnyMhegFilesystemClient::ContentType type = AnyMhegFilesystemClient::ContentData, bool restrict = true) {
        void* handle = m_fs->fileOpen(FileReference(m_peer.url(path)), false, &m_client, priority, type, true, restrict);
        Completion completion{nullptr, AnyMhegFilesystemClient::Failure, "", false};
        if (handle == nullptr) return completion;
        m_handles.push_back(handle);
        EXPECT_TRUE(m_client.waitFor(handle, &completion)) << path;
        return completion;
    }
    void closeAll() {
        for (void* handle : m_handles) m_fs->fileClose(handle);
        m_handles.clear();
    }
    // A header of the n-th logged request (from 0), "-" when it was not sent.
    std::string header(size_t n, const std::string& name) {
        return m_peer.query("log[" + std::to_string(n) + "][\"headers\"].get(\"" + name + "\", \"-\")");
    }
    void setModified(const std::string& name, const char* when) {
        ASSERT_EQ(0, system(("touch -d '" + std::string(when) + "' '" + m_peer.folder() + "/www/" + name + "'").c_str()));
    }

    MhegWebPeer m_peer;
    MemoryMhegFilesystem m_carousel;
    DerFileProvider m_certificates;
    std::unique_ptr<MhegIcAccessRules> m_rules;
    std::unique_ptr<HttpMhegFilesystem> m_fs;
    RecordingMhegClient m_client;
    std::vector<void*> m_handles;
};

TEST_F(HttpFilesystemTest, HeadersOfEachPriority) {
    setModified("small.txt", "2026-01-06 08:49:37 UTC");
    struct Case {
        int priority;
        const char* cacheControl;
        const char* pragma;
    };
    const Case cases[] = {
        {0, "no-cache, no-transform", "no-cache"},
        {-1, "no-transform, max-age=0", "-"},
        {3, "no-transform, max-age=0", "-"},
        {4, "max-stale, no-transform", "-"},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        m_fs->cache().clearCache();
        Completion done = open("files/small.txt", c.priority);
        EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
        EXPECT_EQ("small file\n", done.content);
        ASSERT_EQ(n + 1, m_peer.requests().size());
        EXPECT_EQ(c.cacheControl, header(n, "Cache-Control"));
        EXPECT_EQ(c.pragma, header(n, "Pragma"));
        EXPECT_EQ("UK-MHEG/2 ZQTSLX/760 MHGZQT/760", header(n, "User-Agent"));
        EXPECT_EQ("-", header(n, "If-Modified-Since"));
        ++n;
    }
    // A cached copy with a Last-Modified time is revalidated: the day is not padded, and the
    // server's email.utils reads it.
    Completion again = open("files/small.txt", 3);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, again.response);
    EXPECT_EQ("Tue, 6 Jan 2026 08:49:37 GMT", header(n, "If-Modified-Since"));
    EXPECT_EQ("True", m_peer.query("log[" + std::to_string(n) + "][\"ims_parsed\"]"));
    closeAll();
}

TEST_F(HttpFilesystemTest, ANotModifiedAnswerDeliversTheCachedCopy) {
    setModified("small.txt", "2026-03-02 10:00:00 UTC");
    // An application file asked for with priority 0 is fetched with priority 1.
    Completion first = open("files/small.txt", 0, AnyMhegFilesystemClient::ApplicationObject);
    ASSERT_EQ(AnyMhegFilesystemClient::Success, first.response);
    EXPECT_EQ("no-transform, max-age=0", header(0, "Cache-Control"));
    EXPECT_EQ(1u, m_fs->cache().nbFiles());
    // The server's copy changes but keeps its time: it answers 304 and the cached copy is delivered.
    m_peer.writeFile("small.txt", "changed on the server\n");
    setModified("small.txt", "2026-03-02 10:00:00 UTC");
    Completion second = open("files/small.txt", 0, AnyMhegFilesystemClient::SceneObject);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, second.response);
    EXPECT_EQ("small file\n", second.content);
    EXPECT_EQ("Mon, 2 Mar 2026 10:00:00 GMT", header(1, "If-Modified-Since"));
    // A newer file is fetched whole.
    setModified("small.txt", "2026-03-03 10:00:00 UTC");
    EXPECT_EQ("changed on the server\n", open("files/small.txt", 1).content);
    closeAll();
}

TEST_F(HttpFilesystemTest, KeptCopiesAreServedWithoutTheNetwork) {
    ASSERT_EQ(AnyMhegFilesystemClient::Success, open("files/small.txt", 128).response);
    ASSERT_EQ(1u, m_peer.requests().size());
    // Also while the channel is down; the completion comes before fileOpen returns.
    s_status = MhegInteractionChannel::STATUS_NOT_CONNECTED;
    size_t before = m_client.count();
    void* handle = m_fs->fileOpen(FileReference(m_peer.url("files/small.txt")), false, &m_client, 128,
                                  AnyMhegFilesystemClient::ContentData, true, true);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(before + 1, m_client.count());
    EXPECT_EQ("small file\n", std::string(reinterpret_cast<const char*>(m_fs->fileRead(handle)), m_fs->fileSize(handle)));
    m_fs->fileClose(handle);
    // -1 takes the entry's own priority: 128 is served.
    EXPECT_EQ("small file\n", open("files/small.txt", -1).content);
    s_status = MhegInteractionChannel::STATUS_USABLE;
    EXPECT_EQ(1u, m_peer.requests().size());
    // A copy of priority 127 is revalidated for -1.
    m_fs->cache().updatePriority(FileReference(m_peer.url("files/small.txt")), 127);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/small.txt", -1).response);
    EXPECT_EQ(2u, m_peer.requests().size());
    // Priority 0 is never looked up, and goes to the volatile list.
    m_fs->cache().updatePriority(FileReference(m_peer.url("files/small.txt")), 128);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, open("files/small.txt", 0).response);
    EXPECT_EQ(3u, m_peer.requests().size());
    MhegFileData cached;
    ASSERT_TRUE(m_fs->cache().readFile(FileReference(m_peer.url("files/small.txt")), &cached));
    EXPECT_EQ(0, cached.priority());
    closeAll();
}

TEST_F(HttpFilesystemTest, AnswersAndWhatTheyDeliver) {
    struct Case {
        const char* path;
        Response response;
        bool content;
        bool cached;
    };
    const Case cases[] = {
        {"files/small.txt", AnyMhegFilesystemClient::Success, true, true},
        {"status/204", AnyMhegFilesystemClient::Success, true, true},
        {"status/201", AnyMhegFilesystemClient::ServerError, false, false},
        {"status/404", AnyMhegFilesystemClient::ServerError, false, false},
        {"status/300", AnyMhegFilesystemClient::ServerError, false, false},
        {"status/308", AnyMhegFilesystemClient::ServerError, false, false},
        {"status/500", AnyMhegFilesystemClient::ServerError, false, false},
        // A 304 with a location and no cached copy: not followed, nothing delivered.
        {"status/304", AnyMhegFilesystemClient::ServerError, false, false},
        {"chain/301/3/small.txt", AnyMhegFilesystemClient::Success, true, true},
        {"chain/302/9/small.txt", AnyMhegFilesystemClient::Success, true, true},
        {"chain/303/2/small.txt", AnyMhegFilesystemClient::Success, true, true},
        {"chain/307/1/small.txt", AnyMhegFilesystemClient::Success, true, true},
        // The tenth redirect is refused, and its 3xx answer delivers nothing.
        {"chain/302/10/small.txt", AnyMhegFilesystemClient::ServerError, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_fs->cache().clearCache();
        Completion done = open(c.path, 3);
        EXPECT_EQ(c.response, done.response);
        EXPECT_EQ(c.content, done.hadContent || (c.response == AnyMhegFilesystemClient::Success && done.content.empty()));
        if (!c.content) EXPECT_EQ("", done.content);
        EXPECT_EQ(c.cached ? 1u : 0u, m_fs->cache().nbFiles());
    }
    // The 304 was never followed to its location.
    EXPECT_EQ("1", m_peer.query("len([e for e in log if e[\"path\"] == \"/files/small.txt\"])"));
    closeAll();
}

TEST_F(HttpFilesystemTest, ARedirectedFileIsNamedAndCachedByItsTarget) {
    Completion done = open("chain/301/2/small.txt", 3);
    ASSERT_EQ(AnyMhegFilesystemClient::Success, done.response);
    ASSERT_EQ(1u, m_handles.size());
    EXPECT_EQ(m_peer.url("chain/301/0/small.txt"), m_fs->targetFileName(m_handles[0]).asString());
    EXPECT_EQ(m_peer.url("chain/301/2/small.txt"), m_fs->fileName(m_handles[0]).asString());
    MhegFileData cached;
    EXPECT_TRUE(m_fs->cache().readFile(FileReference(m_peer.url("chain/301/0/small.txt")), &cached));
    closeAll();
}

TEST_F(HttpFilesystemTest, AFileLargerThanTheCacheIsDeliveredUncached) {
    m_peer.writeFile("large.bin", std::string(300000, 'L'));
    Completion done = open("files/large.bin", 4);
    ASSERT_EQ(AnyMhegFilesystemClient::Success, done.response);
    EXPECT_EQ(300000u, done.content.size());
    EXPECT_EQ(0u, m_fs->cache().nbFiles());
    closeAll();
}

TEST_F(HttpFilesystemTest, EveryUrlMustPassTheServerList) {
    // Not listed: refused before any request.
    std::string other = "http://localhost:" + m_peer.base().substr(m_peer.base().rfind(':') + 1) + "files/small.txt";
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference(other), false, &m_client, 3, AnyMhegFilesystemClient::ContentData, true, true));
    EXPECT_EQ(0u, m_peer.requests().size());
    // A redirect there from a listed server is not followed.
    std::string encoded;
    for (char c : other) encoded += c == ':' ? std::string("%3A") : c == '/' ? std::string("%2F") : std::string(1, c);
    Completion redirected = open("go?" + encoded, 3);
    EXPECT_EQ(AnyMhegFilesystemClient::ServerError, redirected.response);
    EXPECT_EQ(1u, m_peer.requests().size());
    // An unrestricted request is not checked.
    void* handle = m_fs->fileOpen(FileReference(other), false, &m_client, 3, AnyMhegFilesystemClient::ContentData, true, false);
    ASSERT_NE(nullptr, handle);
    Completion done;
    ASSERT_TRUE(m_client.waitFor(handle, &done));
    EXPECT_EQ(AnyMhegFilesystemClient::Success, done.response);
    m_fs->fileClose(handle);
    // Without a server list nothing is fetched.
    m_carousel.remove("DSM://auth.servers");
    m_rules->forceValidation();
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference(m_peer.url("files/small.txt")), false, &m_client, 3,
                                      AnyMhegFilesystemClient::ContentData, true, true));
    EXPECT_EQ(2u, m_peer.requests().size());
    closeAll();
}

TEST_F(HttpFilesystemTest, AnUnavailableChannelCompletesAtOnceWithoutARequest) {
    for (int status : {MhegInteractionChannel::STATUS_NOT_CONNECTED, MhegInteractionChannel::STATUS_DISABLED}) {
        s_status = status;
        size_t before = m_client.count();
        void* handle = m_fs->fileOpen(FileReference(m_peer.url("files/small.txt")), false, &m_client, 3,
                                      AnyMhegFilesystemClient::ContentData, true, true);
        ASSERT_NE(nullptr, handle);
        EXPECT_EQ(before + 1, m_client.count());
        Completion done;
        ASSERT_TRUE(m_client.waitFor(handle, &done));
        EXPECT_EQ(AnyMhegFilesystemClient::ChannelUnavailable, done.response);
        EXPECT_EQ(nullptr, m_fs->fileRead(handle));
        m_fs->fileClose(handle);
    }
    EXPECT_EQ(0u, m_peer.requests().size());
}

TEST_F(HttpFilesystemTest, RefusedReferencesAndAClosedChannel) {
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference("DSM://a/b"), false, &m_client, 3, AnyMhegFilesystemClient::ContentData, true, true));
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference("/a/b"), false, &m_client, 3, AnyMhegFilesystemClient::ContentData, true, true));
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference(m_peer.url("files/small.txt")), false, nullptr, 3,
                                      AnyMhegFilesystemClient::ContentData, true, true));
    EXPECT_TRUE(m_fs->isSourceSupported("https:"));
    EXPECT_FALSE(m_fs->isSourceSupported("hybrid:"));
    EXPECT_EQ(0u, m_fs->fileSize(nullptr));
    m_fs->fileClose(nullptr);
    // A request still open when the file system stops is closed afterwards without harm, and
    // nothing more is opened.
    Completion open1 = open("files/small.txt", 3);
    ASSERT_EQ(AnyMhegFilesystemClient::Success, open1.response);
    m_fs->destroy();
    EXPECT_EQ(nullptr, m_fs->fileOpen(FileReference(m_peer.url("files/small.txt")), false, &m_client, 3,
                                      AnyMhegFilesystemClient::ContentData, true, true));
    closeAll();
    EXPECT_EQ(0u, m_fs->cache().nbFiles());
    // A file system made while the channel is closed does not start.
    MhegInteractionChannel::instance().close();
    HttpMhegFilesystem closed(nullptr, *m_rules);
    EXPECT_FALSE(closed.initialise());
}

TEST_F(HttpFilesystemTest, ConcurrentOpensAndClosesFromSeveralThreads) {
    for (int i = 0; i < 8; ++i) m_peer.writeFile("f" + std::to_string(i), std::string(1000 + i, 'a' + i));
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            RecordingMhegClient client;
            for (int i = 0; i < 8; ++i) {
                std::string name = "f" + std::to_string((i + t) % 8);
                void* handle = m_fs->fileOpen(FileReference(m_peer.url("files/" + name)), false, &client, (i % 2) ? 3 : 4,
                                              AnyMhegFilesystemClient::ContentData, true, true);
                if (handle == nullptr) continue;
                Completion done;
                if (client.waitFor(handle, &done) && done.content == std::string(1000 + (i + t) % 8, 'a' + (i + t) % 8)) ++good;
                m_fs->fileClose(handle);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(32, good.load());
    EXPECT_EQ(0u, m_fs->openRequests());
}

class HttpsFilesystemTest : public HttpFilesystemTest {
protected:
    bool https() const override { return true; }
};

TEST_F(HttpsFilesystemTest, TrustsOnlyTheCertificatesGiven) {
    // No certificate: the server is not trusted.
    Completion untrusted = open("files/small.txt", 3);
    EXPECT_NE(AnyMhegFilesystemClient::Success, untrusted.response);
    EXPECT_EQ("", untrusted.content);
    // The server's own certificate is no authority.
    m_certificates.add(m_peer.folder() + "/past.pem");
    EXPECT_NE(AnyMhegFilesystemClient::Success, open("files/small.txt", 3).response);
    // The test CA.
    m_certificates.add(m_peer.folder() + "/ca.der");
    Completion trusted = open("files/small.txt", 3);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, trusted.response);
    EXPECT_EQ("small file\n", trusted.content);
    EXPECT_EQ(1u, m_peer.requests().size());
    closeAll();
    // The trust store is not kept for the set's next connection (a kept connection is reused).
    m_fs.reset(new HttpMhegFilesystem(&m_certificates, *m_rules));
    ASSERT_TRUE(m_fs->initialise());
    m_certificates.clear();
    EXPECT_NE(AnyMhegFilesystemClient::Success, open("files/small.txt", 3).response);
    EXPECT_EQ(1u, m_peer.requests().size());
    closeAll();
}

// The broadcast's TLS certificates: HTTPS succeeds only while the test CA is "DSM://auth.tls.1".
TEST_F(HttpsFilesystemTest, TrustsTheCarouselsTlsCertificatesOnly) {
    MhegAuthTlsCertificates carried(&m_carousel);
    ASSERT_TRUE(carried.initialise());
    MhegAuthTlsProvider provider(carried);
    std::string ca = m_peer.readFile("ca.der");
    std::string file = {'\0', '\1', char(ca.size() >> 16), char((ca.size() >> 8) & 255), char(ca.size() & 255)};
    m_carousel.put("DSM://auth.tls.1", file + ca);
    // Read at the auto-boot (or when the trusted file system is set), never in a transfer.
    EXPECT_EQ(0u, carried.certificates()->size());
    carried.forceValidation();
    EXPECT_EQ(1u, carried.certificates()->size());
    m_fs.reset(new HttpMhegFilesystem(&provider, *m_rules));
    ASSERT_TRUE(m_fs->initialise());
    int before = m_carousel.opens();
    Completion trusted = open("files/small.txt", 3);
    EXPECT_EQ(AnyMhegFilesystemClient::Success, trusted.response);
    EXPECT_EQ("small file\n", trusted.content);
    // The transfer read no carousel file but the server list.
    EXPECT_EQ(before + 1, m_carousel.opens());
    closeAll();
    // Files of another form trust nothing: two certificates, a length past the end.
    std::string two = file + ca;
    two[1] = 2;
    std::string cut = file + ca.substr(0, ca.size() - 1);
    for (const std::string& bad : {two, cut, std::string("\0", 1)}) {
        m_carousel.put("DSM://auth.tls.1", bad);
        carried.forceValidation();
        m_fs.reset(new HttpMhegFilesystem(&provider, *m_rules));
        ASSERT_TRUE(m_fs->initialise());
        EXPECT_NE(AnyMhegFilesystemClient::Success, open("files/small.txt", 3).response);
        closeAll();
    }
    EXPECT_EQ(1u, m_peer.requests().size());
}

}  // namespace
