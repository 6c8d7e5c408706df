// UITextStyle: how a UI text is drawn: a font of the UI thread's font set, CLUT8 text and
// background colours, line spacing, the margins of the text box, the justification indexes
// (0 centre, 1 start, 2 end, 3 justified, others start) and the clipping (0 to 2, others 0).
#ifndef UI_FRAMEWORK_SRC_UITEXTSTYLE_H
#define UI_FRAMEWORK_SRC_UITEXTSTYLE_H

struct UITextStyle {
    int fontId = 0;
    unsigned char textColour = 0;
    unsigned char backgroundColour = 0;
    int lineSpacing = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int horizontalJustification = 1;
    int verticalJustification = 1;
    int clipping = 0;
};

#endif
