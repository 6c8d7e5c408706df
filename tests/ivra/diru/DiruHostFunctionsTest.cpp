// The flat MHEG host functions over a stand-in of the middleware (AnyDiruSetTop): their neutral
// answers without a set-top, the host receiver identifier from the software profile, the MHEG
// service notification, tuning and its service-changed publication, the application state
// messages to the control task, the interaction channel's status, the non-buffered media player's
// forwarding, the web browser rows and the CAM rows.
#include "ivra/IPParams.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/ServiceChangedMessagePublisher.h"
#include "profile/ProfileImageBuilder.h"
#include "slx/acquisition/MhegApplicationLaunchedMessage.h"
#include "slx/selection/DIRU_MHEGServiceObserver.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/selection/MhegInterruptionStatusMessage.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace diruhostfunctionstest {

using RecordingSetTop = diruhostfake::RecordingDiruSetTop;
using Installed = diruhostfake::InstalledSetTop;

// One publication as the listener received it. The arguments are kept, not just counted, so the
// tuning test can compare them with the tune it requested.
struct Change {
    int tuner, handle;
    bool nonDestructive;
};

// Keeps the publications in arrival order. An empty list means that nothing was published, which
// the quiet and refused tunes rely on.
class ChangeLog : public AnyServiceChangedMessageListener {
public:
    void serviceChanged(int tuner, int handle, bool flag) override { changes.push_back(Change{tuner, handle, flag}); }
    std::vector<Change> changes;
};

// The control task's publisher, registered for the length of a test.
struct RegisteredPublisher {
    // The listener is attached before the publisher takes the slot, so nothing published through
    // the slot can go unrecorded. When another publisher already holds the slot, registered stays
    // false; tests assert it before they trust the log.
    RegisteredPublisher() {
        publisher.registerListener(&log);
        registered = registerServiceChangedMessagePublisher(&publisher);
    }
    // The destructor body runs before the members are destroyed, so the slot is given up while
    // publisher and log still exist. Without it the slot would keep a dangling pointer, and the
    // next registration in this process would be refused.
    ~RegisteredPublisher() { deregisterServiceChangedMessagePublisher(&publisher); }
    ServiceChangedMessagePublisher publisher;
    ChangeLog log;
    bool registered = false;
};

// Outputs start at values that differ from the neutral answers, so the checks can tell a written
// result from an untouched one. For example, mjd starts at 1 and must become 40587, while position
// starts at 5 and must stay 5.
TEST(DiruHostFunctions, NeutralAnswersWithoutASetTop) {
    // A set-top left installed by another test would make the answers below come from it, so the
    // test stops here in that case.
    ASSERT_EQ(nullptr, DIRU_SetTop());
    unsigned mjd = 1, seconds = 1;
    DIRU_GetCurrentDateAndTime(&mjd, &seconds);
    // Day 40587 of the Modified Julian Date is 1 January 1970. With 0 seconds, the neutral time is
    // therefore the start of the Unix epoch, for local time and UTC alike.
    EXPECT_EQ(40587u, mjd);
    EXPECT_EQ(0u, seconds);
    mjd = seconds = 1;
    DIRU_GetCurrentUTCDateAndTime(&mjd, &seconds);
    EXPECT_EQ(40587u, mjd);
    EXPECT_EQ(0u, seconds);
    // Room for exactly three letters and a terminator, which "und" fills.
    char language[4] = "xyz";
    DIRU_GetLanguagePreference(language);
    EXPECT_STREQ("und", language);
    int index = 99;
    EXPECT_FALSE(DIRU_SIGetDefaultServiceIndex(&index));
    EXPECT_EQ(99, index);
    EXPECT_FALSE(DIRU_SIGetLCNServiceIndex(1, &index));
    // The two failed lookups treat their output differently: the default service lookup leaves
    // index at 99, while the channel lookup overwrites it with -1. Callers must go by the return
    // value, not by the index.
    EXPECT_EQ(-1, index);
    EXPECT_FALSE(DIRU_SIGetLCNServiceIndex(1, nullptr));
    DIRU_ServiceSelectionParameters words{0, 0, 0, 0};
    EXPECT_FALSE(DIRU_SITuneToService(7, &words));
    EXPECT_EQ(DIRU_IC_DISABLED, DIRU_ICGetStatus());
    uint64_t position = 5;
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerSelectVideoStream(-1));
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerPlay(nullptr, nullptr, nullptr));
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerStop());
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerGetPosition(&position));
    EXPECT_EQ(5u, position);
    // This answer does not depend on a player: it is 1 here without a client, and again later when
    // the client refuses its calls.
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerIsHDStreamingSupported());
    EXPECT_FALSE(DIRU_ApplicationLaunched());
    EXPECT_FALSE(DIRU_ApplicationIsInterruptible(1));
    EXPECT_FALSE(DIRU_ApplicationIsInterruptibleAfterServiceChange(1));
    DIRU_FilterDescription description;
    description.pid = 0x1C21;
    EXPECT_EQ(nullptr, DIRU_RequestFilter(0, description));
    EXPECT_FALSE(DIRU_CancelFilter(nullptr));
    EXPECT_FALSE(DIRU_WebBrowserLaunch("http://example.com/"));
    EXPECT_FALSE(DIRU_WebBrowserSupport("http://example.com/"));
    EXPECT_FALSE(DIRU_GetPMTforService(0, 4352));
    // A real function is passed, so a null call-back cannot be the reason for the refusal.
    EXPECT_FALSE(DIRU_RegisterForAllPMTs(0, [](int, const unsigned char*, unsigned, int, void*) {}, nullptr));
    // The sizes and the identifier count need no set-top.
    EXPECT_EQ(8388608u, DIRU_DSMCCMaximumCacheSize());
    EXPECT_EQ(96u, DIRU_DSMCCSectionQueueEntries());
    EXPECT_EQ(0, DIRU_DSMCCTargetSpecificModules());
}

