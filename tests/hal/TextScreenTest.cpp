// Text on OSD planes of the porting layer, saved as PNG screens in the build tree and read with
// PIL: a page of boxes (each justification, wrap, an ellipsis, tabs, coloured markup, a cursor and
// a scrolled box) in the built-in font and in DejaVu Sans through FreeType, on a 1280 x 720
// ARGB8888 plane and a 720 x 576 CLUT8 plane, where no text pixel lies outside its box beyond the
// vertical tolerance; and sheets of every glyph of the built-in font's five sizes, each glyph
// within its cell.
#include "hal/AllCharacterFilter.h"
#include "hal/SystemFont.h"
#include "hal/TextCommand.h"
#include "hal/TextScroller.h"
#include "tests/hal/OsdPlanesTest.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using zaze::ColourModel;

const zaze::Colour kPaper(255, 16, 24, 96), kInk(255, 255, 255, 255), kRed(255, 255, 0, 0), kGreen(255, 0, 255, 0),
    kBlack(255, 0, 0, 0);
const int kTolerance = 1;

struct Box {
    const char* name;
    std::string text;
    hal::justification horizontal;
    bool wrap;
    hal::CharClipping clipping;
    bool markup;
    int cursorPosition;  // -1: no cursor
    bool scrolled;
};

std::vector<Box> page() {
    const std::string words = "The quick brown fox jumps over the lazy dog; \xc3\xa9t\xc3\xa9, caf\xc3\xa9, 20 \xe2\x82\xac.";
    static const char colour[] = "Plain \x1b" "C\x04\xff\x00\x00\x00" "red \x1b" "C\x04\x00\xff\x00\x00" "green\x1b" "c red\x1b" "c plain";
    return {
        {"start", words, hal::justify_start, true, hal::clip_whole_glyphs, false, -1, false},
        {"centre", words, hal::justify_centre, true, hal::clip_whole_glyphs, false, -1, false},
        {"end", words, hal::justify_end, true, hal::clip_whole_glyphs, false, -1, false},
        {"justified", words + " " + words, hal::justify_justified, true, hal::clip_whole_glyphs, false, -1, false},
        {"ellipsis", words + " " + words, hal::justify_start, false, hal::clip_with_ellipsis, false, -1, false},
        {"tabs", "Name\tValue\rOne\t1\rTwo\t\t2", hal::justify_start, false, hal::clip_whole_glyphs, false, -1, false},
        {"markup", std::string(colour, sizeof colour - 1), hal::justify_start, true, hal::clip_whole_glyphs, true, -1, false},
        {"cursor", "Cursor here", hal::justify_start, false, hal::clip_whole_glyphs, false, 7, false},
        // More lines than the box holds: scrolling up by a line brings the next one in.
        {"scrolled", words + " " + words + " " + words + " " + words + " " + words, hal::justify_start, true,
         hal::clip_whole_glyphs, false, -1, true},
    };
}

