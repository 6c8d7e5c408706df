#include "slx/tables/TOT.h"

#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/TimeTableCopy.h"

TOT::TOT(const RawSection& section) : m_bytes(nullptr), m_length(0), m_pid(0) {
    m_bytes = TimeTableCopy::copy(section, MINIMUM_LENGTH, m_length, m_pid);
}

TOT::~TOT() {
    delete[] m_bytes;
}

DateTime TOT::utcTime() const {
    return TimeTableCopy::utcTime(m_bytes, m_length);
}

Descriptor TOT::localTimeOffsetDescriptor(unsigned n) const {
    if (m_bytes == nullptr || m_length < MINIMUM_LENGTH) return Descriptor();
    DescriptorList loop(m_bytes + 8, m_bytes + m_length - 4, true);
    return loop.descriptor(LOCAL_TIME_OFFSET_TAG, n);
}
