// RSAEngine: checks an RSA signature over data with SHA-1, given the key as raw modulus and
// exponent bytes. Algorithm 1 is PKCS#1 v1.5; algorithm 0 is RSASSA-PSS with SHA-1 (MGF1 SHA-1,
// salt 20 bytes). Keys of more than 2048 bits, and signatures whose length is not the key's, are
// refused. Every failure is false; nothing is traced.
#ifndef CRYPTO_SRC_RSAENGINE_H
#define CRYPTO_SRC_RSAENGINE_H

#include "crypto_src/SecureStorageArray.h"

class RSAEngine {
public:
    enum Algorithm { PSS_SHA1 = 0, PKCS1_SHA1 = 1 };
    enum { kMaxKeyBytes = 256 };

    RSAEngine() = default;
    bool verify(const SecureStorageArrayRazidud_uint8& modulus, const SecureStorageArrayRazidud_uint8& exponent, const void* data,
                unsigned length, const SecureStorageArrayRazidud_uint8& signature, int algorithm);
    bool verify(const SecureStorageArrayRazidud_uint8& modulus, const SecureStorageArrayRazidud_uint8& exponent,
                const SecureStorageArrayRazidud_uint8& data, const SecureStorageArrayRazidud_uint8& signature, int algorithm) {
        return verify(modulus, exponent, data.data(), data.length(), signature, algorithm);
    }
};

#endif
