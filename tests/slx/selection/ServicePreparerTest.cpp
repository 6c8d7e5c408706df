// The service preparer over a stand-in tuner and PMT hub and a real service list, on its own
// command thread: prepared once the service's PMT arrives, failed to prepare for every way a
// preparation can go wrong, free again after a failure, and detached when deleted.
#include "slx/acquisition/AnyPMTHub.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/selection/ServicePreparer.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/RawSection.h"
#include "tests/slx/selection/RecordingStatusPublisher.h"
#include "tests/support/SectionBuilder.h"
#include "tests/utilities/ThreadTestSupport.h"
#include "utilities/CommandThread.h"
#include "utilities/SynchronousCommand.h"
#include "utilities/UString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Drives a real service preparer from the test thread while its requests run on a command thread.
// A test queues a request with prepareService(), calls settle() so that the queue drains, and then
// plays the next event by hand: tuner.lock() for the outcome of a lock, hub.client->update() or
// missing() for the PMT. The tuner and the hub remember what the preparer attached to and asked
// for, and the publisher keeps the outcome. Another settle() comes before the checks, since an
// event may itself queue work.
const unsigned SERVICE_ID = 0x1044;
const int TUNER = 1;

// A tuner whose observers the test drives; it takes or refuses tune requests as told.
class StandInTuner : public AnyTuner {
public:
    void attach(AnyTunerObserver& observer) override { observers.push_back(&observer); }
    void detach(AnyTunerObserver& observer) override {
        // Detaching an observer that is not attached removes nothing, and one attached twice loses
        // both entries.
        observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
        // Runs on the detaching thread after the removal, even when nothing was removed. The
        // deletion test uses this to learn that the preparer's destructor has begun.
        if (onDetach) onDetach();
    }
    unsigned tunerId() const override { return TUNER; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = requested; }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool) override {
        requested = address;
        // Refused requests are counted and remembered too, so a count of 0 proves that no tune was
        // even tried.
        ++requests;
        return acceptsRequests;
    }
    void lock(bool succeeded) {
        // The loop walks a copy, because an observer may detach from inside its callback and would
        // then invalidate iterators into the live list. The list has no mutex, so tests settle the
        // command thread before they call this.
        std::vector<AnyTunerObserver*> now = observers;
        VectorRazidud_uint8 plps;
        for (AnyTunerObserver* o : now) {
            if (succeeded) {
                o->lockSucceeded(requested, plps, *this);
            } else {
                o->lockFailed(requested, *this);
            }
        }
    }
    bool holds(AnyTunerObserver& observer) const {
        return std::find(observers.begin(), observers.end(), &observer) != observers.end();
    }

    std::vector<AnyTunerObserver*> observers;
    TransportStreamAddress requested;
    int requests = 0;
    bool acceptsRequests = true;
    std::function<void()> onDetach;
};

// A PMT hub that remembers its client and the programme it asked for. Like the real hub it may be
// called from the preparer's command thread and from the thread deleting the preparer at once.
class StandInPMTHub : public AnyPMTHub {
public:
    // There is one slot: a second registration replaces the first client and its programme.
    void registerForPMTUpdates(PMTClient& c, unsigned p, bool) override {
        std::lock_guard<std::mutex> lock(mutex);
        client = &c;
        programme = p;
    }
    void deregisterFromPMTUpdates(PMTClient& c) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the registered client can empty the slot. Several preparers share this hub, and
        // deleting an idle one must not drop the registration of another.
        if (client == &c) client = nullptr;
    }
    // Covers the two registration calls. Tests read client and programme without it, after
    // settle() or once a deletion has returned.
    std::mutex mutex;
    unsigned getTransportStreamId() const override { return 0x1FFFF; }

    PMTClient* client = nullptr;
    unsigned programme = 0;
};

// A service list that can forget its services' records while keeping their multiplexes.
class ForgetfulServiceList : public CommonServiceList {
public:
    ForgetfulServiceList() : CommonServiceList(0x9000) {}
    // Only the lookup by handle fails while forget is set; the rest of the list behaves as usual.
    // Tests change the flag when the command thread has nothing left to run.
    bool lookupService(int handle, Service& out) const override { return !forget && CommonServiceList::lookupService(handle, out); }
    bool forget = false;
};

