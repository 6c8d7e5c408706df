// Ratio: an exact fraction of two integers, with which picture sizes, aspect ratios and scaling
// windows are computed before being rounded in one of three ways. The constructors keep the
// denominator non-negative by moving its sign to the numerator; a ratio is never reduced unless
// simplify() is called, so 1/2 and 2/4 compare unequal.
//
// Arithmetic wraps at 32 bits as the receiver's integers do; the callers' ratios of picture
// sizes stay far from that.
#ifndef UTILITIES_RATIO_H
#define UTILITIES_RATIO_H

class Ratio {
public:
    Ratio() : m_denominator(1), m_numerator(1) {}
    Ratio(int n) : m_denominator(1), m_numerator(n) {}
    Ratio(int n, int d);

    int numerator() const { return m_numerator; }
    int denominator() const { return m_denominator; }

    // Nearest integer, halves away from zero; 0 for a zero denominator.
    int round() const;
    // Towards minus infinity; 0 for a zero denominator.
    int roundDown() const;
    // Nearest integer, exact halves towards zero; 0 for a zero denominator.
    int roundWithHalvesRoundingToZero() const;

    // Divides numerator and denominator by their common factor when it is above 1; returns the
    // result.
    Ratio simplify();
    // d/n, the sign moved to the numerator.
    Ratio reciprocal() const;

    Ratio operator-() const;
    Ratio operator*(const Ratio& r) const;
    Ratio& operator*=(const Ratio& r);
    Ratio operator/(const Ratio& r) const;
    Ratio& operator/=(const Ratio& r);
    Ratio operator+(const Ratio& r) const;
    Ratio& operator+=(const Ratio& r);
    Ratio operator-(const Ratio& r) const;
    Ratio& operator-=(const Ratio& r);

private:
    int m_denominator;
    int m_numerator;
};

// Both fields equal: 1/2 and 2/4 differ.
bool operator==(const Ratio& a, const Ratio& b);
bool operator!=(const Ratio& a, const Ratio& b);

Ratio operator*(int k, const Ratio& r);
Ratio operator*(const Ratio& r, int k);
// (k * d)/n, the sign of n moved to the numerator.
Ratio operator/(int k, const Ratio& r);
// n/(d * k), the sign of k moved to the numerator; k = 0 gives 0/1.
Ratio operator/(const Ratio& r, int k);

// Euclid's algorithm with truncating remainders: repeats a, b = b, a mod b until b is 0 and
// returns a (which keeps the sign the loop leaves it with).
int greatest_common_factor(int a, int b);

#endif
