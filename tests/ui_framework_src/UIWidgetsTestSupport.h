// What the tests of windows, surfaces, resources, fonts and controls stand on: a resource table
// of their own (strings in two languages, the built-in palette, fonts of every descriptor kind,
// images of types 1 to 5 made with PIL and zlib, some truncated or lying, and a system
// environment), a UI client over a real graphics factory drawing off screen that counts its OSD
// requests and releases, and an application started with it on the real control facade.
#ifndef TESTS_UI_FRAMEWORK_SRC_UIWIDGETSTESTSUPPORT_H
#define TESTS_UI_FRAMEWORK_SRC_UIWIDGETSTESTSUPPORT_H

#include "hal/Factory.h"
#include "hal/Renderer.h"
#include "hal/Surface.h"
#include "slx/av/IVRAPaletteAPI.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PythonPeer.h"
#include "tests/ui_framework_src/RecordingSurface.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIResourceTable.h"
#include "ui_framework_src/UISurface.h"
#include "utilities/os/quolt_root.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace uiwidgetstest {

// Each value is an index into builtInPalette(), so the order here must match the rows of its named
// table. Green is 2, and row 2 holds opaque green. offlineImage() writes the same values as its
// pixel bytes.
enum Colour : unsigned char { Transparent = 0, Red = 1, Green = 2, Blue = 3, White = 4, Black = 5, Yellow = 6, Grey = 7 };

// Image resource ids of the table.
enum ImageId {
    // Ids 1 to 5 happen to equal the image type that addImages() gives them. From 6 on the two
    // part: AnimatedPng and HdPng are both of type 1.
    RedPng = 1,
    GreenJpeg = 2,
    BlueOffline = 3,
    GreenCompressed = 4,
    SomeGif = 5,
    AnimatedPng = 6,
    HdPng = 7,
    // From 10 on an image has damaged data or, for UnknownType, sound PNG data under a type
    // outside 1 to 5.
    TruncatedPng = 10,
    CorruptPng = 11,
    TruncatedJpeg = 12,
    ShortCompressed = 13,
    LyingCompressed = 14,
    CorruptCompressed = 15,
    UnknownType = 16,
    TruncatedCompressed = 17
};

// The built-in palette: 256 entries, entries 0 and 255 fully transparent, the named colours,
// opaque greys between.
inline IVRAPaletteResource builtInPalette() {
    IVRAPaletteResource p;
    p.count = 256;
    // Each row is alpha, red, green, blue. Row 1 is {255, 255, 0, 0}, which is opaque red.
    const uint8_t named[8][4] = {{0, 0, 0, 0},       {255, 255, 0, 0},     {255, 0, 255, 0},   {255, 0, 0, 255},
                                 {255, 255, 255, 255}, {255, 0, 0, 0},     {255, 255, 255, 0}, {255, 128, 128, 128}};
    for (int i = 0; i < 256; ++i) {
        // Entry 255 must be tested for first, or the grey branch would make it opaque white.
        if (i == 255) {
            // The palette service's transparent index is its last entry.
            std::memset(p.entries[i], 0, 4);
        } else if (i < 8) {
            std::memcpy(p.entries[i], named[i], 4);
        } else {
            // Greys start at index 8 and take their level from the index: entry 100 is {255, 100,
            // 100, 100}. Entry 128 therefore has the same colour as the named Grey at 7, so a
            // colour does not always lead back to a single index.
            p.entries[i][0] = 255;
            p.entries[i][1] = p.entries[i][2] = p.entries[i][3] = uint8_t(i);
        }
    }
    return p;
}

// A file that cannot be opened gives an empty vector and no error, so callers have to look at the
// size.
inline std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An offline picture: 4 bytes width, 4 bytes height (big-endian), then one index a pixel.
inline std::vector<unsigned char> offlineImage(int width, int height, unsigned char index) {
    // Width and height each fit in 16 bits here, with the two upper bytes fixed at 0. A 40 by 30
    // picture starts 0, 0, 0, 40, 0, 0, 0, 30.
    std::vector<unsigned char> d = {0, 0, uint8_t(width >> 8), uint8_t(width), 0, 0, uint8_t(height >> 8), uint8_t(height)};
    // A 10 by 10 picture comes to 8 + 100 = 108 bytes.
    d.insert(d.end(), size_t(width * height), index);
    return d;
}

