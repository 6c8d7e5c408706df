// What the SVG toolkit tests stand on: a builder of binary layout records (written field by field
// as the record format lays them out), a drawing facade that records every call with its exact
// arguments, and a small image supplier.
#ifndef TESTS_SVG_WIDGETS_SRC_SVGTESTSUPPORT_H
#define TESTS_SVG_WIDGETS_SRC_SVGTESTSUPPORT_H

#include "svg_widgets_src/BinSVGContainer.h"
#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/ImageSupplier.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "utilities/UString.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace svgtest {

// A layout built record by record.
class LayoutBuilder {
public:
    // Strings go in without a length: the characters, then one zero byte. An empty string is
    // therefore a single 0, and each text field takes up at least one byte.
    LayoutBuilder& text(const std::string& t) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.push_back(0);
        return *this;
    }
    // Low byte first: 1280 (0x0500) becomes 00 05 and -2 becomes FE FF. Bits above the sixteenth
    // are dropped, so a value outside the 16-bit range is read back as another number.
    LayoutBuilder& int16(int v) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t((v >> 8) & 0xFF));
        return *this;
    }
    // One byte in two's complement: 10 is 0A, -1 is FF.
    LayoutBuilder& int8(int v) {
        bytes.push_back(uint8_t(int8_t(v)));
        return *this;
    }
    // The kind byte opens a record and decides which fields follow it: 0 to 7 are shapes, 8 opens
    // a group and 9 closes one.
    LayoutBuilder& kind(int k) {
        bytes.push_back(uint8_t(k));
        return *this;
    }
    LayoutBuilder& numbers(std::initializer_list<int> values) {
        for (int v : values) int16(v);
        return *this;
    }
    // The order of the chained calls is the byte order of the record, so fields must not be
    // swapped here. With id "a" and an empty stroke the record has 1 + 2 + 10 + 1 + 1 = 15 bytes.
    LayoutBuilder& line(const std::string& id, int x1, int y1, int x2, int y2, int w, int opacity, const std::string& stroke) {
        return kind(0).text(id).numbers({x1, y1, x2, y2, w}).int8(opacity).text(stroke);
    }
    // Takes a size, not a second corner, unlike the four-number IVRARect: x 100, y 50, width 200,
    // height 100 covers the IVRARect (100, 50, 300, 150).
    LayoutBuilder& rect(const std::string& id, int x, int y, int width, int height, int w, int opacity, const std::string& stroke, const std::string& fill) {
        return kind(1).text(id).numbers({x, y, width, height, w}).int8(opacity).text(stroke).text(fill);
    }
    // An image record has no x and y, line width, opacity or colours: two numbers and two texts
    // follow the id.
    LayoutBuilder& image(const std::string& id, int width, int height, const std::string& href, const std::string& transform) {
        return kind(2).text(id).numbers({width, height}).text(href).text(transform);
    }
    // The record holds a radius, while the facade's drawCircle takes a diameter, so an expected
    // call text does not simply repeat r.
    LayoutBuilder& circle(const std::string& id, int cx, int cy, int r, int w, int opacity, const std::string& stroke, const std::string& fill) {
        return kind(3).text(id).numbers({cx, cy, r, w}).int8(opacity).text(stroke).text(fill);
    }
    LayoutBuilder& ellipse(const std::string& id, int cx, int cy, int rx, int ry, int w, int opacity, const std::string& stroke, const std::string& fill) {
        return kind(4).text(id).numbers({cx, cy, rx, ry, w}).int8(opacity).text(stroke).text(fill);
    }
    // Shared by kinds 5, 6 and 7, whose records differ in the kind byte and in how the last text
    // is written: a list of points, or path data for kind 7. Here the line width and opacity come
    // before the texts and there are no coordinates as numbers.
    LayoutBuilder& poly(int k, const std::string& id, int w, int opacity, const std::string& stroke, const std::string& fill, const std::string& points) {
        return kind(k).text(id).int16(w).int8(opacity).text(stroke).text(fill).text(points);
    }
    // The three short forms write a fixed opacity of 10; a test that needs another value calls
    // poly() with the kind itself.
    LayoutBuilder& polyline(const std::string& id, int w, const std::string& stroke, const std::string& fill, const std::string& points) {
        return poly(5, id, w, 10, stroke, fill, points);
    }
    LayoutBuilder& polygon(const std::string& id, int w, const std::string& stroke, const std::string& fill, const std::string& points) {
        return poly(6, id, w, 10, stroke, fill, points);
    }
    LayoutBuilder& path(const std::string& id, int w, const std::string& stroke, const std::string& fill, const std::string& d) {
        return poly(7, id, w, 10, stroke, fill, d);
    }
    // The caller writes the members next and closes them with end(), as in
    // group(g).rect(...).rect(...).end(). The builder keeps no count of open groups.
    LayoutBuilder& group(const std::string& id) { return kind(8).text(id); }
    LayoutBuilder& end() { return kind(9); }

    // A container over the bytes (valid while the builder lives and is not changed).
    BinSVGContainer& container() {
        // The address and size are taken at the moment of the call. Appending a record can move
        // the vector's storage, so after a change container() must be called again; that refreshes
        // the one container that earlier callers already refer to.
        m_container.setSVG(bytes.data(), long(bytes.size()));
        return m_container;
    }

    // Public so that a test can hand the raw records to something other than this builder's
    // container, as the damaged list layouts do with WidgetLayouts::replace().
    std::vector<uint8_t> bytes;

private:
    BinSVGContainer m_container;
};

// The casts make the channels print as numbers; a channel of a character type would otherwise come
// out as a character. Opaque red gives "(255,0,0,255)".
inline std::string svgColourText(const rgba_drawing_colour& c) {
    std::ostringstream s;
    s << "(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << "," << int(c.alpha) << ")";
    return s.str();
}

