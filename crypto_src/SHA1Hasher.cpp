/*
 * Feeds bytes into one OpenSSL digest context that the first init creates and later ones reuse.
 * m_started gates the sequence: init sets it, update needs it and final uses it up, so a second
 * digest needs a new init.
 */
#include "crypto_src/SHA1Hasher.h"

#include <openssl/evp.h>

#include <new>

class SHA1Hasher::Impl {
public:
    EVP_MD_CTX* context = nullptr;
};

SHA1Hasher::~SHA1Hasher() {
    if (m_impl != nullptr) {
        // Frees the context after wiping it.
        EVP_MD_CTX_free(m_impl->context);
        delete m_impl;
    }
}

bool SHA1Hasher::init() {
    if (m_impl == nullptr) {
        m_impl = new (std::nothrow) Impl;
        if (m_impl == nullptr) return false;
    }
    if (m_impl->context == nullptr) m_impl->context = EVP_MD_CTX_new();
    m_started = m_impl->context != nullptr && EVP_DigestInit_ex(m_impl->context, EVP_sha1(), nullptr) == 1;
    return m_started;
}

bool SHA1Hasher::update(const void* data, unsigned length) {
    if (!m_started || (data == nullptr && length > 0)) return false;
    return length == 0 || EVP_DigestUpdate(m_impl->context, data, length) == 1;
}

bool SHA1Hasher::final(SecureStorageArrayRazidud_uint8& out) {
    out.clear();
    if (!m_started || !out.allocate(kDigestLength)) return false;
    unsigned length = 0;
    // Dropped before the call because a finalised context takes no more data until init, whether
    // or not finalising succeeds.
    m_started = false;
    if (EVP_DigestFinal_ex(m_impl->context, out.data(), &length) != 1 || length != kDigestLength) {
        out.clear();
        return false;
    }
    return true;
}
