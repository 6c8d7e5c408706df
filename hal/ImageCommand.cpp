/*
 * Turns the placement of an image into a draw command that paints the visible copies when the
 * surface is drawn. The bounds are settled at construction, relative to the parent; execution
 * makes them absolute, cuts them to the clip and passes the context one pixmap for each copy that
 * meets the result. Separately, an image can be rescaled through the factory, with the screen it
 * was authored for worked out from its resolution.
 */
#include "hal/ImageCommand.h"

#include "hal/AnyDrawContext.h"
#include "utilities/Ratio.h"

#include <new>

namespace hal {

namespace {

URect commandBounds(const AnyImage& image, int x, int y, int width, int height, bool sized, TileType tile) {
    if (!sized) {
        width = image.width();
        height = image.height();
    } else if (tile == TILE_ACROSS) {
        height = image.height();
    } else if (tile == TILE_DOWN) {
        width = image.width();
    }
    return URect(UPoint(x, y), USize(width, height));
}

bool oneOf(int value, int a, int b) { return value == a || value == b; }

// The screen an image was authored for, from its resolution.
USize authoredScreen(const AnyImage& image) {
    int h = image.horizontalResDpm(), v = image.verticalResDpm();
    // Both axes must match the same pair: 3543 by 3500 still counts as 1280 x 720, while 3543 by
    // 5315 falls through to 720 x 576.
    if (oneOf(v, 3543, 3500) && oneOf(h, 3543, 3500)) return USize(1280, 720);
    if (oneOf(v, 5315, 5300) && oneOf(h, 5315, 5300)) return USize(1920, 1080);
    return USize(720, 576);
}

}  // namespace

ImageCommand::ImageCommand(const AnyImage& image, int x, int y, int width, int height, bool sized, TileType tile)
    : DrawCommand(commandBounds(image, x, y, width, height, sized, tile)), m_image(image) {}

bool ImageCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    URect bounds = absolute(parent);
    int w = m_image.width(), h = m_image.height();
    // The size test also guards the divisions by w and h below. Having nothing to draw counts as
    // success.
    if (bounds.IsEmpty() || !m_image.isValid() || w <= 0 || h <= 0) return true;
    // The image's rows are copied at the context's pixel size: one in another model is not drawn.
    if (m_image.colourModel() != context.getColourAPI().colourModel()) return true;
    URect area = bounds;
    area.IntersectWith(clip);
    if (area.IsEmpty()) return true;
    // Only the copies that meet the area, each cut to it.
    int firstColumn = (area.left - bounds.left) / w, firstRow = (area.top - bounds.top) / h;
    // The area lies within the bounds, so the indices are not negative. With bounds.left 10, w 20
    // and area.left 55, firstColumn is 2 and the first copy starts at 50.
    for (int top = bounds.top + firstRow * h; top < area.bottom; top += h) {
        for (int left = bounds.left + firstColumn * w; left < area.right; left += w) {
            URect copy(UPoint(left, top), USize(w, h));
            URect cut = copy;
            cut.IntersectWith(area);
            if (cut.IsEmpty()) continue;
            // The source starts at the cut's offset inside its copy: a copy at 50 cut at 55 reads
            // from column 5. The full row length is passed because a cut may be narrower than the
            // image.
            context.drawPixmap(m_image.getPixels(cut.left - left, cut.top - top), cut, unsigned(m_image.rowlen()),
                               m_image.isTransparent());
        }
    }
    return true;
}

bool ImageCommand::drawImage(AnySurface& surface, const AnyImage& image, int x, int y, bool sized, int width, int height,
                             TileType tile) {
    // Unsized, width and height go unused, as commandBounds takes the image's own.
    if (sized) {
        URect s = surface.getBounds();
        if (width == 0 || width > s.Width()) width = s.Width();
        if (height == 0 || height > s.Height()) height = s.Height();
    }
    return addCommandToSurface(surface, new (std::nothrow) ImageCommand(image, x, y, width, height, sized, tile));
}

bool ImageCommand::createScaledBitmap(AnyFactory& factory, const AnyImage& image, int x, int y, AnyImage** scaled,
                                      unsigned int screenHeight, unsigned int screenWidth) {
    if (scaled == nullptr) return false;
    *scaled = nullptr;
    if (screenWidth == 720 && screenHeight == 576) return true;
    USize authored = authoredScreen(image);
    if (unsigned(authored.width) == screenWidth && unsigned(authored.height) == screenHeight) return true;
    Ratio rx(int(screenWidth), authored.width), ry(int(screenHeight), authored.height);
    // Both edges are scaled and rounded, then subtracted, so neighbours share an edge. From 720 to
    // 1280 across, 10-wide images at 0 and 10 become 17 and 18 wide, ending at 35; scaling each
    // width alone would give 17 twice and leave a gap.
    int width = ((x + image.width()) * rx).roundDown() - (x * rx).roundDown();
    int height = ((y + image.height()) * ry).roundDown() - (y * ry).roundDown();
    *scaled = factory.createScaledImage(image, width, height);
    return *scaled != nullptr;
}

}  // namespace hal
