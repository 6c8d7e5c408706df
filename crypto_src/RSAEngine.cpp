/*
 * Checks an RSA signature over a block of data with OpenSSL. The data is hashed with SHA-1, a
 * public key is built from the raw modulus and exponent, and the signature is tested against the
 * digest with PSS or PKCS#1 v1.5 padding. The result is false both for a wrong signature and for a
 * step that fails, so callers cannot tell the two apart.
 */
#include "crypto_src/RSAEngine.h"

#include "crypto_src/SHA1Hasher.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace {

// The public key of the modulus and exponent; null when they make none.
EVP_PKEY* publicKey(const SecureStorageArrayRazidud_uint8& modulus, const SecureStorageArrayRazidud_uint8& exponent) {
    // Both byte strings are read as big-endian numbers.
    BIGNUM* n = BN_bin2bn(modulus.data(), static_cast<int>(modulus.length()), nullptr);
    BIGNUM* e = BN_bin2bn(exponent.data(), static_cast<int>(exponent.length()), nullptr);
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    if (n != nullptr && e != nullptr && build != nullptr && context != nullptr &&
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n) == 1 && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
        (params = OSSL_PARAM_BLD_to_param(build)) != nullptr && EVP_PKEY_fromdata_init(context) == 1) {
        if (EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) key = nullptr;
    }
    // Reached on success and failure alike; the free functions accept null, so a partly built set
    // needs no special case.
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_clear_free(n);
    BN_clear_free(e);
    return key;
}

}  // namespace

bool RSAEngine::verify(const SecureStorageArrayRazidud_uint8& modulus, const SecureStorageArrayRazidud_uint8& exponent, const void* data,
                       unsigned length, const SecureStorageArrayRazidud_uint8& signature, int algorithm) {
    if (algorithm != PSS_SHA1 && algorithm != PKCS1_SHA1) return false;
    // Null data is accepted only together with length 0, which means an empty message.
    if (modulus.empty() || exponent.empty() || (data == nullptr && length > 0)) return false;
    SHA1Hasher hasher;
    SecureStorageArrayRazidud_uint8 digest;
    if (!hasher.init() || !hasher.update(data, length) || !hasher.final(digest)) return false;
    EVP_PKEY* key = publicKey(modulus, exponent);
    if (key == nullptr) return false;
    int size = EVP_PKEY_get_size(key);
    // An RSA signature is as long as the modulus: a 2048-bit key needs exactly 256 bytes.
    bool ok = size > 0 && size <= kMaxKeyBytes && static_cast<unsigned>(size) == signature.length();
    EVP_PKEY_CTX* context = ok ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
    ok = context != nullptr && EVP_PKEY_verify_init(context) == 1 && EVP_PKEY_CTX_set_signature_md(context, EVP_sha1()) == 1;
    if (ok && algorithm == PKCS1_SHA1) {
        ok = EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1;
    } else if (ok) {
        // The salt length of 20 equals the SHA-1 digest size, and a signature made with another
        // salt length is refused.
        ok = EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PSS_PADDING) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha1()) == 1 &&
             EVP_PKEY_CTX_set_rsa_pss_saltlen(context, 20) == 1;
    }
    // Only 1 means a match; errors can be negative, so testing for non-zero would accept them.
    ok = ok && EVP_PKEY_verify(context, signature.data(), signature.length(), digest.data(), digest.length()) == 1;
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}
