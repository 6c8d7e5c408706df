// Service selection through the control task on the simulated broadcast: tuner 0 of the PC product
// under its proxy with its PMT and SDT hubs, the service preparer and the task's own supervisor,
// the audio interface and the system time clock, receiving multiplexes made by ffmpeg; the MHEG
// availability reports of that supervisor; the MHEG host's tunes; trick play of a stream named by URL; the audio and
// output control of the running service (a changed preference restarts it once, the S/PDIF delay,
// mute, audio description, the availability queries, NorDig levels).
#include "ivra/DiruSetTopLink.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/AnyMHEGAvailabilityListener.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "platform/chip/Demux.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/AudioPreferences.h"
#include "platform/chip/ChipPlatform.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/PrimerSupervisor.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/av/VideoPrimerManager.h"
#include "profile/ProfileImageBuilder.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/TableRCTHub.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "tests/slx/selection/SupervisorTestSupport.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/slx/selection/tuners/SelectionStreamsOnAir.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/WaitFor.h"
#include "utilities/UString.h"

#include <filesystem>

namespace {

typedef AnyServiceStatusObserver S;
using supervisortest::RecordingVideoClient;

const unsigned ONID = 0x233A;
const int MPEG2_CHANNEL = 21, H264_CHANNEL = 22;

struct Published {
    int handle, actual, tuner, decoderSet, status;
    bool operator==(const Published& o) const {
        return handle == o.handle && actual == o.actual && tuner == o.tuner && decoderSet == o.decoderSet && status == o.status;
    }
};

std::ostream& operator<<(std::ostream& out, const Published& p) {
    return out << "{" << p.handle << " " << p.actual << " " << p.tuner << " " << p.decoderSet << " " << p.status << "}";
}

// Counts the times the video is shown.
class ShowCountingVideo : public RecordingVideoClient {
public:
    bool showVideo(DecoderSet) override {
        ++shown;
        return true;
    }
    VideoPrimerManager* getVideoPrimerManager() const override { return primers; }
    std::atomic<int> shown{0};
    VideoPrimerManager* primers = nullptr;
};

class StatusRecorder : public AnyServiceStatusListener, public AnyMHEGAvailabilityListener {
public:
    void serviceStatus(int handle, int actual, int tuner, DecoderSet set, IVRAServiceStatus status) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.push_back({handle, actual, tuner, set, status});
    }
    void mhegAvailability(int handle, int tuner, DecoderSet set, bool available) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_availability.push_back({handle, -1, tuner, set, available ? 1 : 0});
    }
    std::vector<Published> statuses() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    std::vector<Published> availability() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_availability;
    }
    bool heard(int handle, int status) const {
        for (const Published& p : statuses()) {
            if (p.handle == handle && p.status == status) return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.clear();
        m_availability.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Published> m_statuses;
    std::vector<Published> m_availability;
};

// Keeps the MHEG client's flags as the supervisor sets them; MHEG is on for the UI.
class FlagMheg : public StubMHEGClient {
public:
    bool isMhegEnabled() const override { return true; }
    bool disabledByUI() override { return true; }
};

// The root of the test: the service list, tuner 0 with its hubs, the clock.
class AirSetTop : public NullSetTop {
public:
    AirSetTop(ServiceList& list, TunerWithHubs& air, SystemTimeClockIF& clock, AnyMHEGClient* mheg)
        : NullSetTop(&list, nullptr, &clock), m_air(air), m_mheg(mheg) {}
    AnyTuner* tuner(unsigned index) override { return index == 0 ? m_air.tuner.get() : nullptr; }
    PMTHub* pmtHub(unsigned index) override { return index == 0 ? m_air.pmtHub.get() : nullptr; }
    SDTHub* sdtHub() override { return m_air.sdtHub.get(); }
    AnyMHEGClient* mhegClient() override { return m_mheg; }
    unsigned numberOfTuners() override { return 1; }

private:
    TunerWithHubs& m_air;
    AnyMHEGClient* m_mheg;
};

// Turns an IP channel into an IP address, as the IP network's helper would.
class IPOnlyHelper : public AnyNetworkHelper {
public:
    bool createRangeSearchIterator(const RFScanParameters&, AnyRangeSearchIterator*&) override { return false; }
    bool constructRFChannelDetails(const TransportStreamAddress&, RFChannelDetails&) const override { return false; }
    bool constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const override {
        if (details.networkType() != NETWORK_IP) return false;
        ports.push_back(details.ipPort());
        address = TransportStreamAddress(details.ipAddress(), details.ipPort());
        return true;
    }
    bool getFirstTunerFrequency(RFChannelDetails&) const override { return false; }
    bool getLastTunerFrequency(RFChannelDetails&) const override { return false; }
    bool getRFChannelDetails(int, RFChannelDetails&) const override { return false; }
    bool getSymbolRateList(ArrayOfSymbolRate&, NetworkType) const override { return false; }
    void setConfiguration(CountryCode, bool, bool, bool) override {}
    void setTvSystem(AnalogTVSystem) override {}
    mutable std::vector<unsigned> ports;
};

// Holds the task thread in its reminder poll, outside the task mutex, until opened: requests made
// meanwhile queue up behind it.
class PollGate : public AnyReminderPoll {
public:
    void poll(const DateTime&, int) override {
        std::unique_lock<std::mutex> lock(m_lock);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilEntered() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

class SelectionOnAir : public tunertest::SelectionStreamsOnAir {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startAir());
        ASSERT_NO_FATAL_FAILURE(openAudioAndClock());
        one = addService(257, 0x1001, MPEG2_CHANNEL);
        two = addService(258, 0x1001, MPEG2_CHANNEL);
        other = addService(514, 0x2002, H264_CHANNEL);
    }
    void TearDown() override {
        stop();
        stopAir();
    }
    void start(AnyMHEGClient* mheg = nullptr) {
        setTop.reset(new AirSetTop(list, air, clock, mheg));
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        collaborators.audio = audio;
        collaborators.videoClient = &video;
        collaborators.networkHelper = &ipHelper;
        collaborators.rctHubs[0] = &rctHub;
        task.reset(new IVRAControlTask(*setTop, collaborators));
        ASSERT_TRUE(task->initialise());
        task->getServiceStatusPublisher()->registerListener(&recorder);
        task->getMHEGAvailabilityPublisher()->registerListener(&recorder);
    }
    void stop() {
        if (task == nullptr) return;
        task->getServiceStatusPublisher()->deregisterListener(&recorder);
        task->getMHEGAvailabilityPublisher()->deregisterListener(&recorder);
        task.reset();
    }
    int addService(unsigned id, int tsid, int channel) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, ONID, tsid, 0x3005, 256, -1, 13, 1,
                                 NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    // Waits until the task thread has handled everything posted so far.
    void flush() {
        std::atomic<int> deleted(0);
        ASSERT_TRUE(task->postMessage(new CountedMessage(99, deleted)));
        ASSERT_TRUE(eventually([&] { return deleted.load() == 1; }));
    }
    // Selects and waits for the started status.
    void selectAndRun(int handle) {
        ASSERT_TRUE(task->selectService(handle, false));
        ASSERT_TRUE(eventually([&] { return recorder.heard(handle, IVRA_SERVICE_STARTED); }));
        flush();
    }
    // A supervisor's report, as its thread makes it, once handled on the task thread.
    void report(S::Status status, int handle) {
        task->update(status, handle, handle, 0, DECODER_SET_MAIN, ArrayOfServiceComponent(), nullptr);
        flush();
    }
    // Posts messages until the queue refuses one; answers how many it took.
    int fillQueue(std::atomic<int>& deleted) {
        int filled = 0;
        for (;; ++filled) {
            CountedMessage* message = new CountedMessage(99, deleted);
            if (!task->postMessage(message)) {
                delete message;
                return filled;
            }
        }
    }
    // The task thread waits in the gate once it wakes up next.
    void hold() {
        timeKeeper.known = true;
        task->setReminderManager(gate);
        gate.waitUntilEntered();
    }
    ServiceSupervisor& supervisor() { return *static_cast<ServiceSupervisor*>(task->getServiceSupervisor(0)); }

    ShowCountingVideo video;
    VideoPrimerManager primers;
    IPOnlyHelper ipHelper;
    TestTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    StatusRecorder recorder;
    PollGate gate;
    FlagMheg mheg;
    TableRCTHub rctHub;
    std::unique_ptr<AirSetTop> setTop;
    std::unique_ptr<IVRAControlTask> task;
    int one = -1, two = -1, other = -1;
};

}  // namespace

