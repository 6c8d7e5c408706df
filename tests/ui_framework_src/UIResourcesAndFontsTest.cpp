// The resource manager over a resource table of the test's own and the UI font set decoded from
// it: languages, lookups without a table, the palette set on installation whatever the table's
// initialisation gives, fonts of every descriptor kind, all or nothing.
#include "hal/FreeTypeFont.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIBitmapFont.h"
#include "ui_framework_src/UIResourceManager.h"

#include <gtest/gtest.h>

namespace uiresourcesandfontstest {

using uiwidgetstest::TestResourceTable;
using uiwidgetstest::WidgetApp;

// A manager built on a null table stays usable: lookups answer false or an empty result, and a
// refused language leaves "und", the ISO 639 code for undetermined.
TEST(UIResources, WithoutATableLookupsFailAndTheLanguageStaysUndetermined) {
    UIResourceManager manager(nullptr);
    LanguageCode english("eng");
    EXPECT_FALSE(manager.setUILanguage(&english));
    EXPECT_TRUE(manager.getUILanguage() == "und");
    UString text("kept");
    EXPECT_FALSE(manager.lookupString(1, text));
    EXPECT_TRUE(manager.lookupString(1).isEmpty());
    UIImageResource image;
    EXPECT_FALSE(manager.lookupImageResource(1, image));
    IVRAPaletteResource palette;
    EXPECT_FALSE(manager.lookupPaletteResource(0, palette));
    EXPECT_EQ(nullptr, manager.systemEnvironmentResource());
    char version[8] = "x";
    EXPECT_FALSE(manager.getLanguageProfileVersion(version));
    // The failed call must leave the caller's buffer as it was, so "x" set beforehand is still
    // there.
    EXPECT_STREQ("x", version);
}

TEST(UIResources, StringsFollowTheLanguageAndNoneRecordsUndetermined) {
    WidgetApp ui;
    ASSERT_TRUE(ui.started);
    TestResourceTable table;
    ui.run([&] {
        UIResourceManager& manager = *ui.framework().resourceManager();
        // A failing ASSERT inside the lambda returns from the lambda only, so code after ui.run
        // would still execute.
        ASSERT_TRUE(manager.setCurrentResourceTable(table));
        EXPECT_STREQ("Hello", manager.lookupString(1).charArray());
        LanguageCode french("fre"), german("ger");
        EXPECT_TRUE(manager.setUILanguage(&french));
        EXPECT_TRUE(manager.getUILanguage() == "fre");
        EXPECT_STREQ("Bonjour", manager.lookupString(1).charArray());
        // A refusal must not disturb the language in force: "fre" stays current after "ger" fails.
        EXPECT_FALSE(manager.setUILanguage(&german)) << "the table refuses";
        EXPECT_TRUE(manager.getUILanguage() == "fre");
        // Null is a valid argument that succeeds and resets the language to "und", unlike the
        // table-less manager above, where setting a language fails.
        EXPECT_TRUE(manager.setUILanguage(nullptr));
        EXPECT_TRUE(manager.getUILanguage() == "und");
        // An id the table lacks gives an empty string.
        EXPECT_TRUE(manager.lookupString(77).isEmpty());
        EXPECT_EQ(&table.environment, manager.systemEnvironmentResource());
    });
}

TEST(UIResources, AFailedInitialisationStillSetsPaletteZeroButDecodesNoFonts) {
    WidgetApp ui;
    ASSERT_TRUE(ui.started);
    TestResourceTable table;
    table.initialiseResult = false;
    ui.run([&] {
        EXPECT_FALSE(ui.framework().resourceManager()->setCurrentResourceTable(table));
        // The table is initialised once even though the installation reports failure, and the
        // palette reaches the client once as well.
        EXPECT_EQ(1, table.initialiseCalls);
        EXPECT_EQ(1, ui.client.paletteSets);
        EXPECT_EQ(0, ui.client.lastPalette.entries[0][0]) << "entry 0 transparent";
        // Component 0 of an entry is its alpha and component 1 its red, so entry 0 reads 0 and the
        // Red entry reads 255.
        EXPECT_EQ(255, ui.client.lastPalette.entries[uiwidgetstest::Red][1]);
        EXPECT_EQ(nullptr, ui.framework().getFont(0));
        EXPECT_EQ(&table, ui.framework().resourceManager()->currentResourceTable()) << "still installed";
        EXPECT_FALSE(ui.framework().setPalette(5)) << "an id the table does not hold sets nothing";
        // The count is still 1, so the failed setPalette(5) never reached the client.
        EXPECT_EQ(1, ui.client.paletteSets);
    });
}

// decodeFonts takes the table and a graphics factory directly, so these tests need no running
// application, only an offscreen client to supply the factory.
class UIFonts : public ::testing::Test {
protected:
    UIFonts() : client(720, 576, zaze::ColourModel::CLUT8) {}
    uiwidgetstest::OffscreenClient client;
    TestResourceTable table;
    UIBitmapFont fonts;
};

TEST_F(UIFonts, EveryDescriptorKindGivesAFont) {
    ASSERT_TRUE(fonts.decodeFonts(table, *client.factory()));
    ASSERT_EQ(3, fonts.count());
    for (unsigned i = 0; i < 3; ++i) EXPECT_NE(nullptr, fonts.getFont(i)) << i;
    EXPECT_NE(nullptr, dynamic_cast<hal::FreeTypeFont*>(fonts.getFont(2))) << "\"FT\" over DejaVu";
    EXPECT_EQ(nullptr, fonts.getFont(3));
    // As a signed int this index would be negative and would pass a plain "less than count" check,
    // so the range test has to hold for unsigned values.
    EXPECT_EQ(nullptr, fonts.getFont(0x80000000u));
}

// The byte selects the largest of 22, 24, 26, 31 and 36 that does not exceed it, with 22 as the
// floor: 30 gives 26, 35 gives 31, 200 gives 36.
TEST_F(UIFonts, TheSystemSizeByte) {
    const struct {
        unsigned char byte;
        int size;
    } cases[] = {{0, 22}, {23, 22}, {24, 24}, {25, 24}, {26, 26}, {30, 26}, {31, 31}, {35, 31}, {36, 36}, {200, 36}};
    for (const auto& c : cases) EXPECT_EQ(c.size, UIBitmapFont::systemFontSize(c.byte)) << int(c.byte);
    // The built-in font of the chosen size is what the set holds.
    table.fontDescriptors = {std::string("SYS\x1f"), std::string(1, '\0')};
    // The byte after "SYS" is 0x1f, which is 31 and so picks size 31; the second descriptor is a
    // lone NUL and falls back to size 24.
    ASSERT_TRUE(fonts.decodeFonts(table, *client.factory()));
    std::unique_ptr<hal::AnyBitmapFont> size31(client.factory()->createBitmapFont(31));
    std::unique_ptr<hal::AnyBitmapFont> size24(client.factory()->createBitmapFont(24));
    EXPECT_EQ(size31->getHeightInPixels(), fonts.getFont(0)->getHeightInPixels());
    EXPECT_EQ(size24->getHeightInPixels(), fonts.getFont(1)->getHeightInPixels()) << "an empty descriptor";
    // If both sizes had the same height, the two comparisons above could not tell the fonts apart.
    EXPECT_NE(size31->getHeightInPixels(), size24->getHeightInPixels());
}

TEST_F(UIFonts, DecodingIsAllOrNothing) {
    // The set is filled first, so the first broken table also shows that a failed decode drops the
    // fonts held before it.
    ASSERT_TRUE(fonts.decodeFonts(table, *client.factory()));
    struct Case {
        const char* what;
        std::function<void(TestResourceTable&)> breakIt;
    };
    const Case cases[] = {
        {"an FT font without its file", [](TestResourceTable& t) { t.fontFiles.clear(); }},
        {"an unknown descriptor", [](TestResourceTable& t) { t.fontDescriptors[1] = "XX"; }},
        {"bad EF data", [](TestResourceTable& t) { t.fontDescriptors[1] = "EF\x01\x02"; }},
        {"a missing resource", [](TestResourceTable& t) { t.fontCount = 5; }},
    };
    for (const Case& c : cases) {
        // Each case breaks a new table, so one fault does not carry over into the next.
        TestResourceTable broken;
        c.breakIt(broken);
        EXPECT_FALSE(fonts.decodeFonts(broken, *client.factory())) << c.what;
        EXPECT_EQ(0, fonts.count()) << c.what;
        EXPECT_EQ(nullptr, fonts.getFont(0)) << c.what;
    }
    TestResourceTable none;
    none.fontCount = 0;
    // No fonts at all is a success with an empty set; only the return value distinguishes it from
    // a failed decode.
    EXPECT_TRUE(fonts.decodeFonts(none, *client.factory()));
    EXPECT_EQ(0, fonts.count());
}

}  // namespace uiresourcesandfontstest
