// Helpers of the image tests: the pictures of tests/hal/peers/image_fixtures.py, made once by the
// build in the build tree, with what PIL and djpeg decode them to; reading files, PPM and RGBA dumps; and the colour of an image's pixel in
// any colour model.
#ifndef TESTS_HAL_IMAGETESTSUPPORT_H
#define TESTS_HAL_IMAGETESTSUPPORT_H

#include "hal/AnyImage.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<unsigned char>;

struct Picture {
    std::string kind;  // png, apng, jpeg, offline
    std::string name;
    long long width = 0;
    long long height = 0;
    int frames = 1;
};

class FixtureFolder {
public:
    static FixtureFolder& instance() {
        static FixtureFolder folder;
        return folder;
    }
    // The folder with the pictures (the build made them; the tests only read them); empty when
    // it holds none.
    const std::string& path() {
        std::call_once(m_once, [this] {
            std::ifstream list(std::string(QUOLT_HAL_IMAGE_FIXTURES) + "/pictures.txt");
            if (list) m_path = QUOLT_HAL_IMAGE_FIXTURES;
        });
        return m_path;
    }

private:
    FixtureFolder() = default;

    std::once_flag m_once;
    std::string m_path;
};

inline std::string fixture(const std::string& file) { return FixtureFolder::instance().path() + "/" + file; }

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

inline std::vector<Picture> pictures(const std::string& kind = "") {
    std::vector<Picture> list;
    std::ifstream in(fixture("pictures.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Picture p;
        fields >> p.kind >> p.name >> p.width >> p.height;
        if (!(fields >> p.frames)) p.frames = 1;
        if (kind.empty() || p.kind == kind) list.push_back(p);
    }
    return list;
}

inline std::string fileOf(const Picture& p) {
    if (p.kind == "jpeg") return fixture(p.name + ".jpg");
    if (p.kind == "offline") return fixture(p.name + ".off");
    return fixture(p.name + ".png");
}

// A binary PPM (P6, maxval 255): width, height and RGB bytes.
struct Ppm {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

inline Ppm readPpm(const std::string& path) {
    Ppm ppm;
    Bytes data = readFile(path);
    std::string text(data.begin(), data.end());
    std::istringstream header(text);
    std::string magic;
    int maxval = 0;
    header >> magic >> ppm.width >> ppm.height >> maxval;
    if (magic != "P6" || maxval != 255) return Ppm();
    size_t start = size_t(header.tellg()) + 1;
    ppm.rgb.assign(data.begin() + long(start), data.end());
    if (ppm.rgb.size() != size_t(ppm.width) * size_t(ppm.height) * 3) return Ppm();
    return ppm;
}

// The colour of pixel (x, y): ARGB8888 and ARGB4444 (each 4-bit component times 17) unpacked,
// CLUT8 through the image's palette (transparent black for an index beyond it).
inline zaze::Colour colourAt(const hal::AnyImage& image, int x, int y) {
    const unsigned char* p = image.getPixels(x, y);
    switch (image.colourModel().model()) {
    case zaze::ColourModel::ARGB8888: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return zaze::Colour(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    case zaze::ColourModel::ARGB4444: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return zaze::Colour(uint8_t((v >> 12) * 17), uint8_t(((v >> 8) & 15) * 17), uint8_t(((v >> 4) & 15) * 17),
                            uint8_t((v & 15) * 17));
    }
    default: {
        const hal::AnyPalette* palette = image.palette();
        if (palette == nullptr || !palette->isValidIndex(*p)) return zaze::Colour();
        return (*palette)[*p];
    }
    }
}

// The colour at pixel index i of an RGBA dump.
inline zaze::Colour rgbaAt(const Bytes& rgba, size_t i) {
    return zaze::Colour(rgba[4 * i + 3], rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
}

inline std::string describe(const zaze::Colour& c) {
    std::ostringstream out;
    out << "(a " << int(c.alpha) << ", r " << int(c.red) << ", g " << int(c.green) << ", b " << int(c.blue) << ")";
    return out.str();
}

// Every pixel of the image against the dump through the mapping of expected colours; the first
// difference (or "" when none).
template <typename Expect>
std::string compareWithRgba(const hal::AnyImage& image, const Bytes& rgba, Expect expect) {
    if (rgba.size() != size_t(image.width()) * size_t(image.height()) * 4) return "the dump has the wrong size";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            zaze::Colour want = expect(rgbaAt(rgba, size_t(y) * size_t(image.width()) + size_t(x)));
            zaze::Colour got = colourAt(image, x, y);
            if (want != got) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected " << describe(want);
                return out.str();
            }
        }
    }
    return "";
}

inline zaze::Colour same(const zaze::Colour& c) { return c; }

}  // namespace imagetest

#endif
