#include "slx/descriptors/NordigLogicalChannelDescriptor.h"

#include "utilities/QuoltTracer.h"

#include <cctype>

namespace {
QuoltTracer s_tracer("slx/nordiglogicalchanneldescriptor", false);

const unsigned NO_ID = 255;
}  // namespace

NordigLogicalChannelDescriptor::NordigLogicalChannelDescriptor(const Descriptor& d, CountryCode country)
    : Descriptor(d), m_list(NONE), m_entries(NONE), m_country(NONE) {
    select(country);
}

// Walks the lists. A list is id, name length, name, three country bytes, descriptor_length and
// the entries: 6 + name length + descriptor_length bytes.
void NordigLogicalChannelDescriptor::select(CountryCode country) {
    const char* code = CountryIF::getCountryString(country, 3);
    unsigned end = length();
    unsigned countryList = NONE;
    unsigned countryId = NO_ID;
    unsigned lowestList = NONE;
    unsigned lowestId = NO_ID;
    bool complete = true;
    for (unsigned p = 2; p < end;) {
        if (!holds(p, 2)) {
            complete = false;
            break;
        }
        unsigned nameLength = byteAt(p + 1);
        unsigned countryAt = p + 2 + nameLength;
        if (!holds(countryAt, 4)) {
            complete = false;
            break;
        }
        unsigned listLength = 6 + nameLength + byteAt(countryAt + 3);
        if (!holds(p, listLength)) {
            complete = false;
            break;
        }
        unsigned id = byteAt(p);
        if (code != nullptr && id < countryId) {
            bool same = true;
            for (unsigned k = 0; k < 3; ++k) {
                if (std::tolower(static_cast<int>(byteAt(countryAt + k))) != static_cast<unsigned char>(code[k])) same = false;
            }
            if (same) {
                countryList = p;
                countryId = id;
            }
        }
        if (id < lowestId) {
            lowestList = p;
            lowestId = id;
        }
        p += listLength;
    }
    unsigned chosen = countryList;
    if (chosen == NONE && complete) chosen = lowestList;
    if (chosen == NONE) return;
    m_list = chosen;
    m_country = chosen + 2 + byteAt(chosen + 1);
    m_entries = m_country + 4;
}
