// Small values of the AIT hub: a sub-table's address, the arrival time stamp, a byte range and the
// range checks of PIDs, table ids and versions.
#ifndef AIT_HUB_AITTYPES_H
#define AIT_HUB_AITTYPES_H

#include "slx/core/Timestamp.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

namespace ait {

inline bool isValidPid(unsigned int pid) { return pid < 8192; }
inline bool isValidTid(unsigned int tid) { return tid < 255; }
inline bool isValidVersion(unsigned int version) { return version < 32; }

struct SubtableAddress {
    SubtableAddress() : pid(8192), tid(255), tidxt(0) {}
    SubtableAddress(unsigned int p, unsigned int t, unsigned int x) : pid(p), tid(t), tidxt(x) {}
    unsigned int pid;
    unsigned int tid;
    unsigned int tidxt;
};

// An arrival time stamp: the stored sections' time stamp of the SI tables, with its ageing rules
// (an age of 12.5 hours or more is a clock jump; 11.5 to 12.5 hours clears the stamp).
using Timestamp = ::Timestamp;

// A pointer and a length; null and 0 for none.
struct ByteArray {
    ByteArray() : data(nullptr), length(0) {}
    ByteArray(const unsigned char* d, unsigned int l) : data(d), length(l) {}
    const unsigned char* data;
    unsigned int length;
};

}  // namespace ait

#endif
