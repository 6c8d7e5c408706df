/*
 * Reads PNG files into packed 8-bit pixel buffers and writes 4-byte pixel buffers as RGB files,
 * both through libpng. The two directions share no state, and libpng's errors come back through
 * setjmp to one clean-up branch in each.
 */
#include "daved/PngUtility.h"

#include "utilities/QuoltTracer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {
QuoltTracer s_tracer("daved/pngutility", 1, false);
}

// The caller frees the result with delete[]. On null the three outputs are left unchanged.
unsigned char* PngUtility::loadPNG(const char* path, unsigned& width, unsigned& height, unsigned& channels) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return nullptr;
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(file);
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Volatile, because an ordinary local changed after setjmp has no defined value once libpng
    // jumps back.
    unsigned char* volatile pixels = nullptr;
    // setjmp runs only when both structures exist; a failed creation takes the same clean-up.
    if (!info || setjmp(png_jmpbuf(png))) {
        delete[] pixels;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::fclose(file);
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: not a readable PNG\n", path));
        return nullptr;
    }
    png_init_io(png, file);
    // The signature check has already consumed these 8 bytes.
    png_set_sig_bytes(png, 8);
    png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND, nullptr);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    // Rows are packed without padding: width 3 with 4 channels gives 12 bytes, so row 2 starts at
    // byte 24.
    size_t stride = size_t(width) * channels;
    pixels = new unsigned char[stride * height];
    for (unsigned y = 0; y < height; ++y)
        for (size_t i = 0; i < stride; ++i) pixels[y * stride + i] = rows[y][i];
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels;
}

bool PngUtility::saveBufferAsPNG(const unsigned char* pixels, unsigned width, unsigned height, const char* path) {
    if (!pixels || !path || width == 0 || height == 0) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Created before setjmp, so that a jump back does not skip its destructor.
    std::vector<unsigned char> row(size_t(width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned y = 0; y < height; ++y) {
        const unsigned char* in = pixels + size_t(y) * width * 4;
        for (unsigned x = 0; x < width; ++x) {
            // The input has blue first: bytes 2, 1, 0 become red, green, blue, and byte 3 is
            // dropped.
            row[x * 3] = in[x * 4 + 2];
            row[x * 3 + 1] = in[x * 4 + 1];
            row[x * 3 + 2] = in[x * 4];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error still gives false.
    return std::fclose(file) == 0;
}
