// Crafted applications and scenes, encoded by the developers' pyasn1 module
// (tests/mheg/engine/crafted_apps.py over tools/mheg5_asn1.py), launched as the carousel's boot
// application and read through the engine's carousel file system from a file interface that
// holds them: the "mheg_action", "mheg_link", "mheg_scene", "mheg_program" and
// "mheg_application" lines of each run equal the table written here, in order. Each table was
// written from the MHEG-5 rules the engine follows: a link's effect runs in the context of its
// group, the effects of synchronous events run before their action's siblings, the links of one
// event fire later-activated first, start-up actions run at once, a transition drops the link
// effects that had started, a spawned application's caller runs its on-spawn-close-down actions
// and comes back with its restart actions once the spawned one quits.
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/publishers/GuidanceHandler.h"
#include "ivra/publishers/GuidancePublisher.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/IcResidentPrograms.h"
#include "ivra/diru/DiruGuidance.h"
#include "ivra/diru/DiruNvm.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Audio.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Variables.h"
#include "mheg/engine/Bitmap.h"
#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/EntryField.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/Font.h"
#include "mheg/engine/Text.h"
#include "mheg/engine/HyperText.h"
#include "mheg/engine/Interactible.h"
#include "mheg/engine/Slider.h"
#include "mheg/engine/Stream.h"
#include "mheg/host/AnyMhegStreamPlayer.h"
#include "mheg/engine/Visible.h"
#include "hal/AnySurface.h"
#include "hal/MutableImage.h"
#include "hal/Renderer.h"
#include "mheg/host/FreesatMhegFilesystemProvider.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcPrograms.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "porting/system/ZazDiskFileOperations.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/dsmcc/FileInterface.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "tests/mheg/engine/MemoryDsmcc.h"
#include "tests/mheg/engine/MemoryStreamInterface.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "tests/mheg/engine/StdoutTap.h"
#include "tests/mheg/host/MhegHostTestSupport.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "utilities/AnyCommand.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <mutex>
#include <sys/stat.h>

namespace craftedappstest {

// The engine's profile with the interaction channel's streaming extension, which the guidance
// prompt asks for, over the running profile: the application keeps that profile's file systems
// and providers rather than those a selection of profile 6 would install.
class StreamingProfile : public AnyMHEGProfile {
public:
    explicit StreamingProfile(AnyMHEGProfile& inner) : m_inner(inner) {}
    MHEGProfile profileType() const override { return m_inner.profileType(); }
    bool isInputRegisterValid(int inputRegister) const override { return m_inner.isInputRegisterValid(inputRegister); }
    int getDefaultInputRegister() const override { return m_inner.getDefaultInputRegister(); }
    bool isColourDepthSupported() const override { return m_inner.isColourDepthSupported(); }
    bool isJpegSupported() const override { return m_inner.isJpegSupported(); }
    bool isHdVideoExtensionSupported() const override { return m_inner.isHdVideoExtensionSupported(); }
    bool isHdGraphicsPlaneExtensionSupported() const override { return m_inner.isHdGraphicsPlaneExtensionSupported(); }
    bool isNonDestructiveTuningSupported() const override { return m_inner.isNonDestructiveTuningSupported(); }
    bool isNonDestructiveTuneToServiceAllowed(int serviceIndex) const override { return m_inner.isNonDestructiveTuneToServiceAllowed(serviceIndex); }
    bool isInteractionChannelExtensionSupported() const override { return m_inner.isInteractionChannelExtensionSupported(); }
    bool isICStreamingExtensionSupported() const override { return true; }
    bool isICEncryptedStreamExtensionSupported() const override { return m_inner.isICEncryptedStreamExtensionSupported(); }
    bool isImagePlaneSupported() const override { return m_inner.isImagePlaneSupported(); }
    bool isProgramInvalidInProfile(const char* name) const override { return m_inner.isProgramInvalidInProfile(name); }
    bool mustRequestDecoders() const override { return m_inner.mustRequestDecoders(); }
    bool nonDefaultAVPermitted() const override { return m_inner.nonDefaultAVPermitted(); }
    bool audioClipsPermitted() const override { return m_inner.audioClipsPermitted(); }
    bool desktopColourPermitted() const override { return m_inner.desktopColourPermitted(); }
    bool lineArtPermitted() const override { return m_inner.lineArtPermitted(); }
    bool streamEventsPermitted() const override { return m_inner.streamEventsPermitted(); }
    bool videoScalingPermitted() const override { return m_inner.videoScalingPermitted(); }
    bool videoDecodeOffsetPermitted() const override { return m_inner.videoDecodeOffsetPermitted(); }
    bool fontClassPermitted() const override { return m_inner.fontClassPermitted(); }
    int maxFontInstantiationsPermitted() const override { return m_inner.maxFontInstantiationsPermitted(); }
    bool inputMaskExtensionSupported() const override { return m_inner.inputMaskExtensionSupported(); }
    void notifyAppExit() override { m_inner.notifyAppExit(); }
    MhegCarouselInterface* getMhegCarouselInterface() const override { return m_inner.getMhegCarouselInterface(); }
    AnyMhegFilesystemProvider* createFilesystemProvider() override { return m_inner.createFilesystemProvider(); }
    AnyMhegFontProvider* createFontProvider() override { return m_inner.createFontProvider(); }
    int getBuiltInFontIndex(const char* name) const override { return m_inner.getBuiltInFontIndex(name); }
    AnyMhegStorageProvider* createStorageProvider() override { return m_inner.createStorageProvider(); }
    AnyMhegStreamPlayerProvider* createStreamPlayerProvider() override { return m_inner.createStreamPlayerProvider(); }
    void getLCNRange(int* first, int* last) const override { m_inner.getLCNRange(first, last); }
    bool mhegAllowedOnService(int serviceIndex) const override { return m_inner.mhegAllowedOnService(serviceIndex); }
    const char* defaultFileSource() const override { return m_inner.defaultFileSource(); }
    bool fileExtSupported(const char* extension) const override { return m_inner.fileExtSupported(extension); }
    bool isFileCachingSupported() const override { return m_inner.isFileCachingSupported(); }
    bool isReceiverUniqueIdSupported() const override { return m_inner.isReceiverUniqueIdSupported(); }
    bool isPlayVideoFromNVMSupported() const override { return m_inner.isPlayVideoFromNVMSupported(); }
    bool isPVRExtensionSupported() const override { return m_inner.isPVRExtensionSupported(); }
    bool isEntryFieldInputTypeSupported(InputType_Root inputType) const override { return m_inner.isEntryFieldInputTypeSupported(inputType); }

private:
    AnyMHEGProfile& m_inner;
};

// The engine's profile with every entry-field input type (as the HD profile has).
class AllInputTypesProfile : public StreamingProfile {
public:
    using StreamingProfile::StreamingProfile;
    bool isEntryFieldInputTypeSupported(InputType_Root) const override { return true; }
};

// The multi-tap translators' clock: the test moves it.
std::atomic<uint32_t> s_multitapNow{100000};
uint32_t multitapNow() { return s_multitapNow.load(); }

// Runs the work on the engine's thread and waits for it (the profile is the engine thread's).
void onEngine(const std::function<void()>& work) {
    struct Work : AnyCommand {
        explicit Work(const std::function<void()>& work) : work(work) {}
        void execute() override {
            work();
            std::lock_guard<std::mutex> lock(*mutex);
            *done = true;
            changed->notify_all();
        }
        std::function<void()> work;
        std::mutex* mutex;
        std::condition_variable* changed;
        bool* done;
    };
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    auto* command = new Work(work);
    command->mutex = &mutex;
    command->changed = &changed;
    command->done = &done;
    ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(command), 0}};
    ASSERT_TRUE(MHEG_PostTransitionMsg(message));
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return done; });
}

// True once the engine has taken every message sent to it before the call, and every event those
// queued while it took them: a command goes through the transition queue, which the engine keeps
// in order, and once it has run a second one through the event queue, behind the events the
// earlier messages queued there. (A command sent only through the event queue can overtake a key
// in the transition queue: the engine, idle, waits on the event queue and takes what comes there
// first.)
bool engineTookWhatWasQueued() {
    struct Ran : AnyCommand {
        void execute() override { ran->store(true); }
        std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);
    };
    for (bool transition : {true, false}) {
        auto* command = new Ran();
        std::shared_ptr<std::atomic<bool>> ran = command->ran;
        ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(command), 0}};
        if (!(transition ? MHEG_PostTransitionMsg(message) : MHEG_PostEventMsg(message))) {
            delete command;
            return false;
        }
        if (!testsupport::waitFor([&] { return ran->load(); })) return false;
    }
    return true;
}

class GuidanceSetTop : public diruhostfake::RecordingDiruSetTop {
public:
    AnyGuidancePublisher* guidancePublisher() override { return listening ? &publisher : nullptr; }
    GuidancePublisher publisher;
    bool listening = false;
};

class AnsweringListener : public AnyGuidanceListener {
public:
    void promptForGuidance(const UString& prompt, GuidanceHandler& handler) override {
        std::lock_guard<std::mutex> lock(m_lock);
        prompts.push_back(prompt);
        handler.guidanceAccepted(true);
    }
    std::vector<UString> seen() {
        std::lock_guard<std::mutex> lock(m_lock);
        return prompts;
    }

private:
    std::mutex m_lock;
    std::vector<UString> prompts;
};

// A listener that keeps the prompt's handler and answers only when the test does.
class KeepingListener : public AnyGuidanceListener {
public:
    void promptForGuidance(const UString&, GuidanceHandler& handler) override { kept.store(&handler); }
    std::atomic<GuidanceHandler*> kept{nullptr};
};

// Queued on the resident programs' thread behind the commands there: its completion reaches the
// engine after theirs, and the engine deletes it.
class MarkerCommand : public AnyCommand {
public:
    explicit MarkerCommand(std::atomic<bool>& deleted) : m_deleted(deleted) {}
    ~MarkerCommand() override { m_deleted.store(true); }
    void execute() override {}

private:
    std::atomic<bool>& m_deleted;
};

// A call of a resident program that succeeds (its program's name and object number), then the
// tests of its outputs (the variables tested), each of which holds.
typedef std::tuple<const char*, int, std::vector<int>> ProgramCall;

// The lines of such calls in the application: the program's, the Call's and each TestVariable's.
void appendCalls(const std::string& application, const std::vector<ProgramCall>& calls, std::vector<std::string>& lines) {
    for (const ProgramCall& c : calls) {
        lines.push_back(std::string("mheg_program: Call ") + std::get<0>(c) + " " + std::to_string(std::get<1>(c)) + ": succeeded");
        lines.push_back("mheg_action: Call " + application + " " + std::to_string(std::get<1>(c)) + ": true");
        for (int variable : std::get<2>(c)) lines.push_back("mheg_action: TestVariable " + application + " " + std::to_string(variable) + ": true");
    }
}

// Holds the resident programs' thread until the test lets it go: the commands queued behind it
// wait on the thread meanwhile.
class HoldingCommand : public AnyCommand {
public:
    explicit HoldingCommand(std::shared_future<void> released) : m_released(std::move(released)) {}
    void execute() override { m_released.wait(); }

private:
    std::shared_future<void> m_released;
};

// The hold's release, given however the test ends (the engine's stop waits for the thread).
struct ThreadRelease {
    std::promise<void> promise;
    std::shared_future<void> released = promise.get_future().share();
    bool given = false;
    void now() {
        if (!given) promise.set_value();
        given = true;
    }
    ~ThreadRelease() { now(); }
};

class CraftedApplications : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new TempRoot();
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/mheg/engine/crafted_apps.py",
                                  std::string(QUOLT_SOURCE_DIR) + "/tools '" + root_->path() + "'"));
        files_ = new std::map<std::string, std::string>();
        readCarouselTree(root_->path(), "", *files_);
        trace_apply_levels("mheg_link=3,mheg_action=4");
        // The "pst://" store's folder, walked at each engine start.
        zaz_install_disk_file_operations();
        zaz_fs_set_initialised(true);
        root_->makeFolder(kStorage);
        DIRU_NvmSetStorageFolder(root_->at(kStorage));
    }
    static void TearDownTestSuite() {
        DIRU_NvmSetStorageFolder("");
        zaz_fs_set_initialised(false);
        delete files_;
        delete root_;
    }
    void SetUp() override {
        dsmcc.files.files = *files_;
        setTop.current = 1;
        installed.reset(new diruhostfake::InstalledSetTop(setTop));
        ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
        MhegEngineEntryPoints::install();
        ASSERT_TRUE(testsupport::waitFor([] { return isMhegTaskRunning(); }));
        MhegEngineEntryPoints::instance().mhegResume();
        ASSERT_TRUE(testsupport::waitFor([] { return getEngineState() == 2; }));
    }
    void TearDown() override {
        MhegEngineEntryPoints::remove();
        EXPECT_TRUE(MHEG_EngineStop());
        if (display_) {
            mheg::installDisplayResources(nullptr);
            display_.reset();
        }
        setEngineState(0);
        mheg::setSavedInputRegister(-1);
        installed.reset();
    }

    std::vector<std::string> engineLines(size_t from, size_t to = std::string::npos) {
        return tap.linesOf({"mheg_action: ", "mheg_link: ", "mheg_scene: ", "mheg_program: ", "mheg_application: ", "mheg_event: key"}, from, to);
    }

    // The engine's lines of the run since the mark, once there are at least `count` of them.
    std::vector<std::string> lines(size_t from, size_t count) {
        std::vector<std::string> out;
        testsupport::waitFor([&] {
            out = engineLines(from);
            return out.size() >= count;
        });
        return out;
    }

    void expectRun(const char* boot, const std::vector<std::string>& expected, const std::function<void()>& during = {}) {
        size_t from = tap.mark();
        ASSERT_TRUE(MHEGEmulator_ApplicationStart(boot));
        if (during) during();
        lines(from, expected.size());
        // Nothing more comes once the run has settled: whatever the run still had queued for the
        // engine is taken before a command sent behind it, and what the engine wrote until then
        // lies before the mark.
        ASSERT_TRUE(engineTookWhatWasQueued()) << tap.text(from);
        size_t settled = tap.mark();
        EXPECT_EQ(expected, engineLines(from, settled)) << tap.text(from).substr(0, settled - from);
    }

    // The clip application ("~//clip") run up to its clip's StreamPlaying, the client's calls
    // before it taken.
    template <class Client>
    void runTheClip(Client& client) {
        ASSERT_TRUE(engineTookWhatWasQueued());
        client.take();
        expectRun("~//clip", {
            "mheg_application: launch DSM://clip: requested",
            "mheg_link: link DSM://clip 10 fires: event IsRunning source 0 data - (1 actions)",
            "mheg_application: DSM://clip started: 1 objects",
            "mheg_scene: TransitionTo DSM://e/clip.mhg: requested",
            "mheg_action: TransitionTo DSM://e/clip.mhg 0: true",
            "mheg_link: link DSM://e/clip.mhg 20 fires: event IsRunning source 0 data - (1 actions)",
            "mheg_scene: TransitionTo DSM://e/clip.mhg: done (" + std::to_string((*files_)["/e/clip.mhg"].size()) +
                " bytes, 6 objects, register 4)",
            "mheg_action: Run DSM://e/clip.mhg 1: true",
            "mheg_link: link DSM://e/clip.mhg 21 fires: event StreamPlaying source 1 data - (1 actions)",
            "mheg_action: Add DSM://e/clip.mhg 10: true",
        });
    }

    // expectRun with the resident programs' thread held until the line `until` has come: the
    // commands the run starts wait behind the hold meanwhile.
    void expectRunWithTheThreadHeld(const char* boot, const std::vector<std::string>& expected, const std::string& until) {
        ThreadRelease release;
        onEngine([&] { ASSERT_TRUE(mheg::resident_program_thread.scheduleResidentProgram(new HoldingCommand(release.released))); });
        size_t from = tap.mark();
        bool letGo = false;
        expectRun(boot, expected, [&] {
            letGo = testsupport::waitFor([&] { return tap.text(from).find(until) != std::string::npos; });
            release.now();
        });
        EXPECT_TRUE(letGo) << tap.text(from);
    }

    // The engine's profile now, and a profile put in force (the tests that change it put the
    // engine's back).
    static AnyMHEGProfile* engineProfile() {
        AnyMHEGProfile* profile = nullptr;
        onEngine([&] { profile = MHEGProfileManager::getProfile(); });
        return profile;
    }
    static void useProfile(AnyMHEGProfile* profile) {
        onEngine([&] { MHEGProfileManager::setProfile(profile); });
    }

    // The UserInput functions handed, on the engine thread, to the interacting object, with what
    // the read gives of the application's object of that number after each.
    template <class T>
    static std::vector<int> pressOn(int number, const std::vector<unsigned>& functions, const std::function<int(T&)>& read) {
        std::vector<int> seen;
        onEngine([&] {
            // The scene's object of the number, else the application's.
            Group* group = Scene::CurrentScene() != nullptr ? static_cast<Group*>(Scene::CurrentScene()) : Application::CurrentApplication();
            T* object = group != nullptr ? dynamic_cast<T*>(group->findObject(number)) : nullptr;
            if (object == nullptr) return;
            for (unsigned function : functions) {
                Interactible::ProcessUserInput(function);
                seen.push_back(read(*object));
            }
        });
        return seen;
    }

    static void key(int function) {
        ZIDAD_Message message = {{MHEG_EVENT_USER_INPUT, uintptr_t(function), 0}};
        ASSERT_TRUE(sendKeypressMessage(message, true));
    }

    // A "pst://" file of the store's folder, "" when there is none.
    static std::string pstFile(const std::string& name) {
        std::ifstream in(root_->at(kStorage) + "/ps/" + name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    }

    static constexpr const char* kStorage = "/drive/STORAGE";
    static TempRoot* root_;
    static std::map<std::string, std::string>* files_;
    StdoutTap tap;
    GuidanceSetTop setTop;
    std::unique_ptr<diruhostfake::InstalledSetTop> installed;
    // Declared before the carousel face, which a test may give it: it outlasts the engine's stop.
    MemoryStreamInterface streams;
    MemoryDsmcc dsmcc;
    // Display resources a test installs in place of the engine's.
    std::unique_ptr<MHEGDisplayResources> display_;
};

TempRoot* CraftedApplications::root_ = nullptr;
std::map<std::string, std::string>* CraftedApplications::files_ = nullptr;

TEST_F(CraftedApplications, ArithmeticAppendSetVariableAndTestVariableWithTheirTestEvents) {
    expectRun("~//arith", {
                              "mheg_application: launch DSM://arith: requested",
                              "mheg_link: link DSM://arith 4 fires: event IsRunning source 0 data - (10 actions)",
                              "mheg_application: DSM://arith started: 7 objects",
                              "mheg_action: Add DSM://arith 1: true",
                              "mheg_action: Subtract DSM://arith 1: true",
                              "mheg_action: Multiply DSM://arith 1: true",
                              "mheg_action: Divide DSM://arith 1: true",
                              "mheg_action: Divide DSM://arith 1: false",
                              "mheg_action: Modulo DSM://arith 1: true",
                              // (10 + 5 - 3) * 4 / 3 % 5 is 1; the TestEvent's link runs before the siblings.
                              "mheg_action: TestVariable DSM://arith 1: true",
                              "mheg_link: link DSM://arith 5 fires: event TestEvent source 1 data true (1 actions)",
                              "mheg_action: SetVariable DSM://arith 2: true",
                              "mheg_action: Append DSM://arith 3: true",
                              "mheg_action: SetVariable DSM://arith 6: true",
                              "mheg_action: TestVariable DSM://arith 3: true",
                              "mheg_link: link DSM://arith 7 fires: event TestEvent source 3 data true (1 actions)",
                              "mheg_action: Quit DSM://arith 0: true",
                              "mheg_application: DSM://arith quits (Quit)",
                          });
}

