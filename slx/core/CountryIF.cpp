/*
 * Answers country questions by linear searches over one constant table in which the first matching
 * row wins, so the order of rows is part of the behaviour. Lookups by text go through a
 * lower-cased copy and integer keys that are built once, on the first such call. Lookups by code
 * go through findRow, and those by network id scan the ranges of the rows. Adding or moving a row
 * can change which country a shared language, string or network id resolves to.
 */
#include "slx/core/CountryIF.h"

#include <cstdint>
#include <cstring>

namespace {

// The country table, in its search order.
const CountryIF::Row ROWS[] = {
    {1, "aus", "au", "eng", 4, {{57, 57}, {168, 168}, {4112, 4127}, {8228, 8228}}},
    {2, "dnk", "dk", "dan", 2, {{8400, 8400}, {65024, 65024}}},
    {3, "fin", "fi", "fin", 1, {{8438, 8438}}},
    {4, "fra", "fr", "fre", 5, {{55, 55}, {101, 101}, {167, 167}, {8442, 8442}, {64577, 64577}}},
    {5, "deu", "de", "ger", 1, {{8468, 8468}}},
    {6, "ita", "it", "ita", 3, {{8572, 8572}, {64511, 64511}, {17, 272}}},
    {7, "nld", "nl", "dut", 1, {{8720, 8720}}},
    {8, "nor", "no", "nor", 1, {{8770, 8770}}},
    {9, "pol", "pl", "pol", 1, {{8808, 8808}}},
    {10, "prt", "pt", "por", 2, {{54, 54}, {8904, 8904}}},
    {11, "esp", "es", "spa", 2, {{8916, 8916}, {42496, 42496}}},
    {12, "swe", "se", "swe", 3, {{1000, 1000}, {8945, 8945}, {64509, 64509}}},
    {13, "gbr", "gb", "eng", 1, {{9018, 9018}}},
    {14, "alb", "al", "alb", 0, {}},
    {15, "aut", "at", "ger", 1, {{8232, 8232}}},
    {16, "bel", "be", "fre", 1, {{8248, 8248}}},
    {17, "bgr", "bg", "bul", 0, {}},
    {18, "chn", "cn", "chi", 1, {{208, 208}}},
    {19, "cze", "cz", "cze", 1, {{8395, 8395}}},
    {20, "est", "ee", "est", 1, {{8425, 8425}}},
    {21, "grc", "gr", "gre", 1, {{170, 170}}},
    {22, "hun", "hu", "hun", 1, {{8903, 8903}}},
    {23, "isr", "il", "heb", 5, {{171, 171}, {1538, 1538}, {8568, 8568}, {42498, 42498}, {64508, 64508}}},
    {24, "lva", "lv", "lav", 1, {{8620, 8620}}},
    {25, "ltu", "lt", "lit", 0, {}},
    {26, "mkd", "mk", "mac", 0, {}},
    {27, "rou", "ro", "rum", 0, {}},
    {28, "rus", "ru", "rus", 1, {{40979, 40979}}},
    {29, "srp", "sr", "srp", 0, {}},
    {30, "svk", "sk", "slo", 1, {{8895, 8895}}},
    {31, "svn", "si", "slv", 1, {{8897, 8897}}},
    {32, "che", "ch", "fre", 1, {{8948, 8948}}},
    {33, "tur", "tr", "tur", 1, {{8984, 8984}}},
    {34, "hrv", "hr", "hrv", 2, {{64, 64}, {80, 80}}},
    {35, "isl", "is", "\xED" "sl", 1, {{8544, 8544}}},
    {36, "lux", "lu", "l\xEB" "t", 1, {{8634, 8634}}},
    {38, "ita", "sm", "ita", 0, {}},
    {39, "nzd", "nz", "eng", 2, {{169, 169}, {8746, 8746}}},
    {40, "mne", "me", "mne", 0, {}},
    {41, "ukr", "uk", "ukr", 0, {}},
    {43, "imn", "im", "eng", 0, {}},
    {44, "sau", "sa", "ara", 0, {}},
    {45, "irn", "ir", "per", 0, {}},
    {46, "are", "ae", "ara", 0, {}},
    {47, "kwt", "kw", "ara", 0, {}},
    {48, "omn", "om", "ara", 0, {}},
    {49, "bhr", "bh", "ara", 0, {}},
    {50, "qat", "qa", "ara", 0, {}},
    {51, "blr", "by", "bel", 0, {}},
    {37, "irl", "ie", "gle", 1, {{8564, 8564}}},
    {52, nullptr, nullptr, "eng", 0, {}},
    {0xFFFF, "oth", "ot", "eng", 0, {}},
};

const unsigned ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

// A missing string compares as the empty text.
bool equal(const char* a, const char* b) {
    // The substitution is needed because strcmp must not be given a null pointer.
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// A text of up to four characters as a number (a missing or empty text 0); texts that differ give
// different numbers. NOT_SHORT for a longer text.
const uint64_t NOT_SHORT = ~uint64_t(0);

// "au" gives 0x6175 and "aus" 0x617573. Four characters fill at most the low 32 bits, so no real
// key can equal NOT_SHORT.
uint64_t keyOf(const char* text) {
    uint64_t key = 0;
    for (unsigned i = 0; text != nullptr && text[i] != '\0'; ++i) {
        if (i == 4) return NOT_SHORT;
        // The cast keeps a byte such as 0xED from being sign-extended into the higher bits where
        // char is signed.
        key = key << 8 | static_cast<unsigned char>(text[i]);
    }
    return key;
}

// The table's strings as numbers, so that a lookup compares integers. A table string longer than
// four characters keeps NOT_SHORT and is compared as text.
struct RowKeys {
    uint64_t threeLetter[ROW_COUNT];
    uint64_t twoLetter[ROW_COUNT];
    uint64_t mainLanguage[ROW_COUNT];
    // Key i belongs to row i; getCountryCode relies on the two arrays running in step.
    RowKeys() {
        for (unsigned i = 0; i < ROW_COUNT; ++i) {
            threeLetter[i] = keyOf(ROWS[i].threeLetter);
            twoLetter[i] = keyOf(ROWS[i].twoLetter);
            mainLanguage[i] = keyOf(ROWS[i].mainLanguage);
        }
    }
};

// When just one side is NOT_SHORT the lengths differ and the answer is false without a text
// compare; when both are, the keys say nothing more and the texts decide.
bool keyEqual(uint64_t rowKey, const char* rowText, uint64_t key, const char* text) {
    if (rowKey == NOT_SHORT || key == NOT_SHORT) return rowKey == key && equal(rowText, text);
    return rowKey == key;
}

}  // namespace

// To be walked with rowCount(), as the table has no end marker. An index into it is not a country
// code.
const CountryIF::Row* CountryIF::table() {
    return ROWS;
}

unsigned CountryIF::rowCount() {
    return ROW_COUNT;
}

// Searches by the code field because codes are not positions: 37 stands after 51, 42 has no row
// and 0xFFFF is in the last one.
const CountryIF::Row* CountryIF::findRow(CountryCode code) {
    for (unsigned i = 0; i < ROW_COUNT; ++i) {
        if (ROWS[i].code == code) return &ROWS[i];
    }
    return nullptr;
}

CountryCode CountryIF::getCountryCode(const char* text) {
    // Seven characters fit and the zero fill ends the copy. Just A to Z are lowered, so other
    // bytes compare unchanged.
    char lowered[8] = {0};
    for (unsigned i = 0; text != nullptr && text[i] != '\0'; ++i) {
        if (i + 1 >= sizeof lowered) return OTHER;  // longer than any string of the table
        char c = text[i];
        lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Built on the first call that gets here; the language makes this initialisation safe when
    // several threads arrive at once.
    static const RowKeys keys;
    uint64_t key = keyOf(lowered);
    // Country strings are tried over the whole table before any language, so "bel" gives code 16
    // by its three-letter string and not 51, whose main language it is.
    for (unsigned i = 0; i < ROW_COUNT; ++i) {
        if (keyEqual(keys.threeLetter[i], ROWS[i].threeLetter, key, lowered) || keyEqual(keys.twoLetter[i], ROWS[i].twoLetter, key, lowered)) {
            return ROWS[i].code;
        }
    }
    // A language shared by several countries goes to the first row that has it: "ger" gives 5,
    // though row 15 lists it too.
    for (unsigned i = 0; i < ROW_COUNT; ++i) {
        if (keyEqual(keys.mainLanguage[i], ROWS[i].mainLanguage, key, lowered)) return ROWS[i].code;
    }
    return OTHER;
}

// Compares the single country the text resolves to, so "ger" matches 5 but not 15, and a text that
// resolves to nothing matches OTHER.
bool CountryIF::countryCodeMatch(const char* text, CountryCode code) {
    return getCountryCode(text) == code;
}

// The result points into the constant table: it stays valid for the whole run and is not the
// caller's to free.
const char* CountryIF::getCountryString(CountryCode code, unsigned type) {
    const Row* row = findRow(code);
    if (row == nullptr) return nullptr;
    return type == 3 ? row->threeLetter : row->twoLetter;
}

LanguageCode CountryIF::getMainLanguage(CountryCode code) {
    const Row* row = findRow(code);
    return row != nullptr ? LanguageCode(row->mainLanguage) : LanguageCode();
}

bool CountryIF::getCountryUsingOriginalNetworkId(unsigned onid, CountryCode& code) {
    for (unsigned i = 0; i < ROW_COUNT; ++i) {
        // Bounded by rangeCount because the unused entries are zero-filled and would otherwise
        // claim network id 0.
        for (unsigned r = 0; r < ROWS[i].rangeCount; ++r) {
            // Ranges of different rows overlap and row order settles it: 55 lies in row 4 and also
            // in the 17 to 272 of row 6, and gives 4. When nothing matches, code is left as the
            // caller set it.
            if (onid >= ROWS[i].ranges[r].first && onid <= ROWS[i].ranges[r].last) {
                code = ROWS[i].code;
                return true;
            }
        }
    }
    return false;
}

bool CountryIF::isNordig(CountryCode code) {
    // The codes are written out here and not marked in the table, so renumbering a row means
    // changing this list as well.
    return code == 2 || code == 3 || code == 8 || code == 12 || code == 35 || code == 37;
}

int CountryIF::getOnid(CountryCode code) {
    const Row* row = findRow(code);
    if (row == nullptr) return -1;
    if (row->rangeCount == 0) return 0;
    // Code 3 gives 8438 from its one single-value range; code 1 has four ranges, so no one id
    // stands for it and it falls through to -1.
    if (row->rangeCount == 1 && row->ranges[0].first == row->ranges[0].last) return static_cast<int>(row->ranges[0].first);
    return -1;
}
