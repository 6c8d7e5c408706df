// The image checks under the authenticator: RSA signatures over a download control file's text
// and the SHA-256 digests of files and flash areas that the text names in hexadecimal.
//
// A signature is RSASSA-PKCS1-v1_5 with SHA-256, checked by OpenSSL against an RSA public key
// given by its modulus (exponent 65537). A textual digest is 64 lower-case hexadecimal digits;
// characters after the 64th are not read.
#ifndef UPDATE_OADSIGNATURE_H
#define UPDATE_OADSIGNATURE_H

#include <cstddef>

class AnyOadDataSource;

// 1 when signature is a good signature of data by the key of modulus key, else 0.
int quolt_oad_check_signature(const unsigned char* key, size_t keyLength, const unsigned char* signature,
                              size_t signatureLength, const unsigned char* data, size_t dataLength);
// 1 when the SHA-256 digest of data equals the digest text, else 0.
int quolt_oad_verify_textual_digest(const unsigned char* data, size_t length, const unsigned char* digestText,
                                    size_t digestTextLength);
// The same over the chunks of a source, until it gives no more.
int quolt_oad_verify_textual_digest_incrementally(AnyOadDataSource& source, const unsigned char* digestText,
                                                  size_t digestTextLength);

#endif
