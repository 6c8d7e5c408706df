// A renderer session of the DLNA stack (a remote controller playing to this receiver), shared
// through a counted pointer: the item's address, protocol information, title and kind, and the
// playback the session's position queries read.
#ifndef IVRA_PUBLISHERS_IVRADLNADMRSESSIONPTR_H
#define IVRA_PUBLISHERS_IVRADLNADMRSESSIONPTR_H

#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

class AnyDlnaPlaybackInformation;

class IVRADlnaDmrSession {
public:
    virtual ~IVRADlnaDmrSession() {}
    virtual bool isImage() const { return false; }
    virtual bool isAudio() const { return false; }
    virtual bool isVideo() const { return false; }
    virtual UString getUrl() const = 0;
    virtual UString getProtocolInfo() const = 0;
    virtual UString getTitle() const { return UString(); }
    // The playback that answers the controller's position queries (not owned; null to clear).
    virtual void setPlaybackInformation(AnyDlnaPlaybackInformation*) {}
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDmrSessionPtr, IVRADlnaDmrSession);

#endif
