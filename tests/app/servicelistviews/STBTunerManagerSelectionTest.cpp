// The tuner manager of a receiver without recording selecting and deselecting services through
// the application tuner: parental authorisation of locked services, the navigation record that
// follows at once and goes back on a refusal, the middleware's reports, the completion actions,
// and the preferences' current and previous service after a removal. The application and the
// middleware's selection calls are fakes of the test's own; the list is the real one.
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/servicelistviews/AlwaysAuthoriseMethod.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "app/servicelistviews/AppTuner.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servicelistviewstest {

namespace {

// The application: what it was told, in order ("skip on", "skip off", "key 543", "nav 37").
class SelectionFakeApp : public AnyTunerManagerApp {
public:
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool allowed) override { events.push_back(allowed ? "skip on" : "skip off"); }
    void pushFrontKeyPress(int key) override { events.push_back("key " + std::to_string(key)); }
    void pushFrontNavigation(int code) override { events.push_back("nav " + std::to_string(code)); }
    std::vector<std::string> events;
};

// The middleware's selection calls, each recorded; refused while told to.
class SelectionFakeControl : public AnyServiceSelectionControl {
public:
    struct Selection {
        int handle, tuner;
        DecoderSet set;
    };
    bool selectService(const CountedPointerOfUIMessageTargetPtr&, int serviceHandle, int tuner, DecoderSet set) override {
        selections.push_back({serviceHandle, tuner, set});
        return accept;
    }
    bool deselectService(int tuner) override {
        deselections.push_back(tuner);
        return accept;
    }
    bool setTunerForEventAcquisition(int tuner) override {
        acquisitionTuner = tuner;
        return true;
    }
    std::vector<Selection> selections;
    std::vector<int> deselections;
    int acquisitionTuner = -1;
    bool accept = true;
};

// The viewer's PIN entry: grants or refuses, and counts the times it is asked.
class SelectionFakePin : public AuthorisationMethod {
public:
    explicit SelectionFakePin(bool grants) : m_grants(grants) {}
    bool authorise(int) override {
        ++asked;
        return m_grants;
    }
    int asked = 0;

private:
    bool m_grants;
};

class SelectionFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        if (HasFatalFailure()) return;
        makeManager(1);
    }
    void TearDown() override {
        manager.reset();
        ScannedBoxFixture::TearDown();
    }
    void makeManager(int tuners) {
        manager.reset(new STBTunerManager(app, box->services, preferences, control, tuners));
        manager->getTuner()->initialiseViews();
        ASSERT_TRUE(manager->initialise(bbc(), -1));
    }
    // The position of a service in the view of all services.
    int position(const char* name) { return manager->getTuner()->getAllServicesView()->getViewIndex(box->indexOf(name)); }
    bool select(const char* name, AuthorisationMethod* method = nullptr) {
        return manager->selectServiceForDisplay(position(name), true, true, manager->getTuner()->getAllServicesView(), method);
    }
    void report(const char* name, int status, int tuner = 0, DecoderSet set = DECODER_SET_MAIN) {
        manager->onServiceStatus(UIServiceStatusMessage(box->services.handle(box->indexOf(name)), tuner, set, status));
    }
    int bbc() { return box->indexOf("BBC ONE"); }
    ServiceNavigationInfo& main() { return *manager->serviceNavigator(0); }

    SelectionFakeApp app;
    SelectionFakeControl control;
    FakeViewPreferences preferences;
    std::unique_ptr<STBTunerManager> manager;
};

}  // namespace

