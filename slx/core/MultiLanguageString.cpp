#include "slx/core/MultiLanguageString.h"

#include <cstring>

MultiLanguageString::MultiLanguageString() {
    std::memset(m_languageCode, 0, sizeof m_languageCode);
}

bool MultiLanguageString::initialise(const unsigned char* data, unsigned length, const unsigned char* languageCode) {
    if (languageCode != nullptr) std::memcpy(m_languageCode, languageCode, 3);
    m_languageCode[3] = '\0';
    if (data != nullptr && length > 0) m_string.append(data, length);
    return true;
}
