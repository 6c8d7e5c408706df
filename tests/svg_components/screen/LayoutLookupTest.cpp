// The names each toolkit widget looks up, recorded live: every widget (the menu and the list too) is drawn in its four states
// on its default built-in layouts into the 1280 x 720 ARGB8888 OSD, a recording renderer notes
// which layout fills each rectangle container (and every group asked for), and an observer on the
// containers' lookups notes every name asked of them. Each name asked of a layout must be listed
// for it in layout-ids.txt: as needed (and then found) or as optional.
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGMenu.h"
#include "svg_widgets_src/SVGOverlay.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/svg_components/screen/LayoutIdsData.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace layoutlookuptest {

std::string lookupText(const UString& s) { return std::string(s.charArray(), s.byteLength()); }

// One name asked of one layout, and whether it was there.
struct Lookup {
    int layout;
    std::string name;
    bool found;
};

// The recorder: a renderer that passes every call on and notes which layout filled which
// container (and each group asked for), and the observer of every container lookup. Lookups on
// a container no layout filled are kept apart. A mask transform asks for its mask while the walk
// goes on, before the mask is met: a name counts as found when any lookup of it found it.
class LookupRecorder : public SVGRenderer, public RectangleLookupObserver {
public:
    LookupRecorder(SVGRenderer& inner, BinSVGSupplier& supplier) : m_inner(inner) {
        for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) m_indexes[supplier.getSVG(int(i))] = int(i);
    }

    bool render(DrawingFacade* facade, const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) override {
        filling(layout, rects);
        bool done = m_inner.render(facade, layout, rects, transform);
        return done;
    }
    bool renderGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) override {
        filling(layout, rects);
        bool done = m_inner.renderGroup(facade, layout, group, rects, transform);
        asked(layout, group, done);
        return done;
    }
    bool getNamedRectangles(const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) override {
        filling(layout, rects);
        bool done = m_inner.getNamedRectangles(layout, rects, transform);
        return done;
    }
    bool getNamedRectanglesOfGroup(const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) override {
        filling(layout, rects);
        bool done = m_inner.getNamedRectanglesOfGroup(layout, group, rects, transform);
        asked(layout, group, done);
        return done;
    }

    void lookedUp(const RectangleContainer& container, const UString& name, bool found) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto owner = m_owners.find(&container);
        if (owner == m_owners.end()) m_strays.push_back(lookupText(name));
        else m_lookups.push_back({owner->second, lookupText(name), found});
    }

    std::vector<Lookup> lookups() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lookups;
    }
    std::vector<std::string> strays() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strays;
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lookups.clear();
        m_strays.clear();
    }

private:
    int indexOf(const SVGContainer* layout) const {
        auto i = m_indexes.find(layout);
        return i == m_indexes.end() ? -1 : i->second;
    }
    // Noted before the walk: the mask transforms look names up while the layout is walked.
    void filling(const SVGContainer* layout, const RectangleContainer& rects) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_owners[&rects] = indexOf(layout);
    }
    void asked(const SVGContainer* layout, const UString& group, bool found) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lookups.push_back({indexOf(layout), lookupText(group), found});
    }

    SVGRenderer& m_inner;
    std::map<const SVGContainer*, int> m_indexes;
    std::mutex m_mutex;
    std::map<const RectangleContainer*, int> m_owners;
    std::vector<Lookup> m_lookups;
    std::vector<std::string> m_strays;
};