// Such a chain runs in passes of a bounded number of actions, the engine taking its messages in
// between: a stop gets through while it goes on.
TEST_F(CraftedApplications, AnEndlessChainOfSynchronousEventsStillLetsTheEngineStop) {
    trace_apply_levels("mheg_link=0,mheg_action=0");
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//endless"));
    const std::string pass = "mheg_event: " + std::to_string(mheg::kMaximumActionsPerPass) + " actions in one pass";
    // Two passes: the chain went on after the first.
    EXPECT_TRUE(testsupport::waitFor([&] {
        std::string text = tap.text(from);
        size_t first = text.find(pass);
        return first != std::string::npos && text.find(pass, first + 1) != std::string::npos;
    }));
    auto stopped = std::async(std::launch::async, [] { return MHEG_EngineStop(); });
    bool ended = testsupport::waitFor([&] { return stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                      60000);
    trace_apply_levels("mheg_link=3,mheg_action=4");
    ASSERT_TRUE(ended);
    EXPECT_TRUE(stopped.get());
}

TEST_F(CraftedApplications, LinksOfOneEventFireLaterActivatedFirstAndStartUpActionsRunAtOnce) {
    expectRun("~//order", {
                              "mheg_application: launch DSM://order: requested",
                              "mheg_action: Activate DSM://order 4: true",
                              "mheg_link: link DSM://order 4 fires: event IsRunning source 0 data - (3 actions)",
                              "mheg_link: link DSM://order 2 fires: event IsRunning source 0 data - (1 actions)",
                              "mheg_link: link DSM://order 3 fires: event IsRunning source 0 data - (1 actions)",
                              "mheg_application: DSM://order started: 5 objects",
                              "mheg_action: Add DSM://order 1: true",
                              "mheg_action: Add DSM://order 1: true",
                              "mheg_action: Deactivate DSM://order 2: true",
                              "mheg_action: Activate DSM://order 2: true",
                              // Only the current scene takes SendEvent.
                              "mheg_action: SendEvent DSM://order 0: false",
                          });
}

TEST_F(CraftedApplications, TimersStatusesCloneUnloadAndPreload) {
    expectRun("~//timers", {
                               "mheg_application: launch DSM://timers: requested",
                               "mheg_link: link DSM://timers 5 fires: event IsRunning source 0 data - (7 actions)",
                               "mheg_application: DSM://timers started: 6 objects",
                               "mheg_action: SetTimer DSM://timers 0: true",
                               "mheg_action: SetTimer DSM://timers 0: true",
                               "mheg_action: GetRunningStatus DSM://timers 1: true",
                               "mheg_action: GetAvailabilityStatus unresolved: false",
                               "mheg_action: Clone DSM://timers 1: true",
                               "mheg_action: Unload DSM://timers 888: true",
                               "mheg_action: Preload DSM://timers 1: false",
                               "mheg_link: link DSM://timers 6 fires: event TimerFired source 0 data 7 (2 actions)",
                               "mheg_action: Add DSM://timers 1: true",
                               "mheg_action: Quit DSM://timers 0: true",
                               "mheg_application: DSM://timers quits (Quit)",
                           });
}

TEST_F(CraftedApplications, StorePersistentInTheMemoryStoreIsReadBackByTheNextApplication) {
    expectRun("~//store", {
                              "mheg_application: launch DSM://store: requested",
                              "mheg_link: link DSM://store 4 fires: event IsRunning source 0 data - (2 actions)",
                              "mheg_application: DSM://store started: 4 objects",
                              "mheg_action: StorePersistent DSM://store 0: true",
                              "mheg_application: launch DSM://restore: requested",
                              "mheg_action: Launch DSM://restore 0: true",
                              "mheg_application: DSM://store quits",
                              "mheg_link: link DSM://restore 4 fires: event IsRunning source 0 data - (3 actions)",
                              "mheg_application: DSM://restore started: 5 objects",
                              "mheg_action: ReadPersistent DSM://restore 0: true",
                              "mheg_action: TestVariable DSM://restore 1: true",
                              "mheg_action: ReadPersistent DSM://restore 0: false",
                          });
}

// Stop of a Forked program whose completion is pending: IsStopped once (its link's effect before
// the next action), the fork's result and output untouched, and once the program's command has
// come back (a marker queued behind it on the resident programs' thread has) no AsynchStopped.
// A second Stop, Run of a program and Stop of a variable do nothing.
TEST_F(CraftedApplications, StopOfAForkedProgramDropsItsResultsAndRunIsNoProgramsAction) {
    expectRun("~//progstop", {
                                 "mheg_application: launch DSM://progstop: requested",
                                 "mheg_link: link DSM://progstop 9 fires: event IsRunning source 0 data - (7 actions)",
                                 "mheg_application: DSM://progstop started: 9 objects",
                                 "mheg_program: Fork GIS 1: succeeded (completion pending)",
                                 "mheg_action: Fork DSM://progstop 1: true",
                                 "mheg_link: link DSM://progstop 5 fires: event IsStopped source 1 data - (1 actions)",
                                 "mheg_action: Stop DSM://progstop 1: true",
                                 "mheg_action: Add DSM://progstop 4: true",
                                 "mheg_action: Stop DSM://progstop 1: false",
                                 "mheg_action: Run DSM://progstop 1: false",
                                 "mheg_action: Stop DSM://progstop 2: false",
                                 "mheg_action: TestVariable DSM://progstop 3: true",
                                 "mheg_link: link DSM://progstop 7 fires: event TestEvent source 3 data true (1 actions)",
                                 "mheg_action: Add DSM://progstop 4: true",
                                 "mheg_action: TestVariable DSM://progstop 2: true",
                                 "mheg_link: link DSM://progstop 8 fires: event TestEvent source 2 data true (1 actions)",
                                 "mheg_action: Add DSM://progstop 4: true",
                             });
    size_t from = tap.mark();
    std::atomic<bool> marked{false};
    onEngine([&] { ASSERT_TRUE(mheg::resident_program_thread.scheduleResidentProgram(new MarkerCommand(marked))); });
    ASSERT_TRUE(testsupport::waitFor([&] { return marked.load(); }));
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ(std::vector<std::string>{}, engineLines(from, tap.mark())) << tap.text(from);
}

// A second Fork of a program whose first still waits for its command is refused and leaves the
// first its result variable and output: the completion writes those of the first (its output no
// longer -5, its result true), the second's output stays -7 and its result false.
TEST_F(CraftedApplications, AForkOfAProgramStillRunningLeavesTheCallInProgressItsVariables) {
    expectRun("~//progbusy", {
                                 "mheg_application: launch DSM://progbusy: requested",
                                 "mheg_link: link DSM://progbusy 11 fires: event IsRunning source 0 data - (2 actions)",
                                 "mheg_application: DSM://progbusy started: 12 objects",
                                 "mheg_program: Fork GIS 1: succeeded (completion pending)",
                                 "mheg_action: Fork DSM://progbusy 1: true",
                                 "mheg_action: Fork DSM://progbusy 1: false",
                                 "mheg_link: link DSM://progbusy 6 fires: event AsynchStopped source 1 data 0 (4 actions)",
                                 "mheg_action: TestVariable DSM://progbusy 2: false",
                                 "mheg_link: link DSM://progbusy 7 fires: event TestEvent source 2 data false (1 actions)",
                                 "mheg_action: Add DSM://progbusy 12: true",
                                 "mheg_action: TestVariable DSM://progbusy 3: true",
                                 "mheg_link: link DSM://progbusy 8 fires: event TestEvent source 3 data true (1 actions)",
                                 "mheg_action: Add DSM://progbusy 12: true",
                                 "mheg_action: TestVariable DSM://progbusy 4: true",
                                 "mheg_link: link DSM://progbusy 9 fires: event TestEvent source 4 data true (1 actions)",
                                 "mheg_action: Add DSM://progbusy 12: true",
                                 "mheg_action: TestVariable DSM://progbusy 5: true",
                                 "mheg_link: link DSM://progbusy 10 fires: event TestEvent source 5 data true (1 actions)",
                                 "mheg_action: Add DSM://progbusy 12: true",
                             });
}

// A Called program stopped while the application waits for it (a scene's start-up actions run at
// once, even then): the wait ends, so the scene's link effect queued behind it runs; the call's
// result stays false and its output untouched.
TEST_F(CraftedApplications, StoppingACalledProgramEndsTheWaitAndThePendingActionsRun) {
    expectRun("~//callstop",
              {
                  "mheg_application: launch DSM://callstop: requested",
                  "mheg_link: link DSM://callstop 4 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_application: DSM://callstop started: 7 objects",
                  "mheg_scene: TransitionTo DSM://s/callstop.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/callstop.mhg 0: true",
                  "mheg_program: Call GIS 1: succeeded (completion pending)",
                  "mheg_action: Call DSM://callstop 1: true",
                  "mheg_action: Stop DSM://callstop 1: true",
                  "mheg_link: link DSM://s/callstop.mhg 2 fires: event IsRunning source 0 data - (4 actions)",
                  "mheg_scene: TransitionTo DSM://s/callstop.mhg: done (" + std::to_string((*files_)["/s/callstop.mhg"].size()) +
                      " bytes, 2 objects, register 4)",
                  "mheg_action: Add DSM://s/callstop.mhg 1: true",
                  "mheg_action: TestVariable DSM://callstop 2: true",
                  "mheg_link: link DSM://callstop 6 fires: event TestEvent source 2 data true (1 actions)",
                  "mheg_action: Add DSM://callstop 5: true",
                  "mheg_action: TestVariable DSM://callstop 3: true",
                  "mheg_link: link DSM://callstop 7 fires: event TestEvent source 3 data true (1 actions)",
                  "mheg_action: Add DSM://callstop 5: true",
                  "mheg_action: Quit DSM://callstop 0: true",
                  "mheg_application: DSM://callstop quits (Quit)",
              });
}

// A scene calls and forks the application's programs with references of its own: the Call's
// result and output are the scene's variables (both TestEvents fire), and the Fork's command,
// held on its thread until the scene has given way to the next, drops its results when the
// scene goes; the program still stops, and the application's link on its AsynchStopped runs.
TEST_F(CraftedApplications, ProgramsCalledFromASceneWriteTheScenesVariablesAndAForkOutlivingItsSceneDropsItsResults) {
    const std::string scene1 = "mheg_scene: TransitionTo DSM://s/pcall1.mhg: done (" + std::to_string((*files_)["/s/pcall1.mhg"].size()) +
                               " bytes, 5 objects, register 4)";
    const std::string scene2 = "mheg_scene: TransitionTo DSM://s/pcall2.mhg: done (" + std::to_string((*files_)["/s/pcall2.mhg"].size()) +
                               " bytes, 1 objects, register 4)";
    expectRunWithTheThreadHeld("~//pcall",
                               {
                                   "mheg_application: launch DSM://pcall: requested",
                                   "mheg_link: link DSM://pcall 5 fires: event IsRunning source 0 data - (1 actions)",
                                   "mheg_application: DSM://pcall started: 5 objects",
                                   "mheg_scene: TransitionTo DSM://s/pcall1.mhg: requested",
                                   "mheg_action: TransitionTo DSM://s/pcall1.mhg 0: true",
                                   "mheg_link: link DSM://s/pcall1.mhg 3 fires: event IsRunning source 0 data - (5 actions)",
                                   scene1,
                                   "mheg_program: Call GSL 1: succeeded",
                                   "mheg_action: Call DSM://pcall 1: true",
                                   "mheg_action: TestVariable DSM://s/pcall1.mhg 1: true",
                                   "mheg_link: link DSM://s/pcall1.mhg 4 fires: event TestEvent source 1 data true (1 actions)",
                                   "mheg_action: Add DSM://pcall 3: true",
                                   "mheg_action: TestVariable DSM://s/pcall1.mhg 2: true",
                                   "mheg_link: link DSM://s/pcall1.mhg 5 fires: event TestEvent source 2 data true (1 actions)",
                                   "mheg_action: Add DSM://pcall 3: true",
                                   "mheg_program: Fork GIS 2: succeeded (completion pending)",
                                   "mheg_action: Fork DSM://pcall 2: true",
                                   "mheg_scene: TransitionTo DSM://s/pcall2.mhg: requested",
                                   "mheg_action: TransitionTo DSM://s/pcall2.mhg 0: true",
                                   "mheg_program: Fork GIS 2: results dropped (DSM://s/pcall1.mhg has gone)",
                                   scene2,
                                   "mheg_link: link DSM://pcall 4 fires: event AsynchStopped source 2 data 0 (2 actions)",
                                   "mheg_action: Add DSM://pcall 3: true",
                                   "mheg_action: Quit DSM://pcall 0: true",
                                   "mheg_application: DSM://pcall quits (Quit)",
                               },
                               scene2);
}

// An application's Fork whose result variable is a scene's: the scene goes while the command is
// held on its thread, and the completion has no variable left to set (the scene's went with it);
// the program still stops and posts AsynchStopped.
TEST_F(CraftedApplications, AForkWhoseResultVariableWentWithItsSceneCompletesWithoutIt) {
    const std::string scene2 = "mheg_scene: TransitionTo DSM://s/pscene2.mhg: done (" + std::to_string((*files_)["/s/pscene2.mhg"].size()) +
                               " bytes, 1 objects, register 4)";
    expectRunWithTheThreadHeld("~//pscene",
                               {
                                   "mheg_application: launch DSM://pscene: requested",
                                   "mheg_link: link DSM://pscene 6 fires: event IsRunning source 0 data - (1 actions)",
                                   "mheg_application: DSM://pscene started: 6 objects",
                                   "mheg_scene: TransitionTo DSM://s/pscene1.mhg: requested",
                                   "mheg_action: TransitionTo DSM://s/pscene1.mhg 0: true",
                                   "mheg_link: link DSM://s/pscene1.mhg 2 fires: event IsRunning source 0 data - (2 actions)",
                                   "mheg_scene: TransitionTo DSM://s/pscene1.mhg: done (" + std::to_string((*files_)["/s/pscene1.mhg"].size()) +
                                       " bytes, 2 objects, register 4)",
                                   "mheg_action: TestVariable DSM://pscene 3: true",
                                   "mheg_link: link DSM://pscene 4 fires: event TestEvent source 3 data true (1 actions)",
                                   "mheg_program: Fork GIS 1: succeeded (completion pending)",
                                   "mheg_action: Fork DSM://pscene 1: true",
                                   "mheg_scene: TransitionTo DSM://s/pscene2.mhg: requested",
                                   "mheg_action: TransitionTo DSM://s/pscene2.mhg 0: true",
                                   scene2,
                                   "mheg_link: link DSM://pscene 5 fires: event AsynchStopped source 1 data 0 (1 actions)",
                                   "mheg_action: Quit DSM://pscene 0: true",
                                   "mheg_application: DSM://pscene quits (Quit)",
                               },
                               scene2);
}

// Once an application has quit the engine asks for the boot application search at once; once a
// boot application that does not decode has failed, it says so and asks only after a pause (the
// search would find the same file again at once).
TEST_F(CraftedApplications, TheBootSearchComesAgainAtOnceAfterAQuitAndAfterAPauseAfterABrokenBoot) {
    dsmcc.files.files["/broken"] = "not an application";
    const std::string search = "memory dsmcc: boot application search";
    const std::string paused = "mheg_event: the boot application did not start: the next search in 2000 ms";
    // The first of the lines in order after `at`, or npos.
    auto after = [&](size_t from, const std::string& line, size_t at) {
        std::string text = tap.text(from);
        return at == std::string::npos ? std::string::npos : text.find(line, at);
    };
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//spawned"));
    size_t quit = std::string::npos;
    ASSERT_TRUE(testsupport::waitFor([&] {
        quit = after(from, "mheg_application: DSM://spawned quits (Quit)", 0);
        return after(from, search, quit) != std::string::npos;
    }));
    EXPECT_EQ(std::string::npos, tap.text(from).find(paused, quit));
    ASSERT_TRUE(engineTookWhatWasQueued());

    from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//broken"));
    EXPECT_TRUE(testsupport::waitFor([&] {
        size_t failed = after(from, "mheg_application: DSM://broken not started: it does not decode", 0);
        return after(from, search, after(from, paused, failed)) != std::string::npos;
    })) << tap.text(from);
}

// The pause after a boot application that did not start is a timer, not a wait of the engine's
// thread: with the timers' clock held, the engine serves a message sent after the pause began and
// has not searched yet; only once the clock is moved on past the pause does the search come.
TEST_F(CraftedApplications, TheEngineServesMessagesWhileTheSearchAfterABrokenBootWaits) {
    dsmcc.files.files["/broken"] = "not an application";
    const std::string search = "memory dsmcc: boot application search";
    const std::string paused = "mheg_event: the boot application did not start: the next search in 2000 ms";
    struct HeldClock {
        HeldClock() { QuoltTimerHoldClock(true); }
        ~HeldClock() { QuoltTimerHoldClock(false); }
    } held;
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//broken"));
    ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(from).find(paused) != std::string::npos; })) << tap.text(from);
    ASSERT_TRUE(engineTookWhatWasQueued());
    size_t pause = tap.text(from).find(paused);
    EXPECT_EQ(std::string::npos, tap.text(from).find(search, pause)) << tap.text(from);
    ASSERT_TRUE(QuoltTimerAdvance(2000));
    EXPECT_TRUE(testsupport::waitFor([&] { return tap.text(from).find(search, pause) != std::string::npos; })) << tap.text(from);
}

// A boot application's file that comes while no application runs: a message taken before it
// (here a command queued behind the auto-boot, as a key or a program's late completion would be)
// neither loses it nor leaves its application behind, so the application starts.
TEST_F(CraftedApplications, AMessageBeforeTheBootApplicationsFileLosesNeitherTheFileNorTheApplication) {
    struct Noop : AnyCommand {
        void execute() override {}
    };
    // At the search after "/spawned" has quit (the engine asks for its file before it starts it,
    // and from then on searches no more until it has quit). Shared with the hook, which the
    // engine may still run once the test's body has returned.
    auto armed = std::make_shared<std::atomic<bool>>(true);
    dsmcc.onSearch([this, armed] {
        if (!dsmcc.files.wasOpened("/spawned") || !armed->exchange(false)) return;
        // The carousel's auto-boot, and a message behind it, both queued before the engine takes
        // the auto-boot: the application's file is queued behind that message.
        EXPECT_TRUE(MHEGEmulator_ApplicationStart("~//timers"));
        auto* command = new Noop();
        ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(command), 0}};
        if (!MHEG_PostTransitionMsg(message)) delete command;
    });
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//spawned"));
    EXPECT_TRUE(testsupport::waitFor([&] { return tap.text(from).find("mheg_application: DSM://timers started: ") != std::string::npos; }))
        << tap.text(from);
    EXPECT_EQ(std::string::npos, tap.text(from).find("the boot application did not start")) << tap.text(from);
    ASSERT_TRUE(engineTookWhatWasQueued());
}

// The application's end (a new service, say) taken while the boot application's file is still
// on its way ends that launch too: the file then finds no application, and the engine, idle, goes
// on to search for the boot application again (after the pause of a boot that did not start).
TEST_F(CraftedApplications, TheApplicationsEndWhileTheBootApplicationsFileIsOnItsWayLetsTheSearchComeAgain) {
    auto armed = std::make_shared<std::atomic<bool>>(true);
    dsmcc.onSearch([this, armed] {
        if (!dsmcc.files.wasOpened("/spawned") || !armed->exchange(false)) return;
        EXPECT_TRUE(MHEGEmulator_ApplicationStart("~//timers"));
        EXPECT_EQ(1, MHEG_TerminateApplication(false, false));
    });
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//spawned"));
    const std::string launched = "mheg_application: launch DSM://timers: requested";
    const std::string search = "memory dsmcc: boot application search";
    EXPECT_TRUE(testsupport::waitFor([&] {
        std::string text = tap.text(from);
        size_t at = text.find(launched);
        return at != std::string::npos && text.find(search, at) != std::string::npos;
    })) << tap.text(from);
    EXPECT_EQ(std::string::npos, tap.text(from).find("mheg_application: DSM://timers started: ")) << tap.text(from);
}

// "pst://" names of 1 to 8 characters, files of at most 100 bytes of data, one file per service:
// the service's last write replaces its earlier files, and the next application reads the last
// one back (each comparison that holds fires its TestEvent link).
TEST_F(CraftedApplications, StorePersistentOnTheDriveKeepsTheLengthRulesAndIsReadBackByTheNextApplication) {
    expectRun("~//pststore", {
                                 "mheg_application: launch DSM://pststore: requested",
                                 "mheg_link: link DSM://pststore 6 fires: event IsRunning source 0 data - (8 actions)",
                                 "mheg_application: DSM://pststore started: 6 objects",
                                 "mheg_action: StorePersistent DSM://pststore 0: false",  // "pst://": no name
                                 "mheg_action: StorePersistent DSM://pststore 0: false",  // nine characters
                                 "mheg_action: StorePersistent DSM://pststore 0: true",   // eight
                                 "mheg_action: StorePersistent DSM://pststore 0: false",  // 101 bytes of data
                                 "mheg_action: StorePersistent DSM://pststore 0: true",   // 100
                                 "mheg_action: StorePersistent DSM://pststore 0: true",
                                 "mheg_action: TestVariable DSM://pststore 3: true",
                                 "mheg_application: launch DSM://pstread: requested",
                                 "mheg_action: Launch DSM://pstread 0: true",
                                 "mheg_application: DSM://pststore quits",
                                 "mheg_link: link DSM://pstread 5 fires: event IsRunning source 0 data - (6 actions)",
                                 "mheg_application: DSM://pstread started: 9 objects",
                                 "mheg_action: ReadPersistent DSM://pstread 0: true",
                                 "mheg_action: TestVariable DSM://pstread 1: true",
                                 "mheg_link: link DSM://pstread 7 fires: event TestEvent source 1 data true (1 actions)",
                                 "mheg_action: Add DSM://pstread 6: true",
                                 "mheg_action: TestVariable DSM://pstread 2: true",
                                 "mheg_link: link DSM://pstread 8 fires: event TestEvent source 2 data true (1 actions)",
                                 "mheg_action: Add DSM://pstread 6: true",
                                 // Erased by the later write of the same service: the variable keeps its text.
                                 "mheg_action: ReadPersistent DSM://pstread 0: false",
                                 "mheg_action: TestVariable DSM://pstread 4: true",
                                 "mheg_link: link DSM://pstread 9 fires: event TestEvent source 4 data true (1 actions)",
                                 "mheg_action: Add DSM://pstread 6: true",
                                 "mheg_action: ReadPersistent DSM://pstread 0: false",
                             });
    // One file is left: the header (version 1, the name, the service's index, the data's length)
    // and the stored layout of the integer and the text.
    std::string file = pstFile("crafted");
    ASSERT_EQ(20u + 4 + 4 + 12, file.size());
    EXPECT_EQ(1, file[0]);
    EXPECT_EQ(std::string("crafted\0\0", 9), file.substr(1, 9));
    EXPECT_EQ(std::string("\x14\0\0\0", 4), file.substr(16, 4));
    EXPECT_EQ(std::string("\x07\0\0\0\x0c\0\0\0on the drive", 20), file.substr(20));
    EXPECT_EQ("", pstFile("abcdefgh"));
    EXPECT_EQ("", pstFile("full"));
}

// A scene's link stores its application's variables: the shared ones still run after the
// transition, the others were deactivated by it, so the second store fails.
TEST_F(CraftedApplications, AScenesLinkStoresItsApplicationsSharedVariablesOnTheDrive) {
    expectRun("~//pstscene", {
                                 "mheg_application: launch DSM://pstscene: requested",
                                 "mheg_link: link DSM://pstscene 3 fires: event IsRunning source 0 data - (1 actions)",
                                 "mheg_application: DSM://pstscene started: 4 objects",
                                 "mheg_scene: TransitionTo DSM://s/pst.mhg: requested",
                                 "mheg_action: TransitionTo DSM://s/pst.mhg 0: true",
                                 "mheg_link: link DSM://s/pst.mhg 1 fires: event IsRunning source 0 data - (3 actions)",
                                 "mheg_scene: TransitionTo DSM://s/pst.mhg: done (" + std::to_string((*files_)["/s/pst.mhg"].size()) +
                                     " bytes, 1 objects, register 4)",
                                 "mheg_action: StorePersistent DSM://pstscene 0: true",
                                 "mheg_action: StorePersistent DSM://pstscene 0: false",
                                 "mheg_action: Quit DSM://pstscene 0: true",
                                 "mheg_application: DSM://pstscene quits (Quit)",
                             });
    EXPECT_EQ(std::string("from the scene"), pstFile("scene").substr(24));
}

TEST_F(CraftedApplications, CallAndForkOfResidentProgramsAndEngineSupport) {
    expectRun("~//programs", {
                                 "mheg_application: launch DSM://programs: requested",
                                 "mheg_link: link DSM://programs 10 fires: event IsRunning source 0 data - (8 actions)",
                                 "mheg_application: DSM://programs started: 11 objects",
                                 "mheg_program: Call GSL 1: succeeded",
                                 "mheg_action: Call DSM://programs 1: true",
                                 "mheg_program: Call GetDayOfWeek 2: succeeded",
                                 "mheg_action: Call DSM://programs 2: true",
                                 // CI_SendMessage may only be called; a call with too few parameters fails its check.
                                 "mheg_action: Fork DSM://programs 3: false",
                                 "mheg_action: Call DSM://programs 1: true",
                                 // GetICStatus answers on the resident-program thread; the actions after it wait.
                                 "mheg_program: Call GIS 9: succeeded (completion pending)",
                                 "mheg_action: Call DSM://programs 9: true",
                                 "mheg_action: GetEngineSupport DSM://programs 0: true",
                                 "mheg_action: GetEngineSupport DSM://programs 0: true",
                                 "mheg_program: Fork GetDayOfWeek 2: succeeded",
                                 "mheg_action: Fork DSM://programs 2: true",
                                 // 1970-01-02 was a Friday: the fork's output is 5 when AsynchStopped comes.
                                 "mheg_link: link DSM://programs 11 fires: event AsynchStopped source 2 data 0 (1 actions)",
                                 "mheg_action: TestVariable DSM://programs 6: true",
                             });
}

