// ParentalRatingCode: the receiver's parental ratings: 0 no restriction, 4 to 18 a minimum
// age, 19 the code of rating byte 0x1F, national classifications of France (101), Spain
// (110), Australia (120 to 127) and Sweden (130 to 132), and 255 when no rating applies.
#ifndef SLX_PARENTALRATINGCODE_H
#define SLX_PARENTALRATINGCODE_H

typedef unsigned ParentalRatingCode;

enum : ParentalRatingCode {
    PARENTAL_RATING_NONE = 0,
    PARENTAL_RATING_BYTE_1F = 19,
    PARENTAL_RATING_FRANCE_ALL = 101,
    PARENTAL_RATING_SPAIN_X = 110,
    PARENTAL_RATING_AUSTRALIA_FIRST = 120,
    PARENTAL_RATING_AUSTRALIA_LAST = 127,
    PARENTAL_RATING_SWEDEN_FIRST = 130,
    PARENTAL_RATING_SWEDEN_LAST = 132,
    PARENTAL_RATING_NOT_APPLICABLE = 255
};

#endif
