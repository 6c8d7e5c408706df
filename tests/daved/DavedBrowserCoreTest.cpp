// The browser core and its message processor over the recording engine: the slice loop and its
// timer (on the held timer clock), the screen pushes (on the processor's test clock), fonts, keys
// and their translation, applications opened by address and the add-on's reports, and the mends
// (refused commands reported, a main window that cannot be made, a failed start-up named).
#include "ait_hub/AitSubtable.h"
#include "ait_hub/CountedPointerOfAitSubtable.h"
#include "daved/AnyHbbChannelInfoSource.h"
#include "daved/BrowserCommand.h"
#include "daved/DavedBrowserCore.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedKeyHelper.h"
#include "daved/DavedKeyboardDialogWindow.h"
#include "daved/DavedMessageProcessor.h"
#include "daved/DavedPointer.h"
#include "daved/PluginExports.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "daved/AnyWebBrowserLanguageProvider.h"
#include "daved/AnyWebBrowserProgressIndicator.h"
#include "porting/media/zaz_osd.h"
#include "profile/ProfileAccessors.h"
#include "tests/ait_hub/AitTestSections.h"
#include "tests/daved/RecordingEngine.h"
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/support/WaitFor.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

using testsupport::waitFor;

std::atomic<uint32_t> g_now{1000};

// Thread names as the system keeps them (15 characters).
const std::string kCommandThread = std::string("Daved Command Thread").substr(0, 15);
const std::string kInitThread = std::string("DavedBrowserCore").substr(0, 15);
uint32_t testClock() { return g_now.load(); }

struct Listener : AnyWebBrowserEventListener {
    std::mutex lock;
    std::vector<std::string> events;
    std::atomic<bool> initDone{false};
    void add(const std::string& e) {
        std::lock_guard<std::mutex> hold(lock);
        events.push_back(e);
    }
    bool has(const std::string& e) {
        std::lock_guard<std::mutex> hold(lock);
        for (const std::string& x : events)
            if (x == e) return true;
        return false;
    }
    void notifyAppCreated(const quolt::String& url, WebBrowserAppType type) override {
        add("created " + std::string(url.charArray()) + " " + std::to_string(type));
    }
    void notifyAppTerminated(bool flag, WebBrowserAppType type) override {
        add("terminated " + std::to_string(flag) + " " + std::to_string(type));
    }
    void notifyAppHostChanged(const quolt::String& text) override { add("host " + std::string(text.charArray())); }
    void notifyAppContentError(int code) override { add("error " + std::to_string(code)); }
    void notifyAppDocDone(const quolt::String& text) override { add("done " + std::string(text.charArray())); }
    void notifyBrowserInitDone() override { initDone.store(true); }
    void notifyPortalMode(bool on) override { add("portal " + std::to_string(on)); }
};

struct Indicator : AnyWebBrowserProgressIndicator {
    std::atomic<int> shown{0}, hidden{0};
    void showProgress(int) override { ++shown; }
    void hideProgress() override { ++hidden; }
};

struct Language : AnyWebBrowserLanguageProvider {
    quolt::String getSystemLanguage() override { return "en"; }
};

struct Status : AnyWebBrowserInternetStatusProvider {
    bool getInternetStatus(InternetParams&) const override { return true; }
};

void writeTestTheme();

class BrowserCore : public ::testing::Test {
protected:
    void SetUp() override {
        recording::reset();
        Profile_SetCustomerName("");
        zaz_OsdInit();
        ASSERT_TRUE(QuoltTimerInitialise());
        QuoltTimerHoldClock(1);
        std::string root = getenv("QUOLT_ROOT");
        std::string fonts = root + "/browser/fonts";
        mkdir((root + "/browser").c_str(), 0755);
        mkdir((root + "/browser/daved_dir").c_str(), 0755);
        mkdir(fonts.c_str(), 0755);
        std::ofstream(fonts + "/Tiresias.TTF") << "x";
        std::ofstream(fonts + "/notes.txt") << "x";
        std::ofstream(fonts + "/serif.otf") << "x";
        setenv("DAVED_DIR", (root + "/browser/daved_dir").c_str(), 1);
        m_processor = DavedMessageProcessor::getInstance();
        m_processor->setClockForTest(testClock);
        m_core = new DavedBrowserCore;
        ASSERT_TRUE(m_core->registerListener(&m_listener));
    }
    void start() {
        ASSERT_TRUE(m_core->initialise(m_indicator, m_language, m_status));
        ASSERT_TRUE(waitFor([&] { return m_listener.initDone.load(); }));
        drain();
    }
    void TearDown() override {
        m_core->finalise();
        delete m_core;
        QuoltTimerHoldClock(0);
        QuoltTimerTerminate();
        unsetenv("DAVED_DIR");
        Profile_SetCustomerName("");
    }
    // Returns once the command thread has run everything queued before.
    void drain() {
        std::atomic<bool> done{false};
        ASSERT_TRUE(m_processor->sendCommand(new FunctionCommand([&] { done.store(true); })));
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
    }
    void onCommandThread(std::function<void()> work) {
        ASSERT_TRUE(m_processor->sendCommand(new FunctionCommand(std::move(work))));
        drain();
    }
    // The dialogs registered once what the commands run so far queued has run (the manager
    // lives on the command thread).
    int activeDialogs() {
        drain();
        int count = -1;
        onCommandThread([&] { count = DavedDialogWindowManager::getInstance()->getActiveDialogCount(); });
        return count;
    }
    // The started core's open internet browser over the tests' theme.
    DavedInternetBrowser* openTestBrowser() {
        writeTestTheme();
        start();
        EXPECT_TRUE(m_core->createInternetBrowser());
        drain();
        return HasFatalFailure() ? nullptr : m_processor->getInternetBrowser();
    }
    // A script question of kind `kind` from the page of `window`: the dialog it opened (null: none).
    DavedDialogWindow* ask(GOGI_DavedWindow* window, uintptr_t kind) {
        DavedDialogWindow* dialog = nullptr;
        onCommandThread([&] { dialog = askHere(window, kind); });
        return dialog;
    }
    // The same, asked on the thread the caller is on (the command thread).
    static DavedDialogWindow* askHere(GOGI_DavedWindow* window, uintptr_t kind) {
        GOGI_EventData event = {};
        GOGI_DialogData* question = gogi_event_record<GOGI_DialogData>(&event);
        question->kind = kind;
        question->buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
        if (recording::raiseIn(window, GOGI_DAVED_EVT_DIALOG, &event) != 0) return nullptr;
        return DavedDialogWindowManager::getInstance()->getDavedDialogWindow(long(recording::count("op_create_window")));
    }
    // The HbbTV application's window, as the add-on asks for it.
    GOGI_DavedWindow* applicationWindow() {
        GOGI_DavedWindow* window = nullptr;
        onCommandThread([&] {
            uintptr_t request[7] = {reinterpret_cast<uintptr_t>(&window)};
            recording::tellListener(DAVED_HBBTV_NOTE_WINDOW_REQUEST, request);
        });
        return window;
    }
    // The keyboard a focused field of the page of `window` opened (null: none).
    DavedDialogWindow* focusField(GOGI_DavedWindow* window, uintptr_t id = 7) {
        GOGI_EventData event = {};
        GOGI_IMEData* field = gogi_event_record<GOGI_IMEData>(&event);
        field->id = id;
        field->text = "";
        field->rect = GOGI_Rect{100, 100, 300, 30};
        field->maxLength = -1;
        DavedDialogWindow* keyboard = nullptr;
        onCommandThread([&] {
            if (recording::raiseIn(window, GOGI_DAVED_EVT_IME_CREATE, &event) == 0)
                keyboard = DavedDialogWindowManager::getInstance()->getDavedDialogWindow(long(recording::count("op_create_window")));
        });
        return keyboard && keyboard->getDialogType() == DavedDialogWindow::DIALOG_KEYBOARD ? keyboard : nullptr;
    }

    DavedMessageProcessor* m_processor = nullptr;
    DavedBrowserCore* m_core = nullptr;
    Listener m_listener;
    Indicator m_indicator;
    Language m_language;
    Status m_status;
};

// The plug-ins' internet status comes from the provider the core was started with; once that core
// is gone (and its provider with it), the plug-ins read the default, not the freed provider.
TEST_F(BrowserCore, thePluginsInternetStatusOutlivesNoCoreAndItsProvider) {
    struct Wireless : AnyWebBrowserInternetStatusProvider {
        bool getInternetStatus(InternetParams& params) const override {
            params.value1 = 2;
            return true;
        }
    };
    Wireless* wireless = new Wireless;
    ASSERT_TRUE(m_core->initialise(m_indicator, m_language, *wireless));
    ASSERT_TRUE(waitFor([&] { return m_listener.initDone.load(); }));
    drain();
    EXPECT_EQ(2, DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(nullptr));
    m_core->finalise();
    delete m_core;
    delete wireless;
    EXPECT_EQ(1, DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(nullptr));
    m_core = new DavedBrowserCore;  // for the fixture's tear-down
}

TEST_F(BrowserCore, anEngineAlwaysReadyGetsNinetyNineSlicesPerCommandAndOneMillisecondBetween) {
    start();
    EXPECT_EQ(99u, recording::count("op_run_slice"));
    EXPECT_EQ(1u, recording::count("daved_hbbtv_tick"));
    EXPECT_TRUE(QuoltTimerRunning(m_processor->sliceTimer()));
    ASSERT_TRUE(QuoltTimerAdvance(1));
    ASSERT_TRUE(waitFor([] { return recording::count("op_run_slice") == 198; }));
    drain();
    EXPECT_EQ(198u, recording::count("op_run_slice"));
}

TEST_F(BrowserCore, theEngineDelayArmsTheTimerWithOneMillisecondAtLeast) {
    struct Case {
        int delay;
        unsigned armed;
    } cases[] = {{1, 1}, {-4, 1}, {30, 30}};
    start();
    for (const Case& c : cases) {
        recording::setSliceResults({c.delay}, c.delay);
        ASSERT_TRUE(QuoltTimerAdvance(50));  // the slice that answers the delay
        ASSERT_TRUE(waitFor([] { return !recording::callsOf("op_run_slice").empty(); }));
        drain();
        size_t before = recording::count("op_run_slice");
        if (c.armed > 1) {
            ASSERT_TRUE(QuoltTimerAdvance(c.armed - 1));
            drain();
            EXPECT_EQ(before, recording::count("op_run_slice")) << c.delay;
        }
        ASSERT_TRUE(QuoltTimerAdvance(1));
        ASSERT_TRUE(waitFor([&] { return recording::count("op_run_slice") == before + 1; })) << c.delay;
    }
}

TEST_F(BrowserCore, twoScreenChangesTwentyMillisecondsApartArePushedOnceAndTheSecondLater) {
    start();
    size_t before = recording::count("gogi_update_screen");
    g_now = 100000;
    recording::setSliceResults({}, 10);
    recording::setDuringSlice([] { recording::raise(GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr); });
    ASSERT_TRUE(QuoltTimerAdvance(50));
    drain();
    EXPECT_EQ(before + 1, recording::count("gogi_update_screen"));
    g_now = 100020;
    recording::setDuringSlice([] { recording::raise(GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr); });
    ASSERT_TRUE(QuoltTimerAdvance(10));
    drain();
    EXPECT_EQ(before + 1, recording::count("gogi_update_screen"));
    g_now = 100050;
    ASSERT_TRUE(QuoltTimerAdvance(10));
    drain();
    EXPECT_EQ(before + 2, recording::count("gogi_update_screen"));
    g_now = 100200;
    ASSERT_TRUE(QuoltTimerAdvance(10));  // nothing changed since
    drain();
    EXPECT_EQ(before + 2, recording::count("gogi_update_screen"));
}

