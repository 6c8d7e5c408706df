// DIRU_FilterDescription: the section filter request the DSM-CC engine gives the host, with the
// three call-backs through which the host's section threads lend a buffer, hand over a filled
// section and give back a buffer they did not fill.
#ifndef SLX_DSMCC_DIRU_FILTERDESCRIPTION_H
#define SLX_DSMCC_DIRU_FILTERDESCRIPTION_H

// A buffer of at least size bytes for the section about to be copied, or null (section lost).
typedef unsigned char* (*DIRU_RequestBufferCallback)(void* userData, unsigned size);
// A filled buffer holding one whole section of the PID; the first argument is unused (null).
typedef void (*DIRU_SectionReadyCallback)(void* unused, void* userData, unsigned pid, unsigned char* buffer);
// A lent buffer that was not filled comes back.
typedef void (*DIRU_ReleaseBufferCallback)(void* userData, unsigned char* buffer);

struct DIRU_FilterDescription {
    unsigned pid = 0x1FFF;
    int tableIdAny = 1;  // 1: any table id; 0: tableId must match
    unsigned tableId = 0;
    int extensionAny = 1;  // 1: any extension; 0: tableIdExtension must match
    unsigned tableIdExtension = 0;
    int versionAny = 1;  // 1: any version; 0: every version but excludedVersion
    unsigned excludedVersion = 0;
    void* userData = nullptr;
    unsigned reserved = 0;
    DIRU_RequestBufferCallback requestBuffer = nullptr;
    DIRU_SectionReadyCallback sectionReady = nullptr;
    DIRU_ReleaseBufferCallback releaseBuffer = nullptr;
};

// The host's PMT call-back: with a section, a PMT update (program number, PMT bytes from the
// table id on, their length, PMTs in the PAT); with a null section, the program was removed.
typedef void (*DIRU_PmtCallback)(int programNumber, const unsigned char* pmt, unsigned length,
                                 int numberOfPmtsInPat, void* userData);

// The software update description the engine offers the host for an OUI it does not know.
struct DIRU_SsuSignallingDescription {
    unsigned oui = 0;
    unsigned updateType = 0;
    unsigned updateVersion = 0;
    unsigned selectorLength = 0;
    const unsigned char* selector = nullptr;
};

#endif
