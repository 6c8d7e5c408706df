// EIT sections through the EIT hub's dispatch and the cache's section handler, strategies and
// banks (one service, the broadcast time known, a small memory limit so that trimming runs):
// each input as received, then made into a well-formed section of that service with a correct
// CRC. Part of the SI sections target.
#ifndef TESTS_FUZZ_FUZZEIT_H
#define TESTS_FUZZ_FUZZEIT_H

#include <cstddef>
#include <cstdint>

unsigned fuzzEitSections(const uint8_t* data, size_t size);

#endif
