// long_int: a signed big integer of up to 1,200 bytes (9,600 bits) over OpenSSL's BIGNUM, with
// the modular arithmetic of an RSA check; mon_pow raises to a power modulo a modulus.
// Failures (a zero modulus) are reported through c_error as "<< error: ... in ... >>" lines on
// the debug output.
#ifndef UPDATE_LONGINT_H
#define UPDATE_LONGINT_H

#include <cstdint>

struct bignum_st;

class long_int {
public:
    enum { MAX_BYTES = 1200 };

    long_int();
    long_int(uint32_t value);  // NOLINT: a word converts as a value
    long_int(const long_int& other);
    long_int& operator=(const long_int& other);
    long_int& operator=(uint32_t value);
    ~long_int();

    void set_to_2_to_the_power_of(unsigned n);
    // this *= other.
    long_int& mlt_eq(const long_int& other);
    // this %= modulus; a zero modulus is reported and leaves the value.
    long_int& mod_eq(const long_int& modulus);
    // Big-endian magnitude; false when longer than MAX_BYTES. Length 0 gives zero.
    bool from_bytes(const unsigned char* bytes, unsigned length);
    // Big-endian, minimal length: the number of bytes (0 for zero), -1 when room is too small.
    int to_bytes(unsigned char* out, unsigned room) const;
    bool is_zero() const;
    int compare(const long_int& other) const;

private:
    friend long_int mon_pow(const long_int& base, const long_int& exponent, const long_int& modulus);
    bignum_st* m_value;
};

// base to the exponent modulo modulus; a zero modulus is reported and yields zero.
long_int mon_pow(const long_int& base, const long_int& exponent, const long_int& modulus);

// Writes "\n<< error: <text> in <where> >>\n" for code 8, 16, 32 or another.
void c_error(int code, const char* where);

#endif
