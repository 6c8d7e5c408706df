// A device (media server or renderer) found by the DLNA stack, shared through a counted pointer.
// The media browser names it, asks whether it has gone, and browses its root container; until the
// DLNA glue makes real devices the defaults answer "nothing".
#ifndef IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H
#define IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H

#include "ivra/publishers/IVRADlnaAsyncBrowsePtr.h"
#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

class IVRADlnaDevice {
public:
    virtual ~IVRADlnaDevice() {}
    virtual UString getName() { return UString(); }
    // True once the device has left the network.
    virtual bool isRemoved() { return false; }
    virtual bool browseRootDirectorySync(VectorOfIVRADlnaMediaObjectPtr& children) {
        (void)children;
        return false;
    }
    virtual bool browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) {
        (void)request;
        return false;
    }
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDevicePtr, IVRADlnaDevice);

#endif
