// AnyDlnaStack: the receiver's DLNA stack as the rest of the system sees it: the media servers,
// renderers and printers of the home network, the objects' playback addresses, details,
// durations and pictures, follow-me (playing an object on a remote renderer), and the box's own
// renderer. The stack itself is built by the networking and DLNA glue (dlna/); without it the
// media paths that need it answer false.
#ifndef IVRA_ANYDLNASTACK_H
#define IVRA_ANYDLNASTACK_H

#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/UString.h"

class AnyDlnaVolumeControl;
class DlnaPublisher;
class MediaFileDetails;

// The identity of the box's renderer: friendly name, manufacturer and model name are required,
// the others optional (empty means absent).
struct IVRADlnaDeviceIdentification {
    UString friendlyName;
    UString manufacturer;
    UString manufacturerUrl;
    UString modelDescription;
    UString modelName;
    UString modelNumber;
    UString modelUrl;
    UString serialNumber;
    UString upc;
};

class IVRADlnaInterface {
public:
    virtual ~IVRADlnaInterface() {}
};

class AnyDlnaStack : public IVRADlnaInterface {
public:
    virtual bool supportsDigitalMediaPlayer() { return false; }
    virtual bool supportsDigitalMediaRenderer() { return false; }
    virtual bool supportsDigitalMediaController() { return false; }
    // Copies of the stack's lists (the box's own renderer is left out while it runs).
    virtual void getMediaServers(VectorOfIVRADlnaDevicePtr& out) { out.clear(); }
    virtual void getMediaRenderers(VectorOfIVRADlnaDevicePtr& out) { out.clear(); }
    virtual void getMediaPrinters(VectorOfIVRADlnaDevicePtr& out) { out.clear(); }
    // Plays the object on the remote renderer from startSeconds; false when it refused, failed
    // or did not answer in time.
    virtual bool startPlay(const IVRADlnaDevicePtr&, const IVRADlnaMediaObjectPtr&, int) { return false; }
    virtual bool print(const IVRADlnaDevicePtr&, const IVRADlnaMediaObjectPtr&) { return false; }
    // Starts or stops the box's renderer.
    virtual bool startServer(const IVRADlnaDeviceIdentification&) { return false; }
    virtual void stopServer() {}
    // A name of `length` characters (all when 0) of the alphabet derived from the box's MAC.
    virtual UString generateDefaultDeviceName(const UString&, int) { return UString(); }
    virtual DlnaPublisher* getDlnaPublisher() { return nullptr; }
    // The receiver's volume and mute, which the renderer's controllers drive (not owned).
    virtual void setUIControlTask(AnyDlnaVolumeControl*) {}
    // The playback URL and protocol information of the object's resource; false when it has none.
    virtual bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr& object, UString& url, UString& protocolInfo, int resource) = 0;
    virtual bool getDuration(const IVRADlnaMediaObjectPtr& object, unsigned* seconds) = 0;
    virtual bool getFileDetails(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) = 0;
    // Downloads the object's image resource that best matches the size into a new byte array
    // (new[]; the caller deletes it); false when the object has no image or the download fails.
    virtual bool downloadImage(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, char** bytes, unsigned* length) = 0;
    // The same for a renderer session's current item.
    virtual bool downloadDmrImage(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, char** bytes, unsigned* length) = 0;
    // The HTTP user agent text of the stack.
    virtual UString getDlnaUserAgent() = 0;
};

#endif
