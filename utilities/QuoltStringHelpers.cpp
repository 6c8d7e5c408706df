#include "utilities/QuoltStringHelpers.h"

#include <cctype>
#include <cstring>
#include <new>

namespace {
inline int upper(char c) { return toupper(static_cast<unsigned char>(c)); }
}  // namespace

unsigned quolt_strnlen(const char* s, unsigned n) {
    unsigned length = 0;
    while (length < n && s[length] != '\0') ++length;
    return length;
}

char* quolt_strdup(const char* s) {
    if (s == nullptr) return nullptr;
    size_t size = strlen(s) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr) memcpy(copy, s, size);
    return copy;
}

int quolt_strcasecmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ua = upper(*a);
        int ub = upper(*b);
        if (ua != ub || *a == '\0') return ua - ub;
    }
}

int quolt_strncasecmp(const char* a, const char* b, int n) {
    for (; n > 0; --n, ++a, ++b) {
        int ua = upper(*a);
        int ub = upper(*b);
        if (ua != ub || *a == '\0') return ua - ub;
    }
    return 0;
}

const char* quolt_strcasestr(const char* haystack, const char* needle) {
    size_t length = strlen(needle);
    for (const char* h = haystack; *h != '\0'; ++h) {
        size_t i = 0;
        // A shorter rest of haystack stops at its NUL, which no needle byte matches.
        while (i < length && upper(h[i]) == upper(needle[i])) ++i;
        if (i == length) return h;
    }
    return nullptr;
}

char* quolt_strcasestr(char* haystack, const char* needle) {
    return const_cast<char*>(quolt_strcasestr(static_cast<const char*>(haystack), needle));
}
