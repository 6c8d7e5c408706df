// The graphics layer's pictures, each beside a library doing the same work in the same run:
// decoding a 1280 x 720 RGBA PNG and a 1280 x 720 palette PNG into ARGB8888 through the factory
// (our row decoder over libpng) beside libpng's simplified API (png_image, BGRA out); decoding a
// 1920 x 1080 JPEG at full size and at 1/4 (the fast integer DCT, no fancy upsampling, no
// dithering) through the JPEG decoder beside libjpeg-turbo's own calls with the same settings
// (straight into BGRA); and scaling a 1920 x 1080 ARGB8888 picture to 1280 x 720 with the bilinear
// scaler beside pixman's bilinear filter. The pictures are made in memory at start, by libpng's
// and libjpeg's writers. Figures: items per second are pictures (Mpixel/s in the counters).
#include "hal/BilinearImageScaler.h"
#include "hal/Factory.h"
#include "hal/JpegImageDecoder.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "tests/support/TestPaletteAPI.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;
using zaze::ColourModel;

// A picture with gradients, edges and a little noise, so that it compresses as a real one would.
unsigned char sample(int x, int y, int channel) {
    // The product wraps in 32 bits and the shift keeps the top three bits of the mix, so the noise
    // is 0 to 7 and is the same for the same x, y and channel on each run.
    unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u ^ unsigned(channel) * 977u) >> 29;
    // Channel 0 rises from 0 to 255 over 1920 columns and channel 1 over 1080 rows; any other
    // channel is a board of 64-pixel squares at 40 or 200. A 1280-wide picture therefore ends its
    // red ramp at 1279 * 255 / 1919 = 169.
    int value = channel == 0 ? x * 255 / 1919 : channel == 1 ? y * 255 / 1079 : ((x / 64 + y / 64) % 2) * 160 + 40;
    // Noise can push a value past a byte, and the mask wraps it: 255 + 7 = 262 becomes 6, which
    // adds a few hard dots at the bright end of a ramp.
    return static_cast<unsigned char>((value + int(noise)) & 0xFF);
}

// Gives the PNG file's bytes, or an empty vector when libpng cannot write it. An empty result
// shows up later as a decode error in the benchmarks that read it.
Bytes pngOf(int width, int height, bool palette) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    Bytes pixels;
    std::vector<png_byte> colourMap;
    if (palette) {
        // With a colour-mapped format each pixel is a one-byte index, and the map holds three
        // bytes per entry, so the loop below must add exactly as many entries as are declared
        // here.
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = 64;
        for (int i = 0; i < 64; ++i)
            colourMap.insert(colourMap.end(), {png_byte(i * 4), png_byte(255 - i * 4), png_byte((i * 37) & 0xFF)});
        // The index grows by 1 every 40 columns and by 7 every 30 rows, with up to 2 more from the
        // red ramp. At x = 100, y = 60 it is 2 + 14 + 0 = 16. The remainder by 64 keeps it inside
        // the colour map.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(png_byte(((x / 40) + (y / 30) * 7 + (sample(x, y, 0) >> 6)) % 64));
    } else {
        image.format = PNG_FORMAT_RGBA;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), png_byte((x + y) & 0xFF)});
    }
    // Writing takes two passes: with no memory given, libpng only reports the size it needs; the
    // second call fills a buffer of that size. A row stride of 0 means rows packed without gaps.
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, palette ? colourMap.data() : nullptr);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, palette ? colourMap.data() : nullptr))
        return Bytes();
    // The second call sets the size to the bytes it really wrote, so the vector is cut to the
    // file's true end.
    out.resize(size);
    return out;
}

Bytes jpegOf(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the compressor is created, since creation may
    // already report through it. The standard handler ends the process on a fatal error, so no
    // call below needs its result checked.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0 makes libjpeg allocate the output itself and grow it
    // as needed. The memory then belongs to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(width) * 3);
    // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = sample(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Only after finishing are the last bytes flushed and the buffer pointer and size final, so
    // the copy has to come after this call.
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the output buffer.
    std::free(buffer);
    return out;
}

const Bytes& picture(int which) {
    // The first call builds all three pictures, whichever one is asked for. The benchmarks call
    // this before their timed loops, so the making is not measured.
    static const Bytes rgba = pngOf(1280, 720, false), indexed = pngOf(1280, 720, true), photo = jpegOf(1920, 1080);
    return which == 0 ? rgba : which == 1 ? indexed : photo;
}

TestPaletteAPI& palette() {
    // The object lives until the program ends, so the pointer handed to a factory stays valid; the
    // flag has the colours set only once.
    static TestPaletteAPI api;
    static bool made = false;
    if (!made) {
        std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette({});
        api.setPalette(colours.data(), unsigned(colours.size()));
        made = true;
    }
    return api;
}

// Call it after the timed loop, when the iteration count is complete. A 1280 x 720 picture counts
// as 0.9216 Mpixel, and the rate flag divides the sum by the measured time.
void countPixels(benchmark::State& state, int width, int height) {
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["Mpixel/s"] = benchmark::Counter(double(state.iterations()) * width * height / 1e6, benchmark::Counter::kIsRate);
}

