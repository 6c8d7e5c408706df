#include "svg_widgets_src/TextEditCharacters.h"

#include <string>

namespace {

const char* const kStandard[10] = {" 0.,()", "1+-*/!", "ABC2abc", "DEF3def", "GHI4ghi", "JKL5jkl", "MNO6mno", "PQRS7pqrs", "TUV8tuv", "WXYZ9wxyz"};
const char* const kShifted[10] = {" 0.,()+-*/!", "ABC1abc", "DEF2def", "GHI3ghi", "JKL4jkl", "MNO5mno", "PQR6pqr", "STU7stu", "VWX8vwx", "YZ9yz"};

}  // namespace

UString TextEditCharacters::getDigitChars(int key) {
    if (key < 0 || key > 9) return UString("");
    return m_digitChars[key] + m_extraDigitChars[key];
}

UString TextEditCharacters::getAllChars() { return m_allChars + m_allExtraChars; }

void TextEditCharacters::setBaseCharacters(bool shifted) {
    for (int k = 0; k < 10; ++k) m_digitChars[k] = shifted ? kShifted[k] : kStandard[k];
    // The space, the digits, the capitals, the small letters, then the other printable ASCII
    // characters from "!" to the grave accent in code order.
    std::string all = " 0123456789";
    for (char c = 'A'; c <= 'Z'; ++c) all += c;
    for (char c = 'a'; c <= 'z'; ++c) all += c;
    for (char c = '!'; c <= '`'; ++c)
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z')) all += c;
    m_allChars = all.c_str();
}
