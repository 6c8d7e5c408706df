// The channel banner run modally over the real application service list (the test broadcast
// scanned into it) and the plain receiver's tuner manager, with keys at the simulated remote: what
// it shows of the service and its events (the texts its surfaces draw, the screen read by PIL),
// its clock and dismiss timers (their messages delivered as the framework delivers them when
// their time is up), the synopsis on "info", the keys it closes on and relays, and the keys it
// hands to the application.
#include "app/ChannelBanner.h"
#include "app/AnyBannerApplication.h"
#include "app/ChannelSynopsisDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceIdentifier.h"

#include "tests/app/ChannelBannerWorld.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using servicelistviewstest::ScannedBox;
using testsection::operator+;

using bannertest::kBannerProgramUp;
const int kBannerSelect = 526;

// 18:00 and 18:30 of the test's broadcast day (the clock reads 18:05:30).
const unsigned kBannerSix = DateTime(2026, 11, 15, 18, 0, 0).cTime32();

ServiceEvent bannerEvent(unsigned id, unsigned start, unsigned duration, const eitwriter::Bytes& descriptors) {
    EITEventKey key(static_cast<unsigned short>(id), EITEventTimeRange(DateTime(start), duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(servicelistviewstest::UK_ONID, 0x1001, 0x1001, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

// A screen, the scanned box, the tuner manager on a service and a channel banner run modally;
// open() runs a new banner on the same set-up.
class ChannelBannerRun {
public:
    explicit ChannelBannerRun(const char* service, bool autoDismissal = true, unsigned clockTime = 0, bool timeKnown = true)
        : world(service, clockTime, timeKnown), run(world.run), box(world.box), manager(world.manager), application(world.application) {
        mkdir(QUOLT_APP_SCREENS, 0755);
        if (!world.ready) return;
        int bbc = box->services.handle(box->indexOf("BBC ONE"));
        world.guide.events[bbc] = std::make_pair(bannerEvent(1, kBannerSix, 1800,
                                         eitwriter::shortEvent("eng", "Evening News", "The day's news and weather.") +
                                             eitwriter::component(3, 0x10, 1, "eng") + eitwriter::component(2, 0x40, 2, "eng")),
                             bannerEvent(2, kBannerSix + 1800, 1800, eitwriter::shortEvent("eng", "Quiz Night", "Teams answer.")));
        open(autoDismissal);
    }
    ~ChannelBannerRun() { close(); }
    // Ends a banner still running, then runs a new one on the first service (or on none); the keys seen so far
    // and the application's keys are forgotten.
    void open(bool autoDismissal, bool onService = true) {
        close();
        run.run([&] {
            manager->setRequestedService(0, onService ? world.service : -1);
            application->keys.clear();
            application->wideKeys.clear();
            m_seenBefore = run.screen.app->seenOfType(UIKeyPressMessage::MessageType).size();
            banner.reset(new ChannelBanner(run.ui(), *run.context, *application, world.guide, autoDismissal));
        });
        result = std::async(std::launch::async, [this] {
            int r = -100;
            run.screen.app->onUIThread([&] { r = banner->doModal(); });
            return r;
        });
        opened = testsupport::waitFor([this] {
            bool running = false;
            run.run([&] { running = banner->isRunning(); });
            return running;
        });
    }
    void close() {
        if (result.valid()) {
            if (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) run.run([&] { banner->dismiss(); });
            result.wait();
        }
        run.run([&] { banner.reset(); });
        opened = false;
    }
    void key(int k) { run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true); }
    // Delivers a timer's message as the framework does when its time is up.
    void timer(int id) {
        run.run([&] {
            UITimerMessage fired(banner->targetHandle(), id, nullptr);
            EXPECT_TRUE(banner->handleMessage(fired)) << id;
        });
    }
    int end() {
        if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
        int r = result.get();
        run.run([] {});
        return r;
    }
    bool running() {
        bool on = false;
        run.run([&] { on = banner->isRunning(); });
        return on;
    }
    // Waits until the application was given n keys.
    std::vector<int> applicationKeys(size_t n) {
        std::vector<int> keys;
        testsupport::waitFor([&] {
            run.run([&] { keys = application->keys; });
            return keys.size() >= n;
        });
        return keys;
    }
    // The keys that reached the handlers below the banner since it opened.
    std::vector<int> keysSeen() {
        std::vector<int> keys;
        std::vector<std::pair<int, int>> seen = run.screen.app->seenOfType(UIKeyPressMessage::MessageType);
        for (size_t i = m_seenBefore; i < seen.size(); ++i) keys.push_back(seen[i].second);
        return keys;
    }

    // The banner's own clock and dismiss timers never fire: on a loaded machine its 5 s could pass
    // before the test looks at it. The tests deliver those timers' messages themselves (timer()).
    HeldTimerClock timers;
    bannertest::ChannelBannerWorld world;
    AppScreenRun& run;
    std::unique_ptr<ScannedBox>& box;
    std::unique_ptr<STBTunerManager>& manager;
    std::unique_ptr<bannertest::BannerApplication>& application;
    std::unique_ptr<ChannelBanner> banner;
    std::future<int> result;
    uiframeworktestsupport::CountingKeyResult answers;
    bool opened = false;

private:
    size_t m_seenBefore = 0;
};

}  // namespace

// What the banner shows: a service with guide data and marks on its present event, a scrambled one
// without guide data.
TEST(ChannelBanner, ServiceEventsProgressAndMarks) {
    struct Case {
        const char* service;
        const char* number;
        const char* nowTime;
        const char* nowName;
        const char* nextTime;
        const char* nextName;
        unsigned progress;
        bool scrambled, subtitles, audioDescription;
    } cases[] = {
        {"BBC ONE", "1", "18:00 - 18:30", "Evening News", "18:30 - 19:00", "Quiz Night", 18, false, true, true},
        {"Pay TV", "60", "", "No information available", "", "", 0, true, false, false},
    };
    for (const Case& c : cases) {
        ChannelBannerRun banner(c.service);
        ASSERT_TRUE(banner.opened) << c.service;
        banner.run.run([&] {
            ChannelBanner& b = *banner.banner;
            // The title row (number, name, clock), then the now and next rows, as drawn.
            std::vector<std::string> drawn;
            for (const char* t : {c.number, c.service, "18:05", c.nowTime, c.nowName, c.nextTime, c.nextName}) {
                if (t[0] != '\0') drawn.push_back(t);
            }
            EXPECT_EQ(drawn, drawntexts::of(b)) << c.service;
            EXPECT_EQ(std::vector<std::string>{c.nowName}, drawntexts::of(b.nowNameBox())) << c.service;
            EXPECT_EQ(c.progress, b.progressBar().getPercentage()) << c.service;
            EXPECT_EQ(c.scrambled, b.isScrambledShown()) << c.service;
            EXPECT_EQ(c.subtitles, b.isSubtitlesShown()) << c.service;
            EXPECT_EQ(c.audioDescription, b.isAudioDescriptionShown()) << c.service;
            EXPECT_FALSE(b.isSynopsisShown()) << c.service;
        });
        std::string shot = AppScreenRun::shot(std::string("channel_banner_") + c.number);
        ASSERT_TRUE(osdplanes::savePng(shot));
        // The panel along the bottom, the title bar's texts, nothing above the banner.
        EXPECT_TRUE(AppScreenRun::check(shot, {"84,504,1196,676~14233a", "104,520,1176,551~f2f2f2", "0,0,1280,490!14233a"})) << shot;
        // The now row's name and the following row's name are drawn where their places are.
        EXPECT_TRUE(AppScreenRun::check(shot, {"294,580,894,607~f2f2f2"})) << shot;
        if (c.nextName[0] != '\0') EXPECT_TRUE(AppScreenRun::check(shot, {"294,626,894,653~f2f2f2"})) << shot;
        // Each mark's icon (its grey face) where its place is, and nothing there without it.
        const char* markPlaces[] = {"910,622,974,654", "986,622,1050,654", "1062,622,1126,654"};
        const bool marks[] = {c.scrambled, c.subtitles, c.audioDescription};
        for (int m = 0; m < 3; ++m) {
            EXPECT_TRUE(AppScreenRun::check(shot, {std::string(markPlaces[m]) + (marks[m] ? "~" : "!") + "5a5a6e"})) << shot << " mark " << m;
        }
    }
}

// Timer 1 refreshes the clock and the present event's progress and arms itself again; timer 2 closes the banner with 0. A banner
// made not to close by itself (code 4) has no dismiss timer.
TEST(ChannelBanner, ClockAndDismissTimers) {
    {
        ChannelBannerRun banner("BBC ONE");
        ASSERT_TRUE(banner.opened);
        banner.run.run([&] {
            EXPECT_TRUE(banner.banner->isClockPending());
            EXPECT_TRUE(banner.banner->isDismissPending());
        });
        banner.run.clock.now += 120;
        banner.timer(ChannelBanner::CLOCK_TIMER_ID);
        banner.run.run([&] {
            EXPECT_EQ(std::vector<std::string>{"18:07"}, drawntexts::of(*banner.banner->clock()));
            EXPECT_EQ(25u, banner.banner->progressBar().getPercentage()) << "the events follow the clock";
            EXPECT_TRUE(banner.banner->isClockPending()) << "armed again";
            EXPECT_TRUE(banner.banner->isRunning());
        });
        banner.timer(ChannelBanner::DISMISS_TIMER_ID);
        EXPECT_EQ(0, banner.end());
        EXPECT_TRUE(banner.keysSeen().empty()) << "nothing relayed";
    }
    ChannelBannerRun banner("BBC ONE");
    for (int code : {0, 1, 2, 4}) {
        ASSERT_TRUE(ChannelBanner::isChannelBannerCode(code));
        banner.open(ChannelBanner::autoDismissesFor(code));
        ASSERT_TRUE(banner.opened) << code;
        banner.run.run([&] { EXPECT_EQ(code != 4, banner.banner->isDismissPending()) << code; });
    }
    EXPECT_FALSE(ChannelBanner::isChannelBannerCode(3));
}

// The clock stays empty before 2001 and while the broadcast time is unknown.
TEST(ChannelBanner, NoClockBeforeTwoThousandOne) {
    struct Case {
        unsigned time;
        bool known;
        const char* clock;
    } cases[] = {
        {DateTime(2000, 11, 30, 23, 59, 0).cTime32(), true, ""},
        {DateTime(2001, 0, 0, 0, 1, 0).cTime32(), true, "00:01"},
        {DateTime(2026, 11, 15, 18, 5, 30).cTime32(), false, ""},
    };
    for (const Case& c : cases) {
        ChannelBannerRun banner("BBC ONE", true, c.time, c.known);
        ASSERT_TRUE(banner.opened) << c.clock;
        banner.run.run([&] {
            std::vector<std::string> drawn = drawntexts::of(*banner.banner->clock());
            EXPECT_EQ(c.clock[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.clock}, drawn) << c.time;
        });
    }
}

// "info" opens the synopsis with the present event and stops the dismiss timer; "info" again
// closes the synopsis and the banner, and the key goes nowhere else.
TEST(ChannelBanner, InfoTogglesTheSynopsis) {
    ChannelBannerRun banner("BBC ONE");
    ASSERT_TRUE(banner.opened);
    banner.key(Banner::KEY_INFO);
    ASSERT_TRUE(testsupport::waitFor([&] {
        bool shown = false;
        banner.run.run([&] { shown = banner.banner->isSynopsisShown(); });
        return shown;
    }));
    banner.run.run([&] {
        ChannelSynopsisDialog* synopsis = static_cast<ChannelSynopsisDialog*>(banner.banner->synopsisDialog());
        EXPECT_EQ((std::vector<std::string>{"Evening News", "18:00 - 18:30", "The day's news and weather."}), drawntexts::of(*synopsis));
        EXPECT_FALSE(banner.banner->isDismissPending()) << "the synopsis keeps the banner up";
    });
    std::string shot = AppScreenRun::shot("channel_banner_synopsis");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The pane above the banner with its title and text, the banner below. The times' box is
    // whole from its left edge to its right one: no column of the title band shows through it.
    EXPECT_TRUE(AppScreenRun::check(shot, {"84,304,1196,490~14233a", "104,320,900,351~f2f2f2", "104,376,1176,480~f2f2f2", "84,504,1196,676~14233a",
                                           "938,322,1174,350!22477a"}))
        << shot;
    banner.key(Banner::KEY_INFO);
    banner.key(kBannerSelect);
    EXPECT_EQ(0, banner.end());
    std::vector<int> seen;
    ASSERT_TRUE(testsupport::waitFor([&] {
        seen = banner.keysSeen();
        return !seen.empty();
    }));
    EXPECT_EQ(std::vector<int>{kBannerSelect}, seen) << "info is not relayed";
    banner.run.run([&] { EXPECT_FALSE(banner.banner->isSynopsisShown()); });
    std::string gone = AppScreenRun::shot("channel_banner_closed");
    ASSERT_TRUE(osdplanes::savePng(gone));
    EXPECT_TRUE(AppScreenRun::check(gone, {"0,0,1280,720!14233a"})) << gone;
}

// Each closing key ends the banner with 0 and reaches the next handler first, before the key
// queued behind it; with the synopsis shown it closes too. "menu", "epg", the MHEG guide key and
// the media browser's are among them: their screens open once the banner has closed.
TEST(ChannelBanner, ClosingKeysAreRelayed) {
    ChannelBannerRun banner("BBC ONE");
    for (int k : {544, 545, 546, 531, 528, 543, 552, 557, 560, 588, 591}) {
        for (bool withSynopsis : {false, true}) {
            banner.open(true);
            ASSERT_TRUE(banner.opened) << k;
            if (withSynopsis) banner.key(Banner::KEY_INFO);
            banner.key(k);
            banner.key(kBannerSelect);
            EXPECT_EQ(0, banner.end()) << k;
            std::vector<int> seen;
            ASSERT_TRUE(testsupport::waitFor([&] {
                seen = banner.keysSeen();
                return !seen.empty() && seen.back() == kBannerSelect;
            })) << k;
            EXPECT_EQ((std::vector<int>{k, kBannerSelect}), seen) << k;
            banner.run.run([&] {
                EXPECT_FALSE(banner.banner->isSynopsisShown()) << k;
                EXPECT_TRUE(banner.application->keys.empty()) << k << ": not the application's";
            });
        }
    }
}

// Other keys go to the application's key handler and the banner stays: after "program_up" it
// shows the service the application moved to and waits its full time again; "wide" goes to the
// wide-key handler.
TEST(ChannelBanner, OtherKeysGoToTheApplication) {
    ChannelBannerRun banner("BBC ONE");
    ASSERT_TRUE(banner.opened);
    std::string next;
    banner.run.run([&] {
        ServiceListView* view = banner.manager->getTuner()->getCurrentView();
        next = view->serviceName(view->getNextVisibleService(view->getViewIndex(banner.box->indexOf("BBC ONE")))).charArray();
    });
    ASSERT_NE("BBC ONE", next);
    banner.key(kBannerProgramUp);
    EXPECT_EQ(std::vector<int>{kBannerProgramUp}, banner.applicationKeys(1));
    banner.run.run([&] {
        std::vector<std::string> drawn = drawntexts::of(*banner.banner);
        EXPECT_TRUE(drawntexts::has(drawn, next)) << drawntexts::joined(drawn);
        EXPECT_TRUE(drawntexts::has(drawn, "No information available")) << drawntexts::joined(drawn);
        EXPECT_FALSE(drawntexts::has(drawn, "BBC ONE")) << drawntexts::joined(drawn);
        EXPECT_TRUE(banner.banner->isDismissPending());
    });
    banner.key(Banner::KEY_WIDE);
    banner.key(ZAZ_KEY_ZERO + 5);
    EXPECT_EQ((std::vector<int>{kBannerProgramUp, ZAZ_KEY_ZERO + 5}), banner.applicationKeys(2));
    banner.run.run([&] { EXPECT_EQ(std::vector<int>{Banner::KEY_WIDE}, banner.application->wideKeys); });
    EXPECT_TRUE(banner.running());
    EXPECT_TRUE(banner.keysSeen().empty()) << "the banner keeps the keys from the handlers below it";
}

// With no service asked for (an empty list, say) the banner shows the clock and nothing else, and
// still closes on its keys.
TEST(ChannelBanner, NoServiceLeavesTheRowsEmpty) {
    ChannelBannerRun banner("BBC ONE");
    banner.open(true, false);
    ASSERT_TRUE(banner.opened);
    banner.run.run([&] {
        ChannelBanner& b = *banner.banner;
        EXPECT_EQ(-1, b.shownService());
        EXPECT_EQ(std::vector<std::string>{"18:05"}, drawntexts::of(b)) << "the clock alone";
        EXPECT_FALSE(b.isScrambledShown() || b.isSubtitlesShown() || b.isAudioDescriptionShown());
    });
    banner.key(Banner::KEY_EXIT);
    EXPECT_EQ(0, banner.end());
}