// Points are separated by one space with none at the ends, as in "1,1 5,7"; an empty array gives
// an empty text.
inline std::string svgPointsText(const ArrayOfUIPointPtr& points) {
    std::ostringstream s;
    for (unsigned i = 0; i < points.size(); ++i) s << (i ? " " : "") << points.at(i).x << "," << points.at(i).y;
    return s.str();
}

// Records each call as one line of text: the operation and its arguments.
class RecordingFacade : public DrawingFacade {
public:
    // A call gives, for example, "line w2 (255,0,0,255) (1,2) (3,4)". Comparisons are made on the
    // whole text, so spacing and argument order here are part of what a test expects.
    void drawLine(int w, const rgba_drawing_colour& stroke, int x1, int y1, int x2, int y2) override {
        add("line w" + std::to_string(w) + " " + svgColourText(stroke) + " " + pt(x1, y1) + " " + pt(x2, y2));
    }
    void drawRectangle(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int x, int y, int width, int height) override {
        add("rect w" + std::to_string(w) + " " + svgColourText(stroke) + " " + svgColourText(fill) + " " + pt(x, y) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void drawEllipse(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int rx, int ry) override {
        add("ellipse w" + std::to_string(w) + " " + svgColourText(stroke) + " " + svgColourText(fill) + " " + pt(cx, cy) + " r" + std::to_string(rx) + "," + std::to_string(ry));
    }
    void drawCircle(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int diameter) override {
        add("circle w" + std::to_string(w) + " " + svgColourText(stroke) + " " + svgColourText(fill) + " " + pt(cx, cy) + " d" + std::to_string(diameter));
    }
    // The array is stored and turned into text before clear(), which empties the caller's own
    // array because it came by reference. Clearing matches SVGSurface::drawPolygon, after which
    // the caller's array is empty too.
    void drawPolygon(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, ArrayOfUIPointPtr& points) override {
        lastPoints.push_back(points);
        add("polygon w" + std::to_string(w) + " " + svgColourText(stroke) + " " + svgColourText(fill) + " [" + svgPointsText(points) + "]");
        points.clear();
    }
    // The facade passes no fill for a polyline, so the text has one colour where a polygon's has
    // two.
    void drawPolyline(int w, const rgba_drawing_colour& stroke, ArrayOfUIPointPtr& points) override {
        lastPoints.push_back(points);
        add("polyline w" + std::to_string(w) + " " + svgColourText(stroke) + " [" + svgPointsText(points) + "]");
        points.clear();
    }
    // The data pointer is ignored and "data" stands in its place, so two images of equal place and
    // size record the same text.
    void drawImage(const char*, int x, int y, int width, int height) override { add("image data " + pt(x, y) + " " + std::to_string(width) + "x" + std::to_string(height)); }
    // The name is made into a std::string, so it must not be null; NamedImages sets it for the
    // images it supplies.
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, TilingType tiling) override {
        add("image " + std::string(image.name) + " " + pt(x, y) + (scale ? " scaled" : " unscaled") + " tiling" + std::to_string(int(tiling)));
    }
    // Forwards to the overload above, so the message target leaves no trace and both overloads
    // record the same text.
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, CountedPointerOfUIMessageTargetPtr, TilingType tiling) override {
        drawImageResource(image, x, y, scale, tiling);
    }

    std::vector<std::string> calls;
    // Gets one entry for each polygon or polyline, in call order, since the array passed in is
    // emptied after the call.
    std::vector<ArrayOfUIPointPtr> lastPoints;

private:
    static std::string pt(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
    void add(const std::string& s) { calls.push_back(s); }
};

// Images by name: each gets its index as id.
class NamedImages : public ImageSupplier {
public:
    explicit NamedImages(std::vector<std::string> names) : m_names(std::move(names)) {}
    // The range check comes first, so on failure the caller's image stays as it was; on success it
    // is reset before the fields are set and nothing of an earlier image remains.
    bool getImageResource(int id, UIImageResource& image) override {
        if (id < 0 || id >= int(m_names.size())) return false;
        image = UIImageResource();
        image.id = id;
        image.type = 1;
        // Points into the string held by m_names, so the image may be used only while this
        // supplier lives. The names are not changed after construction, which keeps the pointer
        // steady.
        image.name = m_names[size_t(id)].c_str();
        return true;
    }
    // Compares contents, not addresses. With a name listed twice the lower index wins, and an
    // unknown name gives -1.
    int getImageId(char* name) override {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return int(i);
        return -1;
    }
    bool getImageResource(const UString& name, UIImageResource& image) override {
        // The cast only satisfies getImageId's parameter type; the name is read and not written. A
        // result of -1 stops the lookup before it reaches the other overload.
        int id = getImageId(const_cast<char*>(name.charArray()));
        return id >= 0 && getImageResource(id, image);
    }
    void setResourceTable(UIResourceTable*) override {}

private:
    std::vector<std::string> m_names;
};

// Layouts by index from builders the test keeps.
class FixtureSupplier : public SVGSupplier {
public:
    // Keeps the address of the builder's container, so the layout must be complete before this
    // call and its builder must outlive the use of the supplier. A second add() at the same index
    // takes the first one's place.
    void add(int index, LayoutBuilder& layout) { m_layouts[index] = &layout.container(); }
    // An index that was not added gives null, which is how a test gets a missing layout.
    SVGContainer* getSVG(int index) override {
        auto found = m_layouts.find(index);
        return found == m_layouts.end() ? nullptr : found->second;
    }
    SVGContainer* getSVGXML(const UString&) override { return nullptr; }

private:
    // Not owned: the containers are members of the test's builders.
    std::map<int, SVGContainer*> m_layouts;
};

}  // namespace svgtest

#endif
