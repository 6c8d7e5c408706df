// Key to screen on the simulated platform: a page-down key posted to the UI queue that pages a
// 100-line text box, up to the end of the UI application client's render (the OSD unlock), on a
// 1280 x 720 ARGB8888 and a 720 x 576 CLUT8 OSD plane, in the built-in bitmap font and in the
// menus' FreeType font (24 pixels, with its kerning and ink clearance); and the render after one
// small surface of a full-screen window tree changes.
#include "app/DemoResourceImages.h"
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
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIResourceTable.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITextBox.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

class Resolution : public AnyOutputResolutionMonitor {
public:
    void hdmiOutputResolutionChanged() override {}
    void getFullScreenOutputResolution(unsigned* width, unsigned* height) override {
        *width = 1280;
        *height = 720;
    }
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
};

// The client's display face, counting the renders it has finished.
class CountingDisplay : public AnyUIAppDisplay {
public:
    explicit CountingDisplay(UIAppClient& client) : m_client(client) {}
    bool updateVisibleContent() override {
        bool result = m_client.updateVisibleContent();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_renders;
        }
        m_done.notify_all();
        return result;
    }
    void refreshFullScreenOSD() override { m_client.refreshFullScreenOSD(); }
    bool setPalette() override { return m_client.setPalette(); }
    bool setPalette(const IVRAPaletteResource& p) override { return m_client.setPalette(p); }
    IVRAPaletteResource getPalette() override { return m_client.getPalette(); }
    bool setOsdPosition() override { return m_client.setOsdPosition(); }
    hal::Renderer* renderer() override { return m_client.renderer(); }
    hal::AnyFactory* factory() override { return m_client.factory(); }
    hal::AnyPaletteAPI* paletteAPI() override { return m_client.paletteAPI(); }
    unsigned osdWidth() const override { return m_client.osdWidth(); }
    unsigned osdHeight() const override { return m_client.osdHeight(); }
    zaze::ColourModel osdColourModel() const override { return m_client.osdColourModel(); }

    long renders() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_renders;
    }
    void waitBeyond(long count) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_done.wait(guard, [&] { return m_renders > count; });
    }

private:
    UIAppClient& m_client;
    std::mutex m_lock;
    std::condition_variable m_done;
    long m_renders = 0;
};

class Table : public UIResourceTable {
public:
    Table() {
        palette.count = 256;
        for (int i = 1; i < 255; ++i) {
            palette.entries[i][0] = 255;
            palette.entries[i][1] = palette.entries[i][2] = palette.entries[i][3] = uint8_t(i);
        }
        environment.textBoxStyle.windowStyle.borderWidth = 2;
        environment.textBoxStyle.windowStyle.fillColour = 20;
        environment.textBoxStyle.windowStyle.borderColour = 250;
        environment.textBoxStyle.textStyle.lineSpacing = 24;
        environment.textBoxStyle.textStyle.textColour = 250;
        environment.textBoxStyle.wrap = false;
        environment.textBoxStyle.scrollBarWidth = 12;
        environment.textBoxStyle.scrollBarStyle.backgroundStyle.fillColour = 40;
        environment.textBoxStyle.scrollBarStyle.barStyle.fillColour = 200;
        environment.textBoxStyle.verticalScrollBarPlacement = 2;
        environment.textBoxStyle.pageOverlap = 1;
    }
    bool initialise() override { return true; }
    bool setUILanguage(const LanguageCode*) override { return true; }
    bool lookupString(int, UString&) const override { return false; }
    bool lookupStringResource(int, UIStringResource&) const override { return false; }
    int numStringResources() const override { return 0; }
    bool lookupMenuResource(int, UIMenuResource&) const override { return false; }
    int numMenuResources() const override { return 0; }
    bool lookupDialogResource(int, UIDialogResource&) const override { return false; }
    // The one font: the built-in bitmap font, or with freeType the menus' FreeType font.
    bool lookupFontResource(int id, const unsigned char*& descriptor) const override {
        static const unsigned char builtIn[] = {0};
        static const unsigned char menus[] = {'F', 'T', '1', 24, '1', '1'};
        descriptor = freeType ? menus : builtIn;
        return id == 0;
    }
    int numFontResources() const override { return 1; }
    bool lookupFontFileData(int id, const unsigned char*& data) const override {
        if (!freeType || id != 0) return false;
        data = DemoResourceImages::kFontFile;
        return true;
    }
    bool freeType = false;
    bool lookupIFrameResource(int, UIIFrameResource&) const override { return false; }
    int numIFrameResources() const override { return 0; }
    bool lookupImageResource(int, UIImageResource&) const override { return false; }
    int numImageResources() const override { return 0; }
    bool lookupPaletteResource(int id, IVRAPaletteResource& p) const override {
        p = palette;
        return id == 0;
    }
    int numPaletteResources() const override { return 1; }
    const UISystemEnvironmentResource* systemEnvironmentResource() const override { return &environment; }

    IVRAPaletteResource palette;
    UISystemEnvironmentResource environment;
};

class BenchApp : public UIApp {
public:
    ~BenchApp() override { exitRunningApplication(); }
};

