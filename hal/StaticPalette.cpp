#include "hal/StaticPalette.h"

#include <cstdint>

namespace hal {

unsigned char StaticPalette::nearest(const zaze::Colour& colour, zaze::Colour* out) const {
    if (isEmpty()) return 0;
    uint32_t best = UINT32_MAX;
    unsigned chosen = 0;
    for (unsigned i = 0; i < m_count; ++i) {
        const zaze::Colour& entry = m_colours[i];
        int dr = int(entry.red) - colour.red, dg = int(entry.green) - colour.green, db = int(entry.blue) - colour.blue,
            da = int(entry.alpha) - colour.alpha;
        uint32_t sum = uint32_t(dr * dr);
        if (sum >= best) continue;
        sum += uint32_t(dg * dg);
        if (sum >= best) continue;
        sum += uint32_t(db * db);
        if (sum >= best) continue;
        sum += uint32_t(da * da);
        if (sum >= best) continue;
        best = sum;
        chosen = i;
        if (sum < 65) break;
    }
    unsigned char index = static_cast<unsigned char>(chosen);
    if (out != nullptr) *out = m_colours[index];
    return index;
}

bool StaticPalette::compare(const zaze::Colour* colours, unsigned count) const {
    if (count != m_count) return false;
    if (count == 0 || colours == m_colours) return true;
    if (colours == nullptr || m_colours == nullptr) return false;
    for (unsigned i = 0; i < count; ++i) {
        if (colours[i] != m_colours[i]) return false;
    }
    return true;
}

}  // namespace hal
