// What the control task attaches its publishers to, as its clients see it through the publishers:
// the service list and channel list observer stores, the time keeper, the related content client
// and the RCT hubs of the primary service's tuner, and the related content messages on the task
// thread.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/AnyServiceListChangeListener.h"
#include "ivra/publishers/AnyServiceListChangePublisher.h"
#include "ivra/publishers/AnyTimeChangeListener.h"
#include "ivra/publishers/AnyTimeChangePublisher.h"
#include "ivra/relatedcontent/AnyRCTSectionListener.h"
#include "ivra/relatedcontent/AnyTrailerBookingListener.h"
#include "ivra/relatedcontent/RCTSectionPublisher.h"
#include "porting/media/zaz_vbi.h"
#include "slx/acquisition/AnyRCTClient.h"
#include "slx/acquisition/NoRelatedContentMessage.h"
#include "slx/acquisition/RelatedContentMessage.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/servicelist/AnyServiceListObserver.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/TableRCTHub.h"
#include "utilities/QuoltTimer.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace controltaskwiringtest {

namespace {

// Everything the listeners heard, in order.
class Heard {
public:
    void add(const std::string& what) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_what.push_back(what);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> taken;
        taken.swap(m_what);
        return taken;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_what;
};

class Listener : public AnyServiceListChangeListener,
                 public AnyServiceListObserver,
                 public AnyTimeChangeListener,
                 public AnyTrailerBookingListener,
                 public AnyRCTSectionListener {
public:
    explicit Listener(Heard& heard) : m_heard(heard) {}
    void serviceListChanged() override { m_heard.add("service list changed"); }
    void setTime(DateTime time) override { m_heard.add("time " + std::to_string(time.cTime32())); }
    void setTimeOffset(bool negative, unsigned hours, unsigned minutes) override {
        m_heard.add(std::string("offset ") + (negative ? "-" : "+") + std::to_string(hours) + ":" + std::to_string(minutes));
    }
    void trailerBooking(const RelatedContent& item) override { m_heard.add("booking " + std::string(item.uri().charArray())); }
    void trailerBookingFinished() override { m_heard.add("bookings finished"); }
    void rctSection(int tuner, unsigned pid, int serviceId, int version, const void* data, unsigned length) override {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        m_heard.add("section tuner " + std::to_string(tuner) + " pid " + std::to_string(pid) + " service " + std::to_string(serviceId) +
                    " version " + std::to_string(version) + " table " + std::to_string(length > 0 ? bytes[0] : 0) + " length " +
                    std::to_string(length));
    }

private:
    Heard& m_heard;
};

// An observer that hears the service list store through the task.
class StoreObserver : public AnyServiceListObserver {
public:
    explicit StoreObserver(Heard& heard) : m_heard(heard) {}
    void serviceListChanged() override { m_heard.add("observer: service list changed"); }

private:
    Heard& m_heard;
};

// The time keeper's observers as the keeper holds them, so that the test reports the broadcast's
// time and offset through them.
class ObservedTimeKeeper : public TestTimeKeeper {
public:
    void attach(AnyTimeObserver& observer) override { time = &observer; }
    void detach(AnyTimeObserver& observer) override {
        if (time == &observer) time = nullptr;
    }
    void attach(AnyTimeOffsetObserver& observer) override { offset = &observer; }
    void detach(AnyTimeOffsetObserver& observer) override {
        if (offset == &observer) offset = nullptr;
    }
    AnyTimeObserver* time = nullptr;
    AnyTimeOffsetObserver* offset = nullptr;
};

// An RCT hub that keeps its registered clients and hands them a table as the hub's thread would.
class ClientsRCTHub : public TableRCTHub {
public:
    void registerForUpdates(AnyRCTClient& client) override {
        if (std::find(clients.begin(), clients.end(), &client) == clients.end()) clients.push_back(&client);
    }
    void deregisterFromUpdates(AnyRCTClient& client) override { clients.erase(std::remove(clients.begin(), clients.end(), &client), clients.end()); }
    void deliver(unsigned serviceId, unsigned version) {
        for (AnyRCTClient* client : std::vector<AnyRCTClient*>(clients)) client->update(tables[serviceId].front(), version);
    }
    std::vector<AnyRCTClient*> clients;
};

class ControlTaskWiring : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        task.reset();
        QuoltTimerTerminate();
    }

    void start() {
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        collaborators.rctHubs[0] = &hub0;
        collaborators.rctHubs[1] = &hub1;
        task.reset(new IVRAControlTask(setTop, collaborators));
        ASSERT_TRUE(task->initialise());
        task->registerRCTSectionPublisher(&sections);
    }
    // Posts a message and waits until the task thread has handled it.
    void handle(AnyMessage* message) {
        ASSERT_TRUE(task->postMessage(message));
        struct Mark : AnyTimeoutHandler {
            std::atomic<bool> reached{false};
            void timeout(int) override { reached = true; }
        } mark;
        ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(-1, &mark)));
        ASSERT_TRUE(eventually([&] { return mark.reached.load(); }));
    }

    TestTuner tuner0{0};
    TestTuner tuner1{1};
    TestSetTop setTop{{&tuner0, &tuner1}};
    ObservedTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    ClientsRCTHub hub0;
    ClientsRCTHub hub1;
    RCTSectionPublisher sections;
    std::unique_ptr<IVRAControlTask> task;
    Heard heard;
    Listener listener{heard};
};

RelatedContent item(const char* uri) { return RelatedContent(UString("Trailer"), ArrayOfRCTPromoText(), false, UString(uri), 0x233A, 0x1041); }

}  // namespace