class LayoutLookups : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(QUOLT_LAYOUT_SCREENS, 0755);
        // The arrows of the selection box and the scrambled-service icon of the preview.
        for (int id : {0, 29, 165, SVGVideoPreview::kEncryptedIconImageId}) table.addImage(id, 3, 16, 16, uiwidgetstest::offlineImage(16, 16, uiwidgetstest::Blue));
        ASSERT_TRUE(screen.start(osdplanes::ARGB8888, 1280, 720, table));
        images.reset(new ResourceTableImageSupplier(&table));
        renderer.reset(new BinSVGRenderer(*images));
        recorder.reset(new LookupRecorder(*renderer, supplier));
        palette.reset(new StaticUIFrameworkPaletteModel(screen.ui(), false));
        context.reset(new SVGContext(&supplier, recorder.get(), palette.get(), images.get(), nullptr, nullptr));
        RectangleContainer::setLookupObserver(recorder.get());
    }
    void TearDown() override {
        RectangleContainer::setLookupObserver(nullptr);
        screen.stop();
    }

    uiwidgetstest::TestResourceTable table;
    uionosd::UIOnOsdPlane screen;
    BinSVGSupplier supplier;
    std::unique_ptr<ResourceTableImageSupplier> images;
    std::unique_ptr<BinSVGRenderer> renderer;
    std::unique_ptr<LookupRecorder> recorder;
    std::unique_ptr<StaticUIFrameworkPaletteModel> palette;
    std::unique_ptr<SVGContext> context;
};

// One widget: made on the UI thread (its default layouts untouched) and the layouts its four
// states are drawn from.
struct LookupWidget {
    const char* name;
    std::function<SVGWindow*(UIFramework&, SVGContext&)> make;
    std::set<int> layouts;
};