// An unlocked service is selected on tuner 0's main decoders; the record follows at once, the
// PIN entry may be skipped only while it is authorised (and not here: noPasswordSkipping).
TEST_F(SelectionFixture, SelectsTheViewsServiceForTheMainPictureAndFollowsTheReports) {
    const int radio = box->indexOf("Radio 4");
    ASSERT_TRUE(select("Radio 4"));
    ASSERT_EQ(1u, control.selections.size());
    EXPECT_EQ(box->services.handle(radio), control.selections[0].handle);
    EXPECT_EQ(0, control.selections[0].tuner);
    EXPECT_EQ(DECODER_SET_MAIN, control.selections[0].set);
    EXPECT_EQ(radio, main().getRequestedService());
    EXPECT_EQ(bbc(), main().getPreviousService());
    EXPECT_EQ(radio, main().getLastAuthorisedUIService());
    EXPECT_EQ((std::vector<std::string>{"skip off", "skip off"}), app.events);

    report("Radio 4", 1);
    EXPECT_EQ(radio, manager->getNotifiedServiceIndex(0));
    EXPECT_EQ(DECODER_SET_MAIN, manager->getNotifiedDecoderSet(0));
    EXPECT_EQ(radio, preferences.current);
    EXPECT_EQ(0, control.acquisitionTuner);
    // The service shown already is not selected again.
    EXPECT_TRUE(select("Radio 4"));
    EXPECT_EQ(1u, control.selections.size());

    // Stopped: the tuner shows nothing; statuses outside 1 to 6 and unknown tuners are ignored.
    report("Radio 4", 4);
    EXPECT_TRUE(manager->isServiceDeselected(0));
    EXPECT_FALSE(manager->isServiceSelectedOnTuner(0));
    report("HD One", 7);
    report("HD One", 1, 3);
    EXPECT_EQ(-1, manager->getNotifiedServiceIndex(0));
    EXPECT_EQ(radio, preferences.current);

    // The middleware changed the main service itself.
    manager->handleServiceChangedMessage(UIServiceChangedMessage(box->services.handle(box->indexOf("HD One")), false));
    EXPECT_EQ(box->indexOf("HD One"), main().getRequestedService());
    manager->handleServiceChangedMessage(UIServiceChangedMessage(0x7777, false));
    EXPECT_EQ(box->indexOf("HD One"), main().getRequestedService());
}

// A locked service is selected only when the method grants it (asked once: afterwards the
// service counts as authorised); a refusal or a middleware that refuses puts the record back.
TEST_F(SelectionFixture, ALockedServiceNeedsTheMethodAndARefusalPutsTheRecordBack) {
    struct Case {
        const char* name;
        int pin;  // -1 no method, 0 refuses, 1 grants
        bool middlewareAccepts;
        bool selected;
    } cases[] = {{"no method", -1, true, false}, {"refused", 0, true, false}, {"granted", 1, true, true}, {"middleware refuses", 1, false, false}};
    const int pay = box->indexOf("Pay TV");
    box->services.setLocked(pay, true);
    for (const Case& c : cases) {
        makeManager(1);
        control.selections.clear();
        control.accept = c.middlewareAccepts;
        main().setPreviousService(box->indexOf("Radio X"));
        SelectionFakePin pin(c.pin == 1);
        EXPECT_EQ(c.selected, select("Pay TV", c.pin == -1 ? nullptr : &pin)) << c.name;
        EXPECT_EQ(c.pin == -1 ? 0 : 1, pin.asked) << c.name;
        EXPECT_EQ(c.pin == 1 ? 1u : 0u, control.selections.size()) << c.name;
        EXPECT_EQ(c.selected ? pay : bbc(), main().getRequestedService()) << c.name;
        EXPECT_EQ(c.selected ? bbc() : box->indexOf("Radio X"), main().getPreviousService()) << c.name;
    }
    // Granted before: selected again without asking.
    control.accept = true;
    SelectionFakePin pin(false);
    EXPECT_TRUE(select("Pay TV", &pin));
    EXPECT_EQ(0, pin.asked);
    // A method that always grants.
    makeManager(1);
    AlwaysAuthoriseMethod always;
    EXPECT_TRUE(select("Pay TV", &always));
}

