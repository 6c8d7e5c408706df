/*
 * Compares the language alias table, the country table, the country availability accessors and
 * RegionName with reference data written out in the tests. The alias pairs are parsed from text by
 * rows(), and country lookups are worked out again by expectedCountry() from a copy of the country
 * rows, so the library's answers meet a separate computation. Several rows share a language, a
 * string or a network ID, and the earliest row wins; the order of the reference rows is therefore
 * part of what is tested.
 */
#include "slx/descriptors/CountryAvailabilityAccessor.h"
#include "slx/descriptors/CountryAvailabilityDescriptor.h"
#include "slx/core/CountryIF.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/core/LanguageCode.h"
#include "slx/core/RegionName.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The alias rows as the language table lists them: "alias canonical" pairs. Iceland's code is
// the standard one ("ice", with aliases "is" and "isl").
const char* const TWO_LETTER_ROWS =
    "aa aar, ab abk, ae ave, af afr, ak aka, am amh, an arg, ar ara, as asm, av ava, ay aym, az aze, ba bak, be bel, "
    "bg bul, bh bih, bi bis, bm bam, bn ben, bo tib, br bre, bs bos, ca cat, ce che, ch cha, co cos, cr cre, cs cze, "
    "cu chu, cv chv, cy wel, da dan, de ger, dv div, dz dzo, ee ewe, el gre, en eng, eo epo, es spa, et est, eu baq, "
    "fa per, ff ful, fi fin, fj fij, fo fao, fr fre, fy fry, ga gle, gd gla, gl glg, gn grn, gu guj, gv glv, ha hau, "
    "he heb, hi hin, ho hmo, hr hrv, ht hat, hu hun, hy arm, hz her, ia ina, id ind, ie ile, ig ibo, ii iii, ik ipk, "
    "io ido, is ice, it ita, iu iku, ja jpn, jv jav, ka geo, kg kon, ki kik, kj kua, kk kaz, kl kal, km khm, kn kan, "
    "ko kor, kr kau, ks kas, ku kur, kv kom, kw cor, ky kir, la lat, lb ltz, lg lug, li lim, ln lin, lo lao, lt lit, "
    "lu lub, lv lav, me mne, mg mlg, mh mah, mi mao, mk mac, ml mal, mn mon, mr mar, ms may, mt mlt, my bur, na nau, "
    "nb nob, nd nde, ne nep, ng ndo, nl dut, nn nno, no nor, nr nbl, nv nav, ny nya, oc oci, oj oji, om orm, or ori, "
    "os oss, pa pan, pi pli, pl pol, ps pus, pt por, qu que, rm roh, rn run, ro rum, ru rus, rw kin, sa san, sc srd, "
    "sd snd, se sme, sg sag, si sin, sk slo, sl slv, sm smo, sn sna, so som, sq alb, sr srp, ss ssw, st sot, su sun, "
    "sv swe, sw swa, ta tam, te tel, tg tgk, th tha, ti tir, tk tuk, tl tgl, tn tsn, to ton, tr tur, ts tso, tt tat, "
    "tw twi, ty tah, ug uig, uk ukr, ur urd, uz uzb, ve ven, vi vie, vo vol, wa wln, wo wol, xh xho, yi yid, yo yor, "
    "za zha, zh chi, zu zul";
const char* const THREE_LETTER_ROWS =
    "bod tib, ces cze, cym wel, deu ger, ell gre, esl spa, esp spa, eus baq, fas per, fra fre, frr fry, frs fry, "
    "gae gla, gag glg, gdh gla, hye arm, isl ice, kat geo, mkd mac, mri mao, msa may, mya bur, nld dut, nno nor, "
    "nob nor, ron rum, slk slo, sqi alb, sve swe, zho chi";

// Reads the text word by word, two words to a pair. The literals keep a space after the comma at
// each line end; without it the last word of one line and the first of the next would merge and
// shift every later pair.
std::vector<std::pair<std::string, std::string>> rows(const char* text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    std::string alias, canonical;
    while (in >> alias >> canonical) {
        // The comma sticks to the second word of a pair, so "aar," is cut to "aar"; the last pair
        // has none.
        if (!canonical.empty() && canonical.back() == ',') canonical.pop_back();
        out.push_back({alias, canonical});
    }
    return out;
}

std::string normalised(const char* text) {
    LanguageCode code(text);
    code.normalise();
    // The std::string return type copies the characters while the local code is still alive.
    return code.charArray();
}

