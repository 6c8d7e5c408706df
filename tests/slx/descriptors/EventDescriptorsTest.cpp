/*
 * Checks how the views over event descriptors, and the records Guidance and EventWindow, turn
 * their input into text, genres, ratings and times. The helpers in the unnamed namespace build
 * descriptor bytes from the parts that vary; a test wraps the bytes in a Descriptor, builds the
 * view and compares what its getters return. Genre and rating cases run from tables of rows,
 * because the result depends on the origin of the data and the receiver's country together. In the
 * Guidance tests one object takes several set calls, so their order matters.
 */
#include "slx/descriptors/ComponentDescriptor.h"
#include "slx/descriptors/ContentDescriptor.h"
#include "slx/descriptors/ContentIdentifierDescriptor.h"
#include "slx/descriptors/DefaultAuthorityDescriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/EventWindow.h"
#include "slx/descriptors/ExtendedEventDescriptor.h"
#include "slx/tables/Guidance.h"
#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/descriptors/ParentalRatingDescriptor.h"
#include "slx/descriptors/ShortEventDescriptor.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;
using testsection::text;

namespace {

using testcountry::AUSTRALIA, testcountry::FRANCE, testcountry::GERMANY, testcountry::SPAIN, testcountry::SWEDEN, testcountry::UK;
// A receiver country without tables of its own, which gets the shared ones.
const CountryCode OTHER = 0xFFFF;
// Original network ids of each country's broadcasts.
const unsigned ONID_AUSTRALIA = 4112, ONID_FRANCE = 8442, ONID_SPAIN = 8916, ONID_SWEDEN = 8945, ONID_UK = 9018, ONID_NONE = 5;

// Builds one part of an extended event description. number and last share a byte, so both must
// stay within 0 to 15: 1 and 2 give 0x12. language must have three letters, since no length byte
// precedes it, while items and body each get a one-byte length.
Bytes extended(unsigned number, unsigned last, const char* language, const Bytes& items, const Bytes& body) {
    return descriptor(0x4E, Bytes{static_cast<unsigned char>((number << 4) | last)} + text(language) +
                                Bytes{static_cast<unsigned char>(items.size())} + items + Bytes{static_cast<unsigned char>(body.size())} +
                                body);
}

// Runs a one-entry content descriptor through the country mapping: b2 holds the genre nibbles, b3
// the user byte. The local bytes outlive the view, and only the resulting code leaves the
// function.
GenreCode genreOf(unsigned char b2, unsigned char b3, unsigned onid, CountryCode receiver) {
    Bytes d = descriptor(0x54, {b2, b3});
    return ContentDescriptor(Descriptor(d.data())).genre(onid, receiver, 0);
}

// entries is a run of four-byte records as made by entry(). With exactOnly set, only a record of
// the receiver's own country counts; otherwise another country's record may be converted to the
// receiver's scale.
ParentalRatingCode ratingOf(const Bytes& entries, CountryCode receiver, bool exactOnly) {
    Bytes d = descriptor(0x55, entries);
    return ParentalRatingDescriptor(Descriptor(d.data())).parentalRating(0, receiver, 0, exactOnly);
}

Bytes entry(const char* country, unsigned char rating) {
    return text(country) + Bytes{rating};
}

}  // namespace

TEST(ShortEventDescriptor, NameAndText) {
    // The name length 5 counts the leading 0x05 byte, and the view hands that byte out as part of
    // the name.
    Bytes d = descriptor(0x4D, text("FRE") + Bytes{5, 0x05} + text("Info") + Bytes{5} + text("Today"));
    ShortEventDescriptor s{Descriptor(d.data())};
    EXPECT_STREQ("fre", s.langCode().charArray());
    EXPECT_EQ(std::string("\x05Info"), std::string(s.name().charArray(), s.name().length()));
    EXPECT_EQ("Today", s.text());
    // An empty name still has its length byte, so the text length is the byte after it.
    Bytes noName = descriptor(0x4D, text("eng") + Bytes{0} + Bytes{4} + text("Text"));
    ShortEventDescriptor n{Descriptor(noName.data())};
    EXPECT_EQ("", n.name());
    EXPECT_EQ("Text", n.text());
}

