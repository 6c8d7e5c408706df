/*
 * Turns the content of a still picture into something visible, along one of two paths chosen by
 * the content hook. PNG and JPEG data is decoded, scaled if the display needs it, and drawn into
 * the bitmap's own surface. I-frame data goes to the host's decoder, and the bitmap being shown is
 * remembered in a static pointer. ProcessDataUpdate() loads the data and then activates a running
 * bitmap again, so content may arrive before or after activation. Scale, offset, box and position
 * changes of an I-frame only set a flag, which updatePosition() later consumes.
 */
#include "mheg/engine/Bitmap.h"

#include "hal/AnyMutableImage.h"
#include "hal/AnySurface.h"
#include "hal/ImageCommand.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Video.h"
#include "utilities/QuoltTracer.h"

#include <cmath>

static QuoltTracer s_tracer("mheg_bitmap", false);

// Neither pointer owns its bitmap. doActivate() sets them, and deactivation, unload and the
// destructor clear them only if they still name that bitmap, so a late teardown does not disturb a
// successor.
Bitmap* Bitmap::active_iframe = nullptr;
Bitmap* Bitmap::active_image_plane_iframe = nullptr;
bool Bitmap::iframe_showing = false;

namespace {

// Hooks 2 and 4 are taken even when there is no profile; 5, 6 and 7 need a profile that supports
// them.
bool hookAccepted(int hook) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    switch (hook) {
        case 2:
        case 4: return true;
        case 5: return profile != nullptr && profile->isImagePlaneSupported();
        case 6: return profile != nullptr && profile->isJpegSupported();
        case 7: return profile != nullptr && profile->isHdVideoExtensionSupported();
        default: return false;
    }
}

// The definition's own hook wins, then the running application's default, then 4 (PNG) when no
// application is current.
int hookOf(const BitmapClass& definition) {
    if (definition.m & BitmapClass::m_content_hook) return int(definition.content_hook);
    Application* application = Application::CurrentApplication();
    return application != nullptr ? application->bitmapContentHook() : 4;
}

// Nearest, halves toward zero.
int roundHalfDown(double value) {
    // floor() goes down for negatives too, hence the sign test on a tie: 2.5 gives 2, while -2.5
    // has floor -3 and fraction 0.5 and gives -2.
    double whole = std::floor(value);
    double fraction = value - whole;
    if (fraction > 0.5) return int(whole) + 1;
    if (fraction < 0.5) return int(whole);
    return value >= 0 ? int(whole) : int(whole) + 1;
}

}  // namespace

// The hook is settled before anything is allocated, so a refused bitmap costs nothing. The result
// can also be null after allocation, which is why initialize() is guarded.
Bitmap* Bitmap::create(BitmapClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    const int hook = hookOf(*definition);
    if (!hookAccepted(hook)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("bitmap with content hook %d not made\n", hook));
        return nullptr;
    }
    Bitmap* bitmap = numbered(new (mheg_alloc) Bitmap(group, hook), &definition->object_identifier);
    if (bitmap != nullptr) bitmap->initialize(*definition);
    return bitmap;
}

// Shared by create() and clone(), so a clone starts from the definition's values and not from the
// transparency, scale or offset the source has at that moment.
void Bitmap::initialize(const BitmapClass& d) {
    setAttributes(d.initially_active != 0, d.shared != 0, m_hook, (d.m & BitmapClass::m_original_content) ? &d.original_content : nullptr);
    setOriginals(&d.original_box_size, (d.m & BitmapClass::m_original_position) ? &d.original_position : nullptr);
    m_tiling = d.tiling != 0;
    m_originalTransparency = m_transparency = int(d.original_transparency);
    setDefinition(&d);
}

// Needs the definition recorded by initialize(). The hook is copied from this bitmap instead of
// being worked out again, so a different application default cannot change the clone's kind.
Root* Bitmap::clone() {
    const BitmapClass* definition = static_cast<const BitmapClass*>(this->definition());
    if (definition == nullptr || getGroup() == nullptr) return nullptr;
    Bitmap* copy = numberedClone(new (mheg_alloc) Bitmap(getGroup(), m_hook));
    if (copy != nullptr) copy->initialize(*definition);
    return copy;
}

Bitmap::~Bitmap() {
    if (active_iframe == this) active_iframe = nullptr;
    if (active_image_plane_iframe == this) active_image_plane_iframe = nullptr;
    releaseImages();
}

