// FontFinder: the UI font to use for a wanted line height.
#ifndef SVG_WIDGETS_SRC_FONTFINDER_H
#define SVG_WIDGETS_SRC_FONTFINDER_H

class FontFinder {
public:
    virtual ~FontFinder() {}
    // A font id for lines of height / lines pixels; lines is at least 1.
    virtual int getFont(int height, int lines) = 0;
    virtual int getFontHeight(unsigned fontId) = 0;
};

#endif
