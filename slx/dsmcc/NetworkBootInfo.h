// NetworkBootInfo: the network boot information of the UK MHEG boot stream (NB_version, NB_action
// and opaque NB_info for the running application), as the PMTs of the current service carry it.
// A value: copying duplicates the info bytes.
#ifndef SLX_DSMCC_NETWORKBOOTINFO_H
#define SLX_DSMCC_NETWORKBOOTINFO_H

#include <vector>

class NetworkBootInfo {
public:
    // The sub-descriptor (tag 1, length, NB_version, NB_action, NB_info) of available bytes. A
    // length under 2 or beyond the available bytes carries nothing and is ignored.
    void processNetworkBootInfo(const unsigned char* subDescriptor, unsigned available);
    // A new PMT begins: info changed and seen are cleared.
    void checkingNewPmt() {
        m_infoChanged = false;
        m_seen = false;
    }
    // Clears the information when it is valid but the PMT just processed did not carry it.
    void checkState() {
        if (m_valid && !m_seen) clear();
    }
    // A different non-zero service id than the one stored clears the information.
    void setServiceId(unsigned id);
    void ignoreNextVersionChange() { m_ignoreNextVersionChange = true; }
    void clear();

    bool infoChanged() const { return m_infoChanged; }
    int action() const { return m_action; }
    bool isValid() const { return m_valid; }
    bool seen() const { return m_seen; }
    unsigned version() const { return m_version; }
    unsigned serviceId() const { return m_serviceId; }

    // False (bytes null) when not valid. Valid without info bytes: true, bytes null, length left
    // as it was. Otherwise a new copy (the caller's, delete[]) and its length.
    bool getBootInfo(unsigned& length, unsigned char*& bytes) const;

private:
    int m_action = 0;
    std::vector<unsigned char> m_info;
    bool m_infoChanged = false;
    bool m_valid = false;
    bool m_seen = false;
    bool m_ignoreNextVersionChange = false;
    unsigned m_version = 0;
    unsigned m_serviceId = 0;
};

#endif