TEST_F(CraftedApplications, LinksAtTheirEdges) {
    expectRun("~//linkedges",
              {
                  "mheg_application: launch DSM://linkedges: requested",
                  "mheg_link: link DSM://linkedges 3 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_application: DSM://linkedges started: 5 objects",
                  "mheg_scene: TransitionTo DSM://s/linkedges.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/linkedges.mhg 0: true",
                  "mheg_link: link DSM://s/linkedges.mhg 2 fires: event IsRunning source 0 data - (6 actions)",
                  "mheg_scene: TransitionTo DSM://s/linkedges.mhg: done (" + std::to_string((*files_)["/s/linkedges.mhg"].size()) +
                      " bytes, 5 objects, register 4)",
                  // The scene's variable: links 4 and 5 (not 3); 5, activated later, runs first.
                  "mheg_action: TestVariable DSM://s/linkedges.mhg 1: true",
                  "mheg_link: link DSM://s/linkedges.mhg 4 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_link: link DSM://s/linkedges.mhg 5 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_action: Add DSM://linkedges 5: true",
                  "mheg_action: Add DSM://linkedges 4: true",
                  // The application's variable 1: link 3 alone.
                  "mheg_action: TestVariable DSM://linkedges 1: true",
                  "mheg_link: link DSM://s/linkedges.mhg 3 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_action: Add DSM://linkedges 2: true",
                  "mheg_action: Deactivate DSM://s/linkedges.mhg 4: true",
                  "mheg_action: TestVariable DSM://s/linkedges.mhg 1: true",
                  "mheg_link: link DSM://s/linkedges.mhg 5 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_action: Add DSM://linkedges 5: true",
                  // Activated again, 4 is the later-activated one.
                  "mheg_action: Activate DSM://s/linkedges.mhg 4: true",
                  "mheg_action: TestVariable DSM://s/linkedges.mhg 1: true",
                  "mheg_link: link DSM://s/linkedges.mhg 5 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_link: link DSM://s/linkedges.mhg 4 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_action: Add DSM://linkedges 4: true",
                  "mheg_action: Add DSM://linkedges 5: true",
              });
}

TEST_F(CraftedApplications, TheApplicationsAndTheScenesActionsAtTheirEdges) {
    expectRun("~//edges",
              {
                  "mheg_application: launch DSM://edges: requested",
                  "mheg_link: link DSM://edges 3 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_application: DSM://edges started: 3 objects",
                  "mheg_scene: TransitionTo DSM://s/edges.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/edges.mhg 0: true",
                  "mheg_link: link DSM://s/edges.mhg 2 fires: event IsRunning source 0 data - (11 actions)",
                  "mheg_scene: TransitionTo DSM://s/edges.mhg: done (" + std::to_string((*files_)["/s/edges.mhg"].size()) +
                      " bytes, 4 objects, register 4)",
                  "mheg_action: UnlockScreen DSM://edges 0: true",
                  "mheg_action: SetVariable DSM://edges 1: true",
                  // The empty feature leaves the answer true.
                  "mheg_action: GetEngineSupport DSM://edges 0: false",
                  "mheg_action: TestVariable DSM://edges 1: true",
                  // The running application, the current scene: nothing (no request).
                  "mheg_action: Launch DSM://edges 0: false",
                  "mheg_action: TransitionTo DSM://s/edges.mhg 0: false",
                  // UserInput is queued; TestEvent is handled at once (its link fires inside the
                  // action, and its effect runs before the action's siblings).
                  "mheg_action: SendEvent DSM://s/edges.mhg 0: true",
                  "mheg_link: link DSM://s/edges.mhg 3 fires: event TestEvent source 1 data true (1 actions)",
                  "mheg_action: SendEvent DSM://s/edges.mhg 0: true",
                  "mheg_action: Add DSM://s/edges.mhg 1: true",
                  // Integer data for TestEvent; UserInput from a variable.
                  "mheg_action: SendEvent DSM://s/edges.mhg 0: false",
                  "mheg_action: SendEvent DSM://s/edges.mhg 0: false",
                  "mheg_action: Add DSM://s/edges.mhg 1: true",
                  "mheg_link: link DSM://s/edges.mhg 4 fires: event UserInput source 0 data 5 (1 actions)",
                  "mheg_action: Add DSM://s/edges.mhg 1: true",
              });
}

TEST_F(CraftedApplications, TimersAndStartUpActionsAtTheirEdges) {
    std::vector<std::string> expected = {
        "mheg_application: launch DSM://timers33: requested",
        // Of the start-up actions only the Add runs.
        "mheg_action: Add DSM://timers33 1: true",
        "mheg_link: link DSM://timers33 2 fires: event IsRunning source 0 data - (35 actions)",
        "mheg_application: DSM://timers33 started: 4 objects",
    };
    // Timer 77 stopped (none), 1 to 32 for a minute, 33 (no entry left), 1 again for 5 ms.
    for (int i = 0; i < 35; ++i) expected.push_back("mheg_action: SetTimer DSM://timers33 0: true");
    // Timer 33, had it started, would have fired first.
    expected.push_back("mheg_link: link DSM://timers33 3 fires: event TimerFired source 0 data 1 (1 actions)");
    expected.push_back("mheg_action: Quit DSM://timers33 0: true");
    expected.push_back("mheg_application: DSM://timers33 quits (Quit)");
    expectRun("~//timers33", expected);
}

TEST_F(CraftedApplications, VariablesAtTheirEdges) {
    expectRun("~//variables", {
                                  "mheg_application: launch DSM://variables: requested",
                                  "mheg_link: link DSM://variables 7 fires: event IsRunning source 0 data - (23 actions)",
                                  "mheg_application: DSM://variables started: 7 objects",
                                  // "-", "abc" and "+5" are no integers: 10 stays.
                                  "mheg_action: SetVariable DSM://variables 1: false",
                                  "mheg_action: SetVariable DSM://variables 1: false",
                                  "mheg_action: SetVariable DSM://variables 1: false",
                                  "mheg_action: TestVariable DSM://variables 1: true",
                                  // 42 as "42", then the boolean variable as "true".
                                  "mheg_action: SetVariable DSM://variables 6: true",
                                  "mheg_action: TestVariable DSM://variables 6: true",
                                  "mheg_action: SetVariable DSM://variables 6: true",
                                  "mheg_action: TestVariable DSM://variables 6: true",
                                  // "ABC" is not "abc"; "DSM://A" is "dsm://a".
                                  "mheg_action: TestVariable DSM://variables 2: false",
                                  "mheg_action: TestVariable DSM://variables 3: true",
                                  // Operator 7, and a boolean against an integer.
                                  "mheg_action: TestVariable DSM://variables 1: false",
                                  "mheg_action: TestVariable DSM://variables 1: false",
                                  // -7 modulo 2 is -1, -7 / 2 is -3, modulo 0 fails and keeps -3.
                                  "mheg_action: SetVariable DSM://variables 5: true",
                                  "mheg_action: Modulo DSM://variables 5: true",
                                  "mheg_action: TestVariable DSM://variables 5: true",
                                  "mheg_action: SetVariable DSM://variables 5: true",
                                  "mheg_action: Divide DSM://variables 5: true",
                                  "mheg_action: TestVariable DSM://variables 5: true",
                                  "mheg_action: Modulo DSM://variables 5: false",
                                  "mheg_action: TestVariable DSM://variables 5: true",
                                  // 0 plus the boolean variable's true is 255.
                                  "mheg_action: SetVariable DSM://variables 5: true",
                                  "mheg_action: Add DSM://variables 5: true",
                                  "mheg_action: TestVariable DSM://variables 5: true",
                              });
}

TEST_F(CraftedApplications, DispatchAtItsEdges) {
    expectRun("~//dispatch",
              {
                  "mheg_application: launch DSM://dispatch: requested",
                  "mheg_link: link DSM://dispatch 5 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_application: DSM://dispatch started: 8 objects",
                  "mheg_scene: TransitionTo DSM://s/dispatch.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/dispatch.mhg 0: true",
                  "mheg_link: link DSM://s/dispatch.mhg 1 fires: event IsRunning source 0 data - (14 actions)",
                  "mheg_scene: TransitionTo DSM://s/dispatch.mhg: done (" + std::to_string((*files_)["/s/dispatch.mhg"].size()) +
                      " bytes, 1 objects, register 4)",
                  // Through variable 1: first variable 2, then, once 1 names it, variable 4.
                  "mheg_action: Add DSM://dispatch 2: true",
                  "mheg_action: SetVariable DSM://dispatch 1: true",
                  "mheg_action: Add DSM://dispatch 4: true",
                  "mheg_action: TestVariable DSM://dispatch 2: true",
                  "mheg_link: link DSM://dispatch 6 fires: event TestEvent source 2 data true (1 actions)",
                  "mheg_action: Add DSM://dispatch 8: true",
                  "mheg_action: TestVariable DSM://dispatch 4: true",
                  "mheg_link: link DSM://dispatch 7 fires: event TestEvent source 4 data true (1 actions)",
                  "mheg_action: Add DSM://dispatch 8: true",
                  "mheg_action: Quit DSM://s/dispatch.mhg 0: false",
                  "mheg_action: SetCursorShape DSM://s/dispatch.mhg 0: false",
                  "mheg_action: Select DSM://s/dispatch.mhg 0: false",
                  "mheg_action: Toggle DSM://s/dispatch.mhg 0: false",
                  "mheg_action: SetInputMask DSM://s/dispatch.mhg 0: false",
                  // 103,679 doubled, then 207,359, then 207,360: refused, and the application quits.
                  "mheg_action: Append DSM://dispatch 3: true",
                  "mheg_action: Append DSM://dispatch 3: true",
                  "mheg_action: Append DSM://dispatch 3: false",
                  "mheg_application: DSM://dispatch quits",
              });
}

TEST_F(CraftedApplications, TheResidentLibraryAtItsEdges) {
    std::vector<std::string> expected = {
        "mheg_application: launch DSM://library: requested",
        "mheg_link: link DSM://library 30 fires: event IsRunning source 0 data - (18 actions)",
        "mheg_application: DSM://library started: 14 objects",
    };
    const std::vector<ProgramCall> calls = {
        {"SSS", 1, {10}},           // "a" in "": -1
        {"Rnd", 2, {10}},           // Random(0): 1
        {"Rnd", 2, {10}},           // Random(-5): 1
        {"Rnd", 2, {10, 10}},       // Random(6): at least 1, at most 6
        {"BSI", 3, {20, 11, 14}},   // index 9999: succeeded, the outputs still -3
        {"GDA", 4, {10}},           // no display settings: 1
        {"CCR", 5, {20, 15}},       // a directory: succeeded, not available
    };
    appendCalls("DSM://library", calls, expected);
    expectRun("~//library", expected);
}

