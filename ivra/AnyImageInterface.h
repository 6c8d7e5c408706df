// AnyImageInterface: decodes JPEG pictures (from a file, a DLNA server's object or a renderer
// session's picture) on its own thread, then scales, turns, zooms and draws them on the image
// plane. Each finished decode is told to the attached observers.
#ifndef IVRA_ANYIMAGEINTERFACE_H
#define IVRA_ANYIMAGEINTERFACE_H

#include "ivra/EXIFDetails.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"

class AnyImageIFEventsObserver;
class IVRARect;

// Zoom factors 1, 1, 2, 1, 4, 8 for modes 1 to 6; any other value acts as 1.
enum ZoomMode : int { ZOOM_MODE_1 = 1, ZOOM_MODE_2, ZOOM_MODE_3, ZOOM_MODE_4, ZOOM_MODE_5, ZOOM_MODE_6 };
enum ZoomMoveType : int { ZOOM_MOVE_UP = 1, ZOOM_MOVE_DOWN = 2, ZOOM_MOVE_LEFT = 3, ZOOM_MOVE_RIGHT = 4 };

class AnyImageInterface {
public:
    // Queues a decode of the file (drive form) for an area of width x height; false when the
    // queue refuses it.
    virtual bool decode(const char* path, unsigned width, unsigned height, bool thumbnail, void* userData, bool exactPath) = 0;
    virtual bool startDecodeDlna(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, void* userData) = 0;
    virtual bool startDecodeDlnaDmr(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, void* userData) = 0;
    virtual void abortDecode() = 0;
    // Draws the picture centred in the area, clearing the plane first when asked.
    virtual bool display(int x, int y, int width, int height, bool clear) = 0;
    virtual bool clear(int x, int y, int width, int height) = 0;
    virtual bool clear() = 0;
    virtual bool rotateClockwise(int x, int y, int width, int height, bool force) = 0;
    virtual bool rotateAntiClockwise(int x, int y, int width, int height, bool force) = 0;
    virtual bool rotateClockwiseAndDisplay(int x, int y, int width, int height, bool force) = 0;
    virtual bool rotateAntiClockwiseAndDisplay(int x, int y, int width, int height, bool force) = 0;
    virtual bool resizeImageToFitArea(unsigned width, unsigned height, bool keepZoomBase) = 0;
    virtual bool zoomImage(ZoomMode mode, unsigned width, unsigned height) = 0;
    virtual bool resetZoom(unsigned width, unsigned height, bool force) = 0;
    virtual ZoomMode getZoom() = 0;
    virtual bool moveZoom(ZoomMoveType move, unsigned width, unsigned height) = 0;
    virtual bool decodeEXIF(const char* path, EXIFDetails* details) = 0;
    virtual bool initialise() = 0;
    virtual bool attach(AnyImageIFEventsObserver& observer) = 0;
    virtual bool detach(AnyImageIFEventsObserver& observer) = 0;
    virtual unsigned planeWidth() = 0;
    virtual unsigned planeHeight() = 0;
    // Fits the picture to the rectangle, clears the plane and draws it centred there.
    virtual bool display(const IVRARect& area) = 0;
    // Turns by the low two bits of quarterTurns (1 clockwise, 2 half, 3 anticlockwise).
    virtual bool rotate(int quarterTurns, bool keepZoomBase) = 0;
    virtual bool getHardImageDecode() = 0;
    virtual bool save(bool overwrite) = 0;
    virtual ~AnyImageInterface() {}
};

#endif
