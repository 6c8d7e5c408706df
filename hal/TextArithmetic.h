// The rounding the text layout and the fonts use: quotients rounded away from zero (toward the
// larger magnitude) and rounded down, in 64-bit arithmetic so that font units times sizes never
// overflow.
#ifndef HAL_TEXTARITHMETIC_H
#define HAL_TEXTARITHMETIC_H

namespace hal {

// n / d rounded away from zero; 0 for d = 0.
inline long long divideAwayFromZero(long long n, long long d) {
    if (d == 0) return 0;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return n >= 0 ? (n + d - 1) / d : -((-n + d - 1) / d);
}

// n / d rounded toward minus infinity; 0 for d = 0.
inline long long divideRoundingDown(long long n, long long d) {
    if (d == 0) return 0;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace hal

#endif
