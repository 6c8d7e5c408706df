// The application screen and, beside it, the scanned test broadcast with the application's list
// over it and the viewer's preferences over the screen's control facade: what the tests of the
// list and search dialogs stand on. ready once the six services are in the list.
#ifndef TESTS_APP_SCANNEDSCREENRUN_H
#define TESTS_APP_SCANNEDSCREENRUN_H

#include "app/UserPreferences.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include <memory>

namespace appscreen {

struct ScannedScreenRun {
    ScannedScreenRun() {
        if (!run.started || !store.started()) return;
        box.reset(new servicelistviewstest::ScannedBox(store));
        if (!box->made) return;
        box->scanAll();
        preferences.reset(new UserPreferences(*run.screen.facade));
        ready = box->services.size() == 6;
    }
    ~ScannedScreenRun() {
        preferences.reset();
        box.reset();
    }
    AppScreenRun run;
    storagetest::DataStore store;
    std::unique_ptr<servicelistviewstest::ScannedBox> box;
    std::unique_ptr<UserPreferences> preferences;
    bool ready = false;
};

}  // namespace appscreen

#endif
