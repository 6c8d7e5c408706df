#include "utilities/Ratio.h"

#include <cstdint>

namespace {

// Reduces a wide intermediate to the 32-bit value the receiver's integers hold.
int wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int negate(int v) { return wrap(-static_cast<int64_t>(v)); }

int multiply(int a, int b) { return wrap(static_cast<int64_t>(a) * b); }

// Truncating remainder; a divisor of -1 always leaves 0 (and cannot overflow).
int remainder(int a, int b) { return b == -1 ? 0 : a % b; }

// Truncating quotient that cannot overflow.
int quotient(int64_t a, int64_t b) { return wrap(a / b); }

}  // namespace

int greatest_common_factor(int a, int b) {
    while (b != 0) {
        int t = remainder(a, b);
        a = b;
        b = t;
    }
    return a;
}

// n/d with the sign of a negative denominator moved to the numerator.
Ratio::Ratio(int n, int d) : m_denominator(d), m_numerator(n) {
    if (d < 0) {
        m_numerator = negate(n);
        m_denominator = negate(d);
    }
}

int Ratio::round() const {
    if (m_denominator == 0) return 0;
    int64_t n = m_numerator;
    int64_t d = m_denominator;
    return n >= 0 ? quotient(n + d / 2, d) : quotient(n - d / 2, d);
}

int Ratio::roundDown() const {
    if (m_denominator == 0) return 0;
    int64_t n = m_numerator;
    int64_t d = m_denominator;
    return n >= 0 ? quotient(n, d) : quotient(n - d + 1, d);
}

int Ratio::roundWithHalvesRoundingToZero() const {
    if (m_denominator == 0) return 0;
    int64_t n = m_numerator;
    int64_t d = m_denominator;
    int64_t c = (d - 1) / 2;
    return n >= 0 ? quotient(n + c, d) : quotient(n - c, d);
}

Ratio Ratio::simplify() {
    int g = greatest_common_factor(m_denominator, m_numerator);
    if (g > 1) {
        m_numerator /= g;
        m_denominator /= g;
    }
    return *this;
}

Ratio Ratio::reciprocal() const { return Ratio(m_denominator, m_numerator); }

Ratio Ratio::operator-() const { return Ratio(negate(m_numerator), m_denominator); }

Ratio Ratio::operator*(const Ratio& r) const {
    return Ratio(multiply(m_numerator, r.m_numerator), multiply(m_denominator, r.m_denominator));
}

Ratio& Ratio::operator*=(const Ratio& r) { return *this = *this * r; }

Ratio Ratio::operator/(const Ratio& r) const {
    return Ratio(multiply(m_numerator, r.m_denominator), multiply(m_denominator, r.m_numerator));
}

Ratio& Ratio::operator/=(const Ratio& r) { return *this = *this / r; }

// Sum over the common denominator built from the common factor of the two denominators; the
// result is not reduced further.
Ratio Ratio::operator+(const Ratio& r) const {
    int g = greatest_common_factor(m_denominator, r.m_denominator);
    if (g == 0) g = 1;  // both denominators 0: no defined sum, and no division by 0 either
    int q2g = quotient(r.m_denominator, g);
    int q1g = quotient(m_denominator, g);
    int n = wrap(static_cast<int64_t>(m_numerator) * q2g + static_cast<int64_t>(r.m_numerator) * q1g);
    return Ratio(n, multiply(m_denominator, q2g));
}

Ratio& Ratio::operator+=(const Ratio& r) { return *this = *this + r; }

Ratio Ratio::operator-(const Ratio& r) const { return *this + -r; }

Ratio& Ratio::operator-=(const Ratio& r) { return *this = *this - r; }

bool operator==(const Ratio& a, const Ratio& b) {
    return a.numerator() == b.numerator() && a.denominator() == b.denominator();
}

bool operator!=(const Ratio& a, const Ratio& b) { return !(a == b); }

Ratio operator*(int k, const Ratio& r) { return Ratio(multiply(k, r.numerator()), r.denominator()); }

Ratio operator*(const Ratio& r, int k) { return k * r; }

Ratio operator/(int k, const Ratio& r) { return Ratio(multiply(k, r.denominator()), r.numerator()); }

Ratio operator/(const Ratio& r, int k) {
    if (k == 0) return Ratio(0, 1);
    return Ratio(r.numerator(), multiply(r.denominator(), k));
}
