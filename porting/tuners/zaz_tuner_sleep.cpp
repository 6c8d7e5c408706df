#include "porting/tuners/zaz_tuner_sleep.h"

#include "utilities/os/zidad_os.h"

#include <atomic>

namespace {

std::atomic<void (*)(unsigned)> s_sleepForTest(nullptr);

}  // namespace

void zaz_tuner_sleep(unsigned milliseconds) {
    void (*sleep)(unsigned) = s_sleepForTest.load();
    if (sleep != nullptr) {
        sleep(milliseconds);
    } else {
        ZIDAD_Sleep(milliseconds);
    }
}

void zaz_tuner_set_sleep_for_test(void (*sleep)(unsigned)) { s_sleepForTest.store(sleep); }
