#include "utilities/QuoltCrc.h"

#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUOLT_CRC_CARRYLESS 1
#endif

namespace {

const uint32_t POLYNOMIAL = 0x04C11DB7u;
const unsigned SLICES = 16;

// Tables for slicing by 16: slice 0 is the classic byte table (entry i = i << 24 run through 8
// shift-and-reduce steps); slice k holds the CRC of byte i followed by k zero bytes, so 16
// input bytes fold into the register with 16 independent look-ups.
struct CrcTables {
    uint32_t slice[SLICES][256];
};

constexpr CrcTables makeTables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) != 0 ? (c << 1) ^ POLYNOMIAL : c << 1;
        t.slice[0][i] = c;
    }
    for (unsigned k = 1; k < SLICES; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = t.slice[k - 1][i];
            t.slice[k][i] = (c << 8) ^ t.slice[0][c >> 24];
        }
    }
    return t;
}

constexpr CrcTables TABLES = makeTables();
static_assert(TABLES.slice[0][1] == POLYNOMIAL, "byte table");
static_assert(TABLES.slice[0][255] == 0xB1F740B4u, "byte table");

std::atomic<bool> s_tableBuilt{false};

inline uint32_t byteStep(uint32_t crc, unsigned char b) { return TABLES.slice[0][(crc >> 24) ^ b] ^ (crc << 8); }

inline uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t calculateWithTables(uint32_t crc, const unsigned char* bytes, unsigned n) {
    const auto& s = TABLES.slice;
    while (n >= SLICES) {
        uint32_t w0 = crc ^ bigEndian32(bytes);
        uint32_t w1 = bigEndian32(bytes + 4);
        uint32_t w2 = bigEndian32(bytes + 8);
        uint32_t w3 = bigEndian32(bytes + 12);
        crc = s[15][w0 >> 24] ^ s[14][(w0 >> 16) & 0xFF] ^ s[13][(w0 >> 8) & 0xFF] ^ s[12][w0 & 0xFF] ^
              s[11][w1 >> 24] ^ s[10][(w1 >> 16) & 0xFF] ^ s[9][(w1 >> 8) & 0xFF] ^ s[8][w1 & 0xFF] ^
              s[7][w2 >> 24] ^ s[6][(w2 >> 16) & 0xFF] ^ s[5][(w2 >> 8) & 0xFF] ^ s[4][w2 & 0xFF] ^
              s[3][w3 >> 24] ^ s[2][(w3 >> 16) & 0xFF] ^ s[1][(w3 >> 8) & 0xFF] ^ s[0][w3 & 0xFF];
        bytes += SLICES;
        n -= SLICES;
    }
    while (n-- > 0) crc = byteStep(crc, *bytes++);
    return crc;
}

#ifdef QUOLT_CRC_CARRYLESS

// x^n mod P, bit i holding the coefficient of x^i.
constexpr uint64_t xPowerModP(unsigned n) {
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) r = (r & 0x80000000u) != 0 ? (r << 1) ^ POLYNOMIAL : r << 1;
    return r;
}

// Carry-less multiplication folding. 16 data bytes, byte-reversed, form one 128-bit polynomial
// with the first byte's top bit as x^127. A CRC with no start value depends only on the
// message modulo P, so a block X followed by d bits of message may be replaced by
// X * x^d mod P, computed as X_hi * (x^(d+64) mod P) + X_lo * (x^d mod P), without changing
// the result. Four accumulators fold 64 bytes per step; they are folded into one, and its 16
// bytes go through the table code. The start value enters XORed into the first four bytes.
__attribute__((target("pclmul,ssse3"))) inline __m128i foldBy(__m128i x, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x11), _mm_clmulepi64_si128(x, constants, 0x00));
}

__attribute__((target("pclmul,ssse3"))) inline __m128i foldConstants(unsigned distance) {
    return _mm_set_epi64x(static_cast<long long>(xPowerModP(distance + 64)),
                          static_cast<long long>(xPowerModP(distance)));
}

__attribute__((target("pclmul,ssse3"))) inline __m128i byteReversal() {
    return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// 16 bytes as one polynomial, the first byte highest.
__attribute__((target("pclmul,ssse3"))) inline __m128i load(__m128i reverse, const unsigned char* p) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

__attribute__((target("pclmul,ssse3"))) uint32_t calculateCarryless(uint32_t crc, const unsigned char* bytes,
                                                                     unsigned n) {
    const __m128i reverse = byteReversal();
    static const __m128i by512 = foldConstants(512);
    static const __m128i by384 = foldConstants(384);
    static const __m128i by256 = foldConstants(256);
    static const __m128i by128 = foldConstants(128);

    __m128i x0 = _mm_xor_si128(load(reverse, bytes), _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
    __m128i x1 = load(reverse, bytes + 16);
    __m128i x2 = load(reverse, bytes + 32);
    __m128i x3 = load(reverse, bytes + 48);
    bytes += 64;
    n -= 64;
    while (n >= 64) {
        x0 = _mm_xor_si128(foldBy(x0, by512), load(reverse, bytes));
        x1 = _mm_xor_si128(foldBy(x1, by512), load(reverse, bytes + 16));
        x2 = _mm_xor_si128(foldBy(x2, by512), load(reverse, bytes + 32));
        x3 = _mm_xor_si128(foldBy(x3, by512), load(reverse, bytes + 48));
        bytes += 64;
        n -= 64;
    }
    __m128i x = _mm_xor_si128(_mm_xor_si128(foldBy(x0, by384), foldBy(x1, by256)), _mm_xor_si128(foldBy(x2, by128), x3));
    while (n >= 16) {
        x = _mm_xor_si128(foldBy(x, by128), load(reverse, bytes));
        bytes += 16;
        n -= 16;
    }
    alignas(16) unsigned char block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), _mm_shuffle_epi8(x, reverse));
    return calculateWithTables(calculateWithTables(0, block, 16), bytes, n);
}

bool hasCarrylessMultiply() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return supported;
}

#endif

}  // namespace

bool Quolt_BuildCrcTable() {
    s_tableBuilt.store(true);
    return true;
}

// Same result as the byte-wise step crc = table[(crc >> 24) ^ b] ^ (crc << 8) for every byte.
unsigned long Quolt_CalculateCrcValue(unsigned long start, const unsigned char* bytes, unsigned n) {
    uint32_t crc = static_cast<uint32_t>(start);
#ifdef QUOLT_CRC_CARRYLESS
    if (n >= 128 && hasCarrylessMultiply()) return calculateCarryless(crc, bytes, n);
#endif
    return calculateWithTables(crc, bytes, n);
}

unsigned long Quolt_CalculateCrcValueWithTables(unsigned long start, const unsigned char* bytes, unsigned n) {
    return calculateWithTables(static_cast<uint32_t>(start), bytes, n);
}

// Zero bytes leave only the register to fold, four bytes per step.
unsigned long Quolt_CalculateCrcValueForZeroes(unsigned long start, unsigned n) {
    uint32_t crc = static_cast<uint32_t>(start);
    const auto& s = TABLES.slice;
    while (n >= 4) {
        crc = s[3][crc >> 24] ^ s[2][(crc >> 16) & 0xFF] ^ s[1][(crc >> 8) & 0xFF] ^ s[0][crc & 0xFF];
        n -= 4;
    }
    while (n-- > 0) crc = byteStep(crc, 0);
    return crc;
}
