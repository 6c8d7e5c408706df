// The DVR interface of the control API over the DVR controller and the recordings manager on a
// simulated fixed disk (a stand-in DVR module): the refusals of a recording start, a start that
// reaches the control task as record event 0, the codes of the playback events, the stop timer
// of an ordinary recording, and the recordings list.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrMessage.h"
#include "dvr/DvrStreamTypes.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRAServiceList.h"
#include "platform/kernel/plat_block.h"
#include "profile/ProfileAccessors.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/IVRALegacyServiceListFactory.h"
#include "tests/dvr/DvrControllerDoubles.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/dvr/FakeDvrIF.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/support/NullSetTop.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dvrinterfacetest {

using dvrdoubles::ControlTask;

// Answers the stream lookup from a list the test can change. It counts the lookups, including
// those that fail, so a test can show that a refusal came before any lookup; the counter is
// mutable because the lookup is const.
class Streams : public AnyDvrStreamProvider {
public:
    bool getDvrStreams(int, int, VectorOfDvrStream& out) const override {
        ++asked;
        if (!known) return false;
        out = streams;
        return true;
    }
    static DvrStream stream(DOREVO_StreamType type, int pid) {
        DvrStream s;
        s.type = type;
        s.pid = pid;
        return s;
    }
    VectorOfDvrStream streams;
    bool known = true;
    mutable int asked = 0;
};

// The whole chain from the API down to a fake DVR module: the interface calls the controller,
// which works through the recordings manager and the index on the simulated disk. The tests act as
// the module by calling dvr.lastCallback themselves, and read what the controller tells the
// control task from a queue.
class DvrInterfaceTest : public dvrindextest::DriveTest {
protected:
    DvrInterfaceTest() : services(0x9000) {}

    void SetUp() override {
        dvrindextest::DriveTest::SetUp();
        ASSERT_TRUE(av.initialise());
        ASSERT_TRUE(control.initialise(64));
        ASSERT_TRUE(services.initialise(10));
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(::Service(quolt::String("Quolt One"), quolt::String("Quolt"), 0x41, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 1,
                                   NETWORK_TERRESTRIAL, 7));
        services.foundServices(0, TransportStreamAddress(33), found, UString("N"));
        // Read once the service list has taken the service in; the recordings are started with
        // this handle.
        serviceHandle = (*found)[0].handle();
        // Two streams worth recording between two that are not enough by themselves. In decimal
        // the pids are 256, 257, 258 and 0, as the observer test spells them out.
        streams.streams.push_back(Streams::stream(DvrStreamTypes::PCR, 0x100));
        streams.streams.push_back(Streams::stream(DvrStreamTypes::MPEG2_VIDEO, 0x101));
        streams.streams.push_back(Streams::stream(DvrStreamTypes::MPEG_AUDIO, 0x102));
        streams.streams.push_back(Streams::stream(DvrStreamTypes::PSI, 0));

        // Built from the bottom up, because each object is given references or pointers to those
        // before it.
        admin.reset(new DvrInfFileAdmin());
        manager.reset(new DvrRecordingsManager(dvr, *admin));
        controller.reset(new DvrController(av.audio, av.clock, nullptr, services, control, av.video, *manager));
        api.reset(new IVRADvrInterface(controller.get(), &streams, task, false));
        ASSERT_TRUE(controller->initialise());
        // The controller starts its internal drive up itself; a second start-up asked on top of
        // it validated the drive twice, and a loaded machine told the second "available" to the
        // observers a test registered after the first.
        if (Profile_IsExternalHarddiskEnabled() == 1) controller->requestUpdateDvrSubSystem();
        // The start-up goes on after initialise() has returned, so without the wait a test could
        // meet a drive that is not yet available. The long limit is for loaded machines; the wait
        // ends as soon as the controller is ready.
        ASSERT_TRUE(testsupport::waitFor([&] { return controller->isAvailable(); }, 60000));
    }
    // Taken down by hand in the reverse order of building. Left to the destructors, these objects
    // would outlive the drive configuration, which the base TearDown deletes.
    void TearDown() override {
        api.reset();
        controller.reset();
        manager.reset();
        admin.reset();
        dvrindextest::DriveTest::TearDown();
    }

