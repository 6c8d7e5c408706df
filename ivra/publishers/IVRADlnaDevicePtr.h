// A device (media server, renderer or printer) found by the DLNA stack, shared through a counted
// pointer, and the devices' and media objects' arrays.
#ifndef IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H
#define IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H

#include "ivra/publishers/IVRADlnaAsyncBrowsePtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

#include <vector>

class IVRADlnaDevice {
public:
    virtual ~IVRADlnaDevice() {}
    // The device's friendly name (empty when it gives none).
    virtual UString getName() { return UString(); }
    // The first objects of the device's root folder, sorted by title; false when the browse failed.
    virtual bool browseRootDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) {
        out.clear();
        return false;
    }
    // Starts a browse of the root folder whose end is published (dlnaBrowseComplete).
    virtual bool browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) {
        out.reset();
        return false;
    }
    // True once the network has lost the device.
    virtual bool isRemoved() { return false; }
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDevicePtr, IVRADlnaDevice);
typedef std::vector<IVRADlnaDevicePtr> VectorOfIVRADlnaDevicePtr;

#endif