// Builds a PMT with a single MPEG-2 video stream on PID 0x101. The programme number goes both into
// the section, as its table id extension, and into the PMT object, so the two agree.
CountedPointerOfPMT pmtOf(unsigned programme) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = programme;
    std::vector<unsigned char> bytes = testsection::make(h, testsection::pmtBody(0x101, {}, {{0x02, 0x101, {}}}));
    CountedPointerOfPMT pmt(new PMT(0x100, programme));
    pmt->insert(RawSection(0x100, bytes.data(), static_cast<unsigned>(bytes.size())));
    return pmt;
}

const IVRAServiceStatus PREPARED = IVRA_SERVICE_PREPARED;
const IVRAServiceStatus FAILED = IVRA_SERVICE_PREPARATION_FAILED;

class ServicePreparerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(list.initialise(100));
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("BBC ONE"), quolt::String("BBC"), SERVICE_ID, -1, 1, -1, -1, 0x233A, 0x1004,
                                 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(21), found, UString("Freeview"));
        // Taken from the array after foundServices() has processed it, since the tests name the
        // service by the handle it holds then.
        handle = (*found)[0].handle();
        ASSERT_TRUE(thread.initialise("ServicePreparer", 1, 4096, 256));
        preparer.reset(new ServicePreparer(TUNER, thread, list, &hub, &tuner, publisher));
    }
    // Deletes the preparer while the list, tuner, hub, publisher and thread it was given still
    // exist. A test that has already deleted it leaves an empty pointer, for which this does
    // nothing.
    void TearDown() override { preparer.reset(); }

    // Waits until every command queued so far has run.
    void settle() { ASSERT_TRUE(doSyncCommand(thread, new NoOp)); }
    // Has no effect of its own: it is queued behind the earlier commands, so its completion shows
    // that they have run.
    struct NoOp : AnyCommand {
        void execute() override {}
    };

    ForgetfulServiceList list;
    StandInTuner tuner;
    StandInPMTHub hub;
    RecordingStatusPublisher publisher;
    CommandThread thread;
    std::unique_ptr<ServicePreparer> preparer;
    int handle = -1;
};

}  // namespace

TEST_F(ServicePreparerTest, PreparedOnceTheServicesPmtArrives) {
    ASSERT_TRUE(preparer->prepareService(handle, true));
    settle();
    // 21 is the channel under which SetUp() registered the service, so the preparer found the
    // multiplex through the handle alone.
    EXPECT_EQ(21, tuner.requested.channelNumber());
    EXPECT_EQ(ServicePreparer::AWAITING_LOCK, preparer->state());
    EXPECT_TRUE(tuner.holds(*preparer));

    tuner.lock(true);
    settle();
    EXPECT_FALSE(tuner.holds(*preparer)) << "detached once locked";
    ASSERT_EQ(preparer.get(), hub.client);
    EXPECT_EQ(SERVICE_ID, hub.programme);

    // Programme 0x1045 is sent to a preparer waiting for 0x1044, so the update must neither
    // publish a status nor end the wait.
    hub.client->update(tuner.requested, pmtOf(SERVICE_ID + 1), 2);
    settle();
    EXPECT_TRUE(publisher.statuses().empty()) << "another programme's PMT keeps it waiting";
    hub.client->update(tuner.requested, pmtOf(SERVICE_ID), 2);
    settle();
    ASSERT_EQ(std::vector<IVRAServiceStatus>{PREPARED}, publisher.statuses());
    RecordingStatusPublisher::Status status = publisher.last();
    EXPECT_EQ(handle, status.handle);
    // The requested handle is reported as such, while the actual handle stays -1 and no decoders
    // are named: preparing does not present a service.
    EXPECT_EQ(-1, status.actual);
    EXPECT_EQ(TUNER, status.tuner);
    EXPECT_EQ(DECODER_SET_NONE, status.decoders);
    EXPECT_EQ(nullptr, hub.client);
    EXPECT_EQ(ServicePreparer::IDLE, preparer->state());
}

TEST_F(ServicePreparerTest, PreparingWithoutTuningWaitsForThePmtAtOnce) {
    ASSERT_TRUE(preparer->prepareService(handle, false));
    settle();
    // Without tuning there is no lock to wait for, so the preparer is registered with the hub
    // straight after the request.
    EXPECT_EQ(0, tuner.requests);
    ASSERT_EQ(preparer.get(), hub.client);
    // No tune was requested, so this address is still default-constructed. The two calls differ
    // only in the programme number, and that decides whether the report counts.
    hub.client->missing(tuner.requested, SERVICE_ID + 1);
    settle();
    EXPECT_TRUE(publisher.statuses().empty());
    hub.client->missing(tuner.requested, SERVICE_ID);
    settle();
    EXPECT_EQ(std::vector<IVRAServiceStatus>{FAILED}, publisher.statuses()) << "its PMT went missing";
    EXPECT_EQ(ServicePreparer::IDLE, preparer->state());
}

