// AnyDlnaStack: what the media side asks of the DLNA stack: where a server's object plays from,
// its details and duration, its picture, and the stack's HTTP user agent. The stack itself is
// built by the networking and DLNA glue; without it the media paths that need it answer false.
#ifndef IVRA_ANYDLNASTACK_H
#define IVRA_ANYDLNASTACK_H

#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/UString.h"

#include <vector>

class MediaFileDetails;

class AnyDlnaStack {
public:
    virtual ~AnyDlnaStack() {}
    // The playback URL and protocol information of the object's resource; false when it has none.
    virtual bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr& object, UString& url, UString& protocolInfo, int resource) = 0;
    // The HTTP user agent text of the stack.
    virtual UString getDlnaUserAgent() = 0;
    virtual bool getFileDetails(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) = 0;
    virtual bool getDuration(const IVRADlnaMediaObjectPtr& object, unsigned* seconds) = 0;
    // Downloads the object's image resource that best matches the size into a new byte array
    // (new[]; the caller deletes it); false when the object has no image or the download fails.
    virtual bool downloadImage(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, char** bytes, unsigned* length) = 0;
    // The same for a renderer session's current item.
    virtual bool downloadDmrImage(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, char** bytes, unsigned* length) = 0;
    // The media servers found so far, in the order found (the media browser's root view).
    virtual void getMediaServers(std::vector<IVRADlnaDevicePtr>& servers) { servers.clear(); }
};

#endif