std::vector<unsigned char> dejaVu() {
    std::ifstream in(QUOLT_DEJAVU_SANS, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextScreens : public OsdPlanesTest {
protected:
    TextScreens() : OsdPlanesTest({kPaper, kInk, kRed, kGreen, kBlack}) {}

    zaze::ColourData data(const zaze::Colour& c) const { return factory->getColourAPI()->fromDirectColour(c); }

    // The page in the font on a plane of the model and size: three rows of three boxes, each a
    // surface filled with the paper colour whose margins leave the text's box; the screen saved
    // and checked, then the scrolled box moved up by a line and the screen checked again.
    void pageOfText(ColourModel::Model model, int width, int height, const hal::AnyBitmapFont& font, const std::string& name) {
        openPlanes(model, width, height);
        const int cellWidth = width / 3, cellHeight = height / 3, margin = 10;
        const int lineSpacing = font.getLogicalHeightInPixels();
        hal::CursorStyle cursor(hal::cursor_block, 0, 3, hal::corner_bottom_left, UPoint(0, 0), data(kGreen), nullptr);
        hal::TextScroller scroller;
        hal::AnySurface* scrolledSurface = nullptr;
        std::string manifest;
        std::vector<Box> boxes = page();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            URect bounds(UPoint(int(i % 3) * cellWidth + 4, int(i / 3) * cellHeight + 4),
                         USize(cellWidth - 8, cellHeight - 8));
            hal::AnySurface* s = factory->createSurface(*renderer, bounds.left, bounds.top, bounds.Width(), bounds.Height());
            ASSERT_NE(nullptr, s);
            renderer->insertOnTopOfDisplay(*s);
            s->enable(true);
            URect margins;
            margins.left = margins.right = margins.top = margins.bottom = margin;
            hal::TextControls controls(margins, lineSpacing, 0, data(kInk), data(kPaper), hal::left_to_right,
                                       b.horizontal, hal::justify_start, unsigned(width), unsigned(height), b.wrap,
                                       b.clipping, b.cursorPosition >= 0 ? &cursor : nullptr, b.cursorPosition,
                                       b.markup, kTolerance);
            ASSERT_EQ(1, hal::TextCommand::drawText(*s, *factory->getColourAPI(),
                                                    reinterpret_cast<const unsigned char*>(b.text.data()),
                                                    int(b.text.size()), font, controls, b.scrolled ? &scroller : nullptr,
                                                    nullptr, nullptr))
                << b.name;
            if (b.scrolled) scrolledSurface = s;
            URect box(UPoint(bounds.left + margin, bounds.top + margin), UPoint(bounds.right - margin, bounds.bottom - margin));
            manifest += std::string("text ") + b.name + " " + rect(bounds) + " " + rect(box) + " " + std::to_string(kTolerance) + "\n";
        }
        {
            std::ofstream out(shot(name + ".manifest"));
            out << manifest;
        }
        ASSERT_TRUE(renderer->render(false));
        std::string first = shot(name + ".png");
        ASSERT_TRUE(osdscreen::savePng(first));
        EXPECT_TRUE(runPythonPeer(checker(), "text " + first + " " + shot(name + ".manifest")));

        ASSERT_NE(nullptr, scrolledSurface);
        scroller.setScrollPosition(*scrolledSurface, 0, -lineSpacing);
        ASSERT_TRUE(renderer->render(false));
        std::string scrolled = shot(name + "_scrolled.png");
        ASSERT_TRUE(osdscreen::savePng(scrolled));
        EXPECT_TRUE(runPythonPeer(checker(), "text " + scrolled + " " + shot(name + ".manifest")));
        URect moved = scrolledSurface->getBounds();
        EXPECT_TRUE(runPythonPeer(checker(), "changed " + first + " " + scrolled + " " + rect(moved)))
            << "only the scrolled box changes";
    }
};

// The page in the built-in font (the 23-pixel set; the 21-pixel set on the smaller plane) and in
// DejaVu Sans at 24 and 20 pixels, greyscale and hinted, on either plane.
TEST_F(TextScreens, PagesInTheBuiltInFontAndInDejaVuThroughFreeTypeOnBothPlanes) {
    const std::vector<unsigned char> bytes = dejaVu();
    ASSERT_FALSE(bytes.empty());
    struct Case {
        ColourModel::Model model;
        int width, height;
        bool freeType;
        int size;  // a font number of the built-in font, else pixels
        const char* name;
    } cases[] = {{ColourModel::ARGB8888, 1280, 720, false, 24, "text_builtin_argb8888_1280x720"},
                 {ColourModel::CLUT8, 720, 576, false, 22, "text_builtin_clut8_720x576"},
                 {ColourModel::ARGB8888, 1280, 720, true, 24, "text_freetype_argb8888_1280x720"},
                 {ColourModel::CLUT8, 720, 576, true, 20, "text_freetype_clut8_720x576"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fonts need no palette: a factory of their own, kept while the font is used.
        std::unique_ptr<hal::Factory> fonts(hal::createFactory(hal::ScreenSize(c.width, c.height), c.model, nullptr));
        ASSERT_NE(nullptr, fonts);
        std::unique_ptr<hal::AnyBitmapFont> font(
            c.freeType ? fonts->createFreetypeFont(bytes.data(), bytes.size(), c.size, c.size, true, true,
                                                   hal::AllCharacterFilter::instance())
                       : fonts->createBitmapFont(c.size));
        ASSERT_NE(nullptr, font);
        pageOfText(c.model, c.width, c.height, *font, c.name);
        TearDown();
        SetUp();
    }
}

// "rn" beside "m" in the UI's fonts (DejaVu Sans made from the menus' and the guide's font
// descriptors, "FT1" narrowed to 45/56 of the width, greyscale and hinted) on the 1280 x 720
// plane: read with PIL, the pair keeps a column without ink between its letters and is not as
// wide as the "m" ("Intemet", "Moming Report" otherwise).
TEST_F(TextScreens, RnAndMReadApartInTheUIFonts) {
    const std::vector<unsigned char> bytes = dejaVu();
    ASSERT_FALSE(bytes.empty());
    openPlanes(ColourModel::ARGB8888, 1280, 720);
    std::unique_ptr<hal::Factory> fonts(hal::createFactory(hal::ScreenSize(1280, 720), ColourModel::ARGB8888, nullptr));
    ASSERT_NE(nullptr, fonts);
    std::vector<std::unique_ptr<hal::AnyBitmapFont>> kept;
    std::vector<std::string> checks;
    int y = 20;
    for (unsigned char px : {16, 18, 20, 22, 24, 26, 28, 32}) {
        const unsigned char info[] = {'F', 'T', '1', px, '1', '1'};
        kept.emplace_back(fonts->createFreetypeFont(info, bytes.data(), unsigned(bytes.size())));
        ASSERT_NE(nullptr, kept.back()) << int(px);
        const hal::AnyBitmapFont& font = *kept.back();
        int height = font.getLogicalHeightInPixels() + 8;
        std::string boxes;
        int x = 20;
        for (const char* word : {"rn", "m"}) {
            hal::AnySurface* s = factory->createSurface(*renderer, x, y, 120, height);
            ASSERT_NE(nullptr, s);
            renderer->insertOnTopOfDisplay(*s);
            s->enable(true);
            URect margins;
            margins.left = margins.right = margins.top = margins.bottom = 4;
            hal::TextControls controls(margins, font.getLogicalHeightInPixels(), 0, data(kInk), data(kPaper), hal::left_to_right, hal::justify_start,
                                       hal::justify_start, 1280, 720, false, hal::clip_whole_glyphs, nullptr, -1, false, kTolerance);
            ASSERT_EQ(1, hal::TextCommand::drawText(*s, *factory->getColourAPI(), reinterpret_cast<const unsigned char*>(word), int(strlen(word)), font,
                                                    controls, nullptr, nullptr, nullptr));
            boxes += " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 120) + " " + std::to_string(y + height);
            x += 140;
        }
        checks.push_back(std::to_string(int(px)) + boxes);
        y += height + 10;
    }
    ASSERT_TRUE(renderer->render(false));
    std::string shotPath = shot("text_rn_and_m.png");
    ASSERT_TRUE(osdscreen::savePng(shotPath));
    for (const std::string& check : checks) {
        std::string size = check.substr(0, check.find(' '));
        EXPECT_TRUE(runPythonPeer(checker(), "apart " + shotPath + check.substr(check.find(' ')))) << size << " pixels";
    }
}

// Every glyph of each size of the built-in font in a grid of cells as large as the size's
// extremes with a blank line between them, as many pages as it takes.
TEST_F(TextScreens, SheetsOfEveryGlyphOfTheBuiltInFont) {
    for (int fontNumber : {22, 24, 26, 31, 36}) {
        openPlanes(ColourModel::ARGB8888, 1280, 720);
        std::unique_ptr<hal::AnyBitmapFont> font(factory->createBitmapFont(fontNumber));
        ASSERT_NE(nullptr, font);
        const hal::GlyphDimensions& e = font->getExtremes();
        const int cellWidth = e.right - e.left + 1, cellHeight = e.bottom - e.top + 1;
        const int columns = 1280 / cellWidth, rows = 720 / cellHeight, perPage = columns * rows;
        const int count = hal::SystemFontGlyphCount;
        for (int first = 0, pageNumber = 0; first < count; first += perPage, ++pageNumber) {
            ASSERT_TRUE(context->lockOsd());
            context->fillRegionNoBlending(URect(UPoint(0, 0), USize(1280, 720)), data(kBlack));
            int inked = 0, shown = std::min(perPage, count - first);
            for (int i = 0; i < shown; ++i) {
                hal::GlyphData glyph;
                ASSERT_TRUE(font->getGlyphDataForChar(glyph, static_cast<unsigned short>(32 + first + i), nullptr));
                const hal::GlyphDimensions& g = glyph.dimensions;
                if (glyph.bitmap != nullptr && g.right > g.left && g.bottom > g.top) {
                    UPoint pen((i % columns) * cellWidth - e.left, (i / columns) * cellHeight - e.top);
                    context->drawGreyScaleGlyph(pen, g, glyph.bitmap, data(kInk), nullptr);
                    ++inked;
                }
                font->releaseGlyphData(glyph);
            }
            context->unlockOsd(URect(UPoint(0, 0), USize(1280, 720)));
            std::string sheet = shot("glyphs_" + std::to_string(fontNumber) + "_" + std::to_string(pageNumber) + ".png");
            ASSERT_TRUE(osdscreen::savePng(sheet));
            EXPECT_TRUE(runPythonPeer(checker(), "sheet " + sheet + " " + std::to_string(cellWidth) + " " +
                                                     std::to_string(cellHeight) + " " + std::to_string(columns) + " " +
                                                     std::to_string(shown) + " " + std::to_string(inked)))
                << "font " << fontNumber << " page " << pageNumber;
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
