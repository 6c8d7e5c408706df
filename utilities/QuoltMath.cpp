#include "utilities/QuoltMath.h"

#include <cmath>

double quolt_tan(double x) { return std::tan(x); }

double quolt_arctan(double x) { return std::atan(x); }
