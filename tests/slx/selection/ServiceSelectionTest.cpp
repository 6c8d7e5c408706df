// The selection front over stand-in supervisors: requests reach the tuner's supervisor and none
// other, the listeners are attached and detached, the per-tuner records, and an activation that
// meets a full supervisor queue whose thread reads its records.
#include "slx/acquisition/AnyServiceNetworkTypeListener.h"
#include "slx/selection/AnyLNBInfoRequestInterface.h"
#include "slx/selection/AnyServiceInfoUpdateListener.h"
#include "slx/selection/AnyServiceSupervisor.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelection.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/support/NullSetTop.h"
#include "utilities/MessageQueue.h"
#include "utilities/TerminateMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace serviceselectiontest {

namespace {

// Drives the selection front with supervisors put in place of the real ones. Most tests use
// RecordingSupervisor, which notes calls in plain fields; the fixture hands two of them to the
// front and keeps raw pointers for the checks. The last test uses QueuedSupervisor, which adds a
// one-message queue and a thread that calls back into the front, steered by a gate and watched
// through atomic counters. The listeners do nothing, since only their addresses are checked.
class StatusObserver : public AnyServiceStatusObserver {
public:
    void update(Status, int, int, int, DecoderSet, const ArrayOfServiceComponent&, AnyOpaqueDeletableData*) override {}
};

class InfoListener : public AnyServiceInfoUpdateListener {
public:
    void serviceInfoUpdate(int, DecoderSet, unsigned, unsigned, unsigned, const MultiLanguageComponent&, const MultiLanguageComponent&,
                           const MultiLanguageComponent&) override {}
};

class NetworkTypeListener : public AnyServiceNetworkTypeListener {
public:
    bool setNetworkType(NetworkType) override { return true; }
};

class SetTop : public NullSetTop {
public:
    explicit SetTop(ServiceList& list) : NullSetTop(&list) {}
};

// Records every call; its destruction is counted.
class RecordingSupervisor : public AnyServiceSupervisor {
public:
    // The counter is a reference to one outside the object, so deletions can be read after the
    // object is gone. With initialises false, initialise still counts the call and then reports
    // failure.
    RecordingSupervisor(std::atomic<int>& deleted, bool initialises = true) : m_deleted(deleted), m_initialises(initialises) {}
    ~RecordingSupervisor() override { ++m_deleted; }

    bool initialise() override {
        ++initialised;
        return m_initialises;
    }
    void attach(AnyServiceStatusObserver& o) override { observer = &o; }
    // Clears the pointer only for the object that is attached, so detaching a wrong one leaves it
    // set and the test sees it. The deregister methods do the same.
    void detach(AnyServiceStatusObserver& o) override {
        if (observer == &o) observer = nullptr;
    }
    void registerNetworkTypeListener(AnyServiceNetworkTypeListener& l) override { networkType = &l; }
    void deregisterNetworkTypeListener(AnyServiceNetworkTypeListener& l) override {
        if (networkType == &l) networkType = nullptr;
    }
    void registerServiceInfoListener(AnyServiceInfoUpdateListener& l) override { info = &l; }
    void deregisterServiceInfoListener(AnyServiceInfoUpdateListener& l) override {
        if (info == &l) info = nullptr;
    }
    bool activate(const ServiceSelectionParameters& p, AudioIF*, SystemTimeClockIF*, DecoderSet set) override {
        activated.push_back(p.serviceHandle());
        lastSet = set;
        return true;
    }
    bool deactivate(const ServiceDeselectionParameters&) override { return ++deactivated, true; }
    bool changeDecoders(AudioIF*, SystemTimeClockIF*, DecoderSet set, bool) override {
        lastSet = set;
        return ++changed, true;
    }
    bool restartCurrent(bool) override { return ++restarted, true; }
    void setCountry(CountryCode c) override { country = c; }
    bool canDecryptActual() const override { return true; }
    bool isQuietTune() const override { return true; }

    // No lock guards these fields; they are good only while calls and checks are made on one
    // thread.
    int initialised = 0;
    AnyServiceStatusObserver* observer = nullptr;
    AnyServiceNetworkTypeListener* networkType = nullptr;
    AnyServiceInfoUpdateListener* info = nullptr;
    std::vector<int> activated;
    DecoderSet lastSet = DECODER_SET_NONE;
    int deactivated = 0, changed = 0, restarted = 0;
    CountryCode country = 0;

private:
    std::atomic<int>& m_deleted;
    bool m_initialises;
};

class ServiceSelectionTest : public ::testing::Test {
protected:
    ServiceSelectionTest() : list(0x9000), setTop(list), selection(setTop, list, lnb) {}
    void SetUp() override {
        ASSERT_TRUE(list.initialise(1000));
        // Two services that differ only in id and in the handle made from it, so that one can be
        // shown in place of the other. Their type is 1, which actualServiceType has to return.
        for (unsigned id : {0x10u, 0x11u}) {
            list.addService(Service(quolt::String("S"), quolt::String(), id, Service::makeHandle(4096, id), 1, -1, 4096, 1, 2, 3,
                                    256, -1, 13, 1, NETWORK_TERRESTRIAL, 7));
        }
    }

