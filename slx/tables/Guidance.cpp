/*
 * Fills a guidance record from a text, or from a descriptor that supplies text, type and mode. The
 * overloads funnel into set(text), which filters the characters and writes the buffer only once
 * some were kept. The kind is worked out first but stored last.
 */
#include "slx/tables/Guidance.h"

#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/core/UkSIFontCharacterFilter.h"
#include "hal/CharacterExtractor.h"
#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("slx/guidance", false);
}  // namespace

Guidance::Guidance() : m_kind(KIND_NONE) {
    std::memset(m_text, 0, sizeof(m_text));
}

bool Guidance::set(const UString& text) {
    static const UkSIFontCharacterFilter filter;
    quolt::String kept;
    if (hal::CharacterExtractor(&filter).extract(kept, text.charArray(), MAXIMUM_CHARACTERS) == 0) return false;
    // Clearing the whole buffer removes the tail of a longer earlier text and supplies the
    // terminator, which memcpy does not copy. At most 225 bytes are copied, so the last of the 226
    // stays zero.
    std::memset(m_text, 0, sizeof(m_text));
    unsigned n = kept.length() < TEXT_SIZE - 1 ? kept.length() : TEXT_SIZE - 1;
    std::memcpy(m_text, kept.charArray(), n);
    return true;
}

// The kind is set only together with a text that was kept, so a refused text leaves the
// record as it was.
bool Guidance::set(const UString& text, unsigned guidanceType, unsigned guidanceMode) {
    // Type 1 with mode 0 gives KIND_UNMARKED and with mode 1 KIND_GUIDANCE; type 2 returns before
    // the text is touched.
    unsigned kind;
    if (guidanceType == 0) {
        kind = KIND_GUIDANCE;
    } else if (guidanceType == 1) {
        kind = guidanceMode != 0 ? KIND_GUIDANCE : KIND_UNMARKED;
    } else {
        return false;
    }
    if (!set(text)) return false;
    m_kind = kind;
    return true;
}

bool Guidance::set(const GuidanceDescriptor& descriptor) {
    return set(descriptor.guidanceText(), descriptor.guidanceType(), descriptor.guidanceMode());
}
