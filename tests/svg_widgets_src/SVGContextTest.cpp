// The SVG context and its services: the factory's one context, the palette model (also after the
// framework's palette changes), the image supplier over a resource table, the font finder.
#include "svg_widgets_src/BasicTextEditHelper.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGContextFactory.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "svg_widgets_src/UIFrameworkFontFinder.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A resource table of named images only.
class ContextImageTable : public UIResourceTable {
public:
    explicit ContextImageTable(std::vector<std::pair<std::string, int>> images) : m_images(std::move(images)) {}
    bool initialise() override { return true; }
    bool setUILanguage(const LanguageCode*) override { return true; }
    bool lookupString(int, UString&) const override { return false; }
    bool lookupStringResource(int, UIStringResource&) const override { return false; }
    int numStringResources() const override { return 0; }
    bool lookupMenuResource(int, UIMenuResource&) const override { return false; }
    int numMenuResources() const override { return 0; }
    bool lookupDialogResource(int, UIDialogResource&) const override { return false; }
    bool lookupFontResource(int, const unsigned char*&) const override { return false; }
    int numFontResources() const override { return 0; }
    bool lookupFontFileData(int, const unsigned char*&) const override { return false; }
    bool lookupIFrameResource(int, UIIFrameResource&) const override { return false; }
    int numIFrameResources() const override { return 0; }
    bool lookupImageResource(int id, UIImageResource& r) const override {
        if (id < 0 || id >= int(m_images.size())) return false;
        r = UIImageResource();
        r.id = id;
        r.type = m_images[size_t(id)].second;
        r.name = m_images[size_t(id)].first.c_str();
        r.data = m_byte;
        r.length = 1;
        return true;
    }
    int numImageResources() const override { return int(m_images.size()); }
    bool lookupPaletteResource(int, IVRAPaletteResource&) const override { return false; }
    int numPaletteResources() const override { return 0; }
    const UISystemEnvironmentResource* systemEnvironmentResource() const override { return nullptr; }

private:
    std::vector<std::pair<std::string, int>> m_images;
    const unsigned char m_byte[1] = {0};
};