    // Begins at the task's present time and ends the given minutes later: event(30) lasts 30 * 60
    // = 1800 seconds, the duration the recordings list shows.
    IVRAReminder event(unsigned minutes) const {
        IVRAReminder r(serviceHandle, task.now, DateTime(task.now.cTime32() + minutes * 60), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW,
                       Guidance());
        r.m_eventName = UString("Old Houses");
        return r;
    }
    // Takes the next message off the queue and owns it; with an empty queue the result is null.
    // The cast needs no check of the type because the messages in this queue come from the DVR
    // controller.
    std::unique_ptr<DvrMessage> next() {
        AnyMessage* m = control.receive(0);
        return std::unique_ptr<DvrMessage>(static_cast<DvrMessage*>(m));
    }

public:
    dvrdoubles::AvPath av;
    CommonServiceList services;
    int serviceHandle = 0;
    // The queue the controller posts to, not to be confused with task, which answers its questions
    // about time and signal lock.
    MessageQueue control;
    ControlTask task;
    Streams streams;
    dvrfake::FakeDvrIF dvr;
    std::unique_ptr<DvrInfFileAdmin> admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    std::unique_ptr<DvrController> controller;
    std::unique_ptr<IVRADvrInterface> api;
};

TEST_F(DvrInterfaceTest, RefusalsOfARecordingStart) {
    // Each case spoils one condition through its function and leaves the others good, so the code
    // returned belongs to that condition.
    struct Case {
        const char* name;
        std::function<void(DvrInterfaceTest&)> set;
        unsigned tuner;
        DvrStatus expected;
    };
    const Case cases[] = {
        {"no lock: before any stream is looked up", [](DvrInterfaceTest& t) { t.task.locked = false; }, 0, DVR_NO_LOCK},
        {"signal state unreadable", [](DvrInterfaceTest& t) { t.task.readable = false; }, 0, DVR_REFUSED},
        {"no PMT cached", [](DvrInterfaceTest& t) { t.streams.known = false; }, 0, DVR_NO_SERVICE},
        {"only PCR and PSI",
         [](DvrInterfaceTest& t) {
             // Removes elements 1 and 2, video and audio, and leaves the PCR and PSI streams.
             t.streams.streams.erase(t.streams.streams.begin() + 1, t.streams.streams.begin() + 3);
         },
         0, DVR_NOTHING_TO_RECORD},
        {"tuner 2 is no tuner of the receiver", [](DvrInterfaceTest&) {}, 2, DVR_REFUSED},
        {"tuner 5 likewise", [](DvrInterfaceTest&) {}, 5, DVR_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what a case changes is put back after it; otherwise the
        // missing lock of the first case would decide the later ones.
        Streams saved = streams;
        ControlTask savedTask = task;
        c.set(*this);
        int asked = streams.asked;
        EXPECT_EQ(c.expected, api->startRecording(event(30), 0, c.tuner, DVR_RECORDING_ORDINARY, true, 0));
        if (c.expected == DVR_NO_LOCK) {
            // An unlocked tuner has to be refused first: the stream provider was not asked at all.
            EXPECT_EQ(asked, streams.asked);
        }
        streams.streams = saved.streams;
        streams.known = true;
        // Assigned into the same object, because the interface and the controller were built on
        // this very task.
        task = savedTask;
    }
    // None of the refusals got as far as the module.
    EXPECT_TRUE(dvr.started.empty());
    IVRAReminder unknown = event(30);
    // A handle the service list does not hold gives the same code as missing stream data.
    unknown.setServiceHandle(serviceHandle + 77);
    EXPECT_EQ(DVR_NO_SERVICE, api->startRecording(unknown, 0, 0, DVR_RECORDING_ORDINARY, true, 0));
}

TEST_F(DvrInterfaceTest, AStartedRecordingReachesTheControlTaskAsRecordEventZeroAndHasAStopTimer) {
    // Tuner 1 and not 0, so that a tuner number lost on the way to the module would show in
    // lastSource.
    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 0, 1, DVR_RECORDING_ORDINARY, true, 0));
    ASSERT_EQ(1u, dvr.started.size());
    EXPECT_EQ(1, dvr.lastSource);
    // PCR and PSI are not enough for a recording, but they are recorded along with the video and
    // audio.
    EXPECT_EQ(4u, dvr.lastParams.count);
    int id = 0;
    ASSERT_TRUE(api->getRecordingId(1, id));
    EXPECT_TRUE(api->isTunerRecording(1));
    EXPECT_FALSE(api->areRecordingsInterruptible(1));
    // The stop timer exists as soon as the start is accepted, before the module has reported
    // anything.
    EXPECT_TRUE(controller->monitor().hasStopTimer(id));
    // The module's report, made by hand with the user data it was handed at the start. The message
    // read next follows from this report.
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    std::unique_ptr<DvrMessage> m = next();
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(DVR_RECORDING_STARTED, m->reason());
    EXPECT_EQ(id, m->recordingId());
    EXPECT_STREQ("Old Houses", m->event()->m_eventName.charArray());

    // The review buffer on the same tuner: no stop timer; a third recording is refused with 6.
    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 3600, 1, DVR_RECORDING_REVIEW, true, 0));
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    int shift = 0;
    // Looks the review recording up by its type, since the test does not know its id. Ids begin at
    // 2, and two recordings fit well within the range searched.
    for (int candidate = 2; candidate < 10; ++candidate) {
        DvrRecordingMonitor::MonitoredRecording r;
        if (controller->monitor().getMonitoredRecording(candidate, r) && r.type == DVR_RECORDING_REVIEW) shift = candidate;
    }
    ASSERT_NE(0, shift);
    EXPECT_FALSE(controller->monitor().hasStopTimer(shift));
    EXPECT_EQ(DVR_TUNER_FULL, api->startRecording(event(30), 0, 1, DVR_RECORDING_ORDINARY, true, 0));
    // Ends the review buffer and leaves the ordinary recording, so the module sees a single stop
    // and the next line still has something to stop.
    api->stopInterruptibleRecordings(1);
    EXPECT_EQ(1, dvr.stops);
    EXPECT_TRUE(api->stopRecording(id));
    EXPECT_FALSE(controller->monitor().hasStopTimer(id));
}