// Three requests queued behind a busy task thread: the first two are dropped unseen, the third is
// activated, tuned and reported.
TEST_F(SelectionOnAir, ThreeQuickSelectionsActivateOnlyTheNewest) {
    start();
    hold();
    EXPECT_TRUE(task->selectService(one, false));
    EXPECT_TRUE(task->selectService(two, false));
    EXPECT_TRUE(task->selectService(other, false));
    EXPECT_EQ(3, task->tunerServiceEntry(0).pendingRequests);
    gate.open();
    ASSERT_TRUE(eventually([&] { return recorder.heard(other, IVRA_SERVICE_STARTED); }));
    flush();
    for (const Published& p : recorder.statuses()) {
        EXPECT_EQ(other, p.handle) << p;
        EXPECT_EQ(0, p.tuner) << p;
    }
    EXPECT_TRUE(recorder.heard(other, IVRA_SERVICE_SELECTION_STARTED));
    TunerServiceEntry entry = task->tunerServiceEntry(0);
    EXPECT_EQ(0, entry.pendingRequests);
    EXPECT_EQ(TunerServiceEntry::ACTIVE, entry.selectionState);
    EXPECT_EQ(other, entry.requestedServiceHandle);
    EXPECT_EQ(other, entry.actualServiceHandle);
    EXPECT_EQ(DECODER_SET_MAIN, entry.decoderSet);
    EXPECT_EQ(other, task->queryCurrentServiceHandle());
    EXPECT_EQ(other, task->getCurrentService());
    EXPECT_EQ(IVRA_SERVICE_STARTED, task->queryServiceStatus());
    TransportStreamAddress tuned;
    air.tuner->currentTransportStreamAddress(tuned);
    EXPECT_EQ(H264_CHANNEL, tuned.channelNumber());
    // A service the list does not know is refused at once.
    EXPECT_FALSE(task->selectService(0x7777, false));

    // The active service again, without force: no new activation, nothing published.
    recorder.clear();
    EXPECT_TRUE(task->selectService(other, false));
    flush();
    EXPECT_TRUE(recorder.statuses().empty());
    EXPECT_EQ(IVRA_SERVICE_STARTED, task->queryServiceStatus());
}

