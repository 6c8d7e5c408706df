// ImageIF: the system's image interface. Decodes JPEG pictures on its thread "ImageDecoder" (one
// request at a time; a new request aborts the running one), tells each finished decode to its two
// observers (aborted decodes are not told), and fits, turns, zooms and draws the picture through
// the image client. The four frame buffers belong to the control task.
//
// In hardware mode decoding and drawing go to the porting layer's image functions, which in this
// system decode nothing (no report follows) and draw nothing.
#ifndef MEDIA_IMAGEIF_H
#define MEDIA_IMAGEIF_H

#include "ivra/AnyImageInterface.h"
#include "utilities/MessageQueue.h"
#include "utilities/Ratio.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <cstdint>
#include <memory>

class AnyDlnaStack;
class ImageClient;
class ImageDecodeRequestMessage;
class JPEGWrapper;

class ImageIF : public AnyImageInterface, public ZidadThreadTarget {
public:
    // buffers: decoded, displayed, zoom work, zoom base, bufferSize bytes each (null in hardware
    // mode); the plane's pixel aspect ratio.
    ImageIF(ImageClient& client, uint32_t* const buffers[4], unsigned bufferSize, const Ratio& planeAspect, bool hardware, AnyDlnaStack* dlna);
    ~ImageIF() override;

    bool decode(const char* path, unsigned width, unsigned height, bool thumbnail, void* userData, bool exactPath) override;
    bool startDecodeDlna(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, void* userData) override;
    bool startDecodeDlnaDmr(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, void* userData) override;
    void abortDecode() override;
    bool display(int x, int y, int width, int height, bool clear) override;
    bool clear(int x, int y, int width, int height) override;
    bool clear() override;
    bool rotateClockwise(int x, int y, int width, int height, bool force) override;
    bool rotateAntiClockwise(int x, int y, int width, int height, bool force) override;
    bool rotateClockwiseAndDisplay(int x, int y, int width, int height, bool force) override;
    bool rotateAntiClockwiseAndDisplay(int x, int y, int width, int height, bool force) override;
    bool resizeImageToFitArea(unsigned width, unsigned height, bool keepZoomBase) override;
    bool zoomImage(ZoomMode mode, unsigned width, unsigned height) override;
    bool resetZoom(unsigned width, unsigned height, bool force) override;
    ZoomMode getZoom() override { return m_zoomMode; }
    bool moveZoom(ZoomMoveType move, unsigned width, unsigned height) override;
    bool decodeEXIF(const char*, EXIFDetails*) override { return false; }
    bool initialise() override;
    bool attach(AnyImageIFEventsObserver& observer) override;
    bool detach(AnyImageIFEventsObserver& observer) override;
    unsigned planeWidth() override;
    unsigned planeHeight() override;
    bool display(const IVRARect& area) override;
    bool rotate(int quarterTurns, bool keepZoomBase) override;
    bool getHardImageDecode() override { return m_hardware; }
    bool save(bool) override { return false; }

    void threadMain() override;

    // The pictures, for tests.
    const JPEGWrapper* wrapper() const { return m_jpeg.get(); }

private:
    ImageIF(const ImageIF&) = delete;
    ImageIF& operator=(const ImageIF&) = delete;

    bool queue(ImageDecodeRequestMessage* request);
    void handle(const ImageDecodeRequestMessage& request);
    void report(bool success, const UString& path, void* userData);
    // Draws the displayed picture centred in the area; the caller holds the mutex.
    bool drawLocked(int x, int y, int width, int height, bool clear);
    bool turn(bool clockwise, int x, int y, int width, int height, bool force, bool draw);

    ImageClient& m_client;
    std::unique_ptr<JPEGWrapper> m_jpeg;
    uint32_t* m_buffers[4];
    unsigned m_bufferSize;
    Ratio m_planeAspect;
    AnyDlnaStack* m_dlna;
    AnyImageIFEventsObserver* m_observers[2];
    ZidadThread m_thread;
    bool m_threadStarted;
    ZidadMutex m_mutex;
    MessageQueue m_queue;
    ZoomMode m_zoomMode;
    bool m_hardware;
};

#endif
