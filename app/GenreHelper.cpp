#include "app/GenreHelper.h"

#include "app/GenreSelectorDialog.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

namespace {

// The UI string of each genre code, by code (index 0 is "Unclassified").
const int kGenreStrings[] = {636, 776, 895, 755, 222, 52,  256, 944, 470, 414, 488, 541, 244, 279, 964, 766, 539,
                             839, 862, 1150, 968, 1017, 764, 576, 344, 452, 424, 533, 829, 215, 706, 265, 159};

// The pop-up's genres after "Unclassified", by the receiver's country (code strings of the
// country table); every other country takes the general list.
struct CountryGenres {
    const char* country;
    std::vector<GenreCode> genres;
};

const std::vector<CountryGenres>& countryGenreLists() {
    static const std::vector<CountryGenres> lists = {
        {"aus", {GENRE_MOVIE, GENRE_NEWS, GENRE_ENTERTAINMENT, GENRE_SPORT, GENRE_CHILDRENS, GENRE_MUSIC, GENRE_CULTURE,
                 GENRE_CURRENT_AFFAIRS, GENRE_EDUCATION_INFORMATION, GENRE_INFOTAINMENT, GENRE_SPECIAL, GENRE_COMEDY, GENRE_DRAMA,
                 GENRE_DOCUMENTARY}},
        {"esp", {GENRE_MOVIE, GENRE_INFORMATION, GENRE_ENTERTAINMENT, GENRE_SPORT, GENRE_CHILDRENS, GENRE_MUSIC, GENRE_DOCUMENTARY,
                 GENRE_MAGAZINE, GENRE_TELESALES, GENRE_LEISURE, GENRE_BULL_FIGHTING, GENRE_SERIES, GENRE_ADULT, GENRE_RELIGION}},
        {"swe", {GENRE_MOVIE, GENRE_NEWS_AND_FACTUAL, GENRE_ENTERTAINMENT, GENRE_SPORT, GENRE_CHILDRENS, GENRE_MUSIC, GENRE_CULTURE_2,
                 GENRE_POLITICS, GENRE_EDUCATION, GENRE_LEISURE}},
        {"gbr", {GENRE_MOVIE, GENRE_NEWS_AND_FACTUAL, GENRE_ENTERTAINMENT, GENRE_SPORT, GENRE_CHILDRENS, GENRE_EDUCATION,
                 GENRE_LIFESTYLE, GENRE_DRAMA}},
    };
    return lists;
}

const std::vector<GenreCode> kOtherCountryGenres = {GENRE_MOVIE_DRAMA, GENRE_NEWS_AND_FACTUAL, GENRE_SHOW_GAME, GENRE_SPORT,
                                                     GENRE_CHILDRENS, GENRE_MUSIC_DANCE, GENRE_CULTURE, GENRE_SOCIAL_POLITICAL_ECONOMIC,
                                                     GENRE_EDUCATION_SCIENCE_FACTUAL, GENRE_LEISURE, GENRE_SPECIAL};

}  // namespace

GenreHelper::GenreHelper(UIFramework& framework, SVGContext& context) : m_framework(framework), m_context(context) {}

int GenreHelper::genreToStringResourceId(GenreCode genre) {
    int code = int(genre);
    if (code < GENRE_ADULT || code > GENRE_TELESALES) return UNCLASSIFIED_STRING;
    return kGenreStrings[code];
}

UString GenreHelper::genreToVerboseString(GenreCode genre) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(genreToStringResourceId(genre), text);
    return text;
}

std::vector<GenreCode> GenreHelper::genresForCountry(CountryCode country) {
    std::vector<GenreCode> genres{GENRE_UNCLASSIFIED};
    const std::vector<GenreCode>* rest = &kOtherCountryGenres;
    for (const CountryGenres& list : countryGenreLists()) {
        if (CountryIF::countryCodeMatch(list.country, country)) {
            rest = &list.genres;
            break;
        }
    }
    genres.insert(genres.end(), rest->begin(), rest->end());
    return genres;
}

GenreCode GenreHelper::doGenreSelectionMenu(CountryCode country, GenreCode defaultGenre) {
    GenreSelectorDialog dialog(m_framework, m_context, *this);
    if (defaultGenre != GENRE_UNCLASSIFIED) dialog.setDefaultGenre(defaultGenre);
    for (GenreCode genre : genresForCountry(country)) dialog.appendItem(genre);
    dialog.doModal();
    return dialog.getSelectedGenre();
}
