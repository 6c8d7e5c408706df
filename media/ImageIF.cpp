#include "media/ImageIF.h"

#include "ivra/AnyDlnaStack.h"
#include "ivra/AnyImageIFEventsObserver.h"
#include "ivra/IVRARect.h"
#include "media/ImageClient.h"
#include "media/ImageDecodeRequestMessage.h"
#include "media/JPEGWrapper.h"
#include "porting/system/zaz_hardware_state.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"

#include <new>

namespace {

QuoltTracer s_tracer("slx/ImageIf", false);

const int kQueueSize = 256;
const int kStackSize = 0x20000;
const ZIDAD_TaskPriority kPriority = 1;

unsigned zoomFactor(ZoomMode mode) {
    switch (mode) {
    case ZOOM_MODE_3: return 2;
    case ZOOM_MODE_5: return 4;
    case ZOOM_MODE_6: return 8;
    default: return 1;
    }
}

}  // namespace

ImageIF::ImageIF(ImageClient& client, uint32_t* const buffers[4], unsigned bufferSize, const Ratio& planeAspect, bool hardware, AnyDlnaStack* dlna)
    : m_client(client),
      m_buffers{buffers != nullptr ? buffers[0] : nullptr, buffers != nullptr ? buffers[1] : nullptr, buffers != nullptr ? buffers[2] : nullptr,
                buffers != nullptr ? buffers[3] : nullptr},
      m_bufferSize(bufferSize),
      m_planeAspect(planeAspect),
      m_dlna(dlna),
      m_observers{nullptr, nullptr},
      m_threadStarted(false),
      m_zoomMode(ZOOM_MODE_1),
      m_hardware(hardware) {
    if (!m_hardware) {
        m_jpeg.reset(new (std::nothrow) JPEGWrapper);
        m_client.requestOSD();
    }
}

ImageIF::~ImageIF() {
    if (m_threadStarted) {
        if (m_jpeg != nullptr) m_jpeg->abortDecompress();
        TerminateMessage* terminate = new (std::nothrow) TerminateMessage;
        if (terminate != nullptr && !m_queue.send(terminate, true)) delete terminate;
        m_thread.waitForExit();
        m_thread.terminate();
    }
    m_jpeg.reset();
    if (!m_hardware) m_client.releaseOSD();
}

bool ImageIF::initialise() {
    if (m_threadStarted) return true;
    if (!m_mutex.isInitialised() && !m_mutex.initialise()) return false;
    if (!m_queue.isInitialised() && !m_queue.initialise(kQueueSize)) return false;
    if (!m_hardware && m_jpeg == nullptr) return false;
    m_threadStarted = m_thread.initialise(this, kStackSize, kPriority, "ImageDecoder");
    return m_threadStarted;
}

bool ImageIF::attach(AnyImageIFEventsObserver& observer) {
    for (AnyImageIFEventsObserver*& slot : m_observers) {
        if (slot == nullptr) {
            slot = &observer;
            return true;
        }
    }
    return false;
}

bool ImageIF::detach(AnyImageIFEventsObserver& observer) {
    for (AnyImageIFEventsObserver*& slot : m_observers) {
        if (slot == &observer) {
            slot = nullptr;
            return true;
        }
    }
    return false;
}

bool ImageIF::queue(ImageDecodeRequestMessage* request) {
    if (request == nullptr) return false;
    m_zoomMode = ZOOM_MODE_1;
    if (!m_queue.send(request, false)) {
        delete request;
        return false;
    }
    return true;
}

bool ImageIF::decode(const char* path, unsigned width, unsigned height, bool thumbnail, void* userData, bool exactPath) {
    return queue(new (std::nothrow) ImageDecodeRequestMessage(UString(path != nullptr ? path : ""), width, height, thumbnail, userData, exactPath));
}

bool ImageIF::startDecodeDlna(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, void* userData) {
    return queue(new (std::nothrow) ImageDecodeRequestMessage(UString(), width, height, false, userData, false, object));
}

bool ImageIF::startDecodeDlnaDmr(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, void* userData) {
    return queue(new (std::nothrow) ImageDecodeRequestMessage(UString(), width, height, false, userData, false, IVRADlnaMediaObjectPtr(), session));
}

void ImageIF::abortDecode() {
    if (m_hardware) ZAZ_ImageAbortDecompress(reinterpret_cast<void*>(1));
    else if (m_jpeg != nullptr) m_jpeg->abortDecompress();
}

