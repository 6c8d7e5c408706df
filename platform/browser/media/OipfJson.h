// The JSON texts the OIPF objects hand their page script: strings with their quotes, backslashes
// and control characters escaped, numbers in full precision, and null for a number JSON cannot
// write (not a number, infinities), so that the page's JSON.parse always takes the answer.
#ifndef PLATFORM_BROWSER_MEDIA_OIPFJSON_H
#define PLATFORM_BROWSER_MEDIA_OIPFJSON_H

#include <cmath>
#include <cstdio>
#include <string>

namespace oipf {

// A null text as the empty string.
inline std::string jsonText(const char* text) {
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += char(*p);
        } else if (*p < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *p);
            out += escaped;
        } else {
            out += char(*p);
        }
    }
    return out + "\"";
}

inline std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace oipf

#endif
