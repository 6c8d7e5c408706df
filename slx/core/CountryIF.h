// CountryIF: questions on the receiver's one country table: the country of a code text, its
// strings and main language, the country that owns an original network id, and whether it
// follows NorDig rules. Countries are numbered by CountryCode; 0xFFFF ("oth") is unknown.
#ifndef SLX_COUNTRYIF_H
#define SLX_COUNTRYIF_H

#include "slx/core/LanguageCode.h"

typedef unsigned CountryCode;

class CountryIF {
public:
    enum : CountryCode { OTHER = 0xFFFF };

    // One row of the table: up to five inclusive original network id ranges.
    struct Range {
        unsigned first;
        unsigned last;
    };
    struct Row {
        CountryCode code;
        const char* threeLetter;  // null: none
        const char* twoLetter;    // null: none
        const char* mainLanguage;
        unsigned rangeCount;
        Range ranges[5];
    };

    // The country whose three- or two-letter string equals the lower-cased text, else the
    // first whose main language does, else OTHER. A missing string equals the empty text.
    static CountryCode getCountryCode(const char* text);
    static bool countryCodeMatch(const char* text, CountryCode code);
    // The three-letter string for type 3, the two-letter one for any other type; null for a
    // code not in the table (or a row without strings).
    static const char* getCountryString(CountryCode code, unsigned type);
    // The main language; "und" for a code not in the table.
    static LanguageCode getMainLanguage(CountryCode code);
    // The first country with a range holding onid; false when none.
    static bool getCountryUsingOriginalNetworkId(unsigned onid, CountryCode& code);
    static bool isNordig(CountryCode code);
    // The country's only original network id when it has exactly one single-value range; 0
    // for a country without ranges; -1 otherwise and for a code not in the table.
    static int getOnid(CountryCode code);

    static const Row* table();
    static unsigned rowCount();

private:
    static const Row* findRow(CountryCode code);
};

#endif