TEST_F(DvrInterfaceTest, PlaybackEventsCarryTheirCodes) {
    const int expected[] = {13, 16, 15, 14, 17, 18};
    // Sends events 0 to 6 and reads the queue afterwards. The codes do not rise with the events:
    // event 1 gives 16 and event 3 gives 14, so they cannot be computed by adding an offset.
    for (int event = 0; event < 7; ++event) DvrController::playCallback_wrap(9, event, controller.get(), 0, DOREVO_MODE_PLAYING);
    for (int code : expected) {
        std::unique_ptr<DvrMessage> m = next();
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(code, m->reason());
        // The id goes from the callback into the message unchanged; no playback with id 9 was ever
        // started here.
        EXPECT_EQ(9, m->recordingId());
        EXPECT_EQ(2u, m->recordingsMode());
    }
    EXPECT_EQ(nullptr, next());  // event 6 is no playback event
}

TEST_F(DvrInterfaceTest, TheRecordingsListAndPlayback) {
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // An id of 0 means that there is no further recording, and an empty list gives it at once, for
    // the first query as well as the next.
    EXPECT_EQ(0, api->queryFirstRecording(info, stats));
    EXPECT_EQ(0, api->queryNextRecording(info, stats));
    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 0, 0, DVR_RECORDING_ORDINARY, true, 0));
    int id = 0;
    ASSERT_TRUE(api->getRecordingId(0, id));
    // Before the module reported the start the recording cannot be stopped.
    EXPECT_FALSE(api->stopRecording(id));
    // The early stop was refused before it reached the module.
    EXPECT_EQ(0, dvr.stops);
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    ASSERT_TRUE(api->stopRecording(id));
    EXPECT_EQ(id, api->queryFirstRecording(info, stats));
    EXPECT_STREQ("Quolt One", info.serviceName);
    EXPECT_STREQ("Old Houses", info.eventName);
    // The length of the event, although the recording was stopped right after its start.
    EXPECT_EQ(1800, info.durationSeconds);
    EXPECT_EQ(0, api->queryNextRecording(info, stats));
    EXPECT_FALSE(api->stopPlayback());
    EXPECT_EQ(1, task.releases);  // released all the same
    // Playback is refused on the second decoder set; the same call with the main set succeeds.
    EXPECT_FALSE(api->startPlayback(id, 1000, 0, DECODER_SET_SECOND, LanguageCode(), false));
    ASSERT_TRUE(api->startPlayback(id, 1000, 0, DECODER_SET_MAIN, LanguageCode(), false));
    int time = 0, position = 0;
    ASSERT_TRUE(api->queryPlaybackPosition(time, position));
    // 12 and 34 are what the fake module reports; the API hands them on as they are, time first.
    EXPECT_EQ(12, time);
    EXPECT_EQ(34, position);
    ASSERT_TRUE(api->setPlaybackSpeed(-2000));
    // The sign and size of the speed reach the module untouched.
    EXPECT_EQ(-2000, dvr.speed);
    // A recording cannot be erased while it is being played. The same call succeeds once the
    // playback has stopped.
    EXPECT_FALSE(api->eraseRecording(id));
    ASSERT_TRUE(api->stopPlayback());
    EXPECT_TRUE(api->eraseRecording(id));
    EXPECT_EQ(0, api->queryFirstRecording(info, stats));
}

