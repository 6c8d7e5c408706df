// The HTTP transfer wrapper against the python web server on 127.0.0.1: how requests are sent
// (HEAD without a body sink, redirects by libcurl or by permission, POST followed as GET), the
// status of real outcomes, cancel and pause from other threads, and the limits on protocols.
#include "network/CurlEasyWrapper.h"

#include "CurlTestSupport.h"
#include "network/CurlStatusMapper.h"

#include <chrono>
#include <thread>

namespace {

using namespace Curl;

// Records each question it is asked and says yes while the redirect count is below refuseAt.
// Counts start at 0, so refuseAt 15 permits counts 0 to 14 and refuses at 15, while refuseAt 0
// refuses the first redirect. The default of 1000 is far above what the tests using it reach.
class CountingPermission : public AnyHttpRedirectPermission {
public:
    explicit CountingPermission(unsigned refuseAt = 1000) : m_refuseAt(refuseAt) {}
    bool allowRedirection(unsigned int count, long code) override {
        counts.push_back(count);
        codes.push_back(code);
        return count < m_refuseAt;
    }
    std::vector<unsigned> counts;
    std::vector<long> codes;

private:
    unsigned m_refuseAt;
};

// Looks for "forbidden" anywhere in the URL text, not just in the host, and is case-sensitive. The
// same test is applied to the URL first asked for and to redirect targets.
class RefuseHost : public AnyURLAccessPermission {
public:
    bool allowURL(const char* url) override { return strstr(url, "forbidden") == nullptr; }
    bool allowRedirectedURL(const char* url) override { return strstr(url, "forbidden") == nullptr; }
};

class EasyWrapperTest : public HttpPeerTest {
protected:
    // The base class comes first: it initialises Curl::Wrapper and starts the server, which the
    // handle and the tests depend on.
    void SetUp() override {
        HttpPeerTest::SetUp();
        ASSERT_TRUE(m_easy.create());
    }

    // The method and path of every request the server saw, as "GET /small.txt".
    std::vector<std::string> methodsAndPaths() const {
        // The log is read afresh on each call, so the result covers the requests logged since the
        // file was last removed, in the order they were logged.
        std::vector<std::string> out;
        for (const std::string& line : requests()) {
            // Plain text search rather than JSON parsing: the value ends at the next quote, so a
            // value holding an escaped quote would be cut short. A missing field gives an empty
            // string.
            auto field = [&line](const std::string& name) {
                size_t at = line.find("\"" + name + "\": \"");
                if (at == std::string::npos) return std::string();
                // Skips the name and the five characters around it: two quotes, a colon, a space
                // and the opening quote of the value. For "method" that is 6 + 5 = 11.
                at += name.size() + 5;
                return line.substr(at, line.find('"', at) - at);
            };
            out.push_back(field("method") + " " + field("path"));
        }
        return out;
    }