// A 4-byte big-endian length, then the zlib stream of the data.
inline std::vector<unsigned char> compressed(const std::vector<unsigned char>& data, uint32_t statedLength) {
    // compressBound() gives the worst case. compress() reads size as the room available and writes
    // back the length used, so the resize after it cuts the buffer to the prefix and the real
    // stream.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<unsigned char> out(4 + size);
    compress(out.data() + 4, &size, data.data(), uLong(data.size()));
    out.resize(4 + size);
    // The prefix comes from the argument and not from data.size(), which lets a caller state a
    // length that the stream does not hold.
    out[0] = uint8_t(statedLength >> 24);
    out[1] = uint8_t(statedLength >> 16);
    out[2] = uint8_t(statedLength >> 8);
    out[3] = uint8_t(statedLength);
    return out;
}

// Lookups for fonts, font files and images hand out pointers into this object's own containers.
// The table and the entries concerned must stay in place as long as such a pointer is in use. The
// containers are public so that a test can change what the lookups find.
class TestResourceTable : public UIResourceTable {
public:
    // Strings, palette and fonts are ready after construction. Images need addImages(), which runs
    // a Python script, so tests that need no pictures can do without it.
    TestResourceTable() {
        palettes[0] = builtInPalette();
        // The keys are the texts that setUILanguage() compares codes with. Both languages have the
        // same ids, so numStringResources() can count either one.
        strings["eng"] = {{1, "Hello"}, {2, "Line one\rLine two"}};
        strings["fre"] = {{1, "Bonjour"}, {2, "Ligne un\rLigne deux"}};
        // The index in this vector is the font id. The third literal is split after \x18 because
        // the escape would otherwise take the two zeros as further hex digits, and its length is
        // given explicitly as 6 bytes.
        fontDescriptors = {std::string(1, '\0'), "SYS\x1e", std::string("FT1\x18" "00", 6)};
        std::vector<unsigned char> dejavu = readFile(QUOLT_DEJAVU_SANS);
        // lookupFontFileData() returns a bare pointer, so the length has to travel in front of the
        // font, as 4 big-endian bytes.
        std::vector<unsigned char> file = {uint8_t(dejavu.size() >> 24), uint8_t(dejavu.size() >> 16),
                                           uint8_t(dejavu.size() >> 8), uint8_t(dejavu.size())};
        file.insert(file.end(), dejavu.begin(), dejavu.end());
        // Key 2 is also the index of the descriptor that starts with FT1.
        fontFiles[2] = file;
    }

    // Makes the images with PIL in the test's root folder and adds them, with the broken ones.
    bool addImages() {
        std::string folder = quoltRootPath("/");
        // When the script fails nothing has been added yet, and the image map stays as it was.
        if (!runPythonPeer(std::string(QUOLT_UI_PEERS) + "/make_images.py", folder)) return false;
        std::vector<unsigned char> red = readFile(folder + "/red.png");
        std::vector<unsigned char> jpeg = readFile(folder + "/green.jpg");
        // This 108-byte picture is the base of each type 4 image below except ShortCompressed.
        std::vector<unsigned char> offline = offlineImage(10, 10, Green);
        addImage(RedPng, 1, 40, 30, red);
        addImage(GreenJpeg, 2, 40, 30, jpeg);
        addImage(BlueOffline, 3, 40, 30, offlineImage(40, 30, Blue));
        addImage(GreenCompressed, 4, 10, 10, compressed(offline, uint32_t(offline.size())));
        addImage(SomeGif, 5, 10, 10, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
        addImage(AnimatedPng, 1, 20, 20, readFile(folder + "/anim.png"));
        addImage(HdPng, 1, 64, 48, readFile(folder + "/hd.png"));
        // The first half keeps the start of the PNG, so the data looks right until it runs out.
        addImage(TruncatedPng, 1, 40, 30, std::vector<unsigned char>(red.begin(), red.begin() + long(red.size() / 2)));
        std::vector<unsigned char> corrupt = red;
        // In a PNG the signature and the IHDR chunk take 33 bytes, and the next chunk's length and
        // type 8 more. Changes start at byte 41 and spare the last 12 bytes, the IEND chunk. The
        // outer structure survives while the contents are wrong.
        for (size_t i = 41; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
        addImage(CorruptPng, 1, 40, 30, corrupt);
        addImage(TruncatedJpeg, 2, 40, 30, std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)));
        // Three bytes cannot even hold the 4-byte length prefix.
        addImage(ShortCompressed, 4, 10, 10, {0, 0, 0});
        std::vector<unsigned char> shorter(offline.begin(), offline.end() - 1);
        // The stream is valid but unpacks to 107 bytes, while the prefix says 108.
        addImage(LyingCompressed, 4, 10, 10, compressed(shorter, uint32_t(offline.size())));
        std::vector<unsigned char> broken = compressed(offline, uint32_t(offline.size()));
        // Starting at 6 keeps the 4-byte length and the 2-byte zlib header, so the damage shows
        // only once the stream itself is unpacked.
        for (size_t i = 6; i < broken.size(); ++i) broken[i] ^= 0xA5;
        addImage(CorruptCompressed, 4, 10, 10, broken);
        addImage(UnknownType, 9, 10, 10, red);
        std::vector<unsigned char> whole = compressed(offline, uint32_t(offline.size()));
        // The prefix still states the true 108 bytes, but the stream behind it stops halfway.
        addImage(TruncatedCompressed, 4, 10, 10, std::vector<unsigned char>(whole.begin(), whole.begin() + long(whole.size() / 2)));
        // Only the two files that the damaged variants are cut from are checked here. A missing
        // anim.png or hd.png would show up as an image of length 0.
        return !red.empty() && !jpeg.empty();
    }