// A forced selection of the running service is not taken as the same service again: it is
// activated anew and reports as a new selection does.
TEST_F(SelectionOnAir, AForcedSelectionOfTheRunningServiceActivatesItAgain) {
    start();
    selectAndRun(one);
    recorder.clear();
    ASSERT_TRUE(task->selectService(one, true));
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.heard(one, IVRA_SERVICE_STARTED); }, 30000));
    EXPECT_TRUE(recorder.heard(one, IVRA_SERVICE_SELECTION_STARTED));
    EXPECT_EQ(IVRA_SERVICE_STARTED, task->queryServiceStatus());
}

// A supervisor's report queued while a newer request waits on the tuner is not published: it
// belongs to the selection being replaced, and the newer one reports for itself.
TEST_F(SelectionOnAir, AReportMeetingANewerRequestIsNotPublished) {
    start();
    selectAndRun(one);
    recorder.clear();
    hold();
    task->update(S::RUNNING, one, one, 0, DECODER_SET_MAIN, ArrayOfServiceComponent(), nullptr);  // queued first
    ASSERT_TRUE(task->selectService(two, false));
    gate.open();
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.heard(two, IVRA_SERVICE_STARTED); }, 30000));
    flush();
    for (const Published& p : recorder.statuses()) EXPECT_EQ(two, p.handle) << p;
    EXPECT_EQ(two, task->tunerServiceEntry(0).actualServiceHandle);
}

// A report queued while a request for the same service waits belongs to the selection that
// request keeps (it is not activated again): the report is taken once the request is handled.
// Before, it was dropped as a replaced selection's, and the status stayed "preparing" while the
// service ran (the menu's exit key during an over-air search asks for the watched service twice).
TEST_F(SelectionOnAir, AReportMeetingARequestThatKeepsTheSelectionIsTakenAfterIt) {
    start();
    selectAndRun(one);
    report(S::SELECTION_STARTED, one);  // as when the selection has just been made again
    ASSERT_EQ(IVRA_SERVICE_PREPARING, task->queryServiceStatus());
    recorder.clear();
    hold();
    task->update(S::RUNNING, one, one, 0, DECODER_SET_MAIN, ArrayOfServiceComponent(), nullptr);  // queued first
    ASSERT_TRUE(task->selectService(one, false));
    gate.open();
    flush();
    EXPECT_EQ(IVRA_SERVICE_STARTED, task->queryServiceStatus());
    EXPECT_TRUE(recorder.heard(one, IVRA_SERVICE_STARTED));
    EXPECT_EQ(TunerServiceEntry::ACTIVE, task->tunerServiceEntry(0).selectionState);
}

// The running service moves off the main decoder set, which another source can then take, and
// back; the second set does not exist on this receiver.
TEST_F(SelectionOnAir, TheRunningServiceChangesItsDecoderSet) {
    start();
    EXPECT_FALSE(task->changeVideoDecoder(0, DECODER_SET_NONE, false));
    selectAndRun(one);
    EXPECT_FALSE(task->changeVideoDecoder(0, DECODER_SET_MAIN, false));
    EXPECT_FALSE(task->changeVideoDecoder(0, DECODER_SET_SECOND, false));
    EXPECT_TRUE(task->changeVideoDecoder(0, DECODER_SET_NONE, false));
    EXPECT_EQ(DECODER_SET_NONE, task->tunerServiceEntry(0).decoderSet);
    // Taking the set back frees it from its present owner.
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, static_cast<ZAZ_DeviceSource>(6)));
    EXPECT_TRUE(task->changeVideoDecoder(0, DECODER_SET_MAIN, false));
    EXPECT_EQ(DECODER_SET_MAIN, task->tunerServiceEntry(0).decoderSet);
    EXPECT_FALSE(task->allocateDecodersToSource(DECODER_SET_MAIN, static_cast<ZAZ_DeviceSource>(6)));
}

