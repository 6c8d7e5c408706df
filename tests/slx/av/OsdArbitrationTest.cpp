// The OSD resource managers over planes of the porting layer: clients of levels 0 to 3 arbitrated
// on one plane and on a group of two, their suspend() and resume() counted and the planes' pixels
// read back; the proxies' remembered palette, clear colour and position; the 8-bit emulators
// against PIL's palette conversion, an oversized blit clipped to the OSD; the test pattern's grid
// on a screen read with PIL.
#include "hal/zaze/Factory.h"
#include "hal/zaze/Surface.h"
#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/EmulatedEightBitOsdOnARGB4444.h"
#include "slx/av/EmulatedEightBitOsdOnARGB8888.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDProxyWithHandler.h"
#include "slx/av/IVRAOSDHandler.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/slx/av/support/SurfacePixel.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace osdarbitrationtest {

using resourcetest::Client;

// A client that owns OSD proxies and, when resumed, clears its plane in its own colour, as a
// client redraws when it gets its plane back.
class DrawingClient : public Client {
public:
    // The lambda captures this, so the object must stay where it was built; a copy's onResume
    // would still draw through the first one. m_colour is read when the client is resumed, not
    // now.
    DrawingClient(unsigned level, const char* name, uint32_t colour) : Client(level, name), m_colour(colour) {
        onResume = [this] {
            for (auto& proxy : proxies) proxy->clear(zaze::ColourData(m_colour), nullptr);
        };
    }
    // Each proxy stands for one wanted plane. Adding or destroying one changes the claim, but the
    // planes change hands at the next processRequests() call.
    std::vector<std::unique_ptr<OSDProxy>> proxies;

private:
    uint32_t m_colour;
};

// Brings up the porting layer and factory for each test and owns the managers it makes. Its
// members are public because emulatorMatchesPil(), a free function, uses the arbitrator and the
// static helpers.
class OsdArbitration : public ::testing::Test {
public:
    // The porting layer has to run before the factory is initialised. The result of mkdir() is
    // ignored because the directory may exist from an earlier run.
    void SetUp() override {
        osdplanes::start();
        mkdir(QUOLT_AV_SCREENS, 0755);
        ASSERT_TRUE(factory.initialise());
    }
    // The managers hold planes of the porting layer, so they go before it stops. Proxies and
    // clients local to a test body are already destroyed by then.
    void TearDown() override {
        managers.clear();
        osdplanes::stop();
    }

    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The returned reference stays good when the vector grows, because the vector holds pointers.
    OSDResourceManager& makeManager(unsigned firstPlane, const ZAZ_OsdPlaneCapability& capability) {
        managers.emplace_back(new OSDResourceManager(arbitrator, factory));
        EXPECT_TRUE(managers.back()->initialise(firstPlane, capability));
        return *managers.back();
    }

    // The pixel value at (x, y) of a device's surface.
    static uint32_t pixelAt(OSDDevice& device, int x, int y) { return osdplanes::surfacePixel(*device.surface(), x, y); }

    static std::string shot(const std::string& name) { return std::string(QUOLT_AV_SCREENS) + "/" + name; }
    static std::string checker() { return std::string(QUOLT_AV_PEERS) + "/osd_check.py"; }

    // The order of these members matters: the factory is built on osd, and the managers use the
    // factory and the arbitrator. Destruction runs in reverse, so the managers go first.
    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    std::vector<std::unique_ptr<OSDResourceManager>> managers;
};

using namespace osdplanes;

// The level flags do not keep other clients out of a group: the first test below gets a subtitle
// client served on this one, though SUBTITLES is not among them.
const ZAZ_OsdPlaneCapability& uiGroup() { return capability(1, ARGB8888, 1280, 720, UI | MHEG | PICTURES); }
const ZAZ_OsdPlaneCapability& twoPlanes() { return capability(2, ARGB8888, 720, 576, TELETEXT | SUBTITLES); }

