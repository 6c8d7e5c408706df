// A decoded picture of the simulated chip written as a PNG at its own size, and the mean
// difference of two pictures as PIL reads them (tests/support/PictureDifference.h).
#ifndef TESTS_SUPPORT_PICTURECOMPARE_H
#define TESTS_SUPPORT_PICTURECOMPARE_H

#include "platform/chip/AvDecoder.h"
#include "tests/support/PictureDifference.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace picturecompare {

inline bool writePicture(const AvPicture& picture, const std::string& path) {
    const unsigned w = picture.width(), h = picture.height();
    if (w == 0 || h == 0) return false;
    std::vector<uint32_t> argb(size_t(w) * h);
    if (!picture.scaleInto(0, 0, int(w), int(h), argb.data(), w, 0, 0, int(w), int(h), 0, 0, int(w), int(h))) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_BGRA;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, argb.data(), static_cast<png_int_32>(4 * w), nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace picturecompare

#endif
