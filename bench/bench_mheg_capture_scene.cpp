// The UK capture's splash scene redrawn whole by the running engine at 1280x720 ARGB8888, beside
// the graphics layer alone drawing what it shows, in the same run. The capture's carousel (the
// boot carousel of PID 0x1C21, as the developers' reader extracts it) is served from memory; its
// application "/a" starts and is taken to "/s/splash.mhg" by name, as the console's "MHEG scene"
// does (the application never reaches it by itself in the looped capture). Each round forces a
// full redraw on the engine's thread: every running visible's surface composed by the renderer
// "mheg" into the OSD of an MHEG client of ours (a frame in memory) through the host's OSD lock.
// The floor fills the same boxes with the same colours, back to front, into a frame of the same
// kind straight through an on-screen context of the same factory: the rectangles' fills and the
// texts' backgrounds (the scene's two pictures lie in modules the looped capture never completes:
// its bitmaps, counted in "bitmaps", run without a picture, so there is no image to draw). The
// counters "opaque_boxes_drawn" of "opaque_boxes" tell that the redraw drew the scene.
#include "bench/KeyCompletion.h"
#include "bench/MemoryFrame.h"
#include "bench/QuietOutput.h"
#include "hal/Factory.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Visible.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/mheg/engine/MemoryDsmcc.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "utilities/AnyCommand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = MemoryFrame::kWidth, kHeight = MemoryFrame::kHeight;
const char* const kScene = "DSM://s/splash.mhg";

// The MHEG client's OSD: the frame above, at 1280x720 ARGB8888.
class FrameClient : public StubMHEGClient {
public:
    void getOsdResolution(unsigned* width, unsigned* height) const override { *width = kWidth, *height = kHeight; }
    zaze::ColourModel getOsdColourModel() const override { return zaze::ColourModel::ARGB8888; }
    int osdLock(void** buffer, int* pitch) override { return frame.lockOsd(buffer, pitch) ? 1 : 0; }
    void osdUnlock(const URect&) override {}
    MemoryFrame frame;
};

// The capture's carousel files, extracted once.
const std::map<std::string, std::string>& captureFiles() {
    static std::map<std::string, std::string> files;
    if (!files.empty()) return files;
    char folder[] = "/tmp/bench_mheg_capture_XXXXXX";
    if (mkdtemp(folder) == nullptr) return files;
    std::string command = std::string("/usr/bin/python3 ") + QUOLT_SOURCE_DIR + "/tools/dsmcc-extract.py --manifest /dev/null --files " +
                          folder + " " + QUOLT_SOURCE_DIR + "/tests/fixtures/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts 0x1C21 > /dev/null";
    if (std::system(command.c_str()) == 0) readCarouselTree(folder, "", files);
    std::system((std::string("rm -rf ") + folder).c_str());
    return files;
}

// Work run on the engine's thread, waited for.
class EngineWork : public AnyCommand {
public:
    EngineWork(std::function<void()> work, KeyCompletion& completion) : m_work(std::move(work)), m_completion(completion) {}
    void execute() override {
        m_work();
        m_completion.done();
    }

private:
    std::function<void()> m_work;
    KeyCompletion& m_completion;
};

// A running visible as the floor draws it: its OSD box and the colour that fills it.
struct Box {
    URect osd;
    uint32_t colour;
};

// The engine with the capture's application in its splash scene.
class EngineInTheSplashScene {
public:
    EngineInTheSplashScene() {
        QuietOutput quiet;
        m_dsmcc.files.files = captureFiles();
        if (m_dsmcc.files.files.count("/a") == 0) return;
        m_setTop.current = 1;
        DIRU_InstallSetTop(&m_setTop);
        DIRU_SetMhegClient(&m_client, nullptr);
        MHEG_EngineStart(&m_dsmcc);
        if (!waitUntil([] { return isMhegTaskRunning(); })) return;
        MhegEngineEntryPoints::instance().mhegResume();
        MHEGEmulator_ApplicationStart("~//a");
        if (!waitUntil([] { return mheg::presentation().name(false) == "DSM://a"; })) return;
        bool requested = false;
        onEngine([&] { requested = Scene::TransitionByName("/s/splash.mhg"); });
        m_ready = requested && waitUntil([] { return mheg::presentation().name(true) == kScene; });
        // Its start-up actions and first drawing done.
        if (m_ready) onEngine([] {});
    }
    ~EngineInTheSplashScene() {
        QuietOutput quiet;
        MHEG_EngineStop();
        DIRU_SetMhegClient(nullptr, nullptr);
        DIRU_InstallSetTop(nullptr);
    }
    bool ready() const { return m_ready; }