    // Each image's bytes in a buffer of exactly their size, so that a read past the end is caught.
    void addImage(int id, int type, int width, int height, const std::vector<unsigned char>& bytes) {
        // An empty image still gets one byte of storage, so its data pointer is usable while its
        // length is 0.
        std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.empty() ? 1 : bytes.size()]);
        if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
        UIImageResource r;
        r.id = id;
        r.type = type;
        r.width = width;
        r.height = height;
        r.data = copy.get();
        r.length = unsigned(bytes.size());
        // Adding an id again replaces the entry. The older buffer stays in imageBytes, so a
        // pointer handed out before remains valid.
        images[id] = r;
        // Moving the unique_ptr hands over ownership without moving the bytes, so r.data still
        // points at them.
        imageBytes.push_back(std::move(copy));
    }

    bool initialise() override {
        ++initialiseCalls;
        return initialiseResult;
    }
    // Null selects English. An unknown code is refused and leaves the current language as it was.
    bool setUILanguage(const LanguageCode* code) override {
        if (code != nullptr && strings.count(code->charArray()) == 0) return false;
        language = code != nullptr ? code->charArray() : "eng";
        return true;
    }
    // Fails if either the language or the id is missing, and then leaves text untouched.
    bool lookupString(int id, UString& text) const override {
        auto l = strings.find(language);
        if (l == strings.end()) return false;
        auto s = l->second.find(id);
        if (s == l->second.end()) return false;
        text = s->second.c_str();
        return true;
    }
    bool lookupStringResource(int, UIStringResource&) const override { return false; }
    // Counts the English strings whatever the current language. The "eng" entry must exist, since
    // at() throws without it.
    int numStringResources() const override { return int(strings.at("eng").size()); }
    bool lookupMenuResource(int, UIMenuResource&) const override { return false; }
    int numMenuResources() const override { return 0; }
    bool lookupDialogResource(int, UIDialogResource&) const override { return false; }
    bool lookupFontResource(int id, const unsigned char*& descriptor) const override {
        if (id < 0 || id >= int(fontDescriptors.size())) return false;
        // The pointer leads into the string held by the vector, so adding or changing descriptors
        // can invalidate it.
        descriptor = reinterpret_cast<const unsigned char*>(fontDescriptors[size_t(id)].c_str());
        return true;
    }
    // A test can make the reported count differ from what lookups find. With fontCount at 5, ids 3
    // and 4 are counted but lookupFontResource() refuses them.
    int numFontResources() const override { return fontCount >= 0 ? fontCount : int(fontDescriptors.size()); }
    bool lookupFontFileData(int id, const unsigned char*& data) const override {
        auto f = fontFiles.find(id);
        if (f == fontFiles.end()) return false;
        data = f->second.data();
        return true;
    }
    bool lookupIFrameResource(int, UIIFrameResource&) const override { return false; }
    int numIFrameResources() const override { return 0; }
    bool lookupImageResource(int id, UIImageResource& image) const override {
        auto i = images.find(id);
        if (i == images.end()) return false;
        // Copies the record, while the image bytes stay shared with the table.
        image = i->second;
        return true;
    }
    int numImageResources() const override { return int(images.size()); }
    bool lookupPaletteResource(int id, IVRAPaletteResource& palette) const override {
        auto p = palettes.find(id);
        if (p == palettes.end()) return false;
        palette = p->second;
        return true;
    }
    int numPaletteResources() const override { return int(palettes.size()); }
    const UISystemEnvironmentResource* systemEnvironmentResource() const override { return &environment; }

    std::map<std::string, std::map<int, std::string>> strings;
    std::string language = "eng";
    std::vector<std::string> fontDescriptors;
    int fontCount = -1;
    std::map<int, std::vector<unsigned char>> fontFiles;
    std::map<int, UIImageResource> images;
    // Owns the bytes that the data pointers in images refer to.
    std::vector<std::unique_ptr<unsigned char[]>> imageBytes;
    std::map<int, IVRAPaletteResource> palettes;
    UISystemEnvironmentResource environment;
    bool initialiseResult = true;
    int initialiseCalls = 0;
};

