// AnyRCTIconFetcher: how the related content table reads an icon that is broadcast as a file
// of an object carousel. The MHEG host services implement it (resolving the reference, asking
// the MHEG file system owner for the file system and opening the file synchronously with the
// icon cache priority 127) and register it at start-up with RCT::registerIconFetcher.
#ifndef SLX_ANYRCTICONFETCHER_H
#define SLX_ANYRCTICONFETCHER_H

#include "utilities/GrowableBuffer.h"
#include "utilities/QuoltString.h"

class AnyRCTIconFetcher {
public:
    virtual ~AnyRCTIconFetcher() {}
    // Appends all bytes of the file the carousel reference names ("DSM:" references); false
    // when there is no file system for it or the file cannot be opened.
    virtual bool fetch(const quolt::String& reference, GrowableBuffer& out) = 0;
};

#endif
