/*
 * Walks the contexts once, checking each length against the bytes left before using it, and hands
 * the locator at most one name. An entry in the preferred language ends the walk at once, while an
 * "und" entry is only remembered until the walk is over. Once the locator counts its name as
 * checked, further calls return immediately.
 */
#include "slx/dsmcc/MhegBiopHeaderContextParser.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/MhegCarouselBootAppLocator.h"

#include <cstring>

void MhegBiopHeaderContextParser::parse(BIOP_FileType kind, const unsigned char* contexts, unsigned count,
                                        unsigned length) {
    if (m_locator.nameChecked() || kind != BIOP_SERVICE_GATEWAY || count == 0 || !contexts) return;
    char preferred[4] = {'u', 'n', 'd', 0};
    // The buffer starts as "und", which therefore stands if the host writes nothing.
    m_host.getLanguagePreference(preferred);
    preferred[3] = 0;
    const bool undetermined = std::memcmp(preferred, "und", 3) == 0;
    const bool welsh = std::memcmp(preferred, "wel", 3) == 0;

    const unsigned char* p = contexts;
    const unsigned char* end = contexts + length;
    const unsigned char* fallback = nullptr;
    unsigned fallbackLength = 0;
    bool listSeen = false;
    for (unsigned c = 0; c < count && end - p >= 6; ++c) {
        unsigned id = (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
        unsigned dataLength = (unsigned(p[4]) << 8) | p[5];
        const unsigned char* data = p + 6;
        if (dataLength > unsigned(end - data)) break;
        // Moving on before the id test lets continue skip a foreign context whole.
        p = data + dataLength;
        if (id != 0x01060101 || dataLength < 1) continue;
        listSeen = true;
        const unsigned char* q = data + 1;
        const unsigned char* listEnd = data + dataLength;
        // An entry is three language bytes, a length byte and the name. For a viewer preferring
        // "eng", the entry "eng", 7, "DSM:/ab" loses its prefix and reaches setName as "ab" with
        // length 2, which stores "/ab".
        for (unsigned n = data[0]; n > 0 && listEnd - q >= 4; --n) {
            const unsigned char* language = q;
            unsigned nameLength = q[3];
            const unsigned char* name = q + 4;
            if (nameLength > unsigned(listEnd - name)) break;
            q = name + nameLength;
            if (std::memcmp(language, preferred, 3) == 0 || (welsh && std::memcmp(language, "cym", 3) == 0)) {
                if (nameLength >= 5 && std::memcmp(name, "DSM:/", 5) == 0) {
                    name += 5;
                    nameLength -= 5;
                }
                m_locator.setName(reinterpret_cast<const char*>(name), nameLength);
                return;
            }
            if (!undetermined && std::memcmp(language, "und", 3) == 0) {
                fallback = name;
                fallbackLength = nameLength;
            }
        }
    }
    // A list without a matching or "und" entry still sets an empty name, which marks the name as
    // checked and leaves the search to its default paths.
    if (!undetermined && listSeen)
        m_locator.setName(fallback ? reinterpret_cast<const char*>(fallback) : "", fallback ? fallbackLength : 0);
}
