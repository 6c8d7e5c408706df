/*
 * Walks the path text one command at a time, gathering points in tenths in m_points until the
 * subpath ends at a move, a close or the end of the text. drawCommands then rounds and transforms
 * the points, chooses line, polyline or polygon, and empties m_points for the next subpath. Curves
 * become points as they are read, starting from m_current, so each command must leave m_current at
 * its own end point.
 */
#include "svg_widgets_src/PathHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/ScaledIntegerConverter.h"
#include "svg_widgets_src/Transform.h"

#include <cstdint>
#include <cstring>

int PathHandler::m_step = 30;
int PathHandler::m_step_square = 900;
int PathHandler::m_step_cube = 27000;
bool PathHandler::m_step_is_power_of_two = false;
int PathHandler::m_shift_cnt = 0;

namespace {

// The numbers of one group of a command.
int pathGroupSize(char letter) {
    switch (letter) {
    case 'H': case 'h': case 'V': case 'v': return 1;
    case 'C': case 'c': return 6;
    case 'S': case 's': case 'Q': case 'q': return 4;
    default: return 2;
    }
}

// The null character is excluded first because strchr also finds the terminator of the list;
// without that, the initial lastLetter would count as a member.
bool pathIsOneOf(char c, const char* letters) { return c != '\0' && std::strchr(letters, c) != nullptr; }

// A negative value is negated around the shift so that it truncates toward zero as the division
// does: -5 shifted by 1 directly gives -3, but this way gives -2.
int64_t pathDivide(int64_t value, int64_t divisor, int shift) {
    if (PathHandler::m_step_is_power_of_two) return value >= 0 ? value >> shift : -((-value) >> shift);
    return value / divisor;
}

}  // namespace

// The five values belong together, so a new step count must be followed by recomputing the others.
// For 30, 30 & 29 is 28, not 0, so the curves use the division. Each new PathHandler runs this
// again and resets the shared values.
void PathHandler::init() {
    m_step = 30;
    m_step_square = m_step * m_step;
    m_step_cube = m_step_square * m_step;
    m_step_is_power_of_two = (m_step & (m_step - 1)) == 0;
    m_shift_cnt = 0;
    if (m_step_is_power_of_two)
        while ((1 << m_shift_cnt) < m_step) ++m_shift_cnt;
}

PathHandler::PathHandler() : m_previous('X') { init(); }

bool PathHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    m_points.clear();
    if (element->getD() == nullptr) return true;
    m_reader.setData(element->getD(), 0);
    m_reader.skipSpaces();
    char lastLetter = '\0';
    bool lastTookGroup = false;
    for (;;) {
        char c;
        if (!m_reader.getCurrentDataChar(c)) {
            // A close has already drawn its points, so only a subpath left open by another drawing
            // command is drawn here.
            if (!pathIsOneOf(lastLetter, "MmZz") && lastTookGroup) drawCommands(facade, element, transform);
            break;
        }
        if (c == 'Z' || c == 'z') {
            closePath();
            drawCommands(facade, element, transform);
            lastLetter = c;
            continue;
        }
        if (!pathIsOneOf(c, "MmLlHhVvCcSsQqTt")) {
            // An arc, or anything else: the subpath is dropped and the element ends.
            break;
        }
        // A move ends the subpath before it, so a path with two subpaths makes two separate
        // drawings, each with the element's paint.
        if (c == 'M' || c == 'm') drawCommands(facade, element, transform);
        lastLetter = c;
        lastTookGroup = runCommand(c);
        if (!lastTookGroup) break;
    }
    m_points.clear();
    return true;
}

bool PathHandler::runCommand(char letter) {
    m_reader.nextData();
    m_reader.skipSpaces();
    // After a close the points are empty; a drawing command that follows without a move starts
    // from m_current, which a close of more than two points has put back at the subpath's start.
    if (letter != 'M' && letter != 'm' && m_points.empty()) m_points.push_back(m_current);
    bool relative = letter >= 'a' && letter <= 'z';
    char upper = char(relative ? letter - 'a' + 'A' : letter);
    int count = pathGroupSize(letter);
    bool took = false;
    while (m_reader.atNumber()) {
        int n[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 0; i < count; ++i) {
            m_reader.parseIntegerNumber(n[i]);
            m_reader.skipCommaSpaces();
        }
        // The base is taken anew for each group, so repeated relative groups add up: from (0, 0),
        // the stored pairs (10, 0) and (10, 0) of one "l" give (10, 0) and (20, 0).
        IVRAPoint base = relative ? m_current : IVRAPoint(0, 0);
        auto point = [&](int i) { return IVRAPoint(n[i] + base.x, n[i + 1] + base.y); };
        switch (upper) {
        case 'M':
        case 'L':
            m_current = point(0);
            m_points.push_back(m_current);
            break;
        case 'H':
            m_current = IVRAPoint(n[0] + base.x, m_current.y);
            m_points.push_back(m_current);
            break;
        case 'V':
            m_current = IVRAPoint(m_current.x, n[0] + (relative ? m_current.y : 0));
            m_points.push_back(m_current);
            break;
        case 'C':
            appendCubic(point(0), point(2), point(4));
            break;
        case 'S': {
            bool follows = pathIsOneOf(m_previous, "CcSs");
            // The control point is the last one mirrored through the current point: current (100,
            // 100) and last control (80, 60) give (120, 140). Without a preceding curve of the
            // same family it falls on the current point.
            IVRAPoint p1 = follows ? IVRAPoint(2 * m_current.x - m_lastControl.x, 2 * m_current.y - m_lastControl.y) : m_current;
            appendCubic(p1, point(0), point(2));
            break;
        }
        case 'Q':
            appendQuadratic(point(0), point(2));
            break;
        case 'T': {
            bool follows = pathIsOneOf(m_previous, "QqTt");
            IVRAPoint p1 = follows ? IVRAPoint(2 * m_current.x - m_lastControl.x, 2 * m_current.y - m_lastControl.y) : m_current;
            appendQuadratic(p1, point(0));
            break;
        }
        default: break;
        }
        // Set after every group, so that the second group of one smooth command mirrors the
        // control point of the first.
        m_previous = letter;
        took = true;
    }
    return took;
}