TEST_F(BrowserCore, startUpRegistersFontsByTheirEndingAndRunsWhereItShould) {
    start();
    std::vector<std::string> fonts;
    for (const recording::Call& c : recording::callsOf("gogi_add_font")) fonts.push_back(c.text.substr(c.text.rfind('/') + 1));
    std::sort(fonts.begin(), fonts.end());
    EXPECT_EQ((std::vector<std::string>{"Tiresias.TTF", "serif.otf"}), fonts);
    auto created = recording::callsOf("op_create_daved");
    ASSERT_EQ(1u, created.size());
    EXPECT_EQ("Tiresias,Tiresias,Bitstream Vera Sans,Bitstream Vera Serif,Bitstream Vera Sans Mono,Bitstream Vera Serif",
              created[0].text);
    EXPECT_EQ(kInitThread, created[0].thread);
    auto screen = recording::callsOf("gogi_new_screen");
    ASSERT_EQ(1u, screen.size());
    EXPECT_EQ((std::vector<long>{1280, 720, 5120, 100, 1}), screen[0].args);
    auto events = recording::callsOf("daved_hbbtv_send_event");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(11, events[0].args[0]);
    EXPECT_EQ("Daved Software/HbbTV add-on", events[0].text);
    EXPECT_EQ(12, events[1].args[0]);
    // Every slice and what followed the start-up ran on the command thread.
    for (const recording::Call& c : recording::callsOf("op_run_slice")) EXPECT_EQ(kCommandThread, c.thread);
    auto language = recording::callsOf("op_set_pref");
    ASSERT_EQ(1u, language.size());
    EXPECT_EQ("HTTP Accept Language=en", language[0].text);
    EXPECT_EQ(kCommandThread, language[0].thread);
}

TEST_F(BrowserCore, aSecondInitialiseReturnsTrueAndChangesNothing) {
    start();
    size_t calls = recording::calls().size();
    EXPECT_TRUE(m_processor->initialise(nullptr, nullptr, nullptr));
    EXPECT_EQ(calls, recording::calls().size());
}

TEST_F(BrowserCore, aKeyWhoseSenderTimedOutStillReachesTheEngineAndItsLockIsFreed) {
    start();
    std::atomic<bool> release{false};
    ASSERT_TRUE(m_processor->sendCommand(new FunctionCommand([&] { waitFor([&] { return release.load(); }); })));
    // The command thread is held: the UI waits at most 1.5 s and counts the key as taken.
    recording::setKeyResult(-1);  // the engine refuses it, which nobody hears in time
    EXPECT_TRUE(m_core->handleKeyPress(16));
    release.store(true);
    drain();
    auto keys = recording::callsOf("gogi_keyboard_evt");
    ASSERT_EQ(1u, keys.size());  // a refused key down sends no key up
    EXPECT_EQ((std::vector<long>{0, 403, 0}), keys[0].args);
}

TEST_F(BrowserCore, keysAreTranslatedByTheTablesOfTheCustomerAndTheMode) {
    using Daved::DavedKeyHelper;
    const auto hbbtv = DavedMessageProcessor::BROWSER_MODE_HBBTV;
    const auto internet = DavedMessageProcessor::BROWSER_MODE_INTERNET;
    struct Case {
        hbb::KeyCode code;
        int standard, pulmo, internetMode;
    } cases[] = {{0, 57399, 700, 57399},   {1, 57385, 1280, 57385}, {5, 48, 48, 48},        {14, 57, 57, 57},
                 {15, 461, 1288, 57396},   {18, 502, 1044, 502},    {20, 412, 1028, 57439}, {21, 415, 57439, 57439},
                 {22, 473, 1031, 57439},   {38, 460, 2049, 57439},  {54, 57439, 779, 57439}, {55, 57439, 57439, 57439},
                 {58, 27, 57439, 57439},   {59, 57439, 57439, 57439}, {-1, 57439, 57439, 57439}};
    for (const Case& c : cases) {
        Profile_SetCustomerName("");
        EXPECT_EQ(c.standard, DavedKeyHelper::convertHbbKeyToGogiKey(c.code, hbbtv)) << c.code;
        EXPECT_EQ(c.internetMode, DavedKeyHelper::convertHbbKeyToGogiKey(c.code, internet)) << c.code;
        Profile_SetCustomerName("PULMO");
        EXPECT_EQ(c.pulmo, DavedKeyHelper::convertHbbKeyToGogiKey(c.code, hbbtv)) << c.code;
        EXPECT_EQ(57439, DavedKeyHelper::convertHbbKeyToGogiKey(c.code, DavedMessageProcessor::BrowserMode(2)));
    }
    EXPECT_EQ(13, DavedKeyHelper::convertHbbKeyToPortalKey(57));
    EXPECT_EQ(208, DavedKeyHelper::convertHbbKeyToPortalKey(146));
    EXPECT_EQ(219, DavedKeyHelper::convertHbbKeyToPortalKey(157));
    EXPECT_EQ(158, DavedKeyHelper::convertHbbKeyToPortalKey(158));
}

TEST_F(BrowserCore, aKeyListApplicationGetsOnlyTheSupportedKeysAndTheAddOnComesFirst) {
    start();
    m_processor->setCurrentAppType(WEB_BROWSER_APP_KEY_LIST);
    // On the command thread itself, so that no answer can come too late.
    auto press = [&](hbb::KeyCode code) {
        bool taken = false;
        onCommandThread([&] { taken = m_processor->handleKeyPress(code); });
        return taken;
    };
    EXPECT_TRUE(press(28));   // channel up: 427
    EXPECT_FALSE(press(20));  // rewind: 412
    auto keys = recording::callsOf("gogi_keyboard_evt");
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ(427, keys[0].args[1]);
    EXPECT_EQ(1, keys[1].args[0]);
    recording::setAddOnTakesKeys(true);
    EXPECT_TRUE(press(20));
    EXPECT_EQ(2u, recording::count("gogi_keyboard_evt"));
    auto offered = recording::callsOf("daved_hbbtv_key_input");
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ((std::vector<long>{1, 412}), offered.back().args);
    EXPECT_TRUE(m_processor->isLastKeySentFromRC());
}

TEST_F(BrowserCore, anApplicationOpenedByAddressIsReportedAndEndsAsTheAddOnSays) {
    start();
    ASSERT_TRUE(m_core->setUrl("http://127.0.0.1/app.html"));
    drain();
    auto events = recording::callsOf("daved_hbbtv_send_event");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(3, events.back().args[0]);
    EXPECT_EQ("http://127.0.0.1/app.html", events.back().text);
    EXPECT_EQ(WEB_BROWSER_APP_BROADBAND, m_core->getCurrentAppType());
    // The add-on asks for the main window, reports the application and shows it.
    onCommandThread([] {
        GOGI_DavedWindow* window = nullptr;
        uintptr_t request[7] = {reinterpret_cast<uintptr_t>(&window)};
        EXPECT_EQ(0, recording::tellListener(DAVED_HBBTV_NOTE_WINDOW_REQUEST, request));
        EXPECT_NE(nullptr, window);
        EXPECT_EQ(1u, request[1]);
        uintptr_t created[7] = {};
        created[6] = reinterpret_cast<uintptr_t>("http://127.0.0.1/app.aitx");
        recording::tellListener(DAVED_HBBTV_NOTE_APP_CREATED, created);
        recording::tellListener(DAVED_HBBTV_NOTE_SHOW, nullptr);
    });
    drain();
    EXPECT_TRUE(waitFor([&] { return m_listener.has("created http://127.0.0.1/app.aitx 2"); }));
    EXPECT_TRUE(m_core->isAnyHbbAppRunning());
    EXPECT_EQ(1u, recording::count("op_show_window"));
    auto background = recording::callsOf("op_set_default_background_color");
    ASSERT_EQ(1u, background.size());
    EXPECT_EQ((std::vector<long>{0, 255, 255, 255}), background[0].args);
    // Loading shows and hides the progress indicator once.
    onCommandThread([] {
        recording::raise(GOGI_DAVED_EVT_LOADING_STARTED, nullptr);
        recording::raise(GOGI_DAVED_EVT_LOADING_STARTED, nullptr);
        GOGI_EventData finished = {};
        recording::raise(GOGI_DAVED_EVT_LOADING_FINISHED, &finished);
    });
    EXPECT_EQ(1, m_indicator.shown.load());
    EXPECT_EQ(1, m_indicator.hidden.load());
    // The end: terminated at the receiver's request; an ".aitx" application leaves type 0.
    ASSERT_TRUE(m_core->terminateCurrentApp());
    drain();
    EXPECT_TRUE(m_processor->isPendingTerminate());
    int answer = 0;
    onCommandThread([&] {
        uintptr_t destroyed[8] = {};
        destroyed[6] = reinterpret_cast<uintptr_t>("http://127.0.0.1/app.aitx");
        destroyed[7] = reinterpret_cast<uintptr_t>(&answer);
        recording::tellListener(DAVED_HBBTV_NOTE_APP_DESTROYED, destroyed);
    });
    EXPECT_EQ(1, answer);
    EXPECT_FALSE(m_processor->isPendingTerminate());
    EXPECT_FALSE(m_core->isAnyHbbAppRunning());
    EXPECT_EQ(WEB_BROWSER_APP_BROADCAST, m_core->getCurrentAppType());
    EXPECT_TRUE(waitFor([&] { return m_listener.has("terminated 0 2"); }));
}

// The engine's certificate questions are answered before its notification returns: the engine
// ends a question still open when the page's load is told to have started, and the request of a
// page's first load can come just before that. (No certificate is bound to the host: 0.)
TEST_F(BrowserCore, certificateQuestionsAreAnsweredInsideTheEnginesNotification) {
    start();
    static std::vector<std::pair<uintptr_t, int>> answers;
    auto answer = [](void* datum, int, int, int id) { answers.emplace_back(reinterpret_cast<uintptr_t>(datum), id); };
    for (uintptr_t kind : {uintptr_t(GOGI_DIALOG_CLIENT_CERT_SELECT), uintptr_t(GOGI_DIALOG_CERT_BROWSE)}) {
        answers.clear();
        GOGI_EventData event = {};
        event.word[1] = kind;
        event.word[4] = reinterpret_cast<uintptr_t>("tv.example.org");
        event.word[7] = 42;
        event.word[8] = reinterpret_cast<uintptr_t>(static_cast<void (*)(void*, int, int, int)>(answer));
        int taken = -1;
        std::vector<std::pair<uintptr_t, int>> inside;
        onCommandThread([&] {
            taken = recording::raise(GOGI_DAVED_EVT_DIALOG, &event);
            inside = answers;
        });
        EXPECT_EQ(0, taken) << kind;
        EXPECT_EQ((std::vector<std::pair<uintptr_t, int>>{{42, 0}}), inside) << kind;
        drain();
        EXPECT_EQ(1u, answers.size()) << "answered once: " << kind;
    }
}

TEST_F(BrowserCore, spatialNavigationIsOffForYoutubeOnly) {
    start();
    struct Case {
        const char* url;
        const char* pref;
    } cases[] = {{"https://www.youtube.com/tv", "Enable Spatial Navigation=0"},
                 {"http://127.0.0.1/app.html", "Enable Spatial Navigation=1"}};
    for (const Case& c : cases) {
        onCommandThread([&] {
            GOGI_EventData data = {};
            data.word[0] = reinterpret_cast<uintptr_t>(c.url);
            recording::raise(GOGI_DAVED_EVT_NAVIGATION, &data);
        });
        auto prefs = recording::callsOf("op_set_pref");
        ASSERT_FALSE(prefs.empty());
        EXPECT_EQ(c.pref, prefs.back().text) << c.url;
    }
    GOGI_EventData dialog = {};
    int answer = 0;
    onCommandThread([&] { answer = recording::raise(GOGI_DAVED_EVT_DIALOG, &dialog); });
    EXPECT_EQ(-3, answer);  // no dialog manager yet: the engine ends the dialog itself
}

TEST_F(BrowserCore, aMainWindowThatCannotBeMadeStopsTheBrowserAndReportsTheApplicationAsNeverOpened) {
    start();
    recording::setCreateWindowResult(-1);
    onCommandThread([] {
        GOGI_DavedWindow* window = nullptr;
        uintptr_t request[7] = {reinterpret_cast<uintptr_t>(&window)};
        EXPECT_EQ(1, recording::tellListener(DAVED_HBBTV_NOTE_WINDOW_REQUEST, request));
    });
    EXPECT_FALSE(m_processor->isInitialized());
    EXPECT_EQ(1u, recording::count("op_terminate_daved"));
    EXPECT_TRUE(waitFor([&] { return m_listener.has("terminated 1 2"); }));
    // Every later command finds the browser stopped and says so.
    EXPECT_FALSE(m_core->setUrl("http://127.0.0.1/again.html"));
    EXPECT_FALSE(m_core->showCurrentApp());
    EXPECT_FALSE(m_core->handleKeyPress(16));
}

