// IVRAFileInformation: what the control API tells of a file or directory: whether it is a
// directory, its size in bytes and its name.
#ifndef IVRA_IVRAFILEINFORMATION_H
#define IVRA_IVRAFILEINFORMATION_H

#include "utilities/UString.h"

#include <cstdint>

class IVRAFileInformation {
public:
    IVRAFileInformation() : m_directory(false), m_size(0) {}
    IVRAFileInformation(bool directory, uint64_t size, const UString& name) : m_directory(directory), m_size(size), m_name(name) {}

    bool isDirectory() const { return m_directory; }
    uint64_t size() const { return m_size; }
    const UString& name() const { return m_name; }

private:
    bool m_directory;
    uint64_t m_size;
    UString m_name;
};

#endif
