// The demo resource table: the images the widgets use by id (read back with PIL), the strings
// quoted by the screens, the fonts, palette 0 against every colour of the built-in layouts, and
// text measured through TextSizeFinder on the UI thread.
#include "app/DemoResourceTable.h"
#include "app/TextSizeFinder.h"

#include "tests/app/AppScreenRun.h"
#include "tests/support/PythonPeer.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes an image of the table as a PNG file of that name in the root folder; its path.
std::string savedImage(const UIImageResource& image, const std::string& file) {
    std::string path = quoltRootPath(("/" + file).c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data), std::streamsize(image.length));
    return path;
}

// Writes a PIL check as a script of that name in the root folder; its path.
std::string savedScript(const std::string& file, const std::string& script) {
    std::string path = quoltRootPath(("/" + file).c_str());
    std::ofstream(path) << script;
    return path;
}

TEST(DemoResourceTable, ImagesByIdWithTheirNamesReadableByPIL) {
    DemoResourceTable table;
    EXPECT_EQ(276, table.numImageResources());
    struct Named {
        int id;
        const char* name;
    } named[] = {{29, "select_left.png"}, {165, "select_right.png"}, {131, "button_info.png"}, {227, "enc_key.png"},
                 {80, "icon_mute_on.png"}, {261, "icon_mute_off.png"}, {0, "image_000.png"}, {275, "image_275.png"}};
    for (const Named& n : named) {
        UIImageResource image;
        ASSERT_TRUE(table.lookupImageResource(n.id, image)) << n.id;
        EXPECT_EQ(n.id, image.id);
        EXPECT_EQ(1, image.type);
        EXPECT_STREQ(n.name, image.name);
        ASSERT_GT(image.length, 8u);
        // PIL reads the PNG and finds the size the record gives.
        std::string path = savedImage(image, n.name);
        std::string size = std::to_string(image.width) + " " + std::to_string(image.height);
        EXPECT_TRUE(runPythonPeer("-c", "\"import sys; from PIL import Image; i = Image.open('" + path + "'); i.load(); sys.exit(0 if '%d %d' % i.size == '" + size + "' else 1)\""))
            << n.name;
    }
    UIImageResource none;
    EXPECT_FALSE(table.lookupImageResource(-1, none));
    EXPECT_FALSE(table.lookupImageResource(276, none));
}

// A key cap's name is drawn in the middle of the cap and as tall as the text beside it reads: its
// light pixels (inside the outline and its rounded corners) centre on the cap and span at least
// 35 % of its height.
TEST(DemoResourceTable, KeyCapsShowTheirNameCentredAndLegible) {
    DemoResourceTable table;
    const std::string script = savedScript("cap_check.py",
        "import sys\n"
        "from PIL import Image\n"
        "i = Image.open(sys.argv[1]).convert('RGBA')\n"
        "w, h = i.size\n"
        "xs, ys = [], []\n"
        "corner = lambda x, y: (x < 7 or x > w - 8) and (y < 7 or y > h - 8)\n"
        "for y in range(3, h - 3):\n"
        "    for x in range(3, w - 3):\n"
        "        r, g, b, a = i.getpixel((x, y))\n"
        "        if a > 200 and min(r, g, b) > 150 and not corner(x, y): xs.append(x); ys.append(y)\n"
        "if not xs: sys.exit(2)\n"
        "cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2\n"
        "tall = max(ys) - min(ys) + 1\n"
        "print(sys.argv[1], cx, cy, tall, w, h)\n"
        "sys.exit(0 if abs(cx - (w - 1) / 2) <= 2 and abs(cy - (h - 1) / 2) <= 2 and tall >= 0.35 * h else 1)\n");
    for (int id : {48, 24, 131, 265}) {  // "M", "OK", "i", "123"
        UIImageResource image;
        ASSERT_TRUE(table.lookupImageResource(id, image)) << id;
        EXPECT_TRUE(runPythonPeer(script, savedImage(image, "cap_" + std::to_string(id) + ".png"))) << image.name;
    }
}

