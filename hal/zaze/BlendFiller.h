// zaze::BlendFiller: a direct-colour filler that also blends (Bits bits a component): a
// translucent colour asked to blend is blended over every pixel, source over destination
// (ChannelBlend); an opaque colour, or no blending, is the plain fill. A blend with a pitch too
// short for one row, or with a fully transparent colour, draws nothing and still succeeds.
#ifndef HAL_ZAZE_BLENDFILLER_H
#define HAL_ZAZE_BLENDFILLER_H

#include "hal/zaze/AnyFiller.h"
#include "hal/zaze/PixelRows.h"

namespace zaze {

template <class Plain, unsigned Bits, typename Pixel, ColourModel::Model Model>
class BlendFiller : public Plain {
public:
    bool supports(const ColourModel& model, bool) const override { return model == Model; }
    bool fill(void* address, unsigned width, unsigned height, unsigned pitch, const ColourModel& model,
              const ColourData& colour, bool blend) const override {
        if (address == nullptr || model != Model) return false;
        uint32_t alpha = ChannelBlend<Bits>::channel(colour.value(), 3);
        if (!blend || alpha == ChannelBlend<Bits>::M) return Plain::fill(address, width, height, pitch, model, colour, false);
        if (pitch >= size_t(width) * sizeof(Pixel) && alpha != 0)
            blendRows<Bits, Pixel>(address, width, height, pitch, colour.value());
        return true;
    }
};

}  // namespace zaze

#endif
