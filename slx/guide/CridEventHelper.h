// CridEventHelper: the TV-Anytime identifiers of one event, derived once from its record and its
// service: the programme CRID, the series and recommendation CRIDs (content identifier entries
// of types 0x31, 0x32 and 0x33, made absolute with the service's default authority) and the DVB
// locator of the event. An event without a programme CRID gets one made of its locator.
#ifndef SLX_GUIDE_CRIDEVENTHELPER_H
#define SLX_GUIDE_CRIDEVENTHELPER_H

#include "slx/guide/ArrayOfUString.h"
#include "utilities/UString.h"

class EITEventRecord;

class CridEventHelper {
public:
    enum : unsigned { PROGRAMME_CRID = 0x31, SERIES_CRID = 0x32, RECOMMENDATION_CRID = 0x33 };

    CridEventHelper(const EITEventRecord& record, unsigned onid, unsigned tsid, unsigned sid);

    const UString& authority() const { return m_authority; }
    const UString& programmeCrid() const { return m_programmeCrid; }
    // The programme CRID cut before its first "#" (the whole CRID without one).
    UString programmeCridWithoutImi() const;
    // The programme CRID holds an instance part ("#").
    bool isSplitEvent() const;
    const UString& dvbLocator() const { return m_dvbLocator; }
    const ArrayOfUString& getSeriesCrids() const { return m_seriesCrids; }
    const ArrayOfUString& getRecommendedCrids() const { return m_recommendationCrids; }

    // The service's default authority through the installed look-up (the control task); false,
    // with the configured fallback authority, when there is none.
    static bool getAuthority(UString& authority, unsigned onid, unsigned sid);
    // A CRID beginning with "crid://" unchanged; any other "crid://" + authority + crid.
    static void makeCrid(UString& out, const char* authority, const char* crid);
    // The first programme entry made absolute; else "crid://" + authority + "/" + locator, or,
    // without an authority, the fallback programme prefix + locator.
    static void getProgrammeCrid(UString& out, const UString& authority, const EITEventRecord& record, const UString& locator);
    // "dvb://onid.tsid.sid[;eid]@start--PThhHmmMssS": ids in upper-case hexadecimal, the start
    // in UTC, the duration with its whole hours (an event of 25 hours reads PT25H00M00S).
    static void buildDvbLocator(UString& out, unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, unsigned startSeconds,
                                unsigned durationSeconds);

private:
    UString m_authority;
    UString m_dvbLocator;
    UString m_programmeCrid;
    ArrayOfUString m_seriesCrids;
    ArrayOfUString m_recommendationCrids;
};

#endif
