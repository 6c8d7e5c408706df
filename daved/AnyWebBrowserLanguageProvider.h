// The system language (ISO 639-1, empty when it has no two-letter form) for the browser's
// accept-language.
#ifndef DAVED_ANYWEBBROWSERLANGUAGEPROVIDER_H
#define DAVED_ANYWEBBROWSERLANGUAGEPROVIDER_H

#include "utilities/QuoltString.h"

class AnyWebBrowserLanguageProvider {
public:
    virtual quolt::String getSystemLanguage() = 0;
    virtual ~AnyWebBrowserLanguageProvider() {}
};

#endif
