#include "network/CurlFormSimple.h"

#include <cstdio>

namespace Curl {

void FormSimple::add(const char* name, const char* value) {
    if (!m_text.isEmpty()) m_text.append("&");
    encode(name);
    m_text.append("=");
    encode(value);
}

void FormSimple::encode(const char* text) {
    if (text == nullptr) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        unsigned char c = *p;
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
                    c == '.' || c == '_';
        if (kept) {
            char one[2] = {static_cast<char>(c), 0};
            m_text.append(one);
        } else if (c == ' ') {
            m_text.append("+");
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "%%%02X", c);
            m_text.append(escaped);
        }
    }
}

}  // namespace Curl
