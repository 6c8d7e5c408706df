// What the installation tests stand on: the application's screen, the scanned test broadcast with
// the application's list, a tuner manager over it, preferences over the screen's facade and an
// application object that only records whether a scan runs.
#ifndef TESTS_APP_INSTALLWORLD_H
#define TESTS_APP_INSTALLWORLD_H

#include "app/DemoApp.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/ChannelBannerWorld.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include <memory>

namespace installtest {

// The screen, the scanned test broadcast with the application's list, a tuner manager over it and
// an application that only records whether a scan runs.
struct InstallWorld {
    InstallWorld() {
        if (!run.started || !store.started()) return;
        box.reset(new servicelistviewstest::ScannedBox(store));
        if (!box->made) return;
        box->scanAll();
        preferences.reset(new UserPreferences(*run.screen.facade));
        manager.reset(new STBTunerManager(selectionApp, box->services, viewPreferences, control));
        ready = box->services.size() == 6;
    }
    ~InstallWorld() {
        manager.reset();
        preferences.reset();
        box.reset();
    }
    appscreen::AppScreenRun run;
    storagetest::DataStore store;
    std::unique_ptr<servicelistviewstest::ScannedBox> box;
    bannertest::BannerSelectionApp selectionApp;
    bannertest::BannerSelectionControl control;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<STBTunerManager> manager;
    DemoApp app;
    bool ready = false;
};

// A dialog run modally on the UI thread; a run still open at the end is ended with -100.
struct InstallModal : public appscreen::AppModalRun {
    InstallModal(appscreen::AppScreenRun& run, SVGDialog& dialog)
        : AppModalRun(run, [&dialog] { return dialog.doModal(); }, [&dialog] { return dialog.isRunning(); }) {
        stop = [&dialog] { dialog.endDialog(-100); };
    }
};

}  // namespace installtest

#endif
