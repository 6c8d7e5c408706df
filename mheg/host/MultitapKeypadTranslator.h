// MultitapKeypadTranslator: letters from the remote's digit keys, mobile-phone style: a key
// pressed again within the time-out moves on through the characters printed on it, and the
// caller replaces the character the previous press gave. The filter type picks what a key gives:
// letters only, its digit, every character, or those of a filter list. Engine thread only.
#ifndef MHEG_HOST_MULTITAPKEYPADTRANSLATOR_H
#define MHEG_HOST_MULTITAPKEYPADTRANSLATOR_H

#include <cstdint>
#include <string>

enum KeypadFilterType { KeypadLetters = 0, KeypadDigits = 1, KeypadAnyCharacter = 2, KeypadFilterList = 3 };

class AnyKeypadTranslator {
public:
    virtual ~AnyKeypadTranslator() {}
    virtual void setFilterType(KeypadFilterType type) = 0;
    virtual void setFilterList(const char* characters) = 0;
    virtual bool passInKey(char key, char* out, int outLength) = 0;
};

class MultitapKeypadTranslator : public AnyKeypadTranslator {
public:
    MultitapKeypadTranslator(KeypadFilterType type, int timeoutMs) : m_timeout(unsigned(timeoutMs)), m_type(type) {}

    void setFilterType(KeypadFilterType type) override { m_type = type; }
    void setFilterList(const char* characters) override;
    // key: "0" to "9"; with outLength of at least 2 the character (0 for none) and a 0 are
    // written. True when the character replaces the one the previous press gave.
    bool passInKey(char key, char* out, int outLength) override;

    // The characters of a key in cycling order ("" for anything but a digit).
    static const char* keyCharacters(char key);
    // The clock (ZIDAD_Time by default); a test sets its own.
    void setClock(uint32_t (*clock)()) { m_clock = clock; }

private:
    unsigned m_timeout;
    KeypadFilterType m_type;
    char m_lastKey = '0';
    unsigned m_index = 0;
    uint32_t m_lastTime = 0;
    bool m_hasList = false;
    std::string m_list;
    uint32_t (*m_clock)() = nullptr;
};

#endif