// The UI over the UI application client on an OSD plane of the porting layer.
struct ScreenUI {
    ScreenUI(unsigned format, unsigned width, unsigned height, bool freeType = false) {
        table.freeType = freeType;
        osdplanes::start();
        zazeFactory.initialise();
        access.initialise();
        keys.initialise();
        audio.initialise(1);
        videoManager.initialise(1);
        videoManager.attachVideo(video);
        osd.reset(new OSDResourceManager(arbitrator, zazeFactory));
        osd->initialise(0, osdplanes::capability(1, format, width, height, osdplanes::UI));
        settings.initialise();
        client.reset(new UIAppClient(keys, arbitrator, access, audio, *osd, videoManager, false));
        client->initialise(settings, nullptr, resolution);
        display.reset(new CountingDisplay(*client));
        ControlTaskCollaborators collaborators;
        collaborators.uiAppClient = client.get();
        task.reset(new IVRAControlTask(setTop, collaborators));
        facade.reset(new IVRAControlInterface(*task));
        app.reset(new BenchApp);
        app->setClientFaces(client.get(), display.get());
        app->startUI(facade.get(), false, nullptr);
        onUIThread([this] { app->framework().resourceManager()->setCurrentResourceTable(table); });
    }
    ~ScreenUI() {
        app->exitApplication();
        app.reset();
        facade.reset();
        task.reset();
        display.reset();
        client.reset();
        osd.reset();
        osdplanes::stop();
    }
    // Runs f on the UI thread and returns once the render after it has finished.
    void onUIThread(std::function<void()> f) {
        long before = display->renders();
        std::promise<void> done;
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([&] {
            f();
            done.set_value();
        }));
        done.get_future().wait();
        display->waitBeyond(before);
    }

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
    Resolution resolution;
    std::unique_ptr<UIAppClient> client;
    std::unique_ptr<CountingDisplay> display;
    NullSetTop setTop;
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> facade;
    Table table;
    std::unique_ptr<BenchApp> app;
};

void planeOf(benchmark::State& state, unsigned& format, unsigned& width, unsigned& height) {
    bool clut = state.range(0) == 0;
    format = clut ? osdplanes::CLUT8 : osdplanes::ARGB8888;
    width = clut ? 720 : 1280;
    height = clut ? 576 : 720;
    state.SetLabel(std::string(clut ? "720x576 CLUT8" : "1280x720 ARGB8888") + (state.range(1) != 0 ? ", FreeType font" : ""));
}

void BM_PageDownKeyToScreen(benchmark::State& state) {
    unsigned format, width, height;
    planeOf(state, format, width, height);
    ScreenUI ui(format, width, height, state.range(1) != 0);
    std::string text;
    for (int i = 1; i <= 100; ++i) text += (i > 1 ? "\r" : "") + std::string("Internet line ") + std::to_string(i);
    UITextBox box(ui.app->framework());
    ui.onUIThread([&] {
        box.create(1, UString(text.c_str()), IVRARect(100, 100, 500, 460), nullptr, nullptr, -1);
        ui.app->attachChildTarget(box);
    });
    for (auto _ : state) {
        bool atEnd = false;
        state.PauseTiming();
        ui.onUIThread([&] { atEnd = box.getTextScrollPercentage().y >= 100; });
        if (atEnd) ui.onUIThread([&] { box.setTextScrollPercentage(IVRAPoint(0, 0)); });
        long before = ui.display->renders();
        state.ResumeTiming();
        ui.app->framework().postMessage(new UIKeyPressMessage(563), true);
        ui.display->waitBeyond(before);
    }
    ui.onUIThread([&] {
        ui.app->detachChildTarget(box);
        box.destroy();
    });
}
BENCHMARK(BM_PageDownKeyToScreen)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->UseRealTime();

void BM_OneSmallSurfaceOfAFullScreenTreeChanges(benchmark::State& state) {
    unsigned format, width, height;
    planeOf(state, format, width, height);
    ScreenUI ui(format, width, height);
    std::vector<std::unique_ptr<UISurface>> tree;
    UIFramework& framework = ui.app->framework();
    ui.onUIThread([&] {
        tree.emplace_back(new UISurface(framework));
        tree.back()->create(IVRARect(0, 0, int(width), int(height)), true, false);
        tree.back()->insertInDisplayInFrontOf(nullptr);
        tree.back()->drawRectangle(IVRARect(0, 0, int(width), int(height)), 2, 30, 250);
        for (int i = 0; i < 40; ++i) {
            tree.emplace_back(new UISurface(framework));
            int x = 20 + (i % 8) * int(width - 40) / 8, y = 20 + (i / 8) * int(height - 40) / 5;
            tree.back()->create(IVRARect(x, y, x + int(width - 40) / 8 - 10, y + int(height - 40) / 5 - 10), true, false);
            tree.back()->insertInDisplayInFrontOf(nullptr);
            tree.back()->drawRectangle(IVRARect(0, 0, 60, 40), 1, static_cast<unsigned char>(60 + i), 250);
        }
    });
    unsigned char colour = 100;
    for (auto _ : state) {
        UISurface& small = *tree[17];
        ui.onUIThread([&] {
            small.clear();
            small.drawRectangle(IVRARect(0, 0, 60, 40), 1, ++colour, 250);
        });
    }
    ui.onUIThread([&] {
        for (auto& s : tree) s->destroy();
    });
}
BENCHMARK(BM_OneSmallSurfaceOfAFullScreenTreeChanges)->Args({1, 0})->Args({0, 0})->UseRealTime();

}  // namespace
