// SHA1Hasher: incremental SHA-1 over OpenSSL's digest interface. init (re)starts, update adds
// bytes, final writes the 20-byte digest into a wiped array. The state is wiped when it goes.
#ifndef CRYPTO_SRC_SHA1HASHER_H
#define CRYPTO_SRC_SHA1HASHER_H

#include "crypto_src/SecureStorageArray.h"

class SHA1Hasher {
public:
    enum { kDigestLength = 20 };
    SHA1Hasher() = default;
    ~SHA1Hasher();
    SHA1Hasher(const SHA1Hasher&) = delete;
    SHA1Hasher& operator=(const SHA1Hasher&) = delete;

    bool init();
    // False before init.
    bool update(const void* data, unsigned length);
    // False before init or when memory runs out; the computation must be started again after it.
    bool final(SecureStorageArrayRazidud_uint8& out);

    class Impl;

private:
    Impl* m_impl = nullptr;
    bool m_started = false;
};

#endif