TEST_F(CraftedApplications, TheProgramLookupAndTheParameterCheck) {
    expectRun("~//progrules", {
                                   "mheg_application: launch DSM://progrules: requested",
                                   "mheg_link: link DSM://progrules 21 fires: event IsRunning source 0 data - (18 actions)",
                                   "mheg_application: DSM://progrules started: 13 objects",
                                   // "gcd" and "GC" are found nowhere: no program runs, the result is false.
                                   "mheg_action: Call DSM://progrules 1: true",
                                   "mheg_action: TestVariable DSM://progrules 10: false",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data false (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   "mheg_action: Call DSM://progrules 2: true",
                                   "mheg_action: TestVariable DSM://progrules 10: false",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data false (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   // "DBG", by its short name, runs.
                                   "mheg_program: Call DBG 3: succeeded",
                                   "mheg_action: Call DSM://progrules 3: true",
                                   "mheg_action: TestVariable DSM://progrules 10: true",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data true (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   // Rnd's output given as a plain integer fails the check.
                                   "mheg_action: Call DSM://progrules 4: true",
                                   "mheg_action: TestVariable DSM://progrules 10: false",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data false (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   // A Fork of CIS is refused and leaves the result as it was (true); its Call runs.
                                   "mheg_action: SetVariable DSM://progrules 10: true",
                                   "mheg_action: Fork DSM://progrules 5: false",
                                   "mheg_action: TestVariable DSM://progrules 10: true",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data true (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   "mheg_program: Call CIS 5: succeeded",
                                   "mheg_action: Call DSM://progrules 5: true",
                                   "mheg_action: TestVariable DSM://progrules 10: true",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data true (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   // ApplicationLaunch with three parameters, then with one: both fail, the output stays true.
                                   "mheg_program: Call ApL 6: failed",
                                   "mheg_action: Call DSM://progrules 6: true",
                                   "mheg_action: TestVariable DSM://progrules 10: false",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data false (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   "mheg_program: Call ApL 6: failed",
                                   "mheg_action: Call DSM://progrules 6: true",
                                   "mheg_action: TestVariable DSM://progrules 10: false",
                                   "mheg_link: link DSM://progrules 20 fires: event TestEvent source 10 data false (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                                   "mheg_action: TestVariable DSM://progrules 13: true",
                                   "mheg_link: link DSM://progrules 22 fires: event TestEvent source 13 data true (1 actions)",
                                   "mheg_action: Add DSM://progrules 11: true",
                               });
}

TEST_F(CraftedApplications, ScenesTransitionsKeyLinksAndTheirRegister) {
    const std::string one = std::to_string((*files_)["/s/one.mhg"].size());
    const std::string two = std::to_string((*files_)["/s/two.mhg"].size());
    expectRun("~//scenes",
              {
                  "mheg_application: launch DSM://scenes: requested",
                  "mheg_link: link DSM://scenes 2 fires: event IsRunning source 0 data - (5 actions)",
                  "mheg_application: DSM://scenes started: 2 objects",
                  // A scene that cannot be requested leaves the application's items running.
                  "mheg_scene: TransitionTo DSM://s/missing.mhg: not requested",
                  "mheg_action: TransitionTo DSM://s/missing.mhg 0: false",
                  "mheg_action: SetVariable DSM://scenes 1: true",
                  "mheg_action: LockScreen DSM://scenes 0: true",
                  "mheg_action: UnlockScreen DSM://scenes 0: true",
                  "mheg_scene: TransitionTo DSM://s/one.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/one.mhg 0: true",
                  "mheg_link: link DSM://s/one.mhg 4 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_scene: TransitionTo DSM://s/one.mhg: done (" + one + " bytes, 4 objects, register 4)",
                  "mheg_action: SendEvent DSM://s/one.mhg 0: true",
                  "mheg_link: link DSM://s/one.mhg 2 fires: event UserInput source 0 data 15 (1 actions)",
                  "mheg_action: Add DSM://s/one.mhg 1: true",
                  // A key no link takes.
                  "mheg_event: key 3: no link takes it",
                  // Cancel: the transition drops the rest of its effect.
                  "mheg_link: link DSM://s/one.mhg 3 fires: event UserInput source 0 data 16 (3 actions)",
                  "mheg_action: SetInputRegister DSM://s/one.mhg 0: true",
                  "mheg_scene: TransitionTo DSM://s/two.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/two.mhg 0: true",
                  "mheg_link: link DSM://s/two.mhg 1 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_scene: TransitionTo DSM://s/two.mhg: done (" + two + " bytes, 2 objects, register 4)",
                  "mheg_scene: TransitionTo DSM://s/missing.mhg: not requested",
                  "mheg_action: TransitionTo DSM://s/missing.mhg 0: false",
                  "mheg_link: link DSM://s/two.mhg 2 fires: event UserInput source 0 data 1 (1 actions)",
                  "mheg_action: Quit DSM://scenes 0: true",
                  "mheg_application: DSM://scenes quits (Quit)",
              },
              [this] {
                  size_t at = tap.mark();
                  ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(0).find("mheg_action: Add DSM://s/one.mhg 1: true") != std::string::npos; }));
                  (void)at;
                  key(3);
                  ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(0).find("mheg_event: key 3: no link takes it") != std::string::npos; }));
                  key(16);
                  // Scene two's own failed transition, after it is done.
                  ASSERT_TRUE(testsupport::waitFor([&] {
                      std::string text = tap.text(0);
                      size_t done = text.find("TransitionTo DSM://s/two.mhg: done");
                      return done != std::string::npos && text.find("missing.mhg: not requested", done) != std::string::npos;
                  }));
                  key(1);
              });
}

TEST_F(CraftedApplications, SpawnRunsTheCallersCloseDownAndTheCallerComesBackRestarted) {
    expectRun("~//caller", {
                               "mheg_application: launch DSM://caller: requested",
                               "mheg_link: link DSM://caller 2 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://caller started: 3 objects",
                               "mheg_application: spawn DSM://spawned: requested",
                               "mheg_action: Spawn DSM://spawned 0: true",
                               "mheg_action: Add DSM://caller 1: true",
                               "mheg_application: DSM://caller quits",
                               "mheg_link: link DSM://spawned 1 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://spawned started: 1 objects",
                               "mheg_action: Quit DSM://spawned 0: true",
                               "mheg_application: DSM://spawned quits (Quit)",
                               "mheg_application: launch DSM://caller: requested",
                               "mheg_action: Deactivate DSM://caller 2: true",
                               "mheg_action: Activate DSM://caller 3: true",
                               "mheg_link: link DSM://caller 3 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://caller started: 3 objects",
                               "mheg_action: Quit DSM://caller 0: true",
                               "mheg_application: DSM://caller quits (Quit)",
                           });
}

// The stack holds nine applications: spawn0 to spawn8 are kept, spawn9's Spawn launches spawn10,
// and the Quits then come back down the stack from spawn8 to spawn0.
TEST_F(CraftedApplications, SpawnWithTheApplicationStackFullLaunchesInstead) {
    auto name = [](int n) { return "DSM://spawn" + std::to_string(n); };
    std::vector<std::string> expected = {"mheg_application: launch " + name(0) + ": requested"};
    for (int n = 0; n <= 9; ++n) {
        expected.push_back("mheg_link: link " + name(n) + " 2 fires: event IsRunning source 0 data - (1 actions)");
        expected.push_back("mheg_application: " + name(n) + " started: 3 objects");
        if (n < 9) {
            expected.push_back("mheg_application: spawn " + name(n + 1) + ": requested");
            expected.push_back("mheg_action: Spawn " + name(n + 1) + " 0: true");
            expected.push_back("mheg_action: Add " + name(n) + " 1: true");
        } else {
            // Full: launched; spawn9 runs no on-spawn-close-down actions.
            expected.push_back("mheg_application: launch " + name(n + 1) + ": requested");
            expected.push_back("mheg_action: Spawn " + name(n + 1) + " 0: true");
        }
        expected.push_back("mheg_application: " + name(n) + " quits");
    }
    expected.push_back("mheg_link: link " + name(10) + " 1 fires: event IsRunning source 0 data - (1 actions)");
    expected.push_back("mheg_application: " + name(10) + " started: 1 objects");
    expected.push_back("mheg_action: Quit " + name(10) + " 0: true");
    expected.push_back("mheg_application: " + name(10) + " quits (Quit)");
    for (int n = 8; n >= 0; --n) {
        expected.push_back("mheg_application: launch " + name(n) + ": requested");
        expected.push_back("mheg_action: Deactivate " + name(n) + " 2: true");
        expected.push_back("mheg_action: Activate " + name(n) + " 3: true");
        expected.push_back("mheg_link: link " + name(n) + " 3 fires: event IsRunning source 0 data - (1 actions)");
        expected.push_back("mheg_application: " + name(n) + " started: 3 objects");
        expected.push_back("mheg_action: Quit " + name(n) + " 0: true");
        expected.push_back("mheg_application: " + name(n) + " quits (Quit)");
    }
    expectRun("~//spawn0", expected);
}

TEST_F(CraftedApplications, OctetStringLinkConditions) {
    expectRun("~//octets",
              {
                  "mheg_application: launch DSM://octets: requested",
                  "mheg_link: link DSM://octets 1 fires: event IsRunning source 0 data - (1 actions)",
                  "mheg_application: DSM://octets started: 1 objects",
                  "mheg_scene: TransitionTo DSM://s/octets.mhg: requested",
                  "mheg_action: TransitionTo DSM://s/octets.mhg 0: true",
                  "mheg_link: link DSM://s/octets.mhg 6 fires: event IsRunning source 0 data - (6 actions)",
                  "mheg_scene: TransitionTo DSM://s/octets.mhg: done (" + std::to_string((*files_)["/s/octets.mhg"].size()) +
                      " bytes, 6 objects, register 4)",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  "mheg_action: SendEvent DSM://s/octets.mhg 0: true",
                  // AnchorFired is queued: the events come in order once the link's actions are done.
                  // "": the empty condition and the one without data (the links are named in the
                  // order of their activation; their effects run the other way round).
                  "mheg_link: link DSM://s/octets.mhg 2 fires: event AnchorFired source 1 data \"\" (1 actions)",
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data \"\" (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_link: link DSM://s/octets.mhg 3 fires: event AnchorFired source 1 data \"ab\" (1 actions)",
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data \"ab\" (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  // "a", "abc" and "AB": the link without data alone.
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data \"a\" (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data \"abc\" (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data \"AB\" (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  // No data: all three.
                  "mheg_link: link DSM://s/octets.mhg 2 fires: event AnchorFired source 1 data - (1 actions)",
                  "mheg_link: link DSM://s/octets.mhg 3 fires: event AnchorFired source 1 data - (1 actions)",
                  "mheg_link: link DSM://s/octets.mhg 4 fires: event AnchorFired source 1 data - (1 actions)",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
                  "mheg_action: Add DSM://s/octets.mhg 5: true",
              });
    int total = -1;
    onEngine([&] {
        Scene* scene = Scene::CurrentScene();
        auto* variable = scene != nullptr ? dynamic_cast<IntegerVariable*>(scene->findObject(5)) : nullptr;
        if (variable != nullptr) total = variable->value();
    });
    EXPECT_EQ(1 + 100 + 10 + 100 + 3 * 100 + 111, total);
}

TEST_F(CraftedApplications, IngredientContentAtItsEdges) {
    expectRun("~//ingredients",
              {
                  "mheg_application: launch DSM://ingredients: requested",
                  "mheg_link: link DSM://ingredients 11 fires: event IsRunning source 0 data - (5 actions)",
                  "mheg_application: DSM://ingredients started: 11 objects",
                  "mheg_action: Preload DSM://ingredients 1: false",
                  "mheg_action: Clone DSM://ingredients 4: true",
                  "mheg_action: GetAvailabilityStatus DSM://ingredients 888: true",
                  "mheg_action: Unload DSM://ingredients 888: true",
                  // The clone is gone: its reference names nothing.
                  "mheg_action: GetAvailabilityStatus unresolved: false",
                  // Text 3's missing file; text 2's blank reference says nothing.
                  "mheg_link: link DSM://ingredients 10 fires: event EngineEvent source 0 data 3 (1 actions)",
                  "mheg_action: Add DSM://ingredients 7: true",
                  // Text 1's file of no bytes is content.
                  "mheg_link: link DSM://ingredients 8 fires: event ContentAvailable source 1 data 0 (1 actions)",
                  "mheg_action: Add DSM://ingredients 7: true",
              });
}

// A text of content hook 11 is never made (its Run is unresolved); GetTextContent copies the
// content into an octet-string variable (whose TestEvent link appends "!"), refuses an integer
// variable, and the variable keeps its value once the text is unloaded; a font name nobody has
// falls back to the built-in font, a font reference to a variable fails; SetBoxSize refuses a
// negative size.
TEST_F(CraftedApplications, TextContentColoursFontsAndGeometry) {
    expectRun("~//texts", {
                              "mheg_application: launch DSM://texts: requested",
                              "mheg_link: link DSM://texts 10 fires: event IsRunning source 0 data - (23 actions)",
                              "mheg_application: DSM://texts started: 9 objects",
                              "mheg_action: GetTextContent DSM://texts 1: true",
                              "mheg_action: TestVariable DSM://texts 3: true",
                              "mheg_link: link DSM://texts 11 fires: event TestEvent source 3 data true (1 actions)",
                              "mheg_action: Append DSM://texts 3: true",
                              "mheg_action: GetTextContent DSM://texts 1: false",
                              "mheg_action: GetTextData DSM://texts 1: true",
                              "mheg_action: SetTextColour DSM://texts 1: true",
                              "mheg_action: SetBackgroundColour DSM://texts 1: true",
                              "mheg_action: SetFontAttributes DSM://texts 1: true",
                              "mheg_action: SetFontRef DSM://texts 1: true",
                              "mheg_action: SetFontRef DSM://texts 1: false",
                              "mheg_action: SetPosition DSM://texts 1: true",
                              "mheg_action: GetPosition DSM://texts 1: true",
                              "mheg_action: TestVariable DSM://texts 4: true",
                              "mheg_link: link DSM://texts 12 fires: event TestEvent source 4 data true (1 actions)",
                              "mheg_action: Add DSM://texts 4: true",
                              "mheg_action: SetBoxSize DSM://texts 1: false",
                              "mheg_action: SetBoxSize DSM://texts 1: true",
                              "mheg_action: SetBoxSize DSM://texts 1: true",
                              "mheg_action: GetBoxSize DSM://texts 1: true",
                              "mheg_action: TestVariable DSM://texts 5: true",
                              "mheg_link: link DSM://texts 13 fires: event TestEvent source 5 data true (1 actions)",
                              "mheg_action: Add DSM://texts 5: true",
                              "mheg_action: Stop DSM://texts 1: true",
                              "mheg_action: Unload DSM://texts 1: true",
                              "mheg_action: TestVariable DSM://texts 3: true",
                              "mheg_link: link DSM://texts 11 fires: event TestEvent source 3 data true (1 actions)",
                              "mheg_action: Append DSM://texts 3: true",
                              "mheg_action: GetTextContent DSM://texts 1: false",
                              "mheg_action: Run unresolved: false",
                              "mheg_action: Quit DSM://texts 0: true",
                              "mheg_application: DSM://texts quits (Quit)",
                          });
}

// A canvas drawn at the ends of the integers: ovals and an arc centred past the largest integer
// draw (nothing shows), an arc whose end angle lies past it is refused, and the canvas draws on.
TEST_F(CraftedApplications, CanvasDrawingAtTheEndsOfTheIntegers) {
    expectRun("~//canvas-ends", {
                                    "mheg_application: launch DSM://canvas-ends: requested",
                                    "mheg_link: link DSM://canvas-ends 10 fires: event IsRunning source 0 data - (5 actions)",
                                    "mheg_application: DSM://canvas-ends started: 2 objects",
                                    "mheg_action: DrawOval DSM://canvas-ends 1: true",
                                    "mheg_action: DrawOval DSM://canvas-ends 1: true",
                                    "mheg_action: DrawArc DSM://canvas-ends 1: true",
                                    "mheg_action: DrawArc DSM://canvas-ends 1: false",
                                    "mheg_action: DrawOval DSM://canvas-ends 1: true",
                                });
}

// A line from the canvas to the far end of the integers is drawn where it crosses the canvas: it is
// not walked point by point out to its far end, and its bounds do not overflow.
TEST_F(CraftedApplications, CanvasLineToTheFarEndOfTheIntegers) {
    expectRun("~//canvas-far-line", {
                                        "mheg_application: launch DSM://canvas-far-line: requested",
                                        "mheg_link: link DSM://canvas-far-line 10 fires: event IsRunning source 0 data - (2 actions)",
                                        "mheg_application: DSM://canvas-far-line started: 2 objects",
                                        "mheg_action: DrawLine DSM://canvas-far-line 1: true",
                                        "mheg_action: DrawLine DSM://canvas-far-line 1: true",
                                    });
}

// A polyline and polygons reaching the far ends of the integers are drawn where they cross the
// canvas, not walked out to their far ends; a polygon wholly far away draws nothing.
TEST_F(CraftedApplications, CanvasPolylinesAndPolygonsToTheFarEndsOfTheIntegers) {
    expectRun("~//canvas-far-poly", {
                                        "mheg_application: launch DSM://canvas-far-poly: requested",
                                        "mheg_link: link DSM://canvas-far-poly 10 fires: event IsRunning source 0 data - (4 actions)",
                                        "mheg_application: DSM://canvas-far-poly started: 2 objects",
                                        "mheg_action: DrawPolyline DSM://canvas-far-poly 1: true",
                                        "mheg_action: DrawPolygon DSM://canvas-far-poly 1: true",
                                        "mheg_action: DrawPolygon DSM://canvas-far-poly 1: true",
                                        "mheg_action: DrawPolygon DSM://canvas-far-poly 1: true",
                                    });
}

// A canvas: an oval or arc without size, a negative arc or start draws nothing; a polyline with a
// point that does not resolve draws nothing; after SetLineColour and Clear the line colour reads
// as the original (white, 138) and the fill as opaque black's four octets; an unavailable canvas
// does not draw.
TEST_F(CraftedApplications, CanvasDrawingClearAndColours) {
    expectRun("~//canvas", {
                               "mheg_application: launch DSM://canvas: requested",
                               "mheg_link: link DSM://canvas 10 fires: event IsRunning source 0 data - (20 actions)",
                               "mheg_application: DSM://canvas started: 7 objects",
                               "mheg_action: SetLineColour DSM://canvas 1: true",
                               "mheg_action: Clear DSM://canvas 1: true",
                               "mheg_action: DrawLine DSM://canvas 1: true",
                               "mheg_action: DrawRectangle DSM://canvas 1: true",
                               "mheg_action: DrawOval DSM://canvas 1: true",
                               "mheg_action: DrawOval DSM://canvas 1: false",
                               "mheg_action: DrawArc DSM://canvas 1: true",
                               "mheg_action: DrawArc DSM://canvas 1: false",
                               "mheg_action: DrawArc DSM://canvas 1: false",
                               "mheg_action: DrawSector DSM://canvas 1: true",
                               "mheg_action: DrawPolygon DSM://canvas 1: true",
                               "mheg_action: DrawPolyline DSM://canvas 1: false",
                               "mheg_action: GetLineColour DSM://canvas 1: true",
                               "mheg_action: TestVariable DSM://canvas 3: true",
                               "mheg_link: link DSM://canvas 11 fires: event TestEvent source 3 data true (1 actions)",
                               "mheg_action: Add DSM://canvas 3: true",
                               "mheg_action: GetFillColour DSM://canvas 1: true",
                               "mheg_action: TestVariable DSM://canvas 4: true",
                               "mheg_link: link DSM://canvas 12 fires: event TestEvent source 4 data true (1 actions)",
                               "mheg_action: Append DSM://canvas 4: true",
                               "mheg_action: GetLineWidth DSM://canvas 1: true",
                               "mheg_action: TestVariable DSM://canvas 3: true",
                               "mheg_link: link DSM://canvas 11 fires: event TestEvent source 3 data true (1 actions)",
                               "mheg_action: Add DSM://canvas 3: true",
                               "mheg_action: SetBoxSize DSM://canvas 1: true",
                               "mheg_action: DrawLine DSM://canvas 2: false",
                           });
    std::vector<std::string> visibles;
    onEngine([&] { visibles = mheg::describeVisibles(); });
    EXPECT_EQ((std::vector<std::string>{"DSM://canvas 1 DynamicLineArt running scene 20,30 60x60 osd 20,30 60x60 line 0000008a fill 00000004 width 2"}),
              visibles);
}

// Bitmaps of content hooks 5 (no image plane in this profile) and 3 are never made; content that
// does not decode leaves the bitmap without a picture; on a PNG ScaleBitmap succeeds without
// effect and a decode offset is refused (it stays 0); transparency takes 0, 50 and 100 only, and
// none without content.
TEST_F(CraftedApplications, BitmapPicturesTransparencyAndRefusedHooks) {
    expectRun("~//bitmaps", {
                                "mheg_application: launch DSM://bitmaps: requested",
                                "mheg_link: link DSM://bitmaps 10 fires: event IsRunning source 0 data - (9 actions)",
                                "mheg_application: DSM://bitmaps started: 6 objects",
                                "mheg_action: ScaleBitmap DSM://bitmaps 1: true",
                                "mheg_action: SetTransparency DSM://bitmaps 1: false",
                                "mheg_action: SetTransparency DSM://bitmaps 1: true",
                                "mheg_action: SetTransparency DSM://bitmaps 2: false",
                                "mheg_action: SetBitmapDecodeOffset DSM://bitmaps 1: false",
                                "mheg_action: GetBitmapDecodeOffset DSM://bitmaps 1: true",
                                "mheg_action: TestVariable DSM://bitmaps 5: true",
                                "mheg_link: link DSM://bitmaps 11 fires: event TestEvent source 5 data true (1 actions)",
                                "mheg_action: Add DSM://bitmaps 5: true",
                                "mheg_action: SetBoxSize DSM://bitmaps 1: true",
                                "mheg_action: Run unresolved: false",
                            });
    std::vector<std::string> visibles;
    bool pictureOf1 = false, pictureOf2 = true;
    onEngine([&] {
        visibles = mheg::describeVisibles();
        Group* application = Application::CurrentApplication();
        auto* first = application != nullptr ? dynamic_cast<Bitmap*>(application->findObject(1)) : nullptr;
        auto* second = application != nullptr ? dynamic_cast<Bitmap*>(application->findObject(2)) : nullptr;
        pictureOf1 = first != nullptr && first->scaledImage() != nullptr && first->surface() != nullptr && first->surface()->isEnabled();
        pictureOf2 = second == nullptr || second->scaledImage() != nullptr || second->getData() != nullptr;
    });
    EXPECT_EQ((std::vector<std::string>{"DSM://bitmaps 1 Bitmap running scene 100,50 8x4 osd 100,50 8x4",
                                        "DSM://bitmaps 2 Bitmap running scene 10,10 4x2 osd 10,10 4x2"}),
              visibles);
    EXPECT_TRUE(pictureOf1);
    EXPECT_FALSE(pictureOf2) << "content that does not decode is released";
}

// The engine's display at 1280 x 720 over the test's palette screen, whose scaled copies of
// pictures are blank images of the size (a palette picture is not scaled) or, when the test says
// so, fail.
class FailingScalingDisplay : public MHEGDisplayResources {
public:
    bool initialise() override {
        const bool made = MHEGDisplayResources::initialise();
        setOsdSize(1280, 720);
        return made;
    }
    bool createScaledBitmap(const hal::AnyImage& image, int, int, hal::AnyMutableImage*& out) override {
        out = nullptr;
        if (failing) return false;
        auto* copy = new hal::MutableImage;
        copy->create(image.width() + 1, image.height() + 1, image.horizontalResDpm(), image.verticalResDpm(), image.colourModel(),
                     image.isTransparent());
        out = copy;
        return true;
    }
    bool failing = false;
};

// New content for a picture on an HD screen is decoded and scaled again; when that copy cannot be
// made, the surface no longer draws the old copy deleted with the old picture (it is left empty).
TEST_F(CraftedApplications, APictureWhoseNewScaledCopyFailsLeavesAnEmptySurface) {
    display_.reset(new FailingScalingDisplay);
    auto* display = static_cast<FailingScalingDisplay*>(display_.get());
    onEngine([&] {
        display->initialise();
        mheg::installDisplayResources(display);
    });
    expectRun("~//bitmap-move", {
                                    "mheg_application: launch DSM://bitmap-move: requested",
                                    "mheg_application: DSM://bitmap-move started: 1 objects",
                                });
    // The picture's own bytes set again as its content (SetData), then the surface and the copy.
    auto setDataAgain = [&] {
        bool drawn = true, scaled = true;
        onEngine([&] {
            Group* application = Application::CurrentApplication();
            auto* bitmap = application != nullptr ? dynamic_cast<Bitmap*>(application->findObject(1)) : nullptr;
            if (bitmap == nullptr || bitmap->getData() == nullptr) return;
            std::string bytes(reinterpret_cast<const char*>(bitmap->getData()), bitmap->getDataSize());
            ASN1DynOctStr octets{ASN1UINT(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data())};
            GenericOctetString value{};
            value.t = GenericOctetString::T_octetstring;
            value.u.octetstring = &octets;
            NewContent content{};
            content.t = NewContent::T_new_included_content;
            content.u.new_included_content = &value;
            bitmap->setCallingGroup(application);
            bitmap->SetData(&content);
            drawn = bitmap->surface() != nullptr && bitmap->surface()->hasVisibleContent();
            scaled = bitmap->scaledImage() != nullptr;
        });
        return std::make_pair(drawn, scaled);
    };
    EXPECT_EQ(std::make_pair(true, true), setDataAgain());
    display->failing = true;
    EXPECT_EQ(std::make_pair(false, false), setDataAgain()) << "the surface still draws the deleted copy";
}

// A list group of five rectangles in three cells: presenting from the fourth item shows the
// last two, with FirstItemPresented false, LastItemPresented true, HeadItems 3 and TailItems 2;
// scrolling two past the end changes nothing; a single selection moves from 2 to 4 (2 deselected
// first); AddItem two past the end does nothing and one past appends (TailItems 3, size 6). A
// token group moves along its movement table, refuses a movement it does not have, stays put
// for MoveTo its own position, runs the token's action slot 2 (its slot 1 is null) and, with no
// token after MoveTo(0), has no slot to call.
TEST_F(CraftedApplications, ListAndTokenGroups) {
    expectRun("~//lists", {
                              "mheg_application: launch DSM://lists: requested",
                              "mheg_link: link DSM://lists 50 fires: event IsRunning source 0 data - (18 actions)",
                              "mheg_application: DSM://lists started: 20 objects",
                              "mheg_link: link DSM://lists 30 fires: event FirstItemPresented source 10 data true (1 actions)",
                              "mheg_link: link DSM://lists 33 fires: event TailItems source 10 data 5 (1 actions)",
                              "mheg_action: Run DSM://lists 10: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_link: link DSM://lists 30 fires: event FirstItemPresented source 10 data false (1 actions)",
                              "mheg_link: link DSM://lists 31 fires: event LastItemPresented source 10 data true (1 actions)",
                              "mheg_link: link DSM://lists 32 fires: event HeadItems source 10 data 3 (1 actions)",
                              "mheg_link: link DSM://lists 33 fires: event TailItems source 10 data 2 (1 actions)",
                              "mheg_action: SetFirstItem DSM://lists 10: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: ScrollItems DSM://lists 10: true",
                              "mheg_link: link DSM://lists 34 fires: event ItemSelected source 10 data 2 (1 actions)",
                              "mheg_action: SelectItem DSM://lists 10: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_link: link DSM://lists 35 fires: event ItemDeselected source 10 data 2 (1 actions)",
                              "mheg_link: link DSM://lists 34 fires: event ItemSelected source 10 data 4 (1 actions)",
                              "mheg_action: SelectItem DSM://lists 10: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: AddItem DSM://lists 10: true",
                              "mheg_link: link DSM://lists 33 fires: event TailItems source 10 data 3 (1 actions)",
                              "mheg_action: AddItem DSM://lists 10: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: GetListSize DSM://lists 10: true",
                              "mheg_action: TestVariable DSM://lists 41: true",
                              "mheg_link: link DSM://lists 51 fires: event TestEvent source 41 data true (1 actions)",
                              "mheg_action: Add DSM://lists 41: true",
                              "mheg_link: link DSM://lists 37 fires: event TokenMovedTo source 20 data 1 (1 actions)",
                              "mheg_action: Run DSM://lists 20: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_link: link DSM://lists 36 fires: event TokenMovedFrom source 20 data 1 (1 actions)",
                              "mheg_link: link DSM://lists 37 fires: event TokenMovedTo source 20 data 2 (1 actions)",
                              "mheg_action: Move DSM://lists 20: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_link: link DSM://lists 36 fires: event TokenMovedFrom source 20 data 2 (1 actions)",
                              "mheg_link: link DSM://lists 37 fires: event TokenMovedTo source 20 data 1 (1 actions)",
                              "mheg_action: Move DSM://lists 20: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Move DSM://lists 20: false",
                              "mheg_action: MoveTo DSM://lists 20: true",
                              "mheg_action: CallActionSlot DSM://lists 20: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: CallActionSlot DSM://lists 20: true",
                              "mheg_link: link DSM://lists 36 fires: event TokenMovedFrom source 20 data 1 (1 actions)",
                              "mheg_link: link DSM://lists 37 fires: event TokenMovedTo source 20 data 0 (1 actions)",
                              "mheg_action: MoveTo DSM://lists 20: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: Add DSM://lists 40: true",
                              "mheg_action: CallActionSlot DSM://lists 20: false",
                          });
    std::vector<std::string> visibles;
    onEngine([&] { visibles = mheg::describeVisibles(); });
    // Items 4 to 6 in the three cells.
    auto has = [&](const std::string& line) { return std::find(visibles.begin(), visibles.end(), line) != visibles.end(); };
    for (const char* line : {"DSM://lists 4 Rectangle running scene 530,500 10x10 osd 0,0 10x10 line 00000004 fill 000000bb width 1",
                             "DSM://lists 5 Rectangle running scene 540,500 10x10 osd 100,0 10x10 line 00000004 fill 000000bb width 1",
                             "DSM://lists 6 Rectangle running scene 550,500 10x10 osd 200,0 10x10 line 00000004 fill 000000bb width 1"})
        EXPECT_TRUE(has(line)) << line << "\n" << ::testing::PrintToString(visibles);
}

// A wrapping list of three addressed at the ends of the integers: item -2147483648 (the least
// integer, which the decoder takes) is item 1 (its index, one below, is a multiple of three), so
// is -2147483645; first item -2147483647 is item 2, and scrolling back 2147483647 from there
// comes to item 1. Each is found at once, not by stepping round the list.
TEST_F(CraftedApplications, AWrappingListAddressedAtTheEndsOfTheIntegers) {
    expectRun("~//list-ends", {
                                  "mheg_application: launch DSM://list-ends: requested",
                                  "mheg_link: link DSM://list-ends 50 fires: event IsRunning source 0 data - (9 actions)",
                                  "mheg_application: DSM://list-ends started: 11 objects",
                                  "mheg_link: link DSM://list-ends 20 fires: event ItemSelected source 10 data 1 (1 actions)",
                                  "mheg_action: SelectItem DSM://list-ends 10: true",
                                  "mheg_action: Add DSM://list-ends 40: true",
                                  "mheg_action: GetItemStatus DSM://list-ends 10: true",
                                  "mheg_action: TestVariable DSM://list-ends 12: true",
                                  "mheg_link: link DSM://list-ends 22 fires: event TestEvent source 12 data true (1 actions)",
                                  "mheg_action: Add DSM://list-ends 40: true",
                                  "mheg_action: SetFirstItem DSM://list-ends 10: true",
                                  "mheg_action: GetCellItem DSM://list-ends 10: true",
                                  "mheg_action: TestVariable DSM://list-ends 11: true",
                                  "mheg_link: link DSM://list-ends 21 fires: event TestEvent source 11 data true (1 actions)",
                                  "mheg_action: Add DSM://list-ends 40: true",
                                  "mheg_action: ScrollItems DSM://list-ends 10: true",
                                  "mheg_action: GetCellItem DSM://list-ends 10: true",
                                  "mheg_action: TestVariable DSM://list-ends 11: true",
                                  "mheg_link: link DSM://list-ends 21 fires: event TestEvent source 11 data true (1 actions)",
                                  "mheg_action: Add DSM://list-ends 40: true",
                              });
}

// Sliders: on a step of 3 from 0, 9 is a value and 10 is not; parameters 0 to 10 by 3 do not
// divide, 0 to 9 by 3 do (the value goes to 0); a normal slider takes no portion; a proportional
// one with portion 4 steps to 6 and no further. SliderValueChanged follows each change, after the
// start-up actions. A slider growing to the left, interacting: right steps down, left up, up does
// nothing, select ends the interaction with InteractionCompleted.
TEST_F(CraftedApplications, SlidersValuesParametersPortionsAndKeys) {
    expectRun("~//sliders", {
                                "mheg_application: launch DSM://sliders: requested",
                                "mheg_link: link DSM://sliders 10 fires: event IsRunning source 0 data - (11 actions)",
                                "mheg_application: DSM://sliders started: 11 objects",
                                "mheg_action: SetSliderValue DSM://sliders 1: true",
                                "mheg_action: SetSliderValue DSM://sliders 1: false",
                                "mheg_action: SetSliderParameters DSM://sliders 1: false",
                                "mheg_action: SetSliderParameters DSM://sliders 1: true",
                                "mheg_action: SetPortion DSM://sliders 1: false",
                                "mheg_action: Step DSM://sliders 2: true",
                                "mheg_action: Step DSM://sliders 2: false",
                                "mheg_action: GetSliderValue DSM://sliders 2: true",
                                "mheg_action: TestVariable DSM://sliders 6: true",
                                "mheg_link: link DSM://sliders 24 fires: event TestEvent source 6 data true (1 actions)",
                                "mheg_action: Add DSM://sliders 6: true",
                                "mheg_action: SetSliderValue DSM://sliders 3: true",
                                "mheg_action: SetInteractionStatus DSM://sliders 3: true",
                                "mheg_link: link DSM://sliders 20 fires: event SliderValueChanged source 1 data 9 (1 actions)",
                                "mheg_action: Add DSM://sliders 5: true",
                                "mheg_link: link DSM://sliders 20 fires: event SliderValueChanged source 1 data 0 (1 actions)",
                                "mheg_action: Add DSM://sliders 5: true",
                                "mheg_link: link DSM://sliders 21 fires: event SliderValueChanged source 2 data 6 (1 actions)",
                                "mheg_action: Add DSM://sliders 5: true",
                                "mheg_link: link DSM://sliders 22 fires: event SliderValueChanged source 3 data 5 (1 actions)",
                                "mheg_action: Add DSM://sliders 5: true",
                            });
    size_t from = tap.mark();
    EXPECT_EQ((std::vector<int>{4, 5, 5, 5}), pressOn<Slider>(3, {4, 3, 1, 15}, [](Slider& slider) { return slider.value(); }));
    bool interacting = true;
    onEngine([&] { interacting = Interactible::Interacting(); });
    EXPECT_FALSE(interacting);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://sliders 22 fires: event SliderValueChanged source 3 data 4 (1 actions)",
                                        "mheg_action: Add DSM://sliders 5: true",
                                        "mheg_link: link DSM://sliders 22 fires: event SliderValueChanged source 3 data 5 (1 actions)",
                                        "mheg_action: Add DSM://sliders 5: true",
                                        "mheg_link: link DSM://sliders 23 fires: event InteractionCompleted source 3 data 0 (1 actions)",
                                        "mheg_action: Add DSM://sliders 5: true"}),
              engineLines(from, tap.mark()));
}

