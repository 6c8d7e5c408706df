// quolt::String: the plain byte string for paths, URLs and protocol text. A value type that
// always keeps a NUL after its bytes; empty strings share one static empty text and cost no
// allocation. Storage comes from the never-fail allocation, so no operation reports running out
// of memory. Every change that alters the length builds the new array first and then swaps it in.
#ifndef UTILITIES_QUOLTSTRING_H
#define UTILITIES_QUOLTSTRING_H

namespace quolt {

// Orders two byte ranges: unsigned bytes over the common prefix (as memcmp), then the shorter
// range first; equal ranges give 0. Shared by the byte and the Unicode strings.
int compareBytes(const char* a, unsigned aLength, const char* b, unsigned bLength);

class String {
public:
    String();
    String(const char* text);
    String(const char* bytes, unsigned n);
    String(const unsigned char* bytes, unsigned n);
    String(const char* bytes, unsigned offset, unsigned n);
    String(const unsigned char* bytes, unsigned offset, unsigned n);
    String(const String& other);
    // Bytes offset .. offset + n - 1 of other; empty when that range passes other's end.
    String(const String& other, unsigned offset, unsigned n);
    ~String();

    String& operator=(const String& other);
    String& operator=(const char* text);
    void assign(const char* bytes, unsigned n);
    void swap(String& other);
    void clear();

    void append(const char* bytes, unsigned offset, unsigned n);
    void append(const char* bytes, unsigned n);
    void append(const unsigned char* bytes, unsigned n);
    void append(const unsigned char* bytes, unsigned offset, unsigned n);
    void append(const char* text);
    void append(const String& other);
    void append(const String& other, unsigned offset, unsigned n);
    String& operator+=(const char* text);
    String& operator+=(const String& other);

    unsigned length() const { return m_length; }
    unsigned size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    bool empty() const { return m_length == 0; }
    const char* charArray() const { return m_data; }

    char operator[](unsigned i) const;
    // A writable byte; beyond the end, a scratch byte that belongs to no string.
    char& operator[](unsigned i);

    int indexOf(unsigned char c) const;
    bool endsWith(const char* text) const;
    void truncate(unsigned n);
    void toLower();
    void toUpper();

    static String fromInt32(int value);
    static String fromUInt32(unsigned value);

    int compare(const String& other) const;
    int compare(const char* text) const;
    // Compares exactly min(n, length(), strlen(text)) bytes; a null text gives 0.
    int compare(const char* text, int n) const;

    void checkInvariance() const {}

private:
    void adopt(char* data, unsigned length);

    char* m_data;
    unsigned m_length;
};

String& operator<<(String& s, int value);
String& operator<<(String& s, unsigned int value);
String& operator<<(String& s, char c);

bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator==(const char* a, const String& b);
bool operator!=(const String& a, const String& b);
bool operator!=(const String& a, const char* b);
bool operator!=(const char* a, const String& b);
bool operator<(const String& a, const String& b);
bool operator<(const String& a, const char* b);
bool operator<(const char* a, const String& b);
bool operator>(const String& a, const String& b);
bool operator>(const String& a, const char* b);
bool operator>(const char* a, const String& b);
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

}  // namespace quolt

#endif
