/*
 * Draws on one OSD surface, real or emulated, and falls back to software when that surface
 * declines a fill or blit. The fallback picks a filler or blitter for the colour model, locks the
 * surface, works on addresses from pixelAddress and unlocks with the rectangle it changed. The
 * address and pitch of the current lock are kept in the object, so pixelAddress gives null outside
 * a lock. An initialise must succeed before anything can be drawn; after destroy the surface
 * reports a size of 0 x 0.
 */
#include "hal/zaze/Surface.h"

#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/ColourConverterARGB4444.h"
#include "hal/zaze/ColourConverterARGB8888.h"
#include "hal/zaze/ColourConverterCLUT8.h"
#include "hal/zaze/EmulatedOsdSurface.h"

#include <cstring>
#include <new>

namespace zaze {

Surface::Surface(AnyOsd& osd, const FillerCollection& fillers, const BlitterCollection& blitters)
    : m_osd(osd), m_fillers(fillers), m_blitters(blitters), m_address(nullptr), m_pitch(0) {}

Surface::~Surface() { destroy(); }

void Surface::destroy() {
    // A non-null address means that a lock is still open; it is closed while the OSD surface still
    // exists.
    if (m_osdSurface && m_address != nullptr) m_osdSurface->unlock(nullptr);
    m_address = nullptr;
    m_pitch = 0;
    // The converter goes before the palette because it may hold a pointer to the copy.
    m_converter.reset();
    m_osdSurface.reset();
    m_palette.reset();
}

bool Surface::makeConverter() {
    // The model is the one the OSD surface reports, not the one the caller asked for.
    switch (colourModel().model()) {
    case ColourModel::CLUT8: m_converter.reset(new (std::nothrow) ColourConverterCLUT8); break;
    case ColourModel::ARGB4444: m_converter.reset(new (std::nothrow) ColourConverterARGB4444); break;
    case ColourModel::ARGB8888: m_converter.reset(new (std::nothrow) ColourConverterARGB8888); break;
    default: m_converter.reset(); break;
    }
    // A model without a converter and a failed allocation end alike: the whole surface is given
    // up, so a surface that initialised successfully has a converter.
    if (!m_converter) {
        destroy();
        return false;
    }
    m_converter->usePalette(nullptr);
    return true;
}

bool Surface::initialise(unsigned width, unsigned height, const ColourModel& model, const void* contents) {
    // An OSD surface already held is kept, whatever size and model are passed. With a zero width
    // or height none is created, and the call fails below unless one is held.
    if (!m_osdSurface && width != 0 && height != 0) {
        m_osdSurface.reset(m_osd.createOsdSurface(USize(int(width), int(height)), model));
        if (!m_osdSurface) {
            std::unique_ptr<EmulatedOsdSurface> emulated(new (std::nothrow) EmulatedOsdSurface(width, height, model));
            // The emulation is handed over only once it has initialised; otherwise the local
            // pointer frees it.
            if (emulated && emulated->initialise()) m_osdSurface = std::move(emulated);
        }
    }
    if (!m_osdSurface) return false;
    if (!makeConverter()) return false;
    if (contents != nullptr) {
        // The contents are read at the size the OSD surface reports, so they must hold that many
        // pixels in rows without padding.
        USize size(int(this->width()), int(this->height()));
        if (!blit(contents, size, UPoint(0, 0), nullptr)) {
            destroy();
            return false;
        }
    }
    return m_osdSurface != nullptr;
}

bool Surface::initialise(void* planeHandle, unsigned width, unsigned height, const ColourModel& model) {
    // There is no emulation here: when the OSD cannot wrap the plane, the call fails.
    if (!m_osdSurface) m_osdSurface.reset(m_osd.createOsdSurface(planeHandle, USize(int(width), int(height)), model));
    if (!m_osdSurface) return false;
    return makeConverter();
}

unsigned Surface::width() const { return m_osdSurface ? m_osdSurface->width() : 0; }
unsigned Surface::height() const { return m_osdSurface ? m_osdSurface->height() : 0; }
ColourModel Surface::colourModel() const { return m_osdSurface ? m_osdSurface->colourModel() : ColourModel(ColourModel::ARGB8888); }

URect Surface::bounds() const { return URect(UPoint(0, 0), USize(int(width()), int(height()))); }

bool Surface::lock(void*& address, unsigned& pitch) {
    address = nullptr;
    pitch = 0;
    // A null address counts as a failure even when the OSD surface reports success, so callers can
    // use the address whenever lock returns true.
    if (!m_osdSurface || !m_osdSurface->lock(address, pitch) || address == nullptr) {
        address = nullptr;
        pitch = 0;
        return false;
    }
    m_address = address;
    m_pitch = pitch;
    return true;
}

void Surface::unlock(const URect* changed) {
    if (!m_osdSurface) return;
    if (changed != nullptr) {
        URect clipped = *changed;
        clipped.IntersectWith(bounds());
        m_osdSurface->unlock(clipped.IsEmpty() ? nullptr : &clipped);
    } else {
        m_osdSurface->unlock(nullptr);
    }
    // Forgetting the address makes pixelAddress return null again and keeps destroy from unlocking
    // a second time.
    m_address = nullptr;
    m_pitch = 0;
}

void* Surface::pixelAddress(int x, int y) const {
    if (m_address == nullptr || x < 0 || y < 0 || unsigned(x) >= width() || unsigned(y) >= height()) return nullptr;
    // With a pitch of 1280 and 4 bytes a pixel, pixel (3, 2) lies 2 x 1280 + 3 x 4 = 2572 bytes
    // from the start. The offset is computed in size_t.
    return static_cast<unsigned char*>(m_address) + size_t(y) * m_pitch + size_t(x) * colourModel().pixelSize();
}

bool Surface::setPalette(const Colour* colours) {
    if (colours == nullptr) {
        // The converter reads the copy: it lets go of it before the copy goes.
        if (m_converter) m_converter->usePalette(nullptr);
        m_palette.reset();
        return false;
    }
    // The array is allocated once and reused, so a pointer the converter already holds stays valid
    // when the colours change.
    if (!m_palette) m_palette.reset(new (std::nothrow) Colour[256]);
    if (!m_palette) return false;
    // memmove allows the caller to pass the surface's own copy, as palette() returns it.
    std::memmove(m_palette.get(), colours, 256 * sizeof(Colour));
    if (!m_osdSurface || !m_osdSurface->setPalette(m_palette.get())) return false;
    if (m_converter) m_converter->usePalette(m_palette.get());
    return true;
}

ColourData Surface::colourData(const Colour& colour) const {
    return m_converter ? m_converter->convert(colour) : ColourData(0);
}

bool Surface::fill(const Colour& colour, const URect* area, bool blend) { return fill(colourData(colour), area, blend); }

bool Surface::fill(const ColourData& colour, const URect* area, bool blend) {
    if (!m_osdSurface) return false;
    URect target = area != nullptr ? *area : bounds();
    // The software fillers do no clipping of their own, so the area must lie inside the surface
    // before its first pixel's address is taken.
    target.IntersectWith(bounds());
    if (target.IsEmpty()) return true;
    if (m_osdSurface->fill(colour, &target, blend)) return true;
    ColourModel model = colourModel();
    // The filler is looked up before locking, so an unsupported model or blend fails with no lock
    // to undo.
    const AnyFiller* filler = m_fillers.find(model, blend);
    if (filler == nullptr) return false;
    void* address = nullptr;
    unsigned pitch = 0;
    if (!lock(address, pitch)) return false;
    bool done = filler->fill(pixelAddress(target.left, target.top), unsigned(target.Width()), unsigned(target.Height()),
                             pitch, model, colour, blend);
    unlock(&target);
    return done;
}

bool Surface::doClip(const Scissors& sourceScissors, const URect& sourceRect, const UPoint& destination,
                     const USize* destinationSize, unsigned flags, URect& clippedSource,
                     URect& clippedDestination) const {
    clippedSource = sourceRect;
    // A destination size without BLIT_SCALE is ignored, and BLIT_SCALE without a size copies at
    // the source's own size.
    USize size = (flags & BLIT_SCALE) != 0 && destinationSize != nullptr ? *destinationSize : sourceRect.Size();
    clippedDestination = URect(destination, size);
    Scissors scissors(bounds());
    return scissors.clip(clippedDestination, sourceScissors, clippedSource);
}

bool Surface::blit(Surface& source, const UPoint& destination, unsigned flags, const URect* sourceArea,
                   const USize* destinationSize, unsigned char alpha, Rotation rotation) {
    if (!m_osdSurface || !source.m_osdSurface) return false;
    URect sourceRect = sourceArea != nullptr ? *sourceArea : source.bounds();
    URect from, to;
    // A blit clipped away entirely is a success that draws nothing.
    if (!doClip(Scissors(source.bounds()), sourceRect, destination, destinationSize, flags, from, to)) return true;
    USize toSize = to.Size();
    // The OSD blit reports success as 0, unlike the bool results of the other calls here.
    if (m_osdSurface->blit(*source.m_osdSurface, to.TopLeft(), flags, &from, &toSize, alpha, rotation) == 0) return true;
    ColourModel destinationModel = colourModel();
    ColourModel sourceModel = source.colourModel();
    const AnyBlitter* blitter = m_blitters.find(flags, destinationModel, &sourceModel);
    if (blitter == nullptr) return false;
    void* address = nullptr;
    unsigned pitch = 0;
    if (!lock(address, pitch)) return false;
    // Locks do not nest, so a blit within one surface takes a single lock and uses its address and
    // pitch for both sides.
    bool self = &source == this;
    void* sourceAddress = address;
    unsigned sourcePitch = pitch;
    if (!self && !source.lock(sourceAddress, sourcePitch)) {
        // The destination is already locked here and must be released, with no changed area since
        // nothing was written.
        unlock(nullptr);
        return false;
    }
    const void* in = source.pixelAddress(from.left, from.top);
    bool done = blitter->blit(flags, destinationModel, pixelAddress(to.left, to.top), pitch, in, sourcePitch, from.Size(),
                              &toSize, &sourceModel, source.palette(), alpha, rotation);
    // The source was only read, so it is unlocked without a changed rectangle.
    if (!self) source.unlock(nullptr);
    unlock(&to);
    return done;
}

bool Surface::blit(const void* pixels, const USize& size, const UPoint& destination, const URect* sourceArea) {
    if (!m_osdSurface || pixels == nullptr || size.width <= 0 || size.height <= 0) return false;
    Scissors sourceScissors(size);
    URect sourceRect = sourceArea != nullptr ? *sourceArea : sourceScissors.rect();
    URect from, to;
    if (!doClip(sourceScissors, sourceRect, destination, nullptr, BLIT_COPY, from, to)) return true;
    void* address = nullptr;
    unsigned pitch = 0;
    if (!lock(address, pitch)) return false;
    ColourModel model = colourModel();
    unsigned rowBytes = unsigned(size.width) * model.pixelSize();
    // For 100 pixels a row at 2 bytes each, a clipped start at left 3, top 2 lies 2 x 200 + 3 x 2
    // = 406 bytes into the pixels.
    const unsigned char* in =
        static_cast<const unsigned char*>(pixels) + size_t(from.top) * rowBytes + size_t(from.left) * model.pixelSize();
    // Raw memory is no OSD surface, so this copy goes straight to the software blitter, with the
    // same model on both sides and no palette.
    const AnyBlitter* copier = m_blitters.find(BLIT_COPY, model, &model);
    bool done = copier != nullptr && copier->blit(BLIT_COPY, model, pixelAddress(to.left, to.top), pitch, in, rowBytes,
                                                  from.Size(), nullptr, &model, nullptr, 255, ROTATION_NONE);
    unlock(&to);
    return done;
}

bool Surface::blend(Surface& source, const URect* area, unsigned first, unsigned second, unsigned char alpha, int kind) {
    if (!m_osdSurface || !source.m_osdSurface) return false;
    // Blending two surfaces has no software fallback: the arguments go on unclipped and the OSD
    // surface's answer is final.
    return m_osdSurface->blend(*source.m_osdSurface, area, first, second, alpha, kind);
}

bool Surface::copy(const URect* from, const URect* to) { return m_osdSurface && m_osdSurface->copy(from, to); }

}  // namespace zaze