TEST(ExtendedEventDescriptor, ItemsAndText) {
    // Items are pairs of length-prefixed strings, description first. The second pair has an empty
    // information part and still counts as an item; index 2 is past the end and gives an empty
    // string.
    Bytes items = Bytes{4} + text("Cast") + Bytes{6} + text("Ann Bo") + Bytes{5} + text("Music") + Bytes{0};
    Bytes d = extended(1, 2, "ger", items, text("Later"));
    ExtendedEventDescriptor e{Descriptor(d.data())};
    EXPECT_EQ(1u, e.this_descriptor_number());
    EXPECT_EQ(2u, e.last_descriptor_number());
    EXPECT_STREQ("ger", e.languageCode().charArray());
    ASSERT_EQ(2u, e.numberOfItems());
    EXPECT_EQ("Cast", e.item_description(0));
    EXPECT_EQ("Ann Bo", e.item_information(0));
    EXPECT_EQ("Music", e.item_description(1));
    EXPECT_EQ("", e.item_information(1));
    EXPECT_EQ("", e.item_description(2));
    EXPECT_EQ("Later", e.text());
    Bytes noItems = extended(0, 0, "deu", {}, text("Text"));
    ExtendedEventDescriptor n{Descriptor(noItems.data())};
    EXPECT_EQ(0u, n.numberOfItems());
    EXPECT_EQ("Text", n.text());
    EXPECT_STREQ("ger", n.languageCode().charArray());
    // The body ends inside the language code, so the result falls back to "und".
    Bytes tiny = descriptor(0x4E, {0x00, 'e', 'n'});
    EXPECT_STREQ("und", ExtendedEventDescriptor(Descriptor(tiny.data())).languageCode().charArray());
}

// The parts of a description, in any order in the loop, joined by descriptor_number; parts in
// another language are left out.
TEST(ExtendedEventDescriptor, FullTextJoinsThePartsInOrder) {
    // The English parts come as 2, 0, 1, 3, mixed with a short event descriptor that must be
    // skipped. "ENG" matches "eng", and part 3 is joined although the others name 2 as the last,
    // so their last number does not bound the result. The 0x05 at the start of part 0 does not
    // show in the text.
    Bytes loop = extended(2, 2, "eng", {}, text("three")) + descriptor(0x4D, text("eng") + Bytes{0, 0}) +
                 extended(0, 2, "eng", {}, Bytes{0x05} + text("one ")) + extended(0, 0, "fre", {}, text("un")) +
                 extended(1, 2, "eng", {}, text("two ")) + extended(3, 3, "ENG", {}, text("!"));
    DescriptorList list(loop.data(), loop.data() + loop.size(), false);
    EXPECT_EQ("one two three!", ExtendedEventDescriptor::fullText(list, LanguageCode("eng")));
    EXPECT_EQ("un", ExtendedEventDescriptor::fullText(list, LanguageCode("fre")));
    EXPECT_EQ("", ExtendedEventDescriptor::fullText(list, LanguageCode("ger")));
}

TEST(ComponentDescriptor, Fields) {
    Bytes d = descriptor(0x50, Bytes{0xF1, 0x03, 0x01} + text("ENG") + text("Video"));
    ComponentDescriptor c{Descriptor(d.data())};
    EXPECT_EQ(1u, c.streamContent());
    EXPECT_EQ(3u, c.componentType());
    EXPECT_EQ(1u, c.componentTag());
    EXPECT_STREQ("ENG", c.langCode().charArray());  // as broadcast, not normalised
    EXPECT_EQ("Video", c.text());
}