TEST(SVGContextFactory, OneContextUntilDeleted) {
    UIFramework framework;
    ContextImageTable table({{"a.png", 1}});
    UIFrameworkFontFinder fonts(framework);
    BasicTextEditHelper helper(false, true);
    SVGContext& first = SVGContextFactory::getSVGContext(framework, &table, &fonts, &helper, false);
    SVGContext& again = SVGContextFactory::getSVGContext(framework, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(&fonts, again.getFontFinder());
    EXPECT_EQ(&helper, again.getTextEditHelper());
    ASSERT_NE(nullptr, first.getSVGSupplier());
    ASSERT_NE(nullptr, first.getSVGRenderer());
    ASSERT_NE(nullptr, first.getImageSupplier());
    EXPECT_FALSE(first.getPaletteModel()->isExtraTextTransparencyEnabled());
    UIImageResource image;
    EXPECT_TRUE(first.getImageSupplier()->getImageResource(UString("a.png"), image));
    SVGContextFactory::deleteSVGContext();
    SVGContext& fresh = SVGContextFactory::getSVGContext(framework, nullptr, nullptr, nullptr, true);
    EXPECT_TRUE(fresh.getPaletteModel()->isExtraTextTransparencyEnabled()) << "a new set, made with the new arguments";
    EXPECT_EQ(nullptr, fresh.getFontFinder());
    EXPECT_FALSE(fresh.getImageSupplier()->getImageResource(UString("a.png"), image));
    SVGContextFactory::deleteSVGContext();
}

TEST(SVGPaletteModel, FirstEntryOfAColourAndAPaletteInstalledLater) {
    uiframeworktestsupport::StartedApp started;
    ASSERT_TRUE(started.started);
    UIFramework& ui = started.app.framework();
    IVRAPaletteResource p;
    p.count = 16;
    const uint8_t twice[4] = {255, 10, 20, 30};
    std::memcpy(p.entries[3], twice, 4);
    std::memcpy(p.entries[7], twice, 4);
    p.entries[9][0] = 128, p.entries[9][1] = 1;
    StaticUIFrameworkPaletteModel model(ui, true);
    EXPECT_TRUE(model.isExtraTextTransparencyEnabled());
    started.app.onUIThread([&] {
        ASSERT_TRUE(ui.setPalette(p));
        EXPECT_EQ(3, model.getColourValue(rgba_drawing_colour(10, 20, 30, 255))) << "the lower of two equal entries";
        EXPECT_EQ(9, model.getColourValue(rgba_drawing_colour(1, 0, 0, 128)));
        EXPECT_EQ(0, model.getColourValue(rgba_drawing_colour(10, 20, 30, 254))) << "not in the palette";
        // A new palette: the colour moves to entry 5 and entry 3 changes.
        IVRAPaletteResource q = p;
        std::memset(q.entries[3], 0x11, 4);
        std::memset(q.entries[7], 0x11, 4);
        std::memcpy(q.entries[5], twice, 4);
        ASSERT_TRUE(ui.setPalette(q));
        EXPECT_EQ(5, model.getColourValue(rgba_drawing_colour(10, 20, 30, 255))) << "the table follows the framework's palette";
        EXPECT_EQ(3, model.getColourValue(rgba_drawing_colour(0x11, 0x11, 0x11, 0x11)));
    });
    EXPECT_EQ(0xFF0A141Eu, StaticUIFrameworkPaletteModel::calculateHashKey(10, 20, 30, 255));
}

TEST(SVGImageSupplier, NamesCapturedOnceFromTheTable) {
    ContextImageTable table({{"x.png", 1}, {"dup.png", 1}, {"anim.gif", 5}, {"dup.png", 2}});
    ResourceTableImageSupplier none(nullptr);
    UIImageResource image;
    EXPECT_FALSE(none.getImageResource(0, image));
    EXPECT_FALSE(none.getImageResource(UString("x.png"), image));
    char name[] = "x.png";
    EXPECT_EQ(-1, none.getImageId(name));
    ResourceTableImageSupplier s(&table);
    EXPECT_EQ(4, s.numberOfImages());
    char dup[] = "dup.png";
    EXPECT_EQ(1, s.getImageId(dup)) << "the lower id of a name that occurs twice";
    ASSERT_TRUE(s.getImageResource(UString("dup.png"), image));
    EXPECT_EQ(1, image.id);
    ASSERT_TRUE(s.getImageResource(2, image));
    EXPECT_EQ(0u, image.length) << "a GIF comes without data";
    EXPECT_FALSE(s.getImageResource(UString("DUP.png"), image));
    ContextImageTable other({{"y.png", 1}});
    s.setResourceTable(&other);
    char y[] = "y.png";
    EXPECT_EQ(-1, s.getImageId(y)) << "a later table changes nothing";
}

TEST(SVGFontFinder, FontsByLineHeight) {
    UIFramework framework;
    UIFrameworkFontFinder f(framework);
    EXPECT_EQ(0, f.getFont(20, 1));
    EXPECT_FALSE(f.addUIFrameworkFont(1)) << "no window builder before the UI thread exists";
    ASSERT_TRUE(f.addFont(3, 26));
    ASSERT_TRUE(f.addFont(1, 16));
    ASSERT_TRUE(f.addFont(2, 20));
    const int cases[][3] = {{40, 2, 2}, {26, 1, 3}, {15, 1, 1}, {100, 1, 3}, {20, 0, 2}};
    for (const auto& c : cases) EXPECT_EQ(c[2], f.getFont(c[0], c[1])) << c[0] << "/" << c[1];
    EXPECT_EQ(20, f.getFontHeight(2));
    EXPECT_EQ(0, f.getFontHeight(9));
    ASSERT_TRUE(f.addFont(7, 20));
    EXPECT_EQ(7, f.getFont(20, 1)) << "of two equal heights, the one registered later";
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(f.addFont(unsigned(20 + i), 30 + i));
    EXPECT_EQ(11, f.count());
    EXPECT_FALSE(f.addFont(99, 10)) << "a twelfth font";
    EXPECT_EQ(11, f.count());
    EXPECT_EQ(0, f.getFontHeight(99));
}

}  // namespace
