#include "update/SeaInterface.h"

#include "update/DiruZephrin.h"
#include "update/OadSignature.h"

SeaInterface::Key::~Key() { DIRU_ZephrinReleaseKey(m_number, m_body); }

quolt::CountedPointer<SeaInterface::Key> SeaInterface::key(unsigned char n) {
    if (n == 0) return quolt::CountedPointer<Key>();
    DIRU_ZephrinKey record{};
    if (DIRU_ZephrinGetKey(n, &record) != 0 || record.body == nullptr) return quolt::CountedPointer<Key>();
    if (record.length != KEY_LENGTH) {
        DIRU_ZephrinReleaseKey(n, record.body);
        return quolt::CountedPointer<Key>();
    }
    return quolt::CountedPointer<Key>(new Key(n, record.valid != 0, record.body, record.length, record.authority));
}

int SeaInterface::checkSignature(const unsigned char* key, unsigned long keyLength, const unsigned char* signature,
                                 unsigned long signatureLength, const unsigned char* data, unsigned long dataLength) {
    return quolt_oad_check_signature(key, keyLength, signature, signatureLength, data, dataLength);
}

int SeaInterface::verifyTextualDigest(const unsigned char* data, unsigned long length, const unsigned char* digestText,
                                      unsigned long digestTextLength) {
    return quolt_oad_verify_textual_digest(data, length, digestText, digestTextLength);
}

int SeaInterface::verifyTextualDigest(DataSource& source, const unsigned char* digestText, unsigned long digestTextLength) {
    return quolt_oad_verify_textual_digest_incrementally(source, digestText, digestTextLength);
}

int SeaInterface::invalidatePreceedingKeys(unsigned char keyNo) { return DIRU_ZephrinInvalidateKeys(keyNo) == 0 ? 1 : 0; }
