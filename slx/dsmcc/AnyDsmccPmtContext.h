// AnyDsmccPmtContext: what the PMT processor reads of its session and engine while it turns a
// PMT into carousel streams.
#ifndef SLX_DSMCC_ANYDSMCCPMTCONTEXT_H
#define SLX_DSMCC_ANYDSMCCPMTCONTEXT_H

#include "slx/dsmcc/AnyDsmccMhegSignals.h"

class DsmccCarouselSelectionOptions;
class NetworkBootInfo;

class AnyDsmccPmtContext : public AnyDsmccMhegSignals {
public:
    virtual bool isDownloadInProgress() const = 0;
    // Whether the engine serves the MHEG file system.
    virtual bool servesMhegFileSystem() const = 0;
    virtual const DsmccCarouselSelectionOptions& selectionOptions() const = 0;
    // The session's network boot information (under the session mutex, which the caller holds).
    virtual NetworkBootInfo& networkBootInfo() = 0;
    // A data broadcast id descriptor 0x000A of descriptorLength bytes (tag and length included)
    // on the PID: whether an acceptable OUI was found, and the carousel type it gives (0 to 2).
    virtual bool ssuDataBroadcastIdFound(unsigned pid, const unsigned char* descriptor, unsigned descriptorLength,
                                         int& type) = 0;
};

#endif
