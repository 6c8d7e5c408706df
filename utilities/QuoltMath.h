// Trigonometric wrappers for code that must not include the maths library's header itself.
#ifndef UTILITIES_QUOLTMATH_H
#define UTILITIES_QUOLTMATH_H

double quolt_tan(double x);
double quolt_arctan(double x);

#endif