hal::AnySurface* Bitmap::doCreateSurface() {
    if (isIframe()) return mheg::displayResources().createVideoSurface(m_x, m_y, m_width, m_height);
    return Visible::doCreateSurface();
}

// Null means nothing can be drawn: no decoded picture, or a failed scaling. With m_haveScaled set
// and no separate copy, the decoded image itself serves, as the display does not scale.
const hal::AnyImage* Bitmap::scaledImage() const {
    if (!m_haveScaled) return nullptr;
    return m_scaled != nullptr ? static_cast<const hal::AnyImage*>(m_scaled) : static_cast<const hal::AnyImage*>(m_decoded);
}

void Bitmap::releaseImages() {
    // The surface's drawing refers to the images.
    if (m_surface != nullptr) m_surface->clear();
    delete m_scaled;
    m_scaled = nullptr;
    delete m_decoded;
    m_decoded = nullptr;
    m_haveScaled = false;
}

void Bitmap::scaleBitmap() {
    MHEGDisplayResources& display = mheg::displayResources();
    // The surface's drawing may refer to the copy deleted here, and a new copy may fail.
    if (m_surface != nullptr && m_scaled != nullptr) m_surface->clear();
    delete m_scaled;
    m_scaled = nullptr;
    m_haveScaled = m_decoded != nullptr;
    // The copy depends on the position it was made for. Zeroes stay here when no copy is made, so
    // draw() at any position but 0,0 comes back to this method, which returns early if the display
    // does not scale.
    m_scaledFor[0] = m_scaledFor[1] = 0;
    if (!display.isScaling() || m_decoded == nullptr) return;
    hal::AnyMutableImage* copy = nullptr;
    if (!display.createScaledBitmap(*m_decoded, m_x, m_y, copy)) {
        m_haveScaled = false;
        return;
    }
    m_scaled = copy;
    m_scaledFor[0] = m_x;
    m_scaledFor[1] = m_y;
}

// The early return leaves m_loaded as it was; only a real load attempt replaces it with the
// decoder's answer.
bool Bitmap::loadIframe() {
    if (!Application::areDecodersAvailable() || getData() == nullptr) return false;
    m_loaded = DIRU_IFrameLoad(getData(), getDataSize(), m_hook == 7 ? 3 : 2) != 0;
    return m_loaded;
}

void Bitmap::loadData() {
    if (getData() == nullptr || getDataSize() == 0) return;
    if (isIframe()) {
        if (!isEngineRunning()) return;
        // Whichever I-frame is on show is hidden before the decoder is given new data, even if it
        // belongs to another bitmap.
        if (active_iframe != nullptr && Application::areDecodersAvailable()) DIRU_IFrameHide();
        loadIframe();
        return;
    }
    if (m_hook == 5) {
        if (isEngineRunning()) m_loaded = false;
        return;
    }
    // The old images go before decoding, so new data that fails to decode leaves no picture
    // instead of the previous one.
    releaseImages();
    MHEGDisplayResources& display = mheg::displayResources();
    m_decoded =
        m_hook == 4 ? display.createBitmapFromPng(getData(), getDataSize()) : display.createBitmapFromJpeg(getData(), getDataSize());
    if (m_decoded == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("bitmap %d: %u bytes do not decode\n", objectNumber(), getDataSize()));
        if (m_surface != nullptr) m_surface->clear();
        deallocateData();
        return;
    }
    scaleBitmap();
}

void Bitmap::draw() {
    if (!isPicture()) return;
    // A move makes the scaled copy stale, because scaling takes the position into account.
    if (m_decoded != nullptr && (m_x != m_scaledFor[0] || m_y != m_scaledFor[1])) scaleBitmap();
    if (m_surface == nullptr) return;
    // Cleared before the image is checked, so a picture that could not be scaled leaves an empty
    // surface and not its former drawing.
    m_surface->clear();
    const hal::AnyImage* image = scaledImage();
    if (image == nullptr) return;
    hal::ImageCommand::drawImage(*m_surface, *image, 0, 0, m_tiling, 0, 0, hal::TILE_BOTH);
}