TEST_F(BrowserCore, refusedCommandsAreReportedAsRefused) {
    // Before the start-up nothing is queued, and the callers hear so.
    EXPECT_FALSE(m_core->setUrl("http://127.0.0.1/app.html"));
    EXPECT_FALSE(m_core->createInternetBrowser());
    EXPECT_FALSE(m_core->destroyInternetBrowser());
    EXPECT_FALSE(m_core->showCurrentApp());
    EXPECT_FALSE(m_core->hideCurrentApp());
    EXPECT_TRUE(m_core->isMimeTypeSupported("text/css"));
    EXPECT_FALSE(m_core->isMimeTypeSupported("TEXT/HTML"));
    start();
    EXPECT_TRUE(m_core->setUrl("http://127.0.0.1/app.html"));
    EXPECT_TRUE(m_core->showCurrentApp());
}

TEST_F(BrowserCore, aFailedStartUpNamesItsStep) {
    recording::setNewScreenResult(-1);
    ASSERT_TRUE(m_core->initialise(m_indicator, m_language, m_status));
    ASSERT_TRUE(waitFor([&] { return m_core->failedStep() != nullptr; }));
    EXPECT_STREQ("screen", m_core->failedStep());
    EXPECT_EQ(nullptr, m_core->processor());
    EXPECT_FALSE(m_listener.initDone.load());
    EXPECT_FALSE(m_core->setUrl("http://127.0.0.1/app.html"));
}

// The HbbTV DVB layer's channel records as the AIT updates need them: channels 7 (current), 9
// and 10 are known.
struct Channels : AnyHbbChannelInfoSource {
    int getCurrentChannel() override { return 7; }
    int getChannelInfoByID(int id, HbbChannelIds& ids) override {
        if (id != 7 && id != 9 && id != 10) return 0;
        ids.originalNetworkId = 0x233a;
        ids.transportStreamId = 0x1044;
        ids.serviceId = uint16_t(0x1100 + id);
        return 1;
    }
};

// A sub-table that says when it is destroyed.
struct WatchedSubtable : AitSubtable {
    explicit WatchedSubtable(std::atomic<bool>& gone)
        : AitSubtable(ait::SubtableAddress(0x1BBF, 0x74, 0x10)), m_gone(gone) {}
    ~WatchedSubtable() override { m_gone.store(true); }
    std::atomic<bool>& m_gone;
};

std::string hex(const aittest::Bytes& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) text += std::string(1, kHex[b >> 4]) + kHex[b & 15];
    return text;
}

// A sub-table of the given version with sections 0 to last (only those in have, when given).
CountedPointerOfAitSubtable subtable(unsigned version, unsigned last, std::vector<unsigned> have = {}, unsigned channel = 0x10) {
    CountedPointerOfAitSubtable table(new AitSubtable(ait::SubtableAddress(0x1BBF, 0x74, channel)));
    if (have.empty())
        for (unsigned i = 0; i <= last; ++i) have.push_back(i);
    for (unsigned i : have) {
        aittest::Bytes bytes = aittest::aitSection(version, i, last);
        EXPECT_TRUE(table->insert(AitSection(0x1BBF, bytes.data(), unsigned(bytes.size()))));
    }
    return table;
}

std::vector<recording::Call> aitEvents() {
    std::vector<recording::Call> out;
    for (const recording::Call& call : recording::callsOf("daved_hbbtv_send_event"))
        if (call.args[0] == DAVED_HBBTV_EVT_AIT) out.push_back(call);
    return out;
}

class AitUpdates : public BrowserCore {
protected:
    void SetUp() override {
        BrowserCore::SetUp();
        start();
        m_processor->setChannelInfoSource(&m_channels);
    }
    void select(int channel) {
        ASSERT_TRUE(m_core->serviceSelected(channel, 0, 255));
        drain();
    }
    Channels m_channels;
};

TEST_F(AitUpdates, eachSectionOfACompleteAitIsOneAddOnEventWithItsChannel) {
    select(9);
    m_core->aitUpdated(subtable(4, 2), true);
    drain();
    auto events = aitEvents();
    ASSERT_EQ(3u, events.size());
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hex(aittest::aitSection(4, i, 2)), events[i].text);
        EXPECT_EQ((std::vector<long>{0, 1, 0x233a, 0x1044, 0x1109, 1, 9}), events[i].args);
    }
    EXPECT_EQ(WEB_BROWSER_APP_BROADCAST, m_core->getCurrentAppType());
}

// The hub may have a service's AIT before the broadcast client records the service as current
// (the first selection, or a change while the previous is still current): the AIT goes out with
// the records of the channel the hub took it on, and the current channel's only when that one has
// no record.
TEST_F(AitUpdates, anAitBeforeTheServiceIsCurrentGoesOutWithItsOwnChannel) {
    m_core->aitUpdated(subtable(4, 0, {}, 10), true);
    drain();
    auto events = aitEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ((std::vector<long>{0, 1, 0x233a, 0x1044, 0x110A, 1, 10}), events[0].args);
    m_core->aitUpdated(subtable(5, 0, {}, 0xFFFFFFFFu), true);
    drain();
    events = aitEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ((std::vector<long>{0, 1, 0x233a, 0x1044, 0x1107, 1, 7}), events[1].args);
    // A change to channel 10 whose AIT the hub has before the change's report reaches the
    // command thread: the AIT is still channel 10's, not the last selected one's.
    select(9);
    m_core->aitUpdated(subtable(6, 0, {}, 10), true);
    drain();
    events = aitEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ((std::vector<long>{0, 1, 0x233a, 0x1044, 0x110A, 1, 10}), events[2].args);
}

// A broadcast client that keeps the channel-change call-backs registered with it.
struct ReportingClient : hbbfake::FakeBroadcastClient {
    bool registerChannelChange(HBB_ChannelChangeCallback callback, void* userData) override {
        std::lock_guard<std::mutex> hold(lock);
        callbacks.emplace_back(callback, userData);
        return true;
    }
    bool deregisterChannelChange(HBB_ChannelChangeCallback callback, void* userData) override {
        std::lock_guard<std::mutex> hold(lock);
        auto it = std::find(callbacks.begin(), callbacks.end(), std::make_pair(callback, userData));
        if (it == callbacks.end()) return false;
        callbacks.erase(it);
        return true;
    }
    void report(int channel, HBB_DVB_ChannelChangeStatus status) {
        std::lock_guard<std::mutex> hold(lock);
        for (auto& c : callbacks) c.first(channel, 0, status, c.second);
    }
    size_t registered() {
        std::lock_guard<std::mutex> hold(lock);
        return callbacks.size();
    }
    std::mutex lock;
    std::vector<std::pair<HBB_ChannelChangeCallback, void*>> callbacks;
};

size_t channelChangeEvents() {
    size_t n = 0;
    for (const recording::Call& call : recording::callsOf("daved_hbbtv_send_event"))
        if (call.args[0] == DAVED_HBBTV_EVT_CHANNEL_CHANGED) ++n;
    return n;
}

// The core hears of channel changes from the broadcast client itself: each new channel is one
// event 1 for the manager (the begun and completed reports of one change are one), a completed
// re-selection of the same channel keeps the application's AIT from being handed on again, and
// the core withdraws its call-back when it goes.
std::vector<long> addOnEvents() {
    std::vector<long> out;
    for (const recording::Call& call : recording::callsOf("daved_hbbtv_send_event")) out.push_back(call.args[0]);
    return out;
}

