// The coordinate systems of a related-content (trailer) icon: 0 a 720 by 576 grid, 1 1280 by 720,
// 2 1920 by 1080, 255 undefined; and the conversion of an icon's point to a screen of any size,
// with which the UI application places the icon.
#ifndef IVRA_DIRU_RCTICONINFO_H
#define IVRA_DIRU_RCTICONINFO_H

enum IconCoordinateSystem : unsigned { ICON_720_576 = 0, ICON_1280_720 = 1, ICON_1920_1080 = 2, ICON_UNDEFINED = 255 };

// The point scaled from the system's grid to the screen, rounded to the nearest pixel; false (out
// values untouched) for a system other than 0, 1 or 2.
bool convertCoordinates(IconCoordinateSystem system, unsigned screenWidth, unsigned screenHeight, unsigned x, unsigned y, unsigned& outX,
                        unsigned& outY);
const char* convertIconCoordinateSystemToStr(IconCoordinateSystem system);

#endif
