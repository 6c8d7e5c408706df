// hal::AnyImageConverter: makes an image into another (scaled, or in another colour model), in
// place or from a source into a target. Status values: 0 done; 1 not supported for these images;
// 2 the source is not valid; 3 the target cannot be created; 4 out of memory or an unsupported
// pixel size.
#ifndef HAL_ANYIMAGECONVERTER_H
#define HAL_ANYIMAGECONVERTER_H

#include "hal/AnyMutableImage.h"

namespace hal {

class AnyImageConverter {
public:
    enum Status { Done = 0, NotSupported = 1, InvalidSource = 2, TargetNotCreated = 3, NoMemory = 4 };

    // 0 when ready.
    virtual int initialize() = 0;
    virtual int convert(AnyMutableImage& image) = 0;
    virtual int convert(const AnyImage& source, AnyMutableImage& target) = 0;
    virtual ~AnyImageConverter() {}

    static int error(int status) { return status; }
};

}  // namespace hal

#endif