// The broadband state from the internet monitor: each report reaches the add-on (7 connected, 8
// not); a change of state ends a broadcast-related application (event 1, then 4), while the first
// report and a repeated one, which the monitor sends every minute, leave it running.
TEST_F(AitUpdates, onlyAChangeOfTheBroadbandStateEndsABroadcastRelatedApplication) {
    struct Case {
        int state;  // ConnectionStatus: 0 connected, 1 not
        std::vector<long> events;
    } cases[] = {
        {1, {DAVED_HBBTV_EVT_BROADBAND_DOWN}},
        {1, {DAVED_HBBTV_EVT_BROADBAND_DOWN}},
        {0, {DAVED_HBBTV_EVT_CHANNEL_CHANGED, DAVED_HBBTV_EVT_TERMINATE_APPLICATION, DAVED_HBBTV_EVT_BROADBAND_UP}},
        {0, {DAVED_HBBTV_EVT_BROADBAND_UP}},
        {1, {DAVED_HBBTV_EVT_CHANNEL_CHANGED, DAVED_HBBTV_EVT_TERMINATE_APPLICATION, DAVED_HBBTV_EVT_BROADBAND_DOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        onCommandThread([&] { m_processor->setCurrentAppType(WEB_BROWSER_APP_BROADCAST); });
        const size_t before = addOnEvents().size();
        ConnectionStatus status;
        status.state = c.state;
        ASSERT_TRUE(m_core->connectionStatusChanged(status));
        drain();
        std::vector<long> events = addOnEvents();
        EXPECT_EQ(c.events, std::vector<long>(events.begin() + long(before), events.end()));
    }
}

class ChannelReports : public AitUpdates {
protected:
    void SetUp() override {
        ASSERT_TRUE(hbb::InitialiseChannelSelection(&m_client));
        AitUpdates::SetUp();
    }
    void TearDown() override {
        AitUpdates::TearDown();
        hbb::DeinitialiseAll();
    }
    ReportingClient m_client;
};

TEST_F(ChannelReports, theBroadcastClientsChannelReportsReachTheManager) {
    ASSERT_EQ(1u, m_client.registered());
    const size_t before = channelChangeEvents();
    m_client.report(9, HBB_DVB_CHANNEL_CHANGE_BEGUN);
    m_client.report(9, HBB_DVB_CHANNEL_RUNNING);
    drain();
    EXPECT_EQ(before + 1, channelChangeEvents());
    m_core->aitUpdated(subtable(1, 0, {}, 9), true);
    drain();
    ASSERT_EQ(1u, aitEvents().size());
    m_client.report(9, HBB_DVB_CHANNEL_RUNNING);
    m_core->aitUpdated(subtable(1, 0, {}, 9), true);
    drain();
    EXPECT_EQ(1u, aitEvents().size());
    EXPECT_EQ(before + 1, channelChangeEvents());
    m_client.report(10, HBB_DVB_CHANNEL_CHANGE_BEGUN);
    drain();
    EXPECT_EQ(before + 2, channelChangeEvents());
    m_core->finalise();
    delete m_core;
    EXPECT_EQ(0u, m_client.registered());
    m_core = new DavedBrowserCore;  // for the fixture's tear-down
}

// The start-up: the service that runs (channel 9) was selected before the browser existed, and
// the hub may tell the core of its AIT before the browser is up.
class StartUpReports : public BrowserCore {
protected:
    void SetUp() override {
        m_client.current = 9;
        ASSERT_TRUE(hbb::InitialiseChannelSelection(&m_client));
        ASSERT_TRUE(hbb::InitialiseChannelInfo(&m_client));
        BrowserCore::SetUp();
        m_processor->setChannelInfoSource(&m_channels);
    }
    void TearDown() override {
        BrowserCore::TearDown();
        hbb::DeinitialiseAll();
    }
    // A new core and processor, not yet started.
    void afresh() {
        m_core->finalise();
        delete m_core;
        recording::reset();
        m_processor = DavedMessageProcessor::getInstance();
        m_processor->setClockForTest(testClock);
        m_processor->setChannelInfoSource(&m_channels);
        m_core = new DavedBrowserCore;
        m_listener.initDone.store(false);
        ASSERT_TRUE(m_core->registerListener(&m_listener));
    }
    // The channel changes and AITs the manager has been sent: "channel", "AIT v<version> of
    // <channel>", "no AIT".
    static std::vector<std::string> told() {
        std::vector<std::string> out;
        for (const recording::Call& call : recording::callsOf("daved_hbbtv_send_event")) {
            if (call.args[0] == DAVED_HBBTV_EVT_CHANNEL_CHANGED) out.push_back("channel");
            if (call.args[0] != DAVED_HBBTV_EVT_AIT) continue;
            if (call.text.size() < 12) {
                out.push_back("no AIT");
                continue;
            }
            const unsigned version = (unsigned(std::stoul(call.text.substr(10, 2), nullptr, 16)) >> 1) & 0x1F;
            out.push_back("AIT v" + std::to_string(version) + " of " + std::to_string(call.args[6]));
        }
        return out;
    }
    ReportingClient m_client;
    Channels m_channels;
};

// Before the browser is up the core keeps the last complete AIT the hub told (a report of no AIT
// drops it); once it is, the manager hears of the running service as a change that has just
// ended, then of that AIT, once, unless it is of a channel the viewer has left since. A report of no AIT before any AIT was handed on is not passed on:
// nothing of the broadcast runs yet, and the manager would leave the AIT that follows it until
// the next channel change.
TEST_F(StartUpReports, theLastAitHeardBeforeTheBrowserIsUpIsHandedOnOnceItIs) {
    struct Case {
        const char* what;
        std::vector<int> before;  // versions told before the start (-1: no AIT)
        std::vector<int> after;   // and after it
        std::vector<std::string> told;
        unsigned channel = 9;     // the channel the hub took the AITs told before the start on
    } cases[] = {
        {"an AIT before the start", {2}, {}, {"channel", "AIT v2 of 9"}},
        {"an AIT of a channel left before the start", {2}, {}, {"channel"}, 10},
        {"an AIT of a channel left before the start, then the current one's", {2}, {3}, {"channel", "AIT v3 of 9"}, 10},
        {"two AITs before the start: the last", {2, 3}, {}, {"channel", "AIT v3 of 9"}},
        {"an AIT, then no AIT before the start", {2, -1}, {}, {"channel"}},
        {"no AIT before the start, an AIT after it", {-1}, {2}, {"channel", "AIT v2 of 9"}},
        {"no AIT after the start, then an AIT", {}, {-1, 2}, {"channel", "AIT v2 of 9"}},
        {"an AIT handed on, then no AIT", {2}, {-1}, {"channel", "AIT v2 of 9", "no AIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        afresh();
        auto report = [&](int version, unsigned channel) {
            if (version < 0)
                m_core->aitUpdated(CountedPointerOfAitSubtable(), false);
            else
                m_core->aitUpdated(subtable(unsigned(version), 0, {}, channel), true);
        };
        for (int version : c.before) report(version, c.channel);
        start();
        ASSERT_FALSE(HasFatalFailure());
        for (int version : c.after) report(version, 9);
        drain();
        EXPECT_EQ(c.told, told());
    }
}

TEST_F(AitUpdates, reportsAfterASelectionArePassedOnOrNotAsTheChannelAndVersionSay) {
    struct Case {
        const char* what;
        int secondChannel;
        bool suspendAndResume;
        int secondVersion;  // -1: the hub reports no AIT
        size_t events;      // AIT events after the second report
        bool empty;         // the one event is the empty AIT
    } cases[] = {
        {"another channel, same version: passed on", 10, false, 1, 1, false},
        {"the same channel again, same version: not passed on", 9, false, 1, 0, false},
        {"the same channel again, a new version: passed on", 9, false, 2, 1, false},
        {"the same channel again, no AIT: the application keeps running", 9, false, -1, 0, false},
        {"another channel without AIT: the empty AIT", 10, false, -1, 1, true},
        {"the same channel, suspended and resumed: the same version again", 9, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(7);  // a channel of its own first, so no case sees the last one's flag
        select(9);
        m_core->aitUpdated(subtable(1, 0), true);
        drain();
        select(c.secondChannel);
        if (c.suspendAndResume) {
            ASSERT_TRUE(m_core->suspendHbbSystem());
            ASSERT_TRUE(m_core->resumeHbbSystem());
            drain();
        }
        size_t before = aitEvents().size();
        if (c.secondVersion < 0)
            m_core->aitUpdated(CountedPointerOfAitSubtable(), false);
        else
            m_core->aitUpdated(subtable(unsigned(c.secondVersion), 0), true);
        drain();
        auto events = aitEvents();
        ASSERT_EQ(before + c.events, events.size());
        if (c.events == 0) continue;
        if (c.empty) {
            EXPECT_EQ((std::vector<long>{0, 1, 0, 0, 0, 0, 0}), events.back().args);
            EXPECT_EQ("", events.back().text);
        } else {
            EXPECT_EQ(hex(aittest::aitSection(unsigned(c.secondVersion), 0, 0)), events.back().text);
        }
    }
}

// A report of no AIT after a change (the hub's time-out) leaves the way open for the AIT that
// completes after it; while HbbTV is suspended or disabled no AIT reaches the add-on, and the one
// after the resumption does.
TEST_F(AitUpdates, anAitAfterTheReportOfNoneGoesOutUnlessHbbTvIsHeldBack) {
    struct Case {
        const char* what;
        int hold;       // 0 nothing, 1 suspended, 2 disabled
        size_t events;  // AIT events for the AIT after the report of none
    } cases[] = {
        {"no AIT in time, then the AIT", 0, 1},
        {"no AIT in time, then the AIT while suspended", 1, 0},
        {"no AIT in time, then the AIT while disabled", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(9);
        m_core->aitUpdated(subtable(1, 0), true);
        drain();
        select(10);
        m_core->aitUpdated(CountedPointerOfAitSubtable(), false);
        if (c.hold == 1) ASSERT_TRUE(m_core->suspendHbbSystem());
        if (c.hold == 2) ASSERT_TRUE(m_core->setHbbSystemEnabled(false));
        drain();
        size_t before = aitEvents().size();
        m_core->aitUpdated(subtable(2, 0), true);
        drain();
        auto events = aitEvents();
        ASSERT_EQ(before + c.events, events.size());
        if (c.events) EXPECT_EQ(hex(aittest::aitSection(2, 0, 0)), events.back().text);
        if (c.hold == 0) continue;
        if (c.hold == 1) ASSERT_TRUE(m_core->resumeHbbSystem());
        if (c.hold == 2) ASSERT_TRUE(m_core->setHbbSystemEnabled(true));
        m_core->aitUpdated(subtable(2, 0), true);
        drain();
        events = aitEvents();
        ASSERT_EQ(before + 1, events.size());
        EXPECT_EQ(hex(aittest::aitSection(2, 0, 0)), events.back().text);
    }
}

TEST_F(AitUpdates, whatIsNotPassedOn) {
    select(9);
    // An incomplete sub-table: nothing, but its version counts as handed on.
    m_core->aitUpdated(subtable(3, 1, {1}), true);
    drain();
    EXPECT_TRUE(aitEvents().empty());
    select(9);
    m_core->aitUpdated(subtable(3, 0), true);
    drain();
    EXPECT_TRUE(aitEvents().empty());
    // A channel without a record, and no channel records at all.
    m_core->aitUpdated(subtable(5, 0), true);
    drain();
    EXPECT_EQ(1u, aitEvents().size());
    ASSERT_TRUE(m_core->serviceSelected(11, 0, 255));
    m_core->aitUpdated(subtable(6, 0), true);
    drain();
    m_processor->setChannelInfoSource(nullptr);
    select(10);
    m_core->aitUpdated(subtable(7, 0), true);
    drain();
    EXPECT_EQ(1u, aitEvents().size());
    // Digital-IB mode ignores the hub.
    m_processor->setChannelInfoSource(&m_channels);
    m_core->setDigitalIbMode(true);
    m_core->aitUpdated(subtable(8, 0), true);
    drain();
    EXPECT_EQ(1u, aitEvents().size());
    m_core->setDigitalIbMode(false);
    m_core->aitUpdated(subtable(8, 0), true);
    drain();
    EXPECT_EQ(2u, aitEvents().size());
}

TEST_F(AitUpdates, aSubtableTheHubDropsBeforeTheCommandRunsStaysAliveUntilThen) {
    select(9);
    std::atomic<bool> gone{false}, held{false}, release{false};
    aittest::Bytes first = aittest::aitSection(2, 0, 1, {0x15, 3, 'a', 'b', 'c'});
    aittest::Bytes second = aittest::aitSection(2, 1, 1);
    {
        CountedPointerOfAitSubtable table(new WatchedSubtable(gone));
        ASSERT_TRUE(table->insert(AitSection(0x1BBF, first.data(), unsigned(first.size()))));
        ASSERT_TRUE(table->insert(AitSection(0x1BBF, second.data(), unsigned(second.size()))));
        // The command thread is held while the report is queued.
        ASSERT_TRUE(m_processor->sendCommand(new FunctionCommand([&] {
            held.store(true);
            while (!release.load()) ZIDAD_Sleep(1);
        })));
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        m_core->aitUpdated(table, true);
    }  // the hub lets go of its sub-table here
    EXPECT_FALSE(gone.load());
    release.store(true);
    drain();
    auto events = aitEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(hex(first), events[0].text);
    EXPECT_EQ(hex(second), events[1].text);
    EXPECT_TRUE(gone.load());  // and is freed once the last command has run
}

}  // namespace

namespace {

// The theme of the open browser's tests: its rectangles and pages, in DAVED_DIR/htmlui/test.
void writeTestTheme() {
    std::string dir = std::string(getenv("DAVED_DIR")) + "/htmlui";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/test").c_str(), 0755);
    mkdir((dir + "/thumbnails").c_str(), 0755);
    mkdir((dir + "/thumbnails/predefined").c_str(), 0755);
    std::ofstream(dir + "/themes.ini") << "# the tests' theme\ntest 1\n";
    std::ofstream(dir + "/test/layout.ini") << "NAVIGATION_WINDOW_RECT 0,0,1280,80\n"
                                                "MAIN_WINDOW_RECT 0,80,1280,600\n"
                                                "STATUSBAR_WINDOW_RECT 0,680,1280,40\n"
                                                "NAVIGATION_WINDOW bar.html\n"
                                                "STATUSBAR_WINDOW status.html\n"
                                                "HOME_PAGE http://127.0.0.1:8000/home.html\n"
                                                "GENERIC_DIALOG generic.html\n"
                                                "KEYBOARD_DIALOG keyboard.html\n"
                                                "KEYBOARD_DIALOG_RECT 280,380,724,330\n"
                                                "DOWNLOAD_ERROR_DIALOG download-error.html\n"
                                                "VIDEO_PLAYER video.html\n"
                                                "QUICK_MENU quick-menu.html\n"
                                                "ADD_BOOKMARK_DIALOG add-bookmark.html\n"
                                                "BOOKMARK_PAGE bookmarks.html\n"
                                                "HISTORY_PAGE history.html\n"
                                                "ZOOM_DIALOG zoom.html\n"
                                                "ADD_SPEEDDIAL_DIALOG add-speed-dial.html\n"
                                                "ADDRESS_ENTRY_DIALOG address.html\n"
                                                "SETTINGS_DIALOG settings.html\n";
    std::ofstream sites(dir + "/test/speeddial.ini");
    sites << "# the tests' sites\n";
    for (int i = 0; i < 9; ++i) sites << "http://127.0.0.1:8000/site" << i << "/ predefined/site" << i << ".png\n";
}

int idOf(GOGI_DavedWindow* window) {
    int id = 0;
    op_get_window_identifier(window, &id);
    return id;
}

std::vector<std::string> urlsOpened() {
    std::vector<std::string> urls;
    for (const recording::Call& call : recording::callsOf("op_open_url")) urls.push_back(call.text);
    return urls;
}

}  // namespace

// The main menu's browser: three windows at the theme's rectangles, the bar focused; red zooms
// by 10 up to 500, the arrows without further item move the focus between the windows, and a
// page's alert opens the theme's generic dialog page over the window that asked, deleted only
// by a command after the slice.
TEST_F(BrowserCore, theOpenBrowserShowsItsWindowsAndTakesItsKeysAndDialogs) {
    writeTestTheme();
    std::string home = std::string(getenv("QUOLT_ROOT")) + "/browser/home";
    mkdir(home.c_str(), 0755);
    setenv("DAVED_HOME", home.c_str(), 1);
    start();
    std::string ui = "file://localhost" + std::string(getenv("DAVED_DIR")) + "/htmlui/test/";
    size_t rectsBefore = recording::count("op_set_window_rect"), urlsBefore = recording::count("op_open_url");
    ASSERT_TRUE(m_core->createInternetBrowser());
    drain();
    ASSERT_TRUE(m_core->isInternetBrowserRunning());
    DavedInternetBrowser* browser = m_processor->getInternetBrowser();
    ASSERT_NE(nullptr, browser);
    std::vector<std::vector<long>> rects;
    std::vector<recording::Call> rectCalls = recording::callsOf("op_set_window_rect");
    for (size_t i = rectsBefore; i < rectCalls.size(); ++i) rects.push_back(rectCalls[i].args);
    EXPECT_EQ((std::vector<std::vector<long>>{{0, 0, 1280, 80}, {0, 80, 1280, 600}, {0, 680, 1280, 40}}), rects);
    std::vector<std::string> urls = urlsOpened();
    EXPECT_EQ((std::vector<std::string>{ui + "bar.html", "http://127.0.0.1:8000/home.html", ui + "status.html"}),
              std::vector<std::string>(urls.begin() + long(urlsBefore), urls.end()));
    EXPECT_EQ(0, browser->getFocusIndex());
    EXPECT_EQ(long(idOf(browser->getWindow(0))), recording::callsOf("op_set_focus").back().args[0]);

    onCommandThread([&] {
        recording::g_zoom = 100;
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_RED));
        EXPECT_EQ(110, recording::g_zoom);
        recording::g_zoom = 500;
        size_t before = recording::count("op_set_zoom");
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_RED));
        EXPECT_EQ(before, recording::count("op_set_zoom"));
        EXPECT_FALSE(browser->setZoom(10));
        EXPECT_TRUE(browser->setZoom(0));
        EXPECT_EQ(100, recording::g_zoom);
        // No further item down: the focus goes to the page, then the status bar, and stays.
        recording::g_nextItem = 1;
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_DOWN));
        EXPECT_EQ(1, browser->getFocusIndex());
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_DOWN));
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_DOWN));
        EXPECT_EQ(2, browser->getFocusIndex());
        EXPECT_TRUE(browser->handleKeyPress(GOGI_KEY_UP));
        EXPECT_EQ(1, browser->getFocusIndex());
    });

    // An alert of the page opens the generic dialog page.
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    GOGI_EventData event = {};
    GOGI_DialogData* alert = gogi_event_record<GOGI_DialogData>(&event);
    alert->kind = GOGI_DIALOG_JS_ALERT;
    alert->message = "hello";
    alert->buttons = GOGI_BUTTON_OK;
    int answer = -1;
    onCommandThread([&] { answer = recording::raiseIn(browser->getWindow(1), GOGI_DAVED_EVT_DIALOG, &event); });
    EXPECT_EQ(0, answer);
    ASSERT_EQ(1, activeDialogs());
    EXPECT_EQ(ui + "generic.html", urlsOpened().back());
    onCommandThread([&] {
        // Any key goes to the page while a dialog is open, red too.
        size_t zooms = recording::count("op_set_zoom");
        browser->handleKeyPress(GOGI_KEY_RED);
        EXPECT_EQ(zooms, recording::count("op_set_zoom"));
        DavedDialogWindow* dialog = dialogs->getDavedDialogWindow(long(recording::count("op_create_window")));
        ASSERT_NE(nullptr, dialog);
        EXPECT_STREQ("hello", dialog->getMessage());
        EXPECT_TRUE(dialogs->destroyDialogWindow(dialog));
        EXPECT_EQ(1, dialogs->getActiveDialogCount());  // still there until the command runs
    });
    EXPECT_EQ(0, activeDialogs());
    EXPECT_EQ(long(idOf(browser->getWindow(1))), recording::callsOf("op_set_focus").back().args[0]);

    // A file the media player cannot play: the download-error page, its address kept.
    GOGI_EventData download = {};
    GOGI_DownloadData* zip = gogi_event_record<GOGI_DownloadData>(&download);
    zip->url = "http://127.0.0.1:8000/file.zip";
    zip->mimeType = "application/zip";
    onCommandThread([&] { answer = recording::raiseIn(browser->getWindow(1), GOGI_DAVED_EVT_DOWNLOAD, &download); });
    EXPECT_EQ(0, answer);
    EXPECT_EQ(ui + "download-error.html", urlsOpened().back());
    EXPECT_STREQ("http://127.0.0.1:8000/file.zip", DavedInternetBrowserInterface_getLastRequestedFile());

    EXPECT_TRUE(DavedInternetBrowserInterface_Exit());
    drain();
    EXPECT_FALSE(m_core->isInternetBrowserRunning());
    EXPECT_EQ(0, activeDialogs());
    unsetenv("DAVED_HOME");
}

