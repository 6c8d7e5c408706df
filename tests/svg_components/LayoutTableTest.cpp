// The built-in layouts as built: every row named as layouts.txt lists it and holding data, the two
// fixed sizes, the conventions that dialogs and widgets rely on, the ids of layout-ids.txt, and
// every layout drawn whole with no record skipped.
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGContainer.h"
#include "svg_widgets_src/BinSVGElement.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGElementFactory.h"
#include "tests/support/BuildPaths.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// One record of a layout as the walkers see it.
struct TableRecord {
    // The record's first byte, which also picks its element class. The tests below take 1 as a
    // rectangle, 8 as the start of a group and 9 as its end.
    int kind = 0;
    std::string id;
    IVRARect rect;
    int depth = 0;  // open groups around it
};

// Walks the layout's bytes: the first byte of a record picks the element, read() gives the
// record's length, and the offset moves on by it. A layout without data gives an empty list; an
// unknown kind or a failed read ends the walk and keeps the records read so far.
std::vector<TableRecord> tableRecords(unsigned index) {
    std::vector<TableRecord> out;
    const uint8_t* data = BinarySVGSupplierInterface::getData(index);
    long size = long(BinarySVGSupplierInterface::getDataLength(index));
    long offset = 0;
    int depth = 0;
    while (data != nullptr && offset < size) {
        std::unique_ptr<BinSVGElement> e(SVGElementFactory::createSVGElement(data[offset]));
        if (!e) break;
        long length = e->read(data + offset, size - offset);
        // A length of zero would leave the offset where it is and repeat the loop for ever.
        if (length <= 0) break;
        TableRecord r;
        r.kind = data[offset];
        // A record without an id gets an empty string, since a std::string cannot be built from a
        // null pointer.
        r.id = e->getId() ? e->getId() : "";
        r.rect = IVRARect(IVRAPoint(e->getX(), e->getY()), e->getWidth(), e->getHeight());
        // The end of a group lowers the depth before it is stored and the start raises it after,
        // so both carry the depth outside their group: a top-level group gives 0 for its start, 1
        // for its content, 0 for its end.
        if (r.kind == 9) --depth;
        r.depth = depth;
        if (r.kind == 8) ++depth;
        out.push_back(r);
        offset += length;
    }
    return out;
}

// The place of a name in the list is its layout index. Blank lines are dropped and take no index;
// a file that cannot be opened gives an empty list, which the count check of the first test
// reports.
std::vector<std::string> tableNames() {
    std::ifstream in(QUOLT_LAYOUT_NAMES);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// What the ids file says of one layout: the ids it must hold, those it may hold and those it must
// not hold.
struct TableIds {
    std::string name;
    std::set<std::string> held, optional, lacking;
};

// Splits at any white space; a word given twice is kept once, and blank text gives an empty set.
std::set<std::string> tableWords(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

// Each line has four fields parted by '|': the index and name, then the held, optional and lacking
// ids. Blank lines, '#' lines and lines with another number of fields are passed over, and a later
// line for the same index replaces the earlier one.
std::map<unsigned, TableIds> tableIds() {
    std::ifstream in(QUOLT_LAYOUT_IDS);
    std::map<unsigned, TableIds> ids;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::string field;
        std::istringstream parts(line);
        while (std::getline(parts, field, '|')) fields.push_back(field);
        // getline gives no field for nothing after the last '|', so a line with an empty last
        // column needs at least a space there to count as four fields.
        if (fields.size() != 4) continue;
        std::istringstream head(fields[0]);
        unsigned index = 0;
        TableIds t;
        head >> index >> t.name;
        t.held = tableWords(fields[1]);
        t.optional = tableWords(fields[2]);
        t.lacking = tableWords(fields[3]);
        ids[index] = t;
    }
    return ids;
}

// Searching backwards from position 0 can match only at the start, so this is a plain prefix test.
bool tableIsDialog(const std::string& name) { return name.rfind("Dialog", 0) == 0; }

// The stem and state of a widget-state layout name ("buttonFA.svg" -> "button", "FA").
bool tableStateOf(const std::string& name, std::string& stem, std::string& state) {
    // The longer suffixes come first because "buttonUFA.svg" also ends in "FA.svg": tried the
    // other way round, it would give the stem "buttonU" and the state "FA" instead of "button" and
    // "UFA".
    static const char* suffixes[] = {"UFA.svg", "UFI.svg", "FA.svg", "FI.svg"};
    for (const char* s : suffixes) {
        std::string suffix(s);
        // The name must be longer than the suffix, so a stem is never empty.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            stem = name.substr(0, name.size() - suffix.size());
            // Drops the four characters of ".svg", leaving "UFA" from "UFA.svg".
            state = suffix.substr(0, suffix.size() - 4);
            return true;
        }
    }
    return false;
}

