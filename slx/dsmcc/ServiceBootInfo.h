// ServiceBootInfo: the service boot information of a UK MHEG application entry: the association
// tag of the stream whose sections announce that the service's application must end.
#ifndef SLX_DSMCC_SERVICEBOOTINFO_H
#define SLX_DSMCC_SERVICEBOOTINFO_H

class ServiceBootInfo {
public:
    // The sub-descriptor (tag, length, body): the tag from bytes 2 and 3; a body shorter than two
    // bytes (length below 2) carries none and leaves the information as it was.
    void processServiceBootInfo(const unsigned char* subDescriptor) {
        if (!subDescriptor || subDescriptor[1] < 2) return;
        m_associationTag = (unsigned(subDescriptor[2]) << 8) | subDescriptor[3];
        m_valid = true;
    }
    bool isValid() const { return m_valid; }
    unsigned associationTag() const { return m_associationTag; }
    bool operator==(const ServiceBootInfo& other) const {
        return m_valid == other.m_valid && m_associationTag == other.m_associationTag;
    }
    bool operator!=(const ServiceBootInfo& other) const { return !(*this == other); }

private:
    bool m_valid = false;
    unsigned m_associationTag = 0;
};

#endif
