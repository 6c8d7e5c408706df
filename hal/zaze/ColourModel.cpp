#include "hal/zaze/ColourModel.h"

namespace zaze {

// Indexed by the Model values, so the order must follow the enum: ARGB4444 = 1 gives 2 bytes.
const unsigned ColourModel::m_pixel_size[3] = {1, 2, 4};

unsigned ColourModel::pixelSize(Model model) {
    int index = static_cast<int>(model);
    return index >= 0 && index < 3 ? m_pixel_size[index] : 0;
}

}  // namespace zaze