// Sliders at the ends of the integers: a slider spanning nearly the whole integer line draws (its
// range does not fit an integer); on a step of -1 from the minimum, a step of 2^31 - 1 that would
// go below the integers is refused, the value 1, 2^31 above the minimum, is taken, and so are
// parameters of a range of 2^31.
TEST_F(CraftedApplications, SlidersAtTheEndsOfTheIntegers) {
    expectRun("~//slider-ends", {
                                    "mheg_application: launch DSM://slider-ends: requested",
                                    "mheg_link: link DSM://slider-ends 10 fires: event IsRunning source 0 data - (3 actions)",
                                    "mheg_application: DSM://slider-ends started: 3 objects",
                                    "mheg_action: Step DSM://slider-ends 2: false",
                                    "mheg_action: SetSliderValue DSM://slider-ends 2: true",
                                    "mheg_action: SetSliderParameters DSM://slider-ends 2: true",
                                });
}

// Hypertext: its content gives the first anchor the focus (FocusMoved 1, queued); SetFocusPosition
// 2 moves it (FocusMoved 2) and GetFocusPosition reads 2; a hypertext of one anchor refuses
// SetFocusPosition; nothing has been fired at first. Interacting, without wrap (its body
// attributes): up and down move the focus, down at the last anchor fires "rec://htext/bot", and
// select fires the focused anchor's data ("two"), read back by the AnchorFired link.
TEST_F(CraftedApplications, HypertextAnchorsFocusAndKeys) {
    expectRun("~//htext", {
                              "mheg_application: launch DSM://htext: requested",
                              "mheg_link: link DSM://htext 12 fires: event IsRunning source 0 data - (6 actions)",
                              "mheg_application: DSM://htext started: 8 objects",
                              "mheg_action: GetLastAnchorFired DSM://htext 1: false",
                              "mheg_action: SetFocusPosition DSM://htext 1: true",
                              "mheg_action: GetFocusPosition DSM://htext 1: true",
                              "mheg_action: TestVariable DSM://htext 3: true",
                              "mheg_link: link DSM://htext 13 fires: event TestEvent source 3 data true (1 actions)",
                              "mheg_action: Add DSM://htext 3: true",
                              "mheg_action: SetFocusPosition DSM://htext 2: false",
                              "mheg_action: SetInteractionStatus DSM://htext 1: true",
                              "mheg_link: link DSM://htext 10 fires: event FocusMoved source 1 data 1 (1 actions)",
                              "mheg_action: Add DSM://htext 3: true",
                              "mheg_link: link DSM://htext 10 fires: event FocusMoved source 1 data 2 (1 actions)",
                              "mheg_action: Add DSM://htext 3: true",
                          });
    size_t from = tap.mark();
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), pressOn<HyperText>(1, {1, 2, 2, 15}, [](HyperText& text) { return text.focus(); }));
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://htext 10 fires: event FocusMoved source 1 data 1 (1 actions)",
                                        "mheg_action: Add DSM://htext 3: true",
                                        "mheg_link: link DSM://htext 10 fires: event FocusMoved source 1 data 2 (1 actions)",
                                        "mheg_action: Add DSM://htext 3: true",
                                        "mheg_link: link DSM://htext 11 fires: event AnchorFired source 1 data \"rec://htext/bot\" (1 actions)",
                                        "mheg_action: GetLastAnchorFired DSM://htext 1: true",
                                        "mheg_link: link DSM://htext 11 fires: event AnchorFired source 1 data \"two\" (1 actions)",
                                        "mheg_action: GetLastAnchorFired DSM://htext 1: true"}),
              engineLines(from, tap.mark()));
}

// The engine's profile with downloaded fonts, at most one at a time.
class FontsProfile : public StreamingProfile {
public:
    explicit FontsProfile(AnyMHEGProfile& inner) : StreamingProfile(inner) {}
    bool fontClassPermitted() const override { return true; }
    int maxFontInstantiationsPermitted() const override { return 1; }
};

// A downloaded font (included in its class) takes the provider's next slot; a second one beyond
// the profile's limit of one gets no index. A clone of a text that uses the first is destroyed by
// its Unload and leaves the font's texts: the font's new content then redraws the text alone
// (under ASan a redraw of the destroyed clone would be a use after free). The text moved to the
// refused font draws with no font index (background only).
// The hidden sequence at the remote (keys no link takes): after its sixth key the identification
// screen's box of 520 x 330 at (100, 100) is on top of the engine's plane; the seventh (0) puts
// the WhoAmI response in its place; a key that continues no sequence removes it. A key that breaks
// the sequence before the sixth shows nothing.
TEST_F(CraftedApplications, TheIdentificationScreensAtTheHiddenSequences) {
    expectRun("~//keyless", {
                                "mheg_application: launch DSM://keyless: requested",
                                "mheg_link: link DSM://keyless 10 fires: event IsRunning source 0 data - (1 actions)",
                                "mheg_application: DSM://keyless started: 1 objects",
                                "mheg_scene: TransitionTo DSM://e/keyless.mhg: requested",
                                "mheg_action: TransitionTo DSM://e/keyless.mhg 0: true",
                                "mheg_scene: TransitionTo DSM://e/keyless.mhg: done (" + std::to_string((*files_)["/e/keyless.mhg"].size()) +
                                    " bytes, 1 objects, register 4)",
                            });
    auto screen = [&](int& shown, URect& box, bool& onTop) {
        onEngine([&] {
            shown = identificationScreenShown();
            hal::AnySurface* surface = identificationSurface();
            box = surface != nullptr ? surface->getBounds() : URect();
            auto* renderer = dynamic_cast<hal::Renderer*>(mheg::displayResources().getMhegRenderer());
            onTop = surface != nullptr && renderer != nullptr && surface->isEnabled();
        });
    };
    // One key at a time: the engine's transition queue holds four messages.
    auto press = [&](std::initializer_list<int> keys) {
        for (int k : keys) {
            key(k);
            EXPECT_TRUE(engineTookWhatWasQueued());
        }
    };
    int shown = -1;
    URect box;
    bool onTop = false;
    press({1, 1, 2, 9, 2, 3});
    screen(shown, box, onTop);
    EXPECT_EQ(0, shown) << "a broken sequence";
    press({1, 1, 2, 2, 3, 4});
    screen(shown, box, onTop);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(URect(100, 100, 430, 620), box);
    EXPECT_TRUE(onTop);
    press({5});
    screen(shown, box, onTop);
    EXPECT_EQ(2, shown);
    EXPECT_EQ(URect(100, 100, 430, 620), box);
    press({15, 16, 15, 16, 13, 13});
    screen(shown, box, onTop);
    EXPECT_EQ(1, shown) << "the second sequence";
    press({9});
    screen(shown, box, onTop);
    EXPECT_EQ(0, shown);
    EXPECT_FALSE(onTop) << "removed";
}

// The host's I-frame calls as the engine makes them, counted.
class IframeCountingClient : public StubMHEGClient {
public:
    bool iframeLoad(const unsigned char*, unsigned long, DIRU_VideoStreamType) override { return ++loads > 0; }
    bool iframeShow() override { return ++shows > 0; }
    bool iframeHide() override { return ++hides > 0; }
    void recalculateMhegVideoScaling() override { ++placings; }
    bool videoHide() override { return ++videoHides > 0; }
    std::atomic<int> loads{0}, shows{0}, hides{0}, placings{0}, videoHides{0};
};

// The screen update's I-frame hooks: after an action that moves the running I-frame the host
// places it again, once; a full update loads and shows it again; once it has stopped, a full
// update hides the host's I-frame and places the window anew. The broadcast's video is hidden
// only then: while the I-frame showed it stood in for the picture, and after it nothing presents
// video (the scene has no video object).
TEST_F(CraftedApplications, TheScreenUpdatePlacesShowsAndHidesTheRunningIframe) {
    // The engine has given the service's video back (its idle step after the resume) before the
    // client counts.
    ASSERT_TRUE(engineTookWhatWasQueued());
    IframeCountingClient client;
    DIRU_SetMhegClient(&client, nullptr);
    struct Detach {
        ~Detach() { DIRU_SetMhegClient(nullptr, nullptr); }
    } detach;
    expectRun("~//iframe", {
                               "mheg_application: launch DSM://iframe: requested",
                               "mheg_link: link DSM://iframe 10 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://iframe started: 1 objects",
                               "mheg_scene: TransitionTo DSM://e/iframe.mhg: requested",
                               "mheg_action: TransitionTo DSM://e/iframe.mhg 0: true",
                               "mheg_scene: TransitionTo DSM://e/iframe.mhg: done (" + std::to_string((*files_)["/e/iframe.mhg"].size()) +
                                   " bytes, 3 objects, register 4)",
                           });
    // Running, it was loaded and shown.
    const int loaded = client.loads.load(), shown = client.shows.load(), placed = client.placings.load();
    EXPECT_LE(1, loaded);
    EXPECT_LE(1, shown);
    EXPECT_EQ(0, client.hides.load());

    // A key whose link runs one action: once its action ran, the engine's thread has done the
    // update after it when it runs the next work.
    auto press = [&](int function) {
        size_t from = tap.mark();
        key(function);
        EXPECT_EQ(2u, lines(from, 2).size()) << tap.text(from);
        onEngine([] {});
    };
    // Red moves it: the update after the link's actions places it again.
    press(100);
    EXPECT_EQ(placed + 1, client.placings.load());
    // An update with nothing moved places nothing.
    onEngine([] { ScreenUpdate(); });
    EXPECT_EQ(placed + 1, client.placings.load());
    // A full update loads and shows it again.
    onEngine([] {
        forceScreenUpdate();
        ScreenUpdate();
    });
    EXPECT_EQ(loaded + 1, client.loads.load());
    EXPECT_EQ(shown + 1, client.shows.load());
    EXPECT_EQ(0, client.hides.load());
    EXPECT_EQ(placed + 1, client.placings.load());

    // Green stops it (the host's I-frame is hidden); the full update then hides the host's
    // video and I-frame and places the window anew, and loads nothing.
    press(101);
    EXPECT_EQ(1, client.hides.load());
    EXPECT_EQ(0, client.videoHides.load());
    onEngine([] {
        forceScreenUpdate();
        ScreenUpdate();
    });
    EXPECT_EQ(2, client.hides.load());
    EXPECT_EQ(placed + 2, client.placings.load());
    EXPECT_EQ(loaded + 1, client.loads.load());
    EXPECT_EQ(shown + 1, client.shows.load());
    EXPECT_EQ(1, client.videoHides.load());
}

// The host's side of video and audio, call by call ("video start 4352 -1" names the service id
// and component tag), every call answered yes.
class AvRecordingClient : public StubMHEGClient {
public:
    bool videoStart(const DIRU_DVBService* service, int tag) override { return add("video start " + id(service) + " " + std::to_string(tag)); }
    bool videoShow() override { return add("video show"); }
    bool videoHide() override { return add("video hide"); }
    bool freezeVideo(ZAZ_FreezeMode mode) override { return add("video run " + std::to_string(int(mode))); }
    bool audioStart(const DIRU_DVBService* service, int tag) override { return add("audio start " + id(service) + " " + std::to_string(tag)); }
    bool audioMute(DIRU_Mute_t on) override { return add("audio on " + std::to_string(int(on))); }
    bool audioStop() override { return add("audio stop"); }
    bool audioFreeze(DIRU_Freeze_t running) override { return add("audio run " + std::to_string(int(running))); }
    void recalculateMhegVideoScaling() override { add("place"); }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        out.swap(m_calls);
        return out;
    }

protected:
    bool note(const std::string& call) { return add(call); }

private:
    static std::string id(const DIRU_DVBService* service) { return service != nullptr ? std::to_string(service->serviceId) : "-"; }
    bool add(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
        return true;
    }
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// The recording MHEG client and a service host whose default service (index 1 of the set-top
// double) is 4352 of network 0x233A, attached while it lives.
struct BroadcastAvHost {
    BroadcastAvHost() {
        host.services[1] = DIRU_DVBService{-1, 0x233A, 0x1004, 4352};
        DIRU_SetMhegClient(&client, nullptr);
        DIRU_SetServiceHost(&host);
    }
    ~BroadcastAvHost() {
        DIRU_SetMhegClient(nullptr, nullptr);
        DIRU_SetServiceHost(nullptr);
    }
    AvRecordingClient client;
    dsmccfake::FakeDiruHost host;
};

// The engine's action runs timed, while it lives, by a clock of the test's that moves on by `step`
// ms each time it is read (0: it stands still), so that where the screen updates of a long run
// fall does not depend on how fast the actions ran.
class ActionRunClock {
public:
    explicit ActionRunClock(ZIDAD_Time_t step) {
        s_step.store(step);
        mheg::setActionRunClock(&ActionRunClock::now);
    }
    ~ActionRunClock() { mheg::setActionRunClock(nullptr); }

private:
    static ZIDAD_Time_t now() { return s_now.fetch_add(s_step.load()); }
    static inline std::atomic<ZIDAD_Time_t> s_now{0};
    static inline std::atomic<ZIDAD_Time_t> s_step{0};
};

// The engine's lines of the "~//av" application's run, its scene of `sceneBytes`: the scene's link
// takes its stream through Run, SetSpeed, SetVolume, ScaleVideo, the refused counter actions, Stop
// and Run of the video and Stop of the stream.
std::vector<std::string> broadcastAvRunLines(size_t sceneBytes) {
    const std::string scene = "DSM://e/av.mhg";
    auto action = [&](const char* name, int object, bool result) {
        return std::string("mheg_action: ") + name + " " + scene + " " + std::to_string(object) + ": " + (result ? "true" : "false");
    };
    return {
        "mheg_application: launch DSM://av: requested",
        "mheg_link: link DSM://av 10 fires: event IsRunning source 0 data - (1 actions)",
        "mheg_application: DSM://av started: 1 objects",
        "mheg_scene: TransitionTo DSM://e/av.mhg: requested",
        "mheg_action: TransitionTo DSM://e/av.mhg 0: true",
        "mheg_link: link DSM://e/av.mhg 20 fires: event IsRunning source 0 data - (15 actions)",
        "mheg_scene: TransitionTo DSM://e/av.mhg: done (" + std::to_string(sceneBytes) + " bytes, 10 objects, register 4)",
        action("Run", 1, true),
        action("SetSpeed", 1, true),
        action("SetSpeed", 1, true),
        action("SetSpeed", 1, true),
        action("SetVolume", 2, true),
        action("SetVolume", 2, true),
        action("GetVolume", 2, true),
        action("ScaleVideo", 3, true),
        action("SetVideoDecodeOffset", 3, true),
        action("GetVideoDecodeOffset", 3, true),
        action("SetCounterPosition", 1, false),
        action("GetCounterPosition", 1, false),
        action("Stop", 3, true),
        action("Run", 3, true),
        action("Stop", 1, true),
        "mheg_link: link DSM://e/av.mhg 21 fires: event StreamPlaying source 1 data - (1 actions)",
        action("Add", 13, true),
        "mheg_link: link DSM://e/av.mhg 22 fires: event StreamStopped source 1 data - (1 actions)",
        action("Add", 13, true),
    };
}

// A broadcast stream with its audio and video, through each action its components take. Written
// from the MHEG-5 rules and the UK profile: Run prepares the stream (IsAvailable, its content
// available) with its initially active components, activates it and presents each component on
// the service the reference names, with StreamPlaying; SetSpeed uses the numerator only (0
// pauses, the same value again changes nothing, 1/2 plays), pausing the broadcast sound mutes it;
// a negative volume mutes and 0 unmutes; ScaleVideo and SetVideoDecodeOffset are kept for the
// host's window; the counter actions are refused on a broadcast stream; Stop of the video hides
// it, Run shows it again; Stop of the stream hides both, with StreamStopped.
TEST_F(CraftedApplications, ABroadcastStreamRunsPausesMutesScalesAndStopsItsComponents) {
    BroadcastAvHost av;
    AvRecordingClient& client = av.client;
    trace_apply_levels("mheg_link=3,mheg_action=4,mheg_scene=3");
    // Without an application, suspended and resumed, the engine gives the service's own video
    // and audio back, once.
    ASSERT_TRUE(engineTookWhatWasQueued());
    client.take();
    MhegEngineEntryPoints::instance().mhegSuspend();
    MhegEngineEntryPoints::instance().mhegResume();
    ASSERT_TRUE(engineTookWhatWasQueued());
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"audio start 4352 -1", "audio on 1", "video start 4352 -1", "video run 1", "place", "video show"}),
              client.take());
    // The link's actions, however slowly they run, come before the scene's first update.
    ActionRunClock still(0);
    expectRun("~//av", broadcastAvRunLines((*files_)["/e/av.mhg"].size()));
    // Both components start on the service the reference names, with their default component.
    std::vector<std::string> calls = client.take();
    const std::string start = " 4352 -1";
    const std::vector<std::string> expected = {
        // The scene before its link: placed, and with no video of its own the service's picture
        // and sound are taken away.
        "place", "video hide", "audio on 0",
        // Run: sound then picture of the service, running and shown.
        "audio start" + start, "audio on 1", "video start" + start, "video run 1", "video show",
        // SetSpeed 0, then 1/2.
        "audio on 0", "video run 0", "audio on 1", "video run 1",
        // SetVolume -1, 0.
        "audio on 0", "audio on 1",
        // Stop and Run of the video.
        "video hide", "video start" + start, "video run 1", "video show",
        // Stop of the stream: sound muted, picture hidden.
        "audio on 0", "video hide",
        // The scene's first full screen update, after the link: no video or audio is active.
        "video hide", "place", "audio on 0",
    };
    EXPECT_EQ(expected, calls);
    onEngine([&] {
        Group* group = Scene::CurrentScene();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(0, static_cast<IntegerVariable*>(group->findObject(10))->value());
        EXPECT_EQ(10, static_cast<IntegerVariable*>(group->findObject(11))->value());
        EXPECT_EQ(20, static_cast<IntegerVariable*>(group->findObject(12))->value());
        EXPECT_EQ(101, static_cast<IntegerVariable*>(group->findObject(13))->value());
    });

    // Red runs it again: the host, asking for the windows, gets the half-size picture at its
    // offset (no scene aspect: the display's 4:3), for both assumed video aspects.
    size_t from = tap.mark();
    key(100);
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());
    for (int videoAspect : {0, 1}) {
        DIRU_DisplayWindow source{}, destination{};
        DIRU_AspectRatio aspect = -1;
        EXPECT_EQ(2, MhegEngineEntryPoints::instance().videoIframePosition(videoAspect, &source, &destination, &aspect));
        EXPECT_EQ(0, aspect);
        EXPECT_EQ(10, destination.x);
        EXPECT_EQ(20, destination.y);
        EXPECT_EQ(360, destination.width);
        EXPECT_EQ(288, destination.height);
        // A 16:9 picture on the 4:3 screen shows its centre.
        EXPECT_EQ(videoAspect == 1 ? 90 : 0, source.x);
        EXPECT_EQ(videoAspect == 1 ? 540 : 720, source.width);
    }
    // Suspended, the engine places no video: the host is told so and nothing is written (the
    // receiver's own picture is not put in the application's window); resumed, it gets the
    // application's window again.
    MhegEngineEntryPoints::instance().mhegSuspend();
    for (int videoAspect : {0, 1}) {
        DIRU_DisplayWindow source{-7, -7, -7, -7}, destination{-7, -7, -7, -7};
        DIRU_AspectRatio aspect = -1;
        EXPECT_EQ(0, MhegEngineEntryPoints::instance().videoIframePosition(videoAspect, &source, &destination, &aspect));
        EXPECT_EQ(-1, aspect);
        EXPECT_EQ(-7, source.x);
        EXPECT_EQ(-7, destination.width);
    }
    MhegEngineEntryPoints::instance().mhegResume();
    ASSERT_TRUE(engineTookWhatWasQueued());
    {
        DIRU_DisplayWindow source{}, destination{};
        DIRU_AspectRatio aspect = -1;
        EXPECT_EQ(2, MhegEngineEntryPoints::instance().videoIframePosition(0, &source, &destination, &aspect));
        EXPECT_EQ(360, destination.width);
    }
    // Green stops it; the application's end then gives the service's video and audio back.
    from = tap.mark();
    key(101);
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());
}

// A run of actions that lasts updates the screen on the way: with a clock that has moved on by an
// update's interval after every action, the scene's first update, a full one, comes right after
// Run and starts and shows the stream's picture and sound again; the updates after it only place
// the window, and none after the last action is a full one.
TEST_F(CraftedApplications, ALongRunOfActionsUpdatesTheScreenOnTheWay) {
    BroadcastAvHost av;
    trace_apply_levels("mheg_link=3,mheg_action=4,mheg_scene=3");
    ASSERT_TRUE(engineTookWhatWasQueued());
    av.client.take();
    {
        ActionRunClock slow(mheg::kActionRunUpdateMs);
        expectRun("~//av", broadcastAvRunLines((*files_)["/e/av.mhg"].size()));
    }
    std::vector<std::string> calls = av.client.take();
    const std::string start = " 4352 -1";
    const std::vector<std::string> first = {
        "place", "video hide", "audio on 0",
        "audio start" + start, "audio on 1", "video start" + start, "video run 1", "video show",
        // The full update after Run.
        "video start" + start, "video run 1", "video show", "audio start" + start, "audio on 1",
    };
    ASSERT_GE(calls.size(), first.size());
    EXPECT_EQ(first, std::vector<std::string>(calls.begin(), calls.begin() + first.size()));
    std::vector<std::string> rest;
    for (size_t i = first.size(); i < calls.size(); ++i) {
        if (calls[i] != "place") rest.push_back(calls[i]);
    }
    EXPECT_EQ((std::vector<std::string>{"audio on 0", "video run 0", "audio on 1", "video run 1", "audio on 0", "audio on 1", "video hide",
                                        "video start" + start, "video run 1", "video show", "audio on 0", "video hide"}),
              rest);
}

