#include "svg_widgets_src/SVGRecordReader.h"

#include <cstring>

bool SVGRecordReader::take(long n) {
    if (!m_ok || m_available - m_position < n) {
        m_ok = false;
        return false;
    }
    m_position += n;
    return true;
}

int SVGRecordReader::kind() {
    long at = m_position;
    return take(1) ? int(m_record[at]) : -1;
}

const char* SVGRecordReader::text() {
    if (!m_ok) return nullptr;
    const uint8_t* start = m_record + m_position;
    const void* nul = std::memchr(start, 0, size_t(m_available - m_position));
    if (nul == nullptr) {
        m_ok = false;
        return nullptr;
    }
    take(static_cast<const uint8_t*>(nul) - start + 1);
    return *start == 0 ? nullptr : reinterpret_cast<const char*>(start);
}

int SVGRecordReader::int16() {
    long at = m_position;
    if (!take(2)) return 0;
    return int(int16_t(uint16_t(m_record[at] | (m_record[at + 1] << 8))));
}

int SVGRecordReader::int8() {
    long at = m_position;
    return take(1) ? int(int8_t(m_record[at])) : 0;
}
