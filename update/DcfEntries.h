// DcfEntries: what both DCF processors (over-air and internet) read alike from a download control
// file: a value up to its line end, a digest of "none", the update's description for the
// applicability check, and the texts of its "Reason" and "LangReason" lines.
#ifndef UPDATE_DCFENTRIES_H
#define UPDATE_DCFENTRIES_H

#include "update/DiruSoftwareUpdate.h"

#include <cstddef>
#include <string>
#include <vector>

class DCF;

// The length of a value up to the first CR or LF (or end).
size_t dcfValueLength(const unsigned char* value, const unsigned char* end);
// True when the digest text begins "none" or "NONE".
bool dcfDigestIsNone(const unsigned char* digest, const unsigned char* end);

// The description of the update a DCF carries (OUI, version, its lists of up to 1,024 items, its
// version range) with the storage it points into.
class DcfApplicability {
public:
    DcfApplicability(const DCF& dcf, int32_t modelId);
    const DIRU_SoftwareUpdateDescription& description() const { return m_description; }

private:
    std::vector<std::string> m_customers, m_countries, m_devices;
    std::vector<const char*> m_customerPointers, m_countryPointers, m_devicePointers;
    DIRU_SoftwareUpdateDescription m_description;
};

// The texts of the "Reason" (tag 10, English) and "LangReason" (tag 11: language, a separator,
// the text) lines, each up to its line end and at most maxValue bytes of value.
class DcfUpdateTexts {
public:
    enum { TAG_REASON = 10, TAG_LANG_REASON = 11 };
    explicit DcfUpdateTexts(size_t maxValue) : m_maxValue(maxValue) {}
    // Takes the line when its tag is a text's; true when it was one.
    bool take(int tag, const unsigned char* value, const unsigned char* end);
    bool empty() const { return m_texts.empty(); }
    const std::vector<DIRU_SoftwareUpdateMessageText>& texts() const { return m_texts; }

private:
    size_t m_maxValue;
    std::vector<DIRU_SoftwareUpdateMessageText> m_texts;
};

#endif
