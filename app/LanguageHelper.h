// LanguageHelper: the languages the viewer may choose for a country and the display names of
// languages and countries. A country offers its main language, English, and for the United
// Kingdom also Welsh, Gaelic and Irish; the order is the order shown. Codes are compared in their
// normalised (bibliographic) form, so "cym" and "wel" are one language. A code without a display
// name shows as its three letters. Any thread.
#ifndef APP_LANGUAGEHELPER_H
#define APP_LANGUAGEHELPER_H

#include "slx/core/CountryIF.h"
#include "slx/core/LanguageCode.h"
#include "utilities/UString.h"

#include <vector>

class UIFramework;
class UserPreferences;

typedef std::vector<LanguageCode> ArrayOfLanguageCodeItem;

class LanguageHelper {
public:
    LanguageHelper(UIFramework& framework, UserPreferences& preferences);

    ArrayOfLanguageCodeItem getPermittedLanguagesForCountry(const CountryCode& country) const;
    // The languages of the preferences' country.
    ArrayOfLanguageCodeItem getPermittedLanguages() const;
    UString languageCodeToVerboseString(const LanguageCode& language) const;
    UString countryCodeToVerboseString(const CountryCode& country) const;
    // The index of the language in the list (normalised comparison), -1 when absent.
    static int indexOf(const ArrayOfLanguageCodeItem& languages, const LanguageCode& language);

private:
    UIFramework& m_framework;
    UserPreferences& m_preferences;
};

#endif
