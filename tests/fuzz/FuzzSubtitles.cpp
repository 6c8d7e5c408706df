// The DVB subtitle target: PES data through the parser and the renderer, whole display sets drawn
// into a subtitle plane held in memory (no chip, no screen composition), so that it runs at the
// rate of the decoding itself.
#include "tests/fuzz/FuzzTargets.h"

#include "hal/zaze/Factory.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/subtitle/DVBRenderer.h"
#include "slx/av/subtitle/PESProc.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/NoPlatformOsd.h"
#include "utilities/CircBuf.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A subtitle plane in memory: blits and clears land in its bytes, every source pixel a blit names
// is read.
class MemoryPlaneProxy : public OSDProxy {
public:
    MemoryPlaneProxy(AnyResourceClient& client, OSDResourceManager& manager)
        : OSDProxy(client, manager), m_bytes(size_t(width()) * height() * colourModel().pixelSize()) {}
    void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels, int sourceX,
              int sourceY) override {
        const int size = int(colourModel().pixelSize()), planeWidth = int(this->width()), planeHeight = int(this->height());
        if (pixels == nullptr || width <= 0 || height <= 0 || sourceX < 0 || sourceY < 0) return;
        width = std::min(width, bitmapWidth - sourceX);
        height = std::min(height, bitmapHeight - sourceY);
        for (int row = 0; row < height; ++row) {
            const unsigned char* from = pixels + (size_t(sourceY + row) * size_t(bitmapWidth) + size_t(sourceX)) * size_t(size);
            for (int column = 0; column < width; ++column) {
                int px = x + column, py = y + row;
                unsigned char value = from[size_t(column) * size_t(size)];
                if (px >= 0 && py >= 0 && px < planeWidth && py < planeHeight)
                    m_bytes[(size_t(py) * size_t(planeWidth) + size_t(px)) * size_t(size)] = value;
            }
        }
    }
    // Remembered, not filled: a full redraw clears the plane at every display set, and filling
    // megabytes each time would be most of the target's work.
    void clear(const zaze::ColourData& colour, const URect*) override { m_clear = colour.value(); }
    void setPalette(const zaze::Colour* palette) override {
        if (palette != nullptr) std::memcpy(m_palette, palette, sizeof m_palette);
    }
    unsigned sum() const {
        unsigned h = 0;
        for (size_t i = 0; i < m_bytes.size(); i += 97) h = h * 31 + m_bytes[i];
        return h + m_clear;
    }

private:
    std::vector<uint8_t> m_bytes;
    zaze::Colour m_palette[256];
    uint32_t m_clear = 0;
};

// A plane of each kind the receiver draws subtitles on: 720 x 576 and 1280 x 720 ARGB8888 (the
// scaled and direct copies), 720 x 576 CLUT8. Made once: no plane is opened, none composed.
struct Planes {
    NoPlatformOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    resourcetest::Client client{2, "Subtitle"};
    // A decoder shown on each plane for the whole run (a show makes the renderer's graphics
    // factory, which takes long to make and to end): each input starts with its reset.
    struct Decoder {
        std::unique_ptr<OSDResourceManager> manager;
        std::unique_ptr<MemoryPlaneProxy> proxy;
        CircBuf ring;
        std::unique_ptr<DVBRenderer> renderer;
    } decoders[3];
    Planes() {
        const unsigned formats[3][3] = {{osdplanes::ARGB8888, 720, 576}, {osdplanes::ARGB8888, 1280, 720}, {osdplanes::CLUT8, 720, 576}};
        for (int i = 0; i < 3; ++i) {
            Decoder& d = decoders[i];
            d.manager.reset(new OSDResourceManager(arbitrator, factory));
            d.manager->initialise(0, osdplanes::capability(0, formats[i][0], formats[i][1], formats[i][2], osdplanes::SUBTITLES));
            d.proxy.reset(new MemoryPlaneProxy(client, *d.manager));
            d.ring.init(204800);
            d.renderer.reset(new DVBRenderer(nullptr, nullptr, d.ring));
            d.renderer->show(d.proxy.get());
        }
    }
};

}  // namespace

unsigned fuzzSubtitles(const uint8_t* data, size_t size) {
    static Planes planes;
    if (size < 1) return 0;
    Planes::Decoder& decoder = planes.decoders[data[0] % 3];
    MemoryPlaneProxy& plane = *decoder.proxy;
    CircBuf& ring = decoder.ring;
    DVBRenderer& renderer = *decoder.renderer;
    // From nothing: what an input left behind goes (the decoder's own reset, ring emptied).
    renderer.reset(false);
    // The composition and ancillary pages from the second and third bytes, the rest the PES data.
    unsigned composition = size > 1 ? data[1] : 1, ancillary = size > 2 ? data[2] : 1;
    size_t start = std::min<size_t>(size, 3);
    PESProc parser(&ring);
    parser.language(static_cast<unsigned short>(composition), static_cast<unsigned short>(ancillary));
    uint32_t now = 1000;
    unsigned h = 0;
    for (size_t at = start; at < size;) {
        // In pieces of up to 1 KiB, as the demux hands PES data over.
        size_t n = std::min<size_t>(size - at, 1024);
        parser.addData(data + at, int(n));
        at += n;
        while (parser.segmentAvailable()) {
            const uint8_t* abandoned = nullptr;
            if (unsigned length = parser.takeAbandoned(&abandoned)) {
                SubtitleSegmentMessage giveBack;
                giveBack.body = abandoned;
                giveBack.length = uint16_t(length);
                renderer.takeSegment(DVBRenderer::SEGMENT, giveBack, parser.pts(), now);
            }
            std::unique_ptr<SubtitleSegmentMessage> message(parser.segmentMessage());
            if (!message) break;
            unsigned code = parser.segmentSent() ? DVBRenderer::SEGMENT : DVBRenderer::FIRST_SEGMENT;
            parser.setSegmentSent();
            unsigned result = renderer.takeSegment(code, *message, parser.pts(), now);
            if (result == DisplaySet::END_OF_SET || result == DisplaySet::EPOCH_START) renderer.stateChange(result, now);
            now += 40;
            h = h * 31 + result;
        }
        if (parser.error()) {
            renderer.reset(false);
            parser.reset();
        }
        renderer.checkTimeOut(now);
    }
    renderer.redraw();
    return h + plane.sum();
}