// A walk of a caller's own (the console's) in the middle of the UI's walk leaves the UI's cursor
// where it was.
TEST_F(DvrInterfaceTest, AWalkOfItsOwnLeavesTheSharedCursor) {
    std::vector<int> ids;
    // One recording on each tuner gives a list of two entries, enough to stand in the middle of a
    // walk.
    for (unsigned tuner = 0; tuner < 2; ++tuner) {
        ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 0, tuner, DVR_RECORDING_ORDINARY, true, 0));
        int id = 0;
        ASSERT_TRUE(api->getRecordingId(tuner, id));
        ids.push_back(id);
    }
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // Puts the shared cursor on the first entry, so that the walk that follows happens halfway
    // through this one.
    ASSERT_EQ(ids[0], api->queryFirstRecording(info, stats));
    std::vector<int> own;
    // This walk keeps its place in the id alone: 0 asks for the first entry, each id for the one
    // after it, and 0 comes back at the end.
    for (int id = api->queryRecordingAfter(0, info, stats); id != 0; id = api->queryRecordingAfter(id, info, stats)) own.push_back(id);
    EXPECT_EQ(ids, own);
    EXPECT_EQ(ids[1], api->queryNextRecording(info, stats)) << "the shared walk goes on from where it stood";
    EXPECT_EQ(0, api->queryNextRecording(info, stats));
}