// state.range(0): 0 the RGBA picture, 1 the palette one.
void BM_PngFactory(benchmark::State& state) {
    const Bytes& data = picture(int(state.range(0)));
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(1280, 720), ColourModel::ARGB8888, &palette()));
    for (auto _ : state) {
        // The image is owned by the iteration, so releasing it is part of the time.
        std::unique_ptr<hal::AnyMutableImage> image(factory->createPngImage(data.data(), unsigned(data.size())));
        if (!image) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        benchmark::DoNotOptimize(image->getPixels(0, 0));
    }
    countPixels(state, 1280, 720);
}
BENCHMARK(BM_PngFactory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngSimplifiedApi(benchmark::State& state) {
    const Bytes& data = picture(int(state.range(0)));
    // One buffer, large enough for four bytes a pixel, serves all iterations, so its allocation is
    // not timed.
    Bytes pixels(size_t(1280) * 720 * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
            state.SkipWithError("libpng refused the picture");
            break;
        }
        // Reading the header fills in the file's own format, so the wanted one is set after it.
        // BGRA bytes are ARGB8888 words on a little-endian machine, and palette pictures are
        // expanded to the same layout.
        image.format = PNG_FORMAT_BGRA;
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            state.SkipWithError("libpng did not decode the picture");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    countPixels(state, 1280, 720);
}
BENCHMARK(BM_PngSimplifiedApi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// state.range(0): the scale denominator, 1 or 4.
void BM_JpegDecoder(benchmark::State& state) {
    const Bytes& data = picture(2);
    int denominator = int(state.range(0));
    // Both sides divide exactly: a denominator of 4 asks for 480 x 270.
    hal::ImageProperties requested(1920 / denominator, 1080 / denominator, 0, 0, ColourModel::ARGB8888, false);
    for (auto _ : state) {
        hal::JpegImageDecoder decoder;
        hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
        hal::MutableImage image;
        // The width is checked too, because a decode at another scale would succeed and yet
        // measure different work from the peer's.
        if (decoder.decodeImage(source, image, &requested, nullptr, nullptr, nullptr) != 0 ||
            image.width() != 1920 / denominator) {
            state.SkipWithError("the picture did not decode at the scale");
            break;
        }
        benchmark::DoNotOptimize(image.getPixels(0, 0));
    }
    countPixels(state, 1920 / denominator, 1080 / denominator);
}
BENCHMARK(BM_JpegDecoder)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LibjpegTurbo(benchmark::State& state) {
    const Bytes& data = picture(2);
    unsigned denominator = unsigned(state.range(0));
    // Sized for the full picture; at 1/4 only the first 480 * 270 * 4 = 518,400 bytes are used.
    Bytes pixels(size_t(1920) * 1080 * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        // These settings must stand between reading the header, which resets them to defaults, and
        // starting the decompression, which fixes them.
        info.out_color_space = JCS_EXT_BGRA;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        info.dither_mode = JDITHER_NONE;
        info.scale_num = 1;
        info.scale_denom = denominator;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // The row offset uses output_width, which holds the scaled width once decompression
            // has started: 480 pixels, or 1,920 bytes a row, at 1/4.
            JSAMPROW rows[1] = {pixels.data() + size_t(info.output_scanline) * info.output_width * 4};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    countPixels(state, 1920 / int(denominator), 1080 / int(denominator));
}
BENCHMARK(BM_LibjpegTurbo)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The 1920 x 1080 source of the scalers: the JPEG photo with an alpha ramp.
const hal::MutableImage& fullHd() {
    // Filled on the first successful creation and reused by both scalers. The pixels come straight
    // from sample(), not from a decoded JPEG, so they carry no compression loss.
    static hal::MutableImage image;
    if (!image.isValid() && image.create(1920, 1080, 0, 0, ColourModel::ARGB8888, true)) {
        for (int y = 0; y < 1080; ++y) {
            // The address is asked for row by row, so the fill does not depend on the image's row
            // length.
            uint32_t* row = reinterpret_cast<uint32_t*>(image.writePixels(0, y));
            for (int x = 0; x < 1920; ++x)
                row[x] = uint32_t((x + y) & 0xFF) << 24 | uint32_t(sample(x, y, 0)) << 16 | uint32_t(sample(x, y, 1)) << 8 |
                         sample(x, y, 2);
        }
    }
    return image;
}

void BM_BilinearScaler(benchmark::State& state) {
    const hal::MutableImage& source = fullHd();
    hal::MutableImage target;
    target.create(1280, 720, 0, 0, ColourModel::ARGB8888, true);
    hal::BilinearImageScaler scaler;
    for (auto _ : state) {
        if (scaler.convert(source, target) != 0) {
            state.SkipWithError("the scaler refused");
            break;
        }
        benchmark::DoNotOptimize(target.getPixels(0, 0));
    }
    countPixels(state, 1280, 720);
}
BENCHMARK(BM_BilinearScaler)->Unit(benchmark::kMillisecond);

void BM_PixmanBilinear(benchmark::State& state) {
    const hal::MutableImage& source = fullHd();
    std::vector<uint32_t> out(size_t(1280) * 720);
    // pixman works on the caller's pixels without copying them. The cast is there because its
    // interface takes a non-const pointer; the source is only read here.
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1920, 1080,
                                                    const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(source.getPixels(0, 0))),
                                                    source.rowlen());
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, out.data(), 1280 * 4);
    pixman_transform_t transform;
    // pixman's transform maps target positions back to the source, so the factor is 1.5 and not
    // 2/3: a target distance of 100 pixels covers 150 in the source.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(1920.0 / 1280.0), pixman_double_to_fixed(1080.0 / 720.0));
    pixman_image_set_transform(from, &transform);
    // Without this the default filter is nearest neighbour, which would be much less work than the
    // scaler it is compared with.
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        // The SRC operator replaces the target, alpha included, with no blending, so each pass
        // does the same work whatever the last one left.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, 1280, 720);
        benchmark::DoNotOptimize(out.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    countPixels(state, 1280, 720);
}
BENCHMARK(BM_PixmanBilinear)->Unit(benchmark::kMillisecond);

}  // namespace
