// hal::VideoSurface: a hole in the graphics through which the video plane below the OSD shows: it
// fills its bounds with the transparent colour, without blending, wherever it is redrawn. Commands
// added to it are kept but never drawn.
#ifndef HAL_VIDEOSURFACE_H
#define HAL_VIDEOSURFACE_H

#include "hal/Surface.h"

namespace hal {

class VideoSurface : public Surface {
public:
    VideoSurface(AnyRenderer& renderer, int x, int y, int width, int height) : Surface(renderer, x, y, width, height) {}

    void execute(AnyDrawContext& context, const URect& area) override;
};

}  // namespace hal

#endif