// The UI client over a real graphics factory that draws into memory. It holds the OSD from a
// request to the next release and counts both.
class OffscreenClient : public AnyResourceManagerInterface, public AnyUIAppDisplay {
public:
    // The order of the steps matters: the palette is filled before the factory gets its address,
    // the context comes from the factory, and the renderer draws into the context.
    OffscreenClient(int width, int height, zaze::ColourModel model) : m_width(width), m_height(height), m_model(model) {
        m_palette.initialise();
        IVRAPaletteResource p = builtInPalette();
        // Treats the entries as a run of 256 zaze::Colour values, so both types must have the same
        // 4-byte layout.
        m_palette.setPalette(reinterpret_cast<const zaze::Colour*>(p.entries), 256);
        m_factory.reset(new RecordingFactory(hal::ScreenSize(width, height), model, &m_palette));
        m_context.reset(m_factory->createOffScreenDrawContext(width, height));
        m_renderer.reset(m_factory->createRenderer("ui", *m_context));
    }
    // Requests are granted without a condition, and one made while already holding is still
    // counted.
    bool requestOSD() override {
        ++requests;
        holding = true;
        return true;
    }
    bool releaseOSD() override {
        ++releases;
        holding = false;
        return true;
    }
    bool requestVideo() override { return true; }
    bool releaseVideo() override { return true; }
    bool requestAudio() override { return true; }
    bool releaseAudio() override { return true; }
    bool updateResources() override { return false; }
    bool updateVisibleContent() override {
        // Renders only while the OSD is held. Otherwise the call still reports success without
        // drawing.
        if (holding) m_renderer->render(false);
        return true;
    }
    void refreshFullScreenOSD() override { m_renderer->requestFullScreenRefresh(); }
    bool setPalette() override { return true; }
    // Records the palette for the test to read and leaves m_palette alone, so the built-in colours
    // stay in use for drawing. The overload without an argument is not counted.
    bool setPalette(const IVRAPaletteResource& p) override {
        ++paletteSets;
        lastPalette = p;
        return true;
    }
    IVRAPaletteResource getPalette() override { return lastPalette; }
    bool setOsdPosition() override { return true; }
    // The factory returns the general interface while callers need hal::Renderer. The cast gives
    // null for a renderer of another class.
    hal::Renderer* renderer() override { return dynamic_cast<hal::Renderer*>(m_renderer.get()); }
    hal::AnyFactory* factory() override { return m_factory.get(); }
    hal::AnyPaletteAPI* paletteAPI() override { return &m_palette; }
    unsigned osdWidth() const override { return unsigned(m_width); }
    unsigned osdHeight() const override { return unsigned(m_height); }
    zaze::ColourModel osdColourModel() const override { return m_model; }

    // UI thread only (the counters are read there too).
    int requests = 0;
    int releases = 0;
    bool holding = false;
    int paletteSets = 0;
    IVRAPaletteResource lastPalette;

private:
    int m_width;
    int m_height;
    zaze::ColourModel m_model;
    // Declared before the factory, context and renderer so that it is destroyed after them.
    // Members go in reverse order, and each of these depends on one above it.
    IVRAPaletteAPI m_palette;
    std::unique_ptr<hal::Factory> m_factory;
    std::unique_ptr<hal::AnyDrawContext> m_context;
    std::unique_ptr<hal::AnyRenderer> m_renderer;
};

// An application started on the real facade with the off-screen client; exited at the end.
struct WidgetApp {
    explicit WidgetApp(int width = 1280, int height = 720, zaze::ColourModel model = zaze::ColourModel::ARGB8888)
        : client(width, height, model) {
        // The one client object is passed for both of its interfaces.
        app.setClientFaces(&client, &client);
        SolvaneUser& user = app;
        user.startApplication(&control.facade, true, nullptr);
        // Without a UI task there is nothing to wait for, and the && skips the wait. A start that
        // does not finish in time also leaves started false, which the tests check in SetUp().
        started = app.framework().uiFrameworkTask() != nullptr &&
                  testsupport::waitFor([this] { return app.inits.load() == 1; }, uiframeworktestsupport::kLongWaitMs);
    }
    ~WidgetApp() {
        if (started) app.exitApplication();
    }
    UIFramework& framework() { return app.framework(); }
    // Callers capture locals by reference and use the results on the next line, so they depend on
    // f having finished when this returns.
    void run(std::function<void()> f) { app.onUIThread(std::move(f)); }

    // The facade and the client come before app so that they outlive it, since app is given
    // pointers to both.
    uiframeworktestsupport::ControlFacade control;
    OffscreenClient client;
    uiframeworktestsupport::TestApp app;
    bool started = false;
};

}  // namespace uiwidgetstest

#endif
