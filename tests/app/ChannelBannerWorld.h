// What the channel banner's tests and bench stand on: a started screen (AppScreenRun), the
// application's service list with the test broadcast scanned into it, the plain receiver's tuner
// manager on a service, a guide of the test's own and the application as the banner sees it.
#ifndef TESTS_APP_CHANNELBANNERWORLD_H
#define TESTS_APP_CHANNELBANNERWORLD_H

#include "app/AnyBannerApplication.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/ServiceEvent.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace bannertest {

const int kBannerProgramUp = 547;

// The guide's present and following events by service handle.
class BannerGuide : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) override {
        auto at = events.find(handle);
        if (at == events.end()) return false;
        present = at->second.first;
        following = at->second.second;
        return true;
    }
    std::map<int, std::pair<ServiceEvent, ServiceEvent>> events;
};

// Selections always succeed; nothing is posted.
class BannerSelectionApp : public AnyTunerManagerApp {
public:
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool) override {}
    void pushFrontKeyPress(int) override {}
    void pushFrontNavigation(int) override {}
};

class BannerSelectionControl : public AnyServiceSelectionControl {
public:
    bool selectService(const CountedPointerOfUIMessageTargetPtr&, int, int, DecoderSet) override { return true; }
    bool deselectService(int) override { return true; }
    bool setTunerForEventAcquisition(int) override { return true; }
};

// The application as the banner sees it: its key handler moves to the next service of the current
// view on "program_up", as the receiver's does; every key and wide key it is given is noted.
class BannerApplication : public AnyBannerApplication {
public:
    BannerApplication(UserPreferences& preferences, STBTunerManager& manager) : m_preferences(preferences), m_manager(manager) {}
    bool handleKeyPress(const UIKeyPressMessage& key) override {
        keys.push_back(int(key.key()));
        if (key.key() == kBannerProgramUp) {
            ServiceListView* view = m_manager.getTuner()->getCurrentView();
            int at = view->getViewIndex(m_manager.serviceNavigator(0)->getRequestedService());
            m_manager.selectServiceForDisplay(view->getNextVisibleService(at), true, true, nullptr, nullptr);
        }
        return true;
    }
    bool handleWideKey(const UIKeyPressMessage& key) override {
        wideKeys.push_back(int(key.key()));
        return true;
    }
    AnyTunerManager* getTunerManager() override { return &m_manager; }
    UserPreferences& getUserPreferences() override { return m_preferences; }
    std::vector<int> keys;
    std::vector<int> wideKeys;

private:
    UserPreferences& m_preferences;
    STBTunerManager& m_manager;
};

// The world: ready once the list is scanned and the tuner manager is on the service.
struct ChannelBannerWorld {
    ChannelBannerWorld(const char* serviceName, unsigned clockTime = 0, bool timeKnown = true) {
        if (clockTime != 0) run.clock.now = clockTime;
        run.clock.known = timeKnown;
        if (!run.started || !store.started()) return;
        box.reset(new servicelistviewstest::ScannedBox(store));
        if (!box->made) return;
        box->scanAll();
        preferences.reset(new UserPreferences(*run.screen.facade));
        manager.reset(new STBTunerManager(selectionApp, box->services, viewPreferences, control));
        manager->getTuner()->initialiseViews();
        service = box->indexOf(serviceName);
        if (!manager->initialise(service, -1)) return;
        application.reset(new BannerApplication(*preferences, *manager));
        ready = true;
    }
    ~ChannelBannerWorld() {
        manager.reset();
        box.reset();
    }

    appscreen::AppScreenRun run;
    storagetest::DataStore store;
    std::unique_ptr<servicelistviewstest::ScannedBox> box;
    BannerSelectionApp selectionApp;
    BannerSelectionControl control;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<STBTunerManager> manager;
    std::unique_ptr<BannerApplication> application;
    BannerGuide guide;
    int service = -1;
    bool ready = false;
};

}  // namespace bannertest

#endif