// Each supervisor status, reported for the running service, gives its API status (or none), acts
// on the video and leaves the last status that queryServiceStatus reads.
TEST_F(SelectionOnAir, SupervisorStatusesBecomeApiStatusesRowByRow) {
    start();
    selectAndRun(one);
    struct Row {
        int status;
        int published;    // -1: nothing
        bool video;       // the video is shown
        int lastStatus;   // afterwards
        int query;        // queryServiceStatus afterwards
    } rows[] = {
        {S::RUNNING, IVRA_SERVICE_STARTED, true, S::RUNNING, IVRA_SERVICE_STARTED},
        {0, -1, false, 0, IVRA_SERVICE_PREPARING},
        {S::SELECTION_STARTED, IVRA_SERVICE_SELECTION_STARTED, false, 0, IVRA_SERVICE_PREPARING},
        {S::PREVIOUS_SELECTION_ABANDONED, -1, false, 0, IVRA_SERVICE_PREPARING},
        {S::PMT_MISSING, IVRA_SERVICE_PMT_TIMEOUT, false, S::PMT_MISSING, IVRA_SERVICE_PMT_TIMEOUT},
        {S::COMPONENTS_CHANGED, IVRA_SERVICE_COMPONENTS_CHANGED, false, S::PMT_MISSING, IVRA_SERVICE_PMT_TIMEOUT},
        {S::CANNOT_DESCRAMBLE, IVRA_SERVICE_SCRAMBLED_DESCRAMBLING, true, S::CANNOT_DESCRAMBLE, IVRA_SERVICE_SCRAMBLED_DESCRAMBLING},
        {S::CONTENT_PROTECTION_LEVEL_KNOWN, IVRA_SERVICE_CONTENT_PROTECTION_LEVEL, false, S::CANNOT_DESCRAMBLE,
         IVRA_SERVICE_SCRAMBLED_DESCRAMBLING},
        {S::RELATED_CONTENT_AVAILABLE, IVRA_SERVICE_RELATED_CONTENT, false, S::CANNOT_DESCRAMBLE, IVRA_SERVICE_SCRAMBLED_DESCRAMBLING},
        {S::SERVICE_NAMES_UPDATED, IVRA_SERVICE_NAMES_UPDATED, false, S::CANNOT_DESCRAMBLE, IVRA_SERVICE_SCRAMBLED_DESCRAMBLING},
        {S::CI_PLUS_PROTECTION_UPDATED, IVRA_SERVICE_CI_PLUS_PROTECTION_CHANGED, false, S::CANNOT_DESCRAMBLE,
         IVRA_SERVICE_SCRAMBLED_DESCRAMBLING},
        {S::DESELECTED, IVRA_SERVICE_STOPPED, false, S::DESELECTED, IVRA_SERVICE_STOPPED},
        {S::TUNER_NOT_LOCKED, IVRA_SERVICE_FAILED, false, S::TUNER_NOT_LOCKED, IVRA_SERVICE_FAILED},
        {S::NOTHING_PLAYABLE, IVRA_SERVICE_FAILED, false, S::NOTHING_PLAYABLE, IVRA_SERVICE_FAILED},
        {S::SERVICE_UNKNOWN, IVRA_SERVICE_FAILED, false, S::SERVICE_UNKNOWN, IVRA_SERVICE_FAILED},
        {15, -1, false, 0, IVRA_SERVICE_PREPARING},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        recorder.clear();
        int shown = video.shown.load();
        report(static_cast<S::Status>(row.status), one);
        std::vector<Published> expected;
        if (row.published >= 0) expected.push_back({one, one, 0, DECODER_SET_MAIN, row.published});
        EXPECT_EQ(expected, recorder.statuses());
        EXPECT_EQ(row.video ? shown + 1 : shown, video.shown.load());
        EXPECT_EQ(row.lastStatus, task->tunerServiceEntry(0).lastStatus);
        EXPECT_EQ(row.query, task->queryServiceStatus());
    }
    // A stopped report for another service changes the last status and publishes nothing; the
    // failures freed the decoder set, the service stays selected (its actual service is known).
    recorder.clear();
    report(S::DESELECTED, two);
    EXPECT_TRUE(recorder.statuses().empty());
    EXPECT_EQ(S::DESELECTED, task->tunerServiceEntry(0).lastStatus);
    EXPECT_EQ(TunerServiceEntry::ACTIVE, task->tunerServiceEntry(0).selectionState);
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, static_cast<ZAZ_DeviceSource>(6)));
}

