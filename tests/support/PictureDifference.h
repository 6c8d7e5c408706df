// The mean difference of two PNG pictures as PIL reads them (per channel level, 0 to 255), over
// the whole pictures or over one box of both.
#ifndef TESTS_SUPPORT_PICTUREDIFFERENCE_H
#define TESTS_SUPPORT_PICTUREDIFFERENCE_H

#include <cstdio>
#include <cstdlib>
#include <string>

namespace picturecompare {

// The mean over pixels and channels of |a - b|; -1 when the sizes (of the whole pictures, or of
// their boxes "left,top,right,bottom") differ or a file cannot be read.
inline double meanDifference(const std::string& a, const std::string& b, const std::string& box = "") {
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageChops, ImageStat; "
                                "a = Image.open(sys.argv[1]).convert('RGB'); b = Image.open(sys.argv[2]).convert('RGB'); "
                                "box = tuple(int(v) for v in sys.argv[3].split(',')) if len(sys.argv) > 3 else None; "
                                "a, b = (a.crop(box), b.crop(box)) if box else (a, b); "
                                "print(sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3 if a.size == b.size else -1)\" '" +
                                a + "' '" + b + "' " + box + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char line[128] = {0};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read ? std::atof(line) : -1;
}

}  // namespace picturecompare

#endif
