// UIVideoStyle: the frame of a video window (its border width is the client margin) and the CLUT8
// colour that fills its inner surface so that the video plane shows through.
#ifndef UI_FRAMEWORK_SRC_UIVIDEOSTYLE_H
#define UI_FRAMEWORK_SRC_UIVIDEOSTYLE_H

#include "ui_framework_src/UIWindowStyle.h"

struct UIVideoStyle {
    UIWindowStyle windowStyle;
    unsigned char videoColour = 0;
};

#endif