// Genre nibble 1 (movie) broadcast in the United Kingdom; the Spanish table reads the user nibble.
TEST(ContentDescriptor, GenreByBroadcastAndReceiverCountry) {
    // onid picks the broadcaster's table and receiver the viewer's. With the Spanish id the user
    // nibble counts: 0xB0 gives 11, which is bull fighting for a Spanish receiver and
    // entertainment for a UK one.
    struct Case {
        unsigned char b2, b3;
        unsigned onid;
        CountryCode receiver;
        GenreCode genre;
    } cases[] = {
        {0x10, 0x00, ONID_UK, UK, GENRE_MOVIE},
        {0x10, 0x00, ONID_UK, GERMANY, GENRE_MOVIE_DRAMA},
        {0x10, 0x00, ONID_UK, FRANCE, GENRE_MOVIE_DRAMA},
        {0x10, 0x00, ONID_UK, AUSTRALIA, GENRE_MOVIE},
        {0x10, 0x20, ONID_SPAIN, SPAIN, GENRE_INFORMATION},  // user nibble 2
        {0x10, 0xB0, ONID_SPAIN, SPAIN, GENRE_BULL_FIGHTING},
        {0x10, 0xB0, ONID_SPAIN, UK, GENRE_ENTERTAINMENT},   // 3 by the UK second stage
        {0x20, 0x00, ONID_AUSTRALIA, AUSTRALIA, GENRE_NEWS},
        {0x20, 0x00, ONID_AUSTRALIA, SWEDEN, GENRE_NEWS_AND_FACTUAL},
        {0xE0, 0x00, ONID_AUSTRALIA, AUSTRALIA, GENRE_DOCUMENTARY},
        {0x80, 0x00, ONID_SWEDEN, SWEDEN, GENRE_POLITICS},
        {0x80, 0x00, ONID_SWEDEN, SPAIN, GENRE_INFORMATION},
        {0xF0, 0x00, ONID_UK, UK, GENRE_DRAMA},
        {0xF0, 0x00, ONID_UK, OTHER, GENRE_MOVIE_DRAMA},
        {0x30, 0x00, ONID_FRANCE, FRANCE, GENRE_SHOW_GAME},  // France reads the table of any other country
        {0x30, 0x00, ONID_NONE, GERMANY, GENRE_SHOW_GAME},
        {0x90, 0x00, ONID_NONE, UK, GENRE_EDUCATION},        // 12 by the UK second stage
        {0x00, 0x00, ONID_UK, UK, GENRE_UNCLASSIFIED},
    };
    for (const Case& c : cases) {
        // The casts print the bytes as numbers, not characters, and std::dec is needed because
        // std::hex would stay in force for the ids.
        EXPECT_EQ(c.genre, genreOf(c.b2, c.b3, c.onid, c.receiver)) << std::hex << int(c.b2) << " " << int(c.b3) << std::dec << " "
                                                                     << c.onid << " " << c.receiver;
    }
    // Without arguments genre() returns the two raw bytes of the first entry, not a mapped code.
    // The level 1 nibble is the top 4 of 0x4A, and smartSign is the whole second byte.
    Bytes d = descriptor(0x54, {0x4A, 0x5C, 0x10, 0x00});
    ContentDescriptor content{Descriptor(d.data())};
    EXPECT_EQ(0x4A5Cu, content.genre());
    EXPECT_EQ(4u, content.genre_nibble_level1());
    EXPECT_EQ(0x5Cu, content.smartSign());
}