TEST_F(DvrInterfaceTest, DriveStatisticsOfBothPartitionsWithTheFreeSpaceLoweredToTheSize) {
    // The simulated disk reports these figures for its partitions' mount points; the recording
    // partition claims more free space than it holds.
    ASSERT_TRUE(plat_set_block_attribute("sda1", "size_kb", "400000"));
    ASSERT_TRUE(plat_set_block_attribute("sda1", "free_kb", "123456"));
    ASSERT_TRUE(plat_set_block_attribute("sda2", "size_kb", "4000000"));
    ASSERT_TRUE(plat_set_block_attribute("sda2", "free_kb", "9000000"));
    bool formatted = false;
    ZAZ_FsPartitionStatBuffer first, second;
    unsigned firstFree = 0, secondFree = 0;
    ASSERT_TRUE(api->getDriveStatistics(0, formatted, first, firstFree, second, secondFree));
    EXPECT_TRUE(formatted);
    EXPECT_EQ('a', first.letter);
    EXPECT_EQ(400000u, first.sizeKb);
    EXPECT_EQ(123456u, firstFree);
    EXPECT_EQ('b', second.letter);
    EXPECT_EQ(4000000u, second.sizeKb);
    // The smaller of the two figures: 9000000 KB free on a partition of 4000000 KB is reported as
    // 4000000.
    EXPECT_EQ(4000000u, secondFree);
    unsigned total = 0, free = 0;
    ASSERT_TRUE(api->getDiskSpace(total, free));
    // The disk space query gives the figures of partition a, not the sum of the two.
    EXPECT_EQ(400000u, total);
    EXPECT_EQ(123456u, free);
    // The partition query passes the figures on as they are.
    ASSERT_TRUE(api->getPartitionStatistics(0, 'b', total, free));
    EXPECT_EQ(4000000u, total);
    EXPECT_EQ(9000000u, free);
    // There is one fixed disk, number 0, so drive 1 has no figures.
    EXPECT_FALSE(api->getPartitionStatistics(1, 'a', total, free));

    // Without its recordings folder the drive is not formatted: no figures, unless the module
    // type asks for those of an unformatted drive.
    ASSERT_EQ(ZAZ_FS_OK, ZAZ_FsDeleteDirectory("0,b:/DVR/RECS"));
    // Set to the wrong answer beforehand, so that the false below must come from the call.
    formatted = true;
    EXPECT_FALSE(api->getDriveStatistics(0, formatted, first, firstFree, second, secondFree));
    EXPECT_FALSE(formatted);
    api->setDvrModuleType(IVRADvrInterface::MODULE_TYPE_UNFORMATTED_STATISTICS);
    ASSERT_TRUE(api->getDriveStatistics(0, formatted, first, firstFree, second, secondFree));
    // The module type changes whether figures are given, not what is said about the drive: it
    // still counts as unformatted.
    EXPECT_FALSE(formatted);
    EXPECT_EQ(123456u, firstFree);
    EXPECT_EQ(4000000u, secondFree);
    // The 7s show that a failed call sets both figures to 0 and does not leave the caller's old
    // values.
    total = free = 7;
    EXPECT_FALSE(api->getDiskSpace(total, free));
    EXPECT_EQ(0u, total);
    EXPECT_EQ(0u, free);
    // The module type does not extend to this query, which still refuses an unformatted drive.
    EXPECT_FALSE(api->getPartitionStatistics(0, 'b', total, free));
}

TEST_F(DvrInterfaceTest, AnExternalRecordingDriveGivesItsOnePartitionsFiguresTwice) {
    ASSERT_TRUE(plat_set_block_attribute("sda1", "size_kb", "400000"));
    ASSERT_TRUE(plat_set_block_attribute("sda1", "free_kb", "500000"));
    AttachedProfiles profiles;
    ProfileImageBuilder software("swprofile");
    // Attached after SetUp, so the controller started up with the internal drive and only the
    // later query meets the setting.
    software.setNumber("Config/Pvr", "ExternalHarddisk", 1);
    ASSERT_TRUE(profiles.attach(software.build()));
    // Profile values are cached, and SetUp has already read this one; without the reset the old
    // answer would go on being used.
    ProfileCacheEntry::resetAll();
    bool formatted = false;
    ZAZ_FsPartitionStatBuffer first, second;
    unsigned firstFree = 0, secondFree = 0;
    ASSERT_TRUE(api->getDriveStatistics(0, formatted, first, firstFree, second, secondFree));
    EXPECT_TRUE(formatted);
    EXPECT_EQ('a', first.letter);
    EXPECT_EQ(400000u, first.sizeKb);
    EXPECT_EQ(400000u, firstFree);  // lowered to the size
    // The second set repeats partition a: with an external drive there is no partition b to
    // report.
    EXPECT_EQ('a', second.letter);
    EXPECT_EQ(400000u, second.sizeKb);
    EXPECT_EQ(400000u, secondFree);
    profiles.clear();
}