// The host's own identifier, the last one, from the profile's MHEG "IdentifierString".
TEST(DiruHostFunctions, HostIdentifierTakesThreeDigitsOfTheProfile) {
    // The identifier is the fixed text ZQTSLX followed by three digits. "123" is taken as it
    // stands; a setting of the wrong length or with a letter, such as "12" or "1a3", falls back to
    // 000. A missing setting is a separate case and gives 760.
    struct Case {
        const char* setting;  // null: no setting
        const char* identifier;
    } cases[] = {
        {"123", "ZQTSLX123"}, {"760", "ZQTSLX760"}, {"12", "ZQTSLX000"}, {"1a3", "ZQTSLX000"},
        {"1234", "ZQTSLX000"}, {"", "ZQTSLX000"},    {nullptr, "ZQTSLX760"},
    };
    for (const Case& c : cases) {
        // The profile is built and attached anew for each row, so a setting from one row cannot
        // leak into the row that must have none.
        AttachedProfiles profiles;
        ProfileImageBuilder software("swprofile");
        if (c.setting != nullptr) software.setText("MHEG", "IdentifierString", c.setting);
        // Written for each row, so the row without an identifier setting still attaches a profile
        // that has some content.
        software.setText("SwProfileVersion", "Version", "test");
        ASSERT_TRUE(profiles.attach(software.build()));
        // The porting layer offers none: one identifier, the host's, of nine bytes.
        ASSERT_EQ(1, DIRU_GetReceiverIdentifierCount());
        EXPECT_EQ(9, DIRU_GetReceiverIdentifierLength(0));
        unsigned char buffer[12];
        // The buffer is three bytes longer than the identifier and filled with a marker. A
        // terminator written after the ninth byte would replace the marker at buffer[9]. For the
        // same reason the string below is built with an explicit length of 9.
        std::memset(buffer, '#', sizeof buffer);
        DIRU_GetReceiverIdentifier(0, buffer);
        EXPECT_EQ(std::string(c.identifier), std::string(reinterpret_cast<char*>(buffer), 9)) << (c.setting ? c.setting : "(none)");
        EXPECT_EQ('#', buffer[9]) << "no terminator";
        // Index 1 is just past the single identifier, and its length is reported as 0.
        EXPECT_EQ(0, DIRU_GetReceiverIdentifierLength(1));
    }
}

// Stores the value as the observer receives it, which makes the conversion from the host
// function's integer to a bool visible.
class Availability : public DIRU_MHEGServiceObserver {
public:
    void mhegAvailable(bool available) override { heard.push_back(available); }
    std::vector<bool> heard;
};

