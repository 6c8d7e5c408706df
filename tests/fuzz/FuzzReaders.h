// One input through every reader of the SI library: the section header and CRC check, the PAT
// and PMT subtables with all their accessors, descriptor loops and views, DVB text with every
// selector and compressed text, and the language and country look-ups. Shared by the libFuzzer
// target and the corpus replay that CI runs.
#ifndef TESTS_FUZZ_FUZZREADERS_H
#define TESTS_FUZZ_FUZZREADERS_H

#include <cstddef>
#include <cstdint>

// Runs the readers over the bytes; returns a value that depends on everything read, so the
// work cannot be optimised away.
unsigned fuzzSiReaders(const uint8_t* data, size_t size);

#endif
