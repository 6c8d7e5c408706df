// RemoteSelectLoop: the timed loop of the key benchmarks: "select" at the remote control's entry
// (the porting layer's key call-back), each press waited for at the end of the path under test.
#ifndef BENCH_REMOTESELECTLOOP_H
#define BENCH_REMOTESELECTLOOP_H

#include "bench/KeyCompletion.h"
#include "ivra/RemoteControl.h"
#include "porting/system/zaz_keys.h"

#include <benchmark/benchmark.h>

inline void pressSelectUntilDone(benchmark::State& state, AnyKeypressManager& keys, KeyCompletion& completion) {
    RemoteControl remote(&keys, nullptr);
    if (!remote.initialise()) {
        state.SkipWithError("the remote control did not start");
        return;
    }
    ZAZ_KeypressCallback callback = zaz_keys_current_callback();
    long count = 0;
    for (auto _ : state) {
        callback.function(ZAZ_KEY_SELECT, callback.data);
        completion.waitFor(++count);
    }
    state.SetItemsProcessed(count);
}

#endif
