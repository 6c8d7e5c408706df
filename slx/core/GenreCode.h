// GenreCode: the programme genres the receiver shows, into which the content descriptor's
// nibbles are translated by the broadcast and receiver countries' tables.
#ifndef SLX_GENRECODE_H
#define SLX_GENRECODE_H

enum GenreCode {
    GENRE_UNCLASSIFIED = 0,
    GENRE_ADULT = 1,
    GENRE_CULTURE = 2,
    GENRE_BULL_FIGHTING = 3,
    GENRE_CHILDRENS = 4,
    GENRE_COMEDY = 5,
    GENRE_CULTURE_2 = 6,  // a second code with the label "culture"
    GENRE_CURRENT_AFFAIRS = 7,
    GENRE_DOCUMENTARY = 8,
    GENRE_DRAMA = 9,
    GENRE_EDUCATION = 10,
    GENRE_EDUCATION_INFORMATION = 11,
    GENRE_EDUCATION_SCIENCE_FACTUAL = 12,
    GENRE_ENTERTAINMENT = 13,
    GENRE_INFORMATION = 14,
    GENRE_INFOTAINMENT = 15,
    GENRE_LEISURE = 16,
    GENRE_LIFESTYLE = 17,
    GENRE_MAGAZINE = 18,
    GENRE_MOVIE_DRAMA = 19,
    GENRE_MOVIE = 20,
    GENRE_MUSIC = 21,
    GENRE_MUSIC_DANCE = 22,
    GENRE_NEWS = 23,
    GENRE_NEWS_AND_FACTUAL = 24,
    GENRE_POLITICS = 25,
    GENRE_RELIGION = 26,
    GENRE_SERIES = 27,
    GENRE_SHOW_GAME = 28,
    GENRE_SOCIAL_POLITICAL_ECONOMIC = 29,
    GENRE_SPECIAL = 30,
    GENRE_SPORT = 31,
    GENRE_TELESALES = 32,
    GENRE_NO_LABEL = 33  // never produced
};

#endif