// Speed dial and suggestions: a fresh store gets nine tiles with the default sites; the current
// page goes into a slot with a thumbnail named by the time, not into slot 9 nor from a file:
// page; removing a bookmark deletes its thumbnail unless it is predefined. Suggestions give each
// host once, without "www.", at most nine.
TEST_F(BrowserCore, theSpeedDialAndTheSuggestionsFollowTheirRules) {
    writeTestTheme();
    std::string home = std::string(getenv("QUOLT_ROOT")) + "/browser/home2";
    mkdir(home.c_str(), 0755);
    setenv("DAVED_HOME", home.c_str(), 1);
    op_bookmark_init(nullptr);  // a fresh store: the speed dial's folder, empty
    start();
    ASSERT_TRUE(m_core->createInternetBrowser());
    drain();
    DavedInternetBrowser* browser = m_processor->getInternetBrowser();
    ASSERT_NE(nullptr, browser);
    std::string thumbnails = std::string(getenv("DAVED_DIR")) + "/htmlui/thumbnails/";
    onCommandThread([&] {
        BookmarkItem* dial = nullptr;
        ASSERT_TRUE(browser->getSpeedDialFolder(&dial));
        BookmarkItem* item = nullptr;
        ASSERT_TRUE(browser->getFirstBookmarkItem(dial, &item));
        int slot = 0;
        for (; item; ++slot) {
            GOGI_BookmarkData data = {};
            ASSERT_TRUE(browser->getBookmarkItemData(item, &data));
            EXPECT_EQ(browser->speedDialDefaults()[size_t(slot)].first, data.url);
            EXPECT_EQ(browser->speedDialDefaults()[size_t(slot)].second, data.thumbnail);
            EXPECT_EQ("http://127.0.0.1:8000/site" + std::to_string(slot) + "/", data.url);
            ASSERT_TRUE(browser->getNextBookmarkItem(item, &item));
        }
        EXPECT_EQ(9, slot);
        GOGI_EventData url = {};
        std::string page = "http://127.0.0.1:8000/page.html";
        url.word[0] = reinterpret_cast<uintptr_t>(page.c_str());
        browser->handleDeferredNotification(browser->getWindow(1), GOGI_DAVED_EVT_URL_CHANGED, url, page, "");
        EXPECT_STREQ(page.c_str(), browser->getCurrentURL());
        EXPECT_FALSE(browser->addCurrentPageToSpeedDial(9));
        EXPECT_FALSE(browser->addCurrentPageToSpeedDial(-1));
        ASSERT_TRUE(browser->addCurrentPageToSpeedDial(3));
        ASSERT_TRUE(browser->getFirstBookmarkItem(dial, &item));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(browser->getNextBookmarkItem(item, &item));
        GOGI_BookmarkData data = {};
        ASSERT_TRUE(browser->getBookmarkItemData(item, &data));
        EXPECT_EQ(page, data.url);
        EXPECT_STREQ("Title", data.title);
        std::string name = data.thumbnail;
        EXPECT_EQ(std::string::npos, name.find_first_not_of("0123456789.png"));
        std::ifstream written(thumbnails + name);
        EXPECT_TRUE(written.good()) << name;
        // Removing a bookmark keeps a predefined thumbnail, and one whose name (read from the
        // bookmark file) leads out of the thumbnails folder.
        for (const char* kept : {"predefined/kept.png", "../outside.png"}) {
            std::ofstream(thumbnails + kept) << "x";
            GOGI_BookmarkData bookmark = {"http://a/", "a", nullptr, 0, 0, kept, GOGI_BOOKMARK_PAGE};
            BookmarkItem* added = nullptr;
            ASSERT_TRUE(browser->addBookmarkItem(&bookmark, nullptr, &added));
            ASSERT_TRUE(browser->removeBookmarkItem(added));
            EXPECT_TRUE(std::ifstream(thumbnails + kept).good()) << kept;
        }
        // The slot's own thumbnail goes with it.
        ASSERT_TRUE(browser->removeBookmarkItem(item));
        EXPECT_FALSE(std::ifstream(thumbnails + name).good());
        // A file: page goes into no slot.
        std::string file = "file:///web/page.html";
        url.word[0] = reinterpret_cast<uintptr_t>(file.c_str());
        browser->handleDeferredNotification(browser->getWindow(1), GOGI_DAVED_EVT_URL_CHANGED, url, file, "");
        EXPECT_FALSE(browser->addCurrentPageToSpeedDial(2));

        recording::g_history = {"http://example.org/a", "http://example.org/b", "https://example.org/c",
                                "http://www.example.com/", "http://ex.io", "file:///example/x", "http://an.other/"};
        for (int i = 0; i < 20; ++i) recording::g_history.push_back("http://ex" + std::to_string(i) + ".net/");
        int count = 0;
        char** found = browser->getURLSuggestionsFromHistory("ex", count);
        ASSERT_EQ(9, count);
        std::vector<std::string> hosts(found, found + count);
        for (int i = 0; i < count; ++i) delete[] found[i];
        delete[] found;
        EXPECT_EQ("example.org", hosts[0]);
        EXPECT_EQ("example.com", hosts[1]);
        EXPECT_EQ("ex0.net", hosts[2]);
        EXPECT_EQ(nullptr, browser->getURLSuggestionsFromHistory("zzz", count));
        EXPECT_EQ(0, count);
    });
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
    unsetenv("DAVED_HOME");
}

// The speed dial holds the default sites whatever store the browser finds: one written before
// the speed dial existed keeps its items and gets the folder once; after "Clear all browser
// data" the sites show at once, not only after the browser opens again.
TEST_F(BrowserCore, theSpeedDialHoldsItsSitesAfterAnOldStoreAndAfterClearing) {
    writeTestTheme();
    std::string home = std::string(getenv("QUOLT_ROOT")) + "/browser/home3";
    mkdir(home.c_str(), 0755);
    setenv("DAVED_HOME", home.c_str(), 1);
    {
        std::ofstream old(home + "/bookmarks.ini", std::ios::trunc);
        old << "# bookmarks\n1\t0\t0\t10\t0\t\\N\tWork\t\\N\t\\N\n"
            << "2\t1\t1\t11\t0\thttp://127.0.0.1:8000/work.html\tWork page\t\\N\t\\N\n";
    }
    op_bookmark_init(nullptr);
    start();
    // What the browser shows: the root's titles in order, the speed dial's addresses.
    auto look = [&](std::vector<std::string>& titles, std::vector<std::string>& dial) {
        titles.clear();
        dial.clear();
        DavedInternetBrowser* browser = m_processor->getInternetBrowser();
        ASSERT_NE(nullptr, browser);
        // The title (or the address) of each item of folder, in order.
        auto walk = [&](BookmarkItem* folder, bool addresses, std::vector<std::string>& out) {
            BookmarkItem* item = nullptr;
            ASSERT_TRUE(browser->getFirstBookmarkItem(folder, &item));
            while (item) {
                GOGI_BookmarkData data = {};
                ASSERT_TRUE(browser->getBookmarkItemData(item, &data));
                const char* text = addresses ? data.url : data.title;
                out.push_back(text ? text : "");
                ASSERT_TRUE(browser->getNextBookmarkItem(item, &item));
            }
        };
        onCommandThread([&] {
            BookmarkItem* root = nullptr;
            ASSERT_TRUE(browser->getRootBookmarkItem(&root));
            ASSERT_NO_FATAL_FAILURE(walk(root, false, titles));
            BookmarkItem* folder = nullptr;
            ASSERT_TRUE(browser->getSpeedDialFolder(&folder));
            walk(folder, true, dial);
        });
    };
    std::vector<std::string> sites;
    for (int slot = 0; slot < 9; ++slot) sites.push_back("http://127.0.0.1:8000/site" + std::to_string(slot) + "/");
    std::vector<std::string> titles, dial;
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(m_core->createInternetBrowser());
        drain();
        look(titles, dial);
        EXPECT_EQ((std::vector<std::string>{"Work", "Speed dial"}), titles) << "opening " << opening;
        EXPECT_EQ(sites, dial) << "opening " << opening;
        ASSERT_TRUE(m_core->destroyInternetBrowser());
        drain();
        op_bookmark_init(nullptr);  // the next opening reads the file again
    }
    std::ifstream saved(home + "/bookmarks.ini");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("http://127.0.0.1:8000/work.html")) << text;

    ASSERT_TRUE(m_core->createInternetBrowser());
    drain();
    bool cleared = false;
    onCommandThread([&] { cleared = m_processor->getInternetBrowser()->clearAllBrowserData(); });
    EXPECT_TRUE(cleared);
    look(titles, dial);
    EXPECT_EQ(std::vector<std::string>{"Speed dial"}, titles);
    EXPECT_EQ(sites, dial);
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
    unsetenv("DAVED_HOME");
}

