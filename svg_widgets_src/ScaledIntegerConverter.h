// ScaledIntegerConverter: numbers of point lists and path data carried as ints in tenths (12.3 is
// 123), and their parsing from attribute texts.
#ifndef SVG_WIDGETS_SRC_SCALEDINTEGERCONVERTER_H
#define SVG_WIDGETS_SRC_SCALEDINTEGERCONVERTER_H

class ScaledIntegerConverter {
public:
    static int integerToScaledInteger(int n) { return n * 10; }
    static int integerPartsToScaledInteger(int whole, int tenths) { return whole < 0 ? whole * 10 - tenths : whole * 10 + tenths; }
    // To the nearest integer, halves away from zero.
    static int scaledIntegerToInt(int s) { return s <= 0 ? (s - 5) / 10 : (s + 5) / 10; }
    // One number at position: digits and "." with a sign only as its first character; one
    // fractional digit is kept, carrying the number's sign. Nothing accepted: 0 and the position
    // unchanged; otherwise the position moves past what was accepted.
    static int parseScaledInteger(const char* text, int& position);
    static int parseScaledInteger(const char* text);
    // Whether a character starts a number: "+", "-", "." or a digit.
    static bool startsNumber(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }
};

#endif