// Notifications reach the single registered observer until DIRU_TerminateNotify, for the rest of
// the run (this test is the process's only one to notify).
TEST(DiruHostFunctions, ServiceNotificationsStopAtTermination) {
    Availability first, second;
    ASSERT_TRUE(RegisterMHEGServiceObserver(first));
    // A second observer is refused and does not replace the first, so second must hear nothing in
    // the notifications that follow.
    EXPECT_FALSE(RegisterMHEGServiceObserver(second));
    DIRU_NotifyMHEGServiceAvailable(1);
    DIRU_NotifyMHEGServiceAvailable(0);
    // A nonzero value other than 1 also means available: 1, 0 and 7 arrive as true, false and
    // true.
    DIRU_NotifyMHEGServiceAvailable(7);
    EXPECT_EQ((std::vector<bool>{true, false, true}), first.heard);
    EXPECT_TRUE(second.heard.empty());
    DIRU_TerminateNotify();
    DIRU_NotifyMHEGServiceAvailable(1);
    EXPECT_EQ(3u, first.heard.size());
    // first is a local object, so it has to leave the registration before the test returns;
    // otherwise the registration would point to a destroyed observer.
    UnregisterMHEGServiceObserver(first);
    EXPECT_EQ(nullptr, RegisteredMHEGServiceObserver());
}

TEST(DiruHostFunctions, OnePublisherHoldsTheSlot) {
    RegisteredPublisher held;
    ASSERT_TRUE(held.registered);
    // This publisher never gets the slot, so it needs no guard of its own. Both of its attempts
    // must fail while held is registered, including the one after its own deregistration.
    ServiceChangedMessagePublisher other;
    EXPECT_FALSE(registerServiceChangedMessagePublisher(&other));
    // Another publisher's going does not empty the slot.
    deregisterServiceChangedMessagePublisher(&other);
    EXPECT_FALSE(registerServiceChangedMessagePublisher(&other));
}

