// GenreHelper: the display names of the guide's genres and the genre pop-up. A genre code (the
// event data's content already mapped to one numbering for every country) names one UI string;
// 0 and any code outside 1 to 32 are "Unclassified". The pop-up's list depends on the receiver's
// country. Made on the caller's stack; UI thread only.
#ifndef APP_GENREHELPER_H
#define APP_GENREHELPER_H

#include "slx/core/CountryIF.h"
#include "slx/core/GenreCode.h"
#include "utilities/UString.h"

#include <vector>

class SVGContext;
class UIFramework;

class GenreHelper {
public:
    enum : int { UNCLASSIFIED_STRING = 636 };

    GenreHelper(UIFramework& framework, SVGContext& context);
    ~GenreHelper() {}

    // The UI string id naming a genre.
    static int genreToStringResourceId(GenreCode genre);
    // That string, looked up in the UI resources.
    UString genreToVerboseString(GenreCode genre);
    // Runs the pop-up for a country with a default genre; the chosen genre, or the default when
    // the pop-up is left without a choice.
    GenreCode doGenreSelectionMenu(CountryCode country, GenreCode defaultGenre);
    // The pop-up's genres for a country in list order, "Unclassified" first.
    static std::vector<GenreCode> genresForCountry(CountryCode country);

    UIFramework& framework() { return m_framework; }
    SVGContext& context() { return m_context; }

private:
    UIFramework& m_framework;
    SVGContext& m_context;
};

#endif
