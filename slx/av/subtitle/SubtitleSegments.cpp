#include "slx/av/subtitle/SubtitleSegments.h"

namespace {
// Bytes of the object reference at offset at: 8 for object types 1 and 2, else 6.
unsigned objRefSize(const uint8_t* body, unsigned at) {
    unsigned type = body[at + 2] >> 6;
    return type == 1 || type == 2 ? 8 : 6;
}
}  // namespace

void RCS::init(const uint8_t* body, unsigned length, bool duplicate) {
    m_body = body;
    m_length = body ? length : 0;
    m_duplicate = duplicate;
    m_objects = 0;
    if (duplicate || m_body == nullptr) return;
    // Only whole references count.
    for (unsigned at = 10; at + 6 <= m_length;) {
        unsigned size = objRefSize(m_body, at);
        if (at + size > m_length) break;
        ++m_objects;
        at += size;
    }
}

const uint8_t* RCS::getObjRef(unsigned i) const {
    if (i >= m_objects) return nullptr;
    unsigned at = 10;
    for (unsigned n = 0; n < i; ++n) at += objRefSize(m_body, at);
    return m_body + at;
}