// Tuning: whether the control task is asked, what it answers, and what is published.
TEST(DiruHostFunctions, TuneToServiceCases) {
    // In these rows the control task is asked when it exists, MHEG is enabled and parameters are
    // given. A publication also needs the selection to be accepted and the quiet word to be 0. The
    // quiet tune thus returns true with one selection and no publication, and the refused one
    // returns false after one selection.
    struct Case {
        const char* what;
        bool controlTask, mhegEnabled, accepts, nullParameters;
        uint32_t quiet, nonDestructive;
        bool result;
        unsigned selections, publications;
    } cases[] = {
        {"a tune that is announced", true, true, true, false, 0, 0, true, 1, 1},
        {"a non-destructive tune", true, true, true, false, 0, 5, true, 1, 1},
        {"a quiet tune", true, true, true, false, 1, 1, true, 1, 0},
        {"the control task refuses", true, true, false, false, 0, 0, false, 1, 0},
        {"MHEG disabled", true, false, true, false, 0, 0, false, 0, 0},
        {"no control task", false, true, true, false, 0, 0, false, 0, 0},
        {"no parameters", true, true, true, true, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new recorder for each row starts the counts at zero. It is declared before installed,
        // so it is destroyed after it and outlives its own installation.
        RecordingSetTop setTop;
        setTop.controlTask = c.controlTask;
        setTop.mhegEnabled = c.mhegEnabled;
        setTop.acceptsSelection = c.accepts;
        // A tuner other than 0 shows that the published number comes from the set-top and is not
        // just a default.
        setTop.tuner = 1;
        Installed installed(setTop);
        RegisteredPublisher held;
        ASSERT_TRUE(held.registered);
        // The last two words hold different values, so swapped or dropped fields would show when
        // the selection is compared.
        DIRU_ServiceSelectionParameters words{c.quiet, c.nonDestructive, 3, 0x42};
        EXPECT_EQ(c.result, DIRU_SITuneToService(0x10044353, c.nullParameters ? nullptr : &words)) << c.what;
        // This must stop the test on a mismatch, because the checks below index the first entry,
        // which would be undefined on an empty list. The publication count is asserted for the
        // same reason.
        ASSERT_EQ(c.selections, setTop.selections.size()) << c.what;
        if (c.selections > 0) {
            EXPECT_EQ(0x10044353, setTop.selections[0].handle) << c.what;
            EXPECT_EQ(c.quiet, setTop.selections[0].words.tuneQuietly) << c.what;
            EXPECT_EQ(c.nonDestructive, setTop.selections[0].words.tuneNonDestructively) << c.what;
            EXPECT_EQ(3u, setTop.selections[0].words.carouselSelectionMode) << c.what;
            EXPECT_EQ(0x42u, setTop.selections[0].words.carouselSelectionId) << c.what;
        }
        ASSERT_EQ(c.publications, held.log.changes.size()) << c.what;
        if (c.publications > 0) {
            EXPECT_EQ(1, held.log.changes[0].tuner) << c.what;
            EXPECT_EQ(0x10044353, held.log.changes[0].handle) << c.what;
            // The selection keeps the non-destructive word as given, but the publication reduces
            // it to a flag: 5 stays 5 in the one and becomes true in the other.
            EXPECT_EQ(c.nonDestructive != 0, held.log.changes[0].nonDestructive) << c.what;
        }
    }
}

TEST(DiruHostFunctions, DefaultServiceIsTheMainSupervisorsCurrent) {
    RecordingSetTop setTop;
    setTop.current = 0x10044352;
    Installed installed(setTop);
    int index = 99;
    ASSERT_TRUE(DIRU_SIGetDefaultServiceIndex(&index));
    EXPECT_EQ(0x10044352, index);
    // A null output is refused even though a current service exists.
    EXPECT_FALSE(DIRU_SIGetDefaultServiceIndex(nullptr));
    // The set-top is changed while it is installed and the next call already follows the change,
    // so the control task is looked up per call and not remembered.
    setTop.controlTask = false;
    index = 99;
    EXPECT_FALSE(DIRU_SIGetDefaultServiceIndex(&index));
    EXPECT_EQ(99, index);
    // The stand-in has no service list or tuner: no logical channel is found.
    EXPECT_FALSE(DIRU_SIGetLCNServiceIndex(1, &index));
    EXPECT_EQ(-1, index);
}

// The message types posted, in order, and their flags.
std::vector<std::string> postedMessages(RecordingSetTop& setTop) {
    std::vector<std::string> out;
    // The messages stay owned by setTop; the casts only borrow them. The 32 and 30 are written
    // according to the class that matched, not read from type(). A message of neither class
    // appears as its type number alone, as the "31" of a launch does.
    for (const std::unique_ptr<AnyMessage>& m : setTop.posted) {
        if (auto* s = dynamic_cast<MhegInterruptionStatusMessage*>(m.get()))
            out.push_back(std::string("32 ") + (s->isInterruptible() ? "true" : "false"));
        else if (auto* a = dynamic_cast<MhegApplicationIsInterruptibleAfterServiceChangeMessage*>(m.get()))
            out.push_back(std::string("30 ") + (a->isInterruptible() ? "true" : "false"));
        else
            out.push_back(std::to_string(m->type()));
    }
    return out;
}

TEST(DiruHostFunctions, ApplicationStateCases) {
    // The two state functions convert their argument differently. For interruptible, 1 gives true
    // and 2 gives false; for surviving a service change, 4 gives true. A launch posts two
    // messages, and comparing the lists also fixes their order: 31 first, then 32 with true.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each row fixes
        // its own argument inside its lambda.
        bool (*call)();
        bool accepts;
        bool result;
        std::vector<std::string> posted;
    } cases[] = {
        {"launched", [] { return DIRU_ApplicationLaunched(); }, true, true, {"31", "32 true"}},
        {"launched, queue full", [] { return DIRU_ApplicationLaunched(); }, false, false, {}},
        {"interruptible", [] { return DIRU_ApplicationIsInterruptible(1); }, true, true, {"32 true"}},
        {"not interruptible", [] { return DIRU_ApplicationIsInterruptible(0); }, true, true, {"32 false"}},
        {"state 2 is not interruptible", [] { return DIRU_ApplicationIsInterruptible(2); }, true, true, {"32 false"}},
        {"survives a service change", [] { return DIRU_ApplicationIsInterruptibleAfterServiceChange(4); }, true, true, {"30 true"}},
        {"ends with a service change", [] { return DIRU_ApplicationIsInterruptibleAfterServiceChange(0); }, true, true, {"30 false"}},
    };
    for (const Case& c : cases) {
        RecordingSetTop setTop;
        // When posts are refused, the launch must answer false and leave the list empty, so
        // neither of its two messages is kept.
        setTop.acceptsPosts = c.accepts;
        Installed installed(setTop);
        EXPECT_EQ(c.result, c.call()) << c.what;
        EXPECT_EQ(c.posted, postedMessages(setTop)) << c.what;
    }
    RecordingSetTop bare;
    bare.controlTask = false;
    Installed installed(bare);
    EXPECT_FALSE(DIRU_ApplicationLaunched());
    EXPECT_TRUE(bare.posted.empty());
}

