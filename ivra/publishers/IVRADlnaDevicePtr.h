// A device (media server or renderer) found by the DLNA stack, shared through a counted pointer.
#ifndef IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H
#define IVRA_PUBLISHERS_IVRADLNADEVICEPTR_H

#include "utilities/CountedPointer.h"

class IVRADlnaDevice {
public:
    virtual ~IVRADlnaDevice() {}
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDevicePtr, IVRADlnaDevice);

#endif
