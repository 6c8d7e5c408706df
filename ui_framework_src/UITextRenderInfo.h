// UITextRenderInfo: the report of a UI text drawing: its lines, the widest line's width (with the
// font's left offset) and the text's height.
#ifndef UI_FRAMEWORK_SRC_UITEXTRENDERINFO_H
#define UI_FRAMEWORK_SRC_UITEXTRENDERINFO_H

struct UITextRenderInfo {
    int numberOfLines = 0;
    int width = 0;
    int height = 0;
};

#endif
