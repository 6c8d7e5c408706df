// A decoded picture of the simulated chip written as a PNG at its own size, and the mean
// difference of two pictures as PIL reads them (per channel level, 0 to 255).
#ifndef TESTS_SUPPORT_PICTURECOMPARE_H
#define TESTS_SUPPORT_PICTURECOMPARE_H

#include "platform/chip/AvDecoder.h"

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

// The mean over pixels and channels of |a - b|; -1 when the sizes differ or a file cannot be read.
inline double meanDifference(const std::string& a, const std::string& b) {
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops, ImageStat; "
                                "a = Image.open(sys.argv[1]).convert('RGB'); b = Image.open(sys.argv[2]).convert('RGB'); "
                                "print(sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3 if a.size == b.size else -1)\" '" +
                                a + "' '" + b + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char line[128] = {0};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read ? std::atof(line) : -1;
}

}  // namespace picturecompare

#endif