// Deselection: the supervisor's stopped report ends the selection, and the idle tuner is offered
// to the EIT cache again; a selection takes it from the cache first.
TEST_F(SelectionOnAir, DeselectionEndsWithTheStoppedReportAndTheIdleTunerGoesToTheEitCache) {
    start();
    flush();
    eitController.taken();
    selectAndRun(one);
    std::vector<std::pair<bool, int>> whileSelected = eitController.taken();
    ASSERT_FALSE(whileSelected.empty());
    EXPECT_EQ(std::make_pair(false, 0), whileSelected.front());
    for (size_t i = 1; i < whileSelected.size(); ++i) EXPECT_FALSE(whileSelected[i].first);

    ASSERT_TRUE(task->deselectService(ServiceDeselectionParameters(nullptr, true, false, false), 0));
    ASSERT_TRUE(eventually([&] { return recorder.heard(one, IVRA_SERVICE_STOPPED); }));
    flush();
    TunerServiceEntry entry = task->tunerServiceEntry(0);
    EXPECT_EQ(TunerServiceEntry::NONE, entry.selectionState);
    EXPECT_EQ(-1, entry.requestedServiceHandle);
    std::vector<std::pair<bool, int>> afterwards = eitController.taken();
    ASSERT_FALSE(afterwards.empty());
    EXPECT_EQ(std::make_pair(true, 0), afterwards.back());
    // The decoder set is free for another source.
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, static_cast<ZAZ_DeviceSource>(6)));
    EXPECT_FALSE(task->selectService(one, false));
}

TEST_F(SelectionOnAir, PreparationOfTheActiveServiceAnswersAlreadySelected) {
    start();
    selectAndRun(one);
    recorder.clear();
    ASSERT_TRUE(task->prepareService(one, 0));
    flush();
    EXPECT_EQ((std::vector<Published>{{one, -1, 0, DECODER_SET_NONE, IVRA_SERVICE_PREPARED}}), recorder.statuses());
    // Another multiplex while the tuner presents its service: refused at once.
    EXPECT_FALSE(task->prepareService(other, 0));
    // The same multiplex: the preparer takes it without tuning.
    recorder.clear();
    ASSERT_TRUE(task->prepareService(two, 0));
    ASSERT_TRUE(eventually([&] { return recorder.heard(two, IVRA_SERVICE_PREPARED); }));
    EXPECT_TRUE(recorder.heard(two, IVRA_SERVICE_PREPARING));
    EXPECT_TRUE(task->isTunerReserved(0));
    EXPECT_TRUE(task->releaseTuner(0));
    flush();
    EXPECT_FALSE(task->isTunerReserved(0));
}

// With primers in the software profile the task has a primer supervisor per tuner: the services
// named for the watched tuner are primed once the main video decodes.
TEST_F(SelectionOnAir, PrimerServicesArePrimedWhenTheMainVideoStartsDecoding) {
    ProfileImageBuilder software("swprofile");
    software.setNumber("Config/Primer", "NumberOfPrimers", 2);
    ASSERT_TRUE(profiles.attach(software.build()));
    ASSERT_TRUE(primers.initialise(2));
    video.primers = &primers;
    start();
    ASSERT_NE(nullptr, task->getPrimerSupervisor(0));
    EXPECT_EQ(nullptr, task->getPrimerSupervisor(1));
    selectAndRun(one);
    ASSERT_TRUE(eventually([&] { return !air.pmtHub->getPMT(258).isNull(); }));
    ArrayOfInt services;
    services.push_back(two);
    task->setPrimerServices(services, 0);
    EXPECT_EQ(PrimerSupervisor::PMT_AVAILABLE, task->getPrimerSupervisor(0)->state());
    // Priming waits for the main video.
    EXPECT_FALSE(primers.query(ZAZ_VideoPrimeParameters{0, 0x210, 2}));
    task->videoDecodeStartedEvent(static_cast<ZAZ_VideoAspectRatio>(0));
    EXPECT_TRUE(eventually([&] { return primers.query(ZAZ_VideoPrimeParameters{0, 0x210, 2}); }));
    stop();
    primers.releaseResources();
}

TEST_F(SelectionOnAir, WithoutPrimersInTheProfileNothingIsPrimed) {
    start();
    EXPECT_EQ(nullptr, task->getPrimerSupervisor(0));
    ArrayOfInt services;
    services.push_back(two);
    task->setPrimerServices(services, 0);
    task->videoDecodeStartedEvent(static_cast<ZAZ_VideoAspectRatio>(0));
}

