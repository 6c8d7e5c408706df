// zaze::BlitterCollection: the software blitters every surface of a zaze factory uses.
#ifndef HAL_ZAZE_BLITTERCOLLECTION_H
#define HAL_ZAZE_BLITTERCOLLECTION_H

#include "hal/zaze/BlitterConvertCLUT8toARGB4444.h"
#include "hal/zaze/BlitterConvertCLUT8toARGB8888.h"
#include "hal/zaze/BlitterCopy.h"

#include <memory>

namespace zaze {

class BlitterCollection {
public:
    // Creates the missing blitters; true when all three exist.
    bool initialise();
    // BLIT_COPY: the copy blitter; BLIT_CONVERT_CLUT8 from a CLUT8 source: the converter for an
    // ARGB4444 or ARGB8888 destination; anything else: null.
    const AnyBlitter* find(unsigned flags, const ColourModel& destination, const ColourModel* source) const;

private:
    std::unique_ptr<BlitterCopy> m_copy;
    std::unique_ptr<BlitterConvertCLUT8toARGB4444> m_toARGB4444;
    std::unique_ptr<BlitterConvertCLUT8toARGB8888> m_toARGB8888;
};

}  // namespace zaze

#endif
