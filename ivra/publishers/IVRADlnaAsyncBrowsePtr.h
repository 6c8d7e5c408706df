// The result of an asynchronous DLNA browse, shared through a counted pointer (least form until
// the DLNA glue lands).
#ifndef IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H
#define IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H

#include "utilities/CountedPointer.h"

class IVRADlnaAsyncBrowse {
public:
    virtual ~IVRADlnaAsyncBrowse() {}
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaAsyncBrowsePtr, IVRADlnaAsyncBrowse);

#endif
