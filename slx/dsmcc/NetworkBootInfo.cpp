/*
 * Takes boot information from a PMT's sub-descriptor and tells whether its version is new. For
 * each PMT the calls belong in the order checkingNewPmt, processNetworkBootInfo, checkState, as
 * the last relies on m_seen to drop information the PMT did not carry.
 */
#include "slx/dsmcc/NetworkBootInfo.h"

#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("dsmcc_pmt", false);

void NetworkBootInfo::processNetworkBootInfo(const unsigned char* subDescriptor, unsigned available) {
    if (!subDescriptor || available < 4) return;
    unsigned length = subDescriptor[1];
    // The length leaves out the tag and length bytes: 5 needs 7 bytes available and holds version,
    // action and 3 info bytes.
    if (length < 2 || length + 2 > available) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("network boot information of length %u ignored\n", length));
        return;
    }
    unsigned version = subDescriptor[2];
    m_action = subDescriptor[3];
    if (m_action > 2) {
        // Counts as not carried, so a following checkState clears information that was valid.
        m_seen = false;
        return;
    }
    m_seen = true;
    if (m_valid && version == m_version) {
        m_infoChanged = false;
        return;
    }
    // The ignore request is used up by the first new version, which is stored but not reported as
    // a change.
    m_infoChanged = !m_ignoreNextVersionChange;
    m_ignoreNextVersionChange = false;
    m_valid = true;
    m_version = version;
    if (length > 2) m_info.assign(subDescriptor + 4, subDescriptor + 2 + length);
}

void NetworkBootInfo::setServiceId(unsigned id) {
    // With id 0 stored, the first real id keeps what was already gathered.
    if (m_serviceId != 0 && id != m_serviceId) clear();
    m_serviceId = id;
}

void NetworkBootInfo::clear() {
    m_info.clear();
    m_version = 0;
    m_valid = false;
    m_infoChanged = false;
    m_seen = false;
    m_action = 0;
}

bool NetworkBootInfo::getBootInfo(unsigned& length, unsigned char*& bytes) const {
    bytes = nullptr;
    if (!m_valid) return false;
    if (m_info.empty()) return true;
    bytes = new (std::nothrow) unsigned char[m_info.size() + 1];
    if (!bytes) {
        length = 0;
        return true;
    }
    std::memcpy(bytes, m_info.data(), m_info.size());
    // The extra zero byte ends the copy but is not counted in length.
    bytes[m_info.size()] = 0;
    length = unsigned(m_info.size());
    return true;
}