// A script dialog of an HbbTV application (no open browser) opens the theme's generic page over
// the application's window, and while it shows every key goes to the focused dialog, those the
// application's key set would take too; once it is closed the application gets them again. The
// application's end closes its dialogs.
TEST_F(BrowserCore, anApplicationsDialogTakesTheKeysOfItsKeySetUntilItCloses) {
    writeTestTheme();
    start();
    recording::setAddOnTakesKeys(true);  // the key is in the application's key set
    auto press = [&](hbb::KeyCode code) {
        bool taken = false;
        onCommandThread([&] { taken = m_processor->handleKeyPress(code); });
        return taken;
    };
    GOGI_DavedWindow* application = applicationWindow();
    ASSERT_NE(nullptr, application);
    DavedDialogWindow* dialog = ask(application, GOGI_DIALOG_JS_ALERT);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("file://localhost" + std::string(getenv("DAVED_DIR")) + "/htmlui/test/generic.html", urlsOpened().back());
    const size_t offered = recording::count("daved_hbbtv_key_input"), sent = recording::count("gogi_keyboard_evt");
    EXPECT_TRUE(press(0));  // select: the dialog's OK
    EXPECT_TRUE(press(4));  // right
    EXPECT_EQ(offered, recording::count("daved_hbbtv_key_input"));
    auto keys = recording::callsOf("gogi_keyboard_evt");
    ASSERT_EQ(sent + 4, keys.size());
    EXPECT_EQ(57399, keys[sent].args[1]);
    EXPECT_EQ(57388, keys[sent + 2].args[1]);
    onCommandThread([&] { DavedDialogWindowManager::getInstance()->destroyDialogWindow(dialog); });
    ASSERT_EQ(0, activeDialogs());
    EXPECT_EQ(long(idOf(application)), recording::callsOf("op_set_focus").back().args[0]);
    EXPECT_TRUE(press(4));
    EXPECT_EQ(offered + 2, recording::count("daved_hbbtv_key_input"));
    EXPECT_EQ(sent + 4, recording::count("gogi_keyboard_evt"));
    // A dialog still open when the application ends goes with it.
    ASSERT_NE(nullptr, ask(application, GOGI_DIALOG_JS_CONFIRM));
    ASSERT_EQ(1, activeDialogs());
    onCommandThread([&] {
        uintptr_t destroyed[8] = {};
        recording::tellListener(DAVED_HBBTV_NOTE_APP_DESTROYED, destroyed);
    });
    EXPECT_EQ(0, activeDialogs());
}

// Over an HbbTV application the dialog page gets the keys it works with, in the receiver's own
// key values (for every customer's table), the application's key set notwithstanding; any other
// key is not the page's: the application gets it when its key set has it, otherwise it is not
// taken, so that the receiver does its job (a channel key changes the service, info shows the
// banner).
TEST_F(BrowserCore, aDialogOverAnApplicationLeavesTheKeysItDoesNotUseToTheApplicationOrTheReceiver) {
    writeTestTheme();
    start();
    GOGI_DavedWindow* application = applicationWindow();
    ASSERT_NE(nullptr, application);
    ASSERT_NE(nullptr, ask(application, GOGI_DIALOG_JS_CONFIRM));
    const struct {
        const char* customer;
        hbb::KeyCode code;
        bool inKeySet;
        int page;     // the engine key the dialog page gets; 0: none
        int offered;  // the key's presses offered to the application's key set (down, then up)
        bool taken;
    } cases[] = {
        {"", 0, true, GOGI_KEY_ENTER, 0, true},       {"", 1, true, GOGI_KEY_UP, 0, true},
        {"", 7, false, GOGI_KEY_0 + 2, 0, true},      {"", 58, true, GOGI_KEY_ESCAPE, 0, true},
        {"PULMO", 0, true, GOGI_KEY_ENTER, 0, true},  {"PULMO", 3, false, GOGI_KEY_LEFT, 0, true},
        {"", 16, true, 0, 2, true},                   {"", 16, false, 0, 1, false},
        {"", 20, false, 0, 1, false},                 {"", 28, false, 0, 1, false},
        {"", 29, false, 0, 1, false},                 {"", 32, false, 0, 1, false},
        {"", 38, false, 0, 1, false},                 {"PULMO", 28, false, 0, 1, false},
        {"PULMO", 21, false, 0, 1, false},  // play: no value in that table
    };
    for (const auto& c : cases) {
        Profile_SetCustomerName(c.customer);
        recording::setAddOnTakesKeys(c.inKeySet);
        const size_t offered = recording::count("daved_hbbtv_key_input"), sent = recording::count("gogi_keyboard_evt");
        bool taken = false;
        onCommandThread([&] { taken = m_processor->handleKeyPress(c.code); });
        const std::string which = std::string(c.customer) + " " + std::to_string(c.code);
        EXPECT_EQ(c.taken, taken) << which;
        EXPECT_EQ(offered + size_t(c.offered), recording::count("daved_hbbtv_key_input")) << which;
        auto keys = recording::callsOf("gogi_keyboard_evt");
        ASSERT_EQ(sent + (c.page ? 2 : 0), keys.size()) << which;
        if (c.page) {
            EXPECT_EQ((std::vector<long>{0, c.page, 0}), keys[sent].args) << which;
        }
    }
    EXPECT_EQ(1, activeDialogs());
}

// A theme without the dialog pages opens no window for a question (an empty window would take
// the keys while nothing answers): the engine gets -3 and answers the question itself.
TEST_F(BrowserCore, aThemeWithoutTheDialogPagesOpensNoWindowForAQuestion) {
    const std::string dir = std::string(getenv("DAVED_DIR")) + "/htmlui";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/bare").c_str(), 0755);
    std::ofstream(dir + "/themes.ini") << "bare 1\n";
    std::ofstream(dir + "/bare/layout.ini") << "HOME_PAGE http://127.0.0.1:8000/home.html\n";
    start();
    GOGI_DavedWindow* application = applicationWindow();
    ASSERT_NE(nullptr, application);
    GOGI_EventData alert = {}, login = {}, field = {}, permission = {}, download = {};
    gogi_event_record<GOGI_DialogData>(&alert)->kind = GOGI_DIALOG_JS_ALERT;
    gogi_event_record<GOGI_DialogData>(&alert)->buttons = GOGI_BUTTON_OK;
    gogi_event_record<GOGI_AuthenticationData>(&login)->host = "example";
    gogi_event_record<GOGI_IMEData>(&field)->text = "";
    gogi_event_record<GOGI_AskPermission>(&permission)->kind = GOGI_PERMISSION_WEB_HANDLER;
    gogi_event_record<GOGI_DownloadData>(&download)->url = "http://127.0.0.1:8000/file.zip";
    const struct {
        GOGI_DAVED_EVENT event;
        GOGI_EventData* data;
    } questions[] = {{GOGI_DAVED_EVT_DIALOG, &alert},
                     {GOGI_DAVED_EVT_AUTHENTICATION, &login},
                     {GOGI_DAVED_EVT_IME_CREATE, &field},
                     {GOGI_DAVED_EVT_ASK_PERMISSION, &permission},
                     {GOGI_DAVED_EVT_DOWNLOAD, &download}};
    const size_t windows = recording::count("op_create_window");
    for (const auto& question : questions) {
        int answer = 0;
        onCommandThread([&] { answer = recording::raiseIn(application, question.event, question.data); });
        EXPECT_EQ(-3, answer) << question.event;
        EXPECT_EQ(0, activeDialogs()) << question.event;
    }
    EXPECT_EQ(windows, recording::count("op_create_window"));
}

// A window whose page goes ends each of its questions on its own: the engine names the one that
// ended, and that one's dialog goes, not the first dialog of the window.
TEST_F(BrowserCore, anEndedQuestionClosesItsOwnDialog) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    GOGI_DavedWindow* page = browser->getWindow(1);
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    GOGI_EventData first = {}, second = {};
    GOGI_DialogData* alert = gogi_event_record<GOGI_DialogData>(&first);
    alert->kind = GOGI_DIALOG_JS_ALERT;
    alert->message = "first";
    alert->userDatum = reinterpret_cast<void*>(uintptr_t(41));
    GOGI_DialogData* confirm = gogi_event_record<GOGI_DialogData>(&second);
    confirm->kind = GOGI_DIALOG_JS_CONFIRM;
    confirm->message = "second";
    confirm->userDatum = reinterpret_cast<void*>(uintptr_t(42));
    long firstId = 0;
    onCommandThread([&] {
        EXPECT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG, &first));
        firstId = long(recording::count("op_create_window"));
        EXPECT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG, &second));
    });
    ASSERT_EQ(2, activeDialogs());
    GOGI_EventData ended = {};
    ended.word[0] = 42;
    onCommandThread([&] { recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG_CANCELLED, &ended); });
    ASSERT_EQ(1, activeDialogs());
    onCommandThread([&] {
        DavedDialogWindow* left = dialogs->getDavedDialogWindow(firstId);
        ASSERT_NE(nullptr, left);
        EXPECT_STREQ("first", left->getMessage());
    });
    // Both end in the same slice (the window closes): both dialogs go.
    onCommandThread([&] { EXPECT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG, &second)); });
    ASSERT_EQ(2, activeDialogs());
    onCommandThread([&] {
        ended.word[0] = 41;
        recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG_CANCELLED, &ended);
        ended.word[0] = 42;
        recording::raiseIn(page, GOGI_DAVED_EVT_DIALOG_CANCELLED, &ended);
    });
    EXPECT_EQ(0, activeDialogs());
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// Opened and closed ten times, each time with a dialog open over its page: every dialog goes
// with the browser, after the command that closed it.
TEST_F(BrowserCore, theOpenBrowserOpensAndClosesTenTimesWithADialogOpen) {
    writeTestTheme();
    start();
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(m_core->createInternetBrowser());
        drain();
        DavedInternetBrowser* browser = m_processor->getInternetBrowser();
        ASSERT_NE(nullptr, browser);
        GOGI_EventData event = {};
        GOGI_DialogData* confirm = gogi_event_record<GOGI_DialogData>(&event);
        confirm->kind = GOGI_DIALOG_JS_CONFIRM;
        confirm->buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
        int answer = -1;
        onCommandThread([&] { answer = recording::raiseIn(browser->getWindow(1), GOGI_DAVED_EVT_DIALOG, &event); });
        EXPECT_EQ(0, answer);
        EXPECT_EQ(1, activeDialogs());
        ASSERT_TRUE(m_core->destroyInternetBrowser());
        drain();
        EXPECT_FALSE(m_core->isInternetBrowserRunning());
        EXPECT_EQ(0, activeDialogs()) << round;
    }
}