    // Two recording supervisors, initialised with the three listeners.
    void startTwo() {
        // The array and the supervisors are made with new and not deleted here: the front takes
        // them over. first and second are plain pointers, good only while the front lives.
        AnyServiceSupervisor** array = new AnyServiceSupervisor*[2];
        array[0] = first = new RecordingSupervisor(deleted);
        array[1] = second = new RecordingSupervisor(deleted);
        ASSERT_TRUE(selection.initialise(observer, info, networkType, 2, array));
    }

    // The front is built from setTop and list, so both come before it: members are constructed in
    // this order and destroyed in reverse.
    CommonServiceList list;
    SetTop setTop;
    AnyLNBInfoRequestInterface lnb;
    ServiceSelection selection;
    StatusObserver observer;
    InfoListener info;
    NetworkTypeListener networkType;
    std::atomic<int> deleted{0};
    RecordingSupervisor* first = nullptr;
    RecordingSupervisor* second = nullptr;
};

TEST_F(ServiceSelectionTest, RequestsReachOnlyTheirTunersSupervisor) {
    startTwo();
    ServiceSelectionParameters p(Service::makeHandle(4096, 0x10), nullptr);
    EXPECT_TRUE(selection.activate(1, p, nullptr, nullptr, DECODER_SET_MAIN));
    EXPECT_TRUE(first->activated.empty());
    ASSERT_EQ(1u, second->activated.size());
    EXPECT_EQ(DECODER_SET_MAIN, second->lastSet);

    // Tuner numbers at or above the count post nothing.
    EXPECT_FALSE(selection.activate(2, p, nullptr, nullptr, DECODER_SET_MAIN));
    EXPECT_FALSE(selection.activate(100, p, nullptr, nullptr, DECODER_SET_MAIN));
    ServiceDeselectionParameters d(nullptr, false, false, false);
    EXPECT_FALSE(selection.deactivate(2, d));
    EXPECT_FALSE(selection.changeDecoders(2, nullptr, nullptr, DECODER_SET_MAIN, false));
    EXPECT_FALSE(selection.restartCurrent(2, true));
    selection.setCountry(2, 8);
    EXPECT_EQ(1u, second->activated.size());
    // The counters only grow, so a sum of 0 shows that none of the six moved.
    EXPECT_EQ(0, first->deactivated + second->deactivated + first->changed + second->changed + first->restarted + second->restarted);
    EXPECT_EQ(nullptr, selection.getServiceSupervisor(2));
    EXPECT_FALSE(selection.canDecryptActual(2));
    EXPECT_FALSE(selection.isQuietTune(2));

    EXPECT_TRUE(selection.deactivate(0, d));
    EXPECT_TRUE(selection.changeDecoders(0, nullptr, nullptr, DECODER_SET_NONE, true));
    EXPECT_TRUE(selection.restartCurrent(0, false));
    selection.setCountry(0, 13);
    EXPECT_EQ(1, first->deactivated);
    EXPECT_EQ(1, first->changed);
    EXPECT_EQ(1, first->restarted);
    EXPECT_EQ(13u, first->country);
    EXPECT_EQ(first, selection.getServiceSupervisor(0));
    EXPECT_TRUE(selection.canDecryptActual(0));
    EXPECT_TRUE(selection.isQuietTune(0));
    EXPECT_FALSE(selection.postponeServiceSelection(0, p.serviceHandle(), nullptr, nullptr, DECODER_SET_MAIN));
}

TEST_F(ServiceSelectionTest, ListenersAttachedAndDetached) {
    startTwo();
    for (RecordingSupervisor* s : {first, second}) {
        EXPECT_EQ(1, s->initialised);
        EXPECT_EQ(&observer, s->observer);
        EXPECT_EQ(&info, s->info);
        EXPECT_EQ(&networkType, s->networkType);
    }
    // Detaches without deleting: both supervisors are still read after it.
    selection.destroy(observer, info, networkType);
    for (RecordingSupervisor* s : {first, second}) {
        EXPECT_EQ(nullptr, s->observer);
        EXPECT_EQ(nullptr, s->info);
        EXPECT_EQ(nullptr, s->networkType);
    }
}

// The array is initialised in order up to the first failure: a succeeds, b fails, c is not
// touched. The front owns all three even so, and its destructor deletes them, c included. The
// inner block ends the front's life before the count is read.
TEST_F(ServiceSelectionTest, FailingSupervisorStopsInitialisationAndAllAreDeleted) {
    {
        ServiceSelection failing(setTop, list, lnb);
        AnyServiceSupervisor** array = new AnyServiceSupervisor*[3];
        RecordingSupervisor* a = new RecordingSupervisor(deleted);
        RecordingSupervisor* b = new RecordingSupervisor(deleted, false);
        RecordingSupervisor* c = new RecordingSupervisor(deleted);
        array[0] = a;
        array[1] = b;
        array[2] = c;
        EXPECT_FALSE(failing.initialise(observer, info, networkType, 3, array));
        EXPECT_EQ(1, a->initialised);
        EXPECT_EQ(1, b->initialised);
        EXPECT_EQ(0, c->initialised);
    }
    EXPECT_EQ(3, deleted);

    ServiceSelection none(setTop, list, lnb);
    EXPECT_TRUE(none.initialise(observer, info, networkType, 0, new AnyServiceSupervisor*[0]));
    EXPECT_EQ(nullptr, none.getServiceSupervisor(0));
}

// Two records are kept for a tuner: the logical service, which was asked for, and the actual one,
// which is shown. The first is set by handle, the second by a whole record. Replacement means that
// they differ, so both are set before replacedService is asked.
TEST_F(ServiceSelectionTest, LogicalAndActualRecords) {
    startTwo();
    const int a = Service::makeHandle(4096, 0x10);
    const int b = Service::makeHandle(4096, 0x11);

    // Unknown handle: the default record, false.
    EXPECT_FALSE(selection.setLogicalService(0, 12345));
    EXPECT_EQ(-1, selection.logicalService(0).handle());
    EXPECT_EQ(0u, selection.logicalService(0).id());

    EXPECT_TRUE(selection.setLogicalService(0, a));
    EXPECT_EQ(a, selection.logicalService(0).handle());
    EXPECT_EQ(-1, selection.logicalService(1).handle());
    // -1 empties the record and also returns false, so false does not mean that the old record was
    // kept.
    EXPECT_FALSE(selection.setLogicalService(0, -1));
    EXPECT_EQ(-1, selection.logicalService(0).handle());

    // Same service shown: never a replacement, whatever the programme.
    Service sa, sb;
    ASSERT_TRUE(list.lookupService(a, sa));
    ASSERT_TRUE(list.lookupService(b, sb));
    selection.setLogicalService(0, a);
    selection.setActualService(0, sa);
    EXPECT_FALSE(selection.replacedService(0, 0x10));
    EXPECT_FALSE(selection.replacedService(0, 0x11));
    EXPECT_TRUE(selection.programNumberMatch(0, 0x10));
    EXPECT_FALSE(selection.programNumberMatch(0, 0x11));

    // A replacement shown: the logical programme is the replaced one; both programmes match.
    selection.setActualService(0, sb);
    // Logical is 0x10 and actual 0x11: programme 0x10 has been replaced, while 0x11 is the
    // replacement and so not itself replaced.
    EXPECT_TRUE(selection.replacedService(0, 0x10));
    EXPECT_FALSE(selection.replacedService(0, 0x11));
    EXPECT_TRUE(selection.programNumberMatch(0, 0x11));
    EXPECT_EQ(1u, selection.actualServiceType(0));

    // Out of range: default records, no effect, false.
    selection.setActualService(5, sa);
    EXPECT_EQ(-1, selection.actualService(5).handle());
    EXPECT_FALSE(selection.setLogicalService(-1, a));
    EXPECT_FALSE(selection.programNumberMatch(2, 0x10));

    // The fixed answers of this receiver.
    EXPECT_EQ(0, selection.catuneType(0));
    EXPECT_TRUE(selection.serviceSelectionRequired(0));
    EXPECT_FALSE(selection.pmtAvailable(0));
    EXPECT_EQ(nullptr, selection.pmt(0));
    unsigned pid = 100;
    EXPECT_FALSE(selection.remapPid(pid));
    EXPECT_EQ(100u, pid);
}

// A supervisor with a real queue of one message whose thread, while handling each message, reads
// its logical record through the selection front, as a supervisor does.
class QueuedSupervisor : public RecordingSupervisor {
public:
    class Activate : public AnyMessage {
    public:
        int type() const override { return 0x800; }
    };

