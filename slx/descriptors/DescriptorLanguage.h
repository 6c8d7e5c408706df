// The three-byte ISO 639 language codes inside descriptors, read as normalised LanguageCodes.
#ifndef SLX_DESCRIPTORLANGUAGE_H
#define SLX_DESCRIPTORLANGUAGE_H

#include "slx/core/BitReader.h"
#include "slx/core/LanguageCode.h"

namespace DescriptorLanguage {

// The normalised code of the three bytes at the reader's position; an empty code when fewer
// than three bytes are there.
inline LanguageCode read(BitReader r) {
    unsigned char bytes[3];
    for (unsigned i = 0; i < 3; ++i) bytes[i] = static_cast<unsigned char>(r.getUInt8());
    if (r.error()) return LanguageCode("");
    return LanguageCode::normalisedFromBytes(bytes);
}

}  // namespace DescriptorLanguage

#endif
