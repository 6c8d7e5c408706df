/*
 * Builds the list of languages a country offers and turns language and country codes into display
 * names. Language codes are normalised before they are compared, so different spellings of one
 * language meet in a single entry. Lists made here hold normalised codes without duplicates, in
 * the order they were added. The names are fixed English texts found by a linear search of two
 * tables, with a fallback text for codes the tables lack.
 */
#include "app/LanguageHelper.h"

#include "app/UserPreferences.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The lookup normalises only its argument, so a code in this table must already be in normalised
// form to be found.
struct LanguageName {
    const char* code;  // normalised form
    const char* name;
};

const LanguageName kLanguageNames[] = {
    {"alb", "Albanian"},  {"ara", "Arabic"},    {"bel", "Belarusian"}, {"bul", "Bulgarian"}, {"chi", "Chinese"},   {"cze", "Czech"},
    {"dan", "Danish"},    {"dut", "Dutch"},     {"eng", "English"},    {"est", "Estonian"},  {"fin", "Finnish"},   {"fre", "French"},
    {"ger", "German"},    {"gla", "Gaelic"},    {"gle", "Irish"},      {"gre", "Greek"},     {"heb", "Hebrew"},    {"hrv", "Croatian"},
    {"hun", "Hungarian"}, {"ita", "Italian"},   {"lav", "Latvian"},    {"lit", "Lithuanian"}, {"mac", "Macedonian"}, {"mne", "Montenegrin"},
    {"nor", "Norwegian"}, {"per", "Persian"},   {"pol", "Polish"},     {"por", "Portuguese"}, {"rum", "Romanian"}, {"rus", "Russian"},
    {"slo", "Slovak"},    {"slv", "Slovenian"}, {"spa", "Spanish"},    {"srp", "Serbian"},   {"swe", "Swedish"},   {"tur", "Turkish"},
    {"ukr", "Ukrainian"}, {"wel", "Welsh"},
};

// These are country codes, not language codes: Germany is "deu" here while German is "ger" above.
// They are compared with strcmp, so they must match CountryIF's three-letter strings exactly, case
// included.
struct CountryName {
    const char* threeLetter;
    const char* name;
};

const CountryName kCountryNames[] = {
    {"aus", "Australia"}, {"dnk", "Denmark"},  {"fin", "Finland"},     {"fra", "France"},         {"deu", "Germany"},    {"ita", "Italy"},
    {"nld", "Netherlands"}, {"nor", "Norway"}, {"pol", "Poland"},      {"prt", "Portugal"},       {"esp", "Spain"},      {"swe", "Sweden"},
    {"gbr", "United Kingdom"}, {"alb", "Albania"}, {"aut", "Austria"}, {"bel", "Belgium"},        {"bgr", "Bulgaria"},   {"chn", "China"},
    {"cze", "Czech Republic"}, {"est", "Estonia"}, {"grc", "Greece"},  {"hun", "Hungary"},        {"isr", "Israel"},     {"lva", "Latvia"},
    {"ltu", "Lithuania"}, {"mkd", "North Macedonia"}, {"rou", "Romania"}, {"rus", "Russia"},      {"srp", "Serbia"},     {"svk", "Slovakia"},
    {"svn", "Slovenia"},  {"che", "Switzerland"}, {"tur", "Turkey"},   {"hrv", "Croatia"},        {"nzd", "New Zealand"}, {"mne", "Montenegro"},
    {"ukr", "Ukraine"},   {"imn", "Isle of Man"}, {"sau", "Saudi Arabia"}, {"irn", "Iran"},       {"are", "United Arab Emirates"}, {"kwt", "Kuwait"},
    {"omn", "Oman"},      {"bhr", "Bahrain"},  {"qat", "Qatar"},       {"blr", "Belarus"},        {"irl", "Ireland"},
};

// The languages a United Kingdom viewer may choose besides English.
const char* const kUkRegionalLanguages[] = {"wel", "gla", "gle"};

// Works on a copy because normalise() changes the object it is called on.
LanguageCode languageNormalised(const LanguageCode& language) {
    LanguageCode code = language;
    code.normalise();
    return code;
}

// A language already in the list keeps its earlier place.
void languageAppendOnce(ArrayOfLanguageCodeItem& languages, const LanguageCode& language) {
    if (LanguageHelper::indexOf(languages, language) < 0) languages.push_back(languageNormalised(language));
}

}  // namespace

LanguageHelper::LanguageHelper(UIFramework& framework, UserPreferences& preferences) : m_framework(framework), m_preferences(preferences) {}

// English is appended for every country, so the result is never empty. A main language of "ger"
// gives ger, eng; if the main language is English, the second append is dropped.
ArrayOfLanguageCodeItem LanguageHelper::getPermittedLanguagesForCountry(const CountryCode& country) const {
    ArrayOfLanguageCodeItem languages;
    // A country without a three-letter string has no main language looked up and starts with
    // English.
    if (CountryIF::getCountryString(country, 3) != nullptr) languageAppendOnce(languages, CountryIF::getMainLanguage(country));
    languageAppendOnce(languages, LanguageCode("eng"));
    if (CountryIF::countryCodeMatch("gbr", country)) {
        for (const char* code : kUkRegionalLanguages) languageAppendOnce(languages, LanguageCode(code));
    }
    return languages;
}

ArrayOfLanguageCodeItem LanguageHelper::getPermittedLanguages() const { return getPermittedLanguagesForCountry(m_preferences.getCountry()); }

UString LanguageHelper::languageCodeToVerboseString(const LanguageCode& language) const {
    LanguageCode code = languageNormalised(language);
    for (const LanguageName& n : kLanguageNames) {
        if (code.match(n.code)) return UString(n.name);
    }
    return UString(code.charArray());
}

// A country known to CountryIF but absent from the table shows its code in capitals, so "xyz"
// would become "XYZ".
UString LanguageHelper::countryCodeToVerboseString(const CountryCode& country) const {
    const char* three = CountryIF::getCountryString(country, 3);
    if (three == nullptr || country == CountryIF::OTHER) return UString("Other");
    for (const CountryName& n : kCountryNames) {
        if (std::strcmp(n.threeLetter, three) == 0) return UString(n.name);
    }
    std::string upper(three);
    // The cast is needed because toupper() is undefined for negative char values.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return UString(upper.c_str());
}

// Normalises the list's entries as well, since a caller may pass a list that was not built here.
int LanguageHelper::indexOf(const ArrayOfLanguageCodeItem& languages, const LanguageCode& language) {
    LanguageCode code = languageNormalised(language);
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languageNormalised(languages[i]).match(code)) return int(i);
    }
    return -1;
}