// The interaction channel's status from the wired device's published settings.
TEST(DiruHostFunctions, InteractionChannelStatusCases) {
    // The configuration decides first: disabled or not configured gives DIRU_IC_DISABLED even with
    // a link and an address. Otherwise the channel is usable when the link is up and the address
    // is nonzero, and not connected when either is absent.
    struct Case {
        const char* what;
        uint32_t configuration;
        uint8_t linkUp;
        uint32_t address;
        int status;
    } cases[] = {
        {"dynamic, link up, an address", IP_DYNAMIC, 1, 0x0100A8C0, DIRU_IC_USABLE},
        {"static, link up, an address", IP_STATIC, 1, 0x0A01A8C0, DIRU_IC_USABLE},
        {"disabled even with a good link", IP_DISABLED, 1, 0x0100A8C0, DIRU_IC_DISABLED},
        {"not configured", IP_NOT_CONFIGURED, 1, 0x0100A8C0, DIRU_IC_DISABLED},
        {"a good link and no address yet", IP_DYNAMIC, 1, 0, DIRU_IC_NOT_CONNECTED},
        {"the link is down", IP_STATIC, 0, 0x0A01A8C0, DIRU_IC_NOT_CONNECTED},
        {"nothing published yet", IP_DYNAMIC, 0, 0, DIRU_IC_NOT_CONNECTED},
    };
    for (const Case& c : cases) {
        RecordingSetTop setTop;
        setTop.wired.configuration = c.configuration;
        setTop.wired.status = c.linkUp;
        setTop.wired.ipAddress = c.address;
        Installed installed(setTop);
        EXPECT_EQ(c.status, DIRU_ICGetStatus()) << c.what;
    }
}

// An MHEG client whose media player records the calls and answers `answer`.
class RecordingPlayer : public StubMHEGClient {
public:
    bool mediaPlayerSelectVideoStream(int tag) override { return note("video " + std::to_string(tag)); }
    bool mediaPlayerSelectAudioStream(int tag) override { return note("audio " + std::to_string(tag)); }
    bool mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) override {
        // Null keys are logged as -1, which keeps them apart from a key set with no PIDs.
        return note("keys " + std::to_string(keys != nullptr ? keys->pidCount : -1));
    }
    bool mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback, DIRU_NonBufferedMediaPlayerStatusCallback, void* user) override {
        // The user pointer is read as a C string, so a test must pass a non-null, terminated text
        // to this player.
        return note(std::string("play ") + static_cast<const char*>(user));
    }
    bool mediaPlayerRequestComplete(void*, unsigned bytes, bool end) override {
        return note("complete " + std::to_string(bytes) + (end ? " end" : ""));
    }
    bool mediaPlayerFlush() override { return note("flush"); }
    bool mediaPlayerStop() override { return note("stop"); }
    bool mediaPlayerPause(bool pause) override { return note(pause ? "pause" : "resume"); }
    // The method is const, which is why calls is mutable. The position is written even when answer
    // is false, so only the return value tells a refusal.
    bool mediaPlayerGetPosition(unsigned long long& bytes) const override {
        calls.push_back("position");
        bytes = 188 * 1000;
        return answer;
    }
    bool answer = true;
    mutable std::vector<std::string> calls;

private:
    // The call is logged before the answer is given, so refused calls appear in the list too.
    bool note(const std::string& call) {
        calls.push_back(call);
        return answer;
    }
};