// A lower level number is more important. Each step changes a client's proxies, calls
// processRequests() for that client, then checks the counters and a pixel. The counters add up
// over the whole test, so subtitles reach 2 resumes at their return.
TEST_F(OsdArbitration, LevelsZeroToThreeOnOnePlane) {
    OSDResourceManager& manager = makeManager(0, uiGroup());
    ASSERT_TRUE(showOneToOne(0, 1280, 720));
    OSDDevice& plane = *manager.device(0);
    DrawingClient ui(0, "UI", 0xFF0000FF), mheg(1, "MHEG", 0xFF00FF00), subtitles(2, "Subtitle", 0xFFFFFF00),
        images(3, "Images", 0xFFFF00FF);

    // Making the proxy only states the wish; the plane is granted, and resume() called, in
    // processRequests().
    subtitles.proxies.emplace_back(OSDProxy::makeProxy(subtitles, manager));
    arbitrator.processRequests(subtitles);
    EXPECT_EQ(1, subtitles.resumes);
    EXPECT_EQ(0xFFFFFF00u, pixelAt(plane, 100, 100));

    images.proxies.emplace_back(OSDProxy::makeProxy(images, manager));
    arbitrator.processRequests(images);
    EXPECT_EQ(0, images.resumes) << "a less important client waits";
    EXPECT_TRUE(arbitrator.isSuspended(images));

    ui.proxies.emplace_back(OSDProxy::makeProxy(ui, manager));
    arbitrator.processRequests(ui);
    EXPECT_EQ(1, subtitles.suspends);
    EXPECT_EQ(1, ui.resumes);
    EXPECT_FALSE(subtitles.proxies[0]->hasDevice());
    EXPECT_EQ(0xFF0000FFu, pixelAt(plane, 100, 100));
    // The surface was read directly above; this checks the composed screen as well. The colour is
    // given to the peer without alpha, so 0xFF0000FF becomes 0000ff.
    std::string uiShot = shot("osd_ui_over_subtitles.png");
    ASSERT_TRUE(osdplanes::savePng(uiShot));
    EXPECT_TRUE(runPythonPeer(checker(), "pixel " + uiShot + " 640 360 0000ff"));

    // MHEG asks while the UI holds the plane: it waits and keeps its wish to clear red.
    mheg.proxies.emplace_back(OSDProxy::makeProxy(mheg, manager));
    // The remembered red would be applied on arrival, but MHEG's own resume handler clears to
    // green. The green pixel checked further down shows that the redraw has the last word.
    mheg.proxies[0]->clear(zaze::ColourData(0xFFFF0000), nullptr);
    arbitrator.processRequests(mheg);
    EXPECT_EQ(0, mheg.resumes);

    // The UI gives the plane up: MHEG, the next most important, gets it.
    ui.proxies.clear();
    // A client with no proxies left still needs this call: it takes the plane away, counts as a
    // suspend for the client, and lets the next one in.
    arbitrator.processRequests(ui);
    EXPECT_EQ(1, ui.suspends);
    EXPECT_EQ(1, mheg.resumes);
    EXPECT_EQ(1, subtitles.suspends) << "subtitles stay suspended";
    EXPECT_EQ(0xFF00FF00u, pixelAt(plane, 100, 100)) << "MHEG redrew on resume";

    mheg.proxies.clear();
    arbitrator.processRequests(mheg);
    EXPECT_EQ(2, subtitles.resumes);
    EXPECT_EQ(0xFFFFFF00u, pixelAt(plane, 5, 5));
    std::string subtitleShot = shot("osd_subtitles_back.png");
    ASSERT_TRUE(osdplanes::savePng(subtitleShot));
    EXPECT_TRUE(runPythonPeer(checker(), "pixel " + subtitleShot + " 640 360 ffff00"));

    subtitles.proxies.clear();
    // Images have waited since their first request and made no new one. The release by subtitles
    // is enough to resume them.
    arbitrator.processRequests(subtitles);
    EXPECT_EQ(1, images.resumes);
    EXPECT_EQ(0xFFFF00FFu, pixelAt(plane, 5, 5));

    images.proxies.clear();
    arbitrator.processRequests(images);
    EXPECT_EQ(1, images.suspends);
    EXPECT_EQ(0u, pixelAt(plane, 5, 5)) << "a plane nobody takes is cleared";
}

