// TV-Anytime locators: the text grammar as a table of accepted and refused texts with the fields
// they give and the text asURL writes back; the carousel form's prefix and carousel section;
// equality and the binary form.
#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TvaDvbLocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tvalocatortest {

// Checks two locator classes by parsing texts into fresh objects and comparing their getters with
// table columns or hand-built values. Plain locators also go the other way: asURL output is parsed
// again, and a buffer of tagged records is read into an empty locator whose text must match the
// source. The tests share just the constant start time and their tables, so they can run in any
// order. A refused row ends after the result of initialise is compared; its other columns are
// fillers.
struct ParseCase {
    const char* text;
    bool accepted;
    // Ids left out of the text have fixed results: -1 for tsid and tvaId, 0 for eventId.
    int onid, tsid, sid, eventId, tvaId;
    unsigned start;  // seconds since 1970
    unsigned duration;
    const char* url;  // asURL of the result; null: not checked
};

// 2014-03-05T20:00:00Z: 16134 days of 86400 seconds, plus 72000 for 20 hours.
const unsigned MARCH_5_2014_20H = 1394049600;

// Hex digits are read in either case and written in upper case, with the event id padded to four
// digits, so d3f returns as 0D3F. Seconds may be missing from the time, and PT1:30 means 5400
// seconds. Text after the final S is ignored. Without an event id the text needs at least a bare
// @, which gives start and duration 0. February 29 is refused for 2014 but accepted for the leap
// year 2016.
const ParseCase PARSE_CASES[] = {
    {"dvb://233a.1004.1044@2014-03-05T20:00:00Z--PT01H30M00S", true, 0x233A, 0x1004, 0x1044, 0, -1, MARCH_5_2014_20H, 5400,
     "dvb://233A.1004.1044@2014-03-05T20:00:00Z--PT01H30M00S"},
    {"dvb://233a..1044;d3f@2014-03-05T20:00Z--PT00H45M", true, 0x233A, -1, 0x1044, 0xD3F, -1, MARCH_5_2014_20H, 2700,
     "dvb://233A..1044;0D3F@2014-03-05T20:00:00Z--PT00H45M00S"},
    {"dvb://233a.1004.1044;d3f", true, 0x233A, 0x1004, 0x1044, 0xD3F, -1, 0, 0, "dvb://233A.1004.1044;0D3F@1970-01-01T00:00:00Z--PT00H00M00S"},
    {"dvb://233a.1004.1044;;7@2014-03-05T20:00:00Z--PT1:30", true, 0x233A, 0x1004, 0x1044, 0, 7, MARCH_5_2014_20H, 5400, nullptr},
    {"dvb://233a.1004.1044@", true, 0x233A, 0x1004, 0x1044, 0, -1, 0, 0, nullptr},
    {"dvb://233A.1004.1044@2014-03-05T20:00:00Z--PT01H30M15Sjunk", true, 0x233A, 0x1004, 0x1044, 0, -1, MARCH_5_2014_20H, 5415, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T20:00:00Z--PT25H00M00S", true, 0x233A, 0x1004, 0x1044, 0, -1, MARCH_5_2014_20H, 90000,
     "dvb://233A.1004.1044@2014-03-05T20:00:00Z--PT25H00M00S"},
    {"dvb://233a.1004.1044", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvc://233a.1004.1044@", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://.1004.1044@", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044;@2014-03-05T20:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1234567890@", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044;;7", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T20:00:00Z", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T20:00:00Z--PT01H", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.10g4@", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    // Calendar fields out of range.
    {"dvb://233a.1004.1044@2014-13-05T20:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-00-05T20:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-02-29T20:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-32T20:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T24:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T20:60:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T20:00:60Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2014-03-05T-1:00:00Z--PT01H30M00S", false, 0, 0, 0, 0, 0, 0, 0, nullptr},
    {"dvb://233a.1004.1044@2016-02-29T20:00:00Z--PT01H30M00S", true, 0x233A, 0x1004, 0x1044, 0, -1, 1456776000, 5400, nullptr},
};

TEST(TvaDvbLocator, ParsesTheTableOfTextsAndWritesThemBack) {
    for (const ParseCase& c : PARSE_CASES) {
        SCOPED_TRACE(c.text);
        TvaDvbLocator l;
        // An ASSERT leaves the whole test, so a wrong verdict here also skips the rows after it.
        ASSERT_EQ(c.accepted, l.initialise(c.text));
        if (!c.accepted) continue;
        EXPECT_EQ(c.onid, l.originalNetworkId());
        EXPECT_EQ(c.tsid, l.transportStreamId());
        EXPECT_EQ(c.sid, l.serviceId());
        EXPECT_EQ(c.eventId, l.eventId());
        EXPECT_EQ(c.tvaId, l.getTvaId());
        EXPECT_EQ(c.start, l.startTime().cTime32());
        EXPECT_EQ(c.duration, l.duration());
        if (c.url != nullptr) {
            EXPECT_STREQ(c.url, l.asURL().charArray());
            TvaDvbLocator again;
            ASSERT_TRUE(again.initialise(l.asURL().charArray()));
            // Durations are compared on their own because equality does not look at them: locators
            // of 60 and 90 seconds can be equal.
            EXPECT_EQ(l.duration(), again.duration());
            EXPECT_TRUE(again == l);
        }
    }
}

TEST(TvaDvbLocator, ADurationOfMoreThanADayKeepsItsWholeHours) {
    // 90061 seconds is 25 hours, 1 minute and 1 second; the hours run past 24 instead of carrying
    // into a day field.
    TvaDvbLocator l(0x233A, 0x1004, 0x1044, 0, -1, DateTime(MARCH_5_2014_20H), 25 * 3600 + 61);
    EXPECT_STREQ("dvb://233A.1004.1044@2014-03-05T20:00:00Z--PT25H01M01S", l.asURL().charArray());
    TvaDvbLocator back;
    ASSERT_TRUE(back.initialise(l.asURL().charArray()));
    EXPECT_EQ(25u * 3600 + 61, back.duration());
}

TEST(TvaDvbLocator, EqualityFollowsEventIdsOrStartTimes) {
    DateTime t(MARCH_5_2014_20H), later(MARCH_5_2014_20H + 60);
    // Two non-zero event ids decide alone: 8 and 8 match although the starts differ by 60 seconds,
    // 8 and 9 do not at the same start. If one id is 0, the start times decide. A transport stream
    // of -1 matches 77, whereas 5 does not, and differing networks are never equal here.
    struct Case {
        TvaDvbLocator a, b;
        bool equal;
    } cases[] = {
        {TvaDvbLocator(1, 2, 3, 0, -1, t, 60), TvaDvbLocator(1, 2, 3, 9, -1, t, 90), true},
        {TvaDvbLocator(1, 2, 3, 0, -1, t, 60), TvaDvbLocator(1, 2, 3, 9, -1, later, 60), false},
        {TvaDvbLocator(1, 2, 3, 8, -1, t, 60), TvaDvbLocator(1, 2, 3, 9, -1, t, 60), false},
        {TvaDvbLocator(1, 2, 3, 8, -1, t, 60), TvaDvbLocator(1, 2, 3, 8, -1, later, 60), true},
        {TvaDvbLocator(1, -1, 3, 8, -1, t, 60), TvaDvbLocator(1, 77, 3, 8, -1, t, 60), true},
        {TvaDvbLocator(1, 5, 3, 8, -1, t, 60), TvaDvbLocator(1, 77, 3, 8, -1, t, 60), false},
        {TvaDvbLocator(1, 2, 3, 8, -1, t, 60), TvaDvbLocator(4, 2, 3, 8, -1, t, 60), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.asURL().charArray() << " / " << c.b.asURL().charArray();
        // The wildcard stream and the zero event id stand on the left in the table, so the swapped
        // comparison proves they work from the right too.
        EXPECT_EQ(c.equal, c.b == c.a);
    }
    TvaDvbLocator any(1, -1, 3, 8, -1, t, 60);
    EXPECT_TRUE(any.isMatchingLocation(1, 99, 3, 8));
    EXPECT_FALSE(any.isMatchingLocation(1, 99, 3, 7));
    // The end is start plus 60 seconds and the comparison is strict: a limit of 61 is later than
    // the end, a limit of 60 is not.
    EXPECT_TRUE(any.isEndEarlierThan(DateTime(MARCH_5_2014_20H + 61)));
    EXPECT_FALSE(any.isEndEarlierThan(DateTime(MARCH_5_2014_20H + 60)));
}

TEST(TvaDvbLocator, BinaryFormRoundTrips) {
    // The odd 17 seconds show that the start keeps its seconds, and the -1 stream that a missing
    // id survives storage.
    TvaDvbLocator l(0x233A, -1, 0x1044, 0xD3F, -1, DateTime(MARCH_5_2014_20H + 17), 2700);
    // The first tag marks the enclosing empty record; the other six belong to the fields, in the
    // order they are written below, which is why read receives tags + 1.
    const unsigned short tags[7] = {14, 15, 16, 17, 18, 19, 20};
    unsigned char buffer[TvaDvbLocator::BINARY_SIZE];
    unsigned char* end = buffer + sizeof buffer;
    unsigned char* p = StorageHelper::addEmptyRecord(buffer, end, tags[0]);
    p = StorageHelper::addToBuffer(p, end, tags[1], static_cast<uint16_t>(l.originalNetworkId()));
    // -1 becomes 0xFFFF in 16 bits, and reading must turn it back into a missing stream for the
    // final texts to agree.
    p = StorageHelper::addToBuffer(p, end, tags[2], static_cast<uint16_t>(l.transportStreamId()));
    p = StorageHelper::addToBuffer(p, end, tags[3], static_cast<uint16_t>(l.serviceId()));
    p = StorageHelper::addToBuffer(p, end, tags[4], static_cast<uint16_t>(l.eventId()));
    p = StorageHelper::addToBuffer(p, end, tags[5], l.startTime());
    // The duration is stored in 16 bits, so the value chosen must stay below 65536; 2700 does.
    p = StorageHelper::addToBuffer(p, end, tags[6], static_cast<uint16_t>(l.duration()));
    // The records must fill BINARY_SIZE exactly, since the loop below walks up to end and would
    // otherwise parse unwritten bytes.
    ASSERT_EQ(end, p);
    TvaDvbLocator back;
    // Steps over the 4-byte header of the empty record to the first field.
    const unsigned char* q = buffer + 4;
    while (q < end) {
        // Tag and length are two bytes each, high byte first: 00 0F 00 02 is tag 15 with 2 bytes
        // of data, so q moves on by 6.
        unsigned tag = static_cast<unsigned>(q[0] << 8 | q[1]), length = static_cast<unsigned>(q[2] << 8 | q[3]);
        EXPECT_TRUE(back.read(tag, length, q + 4, tags + 1));
        q += 4 + length;
    }
    // A tag outside the six given is reported as not taken.
    EXPECT_FALSE(back.read(99, 2, buffer, tags + 1));
    EXPECT_STREQ(l.asURL().charArray(), back.asURL().charArray());
}

struct CarouselCase {
    const char* text;
    bool accepted;
    int priorityAdjustment;
    bool carousel;
    uint32_t carouselId;
    const char* path;
    int eventId;
    unsigned duration;
};

// A prefix of 2 is kept as the adjustment, while 7 is accepted but yields 0. The carousel id is
// hexadecimal, so $12 is 0x12, and a missing path becomes "/". In /x/y@z@2014 the last @ starts
// the time, leaving "/x/y@z" as the path. A carousel section also makes a text without event id or
// @ acceptable. A non-numeric prefix or a $ without an id is refused.
const CarouselCase CAROUSEL_CASES[] = {
    {"2=dvb://233a.1004.1044;d3f@2014-03-05T20:00Z--PT00H45M", true, 2, false, CarouselDvbLocator::NO_CAROUSEL_ID, "", 0xD3F, 2700},
    {"7=dvb://233a.1004.1044;d3f@2014-03-05T20:00Z--PT00H45M", true, 0, false, CarouselDvbLocator::NO_CAROUSEL_ID, "", 0xD3F, 2700},
    {"dvb://233a.1004.1044$12@2014-03-05T20:00Z--PT00H45M", true, 0, true, 0x12, "/", 0, 2700},
    {"dvb://233a.1004.1044;d3f$ab/x/y@z@2014-03-05T20:00Z--PT00H45M", true, 0, true, 0xAB, "/x/y@z", 0xD3F, 2700},
    {"dvb://233a.1004.1044$ab/apps", true, 0, true, 0xAB, "/apps", 0, 0},
    {"x=dvb://233a.1004.1044;d3f", false, 0, false, 0, "", 0, 0},
    {"dvb://233a.1004.1044$@2014-03-05T20:00Z--PT00H45M", false, 0, false, 0, "", 0, 0},
};

TEST(CarouselDvbLocator, ParsesPriorityPrefixAndCarouselSection) {
    for (const CarouselCase& c : CAROUSEL_CASES) {
        SCOPED_TRACE(c.text);
        CarouselDvbLocator l;
        ASSERT_EQ(c.accepted, l.initialise(c.text));
        if (!c.accepted) continue;
        EXPECT_EQ(c.priorityAdjustment, l.priorityAdjustment());
        EXPECT_EQ(c.carousel, l.isCarousel());
        EXPECT_EQ(c.carouselId, l.carouselId());
        EXPECT_STREQ(c.path, l.subtreePath().charArray());
        EXPECT_EQ(c.eventId, l.eventId());
        EXPECT_EQ(c.duration, l.duration());
        // The accepted rows share this service, so it needs no column; it shows that prefix and
        // carousel section leave the ids intact.
        EXPECT_EQ(0x1044, l.serviceId());
    }
}

}  // namespace tvalocatortest
