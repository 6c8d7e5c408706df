// The media browser's players in the running receiver, driven by the remote's keys on a plugged
// stick (the receiver program on the demo broadcast, scanned, with a service on air as a viewer
// has it when the browser opens), each beside the bare step underneath it in the same run.
//   BrowserSelectToPlaying   "select" on a film of the browser's folder until the video file
//                            player reports "started: state Playing" (the browser's choice, the
//                            player dialog's start, the file described, selected and played to
//                            its first picture); not timed: "stop" back to the browser and the
//                            saved position removed, so that no play options come between;
//   BarePlayToFirstOutput    the porting layer's ZAZ_MediaPlayerPlay of the same file to event 0
//                            in this process (as bench_media_player);
//   SlideShowStep            one step of the picture viewer's slide show on the held timer
//                            clock: "timers_advance 7000" until the viewer is ready again (the
//                            next 4000 x 3000 JPEG, decoded meanwhile, fitted and displayed on
//                            the image plane, and the one after it decoded and fitted), loop on
//                            over five pictures made with PIL;
//   ImageInterfaceDecode     the image interface's decode alone of one of the same pictures for
//                            the 1280 x 720 plane, to its decoded event, in this process.
// The receiver's keys and reports pass through its console (some tenths of a millisecond).
#include "bench/BareMediaPlayer.h"
#include "bench/ReceiverBenchRoot.h"
#include "ivra/AnyImageIFEventsObserver.h"
#include "media/ImageClient.h"
#include "media/ImageIF.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "hal/zaze/Factory.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/MediaStreams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The browser tests' root helpers ask for the running test's root folder: here one of the run's own.
std::string testRootFolder() {
    char folder[] = "/tmp/quolt-bench-players-XXXXXX";
    return mkdtemp(folder) != nullptr ? std::string(folder) : std::string();
}

