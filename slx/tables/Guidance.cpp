#include "slx/tables/Guidance.h"

#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/core/UkSIFontCharacterFilter.h"
#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"
#include "utilities/Unicode.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("slx/guidance", false);

// The characters of the UTF-8 text that the filter allows, in order, at most maxCharacters of
// them; an invalid byte is skipped. Returns the number kept.
unsigned extractCharacters(quolt::String& out, const UString& text, const hal::AnyFontCharacterFilter& filter,
                           unsigned maxCharacters) {
    const unsigned char* p = text.byteArray();
    const unsigned char* end = p + text.byteLength();
    unsigned kept = 0;
    while (p < end && kept < maxCharacters) {
        Unicode::Utf8 character;
        unsigned n = Unicode::deserialise(character, p);
        if (n == 0 || n > static_cast<unsigned>(end - p)) {
            ++p;
            continue;
        }
        if (filter.isCharacterAllowed(static_cast<unsigned short>(character))) {
            out.append(p, n);
            ++kept;
        }
        p += n;
    }
    return kept;
}
}  // namespace

Guidance::Guidance() : m_kind(KIND_NONE) {
    std::memset(m_text, 0, sizeof(m_text));
}

bool Guidance::set(const UString& text) {
    static const UkSIFontCharacterFilter filter;
    quolt::String kept;
    if (extractCharacters(kept, text, filter, MAXIMUM_CHARACTERS) == 0) return false;
    std::memset(m_text, 0, sizeof(m_text));
    unsigned n = kept.length() < TEXT_SIZE - 1 ? kept.length() : TEXT_SIZE - 1;
    std::memcpy(m_text, kept.charArray(), n);
    return true;
}

// The kind is set only together with a text that was kept, so a refused text leaves the
// record as it was.
bool Guidance::set(const UString& text, unsigned guidanceType, unsigned guidanceMode) {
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