// The supervisor's availability reports reach the MHEG availability publisher once the service
// runs, once per value, and again after mhegOff; a report that comes too early is published by the
// next status.
TEST_F(SelectionOnAir, MhegAvailabilityReportsOfTheSupervisor) {
    start(&mheg);
    bool available = false;
    EXPECT_FALSE(task->queryMHEGAvailability(available));
    selectAndRun(one);
    EXPECT_TRUE(recorder.availability().empty());

    // Before the service has (again) a status: kept, and published with the next status.
    report(S::SELECTION_STARTED, one);
    supervisor().mhegAvailable(true);
    EXPECT_TRUE(recorder.availability().empty());
    EXPECT_TRUE(task->queryMHEGAvailability(available));
    EXPECT_TRUE(available);
    report(S::RUNNING, one);
    EXPECT_EQ((std::vector<Published>{{one, -1, 0, DECODER_SET_MAIN, 1}}), recorder.availability());

    // The same value again: not published; a change: published.
    recorder.clear();
    supervisor().mhegAvailable(true);
    EXPECT_TRUE(recorder.availability().empty());
    supervisor().mhegAvailable(false);
    EXPECT_EQ((std::vector<Published>{{one, -1, 0, DECODER_SET_MAIN, 0}}), recorder.availability());
    EXPECT_TRUE(task->queryMHEGAvailability(available));
    EXPECT_FALSE(available);

    // After mhegOff the same value is published again.
    recorder.clear();
    EXPECT_TRUE(task->mhegOff());
    supervisor().mhegAvailable(false);
    EXPECT_EQ((std::vector<Published>{{one, -1, 0, DECODER_SET_MAIN, 0}}), recorder.availability());

    // While a selection request is pending nothing is published.
    recorder.clear();
    hold();
    ASSERT_TRUE(task->selectService(two, false));
    supervisor().mhegAvailable(true);
    EXPECT_TRUE(recorder.availability().empty());
    gate.open();
    ASSERT_TRUE(eventually([&] { return recorder.heard(two, IVRA_SERVICE_STARTED); }));
}

// A stream named by URL goes to the VOD manager on the selected tuner; trick speeds in thousandths
// map to its modes and back.
TEST_F(SelectionOnAir, TrickSpeedsOfAStreamNamedByUrl) {
    start();
    EXPECT_FALSE(task->setVODTrickMode(2000));
    ASSERT_TRUE(task->selectVODService("rtsp://stream.example/live"));
    flush();
    EXPECT_EQ(std::vector<unsigned>{554}, ipHelper.ports);
    EXPECT_EQ(TunerServiceEntry::ACTIVE, task->tunerServiceEntry(0).selectionState);
    const int speeds[] = {8000, 4000, 2000, 1000, -2000, -4000, -8000, 0};
    for (int speed : speeds) EXPECT_TRUE(task->setVODTrickMode(speed)) << speed;
    for (int speed : {3000, -1000, 500, 16000}) EXPECT_FALSE(task->setVODTrickMode(speed)) << speed;
    ASSERT_TRUE(task->deselectVODService());
    flush();
    EXPECT_FALSE(task->setVODTrickMode(1000));
    int speed = 0;
    EXPECT_FALSE(task->getVODTrickMode(speed));
}

// A selection the full queue refuses is answered false and not counted: later requests and reports
// of the tuner are still acted on.
TEST_F(SelectionOnAir, ASelectionRefusedByAFullQueueLeavesNoPendingRequest) {
    start();
    hold();
    std::atomic<int> deleted(0);
    int filled = fillQueue(deleted);
    deleted = 0;
    EXPECT_FALSE(task->selectService(one, false));
    EXPECT_EQ(0, task->tunerServiceEntry(0).pendingRequests);
    gate.open();
    ASSERT_TRUE(eventually([&] { return deleted.load() == filled; }));
    selectAndRun(two);
    EXPECT_EQ(IVRA_SERVICE_STARTED, task->queryServiceStatus());
}

// A supervisor's report that meets a full queue is kept and published, in order, once the queue
// drains; the reporting thread does not wait.
TEST_F(SelectionOnAir, StatusReportsMeetingAFullQueueArePublishedOnceItDrains) {
    start();
    selectAndRun(one);
    recorder.clear();
    hold();
    std::atomic<int> deleted(0);
    fillQueue(deleted);
    task->update(S::PMT_MISSING, one, one, 0, DECODER_SET_MAIN, ArrayOfServiceComponent(), nullptr);
    task->update(S::RUNNING, one, one, 0, DECODER_SET_MAIN, ArrayOfServiceComponent(), nullptr);
    EXPECT_EQ(2u, task->pendingReports());
    gate.open();
    ASSERT_TRUE(eventually([&] { return recorder.statuses().size() == 2; }));
    EXPECT_EQ((std::vector<Published>{{one, one, 0, DECODER_SET_MAIN, IVRA_SERVICE_PMT_TIMEOUT},
                                      {one, one, 0, DECODER_SET_MAIN, IVRA_SERVICE_STARTED}}),
              recorder.statuses());
    EXPECT_EQ(0u, task->pendingReports());
}

namespace {

// Counts what the control API and the supervisor tell the MHEG client.
class CountingMheg : public StubMHEGClient {
public:
    bool enabledByServiceSupervisor() override {
        ++supervisorEnables;
        return true;
    }
    void mediaPlayerReselectStreams() override { ++reselects; }
    void audioDescriptionPreferenceChanged() override { ++adChanges; }
    std::atomic<int> supervisorEnables{0}, reselects{0}, adChanges{0};
};

}  // namespace

