// AACType: the component type byte of an AAC audio stream with its profile and level, and the
// rules the audio selection applies to them.
#ifndef SLX_AACTYPE_H
#define SLX_AACTYPE_H

class AACType {
public:
    AACType() : m_type(0x80), m_profileAndLevel(0x0F) {}
    explicit AACType(unsigned char type) : m_type(type), m_profileAndLevel(0x0F) {}

    void setProfileAndLevel(unsigned char value) { m_profileAndLevel = value; }
    unsigned char type() const { return m_type; }
    unsigned char profileAndLevel() const { return m_profileAndLevel; }

    // Bit 7 of the type byte.
    bool isValid() const { return (m_type & 0x80u) != 0; }
    bool isHighEfficiencyAAC() const { return m_profileAndLevel >= 0x58 && m_profileAndLevel <= 0x63; }
    bool isHighEfficiencyAACLevel2() const { return m_profileAndLevel == 0x58 || m_profileAndLevel == 0x60; }
    bool isHighEfficiencyAACLevel3() const { return m_profileAndLevel == 0x59 || m_profileAndLevel == 0x61; }
    bool isHighEfficiencyAACLevel4() const { return m_profileAndLevel == 0x5A || m_profileAndLevel == 0x62; }
    bool isHighEfficiencyAACLevel5() const { return m_profileAndLevel == 0x5B || m_profileAndLevel == 0x63; }
    // 0 mono, 1 stereo, 2 multichannel, from the type with bit 4 ignored.
    unsigned numberOfChannels() const;

private:
    unsigned char m_type;
    unsigned char m_profileAndLevel;
};

#endif
