// libFuzzer target: random and mutated sections through every SI reader (see FuzzReaders.h).
// Built only with -DQUOLT_FUZZ=ON and clang.
#include "tests/fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSiReaders(data, size);
    return 0;
}
