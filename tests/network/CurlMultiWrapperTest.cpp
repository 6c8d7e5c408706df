// Sets of concurrent transfers and shares against the python web server on 127.0.0.1: transfers
// that run side by side, request ids, redirects restarted inside perform, one cookie store for
// two sets, and the cookie lines compared with what the curl program writes to its jar.
#include "network/CurlMultiWrapper.h"

#include "CurlTestSupport.h"
#include "network/CurlCookie.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlShare.h"

#include <chrono>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

using namespace Curl;

class CountingClient : public AnyMultiClient {
public:
    void requestCompleted(EasyWrapper* transfer, Status status) override {
        ++calls[transfer];
        statuses[transfer] = status;
        codes[transfer] = transfer->getResponseCode();
    }
    std::map<EasyWrapper*, int> calls;
    std::map<EasyWrapper*, Status> statuses;
    std::map<EasyWrapper*, long> codes;
};

class AllowAll : public AnyHttpRedirectPermission {
public:
    bool allowRedirection(unsigned int, long) override { return true; }
};

class RefuseTarget : public AnyURLAccessPermission {
public:
    bool allowURL(const char*) override { return true; }
    bool allowRedirectedURL(const char* url) override { return strstr(url, "small") == nullptr; }
};

class MultiWrapperTest : public HttpPeerTest {
protected:
    void SetUp() override {
        HttpPeerTest::SetUp();
        ASSERT_TRUE(m_share.initialise());
        ASSERT_TRUE(m_set.initialise(&m_share));
    }
    void TearDown() override {
        m_set.destroy();
        m_share.destroy();
        HttpPeerTest::TearDown();
    }

    // A prepared GET into a sink of the test's own.
    EasyWrapper* transfer(const std::string& path, RecordingSink* sink) {
        EasyWrapper* easy = new EasyWrapper;
        EXPECT_TRUE(easy->create());
        EXPECT_TRUE(easy->prepareGet(url(path).c_str(), nullptr, nullptr, sink));
        return easy;
    }

    // Drives the set until nothing runs or the test stops it (at most 30 s).
    void drive(MultiWrapper& set, const std::function<bool()>& stop = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int running = 1;
        while (std::chrono::steady_clock::now() < end) {
            Status status;
            do status = set.perform(running);
            while (status == STATUS_CALL_AGAIN);
            ASSERT_EQ(STATUS_OK, status);
            if (stop ? stop() : running == 0) return;
            set.waitForData(100);
        }
        FAIL() << "the set did not finish";
    }

    Share m_share;
    MultiWrapper m_set;
    CountingClient m_client;
};

TEST_F(MultiWrapperTest, ThreeTransfersRunSideBySideAndEachClientHearsOnce) {
    RecordingSink sinks[3];
    EasyWrapper* easy[3];
    for (int i = 0; i < 3; ++i) {
        writeFile("www/held" + std::to_string(i) + ".bin", std::string(50000, 'x'));
        easy[i] = transfer("/hold/100/held" + std::to_string(i) + ".bin", &sinks[i]);
        EXPECT_EQ(static_cast<unsigned>(i + 1), m_set.add(m_client, easy[i], true));
    }
    // All three are held by the server at once: their requests are all in before any ends.
    drive(m_set, [this] { return requests().size() == 3; });
    EXPECT_TRUE(m_client.calls.empty());
    for (int i = 0; i < 3; ++i) writeFile("www/held" + std::to_string(i) + ".bin.release", "");
    drive(m_set);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(1, m_client.calls[easy[i]]);
        EXPECT_EQ(STATUS_OK, m_client.statuses[easy[i]]);
        EXPECT_EQ(50000u, sinks[i].received().size());
    }
    // Ids are slots: the first freed is the next given; the others keep theirs.
    delete m_set.remove(1);
    RecordingSink again;
    EasyWrapper* next = transfer("/small.txt", &again);
    EXPECT_EQ(1u, m_set.add(m_client, next, true));
    drive(m_set);
    EXPECT_EQ("hello, box\n", again.received());
    EXPECT_EQ(nullptr, m_set.remove(7));
}

TEST_F(MultiWrapperTest, RedirectsRestartInsidePerformAndTheClientHearsOnceAtTheEnd) {
    AllowAll permission;
    RecordingSink body;
    EasyWrapper* easy = new EasyWrapper;
    ASSERT_TRUE(easy->create());
    ASSERT_TRUE(easy->setRedirectHandling(REDIRECT_BY_PERMISSION, &permission, REDIRECT_HEADERS_SWALLOWED));
    ASSERT_TRUE(easy->prepareGet(url("/redirects/3/small.txt").c_str(), nullptr, nullptr, &body));
    ASSERT_NE(0u, m_set.add(m_client, easy, true));
    drive(m_set);
    EXPECT_EQ(1, m_client.calls[easy]);
    EXPECT_EQ(200, m_client.codes[easy]);
    EXPECT_EQ("hello, box\n", body.received());
    EXPECT_EQ(4u, requests().size());

    // Permitted, but the target is refused: complete with the 3xx answer.
    RefuseTarget refuse;
    RecordingSink none;
    EasyWrapper* stopped = new EasyWrapper;
    ASSERT_TRUE(stopped->create());
    ASSERT_TRUE(stopped->setURLAccessRestrictions(&refuse));
    ASSERT_TRUE(stopped->setRedirectHandling(REDIRECT_BY_PERMISSION, &permission, REDIRECT_HEADERS_SWALLOWED));
    ASSERT_TRUE(stopped->prepareGet(url("/redirect?/small.txt").c_str(), nullptr, nullptr, &none));
    ASSERT_NE(0u, m_set.add(m_client, stopped, true));
    drive(m_set);
    EXPECT_EQ(1, m_client.calls[stopped]);
    EXPECT_EQ(STATUS_OK, m_client.statuses[stopped]);
    EXPECT_EQ(302, m_client.codes[stopped]);
    EXPECT_EQ("", none.received());
}