// The host's clip player: records the loads and plays, keeps each clip's end to be called by the
// test as the host's own thread would.
class ClipRecordingClient : public AvRecordingClient {
public:
    bool audioFileLoad(const unsigned char*, unsigned long length) override { return note("load " + std::to_string(length)); }
    bool audioPlaySample(unsigned long loops, void (*done)(void*), void* userData) override {
        {
            std::lock_guard<std::mutex> lock(m_endsLock);
            m_ends.emplace_back(done, userData);
        }
        return note("play " + std::to_string(loops));
    }
    // The end of the n-th clip handed over (from 0), called on this thread.
    void end(size_t n) {
        std::pair<void (*)(void*), void*> clip;
        {
            std::lock_guard<std::mutex> lock(m_endsLock);
            ASSERT_LT(n, m_ends.size());
            clip = m_ends[n];
        }
        clip.first(clip.second);
    }

private:
    std::mutex m_endsLock;
    std::vector<std::pair<void (*)(void*), void*>> m_ends;
};

// ScaleVideo and SetVideoDecodeOffset whose values do not resolve fail and change nothing; the
// pair already held succeeds again. The host's window is then the resolved pair's.
TEST_F(CraftedApplications, AVideoPairThatDoesNotResolveIsRefusedAndTheHeldPairSucceedsAgain) {
    BroadcastAvHost av;
    trace_apply_levels("mheg_link=3,mheg_action=4,mheg_scene=3");
    auto action = [&](const char* name, bool result) {
        return std::string("mheg_action: ") + name + " DSM://e/avpair.mhg 3: " + (result ? "true" : "false");
    };
    expectRun("~//avpair", {
                               "mheg_application: launch DSM://avpair: requested",
                               "mheg_link: link DSM://avpair 10 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://avpair started: 1 objects",
                               "mheg_scene: TransitionTo DSM://e/avpair.mhg: requested",
                               "mheg_action: TransitionTo DSM://e/avpair.mhg 0: true",
                               "mheg_link: link DSM://e/avpair.mhg 20 fires: event IsRunning source 0 data - (8 actions)",
                               "mheg_scene: TransitionTo DSM://e/avpair.mhg: done (" +
                                   std::to_string((*files_)["/e/avpair.mhg"].size()) + " bytes, 2 objects, register 4)",
                               "mheg_action: Run DSM://e/avpair.mhg 1: true",
                               action("ScaleVideo", false),
                               action("ScaleVideo", false),
                               action("ScaleVideo", true),
                               action("ScaleVideo", true),
                               action("SetVideoDecodeOffset", false),
                               action("SetVideoDecodeOffset", true),
                               action("SetVideoDecodeOffset", true),
                           });
    ASSERT_TRUE(engineTookWhatWasQueued());
    DIRU_DisplayWindow source{}, destination{};
    DIRU_AspectRatio aspect = -1;
    EXPECT_EQ(2, MhegEngineEntryPoints::instance().videoIframePosition(0, &source, &destination, &aspect));
    EXPECT_EQ(10, destination.x);
    EXPECT_EQ(20, destination.y);
    EXPECT_EQ(360, destination.width);
    EXPECT_EQ(288, destination.height);
}

// An audio clip from the carousel, held in memory: Run loads it and hands it to the host with the
// stream's looping count (3), with StreamPlaying; its end raises StreamStopped once. Given again
// while it plays (SetData of the same clip), the host's audio is stopped and the clip played
// again: the first clip's end then raises nothing, the second's StreamStopped.
TEST_F(CraftedApplications, AMemoryClipPlaysWithItsLoopingCountAndItsEndStopsTheStreamOnce) {
    ClipRecordingClient client;
    DIRU_SetMhegClient(&client, nullptr);
    struct Detach {
        ~Detach() { DIRU_SetMhegClient(nullptr, nullptr); }
    } detach;
    const std::string size = std::to_string((*files_)["/e/clip.mp2"].size());
    ASSERT_NO_FATAL_FAILURE(runTheClip(client));
    // The scene's own first updates (it has no video: the service's is hidden, its sound muted)
    // come before the clip's file; once it has come the clip is loaded and played.
    std::vector<std::string> first = client.take();
    ASSERT_LE(4u, first.size());
    EXPECT_EQ((std::vector<std::string>{"load " + size, "play 3", "audio on 1", "audio run 1"}),
              std::vector<std::string>(first.end() - 4, first.end()));
    auto stopped = [&](size_t clip, const std::vector<std::string>& expected) {
        size_t from = tap.mark();
        client.end(clip);
        if (!expected.empty()) lines(from, expected.size());
        ASSERT_TRUE(engineTookWhatWasQueued());
        EXPECT_EQ(expected, engineLines(from));
    };
    // Its end: the host's audio stopped, StreamStopped.
    const std::vector<std::string> streamStopped = {"mheg_link: link DSM://e/clip.mhg 22 fires: event StreamStopped source 1 data - (1 actions)",
                                                    "mheg_action: Add DSM://e/clip.mhg 10: true"};
    stopped(0, streamStopped);
    EXPECT_EQ((std::vector<std::string>{"audio stop"}), client.take());
    // A second end of the same clip finds no record: nothing.
    stopped(0, {});

    // Run again (its StreamPlaying taken first), then red gives the same clip while it plays.
    size_t again = tap.mark();
    onEngine([] {
        Root* stream = Scene::CurrentScene()->findObject(1);
        stream->Stop();
        stream->Run();
    });
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://e/clip.mhg 21 fires: event StreamPlaying source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://e/clip.mhg 10: true"}),
              lines(again, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
    size_t from = tap.mark();
    key(100);
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());
    // The clip given by reference comes later: SetData succeeds and nothing stops meanwhile.
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://e/clip.mhg 23 fires: event UserInput source 0 data 100 (1 actions)",
                                        "mheg_action: SetData DSM://e/clip.mhg 1: true"}),
              engineLines(from));
    std::vector<std::string> calls = client.take();
    ASSERT_LE(5u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"audio stop", "load " + size, "play 3", "audio on 1", "audio run 1"}),
              std::vector<std::string>(calls.end() - 5, calls.end()));
    // The first clip's end: only counted; the second's: StreamStopped.
    stopped(1, {});
    stopped(2, streamStopped);
    EXPECT_EQ(0u, Audio::sampleCallbackCount());
}

// Suspended, the engine gives the screen and the sound to the host: the broadcast's subtitles are
// shown again, and the clip then playing, whose end the host's taking of the sound does away
// with, is no longer counted. Resumed, the engine plays its clip again; that clip's end stops the
// stream with StreamStopped (counted twice, it was taken for the end of the lost one).
TEST_F(CraftedApplications, ASuspensionShowsSubtitlesAndTheClipItCutsShortIsNoLongerCounted) {
    ClipRecordingClient client;
    DIRU_SetMhegClient(&client, nullptr);
    struct Detach {
        ~Detach() { DIRU_SetMhegClient(nullptr, nullptr); }
    } detach;
    ASSERT_NO_FATAL_FAILURE(runTheClip(client));
    const std::string size = std::to_string((*files_)["/e/clip.mp2"].size());
    std::vector<std::string> calls = client.take();
    ASSERT_LE(4u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"load " + size, "play 3"}), std::vector<std::string>(calls.end() - 4, calls.end() - 2));
    // The scene has no video of its own: no subtitles.
    onEngine([] { EXPECT_FALSE(Application::subtitlesShowing()); });
    MhegEngineEntryPoints::instance().mhegSuspend();
    onEngine([] { EXPECT_TRUE(Application::subtitlesShowing()); });
    MhegEngineEntryPoints::instance().mhegResume();
    ASSERT_TRUE(engineTookWhatWasQueued());
    ASSERT_TRUE(engineTookWhatWasQueued());
    calls = client.take();
    ASSERT_NE(calls.end(), std::find(calls.begin(), calls.end(), "play 3")) << testing::PrintToString(calls);
    size_t from = tap.mark();
    client.end(1);
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://e/clip.mhg 22 fires: event StreamStopped source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://e/clip.mhg 10: true"}),
              engineLines(from));
}

// A stream object of the carousel with stream events: the stream opens it by its carousel path,
// takes its events and, running, its event tag's publisher; each link fires at its own named
// event once per event (an event section again with the same version is the same event), also
// the link made before its stream.
TEST_F(CraftedApplications, AStreamObjectsEventsFireTheLinksOnTheirNamesOncePerEvent) {
    MemoryStreamInterface::Object object;
    object.service = DIRU_DVBService{-1, 0x233A, 0x1004, 4352};
    object.eventTag = 0x52;
    object.events = {dsmcc::StreamEvent("go", 5), dsmcc::StreamEvent("stop", 6)};
    streams.objects["/s/events"] = object;
    dsmcc.streams = &streams;
    struct Detach {
        MemoryDsmcc& dsmcc;
        ~Detach() { onEngine([this] { dsmcc.streams = nullptr; }); }
    } detach{dsmcc};
    expectRun("~//events", {
                               "mheg_application: launch DSM://events: requested",
                               "mheg_link: link DSM://events 20 fires: event IsRunning source 0 data - (1 actions)",
                               "mheg_application: DSM://events started: 6 objects",
                               "mheg_action: Run DSM://events 2: true",
                           });
    EXPECT_EQ((std::vector<std::string>{"/s/events"}), streams.opened());
    EXPECT_EQ(0, streams.open());
    MemoryStreamInterface::Publisher& publisher = streams.publisher(0x52);
    EXPECT_EQ(1u, publisher.listeners());
    const std::string go = "mheg_link: link DSM://events 21 fires: event StreamEvent source 2 data \"go\" (1 actions)";
    const std::string stop = "mheg_link: link DSM://events 22 fires: event StreamEvent source 2 data \"stop\" (1 actions)";
    const std::string addGo = "mheg_action: Add DSM://events 10: true", addStop = "mheg_action: Add DSM://events 11: true";
    struct Case {
        unsigned id, version;
        std::vector<std::string> fired;
    };
    for (const Case& c : std::vector<Case>{{5, 1, {go, addGo}}, {5, 1, {}}, {6, 1, {stop, addStop}}, {5, 2, {go, addGo}}, {7, 1, {}}}) {
        size_t from = tap.mark();
        onEngine([&] { publisher.fire(c.id, c.version); });
        if (!c.fired.empty()) lines(from, c.fired.size());
        ASSERT_TRUE(engineTookWhatWasQueued());
        EXPECT_EQ(c.fired, engineLines(from)) << "event " << c.id << " version " << c.version;
    }
    onEngine([] {
        Group* group = Application::CurrentApplication();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(2, static_cast<IntegerVariable*>(group->findObject(10))->value());
        EXPECT_EQ(1, static_cast<IntegerVariable*>(group->findObject(11))->value());
    });
}

// The streams the engine does not make are not there to run (their Run finds no object): hook 10
// held in memory, hook 11 as a stream, hook 15 without the streaming extension, hook 12. A stream
// without a multiplex is made, as is one of the current service.
TEST_F(CraftedApplications, StreamsOfHooksAndStoragesTheProfileDoesNotTakeAreNotMade) {
    trace_apply_levels("mheg_link=3,mheg_action=4");
    expectRun("~//badstreams", {
                                   "mheg_application: launch DSM://badstreams: requested",
                                   "mheg_link: link DSM://badstreams 20 fires: event IsRunning source 0 data - (6 actions)",
                                   "mheg_application: DSM://badstreams started: 3 objects",
                                   "mheg_action: Run unresolved: false",
                                   "mheg_action: Run unresolved: false",
                                   "mheg_action: Run unresolved: false",
                                   "mheg_action: Run DSM://badstreams 4: true",
                                   "mheg_action: Run unresolved: false",
                                   "mheg_action: Run DSM://badstreams 6: true",
                               });
}

// SetDesktopColour paints the engine's plane where no visible is: the renderer erases in the
// colour (on this palette display, the palette's opaque red).
TEST_F(CraftedApplications, TheDesktopColourIsTheColourTheEnginesPlaneIsErasedIn) {
    expectRun("~//desktop", {
                                "mheg_application: launch DSM://desktop: requested",
                                "mheg_link: link DSM://desktop 10 fires: event IsRunning source 0 data - (1 actions)",
                                "mheg_application: DSM://desktop started: 1 objects",
                                "mheg_action: SetDesktopColour DSM://desktop 0: true",
                            });
    zaze::Colour erased;
    onEngine([&] {
        MHEGDisplayResources& display = mheg::displayResources();
        auto* renderer = dynamic_cast<hal::Renderer*>(display.getMhegRenderer());
        if (renderer != nullptr && display.paletteAPI() != nullptr)
            erased = display.paletteAPI()->getColourAtIndex(static_cast<unsigned char>(renderer->eraseColour().value()));
    });
    EXPECT_EQ(zaze::Colour(255, 255, 0, 0), erased);
}

// A numeric entry field of at most three characters, typed into at the remote: the third digit
// fills it (EntryFieldFull once), the fourth is refused; left deletes the last digit, right at
// the end does nothing; cancel empties the field and ends the interaction (InteractionCompleted).
TEST_F(CraftedApplications, ANumericEntryFieldOfThreeTypedAtTheRemote) {
    expectRun("~//entry-numeric", {
                                      "mheg_application: launch DSM://entry-numeric: requested",
                                      "mheg_link: link DSM://entry-numeric 10 fires: event IsRunning source 0 data - (1 actions)",
                                      "mheg_application: DSM://entry-numeric started: 1 objects",
                                      "mheg_scene: TransitionTo DSM://e/numeric.mhg: requested",
                                      "mheg_action: TransitionTo DSM://e/numeric.mhg 0: true",
                                      "mheg_link: link DSM://e/numeric.mhg 10 fires: event IsRunning source 0 data - (1 actions)",
                                      "mheg_scene: TransitionTo DSM://e/numeric.mhg: done (" + std::to_string((*files_)["/e/numeric.mhg"].size()) +
                                          " bytes, 5 objects, register 4)",
                                      "mheg_action: SetInteractionStatus DSM://e/numeric.mhg 1: true",
                                  });
    auto field = [&](std::string& text, int& point, bool& interacting) {
        onEngine([&] {
            Scene* scene = Scene::CurrentScene();
            auto* entry = scene != nullptr ? dynamic_cast<EntryField*>(scene->findObject(1)) : nullptr;
            if (entry == nullptr) return;
            text = entry->text();
            point = entry->entryPoint();
            interacting = Interactible::interacting() == entry;
        });
    };
    std::string text;
    int point = -1;
    bool interacting = false;
    size_t from = tap.mark();
    // One key at a time: the engine's transition queue holds four messages.
    for (int digit : {1, 2, 3, 4}) {
        key(5 + digit);
        ASSERT_TRUE(engineTookWhatWasQueued());
    }
    field(text, point, interacting);
    EXPECT_EQ("123", text);
    EXPECT_EQ(3, point);
    EXPECT_TRUE(interacting);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://e/numeric.mhg 20 fires: event EntryFieldFull source 1 data 0 (1 actions)",
                                        "mheg_action: Add DSM://e/numeric.mhg 40: true"}),
              engineLines(from, tap.mark()));
    key(3);
    ASSERT_TRUE(engineTookWhatWasQueued());
    key(4);
    ASSERT_TRUE(engineTookWhatWasQueued());
    field(text, point, interacting);
    EXPECT_EQ("12", text);
    EXPECT_EQ(2, point);
    from = tap.mark();
    key(16);
    ASSERT_TRUE(engineTookWhatWasQueued());
    field(text, point, interacting);
    EXPECT_EQ("", text);
    EXPECT_EQ(0, point);
    EXPECT_FALSE(interacting);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://e/numeric.mhg 21 fires: event InteractionCompleted source 1 data 0 (1 actions)",
                                        "mheg_action: Add DSM://e/numeric.mhg 40: true"}),
              engineLines(from, tap.mark()));
}

// What the application of three entry fields writes as it starts: the entry point and overwrite
// mode of field 2 set and read back, then field 1 interacting.
std::vector<std::string> entryAlphaStartLines() {
    return {
        "mheg_application: launch DSM://entry-alpha: requested",
        "mheg_link: link DSM://entry-alpha 10 fires: event IsRunning source 0 data - (14 actions)",
        "mheg_application: DSM://entry-alpha started: 12 objects",
        "mheg_action: SetEntryPoint DSM://entry-alpha 2: true",
        "mheg_action: GetEntryPoint DSM://entry-alpha 2: true",
        "mheg_action: TestVariable DSM://entry-alpha 4: true",
        "mheg_link: link DSM://entry-alpha 11 fires: event TestEvent source 4 data true (1 actions)",
        "mheg_action: Add DSM://entry-alpha 4: true",
        "mheg_action: SetEntryPoint DSM://entry-alpha 2: true",
        "mheg_action: GetEntryPoint DSM://entry-alpha 2: true",
        "mheg_action: TestVariable DSM://entry-alpha 4: true",
        "mheg_link: link DSM://entry-alpha 11 fires: event TestEvent source 4 data true (1 actions)",
        "mheg_action: Add DSM://entry-alpha 4: true",
        "mheg_action: SetOverwriteMode DSM://entry-alpha 2: true",
        "mheg_action: GetOverwriteMode DSM://entry-alpha 2: true",
        "mheg_action: TestVariable DSM://entry-alpha 5: true",
        "mheg_link: link DSM://entry-alpha 12 fires: event TestEvent source 5 data true (1 actions)",
        "mheg_action: Add DSM://entry-alpha 4: true",
        "mheg_action: GetTextData DSM://entry-alpha 2: true",
        "mheg_action: TestVariable DSM://entry-alpha 6: true",
        "mheg_link: link DSM://entry-alpha 13 fires: event TestEvent source 6 data true (1 actions)",
        "mheg_action: Add DSM://entry-alpha 4: true",
        "mheg_action: SetOverwriteMode DSM://entry-alpha 2: true",
        "mheg_action: SetEntryPoint DSM://entry-alpha 2: true",
        "mheg_action: SetInteractionStatus DSM://entry-alpha 1: true",
    };
}

// Under a profile of every input type: an alphabetic field gives "a", "b", "c" in place for key 2
// pressed within 1500 ms, with the pending multi-tap cursor until the cursor timer ends it, and a
// new letter after the time-out; select restores the cursor and ends the interaction. Content of
// ten characters with a maximum of four keeps four; the entry point is clamped (-5 to 0, 99 to
// 4); inserting at 0 into the full field drops its last character and raises nothing; an obscured
// field shows asterisks but for the letter pending.
TEST_F(CraftedApplications, MultitapLettersEntryPointsAndObscuredInput) {
    AnyMHEGProfile* original = engineProfile();
    AllInputTypesProfile every(*original);
    useProfile(&every);
    EntryField::setMultitapClock(multitapNow);
    expectRun("~//entry-alpha", entryAlphaStartLines());
    auto typeOn = [&](int number, int digit, uint32_t advance) {
        s_multitapNow += advance;
        return pressOn<EntryField>(number, {unsigned(5 + digit)}, [](EntryField& field) { return field.cursorState(); })[0];
    };
    auto textOf = [&](int number) {
        std::string text;
        onEngine([&] {
            Application* application = Application::CurrentApplication();
            if (auto* field = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(number)) : nullptr)
                text = number == 3 ? field->shownText() : field->text();
        });
        return text;
    };
    EXPECT_EQ(EntryField::kMultitapPending, typeOn(1, 2, 0));
    EXPECT_EQ("a", textOf(1));
    typeOn(1, 2, 400);
    EXPECT_EQ("b", textOf(1));
    typeOn(1, 2, 1400);
    EXPECT_EQ("c", textOf(1));
    // The cursor timer (1500 ms after the last key) ends the pending cursor.
    EXPECT_TRUE(testsupport::waitFor([&] {
        int state = 0;
        onEngine([&] {
            if (EntryField* field = EntryField::active()) state = field->cursorState();
        });
        return state == EntryField::kInsert;
    }));
    typeOn(1, 2, 1501);
    EXPECT_EQ("ca", textOf(1));
    // The full field of four takes a digit at 0 and drops its last; no EntryFieldFull.
    size_t from = tap.mark();
    onEngine([&] {
        Application* application = Application::CurrentApplication();
        auto* field = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(2)) : nullptr;
        if (field != nullptr) field->PutChar('x');
    });
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ("x012", textOf(2));
    EXPECT_EQ(std::vector<std::string>{}, engineLines(from, tap.mark()));
    // The obscured field: its letter shows while it is pending, then an asterisk like the others.
    onEngine([&] {
        Application* application = Application::CurrentApplication();
        auto* first = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(1)) : nullptr;
        auto* hidden = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(3)) : nullptr;
        if (first == nullptr || hidden == nullptr) return;
        first->doProcessUserInput(15);
        GenericBoolean on{};
        on.t = GenericBoolean::T_boolean;
        on.u.boolean = 1;
        hidden->setCallingGroup(application);
        hidden->setInteractionStatus(on);
    });
    for (int digit : {1, 2, 3}) typeOn(3, digit, 2000);
    typeOn(3, 4, 2000);
    EXPECT_EQ("***g", textOf(3)) << "the pending character shows";
    typeOn(3, 4, 100);
    EXPECT_EQ("***h", textOf(3)) << "key 4 again within the time-out: h in place of g";
    EXPECT_TRUE(testsupport::waitFor([&] { return textOf(3) == "****"; }));
    // Overwriting at the start of "ca": key 2 gives "aa"; again within the time-out the letter
    // typed gives way to the next one ("ba"), and the character after it stays.
    onEngine([&] {
        Application* application = Application::CurrentApplication();
        auto* first = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(1)) : nullptr;
        auto* hidden = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(3)) : nullptr;
        if (first == nullptr || hidden == nullptr) return;
        hidden->doProcessUserInput(15);
        GenericBoolean on{};
        on.t = GenericBoolean::T_boolean;
        on.u.boolean = 1;
        GenericInteger start{};
        start.t = GenericInteger::T_integer;
        start.u.integer = 0;
        first->setCallingGroup(application);
        first->SetEntryPoint(start);
        first->SetOverwriteMode(on);
        first->setInteractionStatus(on);
    });
    ASSERT_EQ("ca", textOf(1));
    typeOn(1, 2, 2000);
    EXPECT_EQ("aa", textOf(1));
    typeOn(1, 2, 100);
    EXPECT_EQ("ba", textOf(1)) << "the letter after the one typed in place is kept";
    EntryField::setMultitapClock(nullptr);
    useProfile(original);
}