void Bitmap::doActivate(bool) {
    if (m_surface == nullptr) return;
    if (isPicture()) {
        // Without an image the surface is not enabled here; ProcessDataUpdate() calls this method
        // again once data has arrived for a running bitmap.
        if (scaledImage() == nullptr) return;
        draw();
        m_surface->enable(true);
        return;
    }
    if (getData() == nullptr) return;
    if (isIframe()) {
        // Registered before the load is tried: if the decoders are unavailable now, update() can
        // still find this bitmap and load and show it later.
        active_iframe = this;
        // No video is presented by the engine yet: the I-frame is loaded and shown
        // at once.
        if (isEngineRunning() && loadIframe()) DIRU_IFrameShow();
        m_surface->enable(true);
        return;
    }
    active_image_plane_iframe = this;
    if (isEngineRunning()) m_loaded = false;
    m_surface->enable(true);
}

// Acts only for the bitmap that is currently registered. If another I-frame has taken over, hiding
// here would blank the successor's picture.
void Bitmap::doDeactivate() {
    if (isIframe() && active_iframe == this) {
        if (isEngineRunning() && Application::areDecodersAvailable()) DIRU_IFrameHide();
        if (m_surface != nullptr) m_surface->enable(false);
        iframe_showing = false;
        active_iframe = nullptr;
    } else if (m_hook == 5 && active_image_plane_iframe == this) {
        if (m_surface != nullptr) m_surface->enable(false);
        active_image_plane_iframe = nullptr;
    }
}

// Drops the static pointers along with the content, so that update() and updatePosition() cannot
// reach a bitmap that has been unloaded.
void Bitmap::doUnload() {
    if (active_iframe == this) {
        if (isEngineRunning() && Application::areDecodersAvailable()) DIRU_IFrameHide();
        iframe_showing = false;
        active_iframe = nullptr;
    }
    if (active_image_plane_iframe == this) active_image_plane_iframe = nullptr;
    releaseImages();
    m_loaded = false;
    Visible::doUnload();
}

// Undoes any SetTransparency(): each preparation starts again from the authored value.
bool Bitmap::prepare(PrepareReason reason) {
    m_transparency = m_originalTransparency;
    return Visible::prepare(reason);
}

// An I-frame is prepared first if it is not yet available, then activated; one already running is
// refused with false. The other hooks take the general path.
bool Bitmap::Run() {
    if (!isIframe()) return Presentable::Run();
    if (isRunning()) return false;
    if (!isAvailable()) prepare(reasonRun);
    activate(false);
    return true;
}

bool Bitmap::Stop() {
    if (!isRunning()) return false;
    return deactivate();
}

// Returns true even when nothing was changed. A new scale reaches the screen only when
// updatePosition() sees the flag.
bool Bitmap::ScaleBitmap(GenericInteger* x, GenericInteger* y) {
    if (isMpeg() && x != nullptr && y != nullptr && ScaleMpeg(m_scale, *x, *y)) m_positionChanged = true;
    return true;
}

bool Bitmap::SetBitmapDecodeOffset(const GenericInteger& x, const GenericInteger& y) {
    if (!isMpeg() || !SetMpegDecodeOffset(x, y, m_offset)) return false;
    m_positionChanged = true;
    return true;
}

bool Bitmap::GetBitmapDecodeOffset(ObjectReference& x, ObjectReference& y) { return GetMpegDecodeOffset(x, y, m_offset); }

bool Bitmap::SetTransparency(GenericInteger* value) {
    int transparency = 0;
    if (!isAvailable() || getData() == nullptr || value == nullptr || !cvtInteger(callingGroup(), transparency, *value)) return false;
    // Just these three levels are accepted; 25, for example, returns false and keeps the current
    // value.
    if (transparency != 0 && transparency != 50 && transparency != 100) return false;
    m_transparency = transparency;
    return true;
}

bool Bitmap::SetBoxSize(GenericInteger* width, GenericInteger* height) {
    // The surface must have its new size before draw() tiles the picture over it.
    if (!ValidateSetBoxSize(width, height) || !ResizeSurface()) return false;
    if (isMpeg()) m_positionChanged = true;
    draw();
    return true;
}

bool Bitmap::SetPosition(GenericInteger* x, GenericInteger* y) {
    if (!Visible::SetPosition(x, y)) return false;
    if (isMpeg()) m_positionChanged = true;
    return true;
}

bool Bitmap::SetData(NewContent* content) {
    if (!Ingredient::SetData(content) || getData() == nullptr || !isAvailable()) return false;
    // The content update has loaded the data; a running bitmap shows it.
    return true;
}

