// A media object (item or container) of a DLNA server, shared through a counted pointer; what it
// holds is read through the DLNA stack (AnyDlnaStack).
#ifndef IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H
#define IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H

#include "utilities/CountedPointer.h"

class IVRADlnaMediaObject {
public:
    virtual ~IVRADlnaMediaObject() {}
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaMediaObjectPtr, IVRADlnaMediaObject);

#endif
