// DemoResourceImages: the built-in PNG images of the demo resource table (ids 0 to 275, drawn at
// build time by tools/make-demo-images.py) and its font file (DejaVu Sans).
#ifndef APP_DEMORESOURCEIMAGES_H
#define APP_DEMORESOURCEIMAGES_H

class DemoResourceImages {
public:
    enum : int { COUNT = 276 };
    struct Entry {
        int id;
        int width;
        int height;
        const char* name;
        const unsigned char* data;
        unsigned length;
    };
    // Row i holds image id i.
    static const Entry kEntries[COUNT];
    // The font file: its length as a big-endian 32-bit number, then the file.
    static const unsigned char* const kFontFile;
    static const unsigned kFontFileLength;
};

#endif
