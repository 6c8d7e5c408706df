// hal::ImageCommand: the draw command of an image, drawn once at its own size or, when sized,
// repeated in rows and columns to cover the command's bounds. The image is not owned and must
// outlive the command. Copies are kept within the bounds and the redraw rectangle; an image that
// is not valid, or not in the context's colour model (a conversion that failed), draws nothing.
//
// createScaledBitmap rescales an image authored for another screen (its resolution tells which:
// 3543 or 3500 dots per metre 1280 x 720, 5315 or 5300 1920 x 1080, else 720 x 576) to the
// current one, so that images placed edge to edge stay edge to edge.
#ifndef HAL_IMAGECOMMAND_H
#define HAL_IMAGECOMMAND_H

#include "hal/AnyFactory.h"
#include "hal/AnyImage.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/TileType.h"

namespace hal {

class ImageCommand : public DrawCommand {
public:
    // Not sized: the image's size at (x, y). Sized: width x height, except the image's height when
    // tiling across only and its width when tiling down only.
    ImageCommand(const AnyImage& image, int x, int y, int width, int height, bool sized, TileType tile);

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    // Adds an image command to the surface; when sized, a width or height of 0 or one larger than
    // the surface's becomes the surface's. The result of handing it over.
    static bool drawImage(AnySurface& surface, const AnyImage& image, int x, int y, bool sized, int width, int height,
                          TileType tile);
    // A copy of the image scaled from its authored screen to the screen given (its height first),
    // placed at (x, y), in *scaled (owned by the caller), or none when no scaling is needed (a
    // 720 x 576 screen, or the authored one); false when the copy cannot be made.
    static bool createScaledBitmap(AnyFactory& factory, const AnyImage& image, int x, int y, AnyImage** scaled,
                                   unsigned int screenHeight, unsigned int screenWidth);

private:
    const AnyImage& m_image;
};

}  // namespace hal

#endif