TEST(BuiltInLayouts, EveryRowIsNamedAsListedAndHoldsData) {
    std::vector<std::string> names = tableNames();
    // Both counts must hold before the loop, which uses one index for the list and the table.
    ASSERT_EQ(287u, names.size());
    ASSERT_EQ(287u, BinarySVGSupplierInterface::getMaxFiles());
    for (unsigned i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], BinarySVGSupplierInterface::getName(i)) << i;
        EXPECT_NE(nullptr, BinarySVGSupplierInterface::getData(i)) << names[i];
        EXPECT_GT(BinarySVGSupplierInterface::getDataLength(i), 0u) << names[i];
    }
    EXPECT_EQ(913u, BinarySVGSupplierInterface::getDataLength(0)) << "MenuF.svg";
    EXPECT_EQ(65u, BinarySVGSupplierInterface::getDataLength(1)) << "MenuPosition.svg";
}

// Checks the order of records, not only their presence: background first, the window's rectangle
// second where there is one, and a mask right after the start of its slice group.
TEST(BuiltInLayouts, RecordsFollowTheConventions) {
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) {
        std::string name = BinarySVGSupplierInterface::getName(i);
        SCOPED_TRACE(name);
        std::vector<TableRecord> records = tableRecords(i);
        // The checks below read records 0 and 1 directly, so a shorter layout has to end the test
        // here.
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(1, records[0].kind);
        EXPECT_EQ("background", records[0].id);
        bool hasMain = false;
        for (const TableRecord& r : records) hasMain = hasMain || r.id == "main_rectangle";
        if (tableIsDialog(name)) EXPECT_TRUE(hasMain);
        if (hasMain) {
            // Nothing drawn before the window's rectangle: it is the second record.
            EXPECT_EQ(1, records[1].kind);
            EXPECT_EQ("main_rectangle", records[1].id);
        }
        int depth = 0;
        for (size_t k = 0; k < records.size(); ++k) {
            const TableRecord& r = records[k];
            if (r.kind == 8) ++depth;
            if (r.kind == 9) --depth;
            // Checked at each record, because an end ahead of its start would still add up to zero
            // at the end of the layout.
            EXPECT_GE(depth, 0);
            // A slice group's first record is its mask: "gRowM" -> "mRowM", "bar_gTopM" -> "bar_mTopM".
            size_t g = r.id.find('g');
            // A slice group has its first 'g' at the start of the id or right after an underscore,
            // with a capital following. In "bar_gTopM" that is position 4, after '_' and before
            // 'T', so the mask is "bar_mTopM". "rowItems" has no 'g' and is left alone;
            // "gDiskSpaceBar" has the form of a slice but needs no mask, so it is named as an
            // exception.
            bool slice = r.kind == 8 && g != std::string::npos && (g == 0 || r.id.compare(0, g, r.id.substr(0, g)) == 0) &&
                         (g == 0 || r.id[g - 1] == '_') && r.id.size() > g + 1 && isupper(static_cast<unsigned char>(r.id[g + 1])) &&
                         r.id != "gDiskSpaceBar";
            if (slice) {
                std::string mask = r.id;
                mask[g] = 'm';
                // A group start as the last record would have no next record to compare.
                ASSERT_LT(k + 1, records.size());
                EXPECT_EQ(1, records[k + 1].kind) << r.id;
                EXPECT_EQ(mask, records[k + 1].id) << r.id;
            }
        }
        EXPECT_EQ(0, depth) << "groups are closed";
    }
}

