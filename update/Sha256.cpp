/*
 * Keeps one OpenSSL digest state per context, created by the first begin, restarted by a repeated
 * one and released at the end or by the destructor.
 */
#include "update/Sha256.h"

#include <openssl/evp.h>

Sha256Context::~Sha256Context() { EVP_MD_CTX_free(m_digest); }

bool sha256_begin(Sha256Context& context) {
    if (context.m_digest == nullptr) context.m_digest = EVP_MD_CTX_new();
    return context.m_digest != nullptr && EVP_DigestInit_ex(context.m_digest, EVP_sha256(), nullptr) == 1;
}

bool sha256_hash(const unsigned char* data, size_t length, Sha256Context& context) {
    if (context.m_digest == nullptr) return false;
    // An empty piece succeeds before data is looked at, so its pointer may be null.
    if (length == 0) return true;
    return data != nullptr && EVP_DigestUpdate(context.m_digest, data, length) == 1;
}

bool sha256_end(unsigned char digest[32], Sha256Context& context) {
    if (context.m_digest == nullptr) return false;
    unsigned int length = 0;
    bool ok = EVP_DigestFinal_ex(context.m_digest, digest, &length) == 1 && length == 32;
    // The state is freed even when the final step failed, so hashing again needs a new
    // sha256_begin.
    EVP_MD_CTX_free(context.m_digest);
    context.m_digest = nullptr;
    return ok;
}