    QueuedSupervisor(std::atomic<int>& deleted, AnyServiceSelector& selector) : RecordingSupervisor(deleted), m_selector(selector) {}
    // The thread uses the queue and the gate, so it must end before these members go. A refused
    // message stays the sender's to delete. The gate has to be open by now, or the thread would
    // stay in its handler and the join would not return.
    ~QueuedSupervisor() override {
        TerminateMessage* stop = new TerminateMessage;
        if (!m_queue.blockingSend(stop)) delete stop;
        if (m_thread.joinable()) m_thread.join();
    }

    // With room for one message, a single waiting post fills the queue. The thread starts only
    // once the queue is set up; without it the destructor finds nothing to join.
    bool initialise() override {
        if (!m_queue.initialise(1)) return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    bool activate(const ServiceSelectionParameters&, AudioIF*, SystemTimeClockIF*, DecoderSet) override {
        // Counted before the send, not after: the test has to see that the third post has begun
        // while it is still waiting for room.
        ++posting;
        Activate* m = new Activate;
        if (m_queue.blockingSend(m)) return true;
        delete m;
        return false;
    }
    // Lets the thread go on from the handler it is held in.
    void release() {
        // The flag is set under the mutex the waiting thread checks it with, so the wake-up cannot
        // be missed. It is not reset, so later messages pass the gate at once.
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = true;
        m_gate.notify_all();
    }

    std::atomic<int> posting{0};
    std::atomic<int> handling{0};
    std::atomic<int> handled{0};

private:
    void run() {
        for (;;) {
            std::unique_ptr<AnyMessage> m(m_queue.receive(-1));
            if (!m || m->type() == TerminateMessage::MessageType) return;
            // handling rises when a message has left the queue, handled only after the read of the
            // record came back; a thread stuck on the front's lock would stop between the two.
            ++handling;
            {
                std::unique_lock<std::mutex> lock(m_gateMutex);
                m_gate.wait(lock, [this] { return m_open; });
            }
            Service logical = m_selector.logicalService(0);
            (void)logical;
            ++handled;
        }
    }

    AnyServiceSelector& m_selector;
    MessageQueue m_queue;
    std::thread m_thread;
    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    bool m_open = false;
};

// Polls up to 3000 times at 10 ms, about 30 seconds, and asks once more at the end, so a condition
// met during the last sleep still counts.
template <typename Condition>
bool waitFor(Condition condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// The supervisor's thread holds the first activation and needs the front's lock to read its
// records; the second fills its queue; a third activation waits for room. It must not hold the
// lock while it waits, or neither side could go on.
TEST_F(ServiceSelectionTest, ActivationIntoAFullQueueDoesNotHang) {
    AnyServiceSupervisor** array = new AnyServiceSupervisor*[1];
    QueuedSupervisor* supervisor = new QueuedSupervisor(deleted, selection);
    array[0] = supervisor;
    ASSERT_TRUE(selection.initialise(observer, info, networkType, 1, array));
    ServiceSelectionParameters p(Service::makeHandle(4096, 0x10), nullptr);

    ASSERT_TRUE(selection.activate(0, p, nullptr, nullptr, DECODER_SET_MAIN));
    // The first message has now left the queue and is held at the gate, so the second takes the
    // one free place without waiting.
    ASSERT_TRUE(waitFor([&] { return supervisor->handling == 1; }));
    ASSERT_TRUE(selection.activate(0, p, nullptr, nullptr, DECODER_SET_MAIN));

    // launch::async forces a thread of its own; a deferred call would run only in get, after the
    // gate had opened.
    std::future<bool> third = std::async(std::launch::async, [&] { return selection.activate(0, p, nullptr, nullptr, DECODER_SET_MAIN); });
    // posting is 3 but handling still 1: one message is in hand, one is queued, and the third has
    // no place until release lets the thread take the second.
    ASSERT_TRUE(waitFor([&] { return supervisor->posting == 3; }));
    supervisor->release();

    if (third.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the activation never returned";
        // The destructor of a future from std::async waits for its task, and the supervisor's
        // destructor joins its thread, so leaving the test normally would hang too.
        std::_Exit(1);  // the threads are stuck for good; nothing can be torn down
    }
    EXPECT_TRUE(third.get());
    EXPECT_TRUE(waitFor([&] { return supervisor->handled == 3; }));
}

}  // namespace

}  // namespace serviceselectiontest
