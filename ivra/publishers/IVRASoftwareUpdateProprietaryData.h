// IVRASoftwareUpdateProprietaryData: the private bytes of an update announcement, an own copy
// (least form until the software update subsystem lands).
#ifndef IVRA_PUBLISHERS_IVRASOFTWAREUPDATEPROPRIETARYDATA_H
#define IVRA_PUBLISHERS_IVRASOFTWAREUPDATEPROPRIETARYDATA_H

#include <vector>

class IVRASoftwareUpdateProprietaryData {
public:
    IVRASoftwareUpdateProprietaryData() {}
    IVRASoftwareUpdateProprietaryData(const unsigned char* data, unsigned length)
        : m_bytes(data, data + (data != nullptr ? length : 0)) {}
    unsigned getLength() const { return static_cast<unsigned>(m_bytes.size()); }
    const unsigned char* getData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

#endif