// The service list change reaches the publisher's listeners through the task's store, and so does
// any observer a client attaches there, until it detaches.
// The task's start opens the analogue copy protection: until then an APS setting is ignored,
// afterwards it protects the analogue output.
TEST_F(ControlTaskWiring, StartingTheTaskOpensTheAnalogueCopyProtection) {
    zaz_vbi_reset_for_test();
    int protection = -1;
    ASSERT_EQ(1, ZAZ_VBICopyProtectionAPSSet(nullptr, 1, 2));
    ASSERT_EQ(1, ZAZ_GetAnalogueCopyProtection(&protection));
    EXPECT_EQ(0, protection);
    start();
    ASSERT_EQ(1, ZAZ_VBICopyProtectionAPSSet(nullptr, 1, 2));
    ASSERT_EQ(1, ZAZ_GetAnalogueCopyProtection(&protection));
    EXPECT_EQ(1, protection);
    task.reset();
    zaz_vbi_reset_for_test();
}

TEST_F(ControlTaskWiring, ServiceListChangesPassThroughTheTasksObserverStore) {
    start();
    IVRAControlInterface facade(*task);
    ASSERT_TRUE(facade.getServiceListChangePublisher()->registerListener(&listener));
    StoreObserver observer(heard);
    EXPECT_TRUE(task->attach(observer));
    task->uiServiceListChanged();
    std::vector<std::string> first = heard.take();
    std::sort(first.begin(), first.end());
    EXPECT_EQ((std::vector<std::string>{"observer: service list changed", "service list changed"}), first);
    EXPECT_TRUE(task->detach(observer));
    task->uiServiceListChanged();
    EXPECT_EQ((std::vector<std::string>{"service list changed"}), heard.take());
    facade.getServiceListChangePublisher()->deregisterListener(&listener);
}

// The time keeper tells the task's time change publisher, whose listeners hear the time and the
// offset as the keeper gave them; the task leaves the keeper when it goes.
TEST_F(ControlTaskWiring, TheTimeKeepersReportsReachTheTimeChangeListeners) {
    start();
    IVRAControlInterface facade(*task);
    ASSERT_TRUE(facade.getTimeChangePublisher()->registerListener(&listener));
    ASSERT_NE(nullptr, timeKeeper.time);
    ASSERT_NE(nullptr, timeKeeper.offset);
    timeKeeper.offset->setTimeOffset(false, 1, 0);
    timeKeeper.time->setTime(DateTime(1797228000u));
    timeKeeper.offset->setTimeOffset(true, 3, 30);
    EXPECT_EQ((std::vector<std::string>{"offset +1:0", "time 1797228000", "offset -3:30"}), heard.take());
    facade.getTimeChangePublisher()->deregisterListener(&listener);
    task.reset();
    EXPECT_EQ(nullptr, timeKeeper.time);
    EXPECT_EQ(nullptr, timeKeeper.offset);
}

// Related content reaches the trailer booking listeners on the task thread, while the MHEG
// application allows interruption; a table without it drops the bookings.
TEST_F(ControlTaskWiring, RelatedContentReachesTheTrailerBookingListeners) {
    start();
    IVRAControlInterface facade(*task);
    ASSERT_TRUE(facade.getTrailerBookingPublisher()->registerListener(&listener));
    handle(new RelatedContentMessage(item("crid://quolt.tv/series/1")));
    handle(new NoRelatedContentMessage);
    EXPECT_EQ((std::vector<std::string>{"booking crid://quolt.tv/series/1", "bookings finished"}), heard.take());
    handle(new MhegApplicationIsInterruptibleAfterServiceChangeMessage(false));
    handle(new RelatedContentMessage(item("crid://quolt.tv/series/2")));
    handle(new NoRelatedContentMessage);
    EXPECT_EQ((std::vector<std::string>{"bookings finished"}), heard.take());
    facade.getTrailerBookingPublisher()->deregisterListener(&listener);
}

// The related content client and the section relay follow the primary service to its tuner's
// hub, and leave every hub when no service is primary; a table the hub completes reaches the RCT
// section listeners section by section, with the tuner, the PID, the service and the version.
TEST_F(ControlTaskWiring, TheRelatedContentClientsFollowThePrimaryService) {
    start();
    IVRAControlInterface facade(*task);
    ASSERT_EQ(&sections, facade.getRCTSectionPublisher());
    ASSERT_TRUE(sections.registerListener(&listener));
    EXPECT_TRUE(hub0.clients.empty());
    task->setPrimaryService(1, 0x10011041);
    EXPECT_TRUE(hub0.clients.empty());
    EXPECT_EQ(2u, hub1.clients.size());
    testrct::Link link;
    link.uri = "quolt.tv/series/1";
    testrct::Bytes section = testrct::rctSection(0x1041, {link}, {}, false, 0, 0, 3);
    hub1.add(0x1041, section);
    hub1.deliver(0x1041, 3);
    EXPECT_EQ((std::vector<std::string>{"section tuner 1 pid 496 service 4161 version 3 table 118 length " + std::to_string(section.size())}),
              heard.take());
    task->setPrimaryService(0, 0x10011041);
    EXPECT_TRUE(hub1.clients.empty());
    EXPECT_EQ(2u, hub0.clients.size());
    task->setPrimaryService(0, 0);
    EXPECT_TRUE(hub0.clients.empty());
    EXPECT_TRUE(hub1.clients.empty());
    sections.deregisterListener(&listener);
}

}  // namespace controltaskwiringtest
