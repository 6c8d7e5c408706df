// Results of the operations of the simulated chip's media objects (0 success).
#ifndef PLATFORM_CHIP_CHIPRESULT_H
#define PLATFORM_CHIP_CHIPRESULT_H

enum ChipResult {
    CHIP_OK = 0,
    CHIP_ERROR_NOT_STARTED = 1,
    CHIP_ERROR_BAD_ARGUMENT = 2,
    CHIP_ERROR_BUSY = 3,            // the object is in use (a decoder already started, ...)
    CHIP_ERROR_NOT_SUPPORTED = 4,   // a codec or mode the object does not have
    CHIP_ERROR_NOT_AVAILABLE = 5,   // the information asked for cannot be read now
    CHIP_ERROR_INJECTED = 6,        // a failure a test asked for
    CHIP_QUEUED = 7                 // accepted; its completion call-back follows
};

#endif