// What the status observers hear, one line per call; `refuse` names the call it answers false.
class Observer : public AnyDvrStatusObserver {
public:
    // Writes the call as one line, with a "v" after the pid of a video component: "recording
    // started 0 <handle> 256 257v 258 0 id 2". The comparison thus covers the order of the
    // components as well.
    bool recordingStarted(unsigned tuner, int serviceHandle, const ArrayOfServiceComponent& components, int id, bool timeshift) override {
        std::string pids;
        for (const ServiceComponent& c : components) pids += " " + std::to_string(c.pid) + (c.type == ServiceComponent::VIDEO ? "v" : "");
        return note("recording started " + std::to_string(tuner) + " " + std::to_string(serviceHandle) + pids + " id " + std::to_string(id) +
                    (timeshift ? " shift" : ""));
    }
    bool recordingStopped(int id) override { return note("recording stopped " + std::to_string(id)); }
    bool playbackStarted(int id, bool timeshift) override {
        return note("playback started " + std::to_string(id) + (timeshift ? " shift" : ""));
    }
    bool playbackStopped(int id) override { return note("playback stopped " + std::to_string(id)); }
    bool dvrAvailable(bool available) override { return note(std::string("available ") + (available ? "1" : "0")); }

    // Returns a copy made under the lock, because the controller may call the observer from
    // another thread while the test looks.
    std::vector<std::string> heard() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    std::string refuse;

private:
    // The line is kept before the answer is decided, so a refused call is heard too. The refusal
    // goes by the start of the line: "recording started" matches a start on any tuner but not
    // "recording stopped 2". An empty text refuses nothing.
    bool note(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
        return refuse.empty() || line.compare(0, refuse.size(), refuse) != 0;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(DvrInterfaceTest, StatusObserversHearEachStartAndStopInOrderAndARefusalFailsTheCall) {
    Observer first, second;
    // A null observer is turned away at registration.
    EXPECT_FALSE(controller->registerDvrStatusObserver(nullptr));
    ASSERT_TRUE(controller->registerDvrStatusObserver(&first));
    ASSERT_TRUE(controller->registerDvrStatusObserver(&second));
    api->updateDvrSubSystem();
    // Waits for the second observer because they are told in the order of registration: once it
    // has heard, the first has as well.
    ASSERT_TRUE(testsupport::waitFor([&] { return !second.heard().empty(); }, 60000));
    EXPECT_EQ(std::vector<std::string>{"available 1"}, first.heard());
    EXPECT_EQ(std::vector<std::string>{"available 1"}, second.heard());

    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 0, 0, DVR_RECORDING_ORDINARY, true, 0));
    int id = 0;
    ASSERT_TRUE(api->getRecordingId(0, id));
    // The text the observers should have for tuner 0, with the pids in the order in which SetUp
    // put the streams.
    std::string started = "recording started 0 " + std::to_string(serviceHandle) + " 256 257v 258 0 id " + std::to_string(id);
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    (void)next();
    // The module refuses the stop: the recording runs on, its stop timer stays, nobody is told.
    dvr.refuseStop = true;
    EXPECT_FALSE(api->stopRecording(id));
    EXPECT_TRUE(controller->monitor().hasStopTimer(id));
    dvr.refuseStop = false;
    ASSERT_TRUE(api->stopRecording(id));
    ASSERT_TRUE(api->startPlayback(id, 1000, 0, DECODER_SET_MAIN, LanguageCode(), false));
    ASSERT_TRUE(api->stopPlayback());
    const std::vector<std::string> expected = {"available 1", started, "recording stopped " + std::to_string(id),
                                               "playback started " + std::to_string(id), "playback stopped " + std::to_string(id)};
    // The refused stop has left no line, so five calls were heard, and in the same order by both.
    EXPECT_EQ(expected, first.heard());
    EXPECT_EQ(expected, second.heard());

