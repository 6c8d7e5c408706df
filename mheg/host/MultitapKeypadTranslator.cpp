#include "mheg/host/MultitapKeypadTranslator.h"

#include "utilities/os/zidad_os.h"

#include <cctype>
#include <cstring>

namespace {

const char* const kKeyTable[10] = {"&@_0", " .,-?!':;/1", "abcABC2", "defDEF3", "ghiGHI4", "jklJKL5", "mnoMNO6", "pqrsPQRS7", "tuvTUV8", "wxyzWXYZ9"};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

const char* MultitapKeypadTranslator::keyCharacters(char key) { return key >= '0' && key <= '9' ? kKeyTable[key - '0'] : ""; }

void MultitapKeypadTranslator::setFilterList(const char* characters) {
    m_hasList = characters != nullptr;
    m_list = characters != nullptr ? characters : "";
}

bool MultitapKeypadTranslator::passInKey(char key, char* out, int outLength) {
    char result = 0;
    bool accepted = false;
    bool replaces = false;
    if (m_type == KeypadDigits) {
        result = key;
        accepted = true;
    } else {
        unsigned oldIndex = m_index;
        uint32_t now = m_clock != nullptr ? m_clock() : uint32_t(ZIDAD_Time());
        const char* characters = keyCharacters(key);
        size_t length = std::strlen(characters);
        bool repeat = key == m_lastKey && uint32_t(now - m_lastTime) < m_timeout;
        if (repeat) {
            ++m_index;
            replaces = true;
            if (m_type == KeypadLetters) {
                if (m_index >= length || !isLetter(characters[m_index])) m_index = 0;
            } else if (m_index >= length) {
                m_index = 0;
            }
        } else {
            m_index = 0;
        }
        m_lastTime = now;
        switch (m_type) {
            case KeypadFilterList:
                for (size_t step = 0; step < length && m_hasList; ++step) {
                    size_t at = (m_index + step) % length;
                    if (m_list.find(characters[at]) != std::string::npos) {
                        m_index = unsigned(at);
                        result = characters[at];
                        accepted = true;
                        replaces = replaces && m_index != oldIndex;
                        break;
                    }
                }
                break;
            case KeypadAnyCharacter:
                if (length != 0) {
                    result = characters[m_index];
                    accepted = true;
                }
                break;
            case KeypadLetters:
                if (length != 0) {
                    result = characters[m_index];
                    accepted = key != '0' && key != '1';
                }
                break;
            default: break;
        }
    }
    if (outLength >= 2 && out != nullptr) {
        out[0] = accepted ? result : 0;
        out[1] = 0;
    }
    if (accepted) m_lastKey = key;
    return replaces;
}
