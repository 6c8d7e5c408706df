// The UI on one OSD plane of the porting layer, for the tests that read the screen: the OSD
// simulation, the resource managers, the UI application client on a 720p output, the control task
// with its facade (and the test's clock and guide caches, when it gives them), and a TestApp started over them with
// a resource table made current. start() brings it all up (false at the first step that fails);
// stop() takes it down again. The framework draws through the client's display with its surfaces
// recording their commands (display), so a test can read the texts a window draws.
#ifndef TESTS_UI_FRAMEWORK_SRC_UIONOSDPLANE_H
#define TESTS_UI_FRAMEWORK_SRC_UIONOSDPLANE_H

#include "hal/zaze/Factory.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/UIAppClient.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/RecordingVideo.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/NullSetTop.h"
#include "tests/ui_framework_src/RecordingDisplay.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIResourceManager.h"

#include <functional>
#include <memory>

namespace uionosd {

class FullScreen720p : public AnyOutputResolutionMonitor {
public:
    void hdmiOutputResolutionChanged() override {}
    void getFullScreenOutputResolution(unsigned* width, unsigned* height) override {
        *width = 1280;
        *height = 720;
    }
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
};

struct UIOnOsdPlane {
    // The plane of that format and size, shared by the UI and subtitles.
    bool start(unsigned format, int width, int height, UIResourceTable& table) {
        osdplanes::start();
        started = true;
        if (!zazeFactory.initialise() || !access.initialise() || !keys.initialise() || !audio.initialise(1) || !videoManager.initialise(1) ||
            !videoManager.attachVideo(video))
            return false;
        osd.reset(new OSDResourceManager(arbitrator, zazeFactory));
        if (!osd->initialise(0, osdplanes::capability(1, format, unsigned(width), unsigned(height), osdplanes::UI | osdplanes::SUBTITLES))) return false;
        osd->setTopOsdClientListener(&keys);
        if (!settings.initialise()) return false;
        client.reset(new UIAppClient(keys, arbitrator, access, audio, *osd, videoManager, false));
        if (!client->initialise(settings, nullptr, resolution)) return false;
        ControlTaskCollaborators collaborators;
        collaborators.uiAppClient = client.get();
        collaborators.timeKeeper = timeKeeper;
        collaborators.webUpdateMonitor = webUpdateMonitor;
        collaborators.ipSettingsPublisher = ipSettingsPublisher;
        collaborators.eitCacheController = eitCacheController;
        collaborators.nowNextCache = nowNextCache;
        collaborators.scheduleCache = scheduleCache;
        collaborators.videoClient = videoClient;
        task.reset(new IVRAControlTask(setTop, collaborators));
        facade.reset(new IVRAControlInterface(*task));
        app.reset(new uiframeworktestsupport::TestApp);
        display.reset(new uiwidgetstest::RecordingDisplay(*client));
        app->setClientFaces(client.get(), display.get());
        SolvaneUser& user = *app;
        user.startApplication(facade.get(), true, nullptr);
        if (!testsupport::waitFor([this] { return app->inits.load() == 1; }, uiframeworktestsupport::kLongWaitMs)) return false;
        bool current = false;
        run([&] { current = ui().resourceManager()->setCurrentResourceTable(table); });
        return current;
    }
    void stop() {
        if (app) {
            app->exitApplication();
            app.reset();
        }
        facade.reset();
        task.reset();
        display.reset();
        client.reset();
        osd.reset();
        if (started) osdplanes::stop();
        started = false;
    }
    ~UIOnOsdPlane() { stop(); }

    UIFramework& ui() { return app->framework(); }
    // Runs f on the UI thread, then waits for the render that follows it.
    void run(std::function<void()> f) {
        app->onUIThread(std::move(f));
        // The pump renders after the command; the next command runs after that render.
        app->onUIThread([] {});
    }

    bool started = false;
    // The control task's clock, when the test gives one before start().
    AnyTimeKeeper* timeKeeper = nullptr;
    // The control task's internet update monitor and IP settings publisher, when the test gives
    // them before start().
    AnyWebUpdateMonitor* webUpdateMonitor = nullptr;
    AnyIPSettingsPublisher* ipSettingsPublisher = nullptr;
    // The control task's programme guide: the EIT cache's controller and the now/next and
    // schedule caches, when the test gives them before start().
    AnyEITCacheController* eitCacheController = nullptr;
    NowNextCache* nowNextCache = nullptr;
    ScheduleCache* scheduleCache = nullptr;
    // The control task's video client, when the test gives one before start() (else the task has
    // none and its video calls do nothing).
    AnySolvaneClient* videoClient = nullptr;
    ZazOsd zazOsd;
    zaze::Factory zazeFactory{zazOsd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keys;
    AudioResourceManager audio{arbitrator};
    VideoResourceManager videoManager{arbitrator};
    resourcetest::RecordingVideo video;
    std::unique_ptr<OSDResourceManager> osd;
    ApplicationDisplaySettings settings;
    FullScreen720p resolution;
    std::unique_ptr<UIAppClient> client;
    std::unique_ptr<uiwidgetstest::RecordingDisplay> display;
    NullSetTop setTop;
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> facade;
    std::unique_ptr<uiframeworktestsupport::TestApp> app;
};

}  // namespace uionosd

#endif
