// An asynchronous DLNA browse (of a server's root or a folder), shared through a counted pointer:
// the objects it found once its end is published, whether it ended with an error, and its cancel.
#ifndef IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H
#define IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H

#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/CountedPointer.h"

class IVRADlnaAsyncBrowse {
public:
    virtual ~IVRADlnaAsyncBrowse() {}
    // out takes the results and loses what it held; the browse keeps none.
    virtual void takeResults(VectorOfIVRADlnaMediaObjectPtr& out) { out.clear(); }
    // True when the browse was running and is now cancelled (its answer will be dropped).
    virtual bool cancel() { return false; }
    virtual bool isError() { return false; }
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaAsyncBrowsePtr, IVRADlnaAsyncBrowse);

inline bool IVRADlnaMediaObject::browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) {
    out.clear();
    return false;
}

inline bool IVRADlnaMediaObject::browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& out) {
    out.reset();
    return false;
}

#endif