TEST(BuiltInLayouts, TheFourStatesOfAWidgetCarryTheSameIds) {
    // Stem, then state, then the ids that state's layout holds.
    std::map<std::string, std::map<std::string, std::set<std::string>>> families;
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) {
        std::string stem, state;
        if (!tableStateOf(BinarySVGSupplierInterface::getName(i), stem, state)) continue;
        std::set<std::string> ids;
        for (const TableRecord& r : tableRecords(i))
            if (!r.id.empty()) ids.insert(r.id);
        families[stem][state] = ids;
    }
    // Without a lower bound, a change of the naming scheme would leave no families and the loop
    // below would pass with nothing compared.
    EXPECT_GE(families.size(), 30u);
    for (const auto& family : families) {
        // The first state in map order is the reference. As each state must equal it, they all
        // equal one another; a stem is compared over the states it has.
        const std::set<std::string>& first = family.second.begin()->second;
        for (const auto& state : family.second) EXPECT_EQ(first, state.second) << family.first << state.first;
    }
}

TEST(BuiltInLayouts, SynopsisPairsKeepTheirWindowWithinThreePixels) {
    std::map<std::string, unsigned> index;
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) index[BinarySVGSupplierInterface::getName(i)] = i;
    int pairs = 0;
    for (const auto& entry : index) {
        const std::string& name = entry.first;
        size_t at = name.find("_synopsis.svg");
        if (at == std::string::npos) continue;
        // The partner is the same name without "_synopsis": "X_synopsis.svg" goes with "X.svg",
        // and a missing partner ends the test.
        auto plain = index.find(name.substr(0, at) + ".svg");
        ASSERT_NE(index.end(), plain) << name;
        auto mainOf = [](unsigned i) {
            for (const TableRecord& r : tableRecords(i))
                if (r.id == "main_rectangle") return r.rect;
            return IVRARect(-100, -100, -100, -100);
        };
        IVRARect a = mainOf(plain->second), b = mainOf(entry.second);
        // Only the top left corner is compared; the two windows may differ in size.
        EXPECT_LE(std::abs(a.topLeft().x - b.topLeft().x), 3) << name;
        EXPECT_LE(std::abs(a.topLeft().y - b.topLeft().y), 3) << name;
        ++pairs;
    }
    // An exact count, so that a pair added, removed or renamed shows up here.
    EXPECT_EQ(7, pairs);
}

TEST(BuiltInLayouts, EveryIdCodeNeedsIsHeldAndEveryLackingOneAbsent) {
    std::map<unsigned, TableIds> ids = tableIds();
    ASSERT_EQ(287u, ids.size());
    for (const auto& entry : ids) {
        const TableIds& t = entry.second;
        // With 287 different indices, all below the table's 287 rows, each row has its entry, so
        // the look-up of 195 further down finds a real one instead of adding an empty one.
        ASSERT_LT(entry.first, BinarySVGSupplierInterface::getMaxFiles());
        EXPECT_EQ(t.name, BinarySVGSupplierInterface::getName(entry.first));
        std::set<std::string> held;
        for (const TableRecord& r : tableRecords(entry.first))
            if (!r.id.empty()) held.insert(r.id);
        for (const std::string& id : t.held) EXPECT_EQ(1u, held.count(id)) << t.name << " needs " << id;
        for (const std::string& id : t.lacking) EXPECT_EQ(0u, held.count(id)) << t.name << " must not hold " << id;
        // The sum must be exactly 1: 0 means the layout holds an id that is not listed, 2 that the
        // id is listed as both needed and optional.
        for (const std::string& id : held)
            EXPECT_EQ(1u, t.held.count(id) + t.optional.count(id)) << t.name << " holds " << id << " that the data does not list";
    }
    // The ids of the channel list that its code names, and the two it lacks.
    const TableIds& list = ids[195];
    for (const char* id : {"channelListBox", "selectButton", "deleteButton", "editNameButton", "lockButton", "favouritesButton", "dialogTitle", "helpBar"})
        EXPECT_EQ(1u, list.held.count(id)) << id;
    // Compares the whole set, so another lacking id in the data for this layout has to be added
    // here too.
    EXPECT_EQ(std::set<std::string>({"clockTextBox", "videoPreviewWindow"}), list.lacking);
}