TEST_F(LayoutLookups, EveryWidgetInItsFourStatesFindsEveryNameItAsksForOrItIsOptional) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "A sentence of the text box that wraps. ";
    std::vector<std::unique_ptr<SVGWindow>> keep;
    const std::vector<LookupWidget> widgets = {
        {"button", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGButton(ui, c);
             w->create(1, UString("Button"), IVRARect(40, 40, 240, 80), nullptr);
             return w;
         }, {10, 11, 12, 13}},
        {"one-line text box", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGTextBox(ui, c);
             w->create(2, UString("One line"), IVRARect(40, 100, 340, 120), 1, nullptr);
             return w;
         }, {2, 3, 4, 5}},
        // Scrolled, so that its scroll bar is drawn too; the bar keeps its own (focused) state.
        {"four-line text box", [&text](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGTextBox(ui, c);
             w->setWrapText(true);
             w->create(3, UString(text.c_str()), IVRARect(40, 150, 440, 310), 4, nullptr);
             return w;
         }, {2, 3, 4, 5, 30}},
        {"scroll bar", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGScrollBar(ui, c);
             w->create(4, IVRARect(460, 150, 476, 310), nullptr);
             return w;
         }, {30, 31, 32, 33}},
        {"slide bar", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGSlideBar(ui, c);
             w->create(5, 0, 10, IVRARect(500, 40, 616, 60), nullptr);
             w->setSliderValue(5);
             return w;
         }, {244, 245, 246, 247}},
        {"progress bar", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGProgressBar(ui, c);
             w->create(6, IVRARect(500, 100, 700, 120), nullptr);
             w->setPercentage(50);
             return w;
         }, {34}},
        {"selection box", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGSelectionBox(ui, c);
             w->create(7, 29, 165, UString("Choice"), IVRARect(500, 150, 660, 190), nullptr);
             w->appendItem(1, UString("First"));
             w->appendItem(2, UString("Second"));
             w->setSelectedItem(0);
             return w;
         }, {18, 19, 20, 21}},
        // A date being typed: the cursor in brackets and both arrows while focused.
        {"text entry box", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGTextEntryBox(ui, c);
             w->setEntryMode(SVGTextEntryBox::DATE);
             w->create(9, 29, 165, UString("25/12/2024"), IVRARect(700, 150, 1000, 190), nullptr);
             return w;
         }, {26, 27, 28, 29}},
        {"image", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGImage(ui, c);
             w->create(0, IVRAPoint(800, 40), nullptr);
             return w;
         }, {}},
        {"overlay", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGOverlay(ui, c);
             w->create(8, IVRARect(40, 400, 240, 440), true, true, nullptr);
             return w;
         }, {14, 15, 16, 17}},
        {"video preview", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGVideoPreview(ui, c, false);
             w->create(IVRARect(800, 200, 1000, 330), nullptr);
             w->setServiceNumber(7);
             w->setServiceName(UString("Demo"));
             w->setServiceEncrypted(true);
             return w;
         }, {248}},
        // Measured, made and drawn as its modal run does, with one item opening a sub-menu; its
        // items follow its active state so that they are drawn in their four states too.
        {"menu", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGMenu(ui, c, 9);
             w->setTitle(UString("Menu"));
             w->appendSVGMenuItem(1, UString("First"), nullptr);
             w->appendSVGMenuItem(2, UString("More"), w);
             w->initialise();
             w->create();
             w->init();
             return w;
         }, {0, 1, 6, 7, 8, 9}},
        {"list", [](UIFramework& ui, SVGContext& c) {
             auto* w = new SVGBasicListBox(ui, c, true);
             w->setTitle(UString("Title"));
             for (int i = 0; i < 30; ++i) w->appendItem(i, UString(("Item " + std::to_string(i)).c_str()));
             w->create(10, IVRARect(40, 40, 640, 680), nullptr);
             w->moveSelectionDown(2);
             return w;
         }, {35, 36, 37, 38}},
    };
    const std::map<unsigned, layoutidsdata::LayoutIds> ids = layoutidsdata::read();
    ASSERT_EQ(287u, ids.size());
    for (const LookupWidget& widget : widgets) {
        recorder->reset();
        SVGWindow* w = nullptr;
        screen.run([&] { w = widget.make(screen.ui(), *context); });
        ASSERT_NE(nullptr, w) << widget.name;
        keep.emplace_back(w);
        for (int state = 0; state < 4; ++state) {
            screen.run([&] {
                w->setActive(state < 2);
                w->setFocus(state % 2 == 1);
                // The long text box scrolls a line each time, so that its scroll bar moves.
                if (auto* box = dynamic_cast<SVGTextBox*>(w)) box->scrollText(1);
                if (auto* menu = dynamic_cast<SVGMenu*>(w)) {
                    for (int i = 0; i < menu->numItems(); ++i) menu->getSVGMenuItemFromIndex(i)->button()->setActive(state < 2);
                }
            });
        }
        // Kept for a person: the last state's screen.
        osdplanes::savePng(std::string(QUOLT_LAYOUT_SCREENS) + "/lookups_" + std::to_string(keep.size()) + ".png");
        // Per layout and name: whether any lookup found it.
        std::map<std::pair<int, std::string>, bool> found;
        std::set<int> asked;
        for (const Lookup& l : recorder->lookups()) {
            asked.insert(l.layout);
            found[{l.layout, l.name}] |= l.found;
        }
        for (const auto& f : found) {
            int layout = f.first.first;
            const std::string& name = f.first.second;
            auto t = ids.find(unsigned(layout));
            ASSERT_NE(ids.end(), t) << widget.name << " asked layout " << layout << " for " << name;
            bool needed = t->second.needed.count(name) != 0, optional = t->second.optional.count(name) != 0;
            std::string where = std::string(widget.name) + " on " + BinarySVGSupplierInterface::getName(unsigned(layout)) + ": " + name;
            EXPECT_TRUE(needed || optional) << where << " is asked for but not listed in the data";
            if (needed) {
                EXPECT_TRUE(f.second) << where << " is needed but the layout lacks it";
            }
        }
        // Its own four states at least; a widget made of others also asks their layouts.
        for (int layout : widget.layouts) EXPECT_EQ(1u, asked.count(layout)) << widget.name << " never drew " << BinarySVGSupplierInterface::getName(unsigned(layout));
        EXPECT_TRUE(recorder->strays().empty()) << widget.name << " asked " << (recorder->strays().empty() ? "" : recorder->strays()[0])
                                                << " of rectangles no layout gave";
    }
    screen.run([&] {
        for (auto& w : keep) w->destroy();
        keep.clear();
    });
}

}  // namespace layoutlookuptest
