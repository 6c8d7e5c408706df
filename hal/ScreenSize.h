// hal::ScreenSize: the size in pixels of a display client's screen.
#ifndef HAL_SCREENSIZE_H
#define HAL_SCREENSIZE_H

namespace hal {

class ScreenSize {
public:
    ScreenSize(int w, int h) : width(w), height(h) {}

    int width;
    int height;
};

}  // namespace hal

#endif