namespace {

using Clock = std::chrono::steady_clock;
using receiverbench::run;

const int kPlay = 53, kStop = 54, kMediaBrowser = 65, kUp = 80, kDown = 81, kSelect = 87, kGreen = 108;
const char kDialog[] = "app/mediabrowser/mediabrowserdialog: ";
const char kViewer[] = "app/mediabrowser/jpegdisplaydialog: ";
const int kPictures = 5;

std::string g_root;

// The browser tests' root folder: the demo broadcast and the PC's profiles of an installed box
// (each receiver of the run scans it and watches a service).
bool demoRoot() {
    g_root = receiverroot::demoBroadcastRoot();
    return !g_root.empty();
}

// The stick beside the root's broadcast: "films/film.mp4" (bench_media_player's H.264 and AAC
// file) and "pictures/p1.jpg" to "p5.jpg" (4000 x 3000, each of its own colours); made once.
std::string stick() {
    static std::string made;
    if (!made.empty()) return made;
    std::string folder = mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files");
    if (folder.empty() || !demoRoot()) return made;
    const std::string s = g_root + "/stick";
    if (!run("mkdir -p '" + s + "/films' '" + s + "/pictures' '" + s + "/DVR/RECS' && cp '" + folder + "/h264-aac.mp4' '" + s +
             "/films/film.mp4'"))
        return made;
    if (!run("/usr/bin/python3 -c \"import sys\nfrom PIL import Image\nfor i in range(1, 6):\n"
             " g = Image.radial_gradient('L').resize((4000, 3000))\n"
             " Image.merge('RGB', (g, g.point(lambda v: (v * i) % 256), g.point(lambda v: 255 - v))).save('%s/p%d.jpg' % (sys.argv[1], i), "
             "quality=85)\" '" + s + "/pictures'"))
        return made;
    made = s;
    return made;
}

void press(ReceiverProcess& receiver, int rc) { receiver.type("ir_press " + std::to_string(rc) + "\n"); }

// A scan of the demo broadcast, then its service 1 on air (status 0).
bool onAir(ReceiverProcess& receiver) {
    const size_t from = receiver.mark();
    receiver.type("SCAN\n");
    if (!receiver.waitFor("app/demoapp: the service views follow the list (", 400, from)) return false;
    receiver.type("SERVICE 1\n");
    return receiverbench::answers(receiver, "rt_gss", "0", 60);
}
bool pressAndSee(ReceiverProcess& receiver, int rc, const std::string& report) {
    const size_t from = receiver.mark();
    press(receiver, rc);
    return receiver.waitFor(report, 60, from);
}

// The receiver started, scanned and watching the list's first service, then the stick plugged and
// the browser open on the stick's root (entries "../", "films", "pictures"; the selection on
// "films").
std::unique_ptr<ReceiverProcess> receiverOnTheStick(const std::string& s) {
    setenv("QUOLT_TRACE_LEVELS",
           "receiver/events=3,app/mediabrowser/mediabrowserdialog=3,app/mediabrowser/modalvideofileplayer=3,"
           "app/mediabrowser/jpegdisplaydialog=3",
           1);
    // The stick an earlier receiver of the run left plugged comes out first: it goes in below.
    run("QUOLT_ROOT='" + g_root + "' quolt-usb unplug sdb >/dev/null 2>&1");
    std::unique_ptr<ReceiverProcess> receiver(new ReceiverProcess(g_root));
    unsetenv("QUOLT_TRACE_LEVELS");
    // A receiver that does not get there says where it stood.
    const auto failed = [&receiver](const char* step) {
        const std::string& seen = receiver->seen();
        std::fprintf(stderr, "the receiver did not get %s; its output ends:\n%s\n", step, seen.substr(seen.size() > 4000 ? seen.size() - 4000 : 0).c_str());
        return std::unique_ptr<ReceiverProcess>();
    };
    if (!receiver->waitFor("slx/startup: start-up complete\n", 90, 0) || !receiver->waitFor("the menu application runs", 30, 0) ||
        !receiverbench::closeDriveCheck(*receiver))
        return failed("to the menu application");
    if (!onAir(*receiver)) return failed("a service on air");
    const size_t from = receiver->mark();
    // Plugged while a service plays, as the browser's on-air tests plug it.
    if (!run("QUOLT_ROOT='" + g_root + "' quolt-usb plug sdb '" + s + "'") || !receiver->waitFor("receiver/events: device connected", 60, from) ||
        !pressAndSee(*receiver, kMediaBrowser, "folder \"\" of 1 entries: entry 0 \"USB Drive 1\" kind 2") ||
        !pressAndSee(*receiver, kSelect, "entry 1 \"films\" kind 4"))
        return failed("the stick's root in the browser");
    return receiver;
}

void finish(std::unique_ptr<ReceiverProcess>& receiver) {
    if (receiver == nullptr) return;
    receiver->type("RESET\n");
    receiver->waitForExit();
}

void BrowserSelectToPlaying(benchmark::State& state) {
    const std::string s = stick();
    if (s.empty()) return state.SkipWithError("the stick's files or the root folder cannot be made");
    std::unique_ptr<ReceiverProcess> receiver = receiverOnTheStick(s);
    if (receiver == nullptr || !pressAndSee(*receiver, kSelect, "folder \"/films\" of 2 entries: entry 1 \"film.mp4\" kind 7")) {
        finish(receiver);
        return state.SkipWithError("the receiver did not open the stick's films in the browser");
    }
    for (auto _ : state) {
        run("rm -rf '" + s + "/films/.Quolt'");
        const size_t from = receiver->mark();
        auto begin = Clock::now();
        press(*receiver, kSelect);
        const bool playing = receiver->waitFor("app/mediabrowser/modalvideofileplayer: started: state Playing", 60, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!playing || !pressAndSee(*receiver, kStop, std::string(kDialog) + "video player ended with ")) {
            state.SkipWithError("the film did not play, or the player did not end");
            break;
        }
    }
    state.SetLabel("select in the browser to the player's Playing");
    finish(receiver);
}

void BarePlayToFirstOutput(benchmark::State& state) {
    const std::string s = stick();
    if (s.empty()) return state.SkipWithError("the stick's files or the root folder cannot be made");
    baremediaplayer::startToFirstOutput(state, s + "/films/film.mp4");
    state.SetLabel("ZAZ_MediaPlayerPlay to event 0, same file");
}

void SlideShowStep(benchmark::State& state) {
    const std::string s = stick();
    if (s.empty()) return state.SkipWithError("the stick's files or the root folder cannot be made");
    std::unique_ptr<ReceiverProcess> receiver = receiverOnTheStick(s);
    size_t from = 0;
    bool open = receiver != nullptr && pressAndSee(*receiver, kDown, "entry 2 \"pictures\" kind 4") &&
                pressAndSee(*receiver, kSelect, "folder \"/pictures\" of " + std::to_string(kPictures + 1) + " entries: entry 1 \"p1.jpg\" kind 5");
    if (open) {
        from = receiver->mark();
        receiver->type("timers_hold on\n");
        open = receiver->waitFor("timers: clock held\n", 60, from);
    }
    if (open) {
        from = receiver->mark();
        press(*receiver, kPlay);
        open = receiver->waitFor(std::string(kViewer) + "state: state 2 picture 0 of " + std::to_string(kPictures), 60, from) &&
               pressAndSee(*receiver, kGreen, std::string(kViewer) + "shuffle off, loop on");
    }
    if (!open) {
        finish(receiver);
        return state.SkipWithError("the receiver did not open the slide show of the stick's pictures");
    }
    for (auto _ : state) {
        from = receiver->mark();
        auto begin = Clock::now();
        receiver->type("timers_advance 7000\n");
        const bool ready = receiver->waitFor(std::string(kViewer) + "state: state 2 picture ", 60, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!ready) {
            state.SkipWithError("the slide show did not step");
            break;
        }
    }
    state.SetLabel("next 12-megapixel picture shown, the one after decoded");
    pressAndSee(*receiver, kStop, std::string(kDialog) + "picture viewer ended with ");
    finish(receiver);
}

class Decoded : public AnyImageIFEventsObserver {
public:
    void imageDecodedEvent(bool success, UString, void*) override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_count;
        m_failed = m_failed || !success;
        m_changed.notify_all();
    }
    // True when the count-th decode was told and none failed.
    bool waitFor(int count) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return m_count >= count; }) && !m_failed;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
    bool m_failed = false;
};