    EasyWrapper m_easy;
};

TEST_F(EasyWrapperTest, AGetWithoutABodySinkIsSentAsHeadAndWithOneAsGet) {
    RecordingSink headers;
    long code = 0;
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/small.txt").c_str(), nullptr, &code, &headers, nullptr));
    EXPECT_EQ(200, code);
    RecordingSink body;
    // The header sink is null this time, which shows that the body sink alone decides between HEAD
    // and GET.
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/small.txt").c_str(), nullptr, &code, nullptr, &body));
    EXPECT_EQ("hello, box\n", body.received());
    EXPECT_EQ((std::vector<std::string>{"HEAD /small.txt", "GET /small.txt"}), methodsAndPaths());
    ASSERT_EQ(1u, headers.starts.size());
    EXPECT_EQ(0u, headers.starts[0].number);
    EXPECT_TRUE(headers.starts[0].final);
    // The length of "hello, box\n", 10 characters and the newline, is announced even though HEAD
    // brings no body.
    EXPECT_NE(std::string::npos, headers.received().find("Content-Length: 11"));
}

TEST_F(EasyWrapperTest, RedirectsByPermissionAskOncePerAnswerAndHideTheAnswersThatAreFollowed) {
    CountingPermission permission;
    // The permission is passed by pointer and asked during the later get, so it has to outlive
    // that transfer.
    ASSERT_TRUE(m_easy.setRedirectHandling(REDIRECT_BY_PERMISSION, &permission, REDIRECT_HEADERS_SWALLOWED));
    RecordingSink headers;
    RecordingSink body;
    long code = 0;
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/redirects/2/small.txt").c_str(), nullptr, &code, &headers, &body));
    EXPECT_EQ(200, code);
    // One question per 3xx answer, however many header lines and chunks it had.
    EXPECT_EQ((std::vector<unsigned>{0, 1}), permission.counts);
    EXPECT_EQ((std::vector<long>{302, 302}), permission.codes);
    EXPECT_EQ("hello, box\n", body.received());
    // Swallowing hides header lines but not answers: writeStart still comes for both redirects,
    // numbered 0 and 1 and marked not final, before the 200 as number 2.
    ASSERT_EQ(3u, headers.starts.size());
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(i, headers.starts[i].number);
        EXPECT_EQ(i == 2, headers.starts[i].final);
    }
    EXPECT_EQ(std::string::npos, headers.received().find("X-Hop"));
    EXPECT_EQ(std::string::npos, headers.received().find("302"));

    // Passed headers: the redirect answers' lines reach the sink too, their bodies still do not.
    CountingPermission again;
    // Replaces the handling and the permission on the same handle, so the wrapper can be
    // reconfigured between transfers.
    ASSERT_TRUE(m_easy.setRedirectHandling(REDIRECT_BY_PERMISSION, &again, REDIRECT_HEADERS_PASSED));
    RecordingSink passed;
    RecordingSink body2;
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/redirects/1/small.txt").c_str(), nullptr, &code, &passed, &body2));
    EXPECT_NE(std::string::npos, passed.received().find("X-Hop: 1"));
    EXPECT_EQ("hello, box\n", body2.received());
}

// Runs each way of handling redirects on one handle and checks how many requests really reached
// the server, which tells a chain that was followed from one that was merely reported.
TEST_F(EasyWrapperTest, RedirectHandlingCases) {
    struct Case {
        const char* name;
        HttpRedirectHandling handling;
        unsigned refuseAt;
        const char* path;
        Status status;
        long code;
        unsigned requests;
    };
    // Requests are the first one plus each redirect followed. On /loop libcurl follows 10, giving
    // 11 requests and a bad answer; the permission allows counts 0 to 14, giving 1 + 15 = 16
    // requests and a 302 that still counts as STATUS_OK. The code is compared just for rows that
    // expect STATUS_OK.
    const Case cases[] = {
        {"not followed", REDIRECT_NONE, 0, "/redirects/3/small.txt", STATUS_OK, 302, 1},
        {"libcurl follows a short chain", REDIRECT_BY_LIBRARY, 0, "/redirects/3/small.txt", STATUS_OK, 200, 4},
        {"libcurl stops after 10", REDIRECT_BY_LIBRARY, 0, "/loop", STATUS_BAD_ANSWER, 0, 11},
        // The wrapper has no limit of its own: the permission ends the loop.
        {"permission ends a loop", REDIRECT_BY_PERMISSION, 15, "/loop", STATUS_OK, 302, 16},
        {"refused at once", REDIRECT_BY_PERMISSION, 0, "/redirects/3/small.txt", STATUS_OK, 302, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the request count would include those of the earlier rows. The -f keeps the
        // command successful when no log exists yet.
        ASSERT_EQ(0, system(("rm -f '" + m_folder + "/requests.log'").c_str()));
        CountingPermission permission(c.refuseAt);
        ASSERT_TRUE(m_easy.setRedirectHandling(c.handling, &permission, REDIRECT_HEADERS_SWALLOWED));
        RecordingSink headers;
        RecordingSink body;
        long code = 0;
        EXPECT_EQ(c.status, m_easy.get(url(c.path).c_str(), nullptr, &code, &headers, &body));
        if (c.status == STATUS_OK) EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.requests, requests().size());
        // Leaves out the "not followed" row, which also ends in 302 but where no permission is
        // asked.
        if (c.code == 302 && c.handling == REDIRECT_BY_PERMISSION) {
            // The refused redirect is the final answer: its start says so and its body arrives.
            ASSERT_FALSE(headers.starts.empty());
            EXPECT_TRUE(headers.starts.back().final);
            // Answers are numbered from 0, so the refused one carries the count it was refused at:
            // 15 for the sixteenth answer of the loop.
            EXPECT_EQ(c.refuseAt, headers.starts.back().number);
        }
    }
}

