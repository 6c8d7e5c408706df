// zaze::FillerCollection: the software fillers every surface of a zaze factory uses.
#ifndef HAL_ZAZE_FILLERCOLLECTION_H
#define HAL_ZAZE_FILLERCOLLECTION_H

#include "hal/zaze/FillerARGB4444Blend.h"
#include "hal/zaze/FillerARGB8888Blend.h"
#include "hal/zaze/FillerCLUT8.h"

#include <memory>

namespace zaze {

class FillerCollection {
public:
    // Creates the missing fillers; true when all three exist.
    bool initialise();
    // The ARGB4444 or ARGB8888 blend filler for those models (blending or not), the CLUT8 filler
    // for CLUT8 without blending, otherwise null.
    const AnyFiller* find(const ColourModel& model, bool blend) const;

private:
    std::unique_ptr<FillerCLUT8> m_clut8;
    std::unique_ptr<FillerARGB4444Blend> m_argb4444;
    std::unique_ptr<FillerARGB8888Blend> m_argb8888;
};

}  // namespace zaze

#endif