// Planes are handed out by level until they run out. deviceOrder() gives 0 for the plane in front
// and 1 for the one behind it.
TEST_F(OsdArbitration, TwoPlanesServeTwoLevelsAndTheMoreImportantIsInFront) {
    OSDResourceManager& manager = makeManager(1, twoPlanes());
    ASSERT_EQ(2u, manager.capacity());
    DrawingClient teletext(1, "Teletext", 0xFF00FF00), subtitles(2, "Subtitle", 0xFFFFFF00), images(3, "Images", 0xFFFF00FF);
    subtitles.proxies.emplace_back(OSDProxy::makeProxy(subtitles, manager));
    arbitrator.processRequests(subtitles);
    images.proxies.emplace_back(OSDProxy::makeProxy(images, manager));
    arbitrator.processRequests(images);
    EXPECT_EQ(1, images.resumes) << "two planes serve both";
    EXPECT_EQ(0xFFFFFF00u, pixelAt(*manager.device(0), 1, 1));
    EXPECT_EQ(0xFFFF00FFu, pixelAt(*manager.device(1), 1, 1));
    EXPECT_EQ(0u, manager.deviceOrder(0));

    // Teletext asks for both planes: everything below it no longer fits.
    teletext.proxies.emplace_back(OSDProxy::makeProxy(teletext, manager));
    // Two proxies of one client count as two planes. With a capacity of 2 nothing is left, so both
    // lower clients are suspended.
    teletext.proxies.emplace_back(OSDProxy::makeProxy(teletext, manager));
    EXPECT_EQ(2u, manager.getClientProxyCount(teletext));
    arbitrator.processRequests(teletext);
    EXPECT_EQ(1, subtitles.suspends);
    EXPECT_EQ(1, images.suspends);
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(0), 1, 1));
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(1), 1, 1));

    // It gives one back: subtitles are served again, images still not.
    teletext.proxies.pop_back();
    // One plane is free again and two clients wait. Level 2 goes before level 3, so images keep
    // their single resume.
    arbitrator.processRequests(teletext);
    EXPECT_EQ(2, subtitles.resumes);
    EXPECT_EQ(1, images.resumes);
    unsigned index = 0;
    // Which of the two planes was freed is not assumed; the index is looked up from the proxy that
    // now holds it.
    ASSERT_TRUE(manager.getDeviceIndex(*subtitles.proxies[0], index));
    EXPECT_EQ(0xFFFFFF00u, pixelAt(*manager.device(index), 1, 1));
    EXPECT_EQ(1u, manager.deviceOrder(index)) << "teletext's plane is in front";
    EXPECT_EQ(&teletext, manager.getHighestPriorityClient());
    teletext.proxies.clear();
    subtitles.proxies.clear();
    images.proxies.clear();
}

