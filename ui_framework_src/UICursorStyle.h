// UICursorStyle: the text cursor of a UI text: type 1 a solid block, anything else drawn from the
// bitmap (one bit a pixel, not owned); corners 1 to 3 kept, others 0; a CLUT8 colour.
#ifndef UI_FRAMEWORK_SRC_UICURSORSTYLE_H
#define UI_FRAMEWORK_SRC_UICURSORSTYLE_H

struct UICursorStyle {
    int type = 0;
    unsigned char width = 0;
    unsigned char height = 0;
    int corner = 0;
    int offsetX = 0;
    int offsetY = 0;
    unsigned char colour = 0;
    unsigned char* bitmap = nullptr;
};

#endif
