// The carousel locator's parser: priority prefix, triple, identifier, carousel section, time.
#include "booking_system/CarouselDvbLocator.h"

#include <cstring>

bool CarouselDvbLocator::initialise(const char* text) {
    m_subtreePath.clear();
    m_carousel = false;
    m_priorityAdjustment = 0;
    if (text == nullptr) return false;
    const char* cursor = text;
    // The first test keeps cursor[1] from being read beyond an empty string.
    if (cursor[0] != '\0' && cursor[1] == '=') {
        if (cursor[0] < '0' || cursor[0] > '9') return false;
        int adjustment = cursor[0] - '0';
        // Digits above 3 are accepted but count as 0: "2=" gives 2, "7=" gives 0.
        m_priorityAdjustment = adjustment > 3 ? 0 : adjustment;
        cursor += 2;
    }
    if (!parseDvbTriple(";@$", cursor)) return false;
    // The character before the cursor is the delimiter that ended the previous section; it decides
    // which section follows.
    if (cursor[-1] == ';') {
        if (!parseIdentifierSection(cursor, "@$")) return false;
    }
    if (cursor > text && cursor[-1] == '$') {
        m_carousel = true;
        int id = 0;
        char delimiter = 0;
        if (extractNextHex(cursor, "@/", id, false, &delimiter) != FIELD_OK) return false;
        m_carouselId = static_cast<uint32_t>(id);
        if (delimiter == '/') {
            // Splits at the last '@', so an earlier one stays in the path: "a/b@" plus a time
            // gives "/a/b" and leaves the cursor on the time. Without '@' the whole rest is the
            // path and no time is parsed.
            const char* lastAt = std::strrchr(cursor, '@');
            const char* pathEnd = lastAt != nullptr ? lastAt : cursor + std::strlen(cursor);
            m_subtreePath = "/";
            m_subtreePath.append(cursor, static_cast<unsigned>(pathEnd - cursor));
            cursor = lastAt != nullptr ? lastAt + 1 : pathEnd;
        } else {
            m_subtreePath = "/";
        }
    }
    if (*cursor != '\0' && !parseTimeDurationSection(cursor)) return false;
    return true;
}