TEST_F(EasyWrapperTest, APostIsFollowedAsAGetOnlyByTheWrapper) {
    const char form[] = "a=1&b=2";
    std::string target = url("/redirect?/small.txt");
    long code = 0;
    RecordingSink body;
    ASSERT_TRUE(m_easy.setRedirectHandling(REDIRECT_BY_LIBRARY, nullptr, REDIRECT_HEADERS_SWALLOWED));
    // The length is 7 because the form is sent without its terminating zero. Under libcurl's
    // handling the POST stops at the redirect, so the 302 is the outcome and no GET follows.
    EXPECT_EQ(STATUS_OK, m_easy.post(target.c_str(), nullptr, form, 7, &code, nullptr, &body));
    EXPECT_EQ(302, code);
    CountingPermission permission;
    ASSERT_TRUE(m_easy.setRedirectHandling(REDIRECT_BY_PERMISSION, &permission, REDIRECT_HEADERS_SWALLOWED));
    RecordingSink followed;
    EXPECT_EQ(STATUS_OK, m_easy.post(target.c_str(), nullptr, form, 7, &code, nullptr, &followed));
    EXPECT_EQ(200, code);
    EXPECT_EQ("hello, box\n", followed.received());
    // The first POST comes from the library run; the second POST and the GET come from the
    // permission run. The GET shows that the method changes when the wrapper follows.
    EXPECT_EQ((std::vector<std::string>{"POST /redirect?/small.txt", "POST /redirect?/small.txt", "GET /small.txt"}),
              methodsAndPaths());
    EXPECT_NE(std::string::npos, requests()[0].find("\"body\": \"a=1&b=2\""));
}

TEST_F(EasyWrapperTest, SchemeAndHostAreLowerCasedAndThePathKept) {
    std::string upper = "HTTP://LOCALHOST:" + std::to_string(m_server.port()) + "/Mixed/Case.TXT";
    long code = 0;
    RecordingSink body;
    EXPECT_EQ(STATUS_OK, m_easy.get(upper.c_str(), nullptr, &code, nullptr, &body));
    // No such file exists in the served folder, so 404 is expected, and it still counts as
    // STATUS_OK because the server answered. The log then shows that the path kept its capitals.
    EXPECT_EQ(404, code);
    EXPECT_EQ((std::vector<std::string>{"GET /Mixed/Case.TXT"}), methodsAndPaths());
}

