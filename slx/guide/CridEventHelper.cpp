/*
 * Derives the identifiers of one event from its record and the ids of its service. The constructor
 * does all the work in a fixed order: the authority comes first because relative CRIDs are
 * completed with it, and the locator comes before the programme CRID because it stands in when the
 * record has none. The static helpers keep no state, and the accessors read what the constructor
 * stored.
 */
#include "slx/guide/CridEventHelper.h"

#include "slx/acquisition/CridAuthority.h"
#include "slx/guide/EITEventRecord.h"
#include "utilities/DateTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char CRID_SCHEME[] = "crid://";
// Must equal the length of CRID_SCHEME without its terminator, as makeCrid compares just that many
// characters.
const unsigned CRID_SCHEME_LENGTH = 7;

std::string text(const UString& s) { return std::string(s.charArray(), s.byteLength()); }

UString fromText(const std::string& s) { return UString(s.data(), static_cast<unsigned>(s.size())); }

}  // namespace

CridEventHelper::CridEventHelper(const EITEventRecord& record, unsigned onid, unsigned tsid, unsigned sid) {
    getAuthority(m_authority, onid, sid);
    const EITEventTimeRange& range = record.timeRange();
    buildDvbLocator(m_dvbLocator, onid, tsid, sid, record.eventId(), range.cStartTime(), range.duration());
    getProgrammeCrid(m_programmeCrid, m_authority, record, m_dvbLocator);
    ArrayOfContentIdentifier entries;
    record.descriptors().contentIdentifiers(entries);
    std::string authority = text(m_authority);
    for (const ContentIdentifier& entry : entries) {
        // Programme entries are passed over because getProgrammeCrid has already dealt with them.
        if (entry.type != SERIES_CRID && entry.type != RECOMMENDATION_CRID) continue;
        UString crid;
        makeCrid(crid, authority.c_str(), text(entry.crid).c_str());
        (entry.type == SERIES_CRID ? m_seriesCrids : m_recommendationCrids).push_back(crid);
    }
}

// A CRID ending in /EP1#2 comes back ending in /EP1.
UString CridEventHelper::programmeCridWithoutImi() const {
    std::string crid = text(m_programmeCrid);
    std::string::size_type hash = crid.find('#');
    return hash == std::string::npos ? m_programmeCrid : fromText(crid.substr(0, hash));
}

bool CridEventHelper::isSplitEvent() const { return text(m_programmeCrid).find('#') != std::string::npos; }

// The authority is written in both cases, so a caller that ignores the result, as the constructor
// does, still gets the fallback.
bool CridEventHelper::getAuthority(UString& authority, unsigned onid, unsigned sid) {
    UString found;
    if (CridAuthority::getAuthority(found, onid, sid)) {
        authority = found;
        return true;
    }
    authority = CridAuthority::fallbackAuthority();
    return false;
}

void CridEventHelper::makeCrid(UString& out, const char* authority, const char* crid) {
    if (std::strncmp(crid, CRID_SCHEME, CRID_SCHEME_LENGTH) == 0) {
        out = UString(crid);
        return;
    }
    out = UString(CRID_SCHEME);
    out.append(authority);
    out.append(crid);
}

void CridEventHelper::getProgrammeCrid(UString& out, const UString& authority, const EITEventRecord& record, const UString& locator) {
    ArrayOfContentIdentifier entries;
    record.descriptors().contentIdentifiers(entries);
    for (const ContentIdentifier& entry : entries) {
        if (entry.type == PROGRAMME_CRID) {
            makeCrid(out, text(authority).c_str(), text(entry.crid).c_str());
            return;
        }
    }
    out = UString(CRID_SCHEME);
    if (authority.empty()) {
        out.append(CridAuthority::fallbackAuthority());
        out.append("/programme/");
    } else {
        out.append(authority);
        out.append("/");
    }
    out.append(locator);
}

void CridEventHelper::buildDvbLocator(UString& out, unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, unsigned startSeconds,
                                      unsigned durationSeconds) {
    // Event id 0 leaves this part empty. Otherwise a semicolon, four digits and the terminator
    // take six of the eight bytes.
    char eventPart[8] = "";
    if (eventId != 0) std::snprintf(eventPart, sizeof eventPart, ";%04X", eventId & 0xFFFFu);
    DateTime start(startSeconds);
    char buffer[128];
    // DateTime counts months and days from 0, hence the added 1. The masks hold each id to four
    // digits, and a duration of 5400 seconds is written PT01H30M00S.
    std::snprintf(buffer, sizeof buffer, "dvb://%04X.%04X.%04X%s@%i-%02i-%02iT%02i:%02i:%02iZ--PT%02uH%02uM%02uS", onid & 0xFFFFu,
                  tsid & 0xFFFFu, sid & 0xFFFFu, eventPart, static_cast<int>(start.year()), static_cast<int>(start.month()) + 1,
                  static_cast<int>(start.day()) + 1, static_cast<int>(start.hour()), static_cast<int>(start.minutes()),
                  static_cast<int>(start.seconds()), durationSeconds / 3600, durationSeconds / 60 % 60, durationSeconds % 60);
    out = UString(buffer);
}
