// UString: the text of the middleware, the control API and the UI (service and event names,
// menu texts, message templates). It holds UTF-8 with the same shape and copy discipline as
// quolt::String, but every position and length counts characters (see UTF8.h for what a
// character is). Every byte that enters a UString passes the character check, so the stored
// text always splits cleanly into characters: a stray continuation byte, an embedded NUL and a
// sequence cut by the end of the added bytes each become '?'.
#ifndef UTILITIES_USTRING_H
#define UTILITIES_USTRING_H

class UString {
public:
    UString();
    UString(const char* text);
    UString(const char* bytes, unsigned n);
    UString(const unsigned char* bytes, unsigned n);
    UString(const UString& other);
    // A byte range of other, clamped to other's bytes: an offset at or past its end gives the
    // empty text, a count is cut to the bytes that remain. A cut character is repaired.
    UString(const UString& other, unsigned byteOffset, unsigned byteCount);
    ~UString();

    UString& operator=(const UString& other);
    UString& operator=(const char* text);
    void assign(const char* bytes, unsigned n);
    void swap(UString& other);
    void clear();

    void append(const char* bytes, unsigned n);
    void append(const unsigned char* bytes, unsigned n);
    void append(const char* text);
    void append(const UString& other);
    // Appends a byte range of other, clamped as for the range constructor.
    void append(const UString& other, unsigned byteOffset, unsigned byteCount);
    UString& operator+=(const char* text);
    UString& operator+=(const UString& other);

    static UString fromInt(int value);
    static UString fromUInt(unsigned value);
    // The one-digit text of 0 to 9; any other value gives "0".
    static UString fromDecimalDigit(int digit);

    // Number of characters.
    unsigned length() const;
    unsigned byteLength() const { return m_byteLength; }
    bool isEmpty() const { return m_byteLength == 0; }
    bool empty() const { return m_byteLength == 0; }
    const char* charArray() const { return m_data; }
    const unsigned char* byteArray() const { return reinterpret_cast<const unsigned char*>(m_data); }

    // Code value of character i; 0 at or past the end.
    unsigned short charAt(unsigned i) const;
    // The value of a text that is exactly one digit '0' to '9', else -1.
    int parseDecimalDigit() const;
    // The value of the digit at a byte index, else -1.
    int parseDecimalDigit(unsigned byteIndex) const;
    // True when the whole text passes the character check.
    bool isValid() const;
    void checkInvariance() const {}

    // Character positions and counts; positions past the end mean the end.
    UString getSubstring(unsigned pos, unsigned n) const;
    UString left(unsigned n) const;
    UString right(unsigned n) const;
    UString mid(unsigned pos) const;
    UString mid(unsigned pos, unsigned n) const;
    // Replaces characters pos .. pos + n - 1 by text; in place when the byte widths match.
    void setSubstring(unsigned pos, unsigned n, const UString& text);
    void truncate(unsigned n);
    void stripRight();
    void padRight(unsigned n);
    void toLower();
    void toUpper();

    // Character index of the first / last byte-exact occurrence, or -1; an empty needle gives
    // length().
    int find(const UString& needle) const;
    int reverseFind(const UString& needle) const;
    // Occurrences of a non-empty needle, overlapping ones included.
    unsigned countOccurrences(const UString& needle) const;
    // Replaces every non-overlapping occurrence of from, left to right; returns the count. An
    // empty from appends to once.
    unsigned replace(const UString& from, const UString& to);

    int compare(const UString& other) const;
    int compare(const char* text) const;

    // This text as a template: "%s" takes the next argument, "%1$s" to "%999$s" an argument by
    // number (and make the following "%s" take the one after it), "%%" gives "%". Any other
    // use of "%", or an argument number out of range, ends the result there.
    UString format(const UString& a1) const;
    UString format(const UString& a1, const UString& a2) const;
    UString format(const UString& a1, const UString& a2, const UString& a3) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5, const UString& a6) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5, const UString& a6, const UString& a7) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5, const UString& a6, const UString& a7, const UString& a8) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5, const UString& a6, const UString& a7, const UString& a8,
                   const UString& a9) const;
    UString format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                   const UString& a5, const UString& a6, const UString& a7, const UString& a8,
                   const UString& a9, const UString& a10) const;

private:
    void appendBytes(const char* bytes, unsigned n);
    void adopt(char* data, unsigned byteLength);
    unsigned byteOffsetOf(unsigned index) const;
    unsigned advance(unsigned byteOffset, unsigned count) const;
    unsigned charactersBefore(unsigned byteOffset) const;
    int findBytes(const UString& needle, unsigned fromByte) const;
    UString formatWith(const UString* const* arguments, unsigned count) const;

    unsigned m_byteLength;
    char* m_data;
};

UString& operator<<(UString& s, int value);
UString& operator<<(UString& s, unsigned int value);
UString& operator<<(UString& s, unsigned long long value);
// One byte; NUL appends nothing and a byte of 0x80 or more appends '?'.
UString& operator<<(UString& s, char c);

bool operator==(const UString& a, const UString& b);
bool operator==(const UString& a, const char* b);
bool operator==(const char* a, const UString& b);
bool operator!=(const UString& a, const UString& b);
bool operator!=(const UString& a, const char* b);
bool operator!=(const char* a, const UString& b);
bool operator<(const UString& a, const UString& b);
bool operator<(const UString& a, const char* b);
bool operator<(const char* a, const UString& b);
bool operator>(const UString& a, const UString& b);
bool operator>(const UString& a, const char* b);
bool operator>(const char* a, const UString& b);
UString operator+(const UString& a, const UString& b);
UString operator+(const UString& a, const char* b);
UString operator+(const char* a, const UString& b);

#endif
