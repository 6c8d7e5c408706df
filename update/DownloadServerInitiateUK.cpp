#include "update/DownloadServerInitiateUK.h"

#include "slx/core/BitReader.h"

namespace {
const unsigned MIS_TAG = 0xE0;
const unsigned USER_INFORMATION_TAG = 0x03;
const unsigned END_TAG = 0xF0;
const unsigned MIS_HEADER = 10;  // tag, length, OUI, version id
}  // namespace

void DownloadServerInitiateUK::Clear() {
    DownloadServerInitiate::Clear();
    m_structures.clear();
}

bool DownloadServerInitiateUK::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    if (!DownloadServerInitiate::LoadsFromStream(bytes, length)) return false;
    m_structures.clear();
    const unsigned char* user = nullptr;
    unsigned userLength = 0;
    getUserInfo(user, userLength);
    BitReader r(user, userLength);
    while (!r.atEnd()) {
        const unsigned char* entry = r.current();
        unsigned tag = r.getUInt8();
        unsigned entryLength = r.getUInt16();
        r.skip(entryLength);
        if (r.error()) {
            Clear();
            return false;
        }
        if (tag == MIS_TAG && m_structures.size() < MAX_STRUCTURES) m_structures.emplace_back(entry, entry + 3 + entryLength);
    }
    return true;
}

unsigned DownloadServerInitiateUK::GetManufacturerOUI(unsigned index) const {
    if (index >= m_structures.size()) return 0;
    BitReader r(m_structures[index].data(), static_cast<unsigned>(m_structures[index].size()));
    r.skip(3);
    return r.getUInt24();
}

unsigned DownloadServerInitiateUK::GetVersionId(unsigned index) const {
    if (index >= m_structures.size()) return 0;
    BitReader r(m_structures[index].data(), static_cast<unsigned>(m_structures[index].size()));
    r.skip(6);
    return r.getUInt32();
}

const unsigned char* DownloadServerInitiateUK::GetMisStructure(unsigned index) const {
    return index < m_structures.size() ? m_structures[index].data() : nullptr;
}

unsigned DownloadServerInitiateUK::GetMisLength(unsigned index) const {
    return index < m_structures.size() ? static_cast<unsigned>(m_structures[index].size()) : 0;
}

const unsigned char* DownloadServerInitiateUK::GetMISUserInformation(unsigned index, unsigned* length) const {
    if (length != nullptr) *length = 0;
    if (index >= m_structures.size()) return nullptr;
    const std::vector<unsigned char>& mis = m_structures[index];
    BitReader r(mis.data(), static_cast<unsigned>(mis.size()));
    r.skip(MIS_HEADER);
    while (!r.atEnd()) {
        unsigned tag = r.getUInt8();
        if (tag == END_TAG) return nullptr;
        unsigned dataLength = r.getUInt8();
        const unsigned char* data = r.current();
        r.skip(dataLength);
        if (r.error()) return nullptr;
        if (tag == USER_INFORMATION_TAG && dataLength != 0) {
            if (length != nullptr) *length = dataLength;
            return data;
        }
    }
    return nullptr;
}
