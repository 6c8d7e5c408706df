// UIScrollBarStyle: the frame of a whole scroll bar (its border width is the bar's client margin),
// the frame of the movable bar, a value the scroll bar carries along unread, and the image ids of
// the arrows of vertical and horizontal bars (NoImage for none).
#ifndef UI_FRAMEWORK_SRC_UISCROLLBARSTYLE_H
#define UI_FRAMEWORK_SRC_UISCROLLBARSTYLE_H

#include "ui_framework_src/UIWindowStyle.h"

struct UIScrollBarStyle {
    static const int NoImage = 0x10000001;

    UIWindowStyle backgroundStyle;
    UIWindowStyle barStyle;
    int reserved = 0;
    int firstArrowImageId = NoImage;
    int secondArrowImageId = NoImage;
    int firstHorizontalArrowImageId = NoImage;
    int secondHorizontalArrowImageId = NoImage;
};

#endif
