// The codes of the receiver's country table (slx/core/CountryIF.cpp) that tests name.
#ifndef TESTS_SUPPORT_TESTCOUNTRIES_H
#define TESTS_SUPPORT_TESTCOUNTRIES_H

#include "slx/core/CountryIF.h"

namespace testcountry {

inline constexpr CountryCode AUSTRALIA = 1, DENMARK = 2, FRANCE = 4, GERMANY = 5, ITALY = 6, NORWAY = 8,
                             SPAIN = 11, SWEDEN = 12, UK = 13, ALBANIA = 14, HUNGARY = 22;

}  // namespace testcountry

#endif