TEST(DiruHostFunctions, MediaPlayerRowsReachTheClientsPlayer) {
    RecordingPlayer player;
    // The client is handed over as a raw pointer to a local object, so it has to be replaced
    // before this test returns.
    DIRU_SetMhegClient(&player, nullptr);
    int pids[] = {0x1F5};
    DIRU_IcsDecryptionData keys{pids, 1, {}, {}, {}};
    char user[] = "engine";
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerSelectVideoStream(-1));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerSelectAudioStream(3));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerDecryptionKeys(&keys));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerPlay(nullptr, nullptr, user));
    // The last argument is an integer in the flat function and a bool at the client: 0 is logged
    // without "end", and 1 with it.
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerRequestComplete(nullptr, 4096, 0));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerRequestComplete(nullptr, 188, 1));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerPause(1));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerPause(0));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerFlush());
    uint64_t position = 0;
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerGetPosition(&position));
    EXPECT_EQ(188000u, position);
    // A null position pointer asks nothing.
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerGetPosition(nullptr));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerStop());
    // The single "position" entry shows that the query with a null pointer was turned away before
    // it reached the player.
    EXPECT_EQ((std::vector<std::string>{"video -1", "audio 3", "keys 1", "play engine", "complete 4096", "complete 188 end", "pause",
                                        "resume", "flush", "position", "stop"}),
              player.calls);
    // The client's refusals come back as 0.
    player.answer = false;
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerStop());
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerGetPosition(&position));
    EXPECT_EQ(1, DIRU_NonBufferedMediaPlayerIsHDStreamingSupported());
    // Detaches the player before it goes out of scope. The flush that follows then answers 0
    // because there is no client, not because the player refused.
    DIRU_SetMhegClient(nullptr, nullptr);
    EXPECT_EQ(0, DIRU_NonBufferedMediaPlayerFlush());
}

TEST(DiruHostFunctions, WebBrowserAndCamRows) {
    RecordingSetTop setTop;
    Installed installed(setTop);
    // Without a web browser listener the control task answers 0 at once.
    EXPECT_FALSE(DIRU_WebBrowserLaunch("http://www.example.com/"));
    setTop.browserAnswer = 1;
    EXPECT_TRUE(DIRU_WebBrowserLaunch("http://www.example.com/a"));
    EXPECT_TRUE(DIRU_WebBrowserSupport("http://www.example.com/b"));
    // The first address is listed although its launch returned false: the request did reach the
    // control task, which answered 0. Support queries are kept in a separate list.
    EXPECT_EQ((std::vector<std::string>{"http://www.example.com/", "http://www.example.com/a"}), setTop.launched);
    EXPECT_EQ((std::vector<std::string>{"http://www.example.com/b"}), setTop.asked);
    setTop.controlTask = false;
    EXPECT_FALSE(DIRU_WebBrowserLaunch("http://www.example.com/c"));
    // Still two entries, so without a control task the third address was not passed on.
    EXPECT_EQ(2u, setTop.launched.size());
    // The control task is still switched off here, so this answer does not need it; only the
    // argument differs between the two calls.
    EXPECT_TRUE(DIRU_WebBrowserConnectedTVExtensionSupported(0));
    EXPECT_FALSE(DIRU_WebBrowserConnectedTVExtensionSupported(1));
    // No conditional-access interface: every CAM row answers 0 or null.
    unsigned char* response = reinterpret_cast<unsigned char*>(1);
    unsigned length = 9;
    const unsigned char request[] = {1, 2, 3};
    EXPECT_EQ(nullptr, DIRU_CAMOpenFile("boot", 1, [](void*, void*, unsigned, const unsigned char*) {}, nullptr));
    EXPECT_EQ(0, DIRU_CAMCloseFile(nullptr));
    EXPECT_EQ(nullptr, DIRU_CAMDataPipe(request, sizeof request, &response, &length));
    EXPECT_EQ(nullptr, response);
    EXPECT_EQ(0u, length);
    EXPECT_EQ(0, DIRU_CAMCloseData(nullptr));
    EXPECT_EQ(0, DIRU_CAMApplicationExited(1, 0));
}

}  // namespace diruhostfunctionstest