// A few rows of each table against the text they were transcribed from.
TEST(ContentDescriptor, StageTableRows) {
    // These calls reach the tables directly, so a wrong row shows apart from the way genre()
    // combines them. The second argument of secondStage is a genre number, not a nibble: it goes
    // up to 33 here.
    EXPECT_EQ(GENRE_CURRENT_AFFAIRS, ContentDescriptor::firstStage(AUSTRALIA, 8));
    EXPECT_EQ(GENRE_TELESALES, ContentDescriptor::firstStage(SPAIN, 9));
    EXPECT_EQ(GENRE_RELIGION, ContentDescriptor::firstStage(SPAIN, 14));
    EXPECT_EQ(GENRE_LIFESTYLE, ContentDescriptor::firstStage(UK, 10));
    EXPECT_EQ(GENRE_MUSIC_DANCE, ContentDescriptor::firstStage(OTHER, 6));
    EXPECT_EQ(GENRE_SPECIAL, ContentDescriptor::firstStage(OTHER, 11));
    EXPECT_EQ(GENRE_INFOTAINMENT, ContentDescriptor::secondStage(AUSTRALIA, 15));
    EXPECT_EQ(GENRE_MAGAZINE, ContentDescriptor::secondStage(SPAIN, 18));
    EXPECT_EQ(GENRE_CULTURE_2, ContentDescriptor::secondStage(SWEDEN, 26));
    EXPECT_EQ(GENRE_SOCIAL_POLITICAL_ECONOMIC, ContentDescriptor::secondStage(OTHER, 25));
    EXPECT_EQ(GENRE_UNCLASSIFIED, ContentDescriptor::secondStage(UK, 33));
    EXPECT_EQ(GENRE_SHOW_GAME, ContentDescriptor::secondStage(GERMANY, 32));
}

