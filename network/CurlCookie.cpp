#include "network/CurlCookie.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Curl {

namespace {

const char* withoutLeadingDot(const quolt::String& domain) {
    const char* text = domain.charArray() != nullptr ? domain.charArray() : "";
    return text[0] == '.' ? text + 1 : text;
}

bool equal(const quolt::String& a, const quolt::String& b) { return a.compare(b) == 0; }

}  // namespace

Cookie::Cookie() : m_expiry(0), m_secure(false), m_includeSubdomains(false) {}

Cookie::Cookie(const quolt::String& name, const quolt::String& domain, const quolt::String& path,
               const quolt::String& value, int expiry, bool secure, bool includeSubdomains)
    : m_name(name),
      m_value(value),
      m_domain(domain),
      m_path(path),
      m_expiry(expiry),
      m_secure(secure),
      m_includeSubdomains(includeSubdomains) {}

bool Cookie::sameCookie(const Cookie& other) const {
    return equal(m_name, other.m_name) && strcmp(withoutLeadingDot(m_domain), withoutLeadingDot(other.m_domain)) == 0 &&
           equal(m_path, other.m_path);
}

bool Cookie::createFromCookieIdentifier(const quolt::String& identifier, const quolt::String& value, int expiry,
                                        bool secure) {
    std::string text(identifier.charArray() != nullptr ? identifier.charArray() : "", identifier.length());
    size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    size_t slash = text.find('/', comma + 1);
    if (slash == std::string::npos) return false;
    m_name = text.substr(0, comma).c_str();
    std::string domain = text.substr(comma + 1, slash - comma - 1);
    m_domain = domain.c_str();
    m_path = text.substr(slash).c_str();
    m_value = value;
    m_expiry = expiry;
    m_secure = secure;
    size_t dots = 0;
    for (char c : domain) dots += c == '.' ? 1 : 0;
    if (dots == 0) return false;
    m_includeSubdomains = dots == 1 || domain[0] == '.';
    return !m_name.isEmpty() && !m_domain.isEmpty() && !m_path.isEmpty();
}

void Cookie::toCurlString(quolt::String* out) const {
    if (out == nullptr) return;
    quolt::String line(m_domain);
    line.append(m_includeSubdomains ? "\tTRUE\t" : "\tFALSE\t");
    line.append(m_path);
    line.append(m_secure ? "\tTRUE\t" : "\tFALSE\t");
    line.append(std::to_string(m_expiry).c_str());
    line.append("\t");
    line.append(m_name);
    line.append("\t");
    line.append(m_value);
    *out = line;
}

bool Cookie::createFromCurlString(const char* line) {
    if (line == nullptr) return false;
    std::vector<std::string> fields;
    const char* p = line;
    while (*p != 0) {
        while (*p != 0 && isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p == 0) break;
        const char* start = p;
        while (*p != 0 && !isspace(static_cast<unsigned char>(*p))) ++p;
        std::string field(start, static_cast<size_t>(p - start));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        fields.push_back(field);
    }
    // A line that ends in white space after the name has an empty value.
    bool trailingSpace = p != line && isspace(static_cast<unsigned char>(p[-1]));
    for (size_t i = 0; i < fields.size() && i < 6; ++i) {
        const std::string& f = fields[i];
        switch (i) {
        case 0: m_domain = f.c_str(); break;
        case 1: m_includeSubdomains = f == "TRUE"; break;
        case 2: m_path = f.c_str(); break;
        case 3: m_secure = f == "TRUE"; break;
        case 4: {
            // Decimal; a date past 2038 (beyond the 32-bit expiry) is kept as the last second
            // it can name rather than wrapping into the past.
            long long seconds = strtoll(f.c_str(), nullptr, 10);
            m_expiry = static_cast<int>(seconds > INT32_MAX ? INT32_MAX : (seconds < INT32_MIN ? INT32_MIN : seconds));
            break;
        }
        case 5: m_name = f.c_str(); break;
        }
    }
    if (fields.size() < 6) return false;
    if (fields.size() == 6) {
        if (!trailingSpace) return false;
        m_value = "";
        return true;
    }
    m_value = trailingSpace ? "" : fields.back().c_str();
    return true;
}

}  // namespace Curl
