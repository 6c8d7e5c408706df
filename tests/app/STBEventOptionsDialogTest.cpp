// The guide's event options without recording, run with keys at the simulated remote: the buttons
// of an event without HD simulcasts (also one whose links lead nowhere the receiver knows), the
// ways out that leave the guide as it was, " Select Channel " closing the guide and asking for
// the channel banner (on a locked channel after the PIN entry, given or not), and
// "HD Alternatives..." chosen when the alternatives have gone.
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/PasswordDialog.h"
#include "app/STBEventOptionsDialog.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/AuthorisationMethod.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceIdentifier.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/EitSectionWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using eitwriter::Bytes;
using testsection::operator+;

// The guide beneath the options: only whether and how it was ended matters.
class EventOptionsGuideStandIn : public SVGDialog {
public:
    EventOptionsGuideStandIn(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, 87) { m_result = 99; }
    int result() const { return m_result; }
};

ServiceEvent eventOptionsEvent(bool linked) {
    unsigned start = DateTime(2026, 11, 15, 18, 0, 0).cTime32();
    EITEventKey key(7, EITEventTimeRange(DateTime(start), 3600), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    Bytes descriptors = eitwriter::shortEvent("eng", "Evening Film", "A film.");
    // A link to an event of a service nobody carries.
    if (linked) descriptors = descriptors + eitwriter::eventLinkage(0x2001, 0x233A, 0x2041, 7);
    Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(0x233A, 0x1001, 0x1041, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

bool eventOptionsSawNavigation(AppScreenRun& run, int code) {
    run.run([] {});
    for (auto& seen : run.screen.app->seenOfType(DialogNavigationMessage::MessageType)) {
        if (seen.second == code) return true;
    }
    return false;
}

TEST(STBEventOptionsDialog, ButtonsAndTheWaysOut) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    DemoApp app;
    struct Case {
        const char* what;
        bool linked;
        std::vector<int> keys;
        int result;
        int guideResult;  // 99: the guide left as it was
        bool banner;
    } cases[] = {
        {"menu", false, {AppKeys::MENU}, -1, 99, false},
        {"exit", true, {AppKeys::EXIT}, -1, 99, false},
        {"previous", false, {AppKeys::PREVIOUS}, -1, 99, false},
        {"back", false, {620}, -1, 99, false},
        {"the Exit button", false, {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 2, 99, false},
        {"Select Channel closes the guide and shows the banner", true, {ZAZ_KEY_SELECT}, 0, 0, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        ServiceEvent event = eventOptionsEvent(c.linked);
        ASSERT_EQ(c.linked, event.hasEventLinkage());
        std::unique_ptr<EventOptionsGuideStandIn> guide;
        std::unique_ptr<STBEventOptionsDialog> options;
        run.run([&] {
            guide.reset(new EventOptionsGuideStandIn(run.ui(), *run.context));
            options.reset(new STBEventOptionsDialog(run.ui(), *run.context, app, 0, &event, nullptr, guide.get()));
        });
        appscreen::AppModalRun m(run, [&] { return options->doMenu(); }, [&] { return options->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        run.run([&] {
            ASSERT_EQ(2, options->numberOfButtons()) << c.what << ": no HD alternatives";
            EXPECT_STREQ(" Select Channel ", options->button(0)->getText().charArray());
            EXPECT_STREQ("Exit", options->button(1)->getText().charArray());
        });
        if (&c == &cases[0]) {
            std::string shot = AppScreenRun::shot("event_options");
            ASSERT_TRUE(osdplanes::savePng(shot));
            EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f0a830"})) << shot;
        }
        for (int k : c.keys) m.key(k);
        EXPECT_EQ(c.result, m.end()) << c.what;
        run.run([&] { EXPECT_EQ(c.guideResult, guide->result()) << c.what; });
        EXPECT_EQ(c.banner, eventOptionsSawNavigation(run, 0)) << c.what;
        run.run([&] {
            options.reset();
            guide.reset();
        });
    }
}

TEST(STBEventOptionsDialog, HdAlternativesGoneWhenChosenSayNoneFound) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    DemoApp app;
    ServiceEvent event = eventOptionsEvent(true);
    std::unique_ptr<EventOptionsGuideStandIn> guide;
    std::unique_ptr<STBEventOptionsDialog> options;
    run.run([&] {
        guide.reset(new EventOptionsGuideStandIn(run.ui(), *run.context));
        options.reset(new STBEventOptionsDialog(run.ui(), *run.context, app, 0, &event, nullptr, guide.get()));
        EXPECT_FALSE(options->eventHasHDAlternatives());
    });
    // The prompt's time-out runs on the held clock: it cannot end the prompt before the test sees
    // it open, however long a loaded machine takes to show it.
    HeldTimerClock timers;
    appscreen::AppModalRun m(
        run,
        [&] {
            options->viewHDAlternatives(&event);
            return 0;
        },
        [&] { return run.screen.app->modalTargetsDepth() > 0; });
    ASSERT_TRUE(m.opened);
    // The prompt ends by itself; the guide stays.
    timers.advance(AutoMessagePrompt::DEFAULT_TIMEOUT_MS);
    EXPECT_EQ(0, m.end());
    run.run([&] {
        EXPECT_EQ(99, guide->result());
        options.reset();
        guide.reset();
    });
    EXPECT_FALSE(eventOptionsSawNavigation(run, 0));
}

// What " Select Channel " selects through: the plain tuner manager over the scanned test broadcast
// (the middleware's selections recorded) and the real PIN entry on the screen.
class EventOptionsTunerApp : public AnyTunerManagerApp {
public:
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool allowed) override { skippingAllowed.push_back(allowed); }
    void pushFrontKeyPress(int) override {}
    void pushFrontNavigation(int) override {}
    std::vector<bool> skippingAllowed;
};

class EventOptionsPinEntry : public AuthorisationMethod {
public:
    EventOptionsPinEntry(AppScreenRun& run, UserPreferences& preferences) : m_run(run), m_preferences(preferences) {}
    bool authorise(int) override {
        ++asked;
        PasswordDialog entry(m_run.ui(), *m_run.context, m_preferences, nullptr);
        dialog = &entry;
        bool given = entry.doModal() == 1;
        dialog = nullptr;
        return given;
    }
    PasswordDialog* dialog = nullptr;
    int asked = 0;

private:
    AppScreenRun& m_run;
    UserPreferences& m_preferences;
};

class EventOptionsOverTuners : public STBEventOptionsDialog {
public:
    EventOptionsOverTuners(AppScreenRun& run, DemoApp& app, int serviceIndex, const ServiceEvent* event, FilterServiceListView* view,
                           SVGDialog* parent, AnyTunerManager& tuners, AuthorisationMethod& pin)
        : STBEventOptionsDialog(run.ui(), *run.context, app, serviceIndex, event, view, parent), m_tuners(tuners), m_pin(pin) {}

protected:
    AnyTunerManager* tuners() override { return &m_tuners; }
    AuthorisationMethod* pinEntry() override { return &m_pin; }

private:
    AnyTunerManager& m_tuners;
    AuthorisationMethod& m_pin;
};

// " Select Channel " on a locked channel asks the PIN, which may not be skipped: given, the
// channel is selected; wrong or left, it is not; either way the guide closes and the channel
// banner is asked for. An unlocked channel is selected without the PIN.
TEST(STBEventOptionsDialog, SelectChannelOnALockedChannelAsksThePinAndTheGuideClosesEitherWay) {
    struct Case {
        const char* what;
        bool locked;
        std::vector<int> pinKeys;  // typed once the PIN entry shows
        bool selected;
    } cases[] = {
        {"the right PIN", true, {ZAZ_KEY_ZERO, ZAZ_KEY_ZERO, ZAZ_KEY_ZERO, ZAZ_KEY_ZERO, ZAZ_KEY_SELECT}, true},
        {"a wrong PIN", true, {ZAZ_KEY_ZERO + 1, ZAZ_KEY_ZERO + 2, ZAZ_KEY_ZERO + 3, ZAZ_KEY_ZERO + 4, ZAZ_KEY_SELECT}, false},
        {"the PIN entry left", true, {AppKeys::EXIT}, false},
        {"an unlocked channel", false, {}, true},
    };
    for (const Case& c : cases) {
        appscreen::ScannedScreenRun s;
        ASSERT_TRUE(s.ready) << c.what;
        AppScreenRun& run = s.run;
        DemoApp app;
        EventOptionsTunerApp tunerApp;
        servicelistviewstest::SelectedHandles selections;
        servicelistviewstest::FakeViewPreferences viewPreferences;
        STBTunerManager tuners(tunerApp, s.box->services, viewPreferences, selections, 1);
        tuners.getTuner()->initialiseViews();
        ASSERT_TRUE(tuners.initialise(s.box->indexOf("BBC ONE"), -1));
        const int locked = s.box->indexOf("HD One");
        s.box->services.setLocked(locked, c.locked);
        FilterServiceListView* view = tuners.getTuner()->getFilterView();
        const int position = view->getViewIndex(locked);
        ASSERT_NE(-1, position);
        EventOptionsPinEntry pin(run, *s.preferences);
        ServiceEvent event = eventOptionsEvent(false);
        std::unique_ptr<EventOptionsGuideStandIn> guide;
        std::unique_ptr<EventOptionsOverTuners> options;
        run.run([&] {
            guide.reset(new EventOptionsGuideStandIn(run.ui(), *run.context));
            options.reset(new EventOptionsOverTuners(run, app, position, &event, view, guide.get(), tuners, pin));
        });
        appscreen::AppModalRun m(run, [&] { return options->doMenu(); }, [&] { return options->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        m.key(ZAZ_KEY_SELECT);
        if (c.locked) {
            ASSERT_TRUE(testsupport::waitFor([&] {
                bool up = false;
                run.run([&] { up = pin.dialog != nullptr && pin.dialog->isRunning(); });
                return up;
            })) << c.what << ": the PIN entry shows";
            if (&c == &cases[0]) {
                std::string shot = AppScreenRun::shot("event_options_pin");
                ASSERT_TRUE(osdplanes::savePng(shot));
                // The PIN entry's title band over the guide's options, in its small panel in the
                // middle of the screen.
                EXPECT_TRUE(AppScreenRun::check(shot, {"452,302,828,350~22477a", "464,310,816,341~f2f2f2"})) << shot;
            }
            for (int k : c.pinKeys) m.key(k);
        }
        EXPECT_EQ(0, m.end()) << c.what;
        EXPECT_EQ(c.locked ? 1 : 0, pin.asked) << c.what;
        EXPECT_EQ(c.selected ? std::vector<int>{s.box->services.handle(locked)} : std::vector<int>{}, selections.selected) << c.what;
        EXPECT_EQ(c.selected ? locked : s.box->indexOf("BBC ONE"), tuners.getLastRequestedService(0)) << c.what;
        EXPECT_EQ((std::vector<bool>{false, false}), tunerApp.skippingAllowed) << c.what << ": the PIN may not be skipped";
        run.run([&] { EXPECT_EQ(0, guide->result()) << c.what << ": the guide closes"; });
        EXPECT_TRUE(eventOptionsSawNavigation(run, 0)) << c.what << ": the channel banner";
        run.run([&] {
            options.reset();
            guide.reset();
        });
    }
}

}  // namespace
