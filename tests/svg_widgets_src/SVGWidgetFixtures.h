// The widgets' fixture layouts: binary layouts converted at build time from
// tests/svg_widgets_src/layouts/*.svg into QUOLT_SVG_WIDGET_LAYOUTS, served by the indexes of the
// built-in layouts of the same names (text box 2-5, button 10-13, overlay 14-17, selection box
// 18-21, scroll bar 30-33, progress bar 34, list 35-38,
// basic list row items 39, list row 40-43, list row text 44-47, menu 0, menu position 1, menu
// items 6-9, text entry box 26-29, slide bar 244-247, video preview 248) and the
// full-screen dialog "widgetsDialog" at index kWidgetsDialog. An index can be taken away (as a
// layout the supplier does not have) or given another layout's bytes.
#ifndef TESTS_SVG_WIDGETS_SRC_SVGWIDGETFIXTURES_H
#define TESTS_SVG_WIDGETS_SRC_SVGWIDGETFIXTURES_H

#include "svg_widgets_src/BinSVGContainer.h"
#include "svg_widgets_src/SVGSupplier.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace svgwidgetfixtures {

const int kWidgetsDialog = 60;

struct IndexedName {
    int index;
    const char* name;
};

inline const std::vector<IndexedName>& fixtureNames() {
    static const std::vector<IndexedName> names = {
        {2, "textboxFI"},       {3, "textboxFA"},       {4, "textboxUFI"},      {5, "textboxUFA"},     {10, "buttonFA"},     {11, "buttonUFA"},
        {12, "buttonFI"},       {13, "buttonUFI"},      {14, "overlayFA"},      {15, "overlayFI"},     {16, "overlayUFA"},   {17, "overlayUFI"},
        {18, "selectionboxFA"}, {19, "selectionboxFI"}, {20, "selectionboxUFA"}, {21, "selectionboxUFI"}, {30, "scrollbarFA"}, {31, "scrollbarFI"},
        {32, "scrollbarUFA"},   {33, "scrollbarUFI"},   {34, "progressbar"},    {244, "slidebarUFA"},  {245, "slidebarFA"},  {246, "slidebarUFI"},
        {247, "slidebarFI"},    {248, "VideoPreview"},  {kWidgetsDialog, "widgetsDialog"},
        {35, "listboxFA"},      {36, "listboxFI"},      {37, "listboxUFI"},     {38, "listboxUFA"},    {39, "BasicListRowItems"},
        {40, "listboxrowFA"},   {41, "listboxrowFI"},   {42, "listboxrowUFI"},  {43, "listboxrowUFA"}, {44, "listtextboxFA"},
        {45, "listtextboxFI"},  {46, "listtextboxUFI"}, {47, "listtextboxUFA"},
        {0, "MenuF"},           {1, "MenuPosition"},    {6, "menuitemFI"},      {7, "menuitemUFA"},    {8, "menuitemUFI"},   {9, "menuitemFA"},
        {26, "textentryboxFA"}, {27, "textentryboxFI"}, {28, "textentryboxUFA"}, {29, "textentryboxUFI"},
    };
    return names;
}

class WidgetLayouts : public SVGSupplier {
public:
    explicit WidgetLayouts(const std::string& folder = QUOLT_SVG_WIDGET_LAYOUTS) {
        for (const IndexedName& n : fixtureNames()) load(n.index, folder + "/" + n.name + ".svg.bin");
    }
    bool complete() const { return m_bytes.size() == fixtureNames().size(); }
    SVGContainer* getSVG(int index) override {
        auto found = m_containers.find(index);
        return found == m_containers.end() ? nullptr : found->second.get();
    }
    SVGContainer* getSVGXML(const UString&) override { return nullptr; }
    // The layouts served before stay valid: widgets keep the ones they have fetched.
    void remove(int index) { retire(index); }
    // Serves bytes of the test's own (kept alive by the caller) at the index.
    void replace(int index, const std::vector<uint8_t>& bytes) {
        retire(index);
        std::unique_ptr<BinSVGContainer> c(new BinSVGContainer);
        c->setSVG(bytes.data(), long(bytes.size()));
        m_containers[index] = std::move(c);
    }

private:
    void retire(int index) {
        auto found = m_containers.find(index);
        if (found == m_containers.end()) return;
        m_retired.push_back(std::move(found->second));
        m_containers.erase(found);
    }
    void load(int index, const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::vector<uint8_t>& bytes = m_bytes[index];
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::unique_ptr<BinSVGContainer> c(new BinSVGContainer);
        c->setSVG(bytes.data(), long(bytes.size()));
        m_containers[index] = std::move(c);
    }

    std::map<int, std::vector<uint8_t>> m_bytes;
    std::map<int, std::unique_ptr<BinSVGContainer>> m_containers;
    std::vector<std::unique_ptr<BinSVGContainer>> m_retired;
};

}  // namespace svgwidgetfixtures

#endif
