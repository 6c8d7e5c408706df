// The channel banner from key to screen: the banner opened over the application's service list
// (the test broadcast scanned into it) up to the rendered 1280 x 720 ARGB8888 frame of the porting
// layer's OSD plane; and, with the banner up, a "program_up" key offered to the UI as the remote's
// keys are, which the application turns into the next service, up to the frame that shows it.
#include "app/AnyBannerApplication.h"
#include "app/ChannelBanner.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <benchmark/benchmark.h>

#include <future>
#include <memory>

namespace {

const int kProgramUp = 547;

class NoGuide : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

class QuietApp : public AnyTunerManagerApp {
public:
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool) override {}
    void pushFrontKeyPress(int) override {}
    void pushFrontNavigation(int) override {}
};

class AcceptingControl : public AnyServiceSelectionControl {
public:
    bool selectService(const CountedPointerOfUIMessageTargetPtr&, int, int, DecoderSet) override { return true; }
    bool deselectService(int) override { return true; }
    bool setTunerForEventAcquisition(int) override { return true; }
};

// The application's key handler: "program_up" selects the next service of the current view.
class ZappingApp : public AnyBannerApplication {
public:
    ZappingApp(UserPreferences& preferences, STBTunerManager& manager) : m_preferences(preferences), m_manager(manager) {}
    bool handleKeyPress(const UIKeyPressMessage& key) override {
        if (key.key() != kProgramUp) return false;
        ServiceListView* view = m_manager.getTuner()->getCurrentView();
        int at = view->getViewIndex(m_manager.serviceNavigator(0)->getRequestedService());
        return m_manager.selectServiceForDisplay(view->getNextVisibleService(at), true, true, nullptr, nullptr);
    }
    bool handleWideKey(const UIKeyPressMessage&) override { return true; }
    AnyTunerManager* getTunerManager() override { return &m_manager; }
    UserPreferences& getUserPreferences() override { return m_preferences; }

private:
    UserPreferences& m_preferences;
    STBTunerManager& m_manager;
};

struct BannerBench {
    BannerBench() {
        if (!run.started || !store.started()) return;
        box.reset(new servicelistviewstest::ScannedBox(store));
        if (!box->made) return;
        box->scanAll();
        preferences.reset(new UserPreferences(*run.screen.facade));
        manager.reset(new STBTunerManager(quiet, box->services, viewPreferences, control));
        manager->getTuner()->initialiseViews();
        ready = manager->initialise(box->indexOf("BBC ONE"), -1);
        application.reset(new ZappingApp(*preferences, *manager));
    }
    ~BannerBench() {
        run.run([&] { banner.reset(); });
        manager.reset();
        box.reset();
    }
    appscreen::AppScreenRun run;
    storagetest::DataStore store;
    std::unique_ptr<servicelistviewstest::ScannedBox> box;
    QuietApp quiet;
    AcceptingControl control;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<STBTunerManager> manager;
    std::unique_ptr<ZappingApp> application;
    NoGuide guide;
    std::unique_ptr<ChannelBanner> banner;
    bool ready = false;
};

void BM_ChannelBannerOpenToFrame(benchmark::State& state) {
    BannerBench bench;
    if (!bench.ready) {
        state.SkipWithError("no screen or service list");
        return;
    }
    for (auto _ : state) {
        bench.run.run([&] {
            bench.banner.reset(new ChannelBanner(bench.run.ui(), *bench.run.context, *bench.application, bench.guide, true));
            if (bench.banner->create()) bench.banner->init();
        });
        state.PauseTiming();
        bench.run.run([&] {
            bench.banner->destroy();
            bench.banner.reset();
        });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChannelBannerOpenToFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ChannelBannerKeyToFrame(benchmark::State& state) {
    BannerBench bench;
    if (!bench.ready) {
        state.SkipWithError("no screen or service list");
        return;
    }
    bench.run.run([&] {
        bench.banner.reset(new ChannelBanner(bench.run.ui(), *bench.run.context, *bench.application, bench.guide, false));
        if (bench.banner->create()) bench.banner->init();
        bench.run.screen.app->setModalTarget(*bench.banner);
    });
    int first = -1, changes = 0;
    bench.run.run([&] { first = bench.banner->shownService(); });
    for (auto _ : state) {
        // The key as the UI offers a remote's key: to the top modal target first.
        bench.run.run([&] {
            bench.run.screen.app->preHandleKeyPressMessage(UIKeyPressMessage(kProgramUp));
            changes += bench.banner->shownService() != first;
        });
    }
    if (changes == 0) state.SkipWithError("the key changed no service");
    bench.run.run([&] {
        bench.run.screen.app->releaseModalTarget(*bench.banner);
        bench.banner->destroy();
    });
}
BENCHMARK(BM_ChannelBannerKeyToFrame)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
