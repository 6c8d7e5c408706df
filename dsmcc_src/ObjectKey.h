// ObjectKey: the key that names one object inside a module: a length (0 to 255 as broadcast) and
// a value built from the key's first four bytes, the first byte least significant. Two keys are
// equal when value and length are.
#ifndef DSMCC_SRC_OBJECTKEY_H
#define DSMCC_SRC_OBJECTKEY_H

class ObjectKey {
public:
    ObjectKey() : m_value(0), m_length(0) {}
    ObjectKey(unsigned length, const unsigned char* bytes) : m_value(0), m_length(0) { setObjectKey(length, bytes); }

    void setObjectKey(unsigned length, const unsigned char* bytes);
    unsigned value() const { return m_value; }
    unsigned length() const { return m_length; }

    // The shared key with value 0 and length 0.
    static const ObjectKey& InvalidKey();

    bool operator==(const ObjectKey& other) const { return m_value == other.m_value && m_length == other.m_length; }
    bool operator!=(const ObjectKey& other) const { return !(*this == other); }

private:
    unsigned m_value;
    unsigned char m_length;
};

#endif
