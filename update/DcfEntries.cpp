#include "update/DcfEntries.h"

#include "update/DCF.h"

#include <cstring>

namespace {

const int MAX_LIST_ITEMS = 1024;

std::vector<std::string> listOf(const DCF& dcf, int (DCF::*reader)(int, char*) const) {
    std::vector<std::string> items;
    std::vector<char> item(DCF::ITEM_ROOM);
    for (int n = 0; n < MAX_LIST_ITEMS && (dcf.*reader)(n, item.data()) == 1; ++n) items.emplace_back(item.data());
    return items;
}

std::vector<const char*> pointersOf(const std::vector<std::string>& items) {
    std::vector<const char*> pointers;
    for (const std::string& item : items) pointers.push_back(item.c_str());
    return pointers;
}

int32_t clamp(unsigned long value) { return static_cast<int32_t>(value > 0x7FFFFFFFul ? 0x7FFFFFFFul : value); }

}  // namespace

size_t dcfValueLength(const unsigned char* value, const unsigned char* end) {
    const unsigned char* at = value;
    while (at < end && *at != '\r' && *at != '\n') ++at;
    return static_cast<size_t>(at - value);
}

bool dcfDigestIsNone(const unsigned char* digest, const unsigned char* end) {
    return digest != nullptr && end - digest >= 4 && (memcmp(digest, "none", 4) == 0 || memcmp(digest, "NONE", 4) == 0);
}

DcfApplicability::DcfApplicability(const DCF& dcf, int32_t modelId)
    : m_customers(listOf(dcf, &DCF::customer)), m_countries(listOf(dcf, &DCF::country)),
      m_devices(listOf(dcf, &DCF::deviceID)), m_customerPointers(pointersOf(m_customers)),
      m_countryPointers(pointersOf(m_countries)), m_devicePointers(pointersOf(m_devices)), m_description{} {
    unsigned long min = 0, max = 0;
    dcf.versionRange(min, max);
    m_description.oui = static_cast<uint32_t>(dcf.oui());
    m_description.modelId = modelId;
    m_description.version = clamp(dcf.version());
    m_description.customers = m_customerPointers.data();
    m_description.customerCount = static_cast<unsigned>(m_customers.size());
    m_description.countries = m_countryPointers.data();
    m_description.countryCount = static_cast<unsigned>(m_countries.size());
    m_description.deviceIds = m_devicePointers.data();
    m_description.deviceIdCount = static_cast<unsigned>(m_devices.size());
    m_description.versionRangeMin = clamp(min);
    m_description.versionRangeMax = clamp(max);
}

bool DcfUpdateTexts::take(int tag, const unsigned char* value, const unsigned char* end) {
    if (tag != TAG_REASON && tag != TAG_LANG_REASON) return false;
    size_t length = dcfValueLength(value, end);
    if (length > m_maxValue) length = m_maxValue;
    DIRU_SoftwareUpdateMessageText text{};
    if (tag == TAG_REASON) {
        memcpy(text.language, "eng", 4);
        text.text = value;
        text.length = static_cast<uint32_t>(length);
    } else {
        if (length < 4) return true;
        memcpy(text.language, value, 3);
        text.language[3] = '\0';
        text.text = value + 4;
        text.length = static_cast<uint32_t>(length - 4);
    }
    m_texts.push_back(text);
    return true;
}
