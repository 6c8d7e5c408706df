// The DLNA kit's event manager: entry order, timers, posted events, cancels, the wake socket and
// the thread; and the in-memory files the kit reads.
#include "dlna/DlnaEventManager.h"
#include "dlna/DlnaFilesystem.h"
#include "dlna/DlnaPeers.h"
#include "porting/system/zaz_socket.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/TempRoot.h"
#include "utilities/ZidadSemaphore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string> calls;
    DlnaEventManager* manager = nullptr;
};

struct Tagged {
    Recorder* recorder;
    std::string tag;
};

int recordEvent(void* data) {
    Tagged* t = static_cast<Tagged*>(data);
    t->recorder->calls.push_back(t->tag);
    return 0;
}

// Posts another event from inside a call-back.
int postFromInside(void* data) {
    Tagged* t = static_cast<Tagged*>(data);
    t->recorder->calls.push_back(t->tag);
    static Tagged inner{nullptr, "inner"};
    inner.recorder = t->recorder;
    t->recorder->manager->addEventEvent(&recordEvent, &inner);
    return 0;
}

class DlnaEventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.initialise());
        recorder.manager = &manager;
    }
    // One pass of the loop's entry handling.
    void pass() {
        manager.progress_lock();
        manager.runReadyEntries();
        manager.collectDue();
        manager.progress_unlock();
    }

    DlnaEventManager manager{nullptr};
    Recorder recorder;
};

TEST_F(DlnaEventManagerTest, TimersOfOneDueTimeRunInTheOrderTheyWereAddedOnTheNextPass) {
    Tagged a{&recorder, "a"}, b{&recorder, "b"}, c{&recorder, "c"};
    dlna_timeval_ zero{0, 0};
    manager.addTimerEvent(&recordEvent, &a, &zero);
    manager.addTimerEvent(&recordEvent, &b, &zero);
    dlna_timeval_ later{3600, 0};
    manager.addTimerEvent(&recordEvent, &c, &later);
    EXPECT_EQ(0, manager.calculateTimeout() > 0 ? 1 : 0);
    pass();  // moves the due timers to the ready list
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(0, manager.calculateTimeout());
    pass();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), recorder.calls);
    int timeout = manager.calculateTimeout();
    EXPECT_GT(timeout, 3500 * 1000);
}

TEST_F(DlnaEventManagerTest, APostedEventAddedInsideACallBackRunsOnePassLater) {
    Tagged first{&recorder, "first"}, second{&recorder, "second"};
    manager.addEventEvent(&postFromInside, &first);
    manager.addEventEvent(&recordEvent, &second);
    pass();
    pass();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), recorder.calls);
    pass();
    pass();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "inner"}), recorder.calls);
}

TEST_F(DlnaEventManagerTest, CancelUnlinksEachKindAndLeavesARetiredEntryAlone) {
    Tagged a{&recorder, "a"};
    dlna_timeval_ zero{0, 0};
    DlnaEvent* timer = manager.addTimerEvent(&recordEvent, &a, &zero);
    DlnaEvent* posted = manager.addEventEvent(&recordEvent, &a);
    DlnaEvent* read = manager.addReadEvent(nullptr, &a, 0);
    EXPECT_EQ(nullptr, manager.addReadEvent(nullptr, &a, -1));
    EXPECT_EQ(nullptr, manager.addWriteEvent(nullptr, &a, -1));
    manager.cancelEvent(timer);
    manager.cancelEvent(posted);
    manager.cancelEvent(read);
    EXPECT_EQ(DLNA_EVENT_FREE, timer->state);
    manager.cancelEvent(timer);  // already free: nothing happens
    pass();
    pass();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(-1, manager.calculateTimeout());
    // Retired entries are reused.
    EXPECT_EQ(timer, manager.addEventEvent(&recordEvent, &a));
}

TEST_F(DlnaEventManagerTest, ATimerDueAcrossTheClockWrapIsDueAtOnce) {
    ZIDAD_TimeSetTestOffset(0u - ZIDAD_Time() - 100u);  // the clock reads 100 ms before the wrap
    Tagged a{&recorder, "a"};
    dlna_timeval_ delay{0, 500 * 1000};
    manager.addTimerEvent(&recordEvent, &a, &delay);
    EXPECT_EQ(0, manager.calculateTimeout());
    pass();
    pass();
    ZIDAD_TimeSetTestOffset(0);
    EXPECT_EQ((std::vector<std::string>{"a"}), recorder.calls);
}

