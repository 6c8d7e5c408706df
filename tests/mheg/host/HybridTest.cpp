// The hybrid file system: the mapping table's rules, requests that try their entry's targets in
// turn on test file systems (one completion, from the first target that succeeds, or the last
// failure), the reset at auto-boot, the table changed on another thread while files open, and the
// application stack's copies of the table.
#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegApplicationStack.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "tests/mheg/host/MhegFileClient.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hybridtest {

using mheghosttest::RecordingClient;
const unsigned kWaitMs = 30000;

// A file system of one source whose opens all complete with the same response, inside fileOpen
// or on a thread of their own; it records what was opened.
class TestFilesystem : public AnyMhegFilesystem {
public:
    TestFilesystem(const char* source, AnyMhegFilesystemClient::Response response, bool async) : m_source(source), m_response(response), m_async(async) {}
    ~TestFilesystem() override {
        // Destroying a std::thread that is still joinable ends the process, and a completion still
        // running uses this object, so what is left in the list is joined here.
        for (std::thread& t : m_threads) t.join();
    }
    struct Request {
        FileReference reference;
        std::string bytes;
    };
    void* fileOpen(const FileReference& reference, bool, AnyMhegFilesystemClient* client, int, AnyMhegFilesystemClient::ContentType, bool,
                   bool) override {
        // A refused open returns before it is recorded or completed. It stands for a target that
        // cannot be opened at all, as opposed to one that opens and then completes with a failure.
        if (refuse.load()) return nullptr;
        auto* request = new Request{reference, "bytes of " + reference.asString()};
        {
            // The lock covers only the record. It must be free again before the completion below,
            // because a client that opens or closes a file here from inside its completion takes
            // the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            opened.push_back(reference.asString());
        }
        if (m_async) {
            // The thread can start before emplace_back returns. If its completion closes the file,
            // waitForThreads blocks on this lock until the thread object is in the list. The
            // client may therefore hear of the handle before fileOpen has returned it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.emplace_back([this, client, request] { client->fileRequestCompleted(*this, request, m_response); });
        } else {
            client->fileRequestCompleted(*this, request, m_response);
        }
        return request;
    }
    FileReference fileName(void* handle) override { return static_cast<Request*>(handle)->reference; }
    FileReference targetFileName(void* handle) override { return fileName(handle); }
    unsigned fileSize(void* handle) override { return unsigned(static_cast<Request*>(handle)->bytes.size()); }
    const unsigned char* fileRead(void* handle) override {
        // The pointer leads into the request's own string, so it holds only until fileClose
        // deletes the request.
        return reinterpret_cast<const unsigned char*>(static_cast<Request*>(handle)->bytes.data());
    }
    // Threads are not tied to requests, so a close waits for whatever completions are listed at
    // that moment, including those of other files.
    void fileClose(void* handle) override {
        // An asynchronous completion may still be on its way: wait for the threads first.
        waitForThreads();
        delete static_cast<Request*>(handle);
    }
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char* source) override { return m_source == source; }
    std::vector<std::string> openedNow() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return opened;
    }
    std::atomic<bool> refuse{false};

private:
    void waitForThreads() {
        std::vector<std::thread> threads;
        {
            // The list is swapped out under the lock and joined outside it: a completion being
            // joined may itself need m_mutex, and joining with the mutex held would hang. The swap
            // also hands each thread object to a single caller, as a thread can be joined only
            // once.
            std::lock_guard<std::mutex> lock(m_mutex);
            threads.swap(m_threads);
        }
        // A close made from inside a completion finds its own thread in the list. A thread cannot
        // join itself, and dropping it while joinable would end the process, so it is detached.
        for (std::thread& t : threads)
            if (t.get_id() != std::this_thread::get_id()) t.join(); else t.detach();
    }
    std::string m_source;
    AnyMhegFilesystemClient::Response m_response;
    bool m_async;
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
    std::vector<std::string> opened;
};