// The supervisor's queue keeps its order: once the later deselection is reported, the restart the
// preference asked for has been handled, and it handled the service's PMT exactly once.
TEST_F(SelectionOnAir, AChangedPreferenceRestartsTheCurrentServiceOnce) {
    CountingMheg counting;
    start(&counting);
    selectAndRun(one);
    ASSERT_TRUE(eventually([&] { return counting.supervisorEnables.load() >= 1; }));
    int before = counting.supervisorEnables.load();
    task->setAudioPreference(Audio::Preferences(LanguageCode("eng")));
    EXPECT_EQ(1, counting.reselects.load());
    ASSERT_TRUE(task->deselectService(ServiceDeselectionParameters(nullptr, false, false, false), 0));
    ASSERT_TRUE(eventually([&] { return recorder.heard(one, IVRA_SERVICE_STOPPED); }));
    EXPECT_EQ(before + 1, counting.supervisorEnables.load());
    stop();  // before the MHEG client goes
}

// Before the service's status is established the codec queries fail and leave their output, the
// AD query writes false; once a service runs they answer from the audio interface: service 257
// has AC-3 and audio description beside MPEG audio, service 258 MPEG audio alone. Neither carries
// a NorDig level.
TEST_F(SelectionOnAir, AvailabilityQueriesWaitForAnEstablishedStatus) {
    start();
    bool ac3 = true, ad = true;
    EXPECT_FALSE(task->queryAC3Availability(ac3));
    EXPECT_TRUE(ac3);
    EXPECT_FALSE(task->queryADAvailability(ad));
    EXPECT_FALSE(ad);
    struct Case {
        int* service;
        bool ac3, ad;
    } cases[] = {{&one, true, true}, {&two, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.service);
        selectAndRun(*c.service);
        ac3 = !c.ac3;
        EXPECT_TRUE(task->queryAC3Availability(ac3));
        EXPECT_EQ(c.ac3, ac3);
        bool aac = true, eac3 = true;
        EXPECT_TRUE(task->queryAACAvailability(aac));
        EXPECT_FALSE(aac);
        EXPECT_TRUE(task->queryEAC3Availability(eac3));
        EXPECT_FALSE(eac3);
        ad = !c.ad;
        EXPECT_EQ(c.ad, task->queryADAvailability(ad));
        EXPECT_EQ(c.ad, ad);
        bool dualMono = true;
        if (!c.ac3) {
            EXPECT_FALSE(task->isAC3DualMono(dualMono));
        }
        uint8_t level = 7;
        EXPECT_FALSE(task->queryNordigContentProtectionLevel(level));
        EXPECT_EQ(7, level);
    }
    bool teletext = true;
    EXPECT_FALSE(task->queryTeletextAvailability(teletext));
    EXPECT_FALSE(teletext);
    // The main decoder set's clock answers; set 1 has none on this receiver.
    unsigned low = 0, high = 0;
    EXPECT_TRUE(task->getDecoderClock(DECODER_SET_MAIN, low, high));
    EXPECT_FALSE(task->getDecoderClock(DECODER_SET_SECOND, low, high));
}

// The S/PDIF output: 400 ms at most, none by default; a delay the output refuses while the service
// plays leaves none in force.
TEST_F(SelectionOnAir, SpdifDelayAndARefusedDelay) {
    start();
    selectAndRun(one);
    EXPECT_EQ(400, task->getSPDIFMaximumAudioDelay());
    EXPECT_EQ(0, task->getSPDIFDefaultAudioDelay());
    EXPECT_EQ(0, task->getSPDIFAudioDelay());
    ASSERT_TRUE(task->setSPDIFAudioDelay(80));
    EXPECT_EQ(80, task->getSPDIFAudioDelay());
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    ASSERT_NE(nullptr, configuration.spdifOutput);
    configuration.spdifOutput->failNextSettings(5);
    EXPECT_FALSE(task->setSPDIFAudioDelay(90));
    EXPECT_EQ(0, task->getSPDIFAudioDelay());
}

// The control API mutes under its own client: its muteOff leaves the output muted while another
// client still mutes it; the volume goes to the output control.
TEST_F(SelectionOnAir, MuteIsTheControlApisOwnRequest) {
    start();
    AudioOutputControl& output = *drivers.outputControl();
    int other = output.registerClient();
    ASSERT_GE(other, 0);
    EXPECT_TRUE(task->setVolume(40));
    EXPECT_EQ(40u, task->getVolume());
    EXPECT_TRUE(task->setVolume(101));
    EXPECT_EQ(40u, task->getVolume());
    EXPECT_TRUE(task->muteOn());
    output.muteOn(other);
    EXPECT_TRUE(task->muteOff());
    EXPECT_FALSE(task->isMuted());
    EXPECT_TRUE(output.isMuted());
    output.muteOff(other);
    EXPECT_FALSE(output.isMuted());
}