std::string upper(std::string s) {
    // Changes ASCII letters only, by their distance of 32, so the result does not depend on the
    // locale.
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

}  // namespace

// Every alias row, in lower and upper case, normalises to its canonical code; the table is
// sorted and holds exactly these rows.
TEST(LanguageCode, NormaliseAnswersEveryAliasRow) {
    auto two = rows(TWO_LETTER_ROWS);
    auto three = rows(THREE_LETTER_ROWS);
    // The counts catch a row lost or split by a slip in the literals before anything is compared.
    ASSERT_EQ(185u, two.size());
    ASSERT_EQ(30u, three.size());
    std::map<std::string, std::string> all;
    for (const auto& r : two) all[r.first] = r.second;
    for (const auto& r : three) all[r.first] = r.second;
    // 185 and 30 rows make 215 map entries only if no alias occurs twice, since a repeated one
    // would overwrite the first.
    ASSERT_EQ(215u, all.size());
    // This must stop the test on failure: the loop below indexes the table once for each map entry
    // and would run past the end of a shorter one.
    ASSERT_EQ(215u, LanguageCode::aliasCount());
    const LanguageCode::Alias* table = LanguageCode::aliasTable();
    unsigned i = 0;
    for (const auto& r : all) {  // std::map orders as the binary search needs
        EXPECT_EQ(r.first, table[i].alias);
        EXPECT_EQ(r.second, table[i].canonical);
        ++i;
    }
    for (const auto& r : all) {
        EXPECT_EQ(r.second, normalised(r.first.c_str())) << r.first;
        EXPECT_EQ(r.second, normalised(upper(r.first).c_str())) << r.first;
    }
}

// Every canonical code maps to its two-letter alias and, not being an alias itself, stays
// itself under normalise (but for "nno" and "nob", which are also aliases of "nor").
TEST(LanguageCode, CanonicalCodesAndTheirShortForm) {
    auto two = rows(TWO_LETTER_ROWS);
    std::map<std::string, std::string> aliases;
    // The three-letter aliases, used to find canonical codes that are themselves an alias of
    // another code.
    for (const auto& r : rows(THREE_LETTER_ROWS)) aliases[r.first] = r.second;
    for (const auto& r : two) {
        // Given in upper case, so the search for the short form must ignore case as well.
        LanguageCode code(upper(r.second).c_str());
        char out[4] = "xyz";
        EXPECT_EQ(r.first, code.convertToNonBiblStr(out)) << r.second;
        EXPECT_STREQ(r.first.c_str(), out);
        // For the row "nn nno" the short form of "nno" is "nn", but normalising "nno" gives "nor",
        // because "nno" is also a three-letter alias.
        std::string expected = aliases.count(r.second) ? aliases[r.second] : r.second;
        EXPECT_EQ(expected, normalised(r.second.c_str())) << r.second;
    }
    // "deu" is an alias and not a canonical code, so it has no short form until it is normalised
    // to "ger". The call answers an empty string and leaves the caller's buffer as it was.
    LanguageCode deu("deu");
    char out[4] = "xyz";
    EXPECT_STREQ("", deu.convertToNonBiblStr(out));
    EXPECT_STREQ("xyz", out);
}

TEST(LanguageCode, EdgeCases) {
    EXPECT_STREQ("und", LanguageCode().charArray());
    EXPECT_EQ("ger", normalised("DE"));
    EXPECT_EQ("ger", normalised("deu"));
    EXPECT_EQ("ger", normalised("ger"));
    EXPECT_EQ("xyz", normalised("xyz"));
    EXPECT_EQ("eng", normalised("ENG"));
    // "nn" stops at "nno" although "nno" alone would go on to "nor": normalise looks the code up
    // once and does not follow the result.
    EXPECT_EQ("nno", normalised("nn"));  // one step only
    EXPECT_EQ("ice", normalised("is"));
    EXPECT_EQ("ice", normalised("isl"));
    // Only the first three characters of a longer text are kept.
    EXPECT_STREQ("eng", LanguageCode("english").charArray());
    LanguageCode en("en");
    // Comparison looks at the characters held, so "en" and "eng" differ until the code is
    // normalised.
    EXPECT_TRUE(en != "eng");
    en.normalise();
    EXPECT_TRUE(en == "eng");
    EXPECT_TRUE(en.match(LanguageCode("eng")));
    // The caller's buffer needs room for the short code and its terminating NUL.
    char out[4];
    EXPECT_STREQ("no", LanguageCode("nor").convertToNonBiblStr(out));
    EXPECT_STREQ("de", LanguageCode("ger").convertToNonBiblStr(out));
}

