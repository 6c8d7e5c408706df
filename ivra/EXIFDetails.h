// EXIFDetails: eight words that the image interface may tell of a picture file; their meaning is
// the image interface's (this system's decoder supplies none).
#ifndef IVRA_EXIFDETAILS_H
#define IVRA_EXIFDETAILS_H

#include <cstdint>

struct EXIFDetails {
    uint32_t words[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

#endif
