// The engine list with its cursor, and the synchronous file opener over file-system doubles: a
// completion inside the open, one from another thread, a failure, a busy opener, an abort and a
// request that never completes (closed at the bound); the carousel interface's CI application
// announcements.
#include "mheg/engine/EngineList.h"
#include "mheg/host/DsmccMhegCarouselInterface.h"
#include "mheg/host/MhegSynchronousFileOpener.h"
#include "tests/mheg/engine/NullDsmcc.h"
#include "tests/utilities/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace enginelistandopenertest {

void* item(int n) { return reinterpret_cast<void*>(static_cast<uintptr_t>(n)); }

TEST(EngineListTest, InsertRemoveAndTheCursor) {
    EngineList list;
    EXPECT_TRUE(list.Append(item(1)));
    EXPECT_TRUE(list.Append(item(3)));
    EXPECT_TRUE(list.Insert(1, item(2)));       // before 3, the cursor on it
    EXPECT_EQ(item(2), list.Get());
    EXPECT_TRUE(list.Insert(list.Size(), item(4)));  // appends
    EXPECT_FALSE(list.Insert(list.Size() + 1, item(5)));
    EXPECT_FALSE(list.Insert(-1, item(5)));
    EXPECT_TRUE(list.SetGetPoint(1));
    EXPECT_TRUE(list.PushFront(item(10)));  // the cursor stays where it was
    EXPECT_EQ(item(2), list.Get());
    EXPECT_EQ(5, list.Size());
    int index = -1;
    EXPECT_TRUE(list.Find(item(3), index));
    EXPECT_EQ(3, index);
    EXPECT_FALSE(list.Find(item(9), index));
    EXPECT_EQ(nullptr, list.RemoveAt(list.Size()));
    EXPECT_EQ(item(2), list.RemoveAt(2));
    EXPECT_EQ(item(3), list.Get()) << "the cursor on the node after the removed one";
    EXPECT_TRUE(list.Remove(item(10)));
    EXPECT_FALSE(list.Remove(item(10)));
    EXPECT_EQ(item(1), list.Head());
    EXPECT_EQ(item(4), list.Tail());
    EXPECT_EQ(item(4), list.GetPrevious());
    EXPECT_EQ(item(3), list.Get());
    EXPECT_TRUE(list.Check());
    EXPECT_FALSE(list.SetGetPoint(3));
    // A node holding no item ends a search.
    EXPECT_TRUE(list.Insert(1, nullptr));
    EXPECT_FALSE(list.Find(item(4), index));
    list.Clear();
    EXPECT_EQ(0, list.Size());
    EXPECT_FALSE(list.SetGetPoint(0));
    EXPECT_EQ(nullptr, list.Get());
    EXPECT_TRUE(list.Check());
}

// A file system whose requests complete as the test says.
class DoubleFilesystem : public AnyMhegFilesystem {
public:
    enum Mode { AtOnce, Later, Never, Fails };
    explicit DoubleFilesystem(Mode mode) : m_mode(mode) {}
    ~DoubleFilesystem() override {
        if (m_later.joinable()) m_later.join();
    }

    void* fileOpen(const FileReference&, bool, AnyMhegFilesystemClient* client, int, AnyMhegFilesystemClient::ContentType, bool,
                   bool) override {
        opens.fetch_add(1);
        void* handle = &m_handle;
        if (m_mode == AtOnce) client->fileRequestCompleted(*this, handle, AnyMhegFilesystemClient::Success);
        if (m_mode == Fails) client->fileRequestCompleted(*this, handle, AnyMhegFilesystemClient::NetworkError);
        if (m_mode == Later) {
            m_later = std::thread([this, client, handle] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                client->fileRequestCompleted(*this, handle, AnyMhegFilesystemClient::Success);
            });
        }
        return handle;
    }
    FileReference fileName(void*) override { return FileReference::invalid; }
    FileReference targetFileName(void*) override { return FileReference::invalid; }
    unsigned fileSize(void*) override { return 0; }
    const unsigned char* fileRead(void*) override { return nullptr; }
    void fileClose(void*) override { closes.fetch_add(1); }
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char*) override { return true; }

    std::atomic<int> closes{0};
    std::atomic<int> opens{0};

