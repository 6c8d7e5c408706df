// A media object (item or container) of a DLNA server, shared through a counted pointer; where it
// plays from and its details are read through the DLNA stack (AnyDlnaStack).
#ifndef IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H
#define IVRA_PUBLISHERS_IVRADLNAMEDIAOBJECTPTR_H

#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

#include <vector>

class IVRADlnaAsyncBrowsePtr;
class IVRADlnaMediaObjectPtr;
typedef std::vector<IVRADlnaMediaObjectPtr> VectorOfIVRADlnaMediaObjectPtr;

class IVRADlnaMediaObject {
public:
    virtual ~IVRADlnaMediaObject() {}
    virtual UString getName() { return UString(); }
    virtual bool isDirectory() { return false; }
    virtual bool isImage() { return false; }
    virtual bool isAudio() { return false; }
    virtual bool isVideo() { return false; }
    virtual bool browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out);
    virtual bool browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& out);
    virtual UString getProtocolInfo() { return UString(); }
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaMediaObjectPtr, IVRADlnaMediaObject);

#endif
