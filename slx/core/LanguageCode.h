// LanguageCode: a language as up to three characters (ISO 639-2 codes in lower case) in one
// 32-bit word, NUL bytes after the characters. A new code is "und". Codes compare as whole
// words, so case and the form of the code matter: normalise first where they may differ.
#ifndef SLX_LANGUAGECODE_H
#define SLX_LANGUAGECODE_H

#include <atomic>
#include <cstdint>
#include <cstring>

class LanguageCode {
public:
    LanguageCode();
    LanguageCode(const char* text);
    LanguageCode& operator=(const char* text);
    // Takes up to three characters of text (stopping at its end) and clears the rest.
    void set(const char* text);
    // Takes exactly three bytes (a code read from a descriptor), stopping at a NUL.
    void setFromBytes(const unsigned char* bytes);
    // The code of three such bytes, normalised: the same as setFromBytes then normalise, in one
    // call (a code is read for every event of a guide, and the events of a section mostly share
    // one: the last code normalised is answered here without a search).
    static LanguageCode normalisedFromBytes(const unsigned char* bytes) {
        uint32_t in = wordOfBytes(bytes);
        uint64_t last = s_lastNormalisation.load(std::memory_order_relaxed);
        if (in != 0 && in == static_cast<uint32_t>(last)) return LanguageCode(FROM_WORD, static_cast<uint32_t>(last >> 32));
        LanguageCode code(FROM_WORD, in);
        code.normalise();
        return code;
    }

    // The characters as a NUL-terminated text.
    const char* charArray() const { return m_chars; }

    bool match(const LanguageCode& other) const { return word() == other.word(); }
    bool match(const char* text) const { return match(LanguageCode(text)); }
    bool operator==(const LanguageCode& other) const { return match(other); }
    bool operator!=(const LanguageCode& other) const { return !match(other); }
    bool operator==(const char* text) const { return match(text); }
    bool operator!=(const char* text) const { return !match(text); }

    // Lower-cases the code, then replaces an alias ("de", "deu") by its canonical ISO 639-2
    // bibliographic code ("ger"). One step only: "nn" becomes "nno", not "nor".
    void normalise();
    // Lower-cases the code; when it is a canonical code, writes its shortest alias (its
    // two-letter code) into out and returns out; otherwise writes nothing and returns "".
    const char* convertToNonBiblStr(char out[4]);

    // The alias table: entries sorted by alias.
    struct Alias {
        const char* alias;
        const char* canonical;
    };
    static const Alias* aliasTable();
    static unsigned aliasCount();

private:
    enum FromWord { FROM_WORD };
    LanguageCode(FromWord, uint32_t word) { std::memcpy(m_chars, &word, sizeof word); }
    uint32_t word() const {
        uint32_t w;
        std::memcpy(&w, m_chars, sizeof w);
        return w;
    }
    void lowerCase();
    // The word of up to three bytes, stopping at a NUL, as setFromBytes takes them.
    static uint32_t wordOfBytes(const unsigned char* bytes) {
        char chars[4] = {0, 0, 0, 0};
        if (bytes != nullptr && bytes[0] != 0) {
            chars[0] = static_cast<char>(bytes[0]);
            if (bytes[1] != 0) {
                chars[1] = static_cast<char>(bytes[1]);
                chars[2] = static_cast<char>(bytes[2]);
            }
        }
        uint32_t w;
        std::memcpy(&w, chars, sizeof w);
        return w;
    }

    // The last code normalised, as it came (before lower-casing, low word), and what it became
    // (high word). One atomic word, so that any thread reads a pair that belongs together.
    static std::atomic<uint64_t> s_lastNormalisation;

    char m_chars[4];
};

#endif