TEST_F(MultiWrapperTest, SetsAndSharesThatAreNotInitialised) {
    Share never;
    EasyWrapper easy;
    ASSERT_TRUE(easy.create());
    EXPECT_EQ(STATUS_FAILED, never.add(&easy));
    MultiWrapper unset;
    int running = 5;
    EXPECT_EQ(STATUS_FAILED, unset.perform(running));
    EXPECT_EQ(0, running);
    EXPECT_FALSE(unset.waitForData(0));
    EXPECT_EQ(nullptr, unset.remove(1));
    EXPECT_EQ(0u, unset.add(m_client, new EasyWrapper, true));  // no handle: released at once
    EXPECT_FALSE(unset.initialise(nullptr));
    // A second initialise fails and tears the set down.
    RecordingSink sink;
    ASSERT_NE(0u, m_set.add(m_client, transfer("/small.txt", &sink), true));
    EXPECT_FALSE(m_set.initialise(&m_share));
    EXPECT_EQ(STATUS_FAILED, m_set.perform(running));
    ASSERT_TRUE(m_set.initialise(&m_share));
    EXPECT_FALSE(m_share.initialise());
    EXPECT_EQ(STATUS_FAILED, m_share.add(&easy));
    ASSERT_TRUE(m_share.initialise());
    // A set with no transfer waits only a millisecond.
    auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_set.waitForData(0));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

// The cookie lines of the store, as the program curl writes them for the same answers.
TEST_F(MultiWrapperTest, TwoSetsOnOneShareSeeOneCookieStoreWrittenAsCurlWritesIt) {
    // Three answers: a session cookie, one that expires, one with a quoted value.
    const std::string setCookies =
        "/setcookie?c=session%3Done%3B%20Path%3D%2F&c=kept%3Dtwo%3B%20Path%3D%2Fx%3B%20Expires%3DWed%2C%2009%20Jun%202032%2010%3A18%3A14%20GMT"
        "&c=quoted%3D%22qv%22%3B%20Path%3D%2Fq";
    RecordingSink first;
    ASSERT_NE(0u, m_set.add(m_client, transfer(setCookies, &first), true));
    drive(m_set);
    EXPECT_EQ("ok", first.received());
    // A second set on the same share sends the cookie it never received itself.
    MultiWrapper other;
    ASSERT_TRUE(other.initialise(&m_share));
    RecordingSink second;
    ASSERT_NE(0u, other.add(m_client, transfer("/small.txt", &second), true));
    drive(other);
    std::vector<std::string> log = requests();
    ASSERT_EQ(2u, log.size());
    EXPECT_NE(std::string::npos, log[1].find("\"cookie\": \"session=one\"")) << log[1];

    // curl's own jar for the same answers.
    std::string jar = m_folder + "/jar.txt";
    ASSERT_EQ(0, system(("curl -s -o /dev/null -c '" + jar + "' '" + url(setCookies) + "'").c_str()));
    std::ifstream in(jar);
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Cookie fromJar;
        ASSERT_TRUE(fromJar.createFromCurlString(line.c_str())) << line;
        Cookie stored(fromJar.name(), fromJar.domain(), fromJar.path(), "", 0, false, false);
        ASSERT_TRUE(EasyWrapper::getCookie(&m_share, &stored)) << line;
        quolt::String ours;
        stored.toCurlString(&ours);
        if (fromJar.name().compare("quoted") == 0) {
            // Quotes around a field are dropped when a line is read, so the value comes back bare.
            EXPECT_STREQ("qv", fromJar.value().charArray());
            EXPECT_STREQ("qv", stored.value().charArray());
        } else {
            EXPECT_EQ(line, ours.charArray());
        }
        ++compared;
    }
    EXPECT_EQ(3, compared);

    // Cookies put in and cleared through the share.
    Cookie added("added", ".box.example", "/", "v", 0, false, true);
    EXPECT_TRUE(EasyWrapper::addCookie(&m_share, &added));
    Cookie asked("added", "box.example", "/", "", 0, false, false);
    ASSERT_TRUE(EasyWrapper::getCookie(&m_share, &asked));
    EXPECT_STREQ(".box.example", asked.domain().charArray());
    EXPECT_STREQ("v", asked.value().charArray());
    EXPECT_TRUE(EasyWrapper::clearCookies(&m_share));
    EXPECT_FALSE(EasyWrapper::getCookie(&m_share, &asked));
    EXPECT_FALSE(EasyWrapper::getCookie(nullptr, &asked));
}

}  // namespace