// The pointer takes the arrows and select when the browser opens; info gives them to the page's
// links (spatial navigation) and back; a dialog page takes every key while it is open (select
// answers it, no click), and the last one closed gives the arrows back to the pointer; a mouse
// packet turns the pointer on again.
TEST_F(BrowserCore, infoAndTheDialogPagesDecideWhetherTheArrowsMoveThePointer) {
    writeTestTheme();
    start();
    std::vector<uint32_t> plane(size_t(1280) * 720);
    m_processor->pointer().setPlane(plane.data(), 1280, 720, 1280, 720, nullptr, nullptr);
    ASSERT_TRUE(m_core->createInternetBrowser());
    drain();
    DavedInternetBrowser* browser = m_processor->getInternetBrowser();
    ASSERT_NE(nullptr, browser);
    EXPECT_TRUE(m_processor->isPointerCaptured());
    const hbb::KeyCode kSelect = 0, kDown = 2, kRight = 4, kInfo = DavedMessageProcessor::POINTER_TOGGLE_KEY;
    auto press = [&](hbb::KeyCode code) {
        bool taken = false;
        onCommandThread([&] { taken = m_processor->handleKeyPress(code); });
        drain();  // the mouse commands the key queued
        return taken;
    };
    auto counts = [&] {
        return std::vector<size_t>{recording::count("op_mark_next_item_in_direction"), recording::count("gogi_mouse_evt"),
                                   recording::count("gogi_keyboard_evt")};
    };
    std::vector<size_t> before = counts();
    EXPECT_TRUE(press(kRight));
    EXPECT_EQ(5, m_processor->pointer().x());
    EXPECT_EQ((std::vector<size_t>{before[0], before[1] + 1, before[2]}), counts()) << "right moves the pointer";

    // Info: the arrows go to the page's links; down with no further item reaches the page.
    EXPECT_TRUE(press(kInfo));
    EXPECT_FALSE(m_processor->isPointerCaptured());
    recording::g_nextItem = 1;
    before = counts();
    EXPECT_TRUE(press(kDown));
    EXPECT_EQ(1, browser->getFocusIndex());
    EXPECT_TRUE(press(kRight));
    EXPECT_EQ(5, m_processor->pointer().x());
    EXPECT_EQ((std::vector<size_t>{before[0] + 2, before[1], before[2]}), counts());
    recording::g_nextItem = 0;
    EXPECT_TRUE(press(kInfo));
    EXPECT_TRUE(m_processor->isPointerCaptured());

    // An alert over the page: select reaches the dialog page as a key, not as a click.
    GOGI_EventData event = {};
    GOGI_DialogData* alert = gogi_event_record<GOGI_DialogData>(&event);
    alert->kind = GOGI_DIALOG_JS_ALERT;
    alert->buttons = GOGI_BUTTON_OK;
    onCommandThread([&] { recording::raiseIn(browser->getWindow(1), GOGI_DAVED_EVT_DIALOG, &event); });
    ASSERT_EQ(1, activeDialogs());
    before = counts();
    EXPECT_TRUE(press(kSelect));
    EXPECT_TRUE(press(kRight));
    EXPECT_TRUE(press(kInfo));  // the page's, not the pointer's
    EXPECT_TRUE(m_processor->isPointerCaptured());
    EXPECT_EQ(5, m_processor->pointer().x());
    EXPECT_EQ(before[1], counts()[1]) << "no click and no move while the dialog is open";
    std::vector<recording::Call> keys = recording::callsOf("gogi_keyboard_evt");
    ASSERT_GE(keys.size(), before[2] + 2);
    EXPECT_EQ((std::vector<long>{0, GOGI_KEY_ENTER, 0}), keys[before[2]].args);
    EXPECT_EQ((std::vector<long>{1, GOGI_KEY_ENTER, 0}), keys[before[2] + 1].args);
    onCommandThread([&] {
        DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
        dialogs->destroyDialogWindow(dialogs->getDavedDialogWindow(long(recording::count("op_create_window"))));
    });
    ASSERT_EQ(0, activeDialogs());
    before = counts();
    EXPECT_TRUE(press(kRight));
    EXPECT_LT(5, m_processor->pointer().x()) << "the pointer has the arrows again";
    EXPECT_EQ(before[0], counts()[0]);
    const int x = m_processor->pointer().x();

    // Off, then a mouse packet: the pointer is on again.
    EXPECT_TRUE(press(kInfo));
    EXPECT_FALSE(m_processor->isPointerCaptured());
    m_processor->onMouseReport(3, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE);
    EXPECT_TRUE(m_processor->isPointerCaptured());
    EXPECT_EQ(x + 3, m_processor->pointer().x());
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
    EXPECT_FALSE(m_processor->isPointerCaptured());
}

// A page answers its alert and closes it by two calls, and may ask its next question between
// them: closing the first dialog leaves the focus with the second, whose keys it takes; the last
// one closed gives the focus back to the page.
TEST_F(BrowserCore, closingADialogLeavesTheFocusWithALaterDialogOfTheSamePage) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    std::vector<DavedDialogWindow*> opened;
    for (uintptr_t kind : {uintptr_t(GOGI_DIALOG_JS_ALERT), uintptr_t(GOGI_DIALOG_JS_CONFIRM)}) opened.push_back(ask(browser->getWindow(1), kind));
    ASSERT_NE(nullptr, opened[0]);
    ASSERT_NE(nullptr, opened[1]);
    onCommandThread([&] { dialogs->destroyDialogWindow(opened[0]); });
    ASSERT_EQ(1, activeDialogs());
    EXPECT_EQ(long(idOf(opened[1]->getGogiWindow())), recording::callsOf("op_set_focus").back().args[0]);
    onCommandThread([&] { dialogs->destroyDialogWindow(opened[1]); });
    ASSERT_EQ(0, activeDialogs());
    EXPECT_EQ(long(idOf(browser->getWindow(1))), recording::callsOf("op_set_focus").back().args[0]);
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// A dialog closed twice (the page's close and the engine's end of its question) is destroyed
// once; the second close, run after a newer dialog was made (which may take the first's freed
// memory), leaves that one open.
TEST_F(BrowserCore, aSecondCloseOfADialogLeavesANewerDialogOpen) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    DavedDialogWindow* alert = ask(browser->getWindow(1), GOGI_DIALOG_JS_ALERT);
    ASSERT_NE(nullptr, alert);
    DavedDialogWindow* confirm = nullptr;
    onCommandThread([&] {
        dialogs->destroyDialogWindow(alert);
        m_processor->sendCommand(new FunctionCommand([&] { confirm = askHere(browser->getWindow(1), GOGI_DIALOG_JS_CONFIRM); }));
        dialogs->destroyDialogWindow(alert);
    });
    // The confirm was queued while the first command ran, perhaps after the first drain's own
    // command: it has run once a drain queued after that one returns.
    drain();
    ASSERT_NE(nullptr, confirm);
    ASSERT_EQ(1, activeDialogs());
    bool registered = false;
    onCommandThread([&] { registered = dialogs->isRegistered(confirm); });
    EXPECT_TRUE(registered);
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// A field's cancel closes its own keyboard only: the blur of one field may come after the next
// field's keyboard has opened.
TEST_F(BrowserCore, cancellingAFieldClosesOnlyThatFieldsKeyboard) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    ASSERT_NE(nullptr, focusField(browser->getWindow(1), 7));
    struct Case {
        uintptr_t cancelled;
        int open;  // dialogs open after it
    };
    for (const Case& c : {Case{8, 1}, Case{7, 0}}) {
        GOGI_EventData event = {};
        GOGI_IMEData* field = gogi_event_record<GOGI_IMEData>(&event);
        field->id = c.cancelled;
        field->text = "";
        onCommandThread([&] { recording::raiseIn(browser->getWindow(1), GOGI_DAVED_EVT_IME_CANCEL, &event); });
        EXPECT_EQ(c.open, activeDialogs()) << "field " << c.cancelled << " cancelled";
    }
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// The browser's own pages give the focus back to the bar the viewer was on when they close, also
// those that hang on the main page (opened from the quick menu over the bar), and also when the
// keyboard of a field of theirs goes with them.
TEST_F(BrowserCore, theBrowsersPagesGiveTheFocusBackToTheBarTheyCameFrom) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    ASSERT_EQ(int(DavedInternetBrowser::WINDOW_NAVIGATION), browser->getFocusIndex());
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    struct Case {
        const char* name;
        bool (DavedInternetBrowser::*open)();
        bool keyboard = false;  // the page closes while its field's keyboard is open
    };
    for (const Case& c : {Case{"quick menu", &DavedInternetBrowser::openQuickMenu},
                          Case{"add bookmark", &DavedInternetBrowser::showAddBookmarkDialogWindow},
                          Case{"add bookmark, typing", &DavedInternetBrowser::showAddBookmarkDialogWindow, true},
                          Case{"bookmarks", &DavedInternetBrowser::showBookmarkDialogWindow},
                          Case{"history", &DavedInternetBrowser::showHistoryDialogWindow},
                          Case{"zoom", &DavedInternetBrowser::showZoomDialogWindow},
                          Case{"add to speed dial", &DavedInternetBrowser::showAddSpeeddialDialogWindow},
                          Case{"address entry, typing", &DavedInternetBrowser::openAddressEntryDialog, true}}) {
        DavedDialogWindow* page = nullptr;
        onCommandThread([&] { ASSERT_TRUE((browser->*c.open)()); });
        onCommandThread([&] { page = dialogs->getDavedDialogWindow(long(recording::count("op_create_window"))); });
        ASSERT_NE(nullptr, page) << c.name;
        if (c.keyboard) ASSERT_NE(nullptr, focusField(page->getGogiWindow())) << c.name;
        onCommandThread([&] { dialogs->destroyDialogWindow(page); });
        ASSERT_EQ(0, activeDialogs()) << c.name;
        EXPECT_EQ(long(idOf(browser->getWindow(DavedInternetBrowser::WINDOW_NAVIGATION))), recording::callsOf("op_set_focus").back().args[0])
            << c.name;
    }
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// A core deleted while the open browser is still open (no finalising): the browser closes on the
// command thread before it ends, its windows lowered there.
TEST_F(BrowserCore, anOpenBrowserLeftAtTheEndClosesOnTheCommandThread) {
    ASSERT_NE(nullptr, openTestBrowser());
    EXPECT_EQ(0u, recording::count("op_lower_window"));
    delete m_core;
    m_core = new DavedBrowserCore;  // for the fixture's end
    std::vector<recording::Call> lowered = recording::callsOf("op_lower_window");
    ASSERT_EQ(3u, lowered.size());
    for (const recording::Call& call : lowered) EXPECT_EQ(kCommandThread, call.thread);
    m_processor = DavedMessageProcessor::existingInstance();
    EXPECT_EQ(nullptr, m_processor);
}

// The alert's close can come even after the prompt that followed has shown and its field has
// opened the keyboard over it: the keyboard keeps the focus (the digits are its); closed, it
// gives the focus to the prompt.
TEST_F(BrowserCore, closingAnEarlierDialogLeavesTheFocusWithTheKeyboardOverTheNext) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    DavedDialogWindow* alert = ask(browser->getWindow(1), GOGI_DIALOG_JS_ALERT);
    DavedDialogWindow* prompt = ask(browser->getWindow(1), GOGI_DIALOG_JS_PROMPT);
    ASSERT_NE(nullptr, alert);
    ASSERT_NE(nullptr, prompt);
    DavedDialogWindow* keyboard = focusField(prompt->getGogiWindow());
    ASSERT_NE(nullptr, keyboard);
    onCommandThread([&] { dialogs->destroyDialogWindow(alert); });
    ASSERT_EQ(2, activeDialogs());
    EXPECT_EQ(long(idOf(keyboard->getGogiWindow())), recording::callsOf("op_set_focus").back().args[0]);
    onCommandThread([&] { dialogs->destroyDialogWindow(keyboard); });
    ASSERT_EQ(1, activeDialogs());
    EXPECT_EQ(long(idOf(prompt->getGogiWindow())), recording::callsOf("op_set_focus").back().args[0]);
    ASSERT_TRUE(m_core->destroyInternetBrowser());
    drain();
}

// A dialog closed while the keyboard of its field is open takes the keyboard with it, whether the
// page's question ended or the browser closed: left behind, the keyboard would show over
// nothing, keep the keys and, closed, hand the focus to the window that went.
TEST_F(BrowserCore, aClosedDialogTakesTheKeyboardOfItsFieldWithIt) {
    DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
    DavedInternetBrowser* browser = openTestBrowser();
    for (bool closeBrowser : {false, true}) {
        if (!browser) {
            ASSERT_TRUE(m_core->createInternetBrowser());
            drain();
            browser = m_processor->getInternetBrowser();
        }
        ASSERT_NE(nullptr, browser);
        DavedDialogWindow* prompt = ask(browser->getWindow(1), GOGI_DIALOG_JS_PROMPT);
        ASSERT_NE(nullptr, prompt);
        ASSERT_NE(nullptr, focusField(prompt->getGogiWindow()));
        ASSERT_EQ(2, activeDialogs());
        if (!closeBrowser) {
            onCommandThread([&] { dialogs->destroyDialogWindow(prompt); });
            EXPECT_EQ(0, activeDialogs()) << "the prompt closed";
            EXPECT_EQ(long(idOf(browser->getWindow(1))), recording::callsOf("op_set_focus").back().args[0]);
        }
        ASSERT_TRUE(m_core->destroyInternetBrowser());
        browser = nullptr;
        EXPECT_EQ(0, activeDialogs()) << "the browser closed";
    }
}

