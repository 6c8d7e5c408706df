// libFuzzer entry of one fuzz target, chosen when it is built: QUOLT_FUZZ_TARGET names the
// function (FuzzTargets.h or FuzzReaders.h). Built only with -DQUOLT_FUZZ=ON and clang.
#include "tests/fuzz/FuzzReaders.h"
#include "tests/fuzz/FuzzTargets.h"
#include "utilities/os/zidad_debug.h"

// The receiver's debug output would only slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZIDAD_DebugDisable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QUOLT_FUZZ_TARGET(data, size);
    return 0;
}
