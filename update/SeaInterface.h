// SeaInterface: the authenticator's thin layer to the public keys (held by the porting layer,
// reached through the host functions) and to the signature and digest checks. Trace module "OAD".
#ifndef UPDATE_SEAINTERFACE_H
#define UPDATE_SEAINTERFACE_H

#include "update/AnyOadDataSource.h"
#include "utilities/CountedPointer.h"

#include <cstdint>

class SeaInterface {
public:
    using DataSource = AnyOadDataSource;

    // One public key by number; destroying it hands it back to the host.
    class Key {
    public:
        Key(unsigned char number, bool valid, const unsigned char* body, uint32_t length, uint32_t authority)
            : m_number(number), m_valid(valid), m_body(body), m_length(length), m_authority(authority) {}
        ~Key();
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;

        unsigned char number() const { return m_number; }
        bool valid() const { return m_valid; }
        const unsigned char* body() const { return m_body; }
        uint32_t length() const { return m_length; }
        uint32_t authority() const { return m_authority; }

    private:
        unsigned char m_number;
        bool m_valid;
        const unsigned char* m_body;
        uint32_t m_length;
        uint32_t m_authority;
    };

    enum { KEY_LENGTH = 256 };

    // Key n, or a null pointer when n is 0, the host refuses it or its length is not 256. A key
    // the host marks invalid comes back with valid() false.
    static quolt::CountedPointer<Key> key(unsigned char n);
    // 1 when the signature is good.
    static int checkSignature(const unsigned char* key, unsigned long keyLength, const unsigned char* signature,
                              unsigned long signatureLength, const unsigned char* data, unsigned long dataLength);
    // 1 when the digest matches; digestTextLength is the room of the text (the rest of the DCF).
    static int verifyTextualDigest(const unsigned char* data, unsigned long length, const unsigned char* digestText,
                                   unsigned long digestTextLength);
    static int verifyTextualDigest(DataSource& source, const unsigned char* digestText, unsigned long digestTextLength);
    // 1 when the host accepted that keys before keyNo may no longer be used.
    static int invalidatePreceedingKeys(unsigned char keyNo);
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfKeyStoreKey, SeaInterface::Key);

#endif
