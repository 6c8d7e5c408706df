// Small C-string helpers: bounded length, duplication and comparison or search without regard
// to case (letters compared in upper case, as toupper maps them).
#ifndef UTILITIES_QUOLTSTRINGHELPERS_H
#define UTILITIES_QUOLTSTRINGHELPERS_H

// Bytes before the first NUL of s, at most n.
unsigned quolt_strnlen(const char* s, unsigned n);

// A copy of s in a new array (released with delete[]); null when out of memory or s is null.
char* quolt_strdup(const char* s);

// Compares a and b without regard to case, up to the first difference or the end of a; the
// difference of the two upper-cased bytes as unsigned values (so '_' sorts after 'a').
int quolt_strcasecmp(const char* a, const char* b);
// The same over at most n bytes; 0 when n is 0 or less.
int quolt_strncasecmp(const char* a, const char* b, int n);

// The first place in haystack where needle occurs without regard to case; null when there is
// none or haystack is empty.
const char* quolt_strcasestr(const char* haystack, const char* needle);
char* quolt_strcasestr(char* haystack, const char* needle);

#endif