    // The first observer refuses: a start reports 11 though the module records; the second
    // observer is not asked.
    first.refuse = "recording started";
    EXPECT_EQ(DVR_REFUSED, api->startRecording(event(30), 0, 1, DVR_RECORDING_ORDINARY, true, 0));
    // The earlier recording and this one: the module had already started when the observer
    // refused, and the start is not undone.
    EXPECT_EQ(2u, dvr.started.size());
    EXPECT_TRUE(api->isTunerRecording(1));
    // The first observer noted the call it refused, so it has one line more than the second.
    EXPECT_EQ(expected.size() + 1, first.heard().size());
    EXPECT_EQ(expected, second.heard());
    // A refused playback start leaves the module alone.
    first.refuse = "playback started";
    // Unlike a recording, a playback is announced before the module is asked, so a refusal must
    // leave this count as it is.
    size_t played = dvr.played.size();
    EXPECT_FALSE(api->startPlayback(id, 1000, 0, DECODER_SET_MAIN, LanguageCode(), false));
    EXPECT_EQ(played, dvr.played.size());
}

// The application's list of the viewer's services, as the menu application keeps it.
class ViewersList : public IVRAServiceList {
public:
    // Made with new and handed over to the caller.
    IVRAServiceUserData* newUserData(int handle) override { return new FakeUserData(handle); }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

// The list the application registers with the control task reaches the DVR interface, whether
// the recording back end was there first (as at start-up) or came later, and names what is
// recorded: the viewer's name of the service, not the broadcast's.
TEST_F(DvrInterfaceTest, TheViewersListRegisteredWithTheControlTaskNamesTheRecordedService) {
    // The control task needs a set-top box and a list factory of its own, both declared before it
    // so that they outlive it.
    NullSetTop setTop(&services);
    IVRALegacyServiceListFactory factory;
    ControlTaskCollaborators collaborators;
    collaborators.serviceListFactory = &factory;
    IVRAControlTask controlTask(setTop, collaborators);
    ASSERT_TRUE(controlTask.initialise());
    IVRAControlInterface facade(controlTask);
    // The first of the two orders: the DVR interface is known to the control task before there is
    // a list.
    controlTask.setDvr(api.get());

    ViewersList viewers;
    // Registers the list through the facade; the control task passes it on to the DVR interface it
    // was given above.
    ASSERT_TRUE(viewers.initialise(facade, IVRAServiceUserDataInfo{1, 4}));
    AnyServiceList& view = *viewers.list();
    VectorOfint found;
    found.push_back(serviceHandle);
    // Plays a scan of channel 33 that finds the one service. The viewer's list stays without it
    // until updateFromLastScan() takes over the result.
    view.clearLastScanInfo();
    view.scanChannelStarted(RFChannelDetails(33));
    view.scanChannelFinished(ChannelServices(found, RFChannelDetails(33)), false);
    view.scanFinished();
    viewers.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
    ASSERT_EQ(1, viewers.size());
    // Renames the service in the viewer's list alone. The broadcast name "Quolt One" is what a
    // recording gets when no such list is registered, as in the test of the recordings list.
    view.rename(0, UString("My First"));

    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(30), 0, 0, DVR_RECORDING_ORDINARY, true, 0));
    int id = 0;
    ASSERT_TRUE(api->getRecordingId(0, id));
    dvr.lastCallback(nullptr, DOREVO_RECORD_STARTED, dvr.lastUserData, DOREVO_MODE_RECORDING);
    ASSERT_TRUE(api->stopRecording(id));
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    ASSERT_EQ(id, api->queryFirstRecording(info, stats));
    EXPECT_STREQ("My First", info.serviceName);
    // The first list stays the one that names.
    EXPECT_EQ(&view, api->registerIVRAServiceList(nullptr));

    // A back end that starts after the list was registered is handed it at once.
    DvrRecordingsManager lateManager(dvr, *admin);
    DvrController lateController(av.audio, av.clock, nullptr, services, control, av.video, lateManager);
    // The second order: a new interface that has never been told of a list, sharing the module and
    // the index with the first.
    IVRADvrInterface late(&lateController, &streams, task, false);
    controlTask.setDvr(&late);
    EXPECT_EQ(&view, late.registerIVRAServiceList(nullptr));
    // The late interface is destroyed before the control task, being declared after it, so the
    // task must let go of its pointer first.
    controlTask.setDvr(nullptr);
}

}  // namespace dvrinterfacetest