// An empty list selects nothing and succeeds; a position outside the view fails; without a view
// the current view is used.
TEST_F(SelectionFixture, PositionsOutsideTheViewAndTheCurrentView) {
    EXPECT_FALSE(manager->selectServiceForDisplay(99, true, false, nullptr, nullptr));
    EXPECT_FALSE(manager->selectServiceForDisplay(-1, true, false, nullptr, nullptr));
    ServiceListView* current = manager->getTuner()->getCurrentView();
    const int at = current->getViewIndex(box->indexOf("HD One"));
    ASSERT_NE(-1, at);
    EXPECT_TRUE(manager->selectServiceForDisplay(at, true, false, nullptr, nullptr));
    EXPECT_EQ(box->indexOf("HD One"), main().getRequestedService());
    // PIN skipping allowed while authorising when it is not forbidden.
    EXPECT_EQ((std::vector<std::string>{"skip on", "skip off"}), app.events);
    EXPECT_EQ(AppTuner::REFUSED, manager->getTuner()->preAuthoriseServiceInView(main(), 99, nullptr, nullptr));

    // One tuner: no tuner shows nothing, so nothing is selected without display; two tuners: the
    // second, with no decoders.
    EXPECT_FALSE(manager->selectServiceWithoutDisplay(0, nullptr));
    EXPECT_FALSE(manager->selectServiceForDisplay(0, false, false, nullptr, nullptr));
    makeManager(2);
    control.selections.clear();
    ASSERT_TRUE(manager->selectServiceWithoutDisplay(at, nullptr));
    ASSERT_EQ(1u, control.selections.size());
    EXPECT_EQ(1, control.selections[0].tuner);
    EXPECT_EQ(DECODER_SET_NONE, control.selections[0].set);
    EXPECT_EQ(box->indexOf("HD One"), manager->serviceNavigator(1)->getRequestedService());

    // Emptied list.
    while (!box->services.isEmpty()) box->services.removeIndex(0);
    control.selections.clear();
    EXPECT_TRUE(manager->selectServiceForDisplay(0, true, false, nullptr, nullptr));
    EXPECT_TRUE(manager->selectServiceWithoutDisplay(0, nullptr));
    EXPECT_TRUE(control.selections.empty());
}

// A deselection goes to the control API at once (not when the tuner shows nothing), then the
// completion action follows; a refused deselection carries out nothing.
TEST_F(SelectionFixture, DeselectionCarriesOutTheCompletionAction) {
    struct Case {
        CompletionAction action;
        const char* event;
    } cases[] = {{COMPLETION_NOTHING, ""}, {COMPLETION_STANDBY, "key 543"}, {COMPLETION_PORTAL, "key 622"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(select("Radio 4"));
        report("Radio 4", 1);
        app.events.clear();
        control.deselections.clear();
        ASSERT_TRUE(manager->requestServiceDeselect(0, c.action));
        EXPECT_EQ((std::vector<int>{0}), control.deselections);
        EXPECT_TRUE(manager->isServiceDeselected(0));
        EXPECT_FALSE(manager->isServiceSelectedOnTuner(0));
        EXPECT_EQ(std::string(c.event), app.events.empty() ? "" : app.events.back()) << c.action;
        // Nothing selected: no call, the action still follows.
        app.events.clear();
        ASSERT_TRUE(manager->requestServiceDeselect(0, c.action));
        EXPECT_EQ(1u, control.deselections.size());
        EXPECT_EQ(std::string(c.event), app.events.empty() ? "" : app.events.back()) << c.action;
    }
    EXPECT_EQ(ZAZ_KEY_POWER, 543);
    ASSERT_TRUE(select("Radio 4"));
    app.events.clear();
    control.accept = false;
    EXPECT_FALSE(manager->requestServiceDeselect(0, COMPLETION_STANDBY));
    EXPECT_TRUE(app.events.empty());
    EXPECT_FALSE(manager->requestServiceDeselect(4, COMPLETION_NOTHING));
    EXPECT_FALSE(manager->requestServiceDeselect(false));  // no second picture
    control.accept = true;
    EXPECT_TRUE(manager->requestServiceDeselect(true));
    // No review buffer here: the action follows at once.
    EXPECT_TRUE(manager->requestReviewBufferRecordStop(COMPLETION_FORMAT_DRIVE));
    EXPECT_EQ("nav 37", app.events.back());
}

// A removed service shifts the records, and the preferences' current and previous service
// follow the main picture's record.
TEST_F(SelectionFixture, ARemovalUpdatesTheCurrentAndPreviousServiceOfThePreferences) {
    ASSERT_TRUE(select("Radio X"));
    const int radioX = box->indexOf("Radio X");
    ASSERT_TRUE(box->services.removeIndex(bbc()));
    manager->notifyServiceRemoved(0);
    EXPECT_EQ(radioX - 1, preferences.current);
    EXPECT_EQ(-1, preferences.previous);
    EXPECT_EQ(radioX - 1, main().getRequestedService());
    manager->notifyServiceRemoved(radioX - 1);
    EXPECT_EQ(-1, preferences.current);
}

}  // namespace servicelistviewstest
