// The API's event records: names and texts, the component matchers, guidance by language, the
// CRIDs and the DVB locator (against one built by python's datetime), the preferred service
// name and the list's shared empty event.
#include "slx/acquisition/CridAuthority.h"
#include "slx/guide/CridEventHelper.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"
#include "slx/tables/SDT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace serviceeventtest {

namespace {

using testsection::operator+;
using eitwriter::Bytes;

// The locator prints each id as four hex digits, so these constants appear as 233A.1004.10C0 in
// the expected strings below. Changing one means changing those literals too.
const unsigned ONID = 0x233A, TSID = 0x1004, SID = 0x10C0;
// 2013-03-05 20:00:00 UTC.
const unsigned START = 1362513600u;

// Builds the event under test in two steps: the descriptors are copied into an event record, and
// the ServiceEvent is made from that record and the three ids above. The defaults give event
// 0x12AB, starting at START and lasting 5400 seconds (PT01H30M00S in a locator), with no SDT and
// no preferred languages. The event id is cut to its low 16 bits.
ServiceEvent eventOf(const Bytes& descriptors, unsigned eventId = 0x12AB, unsigned start = START, unsigned duration = 5400,
                     const SDT* sdt = nullptr, const ArrayOfLanguageCode& languages = ArrayOfLanguageCode()) {
    EITEventKey key(static_cast<unsigned short>(eventId), EITEventTimeRange(DateTime(start), duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    Bytes loop = testsection::loop(descriptors);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function must
    // return an event. A failed copy is reported and the event is still built.
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(ONID, TSID, SID, 0), record, 13, sdt, languages);
}

// The length is passed explicitly, so a zero byte inside the string is kept and shows up in a
// comparison instead of cutting the text short.
std::string text(const UString& s) { return std::string(s.charArray(), s.byteLength()); }

// The locator as python's datetime writes its parts.
std::string pythonLocator(unsigned start, unsigned duration, unsigned eventId) {
    char command[512];
    // The text is formatted twice: snprintf fills the %u fields and turns each %% into one %,
    // which Python's own formatting then uses. eventId is passed twice, as the value to print and
    // as the condition, so zero gives no ";" part. Hours are s // 3600 without wrapping at a day:
    // 90000 seconds print as PT25H00M00S. The shell's double quotes enclose the script, so its
    // strings need single ones.
    std::snprintf(command, sizeof command,
                  "/usr/bin/python3 -c \"import datetime as d; t=d.datetime.fromtimestamp(%u, d.timezone.utc); s=%u; "
                  "e=';%%04X' %% %u if %u else ''; print('dvb://%%04X.%%04X.%%04X%%s@%%s--PT%%02dH%%02dM%%02dS' %% (%u, %u, %u, e, "
                  "t.strftime('%%Y-%%m-%%dT%%H:%%M:%%SZ'), s // 3600, s // 60 %% 60, s %% 60), end='')\"",
                  start, duration, eventId, eventId, ONID, TSID, SID);
    FILE* pipe = popen(command, "r");
    // If Python cannot be started the result is empty, which differs from a real locator and fails
    // the comparison.
    if (pipe == nullptr) return std::string();
    char buffer[256] = "";
    size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    // The byte count sets the length. The script prints with end='', so there is no newline to
    // strip before comparing.
    return std::string(buffer, n);
}

TEST(ServiceEvent, LocatorMatchesPythonsDatetimeAndKeepsWholeHours) {
    // The rows cover an event id of 0, which drops the ";" part, a start with odd seconds, and
    // durations longer than a day, which stay in hours: 100 * 3600 + 61 seconds become
    // PT100H01M01S.
    struct Case {
        unsigned start, duration, eventId;
        const char* expected;
    } cases[] = {
        {START, 5400, 0x12AB, "dvb://233A.1004.10C0;12AB@2013-03-05T20:00:00Z--PT01H30M00S"},
        {START, 5400, 0, "dvb://233A.1004.10C0@2013-03-05T20:00:00Z--PT01H30M00S"},
        {START + 59, 25 * 3600, 1, "dvb://233A.1004.10C0;0001@2013-03-05T20:00:59Z--PT25H00M00S"},
        {1548115200u, 100 * 3600 + 61, 0xFFFF, "dvb://233A.1004.10C0;FFFF@2019-01-22T00:00:00Z--PT100H01M01S"},
    };
    for (const Case& c : cases) {
        ServiceEvent e = eventOf(eitwriter::shortEvent("eng", "N", "T"), c.eventId, c.start, c.duration);
        // The literal fixes the exact format, and the Python result checks the same value by a
        // separate calculation, so a mistake in one expected value does not go unnoticed.
        EXPECT_EQ(c.expected, text(e.dvbLocation()));
        EXPECT_EQ(pythonLocator(c.start, c.duration, c.eventId), text(e.dvbLocation()));
    }
}

TEST(ServiceEvent, CridsFromContentIdentifiersAndTheAuthority) {
    struct Case {
        Bytes descriptors;
        const char* programme;
        // Null means the same text as programme.
        const char* withoutImi;
        bool split;
    } cases[] = {
        {eitwriter::contentIdentifier(0x31, "/ABC123"), "crid://guide.invalid/abc123", "crid://guide.invalid/abc123", false},
        {eitwriter::contentIdentifier(0x31, "crid://other.tv/x"), "crid://other.tv/x", "crid://other.tv/x", false},
        {eitwriter::contentIdentifier(0x31, "/p1#2"), "crid://guide.invalid/p1#2", "crid://guide.invalid/p1", true},
        {Bytes(), "crid://guide.invalid/dvb://233A.1004.10C0;12AB@2013-03-05T20:00:00Z--PT01H30M00S", nullptr, false},
    };
    for (const Case& c : cases) {
        ServiceEvent e = eventOf(c.descriptors);
        EXPECT_EQ(c.programme, text(e.programCrid()));
        EXPECT_EQ(c.withoutImi != nullptr ? c.withoutImi : c.programme, text(e.programCridWithoutImi()));
        EXPECT_EQ(c.split, e.isSplitEvent());
    }

    // With a known authority, the series and recommendation entries follow it, in order.
    class Authority : public AnyCridAuthoritySource {
    public:
        // Answers only for this exact pair of ids, so a caller that swapped or mixed them up would
        // get no authority and the expected CRIDs would not match.
        bool getAuthority(UString& authority, unsigned onid, unsigned sid) override {
            if (onid != ONID || sid != SID) return false;
            authority = UString("bbc.co.uk");
            return true;
        }
    } authority;
    // install returns the source it replaces, which is kept so that it can be put back after the
    // checks.
    AnyCridAuthoritySource* before = CridAuthority::install(&authority);
    // There is no 0x31 entry here, so the programme CRID still comes from the locator. The two
    // 0x32 entries are the series and the 0x33 entry is the recommendation.
    ServiceEvent e = eventOf(eitwriter::contentIdentifier(0x32, "/s1") + eitwriter::contentIdentifier(0x33, "/r1") +
                             eitwriter::contentIdentifier(0x32, "crid://x.tv/s2"));
    EXPECT_EQ("crid://bbc.co.uk/dvb://233A.1004.10C0;12AB@2013-03-05T20:00:00Z--PT01H30M00S", text(e.programCrid()));
    ArrayOfUString series, recommended;
    e.getSeriesCrids(series);
    e.getRecommendCrids(recommended);
    ASSERT_EQ(2u, series.size());
    EXPECT_EQ("crid://bbc.co.uk/s1", text(series[0]));
    EXPECT_EQ("crid://x.tv/s2", text(series[1]));
    ASSERT_EQ(1u, recommended.size());
    EXPECT_EQ("crid://bbc.co.uk/r1", text(recommended[0]));
    EXPECT_TRUE(e.isPartOfSeries() && e.hasRecommendation());
    ServiceEvent copy(e);
    EXPECT_EQ(text(e.programCrid()), text(copy.programCrid()));
    CridAuthority::install(before);

    // The fallback authority is a setting.
    CridAuthority::setFallbackAuthority(UString("receiver.example"));
    // The helper is called directly with an empty authority and a blank record. The result is then
    // the fallback authority, the segment "programme/" and the locator; the ServiceEvent results
    // above have no such segment.
    EXPECT_EQ("crid://receiver.example/programme/x", [] {
        UString out;
        UString locator("x");
        EITEventRecord record;
        CridEventHelper::getProgrammeCrid(out, UString(), record, locator);
        return text(out);
    }());
    // The fallback is static and shared by the whole test program, so the default is put back for
    // the tests that follow.
    CridAuthority::setFallbackAuthority(UString(CridAuthority::DEFAULT_FALLBACK));
}

TEST(ServiceEvent, ComponentMatchers) {
    // The content value and the type decide together: type 0x10 is HD under content 1 and 5 but
    // subtitles under content 3. The rows sit on the edges of the accepted ranges, such as 0x08
    // and 0x11 just outside the HD types of content 1, or 0x15 just after the first subtitle
    // group.
    struct Case {
        unsigned content, type;
        bool hd, ad, subtitles;
    } cases[] = {
        {1, 0x08, false, false, false}, {1, 0x09, true, false, false},  {1, 0x10, true, false, false}, {1, 0x11, false, false, false},
        {5, 0x0B, true, false, false},  {5, 0x0C, true, false, false},  {5, 0x0D, false, false, false}, {5, 0x0F, true, false, false},
        {5, 0x10, true, false, false},  {2, 0x40, false, true, false},  {2, 0x47, false, true, false}, {2, 0x48, false, true, false},
        {2, 0x41, false, false, false}, {3, 0x10, false, false, true},  {3, 0x14, false, false, true}, {3, 0x15, false, false, false},
        {3, 0x20, false, false, true},  {3, 0x24, false, false, true},  {3, 0x25, false, false, false},
    };
    for (const Case& c : cases) {
        ServiceEvent e = eventOf(eitwriter::component(c.content, c.type, 1, "eng"));
        // Every row checks the three answers, so a component that matches one must not match
        // another. The failure text prints decimal numbers: 5/11 is content 5, type 0x0B.
        EXPECT_EQ(c.hd, e.hdVideo()) << c.content << "/" << c.type;
        EXPECT_EQ(c.ad, e.audioDescription()) << c.content << "/" << c.type;
        EXPECT_EQ(c.subtitles, e.dvbSubtitles()) << c.content << "/" << c.type;
    }
    // The first matching component counts, wherever it stands.
    EXPECT_TRUE(eventOf(eitwriter::component(5, 0x0D, 1, "eng") + eitwriter::component(5, 0x0C, 2, "eng")).hdVideo());
}

TEST(ServiceEvent, NamesTextsAndTheEmptyEvent) {
    // 0x8A is the broadcast's carriage return.
    ServiceEvent e = eventOf(eitwriter::shortEvent("eng", "Two\x8AWords", "line\x8Anext") + eitwriter::content(0x14, 3) +
                             eitwriter::parentalRating("GBR", 9));
    EXPECT_TRUE(e.valid());
    // The same 0x8A byte becomes a space in the name but a carriage return in the description.
    EXPECT_EQ("Two Words", text(e.name()));
    EXPECT_EQ("line\rnext", text(e.description()));
    // The genre byte fills the high half and the user byte the low half: 0x14 and 3 give 0x1403.
    // smartSign returns that user byte alone.
    EXPECT_EQ(0x1403u, e.rawGenre());
    EXPECT_EQ(3u, e.smartSign());
    EXPECT_EQ(START, e.startTime().cTime32());
    EXPECT_EQ(START + 5400, e.endTime().cTime32());

    ServiceEvent none;
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(0u, none.id());
    EXPECT_TRUE(none.name().empty());
    // 255 is the answer when there is no rating.
    EXPECT_EQ(255u, none.parentalRating(0, false));
    EXPECT_TRUE(none.programCrid().empty());
    EXPECT_TRUE(none.dvbLocation().empty());
    EXPECT_FALSE(none.hdVideo());

    ServiceEventList list;
    // An index with no event gives a pointer to an invalid event, not null, so the result can be
    // used without a null check.
    EXPECT_FALSE(list.getEvent(0)->valid());
    list.setEventList(new ServiceEvent[2]{e, e}, 2);
    EXPECT_TRUE(list.getEvent(1)->valid());
    const ServiceEvent* past = list.getEvent(2);
    EXPECT_FALSE(past->valid());
    EXPECT_EQ(0u, past->id());
    // This compares addresses, not contents: a different, temporary list hands out the same
    // object, so the empty event does not belong to one list.
    EXPECT_EQ(past, ServiceEventList().getEvent(7)) << "one shared empty event";
}

TEST(ServiceEvent, GuidanceFollowsThePreferenceList) {
    auto languages = [](std::initializer_list<const char*> codes) {
        ArrayOfLanguageCode out;
        for (const char* c : codes) out.push_back(LanguageCode(c));
        return out;
    };
    // The order of the preferences beats the order of the descriptors: {"fre", "eng"} picks French
    // although English comes first. Where no preference matches, or the list is empty, the first
    // descriptor is used.
    struct Case {
        Bytes descriptors;
        ArrayOfLanguageCode preferences;
        const char* expected;
    } cases[] = {
        {eitwriter::ukGuidance("eng", "English") + eitwriter::ukGuidance("fre", "French"), languages({"fre", "eng"}), "French"},
        {eitwriter::ukGuidance("gla", "Gaelic") + eitwriter::ukGuidance("cym", "Welsh"), languages({"eng", "gla"}), "Gaelic"},
        {eitwriter::ukGuidance("gla", "Gaelic") + eitwriter::ukGuidance("cym", "Welsh"), languages({"ger"}), "Gaelic"},
        {eitwriter::ukGuidance("eng", "English") + eitwriter::ukGuidance("fre", "French"), languages({}), "English"},
    };
    for (const Case& c : cases) {
        Guidance guidance;
        // The event is a temporary that is gone after this statement, while guidance is read in
        // the next one, so the text must not depend on the event staying alive.
        ASSERT_TRUE(eventOf(c.descriptors).getGuidance(guidance, &c.preferences));
        EXPECT_STREQ(c.expected, guidance.text());
    }
    Guidance none;
    // A null preference list is accepted, and an event without a guidance descriptor gives false.
    EXPECT_FALSE(eventOf(eitwriter::shortEvent("eng", "N", "T")).getGuidance(none, nullptr));
}

// The SDT entry's preferred name list (after the UK specifier) names the event's service.
TEST(ServiceEvent, PreferredServiceNameFromTheSdt) {
    // Each entry is a language, a count of names, then an identifier, a length and the name: 1, 7,
    // 3, "Une" is one name, identifier 7, three bytes long. French stands first so that the
    // fallback to the first entry can be told from the English match.
    Bytes list = {'f', 'r', 'e', 1, 7, 3, 'U', 'n', 'e', 'e', 'n', 'g', 1, 7, 3, 'O', 'n', 'e'};
    Bytes sdtDescriptors = testsection::specifier(0x233A) + testsection::descriptor(0x84, list);
    testsection::Header h;
    h.tid = 0x42;
    h.tidxt = TSID;
    testsection::Service service;
    service.id = SID;
    service.descriptors = sdtDescriptors;
    Bytes section = testsection::make(h, testsection::sdtBody(ONID, {service}));
    // The events get only the bare pointer from get(). sdt is declared before them, so it is
    // destroyed after them.
    CountedPointerOfSDT sdt(new SDT(0x11, TSID, ONID, true));
    ASSERT_TRUE(sdt->insert(RawSection(0x11, section.data(), static_cast<unsigned>(section.size()))));

    ArrayOfLanguageCode english;
    english.push_back(LanguageCode("eng"));
    ServiceEvent e = eventOf(eitwriter::preferredNameIdentifier(7), 1, START, 60, sdt.get(), english);
    EXPECT_EQ("One", text(e.serviceName()));
    ArrayOfLanguageCode german;
    german.push_back(LanguageCode("ger"));
    EXPECT_EQ("Une", text(eventOf(eitwriter::preferredNameIdentifier(7), 1, START, 60, sdt.get(), german).serviceName()))
        << "no preferred language: the list's first";
    // Identifier 8 is not in the list and the next event carries no identifier. Both give an empty
    // name; the name for identifier 7 is not used instead.
    EXPECT_TRUE(eventOf(eitwriter::preferredNameIdentifier(8), 1, START, 60, sdt.get(), english).serviceName().empty());
    EXPECT_TRUE(eventOf(Bytes(), 1, START, 60, sdt.get(), english).serviceName().empty());
}

}  // namespace

}  // namespace serviceeventtest
