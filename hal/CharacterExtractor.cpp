#include "hal/CharacterExtractor.h"

#include "utilities/Unicode.h"

namespace hal {

unsigned CharacterExtractor::extract(quolt::String& out, const char* text, unsigned maxCharacters) const {
    if (text == nullptr) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    unsigned appended = 0;
    while (*p != 0 && (maxCharacters == 0 || appended < maxCharacters)) {
        Unicode::Utf8 character;
        // Reading stops at the first byte that does not continue the sequence, so the
        // terminator is never passed.
        unsigned n = Unicode::deserialise(character, p);
        if (n == 0) {
            ++p;
            continue;
        }
        if (m_filter == nullptr || m_filter->isCharacterAllowed(static_cast<unsigned short>(character))) {
            out.append(p, n);
            ++appended;
        }
        p += n;
    }
    return appended;
}

}  // namespace hal