// Audio description reaches the MHEG client only when it goes on from off or off from on.
TEST_F(SelectionOnAir, AudioDescriptionChangesAreReportedOnlyOnAChange) {
    CountingMheg counting;
    start(&counting);
    selectAndRun(one);
    struct Step {
        bool start;
        int reports;
    } steps[] = {{true, 1}, {true, 1}, {false, 2}, {false, 2}};
    for (const Step& step : steps) {
        if (step.start) {
            task->startAudioDescription();
        } else {
            task->stopAudioDescription();
        }
        EXPECT_EQ(step.reports, counting.adChanges.load()) << (step.start ? "start" : "stop");
    }
    stop();  // before the MHEG client goes
}

// The related content of the current service: without tables of its own, the tables kept for
// any service (0xFFFF); another service does not get them.
TEST_F(SelectionOnAir, RelatedContentOfTheCurrentServiceFallsBackToTheTablesForAnyService) {
    testrct::Link link;
    link.uri = "crid://a.tv/any";
    rctHub.add(0xFFFF, testrct::rctSection(0xFFFF, {link}, testrct::Bytes()));
    ASSERT_NO_FATAL_FAILURE(start());
    ArrayOfRCTLinkInfo links;
    EXPECT_FALSE(task->queryRCTLinkInfo(0, links)) << "no current service yet";
    ASSERT_NO_FATAL_FAILURE(selectAndRun(one));
    for (int handle : {0, one}) {
        links.clear();
        ASSERT_TRUE(task->queryRCTLinkInfo(handle, links)) << handle;
        ASSERT_EQ(1u, links.size()) << handle;
        EXPECT_EQ("crid://a.tv/any", std::string(links[0].mediaUri.charArray()));
    }
    EXPECT_FALSE(task->queryRCTLinkInfo(two, links)) << "not the current service";
    EXPECT_EQ(1u, links.size()) << "untouched";
}

namespace {

// The service changes the control task's service-changed publisher reports.
class ServiceChanges : public AnyServiceChangedMessageListener {
public:
    void serviceChanged(int tuner, int handle, bool nonDestructive) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changes.push_back({handle, -1, tuner, -1, nonDestructive ? 1 : 0});
    }
    std::vector<Published> changes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Published> m_changes;
};

class DisabledMheg : public StubMHEGClient {
public:
    bool isMhegEnabled() const override { return false; }
};

}  // namespace

// The MHEG host's tune through the control task, as the engine asks it: while MHEG is enabled the
// service is selected and runs, an announced tune publishes one change (tuner, handle,
// non-destructive) through the task's own publisher and a quiet one none; the default service
// follows the presented one.
TEST_F(SelectionOnAir, TheMhegHostTunesThroughTheControlTask) {
    ASSERT_NO_FATAL_FAILURE(start(&mheg));
    ASSERT_NO_FATAL_FAILURE(selectAndRun(one));
    DiruSetTopLink link(*setTop, task.get(), nullptr);
    link.install();
    ServiceChanges changes;
    task->getServiceChangedMessagePublisher()->registerListener(&changes);
    int index = 0;
    ASSERT_TRUE(DIRU_SIGetDefaultServiceIndex(&index));
    EXPECT_EQ(one, index);

    recorder.clear();
    DIRU_ServiceSelectionParameters announced{0, 1, 0, 0};
    ASSERT_TRUE(DIRU_SITuneToService(other, &announced));
    EXPECT_TRUE(eventually([&] { return recorder.heard(other, IVRA_SERVICE_STARTED); }));
    EXPECT_EQ((std::vector<Published>{{other, -1, 0, -1, 1}}), changes.changes());
    ASSERT_TRUE(DIRU_SIGetDefaultServiceIndex(&index));
    EXPECT_EQ(other, index);

    DIRU_ServiceSelectionParameters quiet{1, 0, 0, 0};
    ASSERT_TRUE(DIRU_SITuneToService(one, &quiet));
    // The viewer is not told of a quiet tune: the supervisor presents the service.
    EXPECT_TRUE(eventually([&] { return DIRU_SIGetDefaultServiceIndex(&index) && index == one; }));
    flush();
    EXPECT_EQ(1u, changes.changes().size());
    // An unknown handle is refused by the control task: nothing is published.
    EXPECT_FALSE(DIRU_SITuneToService(0x7777, &announced));
    EXPECT_EQ(1u, changes.changes().size());
    task->getServiceChangedMessagePublisher()->deregisterListener(&changes);
    link.remove();
    EXPECT_FALSE(DIRU_SITuneToService(other, &announced));
    stop();
}

TEST_F(SelectionOnAir, WithMhegDisabledTheMhegHostsTuneIsRefused) {
    DisabledMheg disabled;
    ASSERT_NO_FATAL_FAILURE(start(&disabled));
    ASSERT_NO_FATAL_FAILURE(selectAndRun(one));
    DiruSetTopLink link(*setTop, task.get(), nullptr);
    link.install();
    recorder.clear();
    DIRU_ServiceSelectionParameters announced{0, 0, 0, 0};
    EXPECT_FALSE(DIRU_SITuneToService(other, &announced));
    flush();
    EXPECT_FALSE(recorder.heard(other, IVRA_SERVICE_STARTED));
    link.remove();
    stop();
}
