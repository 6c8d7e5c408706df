#include "slx/tables/TDT.h"

#include "slx/tables/TimeTableCopy.h"

TDT::TDT(const RawSection& section) : m_bytes(nullptr), m_length(0), m_pid(0) {
    m_bytes = TimeTableCopy::copy(section, MINIMUM_LENGTH, m_length, m_pid);
}

TDT::~TDT() {
    delete[] m_bytes;
}

DateTime TDT::utcTime() const {
    return TimeTableCopy::utcTime(m_bytes, m_length);
}
