#include "update/OadSignature.h"

#include "update/AnyOadDataSource.h"
#include "update/Sha256.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <cstring>

namespace {

const unsigned long kPublicExponent = 65537;

// The RSA public key of the modulus, or null.
EVP_PKEY* publicKeyOf(const unsigned char* modulus, size_t length) {
    BIGNUM* n = BN_bin2bn(modulus, static_cast<int>(length), nullptr);
    BIGNUM* e = BN_new();
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* context = nullptr;
    EVP_PKEY* key = nullptr;
    if (n != nullptr && e != nullptr && builder != nullptr && BN_set_word(e, kPublicExponent) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
        (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr &&
        (context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) != nullptr &&
        EVP_PKEY_fromdata_init(context) == 1) {
        if (EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) key = nullptr;
    }
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    BN_free(e);
    BN_free(n);
    return key;
}

// The digest as 64 lower-case hexadecimal characters equals the first 64 of the text.
bool digestMatchesText(const unsigned char digest[32], const unsigned char* text, size_t textLength) {
    if (text == nullptr || textLength < 64) return false;
    char hex[65];
    for (int i = 0; i < 32; ++i) snprintf(hex + 2 * i, 3, "%2.2x", digest[i]);
    return memcmp(hex, text, 64) == 0;
}

}  // namespace

int quolt_oad_check_signature(const unsigned char* key, size_t keyLength, const unsigned char* signature,
                              size_t signatureLength, const unsigned char* data, size_t dataLength) {
    if (key == nullptr || keyLength == 0 || keyLength > 1200 || signature == nullptr || signatureLength == 0 ||
        (data == nullptr && dataLength > 0)) {
        return 0;
    }
    EVP_PKEY* publicKey = publicKeyOf(key, keyLength);
    if (publicKey == nullptr) return 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_PKEY_CTX* keyContext = nullptr;
    int good = 0;
    if (context != nullptr && EVP_DigestVerifyInit(context, &keyContext, EVP_sha256(), nullptr, publicKey) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1) {
        static const unsigned char kNothing = 0;
        good = EVP_DigestVerify(context, signature, signatureLength, dataLength > 0 ? data : &kNothing, dataLength) == 1
                   ? 1
                   : 0;
    }
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(publicKey);
    return good;
}

int quolt_oad_verify_textual_digest(const unsigned char* data, size_t length, const unsigned char* digestText,
                                    size_t digestTextLength) {
    Sha256Context context;
    unsigned char digest[32];
    if (!sha256_begin(context) || !sha256_hash(data, length, context) || !sha256_end(digest, context)) return 0;
    return digestMatchesText(digest, digestText, digestTextLength) ? 1 : 0;
}

int quolt_oad_verify_textual_digest_incrementally(AnyOadDataSource& source, const unsigned char* digestText,
                                                  size_t digestTextLength) {
    Sha256Context context;
    if (!sha256_begin(context)) return 0;
    unsigned long length = 0;
    while (const unsigned char* chunk = source.getData(length)) {
        if (!sha256_hash(chunk, length, context)) return 0;
    }
    unsigned char digest[32];
    if (!sha256_end(digest, context) || source.failed()) return 0;
    return digestMatchesText(digest, digestText, digestTextLength) ? 1 : 0;
}
