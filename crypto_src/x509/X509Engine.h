// X509Engine: one DER (or BER) X.509 certificate decoded: its issuer and subject names, serial
// number and RSA public key. X501Name compares distinguished names: every entry of this name must
// occur in the other (type, string kind and bytes equal), in any grouping and order; an empty name
// matches every name.
//
// A certificate is decoded whole into records of its own (the decoding context is freed at once);
// the names and the serial number are views of the engine's records, valid until its next load or
// clear.
#ifndef CRYPTO_SRC_X509_X509ENGINE_H
#define CRYPTO_SRC_X509_X509ENGINE_H

#include "crypto_src/SecureStorageArray.h"
#include "crypto_src/x509/X509Types.h"
#include "utilities/AnyDataBuffer.h"

#include <memory>

class X501Name {
public:
    explicit X501Name(const RDNSequence& sequence) : m_sequence(sequence) {}
    bool compare(const X501Name& other) const;
    // The index-th entry counted across all relative distinguished names; false beyond the last.
    bool getTypeAndValue(int index, AttributeTypeAndValue& out) const;
    const RDNSequence& sequence() const { return m_sequence; }

private:
    const RDNSequence& m_sequence;
};

class X509Engine {
public:
    X509Engine() = default;
    ~X509Engine() { clear(); }
    X509Engine(const X509Engine&) = delete;
    X509Engine& operator=(const X509Engine&) = delete;

    // False, the engine empty, when the bytes are not one whole certificate.
    bool load(const unsigned char* data, unsigned length);
    void clear();
    bool loaded() const { return m_certificate != nullptr; }

    const X501Name* issuer() const { return m_issuer.get(); }
    const X501Name* subject() const { return m_subject.get(); }
    // Empty while nothing is loaded.
    const AnyDataBuffer& serialNumber() const { return m_serial; }
    // The RSA key's modulus and public exponent (big-endian); false while nothing is loaded or
    // when the key is no RSA key.
    bool publicKey(SecureStorageArrayRazidud_uint8& modulus, SecureStorageArrayRazidud_uint8& exponent) const;
    const Certificate* certificate() const { return m_certificate.get(); }

private:
    class SerialBuffer : public AnyDataBuffer {
    public:
        const unsigned char* buffer() const override { return reinterpret_cast<const unsigned char*>(bytes.data()); }
        unsigned size() const override { return static_cast<unsigned>(bytes.size()); }
        std::string bytes;
    };

    std::unique_ptr<Certificate> m_certificate;
    std::unique_ptr<X501Name> m_subject;
    std::unique_ptr<X501Name> m_issuer;
    SerialBuffer m_serial;
};

#endif