// The four frames of the searches' busy animation differ: the bright quarter of each lies up,
// right, down and left in turn (the centre of its white pixels lies that way from the image's
// centre).
TEST(DemoResourceTable, TheBusyAnimationsFramesTurnAQuarterEach) {
    DemoResourceTable table;
    const std::pair<int, const char*> frames[] = {{182, "0 -1"}, {181, "1 0"}, {180, "0 1"}, {220, "-1 0"}};
    const std::string script = savedScript("frame_check.py",
        "import sys\n"
        "from PIL import Image\n"
        "i = Image.open(sys.argv[1]).convert('RGBA')\n"
        "w, h = i.size\n"
        "white = [(x, y) for y in range(h) for x in range(w) if min(i.getpixel((x, y))) > 250]\n"
        "if not white: sys.exit(2)\n"
        "dx = sum(x for x, _ in white) / len(white) - (w - 1) / 2\n"
        "dy = sum(y for _, y in white) / len(white) - (h - 1) / 2\n"
        "way = lambda d: 0 if abs(d) < 1.5 else (1 if d > 0 else -1)\n"
        "print(sys.argv[1], dx, dy)\n"
        "sys.exit(0 if '%d %d' % (way(dx), way(dy)) == sys.argv[2] else 1)\n");
    for (const auto& frame : frames) {
        UIImageResource image;
        ASSERT_TRUE(table.lookupImageResource(frame.first, image)) << frame.first;
        std::string path = savedImage(image, "frame_" + std::to_string(frame.first) + ".png");
        EXPECT_TRUE(runPythonPeer(script, path + " \"" + frame.second + "\"")) << image.name;
    }
}

// Images of different keys, states and buttons are told apart: reverse play is not play, sound on
// is not muted, and the channel list's select, delete and edit buttons each have their own.
TEST(DemoResourceTable, ImagesOfDifferentMeaningsDiffer) {
    DemoResourceTable table;
    const std::vector<std::vector<int>> groups = {{42, 79}, {80, 261}, {274, 98}, {209, 204, 95}};
    for (const std::vector<int>& group : groups) {
        for (size_t a = 0; a < group.size(); ++a) {
            for (size_t b = a + 1; b < group.size(); ++b) {
                UIImageResource first, second;
                ASSERT_TRUE(table.lookupImageResource(group[a], first));
                ASSERT_TRUE(table.lookupImageResource(group[b], second));
                const bool same = first.length == second.length && std::memcmp(first.data, second.data, first.length) == 0;
                EXPECT_FALSE(same) << first.name << " and " << second.name << " are drawn alike";
            }
        }
    }
}

TEST(DemoResourceTable, QuotedStrings) {
    DemoResourceTable table;
    const std::pair<int, const char*> strings[] = {{395, ""},      {620, "Exit help"}, {369, "Sun"}, {854, "Mon"}, {564, "Sat"},
                                                   {932, "OK"},    {641, "Yes"},       {1060, "No"}, {903, "Wrong PIN"},
                                                   {719, "Please wait..."}, {168, "No channels match filter"}};
    for (const auto& s : strings) {
        UString text;
        ASSERT_TRUE(table.lookupString(s.first, text)) << s.first;
        EXPECT_STREQ(s.second, text.charArray()) << s.first;
    }
    UString text;
    EXPECT_FALSE(table.lookupString(-5, text));
    EXPECT_FALSE(table.lookupString(99999, text));
    LanguageCode french("fre");
    EXPECT_TRUE(table.setUILanguage(&french));
    ASSERT_TRUE(table.lookupString(641, text));
    EXPECT_STREQ("Yes", text.charArray()) << "other languages fall back to the English texts";
}