TEST_F(OsdArbitration, ProxyAppliesItsPaletteClearAndPositionOnArrival) {
    const ZAZ_OsdPlaneCapability& clut = capability(1, CLUT8, 720, 576, SUBTITLES);
    OSDResourceManager& manager = makeManager(0, clut);
    Client subtitles(2, "Subtitle");
    zaze::Colour palette[256];
    for (zaze::Colour& c : palette) c = zaze::Colour(255, 10, 20, 30);
    // The other 255 entries are opaque. Finding 5 on the plane therefore shows that the fill
    // looked for a transparent entry and did not just take index 0.
    palette[5] = zaze::Colour(0, 0, 0, 0);
    std::unique_ptr<OSDProxy> proxy(OSDProxy::makeProxy(subtitles, manager));
    // The proxy has no plane yet, so it has to remember the palette and apply it when
    // processRequests() grants one.
    proxy->setPalette(palette);
    arbitrator.processRequests(subtitles);
    EXPECT_EQ(5u, pixelAt(*manager.device(0), 300, 300)) << "filled with the first transparent entry";

    // A small clear rectangle clears the whole plane.
    proxy->clear(zaze::ColourData(7), 10, 10, 4, 4);
    EXPECT_EQ(7u, pixelAt(*manager.device(0), 700, 500));

    // A clear asked for while another holds the plane is applied on arrival.
    Client ui(0, "UI");
    std::unique_ptr<OSDProxy> uiProxy(OSDProxy::makeProxy(ui, manager));
    uiProxy->setPalette(palette);
    arbitrator.processRequests(ui);
    // Subtitles have lost the plane to the UI, so this clear must not show yet. The value 9
    // appears once the UI's proxy is gone and the requests are processed again.
    proxy->clear(zaze::ColourData(9), nullptr);
    EXPECT_NE(9u, pixelAt(*manager.device(0), 1, 1));
    uiProxy.reset();
    arbitrator.processRequests(ui);
    EXPECT_EQ(9u, pixelAt(*manager.device(0), 1, 1));

    void* buffer = nullptr;
    int pitch = 0;
    ASSERT_TRUE(proxy->osdLock(&buffer, &pitch));
    // The plane has one byte per pixel and the pitch counts bytes, so row 2, column 3 is at 2 *
    // pitch + 3. The rectangle passed to osdUnlock() names the same single pixel.
    static_cast<uint8_t*>(buffer)[2 * pitch + 3] = 42;
    proxy->osdUnlock(URect(UPoint(3, 2), USize(1, 1)));
    EXPECT_EQ(42u, pixelAt(*manager.device(0), 3, 2));
    EXPECT_TRUE(proxy->setOSDPosition(DisplayWindowPair(720u, 576u, 1280u, 720u)));
    // The plane is free after this, but the next proxy is made without a processRequests() call.
    // It therefore holds no device, and osdLock() must refuse.
    proxy.reset();
    arbitrator.processRequests(subtitles);
    void* none = nullptr;
    Client other(3, "Images");
    std::unique_ptr<OSDProxy> waiting(OSDProxy::makeProxy(other, manager));
    EXPECT_FALSE(waiting->osdLock(&none, &pitch)) << "no plane, no direct access";
}

// Counts the calls passed to it and answers with drawToo: false means the handler has done the
// drawing itself, true lets the proxy draw as well.
class Handler : public IVRAOSDHandler {
public:
    bool blit(const zaze::Colour* palette, int, int, int, int, int, int, const unsigned char*, int, int) override {
        ++blits;
        palettes += palette != nullptr;
        return drawToo;
    }
    bool clear(const zaze::ColourData&, const zaze::Colour*) override {
        ++clears;
        return drawToo;
    }
    int blits = 0, clears = 0, palettes = 0;
    bool drawToo = false;
};

