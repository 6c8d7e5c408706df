// zaze::PlainFiller: the plain software filler of one colour model: every pixel of the rectangle
// set to the value, without blending; the whole area in one run when the rows follow each other
// without a gap. Fails for a null address, another model, or a row longer than the pitch.
#ifndef HAL_ZAZE_PLAINFILLER_H
#define HAL_ZAZE_PLAINFILLER_H

#include "hal/zaze/AnyFiller.h"
#include "hal/zaze/PixelRows.h"

namespace zaze {

template <typename Pixel, ColourModel::Model Model>
class PlainFiller : public AnyFiller {
public:
    bool supports(const ColourModel& model, bool blend) const override { return model == Model && !blend; }
    bool fill(void* address, unsigned width, unsigned height, unsigned pitch, const ColourModel& model,
              const ColourData& colour, bool) const override {
        if (address == nullptr || model != Model) return false;
        return fillRows<Pixel>(address, width, height, pitch, static_cast<Pixel>(colour.value()));
    }
};

}  // namespace zaze

#endif
