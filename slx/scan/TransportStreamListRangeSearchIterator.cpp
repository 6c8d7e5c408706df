#include "slx/scan/TransportStreamListRangeSearchIterator.h"

TransportStreamListRangeSearchIterator::TransportStreamListRangeSearchIterator(const ArrayOfTransportStreamAddress& addresses)
    : m_addresses(addresses), m_position(addresses.size() > 0 ? 0 : -1) {}

bool TransportStreamListRangeSearchIterator::nextTransportStream(TransportStreamAddress& address) {
    if (m_position < 0 || static_cast<unsigned>(m_position) >= m_addresses.size()) return false;
    address = m_addresses[m_position++];
    return true;
}