// informHandler(true) marks the handler active. Registering and deregistering are refused while it
// is active and work again after informHandler(false).
TEST_F(OsdArbitration, HandlerTakesTheDrawingWhileActive) {
    OSDResourceManager& manager = makeManager(0, uiGroup());
    Client subtitles(2, "Subtitle");
    std::unique_ptr<OSDProxyWithHandler> proxy(OSDProxyWithHandler::makeProxyWithHandler(subtitles, manager));
    arbitrator.processRequests(subtitles);
    Handler handler, other;
    proxy->informHandler(true);
    EXPECT_FALSE(proxy->registerHandler(&handler)) << "refused while subtitles are shown";
    proxy->informHandler(false);
    EXPECT_TRUE(proxy->registerHandler(&handler));
    EXPECT_FALSE(proxy->registerHandler(&other)) << "one handler at a time";
    proxy->informHandler(true);
    EXPECT_FALSE(proxy->deregisterHandler());

    // Four 32-bit pixels for a 2 x 2 blit, passed as bytes because blit() takes the bitmap in the
    // plane's own format.
    const uint32_t red[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    proxy->blit(0, 0, 2, 2, 2, 2, reinterpret_cast<const unsigned char*>(red), 0, 0);
    EXPECT_EQ(1, handler.blits);
    EXPECT_EQ(0u, pixelAt(*manager.device(0), 0, 0)) << "the handler said the proxy shall not draw";
    handler.drawToo = true;
    proxy->blit(0, 0, 2, 2, 2, 2, reinterpret_cast<const unsigned char*>(red), 0, 0);
    EXPECT_EQ(0xFFFF0000u, pixelAt(*manager.device(0), 1, 1));
    // drawToo is still true, so the handler is told and the proxy clears too. The rectangle is 1 x
    // 1, yet the pixel at (900, 600) turns green: the whole plane is cleared.
    proxy->clear(zaze::ColourData(0xFF00FF00), 0, 0, 1, 1);
    EXPECT_EQ(1, handler.clears);
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(0), 900, 600));
    // The handler is destroyed before the proxy, being declared later, so it is deregistered here
    // while both exist.
    proxy->informHandler(false);
    EXPECT_TRUE(proxy->deregisterHandler());
}

// An 8-bit bitmap with a random palette through an emulator, beside PIL's conversion.
void emulatorMatchesPil(OsdArbitration& test, OSDResourceManager& manager, unsigned bits, const std::string& name) {
    Client subtitles(2, "Subtitle");
    std::unique_ptr<OSDProxy> proxy(OSDProxy::makeProxy(subtitles, manager));
    test.arbitrator.processRequests(subtitles);
    // create() chooses the implementation from the plane behind the proxy; the same call serves
    // the ARGB8888, ARGB4444 and CLUT8 tests. The result is owned here and, declared after the
    // proxy, is destroyed before it.
    std::unique_ptr<EightBitOsdInterface> eight(EightBitOsdInterface::create(*proxy));
    ASSERT_NE(nullptr, eight);
    EXPECT_EQ(manager.width(), eight->width());
    // Seeded with the bit depth, so a run can be repeated and the two depths get different bitmaps
    // and palettes.
    std::mt19937 random(bits);
    zaze::Colour palette[256];
    for (zaze::Colour& c : palette) c = zaze::Colour(uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random()));
    eight->setPalette(palette);
    // A 100 x 60 bitmap, of which the part from (7, 3) of 80 x 50 is drawn at (33, 21): the rest of
    // each source line is skipped.
    const int bw = 100, bh = 60, w = 80, h = 50;
    std::vector<unsigned char> bitmap(bw * bh);
    for (unsigned char& index : bitmap) index = uint8_t(random());
    // The part lies wholly inside the source: 7 + 80 = 87 of 100 columns and 3 + 50 = 53 of 60
    // rows. No clipping is involved.
    eight->blit(33, 21, w, h, bw, bh, bitmap.data(), 7, 3);

    std::vector<unsigned char> part;
    // Cuts out the same part by hand for the peer. For y = 0 it takes indexes 307 to 386, as 3 *
    // 100 + 7 = 307 and 80 follow.
    for (int y = 0; y < h; ++y) part.insert(part.end(), bitmap.begin() + (3 + y) * bw + 7, bitmap.begin() + (3 + y) * bw + 7 + w);
    std::string raw = OsdArbitration::shot(name + ".idx"), pal = OsdArbitration::shot(name + ".pal"), out = OsdArbitration::shot(name + ".out");
    FILE* f = std::fopen(raw.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(part.data(), 1, part.size(), f);
    std::fclose(f);
    f = std::fopen(pal.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    for (const zaze::Colour& c : palette) {
        // The palette file holds four bytes an entry in the order alpha, red, green, blue, 1024
        // bytes in all, whatever the layout of zaze::Colour in memory.
        const unsigned char entry[4] = {c.alpha, c.red, c.green, c.blue};
        std::fwrite(entry, 1, 4, f);
    }
    std::fclose(f);
    f = std::fopen(out.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t value = OsdArbitration::pixelAt(*manager.device(0), 33 + x, 21 + y);
            // Writes 4 bytes a pixel at 32 bits and 2 at 16. The 2 bytes are the low half of value
            // only on a little-endian host.
            std::fwrite(&value, bits / 8, 1, f);
        }
    }
    std::fclose(f);
    EXPECT_TRUE(runPythonPeer(OsdArbitration::checker(), "emulated " + std::to_string(bits) + " " + raw + " " + pal + " " + out +
                                                             " " + std::to_string(w) + " " + std::to_string(h)));
    // The blit covers columns 33 to 112, so 113 is the first one to its right and must be
    // untouched.
    EXPECT_EQ(0u, OsdArbitration::pixelAt(*manager.device(0), 33 + w, 21)) << "nothing beyond the blit";
    eight->clear(zaze::ColourData(17));
    // The clear takes a palette index, not a colour. The expected value comes from the emulator's
    // own conversion, which the peer has just checked, so this line tests the fill; (200, 200)
    // lies outside the earlier blit.
    uint32_t expected = bits == 32 ? EmulatedEightBitOsdOnARGB8888::convertColour(palette[17])
                                   : EmulatedEightBitOsdOnARGB4444::convertColour(palette[17]);
    EXPECT_EQ(expected, OsdArbitration::pixelAt(*manager.device(0), 200, 200));
}