void Bitmap::ProcessDataUpdate(PrepareReason reason, bool present) {
    // Loading comes first because doActivate() shows a picture only if its image already exists.
    loadData();
    if (present && isRunning()) doActivate(true);
    Ingredient::ProcessDataUpdate(reason, present);
}

Bitmap* Bitmap::activeLoadedIframe() {
    if (active_iframe != nullptr && active_iframe->m_loaded) return active_iframe;
    if (active_image_plane_iframe != nullptr && active_image_plane_iframe->m_loaded) return active_image_plane_iframe;
    return nullptr;
}

// Loads the active I-frame again and shows it, reporting whether it is loaded. An image-plane
// I-frame is just marked unloaded and reported as handled.
bool Bitmap::update() {
    if (active_iframe != nullptr) {
        if (!active_iframe->isIframe()) return false;
        if (active_iframe->loadIframe() && Application::areDecodersAvailable()) DIRU_IFrameShow();
        return active_iframe->m_loaded;
    }
    if (active_image_plane_iframe != nullptr) {
        active_image_plane_iframe->m_loaded = false;
        return true;
    }
    return false;
}

// Handles one change per call, the decoder's I-frame first; a change on the image plane then waits
// for a later call.
bool Bitmap::updatePosition() {
    if (active_iframe != nullptr && active_iframe->m_positionChanged) {
        mheg::rescaleVideo();
        active_iframe->m_positionChanged = false;
        return true;
    }
    if (active_image_plane_iframe != nullptr && active_image_plane_iframe->m_positionChanged) {
        active_image_plane_iframe->m_positionChanged = false;
        return true;
    }
    return false;
}

void Bitmap::positionIframe(IframeWindow& source, IframeWindow& destination) const {
    positionIframe(m_scale[0], m_scale[1], m_offset[0], m_offset[1], m_width, m_height, m_x, m_y, source, destination);
}

void Bitmap::positionIframe(int scaleWidth, int scaleHeight, int offsetX, int offsetY, int width, int height, int x, int y,
                            IframeWindow& source, IframeWindow& destination) {
    // A missing scale means the full frame, and also keeps the divisions below from dividing by
    // zero.
    if (scaleWidth <= 0) scaleWidth = 720;
    if (scaleHeight <= 0) scaleHeight = 576;
    const double rx = 720.0 / scaleWidth, ry = 576.0 / scaleHeight;
    const bool doubleWidth = scaleWidth == 1440, doubleHeight = scaleHeight == 1152;
    // One axis: start of the source and the destination, the half pixel, and the
    // size.
    auto axis = [](int offset, int scale, int box, int position, double ratio, bool doubled, int& sourceStart, int& destinationStart,
                   int& sourceSize, int& destinationSize) {
        int half = 0;
        if (offset < 0) {
            if (!doubled) {
                // A negative offset cuts off the picture's start, converted to source pixels.
                // Scale 360 and offset -10 give ratio 2 and start 20; in a 720 box the size is
                // 350, so 700 source pixels are read, ending exactly at 720.
                sourceStart = roundHalfDown(-offset * ratio);
            } else {
                // At double size an odd offset falls in the middle of a source pixel. Offset -101
                // gives q 50 and r 1, so the source starts at 51; in a 720 box the destination
                // moves one pixel on and its size drops to 718, read from 359 source pixels.
                int q = (-offset) / 2, r = (-offset) % 2;
                sourceStart = q + (r > 0 ? 1 : 0);
                half = r;
            }
            destinationStart = position;
        } else {
            sourceStart = 0;
            destinationStart = offset + position;
        }
        int size = 0;
        if (box != 0) {
            // First case: the picture ends inside the box. Otherwise the box limits it: with
            // offset 100, scale 720 and box 720, 620 pixels remain, and a box smaller than the
            // offset shows none.
            if (offset + scale < box) {
                size = offset < 0 ? offset + scale : scale;
            } else if (offset <= 0) {
                size = box;
            } else {
                size = box < offset ? 0 : box - offset;
            }
        }
        if (doubled && half > 0 && size >= 2) size -= 2;
        destinationSize = size;
        sourceSize = roundHalfDown(size * ratio);
        if (doubled && half > 0) destinationStart += 1;
    };
    axis(offsetX, scaleWidth, width, x, rx, doubleWidth, source.x, destination.x, source.width, destination.width);
    axis(offsetY, scaleHeight, height, y, ry, doubleHeight, source.y, destination.y, source.height, destination.height);
}
