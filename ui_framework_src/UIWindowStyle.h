// UIWindowStyle: a plain window frame: its rectangle style, fill and border colours (CLUT8
// indexes) and border width.
#ifndef UI_FRAMEWORK_SRC_UIWINDOWSTYLE_H
#define UI_FRAMEWORK_SRC_UIWINDOWSTYLE_H

#include "ui_framework_src/UIRectStyle.h"

struct UIWindowStyle {
    UIRectStyle rectStyle;
    unsigned char fillColour = 0;
    unsigned char borderColour = 0;
    int borderWidth = 0;
};

#endif
