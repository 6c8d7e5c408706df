// PNG files for the browser: pointer images read, and the browser plane saved as a screenshot.
#ifndef DAVED_PNGUTILITY_H
#define DAVED_PNGUTILITY_H

class PngUtility {
public:
    // The image as height x width x channels bytes, rows from the top (free with delete[]); null
    // when the file is no readable PNG.
    static unsigned char* loadPNG(const char* path, unsigned& width, unsigned& height, unsigned& channels);
    // Pixels of four bytes each, blue, green, red and an ignored byte, rows of width x 4 bytes from
    // the top, written as an 8-bit RGB image.
    static bool saveBufferAsPNG(const unsigned char* pixels, unsigned width, unsigned height, const char* path);
};

#endif