    void onEngine(const std::function<void()>& work) {
        if (!mheg::command_thread.enqueueCommand(new EngineWork(work, m_completion))) return;
        m_completion.waitFor(++m_answered);
    }

    // The running visibles back to front, with the colour of their box.
    std::vector<Box> boxes(int& bitmaps) {
        std::vector<std::string> lines;
        onEngine([&] { lines = mheg::describeVisibles(); });
        std::vector<Box> boxes;
        bitmaps = 0;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::string group, number, kind, state, word, position, size;
            in >> group >> number >> kind >> state;
            if (state != "running") continue;
            int x = 0, y = 0, width = 0, height = 0;
            while (in >> word && word != "osd") {}
            in >> position >> size;
            if (std::sscanf(position.c_str(), "%d,%d", &x, &y) != 2 || std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) continue;
            std::string name;
            unsigned first = 0, second = 0;
            // "line L fill F width W" for line art, "text T background B" for texts.
            if (in >> name >> std::hex >> first >> word >> second) {
                if (name == "line") boxes.push_back({URect(UPoint(x, y), USize(width, height)), second});
                if (name == "text") boxes.push_back({URect(UPoint(x, y), USize(width, height)), second});
            }
            if (kind == "Bitmap") ++bitmaps;
        }
        return boxes;
    }

    FrameClient& client() { return m_client; }

private:
    template <typename Condition>
    static bool waitUntil(Condition condition) {
        for (int i = 0; i < 60000; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    MemoryDsmcc m_dsmcc;
    diruhostfake::RecordingDiruSetTop m_setTop;
    FrameClient m_client;
    KeyCompletion m_completion;
    long m_answered = 0;
    bool m_ready = false;
};

void BM_FullRedrawOfTheCaptureSplashScene(benchmark::State& state) {
    EngineInTheSplashScene engine;
    if (!engine.ready()) {
        state.SkipWithError("the capture's splash scene did not start");
        return;
    }
    int bitmaps = 0;
    const std::vector<Box> boxes = engine.boxes(bitmaps);
    for (auto _ : state) {
        engine.onEngine([] {
            forceScreenUpdate();
            ScreenUpdate();
        });
    }
    // The redraw drew the scene: each opaque box's middle (on the screen) holds its colour.
    int opaque = 0, held = 0;
    for (const Box& box : boxes) {
        if ((box.colour >> 24) != 0xff) continue;
        ++opaque;
        const int x = std::min(box.osd.left + box.osd.Width() / 2, (box.osd.left + kWidth) / 2);
        const int y = std::min(box.osd.top + box.osd.Height() / 2, (box.osd.top + kHeight) / 2);
        held += engine.client().frame.at(x, y) == box.colour;
    }
    state.counters["visibles"] = double(boxes.size());
    state.counters["bitmaps"] = bitmaps;
    state.counters["opaque_boxes"] = opaque;
    state.counters["opaque_boxes_drawn"] = held;
}
BENCHMARK(BM_FullRedrawOfTheCaptureSplashScene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The floor: the same boxes in the same colours, back to front, over the cleared frame.
void BM_FillTheSplashScenesBoxes(benchmark::State& state) {
    std::vector<Box> boxes;
    int bitmaps = 0;
    {
        EngineInTheSplashScene engine;
        if (!engine.ready()) {
            state.SkipWithError("the capture's splash scene did not start");
            return;
        }
        boxes = engine.boxes(bitmaps);
    }
    MHEGPaletteAPI palette;
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(kWidth, kHeight), zaze::ColourModel::ARGB8888, &palette));
    MemoryFrame frame;
    std::unique_ptr<hal::AnyDrawContext> screen(factory->createOnScreenDrawContext(frame, true));
    const zaze::ColourData transparent = factory->getColourAPI()->getTransparentColour();
    const URect whole(UPoint(0, 0), USize(kWidth, kHeight));
    for (auto _ : state) {
        screen->lockOsd();
        screen->fillRegionNoBlending(whole, transparent);
        for (const Box& box : boxes) screen->fillRegion(box.osd, zaze::ColourData(box.colour), true);
        screen->unlockOsd(whole);
    }
    state.counters["visibles"] = double(boxes.size());
}
BENCHMARK(BM_FillTheSplashScenesBoxes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
