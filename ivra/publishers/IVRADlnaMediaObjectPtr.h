// A media object (item or container) of a DLNA server, shared through a counted pointer; what it
// holds is read through the DLNA stack (AnyDlnaStack). The media browser asks its name and kind
// and browses a container's children; until the DLNA glue makes real objects the defaults answer
// "nothing".
#ifndef IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H
#define IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H

#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

#include <vector>

class IVRADlnaMediaObject;
QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaMediaObjectPtr, IVRADlnaMediaObject);

class VectorOfIVRADlnaMediaObjectPtr : public std::vector<IVRADlnaMediaObjectPtr> {};

class IVRADlnaAsyncBrowse;
QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaAsyncBrowsePtr, IVRADlnaAsyncBrowse);

class IVRADlnaMediaObject {
public:
    virtual ~IVRADlnaMediaObject() {}
    virtual UString getName() { return UString(); }
    virtual bool isDirectory() { return false; }
    virtual bool isImage() { return false; }
    virtual bool isAudio() { return false; }
    virtual bool isVideo() { return false; }
    // The children of a container, in the server's order; false when the browse fails.
    virtual bool browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& children) {
        (void)children;
        return false;
    }
    // Starts a browse of the container's children; the request is filled in, and its end is
    // reported by a DLNA browse UI message carrying it. False when it cannot start.
    virtual bool browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) {
        (void)request;
        return false;
    }
};

// The result of an asynchronous browse: whether it failed, the children found, and its cancelling.
class IVRADlnaAsyncBrowse {
public:
    virtual ~IVRADlnaAsyncBrowse() {}
    virtual bool isError() { return true; }
    // Moves the children found into the vector.
    virtual void takeResults(VectorOfIVRADlnaMediaObjectPtr& children) { children.clear(); }
    virtual void cancel() {}
};

#endif