TEST(DlnaEventManagerWake, NoFreeWakePortMakesInitialiseFail) {
    // In a namespace of its own: the loopback ports of the range are this test's alone (other
    // tests and receivers take ports of it too).
    TempRoot root;
    BoxNetworkNamespace box;
    std::string skip;
    if (!box.enter("quolt-dlnawake-" + std::to_string(getpid()), root.path(), &skip)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL() << "the namespace could not be made";
    }
    // Take every port of the range.
    std::vector<int> sockets;
    for (int port = 30000; port <= 30999; ++port) {
        int s = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
        ZAZ_SocketAddress a{};
        a.family = 2;
        a.port = static_cast<uint16_t>(((port & 0xFF) << 8) | (port >> 8));
        a.address = ZAZ_SocketHtonl(0x7F000001);
        if (ZAZ_SocketBind(s, &a, sizeof a) == 0)
            sockets.push_back(s);
        else
            ZAZ_SocketCloseSocket(s);
    }
    DlnaEventManager manager(nullptr);
    EXPECT_FALSE(manager.initialise());
    for (int s : sockets) ZAZ_SocketCloseSocket(s);
    box.leave();
}

struct Signalled {
    ZidadSemaphore* semaphore;
};

int signalIt(void* data) {
    static_cast<Signalled*>(data)->semaphore->signal();
    return 0;
}

int readWake(int socket, void* data) {
    char buffer[16];
    ZAZ_SocketRecv(socket, buffer, sizeof buffer, 0);
    static_cast<Signalled*>(data)->semaphore->signal();
    return 0;
}

TEST(DlnaEventManagerThread, EntriesAddedFromAnotherThreadWakeTheLoopAndStopEndsIt) {
    DlnaEventManager manager(nullptr);
    ASSERT_TRUE(manager.initialise());
    ASSERT_TRUE(manager.start());
    EXPECT_TRUE(manager.start());
    ZidadSemaphore done;
    ASSERT_TRUE(done.initialise(0));
    Signalled s{&done};
    manager.progress_lock();
    manager.addEventEvent(&signalIt, &s);
    manager.progress_unlock();
    EXPECT_TRUE(done.waitTimeout(30000));
    // A readable socket reaches its one-shot watch.
    int receiver = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    int sender = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    ZAZ_SocketAddress a{};
    a.family = 2;
    a.address = ZAZ_SocketHtonl(0x7F000001);
    ASSERT_EQ(0, ZAZ_SocketBind(receiver, &a, sizeof a));
    int length = sizeof a;
    ZAZ_SocketGetSockName(receiver, &a, &length);
    manager.progress_lock();
    manager.addReadEvent(&readWake, &s, receiver);
    manager.progress_unlock();
    ZAZ_SocketSendTo(sender, "x", 1, 0, &a);
    EXPECT_TRUE(done.waitTimeout(30000));
    manager.stop();
    ZAZ_SocketCloseSocket(receiver);
    ZAZ_SocketCloseSocket(sender);
}

int noteClosed(int, void* data) {
    static_cast<Signalled*>(data)->semaphore->signal();
    return 0;
}

TEST(DlnaEventManagerThread, AWaitThatFailsOnAClosedDescriptorHandsTheWatchOverAndTheLoopGoesOn) {
    DlnaEventManager manager(nullptr);
    ASSERT_TRUE(manager.initialise());
    ASSERT_TRUE(manager.start());
    ZidadSemaphore done;
    ASSERT_TRUE(done.initialise(0));
    Signalled s{&done};
    int closed = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    ZAZ_SocketCloseSocket(closed);
    manager.progress_lock();
    manager.addReadEvent(&noteClosed, &s, closed);
    manager.progress_unlock();
    EXPECT_TRUE(done.waitTimeout(30000));  // its call-back learns of the descriptor
    manager.progress_lock();
    manager.addEventEvent(&signalIt, &s);
    manager.progress_unlock();
    EXPECT_TRUE(done.waitTimeout(30000));  // and the loop still runs
    manager.stop();
}

// ---- Memory files ----

class DlnaFilesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int h = 0; h < 8; ++h) dlnaFileClosePeer(h);
        DlnaFilesystem::instance().removeMemoryFile("/dmrconfig/dmr.xml");
    }
    void registerFile(const std::string& text) {
        m_text = text;
        ASSERT_TRUE(DlnaFilesystem::instance().addMemoryFile(new DlnaMemoryFile("/dmrconfig/dmr.xml", m_text.data(), m_text.size())));
    }
    std::string m_text;
};