void ImageIF::threadMain() {
    for (;;) {
        AnyMessage* message = m_queue.receive(-1);
        if (message == nullptr) continue;
        if (message->type() == TerminateMessage::MessageType) {
            delete message;
            return;
        }
        if (message->type() == ImageDecodeRequestMessage::MessageType) handle(*static_cast<ImageDecodeRequestMessage*>(message));
        delete message;
    }
}

void ImageIF::handle(const ImageDecodeRequestMessage& request) {
    USize area(int(request.getImageDisplayAreaWidth()), int(request.getImageDisplayAreaHeight()));
    if (m_hardware) {
        ZAZ_ImageAbortDecompress(reinterpret_cast<void*>(uintptr_t(!request.isThumbnail())));
        // The porting layer decodes no still pictures: nothing is reported.
        ZAZ_ImageReadAndDecode(nullptr);
        return;
    }
    m_jpeg->abortDecompress();
    int result = JPEGDecoder::FAILED;
    if (!request.getDlnaDmrObject().isNull() || !request.getDlnaObject().isNull()) {
        char* bytes = nullptr;
        unsigned length = 0;
        bool downloaded = false;
        if (m_dlna != nullptr) {
            downloaded = !request.getDlnaDmrObject().isNull()
                             ? m_dlna->downloadDmrImage(request.getDlnaDmrObject(), unsigned(area.width), unsigned(area.height), &bytes, &length)
                             : m_dlna->downloadImage(request.getDlnaObject(), unsigned(area.width), unsigned(area.height), &bytes, &length);
        }
        if (downloaded && bytes != nullptr) {
            result = m_jpeg->readAndDecodeMemory(reinterpret_cast<const unsigned char*>(bytes), length, m_buffers[0], m_buffers[1], m_buffers[2],
                                                 m_buffers[3], m_bufferSize, area);
        }
        delete[] bytes;
    } else {
        result = m_jpeg->readAndDecode(request.getImagePath().charArray(), m_buffers[0], m_buffers[1], m_buffers[2], m_buffers[3], m_bufferSize, area);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("decode of %s: %d\n", request.getImagePath().charArray(), result));
    if (result == JPEGDecoder::DECODED) report(true, request.getImagePath(), request.getUserData());
    else if (result == JPEGDecoder::FAILED) report(false, request.getImagePath(), request.getUserData());
}

void ImageIF::report(bool success, const UString& path, void* userData) {
    for (AnyImageIFEventsObserver* observer : m_observers) {
        if (observer != nullptr) observer->imageDecodedEvent(success, path, userData);
    }
}

bool ImageIF::drawLocked(int x, int y, int width, int height, bool clear) {
    if (m_jpeg == nullptr) return false;
    if (clear) m_client.clear();
    int W = int(m_jpeg->width()), H = int(m_jpeg->height());
    if (W == 0 || H == 0) return false;
    return m_client.blit(x + (width - W) / 2, y + (height - H) / 2, W, H, W, H, reinterpret_cast<const unsigned char*>(m_jpeg->bitmapBuffer()), 0, 0);
}

bool ImageIF::display(int x, int y, int width, int height, bool clear) {
    if (m_hardware) {
        ZAZ_ImageDisplay(nullptr);
        return true;
    }
    ZidadMutexLock hold(m_mutex);
    return drawLocked(x, y, width, height, clear);
}

bool ImageIF::display(const IVRARect& area) {
    if (m_hardware) {
        ZAZ_ImageDisplay(nullptr);
        return true;
    }
    ZidadMutexLock hold(m_mutex);
    int width = area.width();
    int height = area.height();
    if (width <= 0 || height <= 0 || m_jpeg == nullptr) return false;
    m_jpeg->resizeToFit(unsigned(width), unsigned(height), m_planeAspect, false, true);
    return drawLocked(area.topLeft().x, area.topLeft().y, width, height, true);
}

bool ImageIF::clear(int x, int y, int width, int height) { return m_client.clear(x, y, width, height); }

bool ImageIF::clear() {
    if (m_hardware) return ZAZ_ImageHide(nullptr) != 0;
    return m_client.clear();
}