void ImageInterfaceDecode(benchmark::State& state) {
    const std::string s = stick();
    if (s.empty()) return state.SkipWithError("the stick's files or the root folder cannot be made");
    const unsigned width = 1280, height = 720;
    zaz_fs_set_initialised(true);
    osdplanes::start();
    {
        ZazOsd osd;
        zaze::Factory factory{osd};
        ResourceArbitrator arbitrator;
        OSDResourceManager manager{arbitrator, factory};
        ResourceAccess access;
        std::vector<uint32_t> buffers[4];
        for (auto& b : buffers) b.assign(width * height, 0);
        uint32_t* const frames[4] = {buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data()};
        Decoded decoded;
        if (!factory.initialise() || !manager.initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, width, height, osdplanes::PICTURES)) ||
            !access.initialise()) {
            state.SkipWithError("no picture plane");
        } else {
            ImageClient client(arbitrator, access, manager);
            ImageIF image(client, frames, width * height * 4, Ratio(1, 1), false, nullptr);
            if (!image.initialise() || !image.attach(decoded)) {
                state.SkipWithError("the image interface does not start");
            } else {
                int count = 0;
                const std::string path = s + "/pictures/p2.jpg";
                for (auto _ : state) {
                    if (!image.decode(path.c_str(), width, height, false, nullptr, false) || !decoded.waitFor(++count)) {
                        state.SkipWithError("the decode failed");
                        break;
                    }
                }
                image.detach(decoded);
            }
        }
        state.SetLabel("ImageIF decode of the same picture for 1280 x 720");
    }
    osdplanes::stop();
    zaz_fs_set_initialised(false);
}

}  // namespace

BENCHMARK(BrowserSelectToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BarePlayToFirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SlideShowStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ImageInterfaceDecode)->Unit(benchmark::kMillisecond);