TEST_F(OsdArbitration, Argb8888EmulatorEqualsPilPaletteConversion) {
    emulatorMatchesPil(*this, makeManager(0, uiGroup()), 32, "emulated_argb8888");
}

TEST_F(OsdArbitration, Argb4444EmulatorEqualsPilPaletteConversion) {
    const ZAZ_OsdPlaneCapability& argb4444 = capability(1, ARGB4444, 720, 576, TELETEXT);
    emulatorMatchesPil(*this, makeManager(0, argb4444), 16, "emulated_argb4444");
}

TEST_F(OsdArbitration, ClutPlaneGetsTheIndexesUnchanged) {
    const ZAZ_OsdPlaneCapability& clut = capability(1, CLUT8, 720, 576, TELETEXT);
    OSDResourceManager& manager = makeManager(0, clut);
    Client teletext(1, "Teletext");
    std::unique_ptr<OSDProxy> proxy(OSDProxy::makeProxy(teletext, manager));
    arbitrator.processRequests(teletext);
    std::unique_ptr<EightBitOsdInterface> eight(EightBitOsdInterface::create(*proxy));
    ASSERT_NE(nullptr, eight);
    const unsigned char bitmap[6] = {1, 2, 3, 4, 5, 6};
    // Draws 3 x 2 indexes at (10, 10): the last one, 6, lands at (12, 11), and (13, 11) is just
    // outside. No palette is set, as the indexes go through as they are.
    eight->blit(10, 10, 3, 2, 3, 2, bitmap, 0, 0);
    EXPECT_EQ(6u, pixelAt(*manager.device(0), 12, 11));
    EXPECT_EQ(0u, pixelAt(*manager.device(0), 13, 11));
}