// Each row gets its own publisher and preparer, so one failure cannot affect the next. The
// fixture's preparer stays idle beside them on the same tuner, hub and thread.
TEST_F(ServicePreparerTest, FailuresPublishFailedToPrepare) {
    struct Case {
        const char* what;
        bool tune;
        bool known;
        bool accepts;
        // With -1 no lock event is played, so the failure must come from the request itself. With
        // 0 the request is accepted first and fails only at tuner.lock(false).
        int lockOutcome;  // -1 none, 0 failed, 1 succeeded
    } cases[] = {
        {"unknown handle, tuning", true, false, true, -1},
        {"unknown handle, no tuning", false, false, true, -1},
        {"refused tune", true, true, false, -1},
        {"failed lock", true, true, true, 0},
    };
    for (const Case& c : cases) {
        RecordingStatusPublisher own;
        ServicePreparer p(TUNER, thread, list, &hub, &tuner, own);
        tuner.acceptsRequests = c.accepts;
        // The list holds a single service, so handle + 99 matches none. prepareService() still
        // returns true, because it reports only that the request was queued; the failure follows
        // through the publisher.
        ASSERT_TRUE(p.prepareService(c.known ? handle : handle + 99, c.tune));
        settle();
        if (c.lockOutcome >= 0) tuner.lock(c.lockOutcome == 1);
        settle();
        EXPECT_EQ(std::vector<IVRAServiceStatus>{FAILED}, own.statuses()) << c.what;
        EXPECT_EQ(ServicePreparer::IDLE, p.state()) << c.what;
        // A failed preparation must leave no registration behind, whichever step it reached.
        EXPECT_FALSE(tuner.holds(p)) << c.what;
        EXPECT_EQ(nullptr, hub.client) << c.what;
    }
}

TEST_F(ServicePreparerTest, ASecondRequestFailsAndLeavesTheFirstRunning) {
    ASSERT_TRUE(preparer->prepareService(handle, true));
    // Queued while the first request is unfinished. It is turned down at once with FAILED instead
    // of waiting its turn, although it would not need the tuner.
    ASSERT_TRUE(preparer->prepareService(handle, false));
    settle();
    EXPECT_EQ(std::vector<IVRAServiceStatus>{FAILED}, publisher.statuses());
    EXPECT_EQ(ServicePreparer::AWAITING_LOCK, preparer->state());
    tuner.lock(true);
    settle();
    ASSERT_NE(nullptr, hub.client);
    hub.client->update(tuner.requested, pmtOf(SERVICE_ID), 1);
    settle();
    // The order matters: FAILED belongs to the second request and PREPARED to the first, which
    // went on undisturbed.
    EXPECT_EQ((std::vector<IVRAServiceStatus>{FAILED, PREPARED}), publisher.statuses());
}

TEST_F(ServicePreparerTest, ALockWhileIdleChangesNothing) {
    // An idle preparer is not attached, so the test attaches it by hand to deliver a lock that it
    // never asked for.
    tuner.attach(*preparer);
    tuner.lock(true);
    settle();
    EXPECT_EQ(ServicePreparer::IDLE, preparer->state());
    EXPECT_EQ(nullptr, hub.client);
    EXPECT_TRUE(publisher.statuses().empty());
    tuner.detach(*preparer);
}

TEST(ServicePreparer, NothingIsQueuedWithoutATunerOrPmtHub) {
    CommonServiceList list(0x9000);
    ASSERT_TRUE(list.initialise(10));
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("ServicePreparer", 1, 4096, 256));
    StandInTuner tuner;
    StandInPMTHub hub;
    RecordingStatusPublisher publisher;
    ServicePreparer withoutHub(0, thread, list, nullptr, &tuner, publisher);
    ServicePreparer withoutTuner(0, thread, list, &hub, nullptr, publisher);
    EXPECT_FALSE(withoutHub.prepareService(1, true));
    // A missing tuner refuses even a request that would not tune. Both refusals show in the return
    // value, so no settle() is needed.
    EXPECT_FALSE(withoutTuner.prepareService(1, false));
}