TEST(DemoResourceTable, FreeTypeFontsOfDejaVuSans) {
    DemoResourceTable table;
    ASSERT_GT(table.numFontResources(), 4);
    int previous = 0;
    for (int i = 0; i < table.numFontResources(); ++i) {
        const unsigned char* descriptor = nullptr;
        ASSERT_TRUE(table.lookupFontResource(i, descriptor));
        EXPECT_EQ(0, std::memcmp(descriptor, "FT1", 3));
        EXPECT_GT(int(descriptor[3]), previous) << "sizes rise with the id";
        previous = descriptor[3];
        const unsigned char* file = nullptr;
        ASSERT_TRUE(table.lookupFontFileData(i, file));
        unsigned length = unsigned(file[0]) << 24 | unsigned(file[1]) << 16 | unsigned(file[2]) << 8 | file[3];
        std::ifstream dejavu(QUOLT_DEJAVU_SANS, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(dejavu)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), length);
        EXPECT_EQ(0, std::memcmp(bytes.data(), file + 4, length));
    }
    const unsigned char* descriptor = nullptr;
    EXPECT_FALSE(table.lookupFontResource(table.numFontResources(), descriptor));
}

// Every colour a built-in layout draws with has an exact entry in palette 0 (the palette model
// matches colours exactly), opaque and at the layouts' 0.9 opacity.
TEST(DemoResourceTable, PaletteHoldsEveryLayoutColour) {
    DemoResourceTable table;
    IVRAPaletteResource palette;
    IVRAPaletteResource other;
    EXPECT_FALSE(table.lookupPaletteResource(1, other));
    ASSERT_TRUE(table.lookupPaletteResource(0, palette));
    EXPECT_EQ(256, palette.count);
    EXPECT_EQ(0, palette.entries[0][0]);
    EXPECT_EQ(0, palette.entries[255][0]);
    std::set<uint32_t> entries;
    for (int i = 0; i < 256; ++i)
        entries.insert(uint32_t(palette.entries[i][0]) << 24 | uint32_t(palette.entries[i][1]) << 16 | uint32_t(palette.entries[i][2]) << 8 | palette.entries[i][3]);
    std::set<std::string> colours;
    DIR* folder = opendir(QUOLT_LAYOUT_SOURCES);
    ASSERT_NE(nullptr, folder);
    std::regex colour("(fill|stroke)=\"#([0-9A-Fa-f]{6})\"");
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".svg") continue;
        std::ifstream in(std::string(QUOLT_LAYOUT_SOURCES) + "/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), colour), end; m != end; ++m) colours.insert((*m)[2].str());
    }
    closedir(folder);
    ASSERT_GT(colours.size(), 10u);
    for (const std::string& c : colours) {
        uint32_t rgb = uint32_t(std::stoul(c, nullptr, 16));
        EXPECT_TRUE(entries.count(0xFF000000u | rgb)) << c << " opaque";
        EXPECT_TRUE(entries.count(0xE6000000u | rgb)) << c << " at 0.9";
    }
}

TEST(TextSizeFinder, WidthGrowsWithTheTextAndTheFont) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    int small = -1, longer = -1, large = -1, empty = -1, twoLines = -1, widest = -1;
    run.run([&] {
        TextSizeFinder finder(run.ui(), *run.context);
        small = finder.calculateTextWidth(UString("Exit help"), 0, false);
        longer = finder.calculateTextWidth(UString("Exit help and more"), 0, false);
        large = finder.calculateTextWidth(UString("Exit help"), 9, false);
        empty = finder.calculateTextWidth(UString(""), 0, false);
        twoLines = finder.calculateTextWidth(UString("Exit\rExit help and more"), 0, false);
        widest = finder.calculateTextWidth(UString("Exit help and more"), 0, false);
    });
    EXPECT_GT(small, 20);
    EXPECT_LT(small, 200);
    EXPECT_GT(longer, small);
    EXPECT_GT(large, small);
    EXPECT_EQ(0, empty);
    EXPECT_EQ(widest, twoLines) << "the widest line counts";
}

}  // namespace