TEST(ParentalRatingDescriptor, CountryRules) {
    // Many rating bytes hold an age less three: 15 gives 18 and 5 gives 8. The code is on the
    // receiver's scale, so the French 9, age 12, becomes 132 in Sweden, and the Spanish 10, age
    // 13, becomes 16 in France. 255 is the answer when no usable rating is found; 0 is a real
    // result.
    struct Case {
        const char* what;
        Bytes entries;
        CountryCode receiver;
        bool exactOnly;
        ParentalRatingCode code;
    } cases[] = {
        {"French entry, French receiver", entry("fra", 9), FRANCE, false, 12},
        {"French entry, Swedish receiver", entry("fra", 9), SWEDEN, false, 132},
        {"French entry, Swedish receiver, exact", entry("fra", 9), SWEDEN, true, 255},
        {"default table 0x10", entry("GBR", 0x10), UK, true, 255},
        {"default table 0", entry("gbr", 0), UK, true, 0},
        {"default table 15", entry("gbr", 15), UK, true, 18},
        {"default table 0x1F", entry("deu", 0x1F), GERMANY, true, 19},
        {"own entry, not the first", entry("fra", 9) + entry("gbr", 5), UK, false, 8},
        {"France 16 and 17", entry("fra", 17), FRANCE, true, 101},
        {"France all ages", entry("fra", 16), FRANCE, true, 0},
        {"France unlisted byte", entry("fra", 8), FRANCE, true, 255},
        {"Spain 4", entry("esp", 4), SPAIN, true, 7},
        {"Spain 0x1F", entry("esp", 0x1F), SPAIN, true, 110},
        {"Spain 10 in France", entry("esp", 10), FRANCE, false, 16},
        {"Sweden 5", entry("swe", 5), SWEDEN, true, 131},
        {"Sweden 0", entry("swe", 0), SWEDEN, true, 255},
        {"default 4 in Sweden", entry("gbr", 1), SWEDEN, false, 130},
        {"Australia 3", entry("aus", 3), AUSTRALIA, true, 120},
        {"Australia 13", entry("aus", 13), AUSTRALIA, true, 125},
        {"Australia 14", entry("aus", 14), AUSTRALIA, true, 126},
        {"Australia 15", entry("aus", 15), AUSTRALIA, true, 127},
        {"Australia in Spain", entry("aus", 9), SPAIN, false, 255},
        {"no entries", {}, UK, false, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, ratingOf(c.entries, c.receiver, c.exactOnly)) << c.what;

    // The last two bytes begin a Swedish record that is cut short, and the Swedish lookups below
    // must not match it.
    Bytes d = descriptor(0x55, entry("fra", 9) + entry("gbr", 5) + Bytes{'s', 'w'});
    ParentalRatingDescriptor p{Descriptor(d.data())};
    CountryCode found = 0;
    unsigned char rating = 0;
    ASSERT_TRUE(p.parentalRatingByte(UK, found, rating, true));
    EXPECT_EQ(UK, found);
    EXPECT_EQ(5, rating);
    // Without a Swedish record the first entry is taken, and found tells whose scale the byte is
    // on.
    ASSERT_TRUE(p.parentalRatingByte(SWEDEN, found, rating, false));
    EXPECT_EQ(FRANCE, found);
    EXPECT_EQ(9, rating);
    // 77 is a marker: a failed lookup must leave found as it was.
    found = 77;
    EXPECT_FALSE(p.parentalRatingByte(SWEDEN, found, rating, true));
    EXPECT_EQ(77u, found);
    EXPECT_EQ(9u, p.rawParentalRating(0, SWEDEN, false));
    // 0 here means no match, yet it can also be a broadcast rating byte; the bool of
    // parentalRatingByte tells the two apart.
    EXPECT_EQ(0u, p.rawParentalRating(0, SWEDEN, true));
}

TEST(ContentIdentifierDescriptor, CridsInLowerCase) {
    // An entry starts with its type << 2 plus a location. Location 1 is followed by a two-byte
    // reference instead of a string, so the type 0x32 entry is stepped over and not returned. The
    // "/x" entry behind location 2 is well formed, and the size of 2 shows that it was not
    // reached.
    Bytes d = descriptor(0x76, Bytes{(0x32 << 2) | 1, 0x00, 0x01} + Bytes{0x31 << 2, 9} + text("/SERIES/7") + Bytes{0x31 << 2, 4} +
                                   Bytes{'/', 'A', 0, 'B'} + Bytes{0x02} + Bytes{0x31 << 2, 2} + text("/x"));
    ArrayOfContentIdentifier out;
    ContentIdentifierDescriptor(Descriptor(d.data())).getContentIdentifiers(out);
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ("/series/7", out[0].crid);
    EXPECT_EQ(0x31u, out[0].type);
    EXPECT_EQ("/a", out[1].crid);  // up to the zero byte; the reserved location ends the walk
}

TEST(GuidanceDescriptor, Types) {
    Bytes zero = descriptor(0x89, Bytes{0xFC} + text("ENG") + text("Strong language"));
    GuidanceDescriptor g0{Descriptor(zero.data())};
    EXPECT_EQ(0u, g0.guidanceType());
    EXPECT_EQ(0u, g0.guidanceMode());
    EXPECT_STREQ("eng", g0.languageCode().charArray());
    EXPECT_EQ("Strong language", g0.guidanceText());
    // The two low bits of the first byte are the type. Type 1 puts one more byte before the
    // language, whose low bit is the mode: 0xFE gives 0. "cym" is normalised to "wel".
    Bytes one = descriptor(0x89, Bytes{0xFD, 0xFE} + text("cym") + text("Iaith"));
    GuidanceDescriptor g1{Descriptor(one.data())};
    EXPECT_EQ(1u, g1.guidanceType());
    EXPECT_EQ(0u, g1.guidanceMode());
    EXPECT_STREQ("wel", g1.languageCode().charArray());
    EXPECT_EQ("Iaith", g1.guidanceText());
    // For type 2 nothing after the type is interpreted: the mode stays 0 although 0xFF has its low
    // bit set.
    Bytes two = descriptor(0x89, Bytes{0xFE, 0xFF} + text("eng") + text("x"));
    GuidanceDescriptor g2{Descriptor(two.data())};
    EXPECT_EQ(2u, g2.guidanceType());
    EXPECT_EQ(0u, g2.guidanceMode());
    EXPECT_STREQ("und", g2.languageCode().charArray());
    EXPECT_EQ("", g2.guidanceText());
}

TEST(Guidance, KindAndText) {
    // Kind 2 results from type 1 with mode 0; type 1 with mode 1 and type 0 both give kind 1. Type
    // 2 is refused and leaves the earlier kind and text in place.
    Guidance g;
    Bytes modeClear = descriptor(0x89, Bytes{0xFD, 0xFE} + text("eng") + text("Flashing images"));
    ASSERT_TRUE(g.set(GuidanceDescriptor(Descriptor(modeClear.data()))));
    EXPECT_EQ(2u, g.kind());
    EXPECT_STREQ("Flashing images", g.text());
    EXPECT_TRUE(g.set(UString("Violence"), 1, 1));
    EXPECT_EQ(1u, g.kind());
    EXPECT_STREQ("Violence", g.text());
    EXPECT_FALSE(g.set(UString("Other"), 2, 0));
    EXPECT_EQ(1u, g.kind());
    EXPECT_STREQ("Violence", g.text());
    EXPECT_TRUE(g.set(UString("Sex"), 0, 0));
    EXPECT_EQ(1u, g.kind());
    EXPECT_STREQ("Sex", g.text());
}

// The text is what the UK SI font can show, at most 75 characters of it.
TEST(Guidance, TextCutToTheFont) {
    Guidance g;
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(g.set(UString(hundred.c_str())));
    EXPECT_EQ(hundred.substr(0, 75), g.text());
    // Three-byte characters: 75 of them fill the 225 bytes exactly.
    std::string euros;
    // 80 characters are 240 bytes, so the cut must count characters and must not split one.
    for (int i = 0; i < 80; ++i) euros += "\xe2\x82\xac";
    ASSERT_TRUE(g.set(UString(euros.c_str())));
    EXPECT_EQ(225u, std::strlen(g.text()));
    // Characters the font lacks are dropped (U+0100, a tab, U+00D0).
    ASSERT_TRUE(g.set(UString("A\xc4\x80\tB\xc3\x90" "C")));
    // The literal above is split before C because \x90C would be read as one hex escape.
    EXPECT_STREQ("ABC", g.text());
    // Nothing is left once both characters are dropped, so the text is refused and the former one
    // stays.
    EXPECT_FALSE(g.set(UString("\xc4\x80\t")));
    EXPECT_STREQ("ABC", g.text());
}

// A refused text leaves the whole record as it was, its kind included, and is reported.
TEST(Guidance, RefusedTextChangesNothing) {
    Guidance g;
    ASSERT_TRUE(g.set(UString("Violence"), 1, 1));
    ASSERT_EQ(1u, g.kind());
    // Type 1 with mode 0 would give kind 2. The kind may be stored only once the text is accepted,
    // or the next check would see it change.
    EXPECT_FALSE(g.set(UString("\xc4\x80\xc4\x81"), 1, 0));
    EXPECT_EQ(1u, g.kind());
    EXPECT_STREQ("Violence", g.text());
    // The same through a descriptor: 0x15 selects UTF-8, and the only character behind it, U+0100,
    // is one the font lacks.
    Bytes refused = descriptor(0x89, Bytes{0xFD, 0xFE} + text("eng") + Bytes{0x15, 0xC4, 0x80});
    EXPECT_FALSE(g.set(GuidanceDescriptor(Descriptor(refused.data()))));
    EXPECT_EQ(1u, g.kind());
}

TEST(DefaultAuthorityDescriptor, Value) {
    // The whole body is the value, with no length or language in front; a null descriptor gives an
    // empty string.
    Bytes d = descriptor(0x73, text("fp.bbc.co.uk"));
    EXPECT_EQ("fp.bbc.co.uk", DefaultAuthorityDescriptor(Descriptor(d.data())).value());
    EXPECT_EQ("", DefaultAuthorityDescriptor(Descriptor()).value());
}

TEST(EventWindow, RangeAndServices) {
    EventWindow w;
    EXPECT_EQ(0u, w.startTime().cTime32());
    EXPECT_EQ(0u, w.duration());
    EXPECT_TRUE(w.services().empty());
    w.setTimeRange(DateTime(1548161469u), 3600);
    // Services keep the order in which they were added, and clearServices empties the list.
    w.addService(1025);
    w.addService(1026);
    EXPECT_EQ(1548161469u, w.startTime().cTime32());
    EXPECT_EQ(3600u, w.duration());
    ASSERT_EQ(2u, w.services().size());
    EXPECT_EQ(1026, w.services()[1]);
    w.clearServices();
    EXPECT_TRUE(w.services().empty());
}