// The source in a mapping's target picks the outcome of a test: "DSM:" succeeds and "fail:" fails,
// both on another thread, while "http:" gives a server error inside the open. The two failure
// codes differ so that a test can see whose response reached the client.
class TestProvider : public AnyMhegFilesystemProvider {
public:
    bool initialise() override { return true; }
    AnyMhegFilesystem* getFilesystem(const FileReference& reference) override {
        // The first file system that supports the source wins. The null check matters while SetUp
        // runs, since the hybrid pointer is filled in only after the hybrid file system has been
        // initialised.
        for (AnyMhegFilesystem* filesystem : {static_cast<AnyMhegFilesystem*>(&dsm), static_cast<AnyMhegFilesystem*>(&fail),
                                              static_cast<AnyMhegFilesystem*>(&http), static_cast<AnyMhegFilesystem*>(hybrid)})
            if (filesystem != nullptr && filesystem->isSourceSupported(reference.source().c_str())) return filesystem;
        return nullptr;
    }
    AnyMhegFilesystem* getHybridFilesystem() override { return hybrid; }
    TestFilesystem dsm{"DSM:", AnyMhegFilesystemClient::Success, true};
    TestFilesystem fail{"fail:", AnyMhegFilesystemClient::Failure, true};
    TestFilesystem http{"http:", AnyMhegFilesystemClient::ServerError, false};
    // Not owned: it points at the fixture's member.
    HybridMhegFilesystem* hybrid = nullptr;
};

class Hybrid : public ::testing::Test {
protected:
    // The provider is registered before a test sets a mapping, because a target that no file
    // system serves is refused.
    void SetUp() override {
        provider = new TestProvider;
        mheg::filesystem_owner.setProvider(provider);
        ASSERT_TRUE(hybrid.initialise());
        provider->hybrid = &hybrid;
    }
    // This runs before the fixture's members are destroyed, so the registered provider does not
    // outlive the hybrid file system it points to.
    void TearDown() override { mheg::filesystem_owner.setProvider(nullptr); }
    void* open(const char* text, RecordingClient& client) {
        return hybrid.fileOpen(FileReference(text), false, &client, -1, AnyMhegFilesystemClient::ContentData, true, false);
    }
    // The index picks one of the matched entry's targets, from 0. "(none)" marks a refused
    // mapping.
    std::string mapped(const HybridMappingTable& table, const char* text, unsigned index = 0) {
        FileReference out;
        return table.map(FileReference(text), out, index) ? out.asString() : "(none)";
    }
    TestProvider* provider = nullptr;
    // Declared before the hybrid file system, which is built on it, and so destroyed after it.
    MhegAutoBootPublisher publisher;
    HybridMhegFilesystem hybrid{publisher};
};