// Where each widget not yet checked live looks for its names: per widget, its default layouts (all
// four states where it has four), and per group the names it asks of the rectangles gathered while
// drawing that group. Names a widget only uses when present are marked optional and need not be
// there. The image, button, text box, scroll and slide bars, progress bar, selection box, overlay
// and video preview are drawn and their lookups recorded by test_svg_components_screen.
struct WidgetLookup {
    const char* widget;
    // Indices into the built-in layouts; the names below are looked for in every one of them.
    std::vector<int> layouts;
    const char* group;
    std::vector<std::string> names;
    // Not required to be there, but where a layout holds one, the ids file must list it for that
    // layout.
    std::vector<std::string> optional;
};

std::vector<WidgetLookup> widgetLookups() {
    // Index sets that several entries share, because one widget has an entry per group; widgets
    // with a single layout give its index in place.
    const std::vector<int> list = {38, 35, 37, 36}, row = {43, 40, 42, 41}, entry = {28, 26, 29, 27}, menuItem = {7, 9, 8, 6};
    return {
        {"menu item", menuItem, "gRowM", {"mRowM", "textPos"}, {"alignment", "glyph"}},
        {"text entry box", entry, "gRowL", {"mRowL", "iconL"}, {"alignment"}},
        {"text entry box", entry, "gRowR", {"mRowR", "iconR"}, {"alignment"}},
        {"text entry box", entry, "gRowM", {"mRowM", "textPos"}, {"alignment"}},
        {"list box", list, "gTopL", {"mTopL"}, {}},
        {"list box", list, "gTopM", {"mTopM"}, {}},
        {"list box", list, "gTopR", {"mTopR"}, {}},
        {"list box", list, "gRowL", {"mRowL"}, {}},
        {"list box", list, "gRowR", {"mRowR"}, {"scrollPos"}},
        {"list box", list, "gRowM", {"mRowM", "rowPos"}, {}},
        {"list box", list, "gBotL", {"mBotL"}, {}},
        {"list box", list, "gBotM", {"mBotM"}, {}},
        {"list box", list, "gBotR", {"mBotR"}, {}},
        {"list row", row, "gRowL", {"mRowL", "iconL"}, {}},
        {"list row", row, "gRowR", {"mRowR", "iconR"}, {}},
        {"list row", row, "gRowM", {"mRowM", "textPos", "alignment"}, {}},
        {"list row items", {39}, "rowItems", {"mRowM", "text"}, {}},
        {"menu", {0}, "title_gRowL", {"title_mRowL"}, {}},
        {"menu", {0}, "title_gRowR", {"title_mRowR"}, {}},
        {"menu", {0}, "title_gRowM", {"title_mRowM", "textPos"}, {}},
        {"menu", {0}, "gTopL", {"mTopL", "itemPos"}, {}},
        {"menu", {0}, "gTopM", {"mTopM"}, {}},
        {"menu", {0}, "gTopR", {"mTopR"}, {}},
        {"menu", {0}, "gRowL", {"mRowL"}, {}},
        {"menu", {0}, "gRowM", {"mRowM"}, {}},
        {"menu", {0}, "gRowR", {"mRowR"}, {}},
        {"menu", {0}, "gBotL", {"mBotL"}, {}},
        {"menu", {0}, "gBotM", {"mBotM"}, {}},
        {"menu", {0}, "gBotR", {"mBotR"}, {}},
        {"help bar", {227}, "gTopL", {"mTopL"}, {}},
        {"help bar", {227}, "gBotR", {"mBotR"}, {}},
        {"help bar", {227}, "gRowM", {"mRowM"}, {}},
        {"disk space bar", {203}, "gDiskSpaceBar", {"reminder", "reminderHighlight", "recording", "recordingHighlight"}, {}},
    };
}