namespace {
// One expected row of the country table. The code is no index: 37 stands after 51, and 42 has no
// row.
struct CountryRow {
    unsigned code;
    // Null, together with two, in row 52, which has a main language but no country strings.
    const char* three;
    const char* two;
    const char* language;
    // First and last original network ID of each range, both included; a single ID is written as
    // both ends, and an empty list means the country has none.
    std::vector<std::pair<unsigned, unsigned>> ranges;
};

// The country table's rows in table order.
const std::vector<CountryRow>& countryRows() {
    static const std::vector<CountryRow> table = {
        {1, "aus", "au", "eng", {{57, 57}, {168, 168}, {4112, 4127}, {8228, 8228}}},
        {2, "dnk", "dk", "dan", {{8400, 8400}, {65024, 65024}}},
        {3, "fin", "fi", "fin", {{8438, 8438}}},
        {4, "fra", "fr", "fre", {{55, 55}, {101, 101}, {167, 167}, {8442, 8442}, {64577, 64577}}},
        {5, "deu", "de", "ger", {{8468, 8468}}},
        {6, "ita", "it", "ita", {{8572, 8572}, {64511, 64511}, {17, 272}}},
        {7, "nld", "nl", "dut", {{8720, 8720}}},
        {8, "nor", "no", "nor", {{8770, 8770}}},
        {9, "pol", "pl", "pol", {{8808, 8808}}},
        {10, "prt", "pt", "por", {{54, 54}, {8904, 8904}}},
        {11, "esp", "es", "spa", {{8916, 8916}, {42496, 42496}}},
        {12, "swe", "se", "swe", {{1000, 1000}, {8945, 8945}, {64509, 64509}}},
        {13, "gbr", "gb", "eng", {{9018, 9018}}},
        {14, "alb", "al", "alb", {}},
        {15, "aut", "at", "ger", {{8232, 8232}}},
        {16, "bel", "be", "fre", {{8248, 8248}}},
        {17, "bgr", "bg", "bul", {}},
        {18, "chn", "cn", "chi", {{208, 208}}},
        {19, "cze", "cz", "cze", {{8395, 8395}}},
        {20, "est", "ee", "est", {{8425, 8425}}},
        {21, "grc", "gr", "gre", {{170, 170}}},
        {22, "hun", "hu", "hun", {{8903, 8903}}},
        {23, "isr", "il", "heb", {{171, 171}, {1538, 1538}, {8568, 8568}, {42498, 42498}, {64508, 64508}}},
        {24, "lva", "lv", "lav", {{8620, 8620}}},
        {25, "ltu", "lt", "lit", {}},
        {26, "mkd", "mk", "mac", {}},
        {27, "rou", "ro", "rum", {}},
        {28, "rus", "ru", "rus", {{40979, 40979}}},
        {29, "srp", "sr", "srp", {}},
        {30, "svk", "sk", "slo", {{8895, 8895}}},
        {31, "svn", "si", "slv", {{8897, 8897}}},
        {32, "che", "ch", "fre", {{8948, 8948}}},
        {33, "tur", "tr", "tur", {{8984, 8984}}},
        {34, "hrv", "hr", "hrv", {{64, 64}, {80, 80}}},
        {35, "isl", "is", "\xED" "sl", {{8544, 8544}}},
        {36, "lux", "lu", "l\xEB" "t", {{8634, 8634}}},
        {38, "ita", "sm", "ita", {}},
        {39, "nzd", "nz", "eng", {{169, 169}, {8746, 8746}}},
        {40, "mne", "me", "mne", {}},
        {41, "ukr", "uk", "ukr", {}},
        {43, "imn", "im", "eng", {}},
        {44, "sau", "sa", "ara", {}},
        {45, "irn", "ir", "per", {}},
        {46, "are", "ae", "ara", {}},
        {47, "kwt", "kw", "ara", {}},
        {48, "omn", "om", "ara", {}},
        {49, "bhr", "bh", "ara", {}},
        {50, "qat", "qa", "ara", {}},
        {51, "blr", "by", "bel", {}},
        {37, "irl", "ie", "gle", {{8564, 8564}}},
        {52, nullptr, nullptr, "eng", {}},
        {0xFFFF, "oth", "ot", "eng", {}},
    };
    return table;
}

// The reference answer of getCountryCode, computed from the rows.
unsigned expectedCountry(const std::string& lowered) {
    for (const CountryRow& r : countryRows()) {
        // Null strings count as empty, so an empty text matches row 52 instead of falling through
        // to 0xFFFF.
        if (lowered == (r.three ? r.three : "") || lowered == (r.two ? r.two : "")) return r.code;
    }
    for (const CountryRow& r : countryRows()) {
        if (lowered == r.language) return r.code;
    }
    // The same value as the code of the "oth" row, so an unknown text and "oth" give the same
    // answer.
    return 0xFFFF;
}
}  // namespace