// The service's record is gone when its multiplex locks: failed to prepare, and the preparer is
// free for the next request.
TEST_F(ServicePreparerTest, AServiceGoneAtLockFailsAndFreesThePreparer) {
    ASSERT_TRUE(preparer->prepareService(handle, true));
    settle();
    // Set only after the request has been handled: the first lookup succeeds and the one made at
    // the lock fails.
    list.forget = true;
    tuner.lock(true);
    settle();
    EXPECT_EQ(std::vector<IVRAServiceStatus>{FAILED}, publisher.statuses());
    EXPECT_EQ(ServicePreparer::IDLE, preparer->state());
    EXPECT_FALSE(tuner.holds(*preparer));

    list.forget = false;
    // Would publish a second FAILED and stay idle if the earlier failure had left the preparer
    // busy.
    ASSERT_TRUE(preparer->prepareService(handle, true));
    settle();
    EXPECT_EQ(ServicePreparer::AWAITING_LOCK, preparer->state()) << "the next request is taken";
}

TEST_F(ServicePreparerTest, DeletingDetachesFromTunerAndHub) {
    ASSERT_TRUE(preparer->prepareService(handle, true));
    settle();
    ASSERT_TRUE(tuner.holds(*preparer));
    // Deleted while waiting for the lock, when it is attached to the tuner. The second half
    // repeats this while it waits for the PMT, when it is registered with the hub.
    preparer.reset();
    EXPECT_TRUE(tuner.observers.empty());

    preparer.reset(new ServicePreparer(TUNER, thread, list, &hub, &tuner, publisher));
    ASSERT_TRUE(preparer->prepareService(handle, false));
    settle();
    ASSERT_NE(nullptr, hub.client);
    // Events already on their way when it is deleted run before the deletion ends.
    hub.client->update(tuner.requested, pmtOf(SERVICE_ID), 1);
    // There is deliberately no settle() before this: the update may still be queued, and the
    // single PREPARED below shows that the deletion let it finish.
    preparer.reset();
    EXPECT_EQ(nullptr, hub.client);
    EXPECT_EQ(std::vector<IVRAServiceStatus>{PREPARED}, publisher.statuses());
}

namespace {

// Holds the command thread until the gate opens.
struct GateCommand : AnyCommand {
    // Keeps a reference, so the gate must outlive the command's run.
    explicit GateCommand(testsupport::Gate& g) : gate(g) {}
    void execute() override { gate.wait(); }
    testsupport::Gate& gate;
};

}  // namespace

// A request still queued when its preparer is deleted runs during the deletion, but attaches to
// neither tuner nor hub again: nothing is left to call the deleted preparer.
TEST_F(ServicePreparerTest, ARequestQueuedAtDeletionLeavesNothingAttached) {
    for (bool tune : {true, false}) {
        SCOPED_TRACE(tune ? "with tuning" : "without tuning");
        RecordingStatusPublisher own;
        std::unique_ptr<ServicePreparer> doomed(new ServicePreparer(TUNER, thread, list, &hub, &tuner, own));
        // Lives for one pass of the loop. That is long enough, because doomed.reset() returns only
        // after the queued request has run, and the gate command is ahead of it in the queue.
        testsupport::Gate gate;
        ASSERT_TRUE(thread.enqueueCommand(new GateCommand(gate)));
        // Succeeds because the request is merely queued; the command thread is still held at the
        // gate.
        ASSERT_TRUE(doomed->prepareService(handle, tune));
        // The deletion has begun once it detaches from the tuner; only then does the request run.
        tuner.onDetach = [&] { gate.open(); };
        // The destructor detaches from the tuner, which opens the gate; the command thread then
        // leaves the gate command and runs the request, which ends in FAILED. The destructor waits
        // for that before it returns.
        doomed.reset();
        // The callback refers to this pass's gate. It is cleared before the gate goes out of
        // scope, as a later detach, such as that of the fixture's preparer, would otherwise use a
        // destroyed object.
        tuner.onDetach = nullptr;
        EXPECT_TRUE(tuner.observers.empty());
        EXPECT_EQ(nullptr, hub.client);
        // The tuner is shared by both passes and its count is not reset, so 0 here also covers the
        // pass with tuning.
        EXPECT_EQ(0, tuner.requests);
        EXPECT_EQ(std::vector<IVRAServiceStatus>{FAILED}, own.statuses());
    }
}