// A blit of 1281 x 721 on a 1280 x 720 emulator, and one from a negative position: clipped to
// the OSD, never past the emulator's buffer (ASan sees it).
TEST_F(OsdArbitration, OversizedEmulatorBlitIsClippedToTheOsd) {
    OSDResourceManager& manager = makeManager(0, uiGroup());
    Client ui(0, "UI");
    std::unique_ptr<OSDProxy> proxy(OSDProxy::makeProxy(ui, manager));
    arbitrator.processRequests(ui);
    std::unique_ptr<EightBitOsdInterface> eight(EightBitOsdInterface::create(*proxy));
    ASSERT_NE(nullptr, eight);
    zaze::Colour palette[256];
    palette[1] = zaze::Colour(255, 0, 0, 255);
    palette[2] = zaze::Colour(255, 0, 255, 0);
    eight->setPalette(palette);
    // One column and one row more than the plane has, all of index 1. The last pixel that can be
    // drawn is (1279, 719).
    std::vector<unsigned char> bitmap(1281 * 721, 1);
    eight->blit(0, 0, 1281, 721, 1281, 721, bitmap.data(), 0, 0);
    EXPECT_EQ(0xFF0000FFu, pixelAt(*manager.device(0), 1279, 719));
    std::vector<unsigned char> green(40 * 40, 2);
    // Covers columns -20 to 19 and rows -10 to 29, of which 20 x 30 pixels are visible. (19, 29)
    // is the last green corner, and column 20 keeps the blue from before.
    eight->blit(-20, -10, 40, 40, 40, 40, green.data(), 0, 0);
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(0), 0, 0));
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(0), 19, 29));
    EXPECT_EQ(0xFF0000FFu, pixelAt(*manager.device(0), 20, 0));
    eight->blit(10, 10, 50, 50, 40, 40, green.data(), 30, 30) ;  // more than the source holds
    // From (30, 30) a 40 x 40 source has 10 x 10 pixels left, so the blit ends at (19, 19) and
    // (20, 20) stays blue although 50 x 50 was asked for.
    EXPECT_EQ(0xFF00FF00u, pixelAt(*manager.device(0), 19, 19));
    EXPECT_EQ(0xFF0000FFu, pixelAt(*manager.device(0), 20, 20));
}

TEST_F(OsdArbitration, TestPatternShowsItsGrid) {
    OSDResourceManager& manager = makeManager(0, capability(1, CLUT8, 720, 576, UI));
    ASSERT_TRUE(showOneToOne(0, 720, 576));
    // An opaque white field behind the pattern (entry 255 of its palette).
    ASSERT_TRUE(manager.device(0)->surface()->fill(zaze::ColourData(255), nullptr, false));
    manager.testRender();
    // The probe is at (589, 545), 5 pixels past 4 steps of 146 across and 12 steps of 45 down. The
    // second probe reads 255, the value filled in before testRender(), so the fill has to come
    // first.
    EXPECT_EQ(5u, pixelAt(*manager.device(0), 4 * 146 + 5, 12 * 45 + 5));
    EXPECT_EQ(255u, pixelAt(*manager.device(0), 715, 5));
    std::string path = shot("osd_test_pattern.png");
    ASSERT_TRUE(osdplanes::savePng(path));
    EXPECT_TRUE(runPythonPeer(checker(), "grid " + path));
}

TEST_F(OsdArbitration, ScreenResolutionAndFailedPlanes) {
    OSDResourceManager& manager = makeManager(0, uiGroup());
    // The starting values differ from the expected ones, so a call that returned true without
    // writing its outputs would be noticed.
    unsigned w = 0, h = 0;
    zaze::ColourModel model = zaze::ColourModel::CLUT8;
    ASSERT_TRUE(manager.getScreenResolution(&w, &h, &model));
    EXPECT_EQ(1280u, w);
    EXPECT_EQ(720u, h);
    EXPECT_EQ(zaze::ColourModel::ARGB8888, model);
    EXPECT_FALSE(manager.getScreenResolution(nullptr, &h, &model));
    // The first manager still holds plane 0, so the second cannot open it. After the failure
    // device(0) must be null.
    OSDResourceManager again(arbitrator, factory);
    EXPECT_FALSE(again.initialise(0, uiGroup())) << "the plane is open already";
    EXPECT_EQ(nullptr, again.device(0));
    // Three planes from index 2 would be planes 2, 3 and 4; initialise() has to refuse such a
    // group.
    const ZAZ_OsdPlaneCapability& three = capability(3, ARGB8888, 720, 576, SUBTITLES);
    OSDResourceManager tooMany(arbitrator, factory);
    EXPECT_FALSE(tooMany.initialise(2, three));
}

}  // namespace osdarbitrationtest