// Every row answers its strings, main language, ranges, NorDig flag and single ONID.
TEST(CountryIF, AnswersEveryRow) {
    ASSERT_EQ(countryRows().size(), CountryIF::rowCount());
    for (const CountryRow& r : countryRows()) {
        SCOPED_TRACE(r.code);
        if (r.three != nullptr) {
            EXPECT_STREQ(r.three, CountryIF::getCountryString(r.code, 3));
            EXPECT_STREQ(r.two, CountryIF::getCountryString(r.code, 2));
            // The expected value is computed and not simply r.code, because strings repeat: "ita"
            // of row 38 finds row 6. Upper case goes in here to show that case does not matter.
            EXPECT_EQ(expectedCountry(r.three), CountryIF::getCountryCode(upper(r.three).c_str()));
            EXPECT_EQ(expectedCountry(r.two), CountryIF::getCountryCode(r.two));
            EXPECT_TRUE(CountryIF::countryCodeMatch(r.two, expectedCountry(r.two)));
        } else {
            EXPECT_EQ(nullptr, CountryIF::getCountryString(r.code, 3));
        }
        // Shared languages answer the first row that has them, unless a country string matches:
        // "eng" gives 1 for every row that lists it.
        EXPECT_EQ(expectedCountry(r.language), CountryIF::getCountryCode(r.language));
        EXPECT_STREQ(r.language, CountryIF::getMainLanguage(r.code).charArray());
        for (const auto& range : r.ranges) {
            // Both ends of each range are asked, so a bound wrongly left out would show.
            for (unsigned onid : {range.first, range.second}) {
                CountryCode found = 0;
                ASSERT_TRUE(CountryIF::getCountryUsingOriginalNetworkId(onid, found));
                // The first row in table order whose ranges hold it.
                unsigned first = 0;
                // Ranges overlap, so the answer need not be the row in hand. ID 54 belongs to row
                // 10 but also lies in 17 to 272 of row 6, which comes first and wins; ID 57 stays
                // with row 1, which stands before row 6.
                for (const CountryRow& o : countryRows()) {
                    for (const auto& x : o.ranges) {
                        // 0 can mean that nothing has been found yet, because no row has that
                        // code.
                        if (first == 0 && onid >= x.first && onid <= x.second) first = o.code;
                    }
                }
                EXPECT_EQ(first, found) << onid;
            }
        }
        // A single ID exists only for a row with one range of one value, as 8438 for row 3. No
        // range gives 0, as for row 14; several ranges, or one with different ends, give -1, as
        // for row 2.
        int onid = r.ranges.empty() ? 0 : (r.ranges.size() == 1 && r.ranges[0].first == r.ranges[0].second ? int(r.ranges[0].first) : -1);
        EXPECT_EQ(onid, CountryIF::getOnid(r.code));
        // Rows dnk, fin, nor, swe, isl and irl; the flag must be false for the rest.
        bool nordig = r.code == 2 || r.code == 3 || r.code == 8 || r.code == 12 || r.code == 35 || r.code == 37;
        EXPECT_EQ(nordig, CountryIF::isNordig(r.code));
    }
}

