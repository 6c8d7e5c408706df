// A request of a DLNA renderer controller, shared between the DLNA glue and the UI through a
// counted pointer (least form until the DLNA glue lands).
#ifndef IVRA_PUBLISHERS_IVRADLNADMRREQUESTPTR_H
#define IVRA_PUBLISHERS_IVRADLNADMRREQUESTPTR_H

#include "utilities/CountedPointer.h"

class IVRADlnaDmrRequest {
public:
    virtual ~IVRADlnaDmrRequest() {}
    // The kind of request.
    virtual int getType() const = 0;
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDmrRequestPtr, IVRADlnaDmrRequest);

#endif