void PathHandler::closePath() {
    m_reader.nextData();
    // Spaces after the letter are skipped, so that a following command is still read.
    m_reader.skipSpaces();
    // Repeating the first point is what lets drawCommands recognise a closed shape: three corners
    // become four points. Two points stay as they are and are drawn as a single line.
    if (m_points.size() > 2) {
        if (m_points.back() != m_points.front()) m_points.push_back(m_points.front());
        m_current = m_points.front();
    }
}

// The start point is already in m_points, so the loop begins at 1; at the last step k is 0 and the
// point is exactly p3. The weights add up to 27000, so a coordinate of 80000 makes a sum of
// 2,160,000,000, beyond a 32-bit int, hence the 64-bit arithmetic.
void PathHandler::appendCubic(const IVRAPoint& p1, const IVRAPoint& p2, const IVRAPoint& p3) {
    IVRAPoint p0 = m_current;
    for (int64_t i = 1; i <= m_step; ++i) {
        int64_t k = m_step - i;
        int64_t a = k * k * k, b = 3 * k * k * i, c = 3 * k * i * i, d = i * i * i;
        int64_t x = a * p0.x + b * p1.x + c * p2.x + d * p3.x;
        int64_t y = a * p0.y + b * p1.y + c * p2.y + d * p3.y;
        m_points.push_back(IVRAPoint(int(pathDivide(x, m_step_cube, 3 * m_shift_cnt)), int(pathDivide(y, m_step_cube, 3 * m_shift_cnt))));
    }
    m_lastControl = p2;
    m_current = p3;
}

// The weights add up to 900. Halfway, at i = 15, they are 225, 450 and 225, so coordinates 0, 300
// and 0 give 135000 / 900 = 150.
void PathHandler::appendQuadratic(const IVRAPoint& p1, const IVRAPoint& p2) {
    IVRAPoint p0 = m_current;
    for (int64_t i = 1; i <= m_step; ++i) {
        int64_t k = m_step - i;
        int64_t a = k * k, b = 2 * k * i, c = i * i;
        int64_t x = a * p0.x + b * p1.x + c * p2.x;
        int64_t y = a * p0.y + b * p1.y + c * p2.y;
        m_points.push_back(IVRAPoint(int(pathDivide(x, m_step_square, 2 * m_shift_cnt)), int(pathDivide(y, m_step_square, 2 * m_shift_cnt))));
    }
    m_lastControl = p1;
    m_current = p2;
}

void PathHandler::drawCommands(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    if (m_points.size() <= 1) {
        m_points.clear();
        return;
    }
    rgba_drawing_colour stroke, fill;
    int width = 0;
    extractPaint(element, stroke, fill, width);
    ArrayOfUIPointPtr points;
    for (const IVRAPoint& s : m_points) {
        IVRAPoint p(ScaledIntegerConverter::scaledIntegerToInt(s.x), ScaledIntegerConverter::scaledIntegerToInt(s.y));
        transform.transformPoint(p);
        points.add(p);
    }
    m_points.clear();
    const char* fillText = element->getFill();
    const char* strokeText = element->getStroke();
    // The point count decides before the fill does: two points are a line even with a fill colour.
    // A closed outline whose fill is "none" and whose stroke is given and not "none" goes out as a
    // polyline.
    if (points.size() == 2) {
        facade->drawLine(width, stroke, points.at(0).x, points.at(0).y, points.at(1).x, points.at(1).y);
    } else if (fillText != nullptr && std::strcmp(fillText, "none") == 0 && strokeText != nullptr && std::strcmp(strokeText, "none") != 0) {
        facade->drawPolyline(width, stroke, points);
    } else if (points.front() == points.back()) {
        facade->drawPolygon(width, stroke, fill, points);
    } else {
        // The second array is taken before drawing because a facade may empty the one it is given,
        // as NullSurface does. The area is filled without a stroke width and the outline drawn
        // over it, so the edge that closes the area gets no stroke.
        ArrayOfUIPointPtr outline = points;
        facade->drawPolygon(0, fill, fill, points);
        facade->drawPolyline(width, stroke, outline);
    }
}
