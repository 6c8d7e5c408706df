// SHA-256 in pieces, through OpenSSL's EVP digests: sha256_begin, then sha256_hash any number of
// times with any lengths, then sha256_end for the 32-byte digest. A context that is dropped
// before sha256_end frees its digest state itself.
#ifndef UPDATE_SHA256_H
#define UPDATE_SHA256_H

#include <cstddef>

struct evp_md_ctx_st;

class Sha256Context {
public:
    Sha256Context() = default;
    Sha256Context(const Sha256Context&) = delete;
    Sha256Context& operator=(const Sha256Context&) = delete;
    ~Sha256Context();

private:
    friend bool sha256_begin(Sha256Context& context);
    friend bool sha256_hash(const unsigned char* data, size_t length, Sha256Context& context);
    friend bool sha256_end(unsigned char digest[32], Sha256Context& context);
    evp_md_ctx_st* m_digest = nullptr;
};

// Each returns false when OpenSSL failed (the digest is then not to be used).
bool sha256_begin(Sha256Context& context);
bool sha256_hash(const unsigned char* data, size_t length, Sha256Context& context);
bool sha256_end(unsigned char digest[32], Sha256Context& context);

#endif
