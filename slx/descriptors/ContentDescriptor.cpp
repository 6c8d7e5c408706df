#include "slx/descriptors/ContentDescriptor.h"

namespace {

const CountryCode AUSTRALIA = 1;
const CountryCode SPAIN = 11;
const CountryCode SWEDEN = 12;
const CountryCode UNITED_KINGDOM = 13;

// The columns of both stages.
enum Column { COLUMN_AUSTRALIA, COLUMN_SPAIN, COLUMN_SWEDEN, COLUMN_UNITED_KINGDOM, COLUMN_OTHER, COLUMNS };

Column columnOf(CountryCode country) {
    switch (country) {
        case AUSTRALIA:
            return COLUMN_AUSTRALIA;
        case SPAIN:
            return COLUMN_SPAIN;
        case SWEDEN:
            return COLUMN_SWEDEN;
        case UNITED_KINGDOM:
            return COLUMN_UNITED_KINGDOM;
        default:
            return COLUMN_OTHER;
    }
}

// Nibble to genre code by broadcast country (for Spain the nibble is the user byte's upper one).
const unsigned char FIRST_STAGE[16][COLUMNS] = {
    {0, 0, 0, 0, 0},       {20, 20, 20, 20, 19}, {23, 14, 24, 24, 24}, {13, 13, 13, 13, 28},
    {31, 31, 31, 31, 31}, {4, 4, 4, 4, 4},       {21, 21, 21, 13, 22}, {2, 8, 6, 24, 2},
    {7, 18, 25, 24, 29},  {11, 32, 10, 10, 12},  {15, 16, 16, 17, 16}, {30, 3, 0, 0, 30},
    {5, 27, 0, 0, 0},     {9, 1, 0, 0, 0},       {8, 26, 0, 0, 0},     {0, 0, 0, 9, 0},
};

// Genre code to the receiver country's genre code.
const unsigned char SECOND_STAGE[34][COLUMNS] = {
    {0, 0, 0, 0, 0},       {20, 1, 20, 20, 19},   {2, 14, 6, 10, 2},     {2, 3, 6, 13, 2},      {4, 4, 4, 4, 4},
    {5, 13, 20, 20, 19},  {2, 14, 6, 10, 2},     {7, 14, 24, 24, 24},   {8, 8, 10, 10, 12},    {9, 20, 20, 20, 19},
    {11, 8, 10, 10, 12},  {11, 8, 10, 10, 12},   {11, 8, 10, 10, 12},   {13, 13, 13, 13, 28},  {23, 14, 24, 24, 24},
    {15, 13, 13, 13, 28}, {11, 16, 16, 17, 16},  {11, 16, 16, 17, 16},  {11, 18, 16, 17, 16},  {20, 20, 20, 20, 19},
    {20, 20, 20, 20, 19}, {21, 21, 21, 13, 22},  {21, 21, 21, 13, 22},  {23, 14, 24, 24, 24},  {23, 14, 24, 24, 24},
    {7, 14, 25, 24, 29},  {2, 26, 6, 10, 29},    {20, 27, 20, 20, 19},  {13, 13, 13, 13, 28},  {11, 14, 25, 10, 29},
    {30, 0, 0, 0, 30},    {31, 31, 31, 31, 31},  {13, 32, 13, 13, 28},  {0, 0, 0, 0, 0},
};

}  // namespace

GenreCode ContentDescriptor::firstStage(CountryCode broadcastCountry, unsigned nibble) {
    return static_cast<GenreCode>(FIRST_STAGE[nibble & 0x0Fu][columnOf(broadcastCountry)]);
}

GenreCode ContentDescriptor::secondStage(CountryCode receiverCountry, unsigned genre) {
    if (genre > GENRE_NO_LABEL) return GENRE_UNCLASSIFIED;
    return static_cast<GenreCode>(SECOND_STAGE[genre][columnOf(receiverCountry)]);
}

GenreCode ContentDescriptor::genre(unsigned originalNetworkId, CountryCode receiverCountry, unsigned) const {
    CountryCode broadcastCountry = CountryIF::OTHER;
    if (!CountryIF::getCountryUsingOriginalNetworkId(originalNetworkId, broadcastCountry)) broadcastCountry = CountryIF::OTHER;
    unsigned nibble = broadcastCountry == SPAIN ? byteAt(3) >> 4 : byteAt(2) >> 4;
    GenreCode code = firstStage(broadcastCountry, nibble);
    if (broadcastCountry == receiverCountry) return code;
    return secondStage(receiverCountry, code);
}