TEST_F(Hybrid, TheTableMapsByTheLongestMatchingEntry) {
    HybridMappingTable table;
    EXPECT_EQ("DSM://a/b.mhg", mapped(table, "hybrid://a/b.mhg"));
    EXPECT_EQ("DSM://s/init.mhg", mapped(table, "hybrid://s/init.mhg"));
    // The result is the number of targets accepted. A source may leave out "hybrid:".
    EXPECT_EQ(2u, table.set("//lib/", "http://srv/lib/ DSM://lib/"));
    EXPECT_EQ("http://srv/lib/x.png", mapped(table, "hybrid://lib/x.png", 0));
    EXPECT_EQ("DSM://lib/x.png", mapped(table, "hybrid://lib/x.png", 1));
    EXPECT_EQ("(none)", mapped(table, "hybrid://lib/x.png", 2));
    EXPECT_EQ("DSM://other/x.png", mapped(table, "hybrid://other/x.png"));
    EXPECT_EQ(1u, table.set("hybrid://lib/img/", "DSM://pictures/"));
    EXPECT_EQ("DSM://pictures/deep/a.png", mapped(table, "hybrid://lib/img/deep/a.png"));
    // "lib/im/" does not begin with "lib/img/", so the "//lib/" entry applies and "im/a.png" is
    // carried over.
    EXPECT_EQ("http://srv/lib/im/a.png", mapped(table, "hybrid://lib/im/a.png"));

    struct Case {
        const char* source;
        const char* targets;
        unsigned expected;
    } cases[] = {
        {"//lib/f.mhg", "DSM://x/g.mhg", 1},       // a file entry takes file targets
        {"//lib/f.mhg", "DSM://x/", 0},            // not a directory
        {"//lib/d/", "DSM://x/g.mhg", 0},          // not a file
        {"//lib/e/", "DSM://a/  DSM://b/", 0},     // two spaces: an empty target
        {"//lib/e/", "hybrid://a/", 0},            // a hybrid target
        {"//lib/e/", "nowhere://a/", 0},           // no file system serves it
        {"//lib/e/", "DSM://../a/", 0},            // invalid
        {"DSM://lib/", "DSM://a/", 0},             // the source is not hybrid
        {"//lib/e/", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, table.set(c.source, c.targets)) << c.source << " -> " << c.targets;
    // The second row named the same source with a bad target: a refused set leaves the earlier
    // entry as it was.
    EXPECT_EQ("DSM://x/g.mhg", mapped(table, "hybrid://lib/f.mhg"));
    EXPECT_EQ("http://srv/lib/f2.mhg", mapped(table, "hybrid://lib/f2.mhg"));  // only that exact file
    // The default entry, "//lib/", "//lib/img/" and "//lib/f.mhg"; the refused rows added nothing.
    EXPECT_EQ(4u, table.size());
    // The default entry cannot be removed.
    EXPECT_FALSE(table.remove("hybrid://"));
    EXPECT_FALSE(table.remove("//unknown/"));
    EXPECT_TRUE(table.remove("//lib/img/"));
    EXPECT_EQ(3u, table.size());
    EXPECT_EQ("(none)", mapped(table, "DSM://a"));
}

TEST_F(Hybrid, AFreshTableOpensTheCarouselsFile) {
    RecordingClient client;
    void* handle = open("hybrid://s/init.mhg", client);
    ASSERT_NE(nullptr, handle);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count(handle) > 0; }, kWaitMs));
    EXPECT_EQ(AnyMhegFilesystemClient::Success, client.response(handle));
    // The client is told of the hybrid file system it opened with, not of the one that served the
    // target.
    EXPECT_EQ(&hybrid, client.filesystem());
    EXPECT_EQ("DSM://s/init.mhg", hybrid.targetFileName(handle).asString());
    EXPECT_EQ("hybrid://s/init.mhg", hybrid.fileName(handle).asString());
    EXPECT_EQ("bytes of DSM://s/init.mhg", std::string(reinterpret_cast<const char*>(hybrid.fileRead(handle)), hybrid.fileSize(handle)));
    hybrid.fileClose(handle);
    EXPECT_EQ(0u, hybrid.openRequests());
}

TEST_F(Hybrid, AFailingTargetGivesWayToTheNextAndTheLastFailureIsReportedOnce) {
    ASSERT_EQ(2u, hybrid.setMapping("//lib/", "fail://srv/lib/ DSM://lib/"));
    ASSERT_EQ(2u, hybrid.setMapping("//bad/", "fail://one/ http://two/"));
    RecordingClient client;
    void* good = open("hybrid://lib/x.png", client);
    void* bad = open("hybrid://bad/y.png", client);
    ASSERT_NE(nullptr, good);
    ASSERT_NE(nullptr, bad);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count(good) > 0 && client.count(bad) > 0; }, kWaitMs));
    EXPECT_EQ(AnyMhegFilesystemClient::Success, client.response(good));
    EXPECT_EQ("DSM://lib/x.png", hybrid.targetFileName(good).asString());
    EXPECT_EQ(AnyMhegFilesystemClient::ServerError, client.response(bad));  // the last target's
    EXPECT_EQ(FileReference::invalid, hybrid.targetFileName(bad));
    std::vector<std::string> failed = provider->fail.openedNow();
    EXPECT_EQ((std::vector<std::string>{"fail://srv/lib/x.png", "fail://one/y.png"}), failed);
    hybrid.fileClose(good);
    hybrid.fileClose(bad);
    // Counted again after the close, so that a second completion arriving late would show.
    EXPECT_EQ(1u, client.count(good));
    EXPECT_EQ(1u, client.count(bad));
    // Targets that cannot be opened at all are skipped; none left: no handle, no completion.
    provider->dsm.refuse = true;
    void* none = open("hybrid://x/y", client);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(2u, client.total());
    EXPECT_EQ(nullptr, hybrid.fileOpen(FileReference("hybrid://x/y"), false, nullptr, -1, AnyMhegFilesystemClient::ContentData, true, false));
}

TEST_F(Hybrid, AClosedRequestHearsNothingOfACompletionStillQueued) {
    ASSERT_EQ(1u, hybrid.setMapping("//slow/", "DSM://slow/"));
    for (int i = 0; i < 50; ++i) {
        // The client lives for one round only, so a completion delivered after fileClose returns
        // would reach a destroyed object. The count may be 0 or 1, depending on whether the
        // completion beats the close.
        RecordingClient client;
        void* handle = open("hybrid://slow/a", client);
        ASSERT_NE(nullptr, handle);
        hybrid.fileClose(handle);
        EXPECT_LE(client.count(handle), 1u);
    }
}