TEST_F(DlnaFilesTest, ReadsInPiecesSeeksToTheEndAndRefusesWrites) {
    registerFile(std::string(250, 'x'));
    EXPECT_EQ(-1, dlnaFileOpenPeer("/dmrconfig/dmr.xml", 2));
    EXPECT_EQ(-1, dlnaFileOpenPeer("/dmrconfig/dmr.xml", 0));
    EXPECT_EQ(-1, dlnaFileOpenPeer("/dmrconfig/other.xml", 1));
    int h = dlnaFileOpenPeer("/dmrconfig/dmr.xml", 1);
    ASSERT_GE(h, 0);
    char buffer[100];
    EXPECT_EQ(100, dlnaFileReadPeer(h, buffer, 100));
    EXPECT_EQ(100, dlnaFileReadPeer(h, buffer, 100));
    EXPECT_EQ(50, dlnaFileReadPeer(h, buffer, 100));
    EXPECT_EQ(0, dlnaFileReadPeer(h, buffer, 100));
    EXPECT_EQ(250, dlnaFileSeekPeer(h, 0, 2));
    EXPECT_EQ(0, dlnaFileReadPeer(h, buffer, 100));
    EXPECT_EQ(-1, dlnaFileSeekPeer(h, 251, 0));
    EXPECT_EQ(-1, dlnaFileSeekPeer(h, -1, 0));
    EXPECT_EQ(-1, dlnaFileSeekPeer(h, 0, 3));
    EXPECT_EQ(10, dlnaFileSeekPeer(h, 10, 0));
    EXPECT_EQ(15, dlnaFileSeekPeer(h, 5, 1));
    uint32_t amount[2] = {0, 50};
    uint32_t position[2] = {9, 9};
    EXPECT_EQ(0, dlnaFileSeek64PeerBackward(h, amount, position));
    EXPECT_EQ(0u, position[0]);
    EXPECT_EQ(200u, position[1]);
    EXPECT_EQ(0, dlnaFileSeek64PeerCurrent(h, amount, position));
    EXPECT_EQ(150u, position[1]);
    uint32_t beyond[2] = {1, 0};
    EXPECT_EQ(-1, dlnaFileSeek64PeerForward(h, beyond, position));
    EXPECT_EQ(0, dlnaFileSeek64Peer(h, beyond));
    EXPECT_EQ(-1, dlnaFileWritePeer(h, "x", 1));
    EXPECT_EQ(-1, dlnaFileReadPeer(h + 5, buffer, 1));
    EXPECT_EQ(-1, dlnaFileDeletePeer("/dmrconfig/dmr.xml"));
    EXPECT_EQ(-1, dlnaFileSystemGetAvailSpacePeer("/"));
    EXPECT_EQ(0, dlnaRenameFilePeer("a", "b"));
    dlna_stat_ status{};
    EXPECT_EQ(0, dlnaFileSystemStatPeer("/dmrconfig/dmr.xml", &status));
    EXPECT_EQ(0x524u, status.mode);
    EXPECT_EQ(0u, status.sizeHigh);
    EXPECT_EQ(250u, status.sizeLow);
    EXPECT_EQ(1262347200u, status.modified);
    EXPECT_EQ(1262347200u, status.created);
    EXPECT_EQ(-1, dlnaFileSystemStatPeer("/nothing", &status));
}

TEST_F(DlnaFilesTest, ClosedHandlesAreReusedLowestFirstAndARemovedFileStaysReadableWhileOpen) {
    registerFile("abc");
    std::vector<int> handles;
    for (int i = 0; i < 6; ++i) handles.push_back(dlnaFileOpenPeer("/dmrconfig/dmr.xml", 1));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), handles);
    dlnaFileClosePeer(3);
    EXPECT_EQ(3, dlnaFileOpenPeer("/dmrconfig/dmr.xml", 1));
    EXPECT_EQ(6, dlnaFileOpenPeer("/dmrconfig/dmr.xml", 1));
    dlnaFileClosePeer(42);  // ignored
    EXPECT_FALSE(DlnaFilesystem::instance().addMemoryFile(nullptr));
    DlnaMemoryFile* twin = new DlnaMemoryFile("/dmrconfig/dmr.xml", "zz", 2);
    EXPECT_FALSE(DlnaFilesystem::instance().addMemoryFile(twin));
    twin->release();
    EXPECT_TRUE(DlnaFilesystem::instance().removeMemoryFile("/dmrconfig/dmr.xml"));
    EXPECT_FALSE(DlnaFilesystem::instance().removeMemoryFile("/dmrconfig/dmr.xml"));
    EXPECT_EQ(-1, dlnaFileOpenPeer("/dmrconfig/dmr.xml", 1));
    char buffer[8];
    EXPECT_EQ(3, dlnaFileReadPeer(0, buffer, 8));
    EXPECT_EQ(0, std::string(buffer, 3).compare("abc"));
}

TEST(DlnaMemoryFile, TakesItsTextOver) {
    quolt::String text("hello");
    DlnaMemoryFile* file = new DlnaMemoryFile("/t", &text);
    EXPECT_EQ(0u, text.length());
    EXPECT_EQ(5, file->size());
    DlnaOpenMemoryFile* open = file->open();
    file->release();
    char buffer[8];
    EXPECT_EQ(-1, open->read(buffer, -1));
    EXPECT_EQ(0, open->read(buffer, 0));
    EXPECT_EQ(5, open->read(buffer, 8));
    EXPECT_TRUE(open->seek(5));
    EXPECT_FALSE(open->seek(6));
    EXPECT_EQ(-1, open->write("x", 1));
    delete open;  // the last reference
}

}  // namespace