TEST(CountryIF, EdgeCases) {
    EXPECT_EQ(13u, CountryIF::getCountryCode("GB"));
    EXPECT_EQ(13u, CountryIF::getCountryCode("gbr"));
    EXPECT_EQ(33u, CountryIF::getCountryCode("tur"));
    EXPECT_EQ(5u, CountryIF::getCountryCode("ger"));
    EXPECT_EQ(0xFFFFu, CountryIF::getCountryCode("xx"));
    // The empty text finds row 52 by its missing country strings, not the 0xFFFF of an unknown
    // one.
    EXPECT_EQ(52u, CountryIF::getCountryCode(""));
    EXPECT_EQ(35u, CountryIF::getCountryCode("ISL"));
    EXPECT_EQ(6u, CountryIF::getCountryCode("ita"));  // row 6 before row 38
    CountryCode code = 0;
    // 64 is listed as a single ID in row 34, but the range 17 to 272 of row 6 is met first.
    EXPECT_TRUE(CountryIF::getCountryUsingOriginalNetworkId(64, code));
    EXPECT_EQ(6u, code);
    EXPECT_TRUE(CountryIF::getCountryUsingOriginalNetworkId(8564, code));
    EXPECT_EQ(37u, code);
    EXPECT_TRUE(CountryIF::getCountryUsingOriginalNetworkId(9018, code));
    EXPECT_EQ(13u, code);
    // 99 is no row's code, so finding it unchanged below shows that a failed lookup does not write
    // to its output.
    code = 99;
    EXPECT_FALSE(CountryIF::getCountryUsingOriginalNetworkId(5, code));
    EXPECT_EQ(99u, code);
    EXPECT_EQ(8438, CountryIF::getOnid(3));
    EXPECT_EQ(-1, CountryIF::getOnid(2));
    EXPECT_EQ(0, CountryIF::getOnid(14));
    // Code 42 has no row. That gives -1 here, where a row without network IDs gives 0, and further
    // down a null string and the language "und".
    EXPECT_EQ(-1, CountryIF::getOnid(42));
    EXPECT_STREQ("ita", CountryIF::getCountryString(38, 3));
    EXPECT_EQ(nullptr, CountryIF::getCountryString(42, 3));
    EXPECT_STREQ("und", CountryIF::getMainLanguage(42).charArray());
}

TEST(CountryAvailability, DescriptorAndAccessors) {
    // Each descriptor is the tag 0x49, a length, a byte whose top bit says available, and then
    // three letters for each country. The length 0x07 covers the flag byte and two countries.
    const unsigned char loop[] = {
        0x49, 0x01, 0x80,                          // flag 1, no country: passed over
        0x49, 0x07, 0x00, 'g', 'b', 'r', 'F', 'R', 'A',  // not available in gbr, fra
        0x49, 0x04, 0x80, 'd', 'e', 'u',           // available in deu
    };
    DescriptorList list(loop, loop + sizeof loop, false);
    // Takes the second descriptor, the one that names gbr and fra.
    CountryAvailabilityDescriptor d(list.descriptorAt(list.find(0x49, 1u)));
    EXPECT_FALSE(d.availability());
    EXPECT_EQ(2u, d.numberOfCountries());
    EXPECT_EQ(13u, d.countryCode(0));
    EXPECT_EQ(4u, d.countryCode(1));
    EXPECT_EQ(CountryIF::OTHER, d.countryCode(2));  // beyond the entries
    // A descriptor without data reports no countries.
    EXPECT_EQ(0u, CountryAvailabilityDescriptor(Descriptor()).numberOfCountries());
    CountryCode code = 0;
    bool available = true;
    // The first descriptor names no country, so the answer comes from the second: gbr, code 13,
    // with the flag false.
    EXPECT_TRUE(CountryAvailabilityAccessor::getFirstCountry(list, code, available));
    EXPECT_EQ(13u, code);
    EXPECT_FALSE(available);
    // The second descriptor is passed over as well, because its countries are marked not
    // available; deu in the third gives 5.
    EXPECT_TRUE(CountryAvailabilityAccessor::getFirstAvailableCountry(list, code));
    EXPECT_EQ(5u, code);
    DescriptorList empty;
    // With no descriptors at all both searches report failure.
    EXPECT_FALSE(CountryAvailabilityAccessor::getFirstCountry(empty, code, available));
    EXPECT_FALSE(CountryAvailabilityAccessor::getFirstAvailableCountry(empty, code));
}

TEST(RegionName, HoldsItsValues) {
    // Each number differs from the others, so two arguments stored in the wrong order would show.
    RegionName r(3, 13, 1, 2, 0x0304, LanguageCode("eng"), UString("Oxford"));
    EXPECT_EQ(3u, r.regionDepth());
    EXPECT_EQ(13u, r.countryCode());
    EXPECT_EQ(1, r.primaryRegionCode());
    EXPECT_EQ(2, r.secondaryRegionCode());
    EXPECT_EQ(0x0304, r.tertiaryRegionCode());
    EXPECT_TRUE(r.languageCode() == "eng");
    EXPECT_EQ(UString("Oxford"), r.text());
}
