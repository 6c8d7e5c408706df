// The channel banner from key to screen: the banner opened over the application's service list
// (the test broadcast scanned into it) up to the rendered 1280 x 720 ARGB8888 frame of the porting
// layer's OSD plane; and, with the banner up, a "program_up" key offered to the UI as the remote's
// keys are, which the application turns into the next service, up to the frame that shows it.
#include "app/ChannelBanner.h"
#include "tests/app/ChannelBannerWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bannertest::kBannerProgramUp;

// The world with the banner of the benchmark; no guide data.
struct BannerBench : bannertest::ChannelBannerWorld {
    BannerBench() : ChannelBannerWorld("BBC ONE") {}
    ~BannerBench() {
        run.run([&] { banner.reset(); });
    }
    std::unique_ptr<ChannelBanner> banner;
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
            bench.run.screen.app->preHandleKeyPressMessage(UIKeyPressMessage(kBannerProgramUp));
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
