// Burner: what a DCF processor writes a new software image through: it knows the image's version
// and size, asks the user's permission and writes byte ranges into the software flash. Shared
// between a processor and its download engine through CountedPointerOfBurner.
#ifndef UPDATE_BURNER_H
#define UPDATE_BURNER_H

#include "update/DCFProcessorBuffer.h"
#include "update/DiruZephrin.h"
#include "utilities/CountedPointer.h"

class Burner {
public:
    explicit Burner(unsigned long version) : m_downloadType(DIRU_DOWNLOAD_TYPE_AUTOMATIC), m_version(version), m_codeSize(0) {}
    virtual ~Burner() {}
    // Writes length bytes of data at flash offset target; true on success.
    virtual bool burn(const unsigned char* data, unsigned int length, unsigned long target, bool targetIsAbsolute,
                      const unsigned char* authentication, const CountedPointerOfDCFProcessorBuffer& buffer,
                      bool last) = 0;
    // Records the type and asks the over-air (userPermissionRequested) or internet
    // (iUserPermissionRequested) permission.
    virtual bool userPermissionRequested(DIRU_SoftwareUpdateDownloadType type) = 0;
    virtual bool iUserPermissionRequested(DIRU_SoftwareUpdateDownloadType type) = 0;
    virtual unsigned long GetCodeSize() const { return m_codeSize; }
    virtual void SetCodeSize(unsigned long size) { m_codeSize = size; }
    virtual bool doAnyQueuedBurns() = 0;
    virtual unsigned long version() const { return m_version; }
    // The type of the last permission request.
    DIRU_SoftwareUpdateDownloadType userPermissionRequested() const { return m_downloadType; }
    DIRU_SoftwareUpdateDownloadType iUserPermissionRequested() const { return m_downloadType; }

protected:
    void recordDownloadType(DIRU_SoftwareUpdateDownloadType type) { m_downloadType = type; }

private:
    DIRU_SoftwareUpdateDownloadType m_downloadType;
    unsigned long m_version;
    unsigned long m_codeSize;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfBurner, Burner);

// A new SolvaneBurner of the version.
CountedPointerOfBurner platformSpecificBurner(unsigned long version);

#endif
