// The subtitle decoder's data path for the tests, without its threads: PES bytes through the
// parser into the renderer's step functions at a time the test gives, as the handler and renderer
// threads pass them; and a subtitle OSD plane of the simulated chip with a proxy that holds it.
#ifndef TESTS_SLX_AV_SUBTITLE_SUBTITLETESTSUPPORT_H
#define TESTS_SLX_AV_SUBTITLE_SUBTITLETESTSUPPORT_H

#include "hal/zaze/Factory.h"
#include "hal/zaze/Surface.h"
#include "slx/av/OSDDevice.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "slx/av/subtitle/DVBRenderer.h"
#include "slx/av/subtitle/PESProc.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/slx/av/support/SurfacePixel.h"
#include "tests/support/MediaStreams.h"
#include "utilities/CircBuf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace subtitletest {

typedef std::vector<uint8_t> Bytes;

inline Bytes readFixture(const std::string& name) {
    return mediatest::readFile(std::string(QUOLT_FIXTURES_DIR) + "/subtitles/" + name);
}

// The PES packets of a stream of them back to back (the last may be cut short).
inline std::vector<Bytes> splitPes(const Bytes& stream) {
    std::vector<Bytes> out;
    size_t at = 0;
    while (at + 6 <= stream.size()) {
        size_t length = 6 + ((size_t(stream[at + 4]) << 8) | stream[at + 5]);
        size_t end = at + length < stream.size() ? at + length : stream.size();
        out.emplace_back(stream.begin() + long(at), stream.begin() + long(end));
        at = end;
    }
    return out;
}

inline uint32_t pesPts(const Bytes& pes) {
    return uint32_t(((pes[9] & 0x06) << 29) | (pes[10] << 22) | ((pes[11] & 0xFE) << 14) | (pes[12] << 7) | (pes[13] >> 1));
}

// The parser and the renderer, fed as the handler thread feeds them.
class Pipeline {
public:
    Pipeline(unsigned compositionPage, unsigned ancillaryPage, unsigned ringSize = 204800)
        : parser(&ring), renderer(nullptr, nullptr, ring) {
        ring.init(ringSize);
        parser.language(static_cast<unsigned short>(compositionPage), static_cast<unsigned short>(ancillaryPage));
    }

    // Feeds bytes in pieces of at most chunk bytes; every display set with a page that ends calls
    // beforeSet, is drawn, then calls afterSet with its PTS.
    void feed(const Bytes& data, size_t chunk = 1 << 20) {
        for (size_t at = 0; at < data.size(); at += chunk) {
            size_t n = data.size() - at < chunk ? data.size() - at : chunk;
            parser.addData(data.data() + at, int(n));
            drain();
        }
    }
    void drain() {
        while (parser.segmentAvailable()) {
            const uint8_t* abandoned = nullptr;
            if (unsigned size = parser.takeAbandoned(&abandoned)) {
                SubtitleSegmentMessage giveBack;
                giveBack.body = abandoned;
                giveBack.length = uint16_t(size);
                renderer.takeSegment(DVBRenderer::SEGMENT, giveBack, parser.pts(), now);
            }
            std::unique_ptr<SubtitleSegmentMessage> message(parser.segmentMessage());
            segmentTypes.push_back(message->type);
            unsigned code = parser.segmentSent() ? DVBRenderer::SEGMENT : DVBRenderer::FIRST_SEGMENT;
            parser.setSegmentSent();
            unsigned result = renderer.takeSegment(code, *message, parser.pts(), now);
            if (result == DisplaySet::END_OF_SET) {
                bool hadPage = renderer.displaySet().hasPendingPage();
                if (hadPage && beforeSet) beforeSet();
                renderer.stateChange(result, now);
                if (hadPage) {
                    drawnPts.push_back(parser.pts());
                    if (afterSet) afterSet(parser.pts());
                }
            } else if (result == DisplaySet::EPOCH_START) {
                renderer.stateChange(result, now);
            }
        }
        if (parser.error()) {
            ++errors;
            renderer.reset(false);
            parser.reset();
        }
    }

    CircBuf ring;
    PESProc parser;
    DVBRenderer renderer;
    uint32_t now = 1000;
    std::vector<unsigned> segmentTypes;
    std::vector<uint32_t> drawnPts;
    std::function<void()> beforeSet;  // a display set with a page is complete, not yet drawn
    std::function<void(uint32_t)> afterSet;
    int errors = 0;
};

// One subtitle plane of the simulated chip, shown 1:1 at the top left of display 0, held by a
// proxy of a subtitle client.
class SubtitlePlane {
public:
    SubtitlePlane(unsigned format, unsigned width, unsigned height)
        : m_factory(m_osd), m_manager(m_arbitrator, m_factory), m_client(2, "Subtitle") {
        osdplanes::start();
        mkdir(QUOLT_SUBTITLE_SCREENS, 0755);
        EXPECT_TRUE(m_factory.initialise());
        EXPECT_TRUE(m_manager.initialise(0, osdplanes::capability(1, format, width, height, osdplanes::SUBTITLES)));
        EXPECT_TRUE(osdplanes::showOneToOne(0, width, height));
        proxy.reset(OSDProxy::makeProxy(m_client, m_manager));
        m_arbitrator.processRequests(m_client);
    }
    ~SubtitlePlane() {
        proxy.reset();
        m_arbitrator.processRequests(m_client);
        osdplanes::stop();
    }
    // The pixel value at (x, y) of the plane, read under the device mutex that the decoder's
    // renderer thread draws under.
    uint32_t pixel(int x, int y) {
        ZidadMutexLock hold(m_manager.getDeviceMutex());
        return osdplanes::surfacePixel(*m_manager.device(0)->surface(), x, y);
    }
    static std::string shot(const std::string& name) { return std::string(QUOLT_SUBTITLE_SCREENS) + "/" + name; }

    std::unique_ptr<OSDProxy> proxy;

private:
    ZazOsd m_osd;
    zaze::Factory m_factory;
    ResourceArbitrator m_arbitrator;
    OSDResourceManager m_manager;
    resourcetest::Client m_client;
};

inline std::string checker() { return std::string(QUOLT_SUBTITLE_PEERS) + "/subtitle_check.py"; }

}  // namespace subtitletest

#endif