// The pointer at an edge of the page (window 0,80,1280,600 under the bar 0,0,1280,80) moving on
// scrolls it by 100: down only while the document goes on below, right only while it is wider,
// up and left never before 0.
TEST_F(BrowserCore, thePointerAtThePagesEdgeScrollsItByAHundredWhileTheDocumentGoesOn) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    const struct {
        int x, y, dx, dy;
        int scroll[4];  // scroll x, y, document width, height
        std::vector<long> to;  // empty: no scroll
        const char* what;
    } cases[] = {
        {600, 670, 0, 5, {0, 0, 1280, 2000}, {0, 100}, "10 above the bottom, moving down"},
        {600, 651, 0, 5, {0, 0, 1280, 2000}, {0, 100}, "the first row of the bottom edge"},
        {600, 650, 0, 5, {0, 0, 1280, 2000}, {}, "above the bottom edge"},
        {600, 670, 0, -5, {0, 300, 1280, 2000}, {}, "moving up at the bottom edge"},
        {600, 670, 0, 5, {0, 1295, 1280, 1900}, {0, 1395}, "the document goes on 5 below"},
        {600, 670, 0, 5, {0, 1300, 1280, 1900}, {}, "the document ends at the window's foot"},
        {600, 715, 0, 40, {0, 0, 1280, 600}, {}, "a document no taller than the window"},
        {600, 19, 0, -5, {0, 250, 1280, 2000}, {0, 150}, "the bar's top rows, moving up"},
        {600, 20, 0, -5, {0, 250, 1280, 2000}, {}, "below the bar's top rows"},
        {600, 10, 0, -40, {0, 40, 1280, 2000}, {0, 0}, "up stops at the document's top"},
        {1256, 300, 5, 0, {0, 0, 3000, 600}, {100, 0}, "the right edge, moving right"},
        {1255, 300, 5, 0, {0, 0, 3000, 600}, {}, "left of the right edge"},
        {1270, 300, 5, 0, {0, 0, 1280, 600}, {}, "a document no wider than the window"},
        {1270, 300, 5, 0, {1720, 0, 3000, 600}, {}, "the document ends at the window's right"},
        {24, 300, -5, 0, {300, 120, 3000, 2000}, {200, 120}, "the left edge, moving left"},
        {25, 300, -5, 0, {300, 0, 3000, 600}, {}, "right of the left edge"},
    };
    for (const auto& c : cases) {
        size_t before = recording::count("op_set_scroll");
        bool posted = false;
        onCommandThread([&] {
            std::copy(std::begin(c.scroll), std::end(c.scroll), recording::g_scroll);
            posted = browser->checkMouseScroll(c.x, c.y, c.dx, c.dy);
        });
        drain();
        std::vector<recording::Call> scrolls = recording::callsOf("op_set_scroll");
        EXPECT_EQ(!c.to.empty(), posted) << c.what;
        ASSERT_EQ(before + (c.to.empty() ? 0 : 1), scrolls.size()) << c.what;
        if (!c.to.empty()) {
            EXPECT_EQ(c.to, scrolls.back().args) << c.what;
        }
    }
}

// The keyboard of a page's field moves the page so that the field shows: left so that it begins
// 50 in (as far as 570), up when it lies under the keyboard's panel (the theme's 280,380,724,330:
// the field's room is 88 to 372 of the window 0,80,1280,600) or below the window, down when it is
// above it. The document scrolls first; what it cannot give moves the window up. The keyboard
// learns where its field shows.
TEST_F(BrowserCore, theKeyboardMovesThePageSoThatItsFieldShows) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    const struct {
        GOGI_Rect field;
        int scroll[4];
        int zoom;
        std::vector<long> window;  // x, y
        long scrollTo;             // -1: no scroll
        int shownX, shownY;
        const char* what;
    } cases[] = {
        {{700, 200, 300, 30}, {0, 0, 1280, 2000}, 100, {-570, 80}, -1, 130, 200, "far right: 570 left at most"},
        {{20, 200, 300, 30}, {0, 0, 1280, 2000}, 100, {0, 80}, -1, 20, 200, "near the left: no move"},
        {{300, 200, 300, 30}, {0, 0, 1280, 2000}, 100, {-250, 80}, -1, 50, 200, "50 in from the left"},
        {{20, 500, 300, 30}, {0, 0, 1280, 2000}, 100, {0, 80}, 158, 20, 342, "under the keyboard"},
        {{20, 500, 300, 30}, {0, 0, 1280, 2000}, 200, {0, 80}, 79, 20, 342, "under the keyboard, zoom 200"},
        {{20, 900, 300, 30}, {0, 100, 1280, 3000}, 100, {0, 80}, 658, 20, 342, "below the window"},
        {{20, 500, 300, 30}, {0, 0, 1280, 650}, 100, {0, -28}, 50, 20, 342, "near the document's end"},
        {{20, 500, 300, 30}, {0, 0, 1280, 600}, 100, {0, -78}, -1, 20, 342, "a document that cannot scroll"},
        {{20, 40, 300, 30}, {0, 500, 1280, 2000}, 100, {0, 80}, 452, 20, 88, "above the window"},
        {{20, 60, 300, 30}, {0, 10, 1280, 2000}, 100, {0, 80}, 0, 20, 70, "above, the document at its top"},
        {{20, 300, 300, 400}, {0, 0, 1280, 2000}, 100, {0, 80}, 212, 20, 88, "taller than the room: its top"},
        {{20, 342, 300, 30}, {0, 0, 1280, 2000}, 100, {0, 80}, -1, 20, 342, "just above the keyboard"},
    };
    for (const auto& c : cases) {
        size_t scrollsBefore = recording::count("op_set_scroll");
        GOGI_Rect shown = {};
        onCommandThread([&] {
            std::copy(std::begin(c.scroll), std::end(c.scroll), recording::g_scroll);
            recording::g_zoom = c.zoom;
            shown = browser->keyboardOpened(c.field, &c);
        });
        drain();
        std::vector<recording::Call> rects = recording::callsOf("op_set_window_rect");
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ((std::vector<long>{c.window[0], c.window[1], 1280, 600}), rects.back().args) << c.what;
        std::vector<recording::Call> scrolls = recording::callsOf("op_set_scroll");
        if (c.scrollTo < 0) {
            EXPECT_EQ(scrollsBefore, scrolls.size()) << c.what;
        } else {
            ASSERT_EQ(scrollsBefore + 1, scrolls.size()) << c.what;
            EXPECT_EQ((std::vector<long>{0, c.scrollTo}), scrolls.back().args) << c.what;
        }
        EXPECT_EQ(c.shownX, shown.x) << c.what;
        EXPECT_EQ(c.shownY, shown.y) << c.what;
        // The engine then tells the field where it shows: the page stays where it went, and the
        // focus stays where it is (with the keyboard's window, which took it when it showed).
        size_t scrolled = recording::count("op_set_scroll"), focused = recording::count("op_set_focus");
        onCommandThread([&] {
            if (c.scrollTo >= 0) recording::g_scroll[1] = int(c.scrollTo);
            shown = browser->keyboardIMEUpdate(shown);
        });
        drain();
        EXPECT_EQ((std::vector<long>{c.window[0], c.window[1], 1280, 600}), recording::callsOf("op_set_window_rect").back().args)
            << c.what << ", told again";
        EXPECT_EQ(scrolled, recording::count("op_set_scroll")) << c.what << ", told again";
        EXPECT_EQ(c.shownY, shown.y) << c.what << ", told again";
        EXPECT_EQ(focused, recording::count("op_set_focus")) << c.what << ", told again";
        onCommandThread([&] { browser->keyboardClosed(&c); });
        EXPECT_EQ((std::vector<long>{0, 80, 1280, 600}), recording::callsOf("op_set_window_rect").back().args) << c.what;
    }
    recording::g_zoom = 100;
}

// Only the page's own fields move it: a field of a dialog page over it (a prompt's) opens the
// keyboard without moving the page, and its moves and its end leave the page alone too.
TEST_F(BrowserCore, aDialogsFieldLeavesThePageWhereItIs) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    DavedDialogWindow* prompt = ask(browser->getWindow(DavedInternetBrowser::WINDOW_MAIN), GOGI_DIALOG_JS_PROMPT);
    ASSERT_NE(nullptr, prompt);
    recording::g_scroll[3] = 3000;
    size_t rects = recording::count("op_set_window_rect");
    DavedDialogWindow* keyboard = focusField(prompt->getGogiWindow());  // a field at 100,100
    ASSERT_NE(nullptr, keyboard);
    GOGI_EventData moved = {};
    GOGI_IMEData* field = gogi_event_record<GOGI_IMEData>(&moved);
    field->id = static_cast<DavedKeyboardDialogWindow*>(keyboard)->getIMEId();
    field->rect = GOGI_Rect{900, 600, 300, 30};
    onCommandThread([&] { recording::raiseIn(prompt->getGogiWindow(), GOGI_DAVED_EVT_IME_UPDATE, &moved); });
    EXPECT_FALSE(browser->isKeyboardOpen());
    EXPECT_EQ(900, static_cast<DavedKeyboardDialogWindow*>(keyboard)->getInputRect()->x);
    onCommandThread([&] { DavedDialogWindowManager::getInstance()->destroyDialogWindow(keyboard); });
    drain();
    // The keyboard's own window was set up meanwhile (full plane, at 0,0): no other rectangle.
    const std::vector<recording::Call> set = recording::callsOf("op_set_window_rect");
    ASSERT_LT(rects, set.size());
    for (size_t i = rects; i < set.size(); ++i) {
        EXPECT_EQ(0, set[i].args[0]) << "rectangle " << i;
        EXPECT_EQ(0, set[i].args[1]) << "rectangle " << i;
    }
    EXPECT_EQ(0u, recording::count("op_set_scroll"));
}

// A page that moves the focus from one field to the next (as one typing a code does) while the
// first field's keyboard is open: the first keyboard's end, which comes a slice later, leaves the
// second keyboard's move of the page alone, and the second field's place is read from where the
// window was moved to (window 0,80,1280,600, a document that cannot scroll, the panel from 380).
TEST_F(BrowserCore, theNextFieldsKeyboardKeepsThePageMovedWhenTheFirstKeyboardEnds) {
    DavedInternetBrowser* browser = openTestBrowser();
    ASSERT_NE(nullptr, browser);
    GOGI_DavedWindow* page = browser->getWindow(DavedInternetBrowser::WINDOW_MAIN);
    const int still[4] = {0, 0, 1280, 600};
    std::copy(std::begin(still), std::end(still), recording::g_scroll);
    auto field = [](GOGI_EventData& event, uintptr_t id, int y) {
        GOGI_IMEData* record = gogi_event_record<GOGI_IMEData>(&event);
        record->id = id;
        record->text = "";
        record->rect = GOGI_Rect{20, y, 300, 30};
        record->maxLength = -1;
    };
    // The page window's last rectangle (the keyboard's own window covers the plane).
    auto pageAt = [] {
        std::vector<long> at;
        for (const recording::Call& call : recording::callsOf("op_set_window_rect"))
            if (call.args[2] == 1280 && call.args[3] == 600) at = {call.args[0], call.args[1]};
        return at;
    };
    // The first field lies at 500, 158 below its room (to 342): the window goes up to -78. The
    // second lies 450 down the window's own place, which the engine tells as 292 now: up to -28.
    GOGI_EventData first = {}, next = {};
    field(first, 7, 500);
    field(next, 8, 292);
    onCommandThread([&] {
        ASSERT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_IME_CREATE, &first));
        ASSERT_EQ((std::vector<long>{0, -78}), pageAt());
        ASSERT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_IME_CANCEL, &first));
        ASSERT_EQ(0, recording::raiseIn(page, GOGI_DAVED_EVT_IME_CREATE, &next));
    });
    drain();
    EXPECT_EQ(1, activeDialogs()) << "the first keyboard ended";
    EXPECT_TRUE(browser->isKeyboardOpen());
    EXPECT_EQ((std::vector<long>{0, -28}), pageAt());
    DavedDialogWindow* keyboard = DavedDialogWindowManager::getInstance()->getDavedDialogWindow(long(recording::count("op_create_window")));
    ASSERT_NE(nullptr, keyboard);
    EXPECT_EQ(342, static_cast<DavedKeyboardDialogWindow*>(keyboard)->getInputRect()->y) << "where the second field shows";
    onCommandThread([&] { DavedDialogWindowManager::getInstance()->destroyDialogWindow(keyboard); });
    drain();
    EXPECT_FALSE(browser->isKeyboardOpen());
    EXPECT_EQ((std::vector<long>{0, 80}), pageAt());
}