// Gathers the named rectangles of one group the way the table describes and asks for each needed
// name, so a name that sits in another group of the same layout does not count as found.
TEST(BuiltInLayouts, EveryWidgetFindsTheNamesItAsksForInTheGroupsItDraws) {
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    BinSVGSupplier supplier;
    for (const WidgetLookup& w : widgetLookups()) {
        for (int index : w.layouts) {
            // New for each layout, so a rectangle from an earlier one cannot stand in for a
            // missing name.
            RectangleContainer rects;
            ASSERT_TRUE(renderer.getNamedRectanglesOfGroup(supplier.getSVG(index), w.group, rects, nullptr));
            for (const std::string& name : w.names)
                EXPECT_NE(nullptr, rects.getRectangle(name.c_str())) << w.widget << " on " << BinarySVGSupplierInterface::getName(unsigned(index)) << ": "
                                                                      << name << " in " << w.group;
        }
    }
    // The menu's position layout and the optional names: every name a widget may ask for and its
    // layout holds is listed as optional (or needed) in the data.
    RectangleContainer position;
    ASSERT_TRUE(renderer.getNamedRectangles(supplier.getSVG(1), position, nullptr));
    EXPECT_NE(nullptr, position.getRectangle("menuPos"));
    EXPECT_NE(nullptr, position.getRectangle("background"));
    std::map<unsigned, TableIds> ids = tableIds();
    for (const WidgetLookup& w : widgetLookups())
        for (int index : w.layouts)
            for (const std::string& name : w.optional) {
                const TableIds& t = ids[unsigned(index)];
                bool held = false;
                for (const TableRecord& r : tableRecords(unsigned(index))) held = held || r.id == name;
                // An optional name the layout does not hold passes unchecked.
                if (held) EXPECT_EQ(1u, t.held.count(name) + t.optional.count(name)) << t.name << " " << name;
            }
}

TEST(BuiltInLayouts, EveryLayoutDrawsEveryRecordAndRecordsEveryNamedRect) {
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) {
        std::string name = BinarySVGSupplierInterface::getName(i);
        // Sorts the records by what the renderer should make of them: a rectangle with an id is
        // recorded and not drawn, a group mark does neither, and the rest take one drawing call
        // each. A group start, a named rectangle, an unnamed one and the group end give named 1
        // and drawable 1.
        size_t drawable = 0, named = 0;
        for (const TableRecord& r : tableRecords(i)) {
            if (r.kind == 1 && !r.id.empty()) ++named;
            else if (r.kind != 8 && r.kind != 9) ++drawable;
        }
        BinSVGContainer c;
        c.setSVG(BinarySVGSupplierInterface::getData(i), long(BinarySVGSupplierInterface::getDataLength(i)));
        // The facade and the rectangles are new for each layout, so the counts below belong to
        // this one alone.
        svgtest::RecordingFacade facade;
        RectangleContainer rects;
        ASSERT_TRUE(renderer.render(&facade, &c, rects, nullptr)) << name;
        // One drawing call per unnamed record: no record is skipped and the walk reaches the end.
        EXPECT_EQ(drawable, facade.calls.size()) << name;
        EXPECT_EQ(named, size_t(rects.size())) << name;
    }
}

}  // namespace
