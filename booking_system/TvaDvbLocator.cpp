// The locator's text parser and writer and its binary form.
#include "booking_system/TvaDvbLocator.h"

#include "booking_system/StorageHelper.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char DVB_SCHEME[] = "dvb://";

// The century rule matters within the accepted years: 2000 is a leap year, 2100 is not, so
// 2100-02-29 is refused.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month counts from 1 and indexes the table directly, so it must already be known to lie in 1
// to 12. parseStartTime tests the month earlier in the same || chain, which stops before this call
// when the month is out of range.
int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

TvaDvbLocator::TvaDvbLocator()
    : m_originalNetworkId(-1), m_transportStreamId(-1), m_serviceId(-1), m_eventId(0), m_tvaId(-1), m_start(), m_duration(0) {}

TvaDvbLocator::TvaDvbLocator(int originalNetworkId, int transportStreamId, int serviceId, int eventId, int tvaId, const DateTime& start,
                             unsigned duration)
    : m_originalNetworkId(originalNetworkId), m_transportStreamId(transportStreamId), m_serviceId(serviceId), m_eventId(eventId),
      m_tvaId(tvaId), m_start(start), m_duration(duration) {}

// A field of one to nine characters up to a delimiter (or the end where allowed), converted as a
// whole: hexadecimal digits, or decimal digits with an optional sign.
TvaDvbLocator::FieldResult TvaDvbLocator::extractNextValue(const char*& cursor, const char* delimiters, bool hex, int& value,
                                                           bool endAllowed, char* delimiter) {
    // Nine characters plus the terminating zero. The limit also keeps the conversion below from
    // overflowing: nine hexadecimal digits give at most 0xFFFFFFFFF, which a long long holds, so
    // one range check after the loop is enough.
    char field[MAXIMUM_FIELD + 1];
    unsigned n = 0;
    const char* p = cursor;
    while (*p != '\0' && std::strchr(delimiters, *p) == nullptr) {
        // A tenth character fails the field before the cursor is written, so the caller's cursor
        // still stands at the start of the field.
        if (n == MAXIMUM_FIELD) return FIELD_FAILED;
        field[n++] = *p++;
    }
    if (*p == '\0' && !endAllowed) return FIELD_FAILED;
    if (delimiter != nullptr) *delimiter = *p;
    // Past a delimiter the cursor moves on, but at the end of the text it stays on the terminating
    // zero. A later test of *cursor therefore reads that zero and not the memory behind it.
    cursor = *p == '\0' ? p : p + 1;
    // Tested after the cursor has moved, so an empty field still consumes its delimiter and
    // parsing can go on behind it. The value is left untouched, and the caller has to supply its
    // own default.
    if (n == 0) return FIELD_EMPTY;
    field[n] = '\0';
    long long result = 0;
    unsigned i = 0;
    bool negative = false;
    // The sign belongs to decimal fields; in a hexadecimal field it fails as a bad digit. A sign
    // with no digit behind it fails too.
    if (!hex && (field[0] == '-' || field[0] == '+')) {
        negative = field[0] == '-';
        i = 1;
        if (n == 1) return FIELD_FAILED;
    }
    for (; i < n; ++i) {
        char c = field[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return FIELD_FAILED;
        result = result * (hex ? 16 : 10) + digit;
    }
    // Nine decimal digits end at 999999999, so it is the hexadecimal bound that can be exceeded:
    // "100000000" is 2^32 and fails.
    if (result > (hex ? 0xFFFFFFFFLL : 0x7FFFFFFFLL)) return FIELD_FAILED;
    // Hexadecimal values from 80000000 upwards come out negative in the int, and FFFFFFFF becomes
    // -1, the value that stands for an id not given. TvaDvbLocatorReader refuses negative ids for
    // the service triple.
    value = negative ? static_cast<int>(-result) : static_cast<int>(static_cast<uint32_t>(result));
    return FIELD_OK;
}

TvaDvbLocator::FieldResult TvaDvbLocator::extractNextHex(const char*& cursor, const char* delimiters, int& value, bool endAllowed,
                                                         char* delimiter) {
    return extractNextValue(cursor, delimiters, true, value, endAllowed, delimiter);
}

TvaDvbLocator::FieldResult TvaDvbLocator::extractNextDecimal(const char*& cursor, const char* delimiters, int& value, bool endAllowed,
                                                             char* delimiter) {
    return extractNextValue(cursor, delimiters, false, value, endAllowed, delimiter);
}

// "dvb://", the original network id up to ".", the transport stream id (may be empty) up to ".",
// the service id up to one of the delimiters, which the cursor is left after.
bool TvaDvbLocator::parseDvbTriple(const char* delimiters, const char*& cursor) {
    if (std::strncmp(cursor, DVB_SCHEME, sizeof DVB_SCHEME - 1) != 0) return false;
    cursor += sizeof DVB_SCHEME - 1;
    int value = 0;
    if (extractNextHex(cursor, ".", value, false) != FIELD_OK) return false;
    m_originalNetworkId = value;
    FieldResult ts = extractNextHex(cursor, ".", value, false);
    if (ts == FIELD_FAILED) return false;
    m_transportStreamId = ts == FIELD_OK ? value : -1;
    // The end of the text is not accepted, so success guarantees that a delimiter was consumed.
    // initialise relies on this when it looks at the character before the cursor.
    if (extractNextHex(cursor, delimiters, value, false) != FIELD_OK) return false;
    m_serviceId = value;
    return true;
}

// After ";": an event id up to "@" (or the end), or ";" and a TV-Anytime id that "@" must follow.
bool TvaDvbLocator::parseIdentifierSection(const char*& cursor, const char* delimiters) {
    int value = 0;
    // The caller has consumed the first ";", so a second one here marks the TV-Anytime form:
    // ";;12@" sets m_tvaId to 0x12 = 18 and leaves m_eventId as it was.
    if (*cursor == ';') {
        ++cursor;
        char delimiter = 0;
        if (extractNextHex(cursor, delimiters, value, false, &delimiter) != FIELD_OK) return false;
        m_tvaId = value;
        return true;
    }
    // The text may end after an event id. The cursor then rests on the terminating zero, and
    // initialise skips the time section.
    if (extractNextHex(cursor, delimiters, value, true) != FIELD_OK) return false;
    m_eventId = value;
    return true;
}

// The order is fixed: the start consumes its closing "Z", which leaves the cursor at the "--PT"
// that parseDuration expects.
bool TvaDvbLocator::parseTimeDurationSection(const char*& cursor) { return parseStartTime(cursor) && parseDuration(cursor); }

// Year-month-dayThour:minute[:second]Z, each in its calendar range.
bool TvaDvbLocator::parseStartTime(const char*& cursor) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char delimiter = 0;
    if (extractNextDecimal(cursor, "-", year, false) != FIELD_OK) return false;
    if (extractNextDecimal(cursor, "-", month, false) != FIELD_OK) return false;
    if (extractNextDecimal(cursor, "T", day, false) != FIELD_OK) return false;
    if (extractNextDecimal(cursor, ":", hour, false) != FIELD_OK) return false;
    // The delimiter found decides whether seconds follow. In "18:30Z" the minute ends at "Z" and
    // the second stays 0; in "18:30:15Z" it ends at ":" and one more field is read.
    if (extractNextDecimal(cursor, ":Z", minute, false, &delimiter) != FIELD_OK) return false;
    if (delimiter == ':' && extractNextDecimal(cursor, "Z", second, false) != FIELD_OK) return false;
    // The range DateTime holds: 1970 to 2105.
    if (year < 1970 || year > 2105 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    // The lower bounds are needed because the decimal reader accepts a sign: "T-1:30Z" arrives
    // here with an hour of -1.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    // DateTime counts months and days from 0, so 2024-02-29 is passed as 2024, 1, 28. asURL adds
    // the ones back.
    m_start = DateTime(year, month - 1, day - 1, hour, minute, second);
    return true;
}

// "--PT", hours up to "H" or ":", minutes up to "M", ":" or the end, then optional seconds up to
// "S" or the end.
bool TvaDvbLocator::parseDuration(const char*& cursor) {
    if (std::strncmp(cursor, "--PT", 4) != 0) return false;
    cursor += 4;
    int hours = 0, minutes = 0, seconds = 0;
    char delimiter = 0;
    // Both spellings of the duration go through the same calls: "01H30M" and "01:30" each give 1
    // and 30, that is 5400 seconds.
    if (extractNextDecimal(cursor, "H:", hours, false) != FIELD_OK) return false;
    if (extractNextDecimal(cursor, "M:", minutes, true, &delimiter) != FIELD_OK) return false;
    // Seconds are read when a delimiter ended the minutes and text is left behind it. "01H30M"
    // stops here with the cursor on the terminating zero; "01H30M15S" goes on and gives 5415.
    if (delimiter != 0 && *cursor != '\0') {
        FieldResult s = extractNextDecimal(cursor, "S", seconds, true);
        if (s == FIELD_FAILED) return false;
        if (s == FIELD_EMPTY) seconds = 0;
    }
    if (hours < 0 || minutes < 0 || seconds < 0) return false;
    unsigned long long total = static_cast<unsigned long long>(hours) * 3600 + static_cast<unsigned>(minutes) * 60 + static_cast<unsigned>(seconds);
    if (total > 0xFFFFFFFFull) return false;
    m_duration = static_cast<unsigned>(total);
    return true;
}

bool TvaDvbLocator::initialise(const char* text) {
    if (text == nullptr) return false;
    const char* cursor = text;
    if (!parseDvbTriple(";@", cursor)) return false;
    // Looks back at the delimiter that ended the service id: ";" opens the identifier section, "@"
    // leads straight to the time.
    if (cursor[-1] == ';' && !parseIdentifierSection(cursor, "@")) return false;
    if (*cursor != '\0' && !parseTimeDurationSection(cursor)) return false;
    return true;
}

UString TvaDvbLocator::asURL() const {
    char ts[16] = "";
    // An unknown transport stream id is written as nothing between the two dots, which
    // parseDvbTriple turns back into -1. The event part is left out together with its ";" in the
    // same way when the id is 0.
    if (m_transportStreamId != -1) std::snprintf(ts, sizeof ts, "%04X", static_cast<unsigned>(m_transportStreamId));
    char event[16] = "";
    if (m_eventId != 0) std::snprintf(event, sizeof event, ";%04X", static_cast<unsigned>(m_eventId));
    char text[160];
    std::snprintf(text, sizeof text, "dvb://%04X.%s.%04X%s@%u-%02u-%02uT%02u:%02u:%02uZ--PT%02uH%02uM%02uS",
                  static_cast<unsigned>(m_originalNetworkId), ts, static_cast<unsigned>(m_serviceId), event, m_start.year(),
                  m_start.month() + 1, m_start.day() + 1, m_start.hour(), m_start.minutes(), m_start.seconds(), m_duration / 3600,
                  m_duration / 60 % 60, m_duration % 60);
    return UString(text);
}

void TvaDvbLocator::getDvbServiceTriple(int& originalNetworkId, int& transportStreamId, int& serviceId) const {
    originalNetworkId = m_originalNetworkId;
    transportStreamId = m_transportStreamId;
    serviceId = m_serviceId;
}

void TvaDvbLocator::getTimeDetails(DateTime& start, unsigned& duration) const {
    start = m_start;
    duration = m_duration;
}

bool TvaDvbLocator::isMatchingLocation(int originalNetworkId, int transportStreamId, int serviceId, int eventId) const {
    // The event id must be equal, 0 included; there is no fallback to the start time as in
    // operator==. A transport stream id of -1 on either side matches.
    return m_originalNetworkId == originalNetworkId &&
           (m_transportStreamId == transportStreamId || m_transportStreamId == -1 || transportStreamId == -1) &&
           m_serviceId == serviceId && m_eventId == eventId;
}

bool TvaDvbLocator::operator==(const TvaDvbLocator& other) const {
    if (m_originalNetworkId != other.m_originalNetworkId || m_serviceId != other.m_serviceId) return false;
    if (m_transportStreamId != other.m_transportStreamId && m_transportStreamId != -1 && other.m_transportStreamId != -1) return false;
    // With an event id on both sides the start is ignored, so a programme that was moved still
    // equals its earlier locator. Otherwise the starts decide. The relation is not transitive:
    // with the same service and start, event 5 equals event 0 and event 0 equals event 6, but 5
    // and 6 differ.
    if (m_eventId != 0 && other.m_eventId != 0) return m_eventId == other.m_eventId;
    return m_start == other.m_start;
}

ZAZ_FsError TvaDvbLocator::save(ZAZ_FsHandle file, unsigned char* buffer, unsigned bufferSize, const unsigned short tags[7],
                                unsigned long& crc) const {
    // BINARY_SIZE is the sum of the records: 4 bytes for the empty marker, 6 for each of the five
    // 16-bit values and 9 for the start, 4 + 30 + 9 = 43.
    if (buffer == nullptr || bufferSize < BINARY_SIZE) return ZAZ_FS_BAD_ARGUMENT;
    unsigned char* end = buffer + bufferSize;
    unsigned char* p = StorageHelper::addEmptyRecord(buffer, end, tags[0]);
    // The cast turns an id of -1 into 0xFFFF, which read maps back to -1. The TV-Anytime id has no
    // record in this form.
    p = StorageHelper::addToBuffer(p, end, tags[1], static_cast<uint16_t>(m_originalNetworkId));
    p = StorageHelper::addToBuffer(p, end, tags[2], static_cast<uint16_t>(m_transportStreamId));
    p = StorageHelper::addToBuffer(p, end, tags[3], static_cast<uint16_t>(m_serviceId));
    p = StorageHelper::addToBuffer(p, end, tags[4], static_cast<uint16_t>(m_eventId));
    p = StorageHelper::addToBuffer(p, end, tags[5], m_start);
    p = StorageHelper::addToBuffer(p, end, tags[6], static_cast<uint16_t>(m_duration));
    if (p == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    return StorageHelper::addCrcAndWriteBuffer(file, crc, buffer, p);
}

bool TvaDvbLocator::read(unsigned tag, unsigned length, const unsigned char* value, const unsigned short tags[6]) {
    if (value == nullptr) return false;
    // These tags have no marker in front, so they are shifted by one against those of save: the
    // start is index 4 here and index 5 there.
    for (int i = 0; i < 6; ++i) {
        if (tag != tags[i]) continue;
        if (i == 4) {
            if (length != 5) return false;
            // Two bytes and then three, high byte first, give DateTime's two numbers.
            m_start = DateTime(static_cast<unsigned short>(value[0] << 8 | value[1]),
                               static_cast<unsigned>(value[2] << 16 | value[3] << 8 | value[4]));
            return true;
        }
        if (length != 2) return false;
        int v = value[0] << 8 | value[1];
        switch (i) {
        case 0: m_originalNetworkId = v == 0xFFFF ? -1 : v; break;
        case 1: m_transportStreamId = v == 0xFFFF ? -1 : v; break;
        case 2: m_serviceId = v == 0xFFFF ? -1 : v; break;
        // Unlike the three ids above, 0xFFFF is kept as 65535, since an event id uses 0 for none.
        case 3: m_eventId = v; break;
        default: m_duration = static_cast<unsigned>(v); break;
        }
        return true;
    }
    return false;
}

bool TvaDvbLocatorReader::read(const char* text, unsigned& originalNetworkId, unsigned& transportStreamId, unsigned& serviceId,
                               unsigned& eventId) const {
    TvaDvbLocator locator;
    // Stricter than the parser: a locator without a transport stream id parses but is refused
    // here. The outputs are written after this test, so they keep their values on failure.
    if (!locator.initialise(text) || locator.originalNetworkId() < 0 || locator.transportStreamId() < 0 || locator.serviceId() < 0) return false;
    originalNetworkId = static_cast<unsigned>(locator.originalNetworkId());
    transportStreamId = static_cast<unsigned>(locator.transportStreamId());
    serviceId = static_cast<unsigned>(locator.serviceId());
    eventId = static_cast<unsigned>(locator.eventId());
    return true;
}