// Content that is not UTF-8 (a Latin-1 letter, a stray continuation byte, a byte that starts no
// sequence, a sequence cut by the end) is kept whole, each such byte a character of its own; the
// maximum length counts those characters too, and deleting takes one of them.
TEST_F(CraftedApplications, EntryFieldContentThatIsNotUtf8IsKeptWhole) {
    AnyMHEGProfile* original = engineProfile();
    AllInputTypesProfile every(*original);
    useProfile(&every);
    expectRun("~//entry-alpha", entryAlphaStartLines());
    struct Case {
        int field;
        std::string content, kept;
        int characters;
        std::string afterDelete;
    };
    const Case cases[] = {
        {1, "caf\xE9 noir", "caf\xE9 noir", 9, "caf\xE9 noi"},
        {1, "ab\x80" "cd", "ab\x80" "cd", 5, "ab\x80" "c"},
        {1, "ab\xFF" "c", "ab\xFF" "c", 4, "ab\xFF"},
        {1, "ab\xC3", "ab\xC3", 3, "ab"},
        {1, "\xC3" "A\xE2\x82", "\xC3" "A\xE2\x82", 4, "\xC3" "A\xE2"},
        {1, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 5, "\xC3\xA9t\xC3\xA9 "},
        {2, "\x80\x81\x82\x83\x84", "\x80\x81\x82\x83", 4, "\x80\x81\x82"},
        {2, "\xC3\xA9\xE9\xC3\xA9\xE9\xC3\xA9", "\xC3\xA9\xE9\xC3\xA9\xE9", 4, "\xC3\xA9\xE9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::string text, afterDelete;
        int characters = -1;
        onEngine([&] {
            Application* application = Application::CurrentApplication();
            auto* field = application != nullptr ? dynamic_cast<EntryField*>(application->findObject(c.field)) : nullptr;
            if (field == nullptr) return;
            field->CopyText(reinterpret_cast<const unsigned char*>(c.content.data()), unsigned(c.content.size()));
            text = field->text();
            characters = field->characterCount();
            GenericInteger end{};
            end.t = GenericInteger::T_integer;
            end.u.integer = characters;
            field->setCallingGroup(application);
            field->SetEntryPoint(end);
            field->deleteLastChar();
            afterDelete = field->text();
        });
        EXPECT_EQ(c.kept, text);
        EXPECT_EQ(c.characters, characters);
        EXPECT_EQ(c.afterDelete, afterDelete) << "the last character goes whole";
    }
    useProfile(original);
}

TEST_F(CraftedApplications, DownloadedFontsAndTheTextsThatUseThem) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    FontsProfile fonts(*original);
    useProfile(&fonts);
    expectRun("~//fonts", {
                              "mheg_application: launch DSM://fonts: requested",
                              "mheg_link: link DSM://fonts 10 fires: event IsRunning source 0 data - (4 actions)",
                              "mheg_application: DSM://fonts started: 5 objects",
                              "mheg_action: Clone DSM://fonts 2: true",
                              "mheg_action: Unload DSM://fonts 888: true",
                              "mheg_action: SetData DSM://fonts 1: true",
                              "mheg_action: SetFontRef DSM://fonts 2: true",
                          });
    int first = -2, second = -2, textIndex = -2;
    onEngine([&] {
        Application* application = Application::CurrentApplication();
        if (application == nullptr) return;
        if (auto* font = dynamic_cast<Font*>(application->findObject(1))) first = font->fontIndex();
        if (auto* font = dynamic_cast<Font*>(application->findObject(4))) second = font->fontIndex();
        if (auto* text = dynamic_cast<Text*>(application->findObject(2))) textIndex = text->fontIndex();
    });
    useProfile(original);
    EXPECT_GE(first, 1);
    EXPECT_EQ(-1, second);
    EXPECT_EQ(-1, textIndex);
}

// Line widths of 0 to 255 only; a fill without a colour is transparent and one that does not
// convert changes nothing (both succeed); PutBefore an object that never became available fails;
// the stacking actions leave rectangle 2 at the back, behind 1; an unavailable rectangle takes no
// line width.
TEST_F(CraftedApplications, RectangleLinesFillsAndStacking) {
    expectRun("~//rects", {
                              "mheg_application: launch DSM://rects: requested",
                              "mheg_link: link DSM://rects 10 fires: event IsRunning source 0 data - (13 actions)",
                              "mheg_application: DSM://rects started: 4 objects",
                              "mheg_action: SetLineWidth DSM://rects 1: false",
                              "mheg_action: SetLineWidth DSM://rects 1: false",
                              "mheg_action: SetLineWidth DSM://rects 1: true",
                              "mheg_action: SetLineStyle DSM://rects 1: true",
                              "mheg_action: SetLineColour DSM://rects 1: true",
                              "mheg_action: SetFillColour DSM://rects 1: true",
                              "mheg_action: SetFillColour DSM://rects 1: true",
                              "mheg_action: PutBefore DSM://rects 2: false",
                              "mheg_action: PutBehind DSM://rects 2: true",
                              "mheg_action: BringToFront DSM://rects 2: true",
                              "mheg_action: SendToBack DSM://rects 1: true",
                              "mheg_action: SendToBack DSM://rects 2: true",
                              "mheg_action: SetLineWidth DSM://rects 3: false",
                          });
    // On the 720x576 CLUT8 display the colours are palette indices: 1's line green (28), its fill
    // transparent (187) at width 0; 2's line black (4) on a transparent fill.
    std::vector<std::string> visibles;
    onEngine([&] { visibles = mheg::describeVisibles(); });
    EXPECT_EQ((std::vector<std::string>{"DSM://rects 2 Rectangle running scene 0,0 10x10 osd 0,0 10x10 line 00000004 fill 000000bb width 1",
                                        "DSM://rects 1 Rectangle running scene 10,20 100x50 osd 10,20 100x50 line 0000001c fill 000000bb width 0"}),
              visibles);
}

TEST_F(CraftedApplications, CachePrioritySetDataAndAFailedLaunchsEngineEvent) {
    expectRun("~//setdata", {
                                "mheg_application: launch DSM://setdata: requested",
                                "mheg_link: link DSM://setdata 2 fires: event IsRunning source 0 data - (4 actions)",
                                "mheg_application: DSM://setdata started: 3 objects",
                                "mheg_action: SetCachePriority DSM://setdata 0: true",
                                "mheg_action: SetCachePriority DSM://setdata 0: false",
                                "mheg_action: SetData DSM://setdata 1: false",
                                "mheg_application: launch DSM://nowhere: not requested",
                                "mheg_action: Launch DSM://nowhere 0: false",
                                "mheg_link: link DSM://setdata 3 fires: event EngineEvent source 0 data 2 (2 actions)",
                                "mheg_action: Add DSM://setdata 1: true",
                                "mheg_action: Quit DSM://setdata 0: true",
                                "mheg_application: DSM://setdata quits (Quit)",
                            });
}

TEST_F(CraftedApplications, AReadPersistentLengthBeyondTheStoreKeepsTheVariableAndFails) {
    expectRun("~//badlength", {
                                  "mheg_application: launch DSM://badlength: requested",
                                  "mheg_link: link DSM://badlength 4 fires: event IsRunning source 0 data - (4 actions)",
                                  "mheg_application: DSM://badlength started: 4 objects",
                                  "mheg_action: StorePersistent DSM://badlength 0: true",
                                  // The integer 5000 read as an octet string's length: beyond the 1024 bytes of "ram://".
                                  "mheg_action: ReadPersistent DSM://badlength 0: false",
                                  "mheg_action: TestVariable DSM://badlength 2: true",
                                  "mheg_action: TestVariable DSM://badlength 3: true",
                              });
}

TEST_F(CraftedApplications, ApplicationLaunchHandsTheBrowserThePercentEncodedPairs) {
    struct Case {
        int answer;
        const char* outcome;
    } cases[] = {{1, "launched"}, {0, "not launched"}};
    for (const Case& c : cases) {
        setTop.browserAnswer = c.answer;
        setTop.launched.clear();
        const std::string url = "http://portal.example/app?x=5&y=TRUE&a=a%3Db%20%26%23%3F%2F";
        expectRun("~//applaunch", {
                                      "mheg_application: launch DSM://applaunch: requested",
                                      "mheg_link: link DSM://applaunch 5 fires: event IsRunning source 0 data - (2 actions)",
                                      "mheg_application: DSM://applaunch started: 5 objects",
                                      "mheg_program: ApplicationLaunch " + url + ": " + c.outcome,
                                      std::string("mheg_program: Call ApplicationLaunch 1: ") + (c.answer != 0 ? "succeeded" : "failed"),
                                      "mheg_action: Call DSM://applaunch 1: true",
                                      // An odd number of parameters: nothing goes to the browser.
                                      "mheg_program: Call ApplicationLaunch 1: failed",
                                      "mheg_action: Call DSM://applaunch 1: true",
                                  });
        // Read once the engine's thread has ended.
        TearDown();
        ASSERT_EQ(1u, setTop.launched.size());
        EXPECT_EQ(url, setTop.launched[0]);
        SetUp();
    }
}

TEST_F(CraftedApplications, TheStringDateAndRandomProgramsGiveTheirOutputs) {
    std::vector<std::string> expected = {
        "mheg_application: launch DSM://strings: requested",
        "mheg_link: link DSM://strings 20 fires: event IsRunning source 0 data - (21 actions)",
        "mheg_application: DSM://strings started: 15 objects",
    };
    // Each call, then the test of its output: (program short or long name, its object number, the
    // variable tested).
    const std::vector<ProgramCall> calls = {
        {"GSS", 2, {11}},  // "Hello" 2 to 4: "ell"
        {"GSS", 2, {11}},  // 0 to 99: the whole text
        {"GSS", 2, {11}},  // begin after end: empty
        {"UK_SearchSubString", 3, {12}},  // "abc" in "abcabc" from 2: 4
        {"UK_SearchSubString", 3, {12}},  // an empty search: the start, 2
        {"SES", 4, {15, 16}},  // "key=value" at "=": "key" and 5
        {"FDa", 5, {11}},  // "01/01/1970 01:01"
        {"FDa", 5, {11}},  // 12:30 as "%i%a": "12pm"
        {"Rnd", 6, {12}},  // Random(1) is 1
        {"GetDayOfWeek", 7, {12}},  // 1970-01-01 was a Thursday
    };
    appendCalls("DSM://strings", calls, expected);
    expectRun("~//strings", expected);
}

TEST_F(CraftedApplications, PromptForGuidanceGivesTheListenerFiftyCharactersAndItsAnswerToTheOutput) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    StreamingProfile streaming(*original);
    useProfile(&streaming);
    AnsweringListener listener;
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    struct Case {
        bool listening;
        const char* outputTest;
    } cases[] = {{true, "true"}, {false, "false"}};
    for (const Case& c : cases) {
        setTop.listening = c.listening;
        expectRun("~//pfg", {
                                "mheg_application: launch DSM://pfg: requested",
                                "mheg_link: link DSM://pfg 5 fires: event IsRunning source 0 data - (3 actions)",
                                "mheg_application: DSM://pfg started: 5 objects",
                                "mheg_program: Call PFG 1: succeeded (completion pending)",
                                "mheg_action: Call DSM://pfg 1: true",
                                // The application's next actions wait for the answer.
                                std::string("mheg_action: TestVariable DSM://pfg 2: ") + c.outputTest,
                                "mheg_action: TestVariable DSM://pfg 3: true",
                            });
        size_t before = tap.mark();
        ASSERT_TRUE(MHEG_TerminateApplication(false, false));
        // Its last line is read before the next run's mark is taken.
        ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(before).find("mheg_application: DSM://pfg quits") != std::string::npos; }));
    }
    std::vector<UString> prompts = listener.seen();
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ(UString("01234567890123456789012345678901234567890123456789"), prompts[0]);
    ASSERT_TRUE(setTop.publisher.deregisterListener(&listener));
    useProfile(original);
}

// The viewer answers after the application has gone: the program was stopped with its
// application, so the answer is dropped and nothing of the application is touched.
TEST_F(CraftedApplications, AGuidanceAnswerAfterTheApplicationEndedIsDropped) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    StreamingProfile streaming(*original);
    useProfile(&streaming);
    KeepingListener listener;
    setTop.listening = true;
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//pfg"));
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.kept.load() != nullptr; }));
    // The application waits for the program: its next action has not run.
    EXPECT_EQ(std::string::npos, tap.text(from).find("TestVariable DSM://pfg"));
    ASSERT_TRUE(MHEG_TerminateApplication(false, false));
    ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(from).find("mheg_application: DSM://pfg quits") != std::string::npos; }));
    listener.kept.load()->guidanceAccepted(true);
    ASSERT_TRUE(testsupport::waitFor([&] { return tap.text(from).find("mheg/pfg: guidance") != std::string::npos; }));
    // The command's completion reaches the engine (before the marker's) and is discarded there.
    std::atomic<bool> marked{false};
    onEngine([&] { ASSERT_TRUE(mheg::resident_program_thread.scheduleResidentProgram(new MarkerCommand(marked))); });
    ASSERT_TRUE(testsupport::waitFor([&] { return marked.load(); }));
    EXPECT_EQ(std::string::npos, tap.text(from).find("TestVariable DSM://pfg"));
    ASSERT_TRUE(setTop.publisher.deregisterListener(&listener));
    useProfile(original);
}

// A prompt nobody answers (the wait far longer than any of the test's) ends with its program, not
// accepted: at the application's end the resident programs' thread is free again at once, and the
// engine stops with a prompt open. A late answer is dropped.
TEST_F(CraftedApplications, AnUnansweredGuidancePromptEndsWithItsApplicationAndWithTheEngine) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    // On the heap: the engine's end deletes the profile it runs with; the original is deleted here.
    std::unique_ptr<AnyMHEGProfile> originalKept(original);
    auto* streaming = new StreamingProfile(*original);
    useProfile(streaming);
    DIRU_SetGuidanceWaitMsForTest(3600 * 1000);
    KeepingListener listener;
    setTop.listening = true;
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    const std::string ended = "mheg/pfg: guidance \"" + std::string("01234567890123456789012345678901234567890123456789") + "\": not accepted";

    size_t from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//pfg"));
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.kept.load() != nullptr; }));
    ASSERT_TRUE(MHEG_TerminateApplication(false, false));
    EXPECT_TRUE(testsupport::waitFor([&] { return tap.text(from).find(ended) != std::string::npos; }));
    listener.kept.exchange(nullptr)->guidanceAccepted(true);

    from = tap.mark();
    ASSERT_TRUE(MHEGEmulator_ApplicationStart("~//pfg"));
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.kept.load() != nullptr; }));
    auto stopped = std::async(std::launch::async, [] { return MHEG_EngineStop(); });
    bool stoppedInTime = testsupport::waitFor([&] { return stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    DIRU_SetGuidanceWaitMsForTest(0);
    listener.kept.exchange(nullptr)->guidanceAccepted(true);
    ASSERT_TRUE(stoppedInTime);
    EXPECT_TRUE(stopped.get());
    EXPECT_NE(std::string::npos, tap.text(from).find(ended));
    ASSERT_TRUE(setTop.publisher.deregisterListener(&listener));
}

TEST_F(CraftedApplications, ATimerSetAgainFiresOnceAndAnAbsoluteTimeAlreadyPastNever) {
    expectRun("~//timers2", {
                                "mheg_application: launch DSM://timers2: requested",
                                "mheg_link: link DSM://timers2 2 fires: event IsRunning source 0 data - (3 actions)",
                                "mheg_application: DSM://timers2 started: 6 objects",
                                "mheg_action: SetTimer DSM://timers2 0: true",
                                "mheg_action: SetTimer DSM://timers2 0: true",
                                "mheg_action: SetTimer DSM://timers2 0: true",
                                "mheg_link: link DSM://timers2 3 fires: event TimerFired source 0 data 1 (1 actions)",
                                "mheg_action: Add DSM://timers2 1: true",
                                "mheg_link: link DSM://timers2 4 fires: event TimerFired source 0 data 9 (2 actions)",
                                // 10 ms after the activation has passed: timer 3 is not started.
                                "mheg_action: SetTimer DSM://timers2 0: true",
                                "mheg_action: SetTimer DSM://timers2 0: true",
                                "mheg_link: link DSM://timers2 6 fires: event TimerFired source 0 data 4 (1 actions)",
                                "mheg_action: Quit DSM://timers2 0: true",
                                "mheg_application: DSM://timers2 quits (Quit)",
                            });
}

// The interaction channel's programs in crafted applications against the python web server on
// 127.0.0.1 (the applications carry its address): under the profile without interaction channel
// (no server list) GetICStatus answers the host's status and ReturnData completes with code 0
// while the server sees nothing; once a trusted carousel lists the server, SetCookie's cookie is
// read back by GetCookie and carried by ReturnData, whose form python's parse_qs reads (an even
// parameter count sends nothing), and
// MeasureStreamPerformance asks for its budget and reports -1 for an answer that stalls.
class IcApplications : public CraftedApplications {
protected:
    void SetUp() override {
        CraftedApplications::SetUp();
        ASSERT_TRUE(peer.start());
        peer.writeFile("stream.ts", std::string(50000, 'S'));
        TempRoot made;
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/mheg/engine/crafted_apps.py",
                                  std::string(QUOLT_SOURCE_DIR) + "/tools '" + made.path() + "' '" + peer.base() + "' " +
                                      std::to_string(DIRU_ICGetStatus())));
        readCarouselTree(made.path(), "", dsmcc.files.files);
        mheg::setIcMeasureTimeoutMs(1500);
    }
    void TearDown() override {
        onEngine([] { mheg::setIcTrustedFileSystem(nullptr); });
        mheg::setIcMeasureTimeoutMs(MhegIcMeasureStreamPerformance::kMeasureTimeoutMs);
        MhegInteractionChannel::setStatusSource(nullptr);
        CraftedApplications::TearDown();
    }

    MhegWebPeer peer;
    MemoryMhegFilesystem carousel;

    // Boots "~//icstream" and brings its stream to playing through the player `current()` gives
    // once the application has started; that player's client, null when a step failed.
    template <class CurrentPlayer>
    AnyMhegStreamPlayerClient* playIcStream(CurrentPlayer current) {
        size_t from = tap.mark();
        EXPECT_TRUE(MHEGEmulator_ApplicationStart("~//icstream"));
        lines(from, 9);
        auto* player = engineTookWhatWasQueued() ? current() : nullptr;
        AnyMhegStreamPlayerClient* client = player != nullptr ? player->client.load() : nullptr;
        EXPECT_NE(nullptr, client);
        if (client == nullptr) return nullptr;
        client->status(AnyMhegStreamPlayerClient::ContentAvailable);
        EXPECT_TRUE(engineTookWhatWasQueued());
        client->status(AnyMhegStreamPlayerClient::Started);
        EXPECT_TRUE(engineTookWhatWasQueued());
        onEngine([] { EXPECT_EQ(Stream::Playing, static_cast<Stream*>(Application::CurrentApplication()->findObject(1))->playerState()); });
        return client;
    }

    // The streaming profile and its provider in use on the engine until the end of the scope (the
    // original then again); the peer's server trusted.
    struct StreamingProfileInUse {
        StreamingProfileInUse(IcApplications& test, AnyMHEGProfile& streaming, AnyMHEGProfile& original) : test(test), original(original) {
            onEngine([&] {
                MHEGProfileManager::setProfile(&streaming);
                mheg::stream_player_owner.initialise();
            });
            test.carousel.put("DSM://auth.servers", test.peer.base() + "\n");
            onEngine([&] { trusted = mheg::setIcTrustedFileSystem(&test.carousel); });
        }
        ~StreamingProfileInUse() {
            onEngine([this] {
                MHEGProfileManager::setProfile(&original);
                mheg::stream_player_owner.initialise();
            });
        }
        IcApplications& test;
        AnyMHEGProfile& original;
        bool trusted = false;
    };
    // The recording player's profile in use for the scope (below).
    struct RecordedStreaming;
};

TEST_F(IcApplications, UnderTheProfileWithoutInteractionChannelNothingLeavesTheReceiver) {
    EXPECT_EQ(0, MHEGProfileManager::getProfileType());
    expectRun("~//ic0", {
                            "mheg_application: launch DSM://ic0: requested",
                            "mheg_link: link DSM://ic0 20 fires: event IsRunning source 0 data - (7 actions)",
                            "mheg_application: DSM://ic0 started: 15 objects",
                            "mheg_program: Call GIS 1: succeeded (completion pending)",
                            "mheg_action: Call DSM://ic0 1: true",
                            "mheg_action: TestVariable DSM://ic0 3: true",
                            "mheg_action: TestVariable DSM://ic0 4: true",
                            "mheg_program: Call RDa 2: succeeded (completion pending)",
                            "mheg_action: Call DSM://ic0 2: true",
                            "mheg_action: TestVariable DSM://ic0 3: true",
                            "mheg_action: TestVariable DSM://ic0 5: true",
                            "mheg_action: TestVariable DSM://ic0 6: true",
                        });
    EXPECT_EQ(0u, peer.requests().size());
}