TEST_F(Hybrid, AnAutoBootResetsTheTable) {
    ASSERT_EQ(1u, hybrid.setMapping("//lib/", "http://srv/lib/"));
    EXPECT_EQ(2u, hybrid.map().size());
    publisher.onAutoBoot();
    HybridMappingTable table = hybrid.map();
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ("DSM://lib/x", mapped(table, "hybrid://lib/x"));
}

// SetHybridFileSystem changes the table on its own thread while files open on others. Every
// mapping the table passes through ends in a carousel target, so every open succeeds, once.
TEST_F(Hybrid, TheTableChangesWhileFilesOpenOnOtherThreads) {
    const unsigned kOpens = 40;
    std::atomic<unsigned> openersDone{0};
    std::thread changer([&] {
        // The changer runs until all three openers have finished, so the table keeps changing for
        // as long as files are opened.
        for (int i = 0; openersDone.load() < 3; ++i) {
            hybrid.setMapping("//lib/", i % 2 ? "fail://srv/lib/ DSM://lib/" : "DSM://lib/");
            hybrid.removeMapping("//lib/");
            if (i % 50 == 0) hybrid.resetMapping("DSM://");
        }
    });
    std::vector<std::thread> openers;
    std::atomic<unsigned> successes{0};
    for (int t = 0; t < 3; ++t) {
        openers.emplace_back([&] {
            for (unsigned n = 0; n < kOpens; ++n) {
                RecordingClient client;
                void* handle = open("hybrid://lib/a.png", client);
                // A null handle skips the count but not the remaining opens, so the opener still
                // reports itself done and the changer can stop. The loss shows in the total, which
                // must be 3 * 40 = 120.
                if (handle == nullptr) continue;
                if (testsupport::waitFor([&] { return client.count(handle) > 0; }, kWaitMs) &&
                    client.response(handle) == AnyMhegFilesystemClient::Success && client.count(handle) == 1)
                    ++successes;
                hybrid.fileClose(handle);
            }
            ++openersDone;
        });
    }
    for (std::thread& t : openers) t.join();
    changer.join();
    EXPECT_EQ(3 * kOpens, successes.load());
    EXPECT_EQ(0u, hybrid.openRequests());
}

TEST_F(Hybrid, TheApplicationStackKeepsACopyOfEachTable) {
    // The stack is reached through free functions and is not part of the fixture, so entries left
    // by earlier code are dropped first.
    m5Clear();
    for (int i = 0; i < 9; ++i) {
        HybridMappingTable table;
        std::string source = "//app" + std::to_string(i) + "/";
        ASSERT_EQ(1u, table.set(source.c_str(), ("DSM://dir" + std::to_string(i) + "/").c_str()));
        EXPECT_TRUE(m5Push(quolt::String(("app" + std::to_string(i)).c_str()), table)) << i;
        table.reset("DSM://");  // the stacked copy is not this one
    }
    EXPECT_TRUE(m5StackFull());
    EXPECT_FALSE(m5Push(quolt::String("tenth"), HybridMappingTable()));
    quolt::String name;
    HybridMappingTable popped;
    // The last table pushed comes back first, so the numbers run down from 8.
    for (int i = 8; i >= 0; --i) {
        ASSERT_TRUE(m5Pop(name, popped));
        EXPECT_EQ("app" + std::to_string(i), std::string(name.charArray()));
        std::string reference = "hybrid://app" + std::to_string(i) + "/f";
        EXPECT_EQ("DSM://dir" + std::to_string(i) + "/f", mapped(popped, reference.c_str()));
    }
    EXPECT_TRUE(m5StackEmpty());
    // The name is filled and the table still holds app0's two entries, so the checks below show
    // that a failed pop empties the one and puts the other back to its single default entry.
    name = quolt::String("x");
    EXPECT_FALSE(m5Pop(name, popped));
    EXPECT_STREQ("", name.charArray());
    ASSERT_EQ(1u, popped.size());
    EXPECT_EQ("DSM://a", mapped(popped, "hybrid://a"));
}

}  // namespace hybridtest
