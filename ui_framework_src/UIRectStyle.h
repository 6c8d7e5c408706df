// UIRectStyle: how a styled rectangle is drawn. The shape type's bit 0 makes it bevelled, bit 1
// rounded and bit 2 gives it a drop shadow (types 0 to 7); the shadow-shown flag is read only when
// the area a window touches is computed.
#ifndef UI_FRAMEWORK_SRC_UIRECTSTYLE_H
#define UI_FRAMEWORK_SRC_UIRECTSTYLE_H

struct UIRectStyle {
    int shapeType = 0;
    bool bevelRaised = true;
    int shadowOffset = 0;
    bool shadowShown = false;
    unsigned char shadowColour = 0;
    int cornerRadius = 0;
};

#endif
