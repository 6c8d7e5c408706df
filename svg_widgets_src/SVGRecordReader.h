// SVGRecordReader: a bounds-checked cursor over one binary layout record. Every read stays
// inside the bytes the layout still has; a field or text that would run past them sets the
// sticky error state, after which reads give 0 or null and nothing beyond the layout is touched.
#ifndef SVG_WIDGETS_SRC_SVGRECORDREADER_H
#define SVG_WIDGETS_SRC_SVGRECORDREADER_H

#include <cstdint>

class SVGRecordReader {
public:
    SVGRecordReader(const uint8_t* record, long available) : m_record(record), m_available(available), m_position(0), m_ok(available > 0) {}

    // The kind byte, or -1 when there is none.
    int kind();
    // A NUL-terminated text: null when empty (a lone NUL) or when it does not end inside the layout.
    const char* text();
    // A little-endian signed 16-bit number.
    int int16();
    // One signed byte.
    int int8();

    bool ok() const { return m_ok; }
    // The bytes read so far.
    long consumed() const { return m_position; }

private:
    bool take(long n);

    const uint8_t* m_record;
    long m_available;
    long m_position;
    bool m_ok;
};

#endif
