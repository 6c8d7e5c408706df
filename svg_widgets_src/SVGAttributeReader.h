// SVGAttributeReader: a cursor over one attribute text (not owned): its length (0 for a null
// text) and the current position.
#ifndef SVG_WIDGETS_SRC_SVGATTRIBUTEREADER_H
#define SVG_WIDGETS_SRC_SVGATTRIBUTEREADER_H

class SVGAttributeReader {
public:
    void setData(const char* text, int position);
    int nextData() { return ++m_position; }
    // The character at the position; false at or past the end.
    bool getCurrentDataChar(char& c) const;
    bool getNextDataChar(char& c) {
        nextData();
        return getCurrentDataChar(c);
    }
    // Skips tab, line feed, carriage return and space.
    void skipSpaces();
    // Skips the same and commas, in any mix.
    void skipCommaSpaces();
    // A number at the position, in tenths; a position holding no number gives 0 without moving.
    bool parseIntegerNumber(int& scaled);
    // Whether the current character starts a number.
    bool atNumber() const;
    int position() const { return m_position; }

private:
    const char* m_text = nullptr;
    int m_length = 0;
    int m_position = 0;
};

#endif
