#include "update/LongInt.h"

#include "utilities/NeverFail.h"
#include "utilities/os/zidad_debug.h"

#include <openssl/bn.h>


namespace {

const unsigned kMaxBits = long_int::MAX_BYTES * 8;

// OpenSSL's allocations are small; one that fails goes to the never-fail handler like any other.
void outOfMemory() { quolt::defaultNeverFailHandler(sizeof(BIGNUM*)); }

BIGNUM* newNumber() {
    BIGNUM* n = BN_new();
    if (n == nullptr) outOfMemory();
    return n;
}

BN_CTX* newContext() {
    BN_CTX* context = BN_CTX_new();
    if (context == nullptr) outOfMemory();
    return context;
}

}  // namespace

void c_error(int code, const char* where) {
    const char* text = "unknown";
    if (code == 8) text = "overflow on add or subtract";
    if (code == 16) text = "overflow on multiply";
    if (code == 32) text = "divide by zero";
    ZIDAD_DebugPrintf("\n<< error: %s in %s >>\n", text, where);
}

long_int::long_int() : m_value(newNumber()) {}

long_int::long_int(uint32_t value) : m_value(newNumber()) { BN_set_word(m_value, value); }

long_int::long_int(const long_int& other) : m_value(BN_dup(other.m_value)) {
    if (m_value == nullptr) outOfMemory();
}

long_int& long_int::operator=(const long_int& other) {
    if (this != &other && BN_copy(m_value, other.m_value) == nullptr) outOfMemory();
    return *this;
}

long_int& long_int::operator=(uint32_t value) {
    BN_set_word(m_value, value);
    return *this;
}

long_int::~long_int() { BN_free(m_value); }

void long_int::set_to_2_to_the_power_of(unsigned n) {
    BN_zero(m_value);
    if (n < kMaxBits) BN_set_bit(m_value, static_cast<int>(n));
}

long_int& long_int::mlt_eq(const long_int& other) {
    BN_CTX* context = newContext();
    if (BN_num_bits(m_value) + BN_num_bits(other.m_value) > static_cast<int>(kMaxBits)) {
        c_error(16, "bi_mult");
    } else {
        BN_mul(m_value, m_value, other.m_value, context);
    }
    BN_CTX_free(context);
    return *this;
}

long_int& long_int::mod_eq(const long_int& modulus) {
    if (BN_is_zero(modulus.m_value)) {
        c_error(32, "long_int& mod_eq(long_int&)");
        return *this;
    }
    BN_CTX* context = newContext();
    BN_mod(m_value, m_value, modulus.m_value, context);
    BN_CTX_free(context);
    return *this;
}

bool long_int::from_bytes(const unsigned char* bytes, unsigned length) {
    if (length > MAX_BYTES) return false;
    if (length == 0) {
        BN_zero(m_value);
        return true;
    }
    return bytes != nullptr && BN_bin2bn(bytes, static_cast<int>(length), m_value) != nullptr;
}

int long_int::to_bytes(unsigned char* out, unsigned room) const {
    int length = BN_num_bytes(m_value);
    if (static_cast<unsigned>(length) > room) return -1;
    if (length == 0) return 0;
    return BN_bn2bin(m_value, out);
}

bool long_int::is_zero() const { return BN_is_zero(m_value); }

int long_int::compare(const long_int& other) const { return BN_cmp(m_value, other.m_value); }

long_int mon_pow(const long_int& base, const long_int& exponent, const long_int& modulus) {
    long_int result;
    if (BN_is_zero(modulus.m_value)) {
        c_error(32, "mon_pow()");
        return result;
    }
    BN_CTX* context = newContext();
    BN_mod_exp(result.m_value, base.m_value, exponent.m_value, modulus.m_value, context);
    BN_CTX_free(context);
    return result;
}