TEST_F(EasyWrapperTest, StatusOfRealOutcomes) {
    writeFile("www/big.bin", std::string(200000, 'b'));
    int closedPort = 0;
    {
        // The inner block ends this server's life before the cases run. Its port number is kept,
        // so that row gets a port that was in use a moment ago and should now have no listener.
        PeerProcess gone;
        ASSERT_TRUE(gone.start("http_peer.py", {"--root", m_folder, "--log", m_folder + "/gone.log"}));
        closedPort = gone.port();
    }
    struct Case {
        const char* name;
        std::string url;
        // Zero means no limit. With 3, the sink takes 3 of the 11 bytes, and libcurl treats a
        // write that takes fewer bytes than offered as an error.
        unsigned sinkLimit;
        long lowSpeedSeconds;
        Status status;
        long code;
    };
    const Case cases[] = {
        {"a body", url("/small.txt"), 0, 0, STATUS_OK, 200},
        {"not found", url("/missing.txt"), 0, 0, STATUS_OK, 404},
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/small.txt", 0, 0, STATUS_CONNECTION_FAILED, 0},
        {"unresolvable name", "http://no-such-host.invalid/small.txt", 0, 0, STATUS_CONNECTION_FAILED, 0},
        {"a sink that takes less", url("/small.txt"), 3, 0, STATUS_FAILED, 0},
        {"a stalled body under the low-speed limit", url("/stall/5/60/big.bin"), 0, 1, STATUS_CONNECTION_FAILED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink body;
        body.limit = c.sinkLimit;
        ASSERT_TRUE(m_easy.prepareGet(c.url.c_str(), nullptr, nullptr, &body));
        // Preparing and performing are separate calls here so that this option can be set in
        // between. The row asks for failure after 1 second below 1000 bytes per second, which ends
        // the stalled transfer early.
        if (c.lowSpeedSeconds > 0) ASSERT_TRUE(m_easy.setLowSpeedTimeout(c.lowSpeedSeconds, 1000));
        long code = -1;
        EXPECT_EQ(c.status, m_easy.perform(&code));
        if (c.status == STATUS_OK) EXPECT_EQ(c.code, code);
    }
}

TEST_F(EasyWrapperTest, ACancelFromAnotherThreadAbortsTheTransfer) {
    writeFile("www/held.bin", std::string(100000, 'h'));
    RecordingSink body;
    ASSERT_TRUE(m_easy.prepareGet(url("/hold/10/held.bin").c_str(), nullptr, nullptr, &body));
    // Waits for the first bytes so that the cancel hits a running transfer, not one yet to start.
    // The wait is bounded at 2000 × 10 ms = 20 seconds, after which it cancels anyway. Polling
    // received() is fine across threads because the sink locks.
    std::thread canceller([this, &body] {
        for (int i = 0; i < 2000 && body.received().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_easy.cancel();
    });
    EXPECT_EQ(STATUS_ABORTED, m_easy.perform(nullptr));
    canceller.join();
    // The server holds the rest of the file until a release file appears, and none is written
    // here. The transfer therefore ends through the cancel, with just the first 10 bytes
    // delivered.
    EXPECT_EQ(std::string(10, 'h'), body.received());
}

TEST_F(EasyWrapperTest, PauseThenResumeGoOnWithTheTransfer) {
    std::string file(300000, 'p');
    writeFile("www/paused.bin", file);
    // Both asked before the transfer: its first progress call-back pauses and at once resumes.
    m_easy.pause();
    m_easy.resume();
    RecordingSink body;
    long code = 0;
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/paused.bin").c_str(), nullptr, &code, nullptr, &body));
    EXPECT_EQ(file, body.received());

    // A sink that answers the pause value holds the transfer until a consumer resumes it.
    RecordingSink slow;
    // The sink's first write answers the pause value and stores nothing. libcurl offers the same
    // data again after the resume, so the text must match the file with no gap and no repeat.
    slow.pauseFirst = true;
    std::atomic<bool> done{false};
    std::thread consumer([this, &done] {
        // The consumer can't tell when the pause happens, and a resume given too early may not
        // help, so it repeats every 20 ms until told to stop.
        while (!done) {
            m_easy.resume();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/paused.bin").c_str(), nullptr, &code, nullptr, &slow));
    // Must come before join, as the consumer loops until it sees the flag.
    done = true;
    consumer.join();
    EXPECT_TRUE(slow.paused);
    EXPECT_EQ(file, slow.received());
}

// Only http and https: a local file is never read, neither asked for nor reached by a redirect.
TEST_F(EasyWrapperTest, FileUrlsAndRedirectsToThemReadNothing) {
    // Written beside the served www folder, not inside it, so its text could reach the sink just
    // through the file URL.
    writeFile("secret.txt", "secret");
    std::string file = "file://" + m_folder + "/secret.txt";
    const HttpRedirectHandling handlings[] = {REDIRECT_BY_LIBRARY, REDIRECT_BY_PERMISSION};
    for (HttpRedirectHandling handling : handlings) {
        SCOPED_TRACE(handling);
        CountingPermission permission;
        ASSERT_TRUE(m_easy.setRedirectHandling(handling, &permission, REDIRECT_HEADERS_SWALLOWED));
        RecordingSink body;
        Status direct = m_easy.get(file.c_str(), nullptr, nullptr, nullptr, &body);
        // Either status is accepted, since the refusal may come before the transfer starts or from
        // libcurl during it. What counts is that the sink stays empty.
        EXPECT_TRUE(direct == STATUS_NOT_STARTED || direct == STATUS_FAILED) << direct;
        Status redirected = m_easy.get(url("/redirect?" + file).c_str(), nullptr, nullptr, nullptr, &body);
        EXPECT_TRUE(redirected == STATUS_NOT_STARTED || redirected == STATUS_FAILED) << redirected;
        EXPECT_EQ("", body.received());
    }
}

TEST_F(EasyWrapperTest, AURLTheAccessPermissionRefusesIsNotSent) {
    RefuseHost permission;
    ASSERT_TRUE(m_easy.setURLAccessRestrictions(&permission));
    RecordingSink body;
    // Refused before anything is sent, hence the not-started status and the empty log.
    EXPECT_EQ(STATUS_NOT_STARTED, m_easy.get(url("/forbidden.txt").c_str(), nullptr, nullptr, nullptr, &body));
    EXPECT_TRUE(requests().empty());
    // A permitted redirect to a refused target ends with the 3xx answer.
    CountingPermission redirects;
    ASSERT_TRUE(m_easy.setRedirectHandling(REDIRECT_BY_PERMISSION, &redirects, REDIRECT_HEADERS_SWALLOWED));
    long code = 0;
    // The escaped letter keeps "forbidden" out of the first URL, which would otherwise be refused
    // at once like the one above. The target is refused just if the escape has been decoded by the
    // time the permission sees it.
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/redirect?/forbid%64en.txt").c_str(), nullptr, &code, nullptr, &body));
    EXPECT_EQ(302, code);
    EXPECT_EQ(1u, requests().size());
    EXPECT_EQ("", body.received());
}

TEST_F(EasyWrapperTest, HeadersAreSentAndAWrapperWithoutHandleRefusesEverything) {
    StringList lines;
    ASSERT_TRUE(lines.append("X-Quolt-Extra: one"));
    RecordingSink body;
    EXPECT_EQ(STATUS_OK, m_easy.get(url("/small.txt").c_str(), &lines, nullptr, nullptr, &body));
    ASSERT_EQ(1u, requests().size());
    // The server logs the X-Quolt-Extra header under the key "extra".
    EXPECT_NE(std::string::npos, requests()[0].find("\"extra\": \"one\""));

    // Never given a handle through create(). Calls on it must fail with a plain result: not
    // started, code 0 or false.
    EasyWrapper none;
    EXPECT_EQ(STATUS_NOT_STARTED, none.get(url("/small.txt").c_str(), nullptr, nullptr, nullptr, &body));
    EXPECT_EQ(0, none.getResponseCode());
    EXPECT_FALSE(none.setURLAccessRestrictions(nullptr));
    EXPECT_FALSE(none.setRedirectHandling(REDIRECT_BY_LIBRARY, nullptr, REDIRECT_HEADERS_SWALLOWED));
    none.cancel();  // safe before create
}

}  // namespace
