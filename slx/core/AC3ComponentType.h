// AC3ComponentType: the component type byte of an AC-3 audio stream and what the audio
// selection reads from it.
#ifndef SLX_AC3COMPONENTTYPE_H
#define SLX_AC3COMPONENTTYPE_H

class AC3ComponentType {
public:
    AC3ComponentType() : m_type(0x80) {}
    explicit AC3ComponentType(unsigned char type) : m_type(type) {}

    unsigned char type() const { return m_type; }
    bool isValid() const { return (m_type & 0x80u) != 0; }
    // The low 3 bits, at most 5.
    unsigned numberOfChannels() const {
        unsigned n = m_type & 0x07u;
        return n > 5 ? 5u : n;
    }
    // 15 when bits 3-6 are all set, else bits 3-5.
    unsigned serviceType() const { return (m_type & 0x78u) == 0x78u ? 15u : (m_type >> 3) & 0x07u; }

private:
    unsigned char m_type;
};

#endif
