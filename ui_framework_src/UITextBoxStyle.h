// UITextBoxStyle: the look and keys of a text box: its frame, the text style, wrapping, whether
// the frame is left out, the scroll bars (width, style, placement: vertical 1 left and 2 right,
// horizontal 3 above and 4 below, others none), the eight scrolling keys and the lines that stay
// visible when paging.
#ifndef UI_FRAMEWORK_SRC_UITEXTBOXSTYLE_H
#define UI_FRAMEWORK_SRC_UITEXTBOXSTYLE_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIScrollBarStyle.h"
#include "ui_framework_src/UITextStyle.h"
#include "ui_framework_src/UIWindowStyle.h"

struct UITextBoxStyle {
    UIWindowStyle windowStyle;
    UITextStyle textStyle;
    bool wrap = true;
    bool noFrame = false;
    int scrollBarWidth = 0;
    UIScrollBarStyle scrollBarStyle;
    int verticalScrollBarPlacement = 0;
    int horizontalScrollBarPlacement = 0;
    ZAZ_keypressId lineUpKey = 522;
    ZAZ_keypressId lineDownKey = 523;
    ZAZ_keypressId columnLeftKey = 524;
    ZAZ_keypressId columnRightKey = 525;
    ZAZ_keypressId pageUpKey = 562;
    ZAZ_keypressId pageDownKey = 563;
    ZAZ_keypressId pageLeftKey = 715;
    ZAZ_keypressId pageRightKey = 715;
    int pageOverlap = 0;
};

#endif