private:
    Mode m_mode;
    int m_handle = 0;
    std::thread m_later;
};

void* openWith(MhegSynchronousFileOpener& opener, AnyMhegFilesystem& filesystem) {
    return opener.open(filesystem, FileReference("DSM://auth.hash"), true, 127, AnyMhegFilesystemClient::ContentData, true, false);
}

TEST(MhegSynchronousFileOpenerTest, CompletionsFailuresAndTheBound) {
    // A bound no completion of the doubles comes near; the request that never completes has an
    // opener of a short one, which it always reaches.
    MhegSynchronousFileOpener opener(60000), impatient(50);
    DoubleFilesystem atOnce(DoubleFilesystem::AtOnce), later(DoubleFilesystem::Later), fails(DoubleFilesystem::Fails),
        never(DoubleFilesystem::Never);
    EXPECT_EQ(nullptr, openWith(opener, atOnce)) << "not initialised";
    ASSERT_TRUE(opener.initialise());
    EXPECT_NE(nullptr, openWith(opener, atOnce));
    EXPECT_NE(nullptr, openWith(opener, later));
    EXPECT_EQ(nullptr, openWith(opener, fails));
    EXPECT_EQ(1, fails.closes.load()) << "a failed request is closed";
    // A request that never completes is closed at the bound instead of holding its caller.
    ASSERT_TRUE(impatient.initialise());
    EXPECT_EQ(nullptr, openWith(impatient, never));
    EXPECT_EQ(1, never.closes.load());
    // The opener is free again afterwards.
    EXPECT_NE(nullptr, openWith(impatient, atOnce));
    EXPECT_EQ(0, atOnce.closes.load());
}

TEST(MhegSynchronousFileOpenerTest, ABusyOpenerRefusesAndAnAbortReleases) {
    MhegSynchronousFileOpener opener(60000);
    ASSERT_TRUE(opener.initialise());
    DoubleFilesystem never(DoubleFilesystem::Never), other(DoubleFilesystem::AtOnce);
    std::atomic<bool> returned{false};
    void* result = item(1);
    std::thread caller([&] {
        result = openWith(opener, never);
        returned.store(true);
    });
    // Busy once the first request is out: a second open answers null at once.
    ASSERT_TRUE(testsupport::eventually([&] { return never.opens.load() == 1; }));
    EXPECT_EQ(nullptr, openWith(opener, other));
    EXPECT_EQ(0, other.opens.load());
    opener.abort();
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(1, never.closes.load());
}

}  // namespace enginelistandopenertest

namespace carouselinterfacetest {

// The CI application announcements the DSM-CC engine's face was given.
class CamDsmcc : public NullDsmcc {
public:
    bool camApplicationAvailable(const char* name, SolvaneMHEGProfile profile) override {
        calls.push_back(std::string("available ") + name + " " + std::to_string(profile));
        return true;
    }
    void camApplicationNotAvailable() override { calls.push_back("not available"); }
    std::vector<std::string> calls;
};

TEST(DsmccMhegCarouselInterfaceTest, OnlyTheCurrentCamApplicationGoesAway) {
    CamDsmcc dsmcc;
    DsmccMhegCarouselInterface carousel(dsmcc);
    EXPECT_TRUE(carousel.usingDsmccForMhegFileSystem());
    EXPECT_EQ(0u, carousel.getCurrentApplicationId());
    EXPECT_TRUE(carousel.camApplicationAvailable(7, "CI://app.mhg", 4));
    EXPECT_EQ(7u, carousel.getCurrentApplicationId());
    carousel.camApplicationNotAvailable(8);  // not the current one: nothing
    carousel.camApplicationNotAvailable(7);
    EXPECT_EQ((std::vector<std::string>{"available CI://app.mhg 4", "not available"}), dsmcc.calls);
    EXPECT_EQ(7u, carousel.getCurrentApplicationId()) << "the id stays recorded";
}

}  // namespace carouselinterfacetest
