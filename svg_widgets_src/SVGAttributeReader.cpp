/*
 * Walks through an attribute text with bounds-checked reads, leaving number syntax to
 * ScaledIntegerConverter. The skip methods and atNumber go through getCurrentDataChar, so they
 * stop at the end of the text.
 */
#include "svg_widgets_src/SVGAttributeReader.h"

#include "svg_widgets_src/ScaledIntegerConverter.h"

#include <cstring>

void SVGAttributeReader::setData(const char* text, int position) {
    m_text = text;
    m_length = text == nullptr ? 0 : int(std::strlen(text));
    m_position = position;
}

bool SVGAttributeReader::getCurrentDataChar(char& c) const {
    // A null text has length 0, so this test also keeps the null pointer from being read.
    if (m_position < 0 || m_position >= m_length) return false;
    c = m_text[m_position];
    return true;
}

static bool svgAttributeIsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SVGAttributeReader::skipSpaces() {
    char c;
    while (getCurrentDataChar(c) && svgAttributeIsSpace(c)) ++m_position;
}

void SVGAttributeReader::skipCommaSpaces() {
    char c;
    while (getCurrentDataChar(c) && (svgAttributeIsSpace(c) || c == ',')) ++m_position;
}

bool SVGAttributeReader::parseIntegerNumber(int& scaled) {
    // The end of the text also returns true with 0; call atNumber first to tell a missing number
    // from a real 0.
    if (m_position >= m_length) {
        scaled = 0;
        return true;
    }
    scaled = ScaledIntegerConverter::parseScaledInteger(m_text, m_position);
    return true;
}

bool SVGAttributeReader::atNumber() const {
    char c;
    return getCurrentDataChar(c) && ScaledIntegerConverter::startsNumber(c);
}
