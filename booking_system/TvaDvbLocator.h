// TvaDvbLocator: a TV-Anytime DVB locator, the place and time of one broadcast event, in its text
// form "dvb://onid.[tsid].sid[;eventid|;;tvaid]@YYYY-MM-DDThh:mm[:ss]Z--PThhHmmM[ssS]" and the
// binary form of the booking files. Ids are -1 when not given (a transport stream id of -1 matches
// any); an event id of 0 means none. Copied by value.
#ifndef BOOKING_SYSTEM_TVADVBLOCATOR_H
#define BOOKING_SYSTEM_TVADVBLOCATOR_H

#include "ivra/AnyDvbLocatorReader.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class TvaDvbLocator {
public:
    enum : unsigned { BINARY_SIZE = 43, MAXIMUM_FIELD = 9 };
    // The results of the field readers.
    enum FieldResult { FIELD_OK = 0, FIELD_FAILED = 1, FIELD_EMPTY = 2 };

    TvaDvbLocator();
    TvaDvbLocator(int originalNetworkId, int transportStreamId, int serviceId, int eventId, int tvaId, const DateTime& start,
                  unsigned duration);
    virtual ~TvaDvbLocator() {}
    TvaDvbLocator(const TvaDvbLocator&) = default;
    TvaDvbLocator& operator=(const TvaDvbLocator&) = default;

    // Parses a locator text into the fields; false when it does not parse (the fields are then
    // partly set).
    virtual bool initialise(const char* text);
    // The text form; whole hours of the duration, days included.
    UString asURL() const;

    void getDvbServiceTriple(int& originalNetworkId, int& transportStreamId, int& serviceId) const;
    int originalNetworkId() const { return m_originalNetworkId; }
    int transportStreamId() const { return m_transportStreamId; }
    int serviceId() const { return m_serviceId; }
    int eventId() const { return m_eventId; }
    int getEitEventId() const { return m_eventId; }
    int getTvaId() const { return m_tvaId; }
    void getTimeDetails(DateTime& start, unsigned& duration) const;
    const DateTime& startTime() const { return m_start; }
    unsigned duration() const { return m_duration; }
    DateTime endTime() const { return DateTime(m_start.cTime32() + m_duration); }

    bool isEndEarlierThan(const DateTime& time) const { return endTime() < time; }
    bool isStartLaterThan(const DateTime& time) const { return m_start > time; }
    bool isMatchingLocation(int originalNetworkId, int transportStreamId, int serviceId, int eventId) const;
    bool operator==(const TvaDvbLocator& other) const;
    bool operator!=(const TvaDvbLocator& other) const { return !(*this == other); }
    bool operator<(const TvaDvbLocator& other) const { return m_start < other.m_start; }

    // Writes the binary form (a marker record, the four ids, the start and the duration under the
    // seven tags, in that order) through a buffer of at least 43 bytes, continuing the CRC; the
    // write's result.
    ZAZ_FsError save(ZAZ_FsHandle file, unsigned char* buffer, unsigned bufferSize, const unsigned short tags[7],
                     unsigned long& crc) const;
    // Takes one record of the binary form when its tag is one of the six field tags (original
    // network id, transport stream id, service id, event id, start, duration) and its length
    // fits; false otherwise.
    bool read(unsigned tag, unsigned length, const unsigned char* value, const unsigned short tags[6]);

protected:
    // The parsing steps, for derived locators; the cursor moves past what they read.
    bool parseDvbTriple(const char* delimiters, const char*& cursor);
    bool parseIdentifierSection(const char*& cursor, const char* delimiters);
    bool parseTimeDurationSection(const char*& cursor);
    bool parseStartTime(const char*& cursor);
    bool parseDuration(const char*& cursor);
    // Copies up to nine characters until one of the delimiters (consumed; `delimiter` tells which,
    // 0 at the end of the text) and converts them.
    static FieldResult extractNextHex(const char*& cursor, const char* delimiters, int& value, bool endAllowed, char* delimiter = nullptr);
    static FieldResult extractNextDecimal(const char*& cursor, const char* delimiters, int& value, bool endAllowed,
                                          char* delimiter = nullptr);
    static FieldResult extractNextValue(const char*& cursor, const char* delimiters, bool hex, int& value, bool endAllowed,
                                        char* delimiter);

    int m_originalNetworkId;
    int m_transportStreamId;
    int m_serviceId;
    int m_eventId;
    int m_tvaId;
    DateTime m_start;
    unsigned m_duration;
};

// The control task's reading of a locator's service and event.
class TvaDvbLocatorReader : public AnyDvbLocatorReader {
public:
    bool read(const char* text, unsigned& originalNetworkId, unsigned& transportStreamId, unsigned& serviceId, unsigned& eventId) const override;
};

#endif