TEST_F(IcApplications, CookiesFormsAndMeasurementsReachTheListedServer) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    StreamingProfile streaming(*original);
    useProfile(&streaming);
    carousel.put("DSM://auth.servers", peer.base() + "\n");
    bool trusted = false;
    onEngine([&] { trusted = mheg::setIcTrustedFileSystem(&carousel); });
    ASSERT_TRUE(trusted);
    expectRun("~//icdata", {
                               "mheg_application: launch DSM://icdata: requested",
                               "mheg_link: link DSM://icdata 20 fires: event IsRunning source 0 data - (19 actions)",
                               "mheg_application: DSM://icdata started: 15 objects",
                               "mheg_program: Call SCk 7: succeeded",
                               "mheg_action: Call DSM://icdata 7: true",
                               "mheg_action: TestVariable DSM://icdata 3: true",
                               "mheg_program: Call GCk 8: succeeded",
                               "mheg_action: Call DSM://icdata 8: true",
                               "mheg_action: TestVariable DSM://icdata 10: true",
                               "mheg_action: TestVariable DSM://icdata 11: true",
                               "mheg_action: TestVariable DSM://icdata 12: true",
                               "mheg_action: TestVariable DSM://icdata 13: true",
                               "mheg_program: Call RDa 2: succeeded (completion pending)",
                               "mheg_action: Call DSM://icdata 2: true",
                               "mheg_action: TestVariable DSM://icdata 3: true",
                               "mheg_action: TestVariable DSM://icdata 5: true",
                               "mheg_action: TestVariable DSM://icdata 6: true",
                               "mheg_program: Call RDa 2: failed",
                               "mheg_action: Call DSM://icdata 2: true",
                               "mheg_action: TestVariable DSM://icdata 3: true",
                               "mheg_program: Call MSP 9: succeeded (completion pending)",
                               "mheg_action: Call DSM://icdata 9: true",
                               "mheg_action: TestVariable DSM://icdata 14: true",
                               "mheg_program: Call MSP 9: succeeded (completion pending)",
                               "mheg_action: Call DSM://icdata 9: true",
                               "mheg_action: TestVariable DSM://icdata 14: true",
                               "mheg_program: Call MSP 9: succeeded (completion pending)",
                               "mheg_action: Call DSM://icdata 9: true",
                               "mheg_action: TestVariable DSM://icdata 14: true",
                           });
    useProfile(original);
    ASSERT_EQ(4u, peer.requests().size());
    EXPECT_EQ("POST", peer.query("log[0][\"method\"]"));
    EXPECT_EQ("{'name': ['Jo Bloggs & co'], 'score': ['42'], 'flag': ['true'], 'ref': ['DSM://icdata,4']}",
              peer.query("__import__(\"urllib.parse\").parse.parse_qs(log[0][\"body\"])"));
    EXPECT_EQ("session=abc123", peer.query("log[0][\"headers\"].get(\"Cookie\")"));
    EXPECT_EQ("UK-MHEG/2 ZQTSLX/760 MHGZQT/760", peer.query("log[0][\"headers\"][\"User-Agent\"]"));
    EXPECT_EQ("bytes=0-999", peer.query("log[1][\"headers\"][\"Range\"]"));
    EXPECT_EQ("bytes=0-", peer.query("log[2][\"headers\"][\"Range\"]"));
    EXPECT_EQ("/stall/stream.ts bytes=0-", peer.query("log[3][\"path\"], log[3][\"headers\"][\"Range\"]"));
}

// The UK HD profile's file systems (without selecting the profile itself) in place of the
// running profile's, with the server listed "!" (content from it unauthenticated), on a host
// whose channel is connected (the HTTP file system asks; the simulated host has no network device).
TEST_F(IcApplications, SetHybridFileSystemMapsHybridNamesOntoTheServer) {
    MhegInteractionChannel::setStatusSource([] { return int(MhegInteractionChannel::STATUS_USABLE); });
    carousel.put("DSM://auth.servers", "!" + peer.base() + "\n");
    bool installed = false;
    onEngine([&] {
        if (mheg::autoboot_publisher == nullptr || mheg::ic_access_rules == nullptr) return;
        auto* provider = new FreesatMhegFilesystemProvider(dsmcc, *mheg::autoboot_publisher, *mheg::ic_access_rules,
                                                           mheg::ic_tls_certificates);
        installed = provider->initialise();
        mheg::filesystem_owner.setProvider(provider);
        mheg::setIcTrustedFileSystem(&carousel);
    });
    ASSERT_TRUE(installed);
    expectRun("~//icshf", {
                              "mheg_application: launch DSM://icshf: requested",
                              "mheg_link: link DSM://icshf 20 fires: event IsRunning source 0 data - (12 actions)",
                              "mheg_application: DSM://icshf started: 6 objects",
                              "mheg_program: Call SHF 1: succeeded (completion pending)",
                              "mheg_action: Call DSM://icshf 1: true",
                              "mheg_action: TestVariable DSM://icshf 3: true",
                              "mheg_program: Call CCR 2: succeeded (completion pending)",
                              "mheg_action: Call DSM://icshf 2: true",
                              "mheg_action: TestVariable DSM://icshf 4: true",
                              "mheg_program: Call CCR 2: succeeded (completion pending)",
                              "mheg_action: Call DSM://icshf 2: true",
                              "mheg_action: TestVariable DSM://icshf 4: true",
                              "mheg_program: Call SHF 1: succeeded (completion pending)",
                              "mheg_action: Call DSM://icshf 1: true",
                              "mheg_action: TestVariable DSM://icshf 3: true",
                              // The carousel has no such file: known at once.
                              "mheg_program: Call CCR 2: succeeded",
                              "mheg_action: Call DSM://icshf 2: true",
                              "mheg_action: TestVariable DSM://icshf 4: true",
                              // Nothing mapped there to remove: refused, the call fails.
                              "mheg_program: Call SHF 1: succeeded (completion pending)",
                              "mheg_action: Call DSM://icshf 1: true",
                              "mheg_action: TestVariable DSM://icshf 3: true",
                          });
    EXPECT_EQ("['/files/stream.ts', '/files/none.ts']", peer.query("[e[\"path\"] for e in log]"));
}

// A stream player that records what the stream asks of it and reports only when the test says;
// its position is 60 and its maximum 1000.
class RecordingStreamPlayer : public AnyMhegStreamPlayer {
public:
    bool start(const MhegStreamPlaybackParameters& p, bool play, AnyMhegStreamPlayerClient& c, int& handle) override {
        client = &c;
        handle = nextHandle.load();
        return add("start " + p.reference.asString() + " " + std::to_string(p.startPosition) + " " + std::to_string(p.endPosition) + " " +
                   std::to_string(p.loopCount) + (play ? " play" : ""));
    }
    bool prepareToPlay(int h) override { return add("prepareToPlay " + std::to_string(h)); }
    bool play(int) override { return add("play"); }
    bool selectVideoStream(int tag, int) override { return add("video " + std::to_string(tag)); }
    bool selectAudioStream(int tag, int) override { return add("audio " + std::to_string(tag)); }
    bool stop(int h) override { return add("stop " + std::to_string(h)); }
    bool reset(int h) override { return add("reset " + std::to_string(h)); }
    bool pause(bool on, int) override { return add(on ? "pause" : "resume"); }
    bool setPosition(int position, int) override { return add("position " + std::to_string(position)); }
    bool getPosition(int& position, int) override {
        position = 60;
        return add("get position");
    }
    bool getMaxPosition(int& position, int) override {
        position = 1000;
        return add("get maximum");
    }
    bool setEndPosition(int position, int) override { return add("end " + std::to_string(position)); }
    bool setTrigger(int id, int position, int) override { return add("trigger " + std::to_string(id) + "@" + std::to_string(position)); }
    bool clearTrigger(int id, int) override { return add("clear trigger " + std::to_string(id)); }
    bool clearAllTriggers(int) override { return add("clear triggers"); }
    int getBufferStatus(int) const override { return 1; }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        out.swap(m_calls);
        return out;
    }
    std::atomic<AnyMhegStreamPlayerClient*> client{nullptr};
    // The handle the next start gives.
    std::atomic<int> nextHandle{7};

private:
    bool add(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
        return true;
    }
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// The streaming profile whose provider hands out the one recording player.
class RecordingPlayerProfile : public StreamingProfile {
public:
    RecordingPlayerProfile(AnyMHEGProfile& inner, RecordingStreamPlayer& player) : StreamingProfile(inner), m_player(player) {}
    AnyMhegStreamPlayerProvider* createStreamPlayerProvider() override {
        struct Provider : AnyMhegStreamPlayerProvider {
            explicit Provider(RecordingStreamPlayer& player) : player(player) {}
            AnyMhegStreamPlayer* getStreamPlayer(const char*) override { return &player; }
            RecordingStreamPlayer& player;
        };
        return new Provider(m_player);
    }

private:
    RecordingStreamPlayer& m_player;
};

struct IcApplications::RecordedStreaming {
    explicit RecordedStreaming(IcApplications& test) : streaming(*engineProfile(), player), inUse(test, streaming, *engineProfile()) {}
    RecordingStreamPlayer player;
    RecordingPlayerProfile streaming;
    StreamingProfileInUse inUse;
};

// An interaction-channel stream through its player's states. Written from the MHEG-5 rules and
// the UK profile's streaming extension: a preloaded stream is buffered ahead (secondary, not to
// play) from counter position 0, no end, two passes; counter triggers are kept until the stream
// plays, the end position goes to the player it has; Run makes it the primary stream; content
// available reads the maximum and, the stream running, prepares to play; started presents the components through the player, passes the
// triggers (after clearing the player's), the end position and the speed, plays, and raises
// StreamPlaying; the counter actions go to the player while it plays; a counter trigger raises
// CounterTrigger with its id; Stop saves the position and stops the player, and its stopped
// report raises StreamStopped.
TEST_F(IcApplications, AnInteractionChannelStreamDrivesItsPlayerThroughTheCounterActions) {
    RecordedStreaming recorded(*this);
    ASSERT_TRUE(recorded.inUse.trusted);
    RecordingStreamPlayer& player = recorded.player;
    const std::string url = peer.base() + "stream.ts";
    expectRun("~//icstream", {
                                 "mheg_application: launch DSM://icstream: requested",
                                 "mheg_link: link DSM://icstream 20 fires: event IsRunning source 0 data - (6 actions)",
                                 "mheg_application: DSM://icstream started: 9 objects",
                                 "mheg_action: Preload DSM://icstream 1: true",
                                 "mheg_action: SetCounterTrigger DSM://icstream 1: true",
                                 "mheg_action: SetCounterTrigger DSM://icstream 1: true",
                                 "mheg_action: SetCounterTrigger DSM://icstream 1: true",
                                 "mheg_action: SetCounterEndPosition DSM://icstream 1: true",
                                 "mheg_action: Run DSM://icstream 1: true",
                             });
    // Preloaded, it was queued to buffer ahead (not to play); the end position went to its
    // player; Run made it the primary stream, already buffering.
    EXPECT_EQ((std::vector<std::string>{"start " + url + " 0 -1 2", "end 500"}), player.take());
    AnyMhegStreamPlayerClient* client = player.client.load();
    ASSERT_NE(nullptr, client);

    // Content available: the maximum read, play prepared; its link reads the maximum.
    size_t from = tap.mark();
    client->status(AnyMhegStreamPlayerClient::ContentAvailable);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 21 fires: event ContentAvailable source 1 data 0 (1 actions)",
                                        "mheg_action: GetCounterMaxPosition DSM://icstream 1: true"}),
              lines(from, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"get maximum", "prepareToPlay 7"}), player.take());

    // Started: components through the player, the triggers, end and speed passed on, play; then
    // StreamPlaying's link moves the counter, reads it, pauses and sets the end.
    from = tap.mark();
    client->status(AnyMhegStreamPlayerClient::Started);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 22 fires: event StreamPlaying source 1 data - (4 actions)",
                                        "mheg_action: SetCounterPosition DSM://icstream 1: true",
                                        "mheg_action: GetCounterPosition DSM://icstream 1: true",
                                        "mheg_action: SetSpeed DSM://icstream 1: true",
                                        "mheg_action: SetCounterEndPosition DSM://icstream 1: true"}),
              lines(from, 5));
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"video -1", "audio -1", "clear triggers", "trigger 1@100", "end 500", "resume", "play", "position 50",
                                        "get position", "pause", "end 400"}),
              player.take());
    onEngine([&] {
        Group* group = Application::CurrentApplication();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(60, static_cast<IntegerVariable*>(group->findObject(10))->value());
        EXPECT_EQ(1000, static_cast<IntegerVariable*>(group->findObject(11))->value());
    });

    // Trigger 1: its link stops the stream, which saves the position and stops the player; the
    // stopped report then raises StreamStopped.
    from = tap.mark();
    client->counterTrigger(1);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 23 fires: event CounterTrigger source 1 data 1 (1 actions)",
                                        "mheg_action: Stop DSM://icstream 1: true"}),
              lines(from, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"get position", "stop 7"}), player.take());
    from = tap.mark();
    client->status(AnyMhegStreamPlayerClient::Stopped);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 24 fires: event StreamStopped source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://icstream 12: true"}),
              lines(from, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
    // Run again: the player starts from the saved position.
    onEngine([] {
        Group* group = Application::CurrentApplication();
        ASSERT_NE(nullptr, group);
        group->findObject(1)->Run();
    });
    EXPECT_EQ((std::vector<std::string>{"start " + url + " 60 400 2 play"}), player.take());
    // Stopped before the player goes: it is told once, and its report leaves the stream without
    // a player.
    onEngine([] { Application::CurrentApplication()->findObject(1)->Stop(); });
    EXPECT_EQ((std::vector<std::string>{"stop 7"}), player.take());
    player.client.load()->status(AnyMhegStreamPlayerClient::Stopped);
    ASSERT_TRUE(engineTookWhatWasQueued());
    onEngine([] {
        Stream* stream = static_cast<Stream*>(Application::CurrentApplication()->findObject(1));
        EXPECT_EQ(Stream::Idle, stream->playerState());
    });

    // Its looping count is 2: run through to playing, the first end of stream leaves it playing
    // (the player loops), the second hides and stops it, and its stopped report raises
    // StreamStopped.
    onEngine([] { Application::CurrentApplication()->findObject(1)->Run(); });
    client = player.client.load();
    client->status(AnyMhegStreamPlayerClient::ContentAvailable);
    ASSERT_TRUE(engineTookWhatWasQueued());
    from = tap.mark();
    client->status(AnyMhegStreamPlayerClient::Started);
    lines(from, 5);
    ASSERT_TRUE(engineTookWhatWasQueued());
    player.take();
    from = tap.mark();
    client->status(AnyMhegStreamPlayerClient::EndOfStream);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ(std::vector<std::string>{}, player.take());
    client->status(AnyMhegStreamPlayerClient::EndOfStream);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"get position", "stop 7"}), player.take());
    EXPECT_EQ(std::vector<std::string>{}, engineLines(from, tap.mark()));
    client->status(AnyMhegStreamPlayerClient::Stopped);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 24 fires: event StreamStopped source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://icstream 12: true"}),
              lines(from, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
}

// The counter set before the stream's first preparation is the one it starts with: the position
// waits for the content (no player is started for a stream with no reference yet), the end is
// refused without a player but kept, and Run starts the player from 1880 to 5000.
TEST_F(IcApplications, ACounterSetBeforeTheFirstPreparationIsTheOneTheStreamStartsWith) {
    RecordedStreaming recorded(*this);
    ASSERT_TRUE(recorded.inUse.trusted);
    RecordingStreamPlayer& player = recorded.player;
    expectRun("~//icposition", {
                                   "mheg_application: launch DSM://icposition: requested",
                                   "mheg_link: link DSM://icposition 20 fires: event IsRunning source 0 data - (3 actions)",
                                   "mheg_application: DSM://icposition started: 2 objects",
                                   "mheg_action: SetCounterPosition DSM://icposition 1: true",
                                   "mheg_action: SetCounterEndPosition DSM://icposition 1: false",
                                   "mheg_action: Run DSM://icposition 1: true",
                               });
    EXPECT_EQ((std::vector<std::string>{"start " + peer.base() + "stream.ts 1880 5000 1 play"}), player.take());
    // Stopped, and its player's stopped report taken (which frees the report's callback).
    onEngine([] { Application::CurrentApplication()->findObject(1)->Stop(); });
    EXPECT_EQ((std::vector<std::string>{"stop 7"}), player.take());
    player.client.load()->status(AnyMhegStreamPlayerClient::Stopped);
    ASSERT_TRUE(engineTookWhatWasQueued());
}

}  // namespace craftedappstest

namespace craftedappstest {

// A profile whose provider makes its own player and frees it with itself, as the buffered
// player's provider does; what the player was asked is kept past it.
class OwnPlayerProfile : public StreamingProfile {
public:
    explicit OwnPlayerProfile(AnyMHEGProfile& inner) : StreamingProfile(inner) {}
    AnyMhegStreamPlayerProvider* createStreamPlayerProvider() override {
        struct Provider : AnyMhegStreamPlayerProvider {
            explicit Provider(OwnPlayerProfile& profile) : profile(profile) { profile.current.store(player.get()); }
            ~Provider() override {
                profile.current.store(nullptr);
                std::vector<std::string> calls = player->take();
                std::lock_guard<std::mutex> lock(profile.lock);
                profile.callsOfFreed.insert(profile.callsOfFreed.end(), calls.begin(), calls.end());
            }
            AnyMhegStreamPlayer* getStreamPlayer(const char*) override { return player.get(); }
            OwnPlayerProfile& profile;
            std::unique_ptr<RecordingStreamPlayer> player{new RecordingStreamPlayer};
        };
        return new Provider(*this);
    }
    std::atomic<RecordingStreamPlayer*> current{nullptr};
    std::mutex lock;
    std::vector<std::string> callsOfFreed;
};

// A profile change while an interaction-channel stream plays frees the provider and its player:
// the stream resets the player before it goes and forgets it (it called into the freed player at
// its next action before), its StreamStopped follows, and its next Run starts on the new
// provider's player.
TEST_F(IcApplications, AStreamLetsGoOfItsPlayerWhenTheProviderGoes) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    OwnPlayerProfile streaming(*original);
    StreamingProfileInUse inUse(*this, streaming, *original);
    ASSERT_TRUE(inUse.trusted);
    RecordingStreamPlayer* first = nullptr;
    AnyMhegStreamPlayerClient* client = playIcStream([&] { return first = streaming.current.load(); });
    ASSERT_NE(nullptr, client);
    first->take();

    size_t from = tap.mark();
    onEngine([] { mheg::stream_player_owner.initialise(); });
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 24 fires: event StreamStopped source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://icstream 12: true"}),
              engineLines(from));
    {
        std::lock_guard<std::mutex> lock(streaming.lock);
        EXPECT_EQ((std::vector<std::string>{"reset 7"}), streaming.callsOfFreed);
    }
    // The buffered player answers a reset with its stopped report: late, from the freed player,
    // it names no handle of the stream now (and frees its callback).
    client->status(AnyMhegStreamPlayerClient::Stopped);
    ASSERT_TRUE(engineTookWhatWasQueued());
    RecordingStreamPlayer* second = streaming.current.load();
    ASSERT_NE(nullptr, second);
    onEngine([] {
        Stream* stream = static_cast<Stream*>(Application::CurrentApplication()->findObject(1));
        EXPECT_EQ(Stream::Idle, stream->playerState());
        // Nothing left to tell a player.
        EXPECT_FALSE(stream->setTrigger(2, 10));
        stream->Stop();
        stream->Run();
    });
    EXPECT_EQ((std::vector<std::string>{"start " + peer.base() + "stream.ts 60 400 2 play"}), second->take());
    onEngine([] { Application::CurrentApplication()->findObject(1)->Stop(); });
    EXPECT_EQ((std::vector<std::string>{"stop 7"}), second->take());
    second->client.load()->status(AnyMhegStreamPlayerClient::Stopped);
    ASSERT_TRUE(engineTookWhatWasQueued());
}

// Reports of a player that went (the provider changed while the stream played) name its handle,
// not the one of the stream's new player: none of them moves the new start on, stops it or raises
// an event of the stream's; the new player's own reports drive it.
TEST_F(IcApplications, ReportsOfAPlayerThatWentLeaveTheStreamsNewStartAlone) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    OwnPlayerProfile streaming(*original);
    StreamingProfileInUse inUse(*this, streaming, *original);
    ASSERT_TRUE(inUse.trusted);
    AnyMhegStreamPlayerClient* stale = playIcStream([&] { return streaming.current.load(); });
    ASSERT_NE(nullptr, stale);
    size_t from = tap.mark();
    onEngine([] { mheg::stream_player_owner.initialise(); });
    lines(from, 2);
    ASSERT_TRUE(engineTookWhatWasQueued());

    // Run again on the new provider's player, whose handle is 8.
    RecordingStreamPlayer* second = streaming.current.load();
    ASSERT_NE(nullptr, second);
    second->nextHandle.store(8);
    onEngine([] {
        Root* stream = Application::CurrentApplication()->findObject(1);
        stream->Stop();
        stream->Run();
    });
    EXPECT_EQ((std::vector<std::string>{"start " + peer.base() + "stream.ts 60 400 2 play"}), second->take());
    AnyMhegStreamPlayerClient* current = second->client.load();
    ASSERT_NE(stale, current);

    using S = AnyMhegStreamPlayerClient;
    for (S::Status status : {S::ContentAvailable, S::Started, S::EndOfStream, S::ChannelUnavailable, S::Error, S::HostEvent10, S::KeyError,
                             S::Stopped}) {
        from = tap.mark();
        stale->status(status);
        ASSERT_TRUE(engineTookWhatWasQueued());
        EXPECT_EQ(std::vector<std::string>{}, second->take()) << status;
        EXPECT_EQ(std::vector<std::string>{}, engineLines(from, tap.mark())) << status;
        onEngine([status] {
            EXPECT_EQ(Stream::Buffering, static_cast<Stream*>(Application::CurrentApplication()->findObject(1))->playerState()) << status;
        });
    }
    // The stopped report freed the old callback; the new player's reports are heard.
    current->status(S::ContentAvailable);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"get maximum", "prepareToPlay 8"}), second->take());
    onEngine([] { Application::CurrentApplication()->findObject(1)->Stop(); });
    EXPECT_EQ((std::vector<std::string>{"stop 8"}), second->take());
    current->status(S::Stopped);
    ASSERT_TRUE(engineTookWhatWasQueued());
}

// A key error stops the playing stream as Stop does: its position kept, the player told once, the
// stream stopping until the player's stopped report, which raises StreamStopped. A Stop meanwhile
// tells the player nothing more.
TEST_F(IcApplications, AKeyErrorStopsThePlayingStreamUntilItsPlayerReportsStopped) {
    AnyMHEGProfile* original = engineProfile();
    ASSERT_NE(nullptr, original);
    RecordingStreamPlayer player;
    RecordingPlayerProfile streaming(*original, player);
    StreamingProfileInUse inUse(*this, streaming, *original);
    ASSERT_TRUE(inUse.trusted);
    AnyMhegStreamPlayerClient* client = playIcStream([&] { return &player; });
    ASSERT_NE(nullptr, client);
    player.take();

    client->status(AnyMhegStreamPlayerClient::KeyError);
    ASSERT_TRUE(engineTookWhatWasQueued());
    EXPECT_EQ((std::vector<std::string>{"get position", "stop 7"}), player.take());
    size_t from = tap.mark();
    onEngine([] {
        Stream* stream = static_cast<Stream*>(Application::CurrentApplication()->findObject(1));
        EXPECT_EQ(Stream::Stopping, stream->playerState());
        stream->Stop();
    });
    EXPECT_EQ(std::vector<std::string>{}, player.take());
    client->status(AnyMhegStreamPlayerClient::Stopped);
    EXPECT_EQ((std::vector<std::string>{"mheg_link: link DSM://icstream 24 fires: event StreamStopped source 1 data - (1 actions)",
                                        "mheg_action: Add DSM://icstream 12: true"}),
              lines(from, 2));
    ASSERT_TRUE(engineTookWhatWasQueued());
    onEngine([] { EXPECT_EQ(Stream::Idle, static_cast<Stream*>(Application::CurrentApplication()->findObject(1))->playerState()); });
}

}  // namespace craftedappstest