bool ImageIF::turn(bool clockwise, int x, int y, int width, int height, bool force, bool draw) {
    if (m_hardware) {
        ZAZ_ImageRotate(nullptr);
        return true;
    }
    ZidadMutexLock hold(m_mutex);
    if (m_jpeg == nullptr || !m_jpeg->rotate(clockwise ? JPEG_ROTATE_CLOCKWISE : JPEG_ROTATE_ANTICLOCKWISE, !force)) return false;
    if (force || int(m_jpeg->width()) > width || int(m_jpeg->height()) > height)
        m_jpeg->resizeToFit(unsigned(width > 0 ? width : 0), unsigned(height > 0 ? height : 0), m_planeAspect, false, !force);
    return draw ? drawLocked(x, y, width, height, true) : true;
}

bool ImageIF::rotateClockwise(int x, int y, int w, int h, bool force) { return turn(true, x, y, w, h, force, false); }
bool ImageIF::rotateAntiClockwise(int x, int y, int w, int h, bool force) { return turn(false, x, y, w, h, force, false); }
bool ImageIF::rotateClockwiseAndDisplay(int x, int y, int w, int h, bool force) { return turn(true, x, y, w, h, force, true); }
bool ImageIF::rotateAntiClockwiseAndDisplay(int x, int y, int w, int h, bool force) { return turn(false, x, y, w, h, force, true); }

bool ImageIF::rotate(int quarterTurns, bool keepZoomBase) {
    if (m_hardware) {
        ZAZ_ImageRotate(nullptr);
        return true;
    }
    ZidadMutexLock hold(m_mutex);
    if (m_jpeg == nullptr) return false;
    bool kept = !keepZoomBase;
    switch (quarterTurns & 3) {
    case 1: return m_jpeg->rotate(JPEG_ROTATE_CLOCKWISE, kept);
    case 2: return m_jpeg->rotate(JPEG_ROTATE_CLOCKWISE, kept) && m_jpeg->rotate(JPEG_ROTATE_CLOCKWISE, kept);
    case 3: return m_jpeg->rotate(JPEG_ROTATE_ANTICLOCKWISE, kept);
    default: return true;
    }
}

bool ImageIF::resizeImageToFitArea(unsigned width, unsigned height, bool keepZoomBase) {
    if (m_hardware) return ZAZ_ImageResizeToFit(nullptr) != 0;
    ZidadMutexLock hold(m_mutex);
    return m_jpeg != nullptr && m_jpeg->resizeToFit(width, height, m_planeAspect, false, keepZoomBase) >= 0;
}

bool ImageIF::zoomImage(ZoomMode mode, unsigned width, unsigned height) {
    if (m_hardware) return ZAZ_ImageZoom(nullptr) != 0;
    ZidadMutexLock hold(m_mutex);
    if (m_jpeg == nullptr || !m_jpeg->zoom(zoomFactor(mode), width, height)) return false;
    m_zoomMode = mode;
    int viewWidth = int(m_jpeg->destinationWidth()), viewHeight = int(m_jpeg->destinationHeight());
    return drawLocked((int(width) - viewWidth) / 2, (int(height) - viewHeight) / 2, viewWidth, viewHeight, true);
}

bool ImageIF::moveZoom(ZoomMoveType move, unsigned width, unsigned height) {
    if (m_hardware) {
        ZAZ_ImageZoomMove(nullptr);
        return true;
    }
    ZidadMutexLock hold(m_mutex);
    if (m_jpeg == nullptr || !m_jpeg->moveZoom(move)) return false;
    int viewWidth = int(m_jpeg->destinationWidth()), viewHeight = int(m_jpeg->destinationHeight());
    return drawLocked((int(width) - viewWidth) / 2, (int(height) - viewHeight) / 2, viewWidth, viewHeight, true);
}

bool ImageIF::resetZoom(unsigned width, unsigned height, bool force) {
    if (m_hardware) return true;
    ZidadMutexLock hold(m_mutex);
    if (m_jpeg == nullptr) return false;
    m_jpeg->resetZoom();
    if (force || m_jpeg->width() > width || m_jpeg->height() > height) m_jpeg->resizeToFit(width, height, m_planeAspect, false, false);
    drawLocked(0, 0, int(width), int(height), true);
    m_zoomMode = ZOOM_MODE_1;
    return true;
}

unsigned ImageIF::planeWidth() { return unsigned(m_client.screenWidth()); }

unsigned ImageIF::planeHeight() { return unsigned(m_client.screenHeight()); }
