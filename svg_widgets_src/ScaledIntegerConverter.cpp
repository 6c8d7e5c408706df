#include "svg_widgets_src/ScaledIntegerConverter.h"

#include <climits>

int ScaledIntegerConverter::parseScaledInteger(const char* text) {
    int position = 0;
    return parseScaledInteger(text, position);
}

int ScaledIntegerConverter::parseScaledInteger(const char* text, int& position) {
    if (text == nullptr) return 0;
    int at = position;
    bool negative = false, point = false, fractionTaken = false;
    long whole = 0;
    int tenths = 0;
    for (;; ++at) {
        char c = text[at];
        if ((c == '+' || c == '-') && at == position) {
            negative = c == '-';
        } else if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                // Saturate rather than overflow: no layout holds such a number.
                if (whole < INT_MAX / 10) whole = whole * 10 + (c - '0');
            } else if (!fractionTaken) {
                tenths = c - '0';
                fractionTaken = true;
            }
        } else {
            break;
        }
    }
    if (at == position) return 0;
    position = at;
    int value = int(whole);
    return negative ? -(value * 10 + tenths) : value * 10 + tenths;
}
