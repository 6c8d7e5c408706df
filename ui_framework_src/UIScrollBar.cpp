/*
 * Lays out and draws a scroll bar on two surfaces, one for the frame and one for the movable bar,
 * with up to two arrow images on top. create(), setWindowRect() and, once the window exists,
 * setStyle() redraw it through drawScrollBar(), which calls drawBar(). Both depend on
 * computeTrack(), which works out the area between border and arrows and stores its width and
 * height. After construction only setScrollPosition() changes the bar's size and position, and it
 * needs a created window with a measured track.
 */
#include "ui_framework_src/UIScrollBar.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UIWindowBuilder.h"

#include <algorithm>

namespace {

// Moves an absolute rectangle into the coordinates of a surface, which count from the surface's
// own top left corner. A window from (100,50) to (120,250) on a surface starting at (98,48)
// becomes (2,2) to (22,202).
IVRARect relativeTo(const IVRARect& rect, const IVRARect& surface) {
    return IVRARect(rect.topLeft().x - surface.topLeft().x, rect.topLeft().y - surface.topLeft().y,
                    rect.bottomRight().x - surface.topLeft().x, rect.bottomRight().y - surface.topLeft().y);
}

}  // namespace

UIScrollBar::UIScrollBar(UIFramework& framework, UIOrientation orientation)
    : UIWindow(framework),
      m_backgroundSurface(nullptr),
      m_barSurface(nullptr),
      m_firstArrow(framework),
      m_secondArrow(framework),
      m_orientation(orientation),
      m_barSize(0),
      m_barPosition(0),
      m_minBarSize(10),
      m_trackWidth(0),
      m_trackHeight(0) {}

UIScrollBar::~UIScrollBar() {
    if (isCreated()) UIWindow::destroy();
}

bool UIScrollBar::handleMessage(const UIAnyMessage& message) { return UIWindow::handleMessage(message); }

IVRARect UIScrollBar::getClientMarginRect() const {
    int b = m_style.backgroundStyle.borderWidth;
    return IVRARect(b, b, b, b);
}

bool UIScrollBar::updateFromResource() {
    if (const UISystemEnvironmentResource* environment = systemEnvironmentOnce()) m_style = environment->scrollBarStyle;
    return true;
}

// A missing manager or an unknown id counts as width 0, so such an arrow takes nothing off the
// track.
int UIScrollBar::imageWidth(int id) const {
    UIImageResource image;
    UIResourceManager* resources = m_framework.resourceManager();
    return resources != nullptr && resources->lookupImageResource(id, image) ? image.width : 0;
}

int UIScrollBar::imageHeight(int id) const {
    UIImageResource image;
    UIResourceManager* resources = m_framework.resourceManager();
    return resources != nullptr && resources->lookupImageResource(id, image) ? image.height : 0;
}

// Takes the border off all four sides, then the arrow heights off a vertical bar or the arrow
// widths off a horizontal one. A vertical window of 20 by 200 with border 2 and two arrows 16 high
// leaves a track 16 wide and 200 - 4 - 32 = 164 high.
IVRARect UIScrollBar::computeTrack() {
    IVRARect window = getWindowRect();
    int b = m_style.backgroundStyle.borderWidth;
    int left = window.topLeft().x + b, top = window.topLeft().y + b;
    int right = window.bottomRight().x - b, bottom = window.bottomRight().y - b;
    if (m_orientation == UI_VERTICAL) {
        if (m_style.firstArrowImageId != UIScrollBarStyle::NoImage) top += imageHeight(m_style.firstArrowImageId);
        if (m_style.secondArrowImageId != UIScrollBarStyle::NoImage) bottom -= imageHeight(m_style.secondArrowImageId);
    } else {
        if (m_style.firstHorizontalArrowImageId != UIScrollBarStyle::NoImage) left += imageWidth(m_style.firstHorizontalArrowImageId);
        if (m_style.secondHorizontalArrowImageId != UIScrollBarStyle::NoImage) right -= imageWidth(m_style.secondHorizontalArrowImageId);
    }
    m_trackWidth = right - left;
    m_trackHeight = bottom - top;
    return IVRARect(left, top, right, bottom);
}

void UIScrollBar::create(int id, const IVRARect& rect, UIWindow* parent) {
    updateFromResource();
    IVRARect r = rect;
    if (parent != nullptr) {
        // The given rectangle counts from the parent's client area, while the window rectangle is
        // absolute.
        IVRAPoint o = parent->getClientRect().topLeft();
        r = IVRARect(rect.topLeft().x + o.x, rect.topLeft().y + o.y, rect.bottomRight().x + o.x, rect.bottomRight().y + o.y);
    }
    // The base method is named because this class's override refuses to work before the window is
    // created.
    UIWindow::setWindowRect(r);
    setId(id);
    setParentWindow(parent);
    IVRARect track = computeTrack();
    if (!isCreated()) {
        m_backgroundSurface = createSurface(UIWindowBuilder::getWindowDrawBounds(r, m_style.backgroundStyle), true, false);
        m_barSurface = createSurface(UIWindowBuilder::getWindowDrawBounds(track, m_style.barStyle), true, false);
        UIWindow::create();
    }
    if (isCreated()) drawScrollBar();
}

bool UIScrollBar::setScrollPosition(int total, int visible, int position) {
    if (!isCreated() || total < position) return false;
    int track = m_orientation == UI_VERTICAL ? m_trackHeight : m_trackWidth;
    if (total == 0 || visible >= total) {
        m_barSize = 0;
        m_barPosition = 0;
    } else {
        // With total 100, visible 20, position 40 and a track of 164, the size is 20 * 164 / 100 =
        // 32 and the position 40 * (164 - 32) / 80 = 66. The 64-bit product keeps large totals
        // from overflowing.
        m_barSize = int(static_cast<long long>(visible) * track / total);
        // The track length is applied last, so it wins over a minimum size that is larger.
        m_barSize = std::min(std::max(m_barSize, m_minBarSize), track);
        m_barPosition = int(static_cast<long long>(position) * (track - m_barSize) / (total - visible));
        // Pins the bar to the end of the track: in the same example position 90 would give 148,
        // past the last possible start at 132.
        if (visible + position >= total) m_barPosition = track - m_barSize;
    }
    // A bar as long as the track leaves nothing to scroll, so it gets size 0 like content that
    // fits.
    if (m_barSize == track) m_barSize = 0;
    if (m_barSurface != nullptr) drawBar();
    return true;
}

bool UIScrollBar::setMinBarSize(int size) {
    m_minBarSize = size;
    if (isCreated() && m_barSurface != nullptr) drawBar();
    return true;
}

bool UIScrollBar::drawBar() {
    IVRARect track = computeTrack();
    if (m_barSurface == nullptr) return true;
    IVRARect bounds = UIWindowBuilder::getWindowDrawBounds(track, m_style.barStyle);
    if (!m_barSurface->resize(bounds)) return false;
    m_barSurface->clear();
    IVRARect trackOnSurface = relativeTo(track, bounds);
    IVRAPoint start = trackOnSurface.topLeft();
    IVRARect bar = m_orientation == UI_VERTICAL
                       ? IVRARect(start.x, start.y + m_barPosition, start.x + m_trackWidth, start.y + m_barPosition + m_barSize)
                       : IVRARect(start.x + m_barPosition, start.y, start.x + m_barPosition + m_barSize, start.y + m_trackHeight);
    UIWindowBuilder* builder = m_framework.windowBuilder();
    if (builder != nullptr) builder->drawWindow(m_barSurface, m_style.barStyle, bar);
    return true;
}

void UIScrollBar::drawScrollBar() {
    IVRARect window = getWindowRect();
    UIWindowBuilder* builder = m_framework.windowBuilder();
    if (m_backgroundSurface != nullptr && builder != nullptr) {
        IVRARect bounds = UIWindowBuilder::getWindowDrawBounds(window, m_style.backgroundStyle);
        m_backgroundSurface->resize(bounds);
        builder->drawWindow(m_backgroundSurface, m_style.backgroundStyle, relativeTo(window, bounds));
    }
    // Runs before the arrows are placed because its computeTrack() refreshes the track width and
    // height used below.
    drawBar();
    bool vertical = m_orientation == UI_VERTICAL;
    int first = vertical ? m_style.firstArrowImageId : m_style.firstHorizontalArrowImageId;
    int second = vertical ? m_style.secondArrowImageId : m_style.secondHorizontalArrowImageId;
    int firstWidth = first != UIScrollBarStyle::NoImage ? imageWidth(first) : 0;
    int firstHeight = first != UIScrollBarStyle::NoImage ? imageHeight(first) : 0;
    int secondWidth = imageWidth(second), secondHeight = imageHeight(second);
    if (vertical) {
        // Centres the arrow across the track: one 10 wide in a track 16 wide starts at 3. A first
        // arrow as wide as the track or wider starts at 0.
        int x1 = m_trackWidth > firstWidth ? (m_trackWidth - firstWidth) / 2 : 0;
        int x2 = m_trackWidth > secondWidth ? (m_trackWidth - secondWidth) / 2 : x1;
        if (first != UIScrollBarStyle::NoImage) m_firstArrow.create(first, IVRAPoint(x1, 0), this);
        if (second != UIScrollBarStyle::NoImage) m_secondArrow.create(second, IVRAPoint(x2, firstHeight + m_trackHeight), this);
    } else {
        int y1 = m_trackHeight > firstHeight ? (m_trackHeight - firstHeight) / 2 : 0;
        int y2 = m_trackHeight > secondHeight ? (m_trackHeight - secondHeight) / 2 : y1;
        if (first != UIScrollBarStyle::NoImage) m_firstArrow.create(first, IVRAPoint(0, y1), this);
        if (second != UIScrollBarStyle::NoImage) m_secondArrow.create(second, IVRAPoint(firstWidth + m_trackWidth, y2), this);
    }
}

bool UIScrollBar::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    updateFromResource();
    UIWindow::setWindowRect(rect);
    drawScrollBar();
    return true;
}

UIScrollBarStyle UIScrollBar::getStyle() {
    updateFromResource();
    return m_style;
}

bool UIScrollBar::setStyle(const UIScrollBarStyle& style) {
    if (isCreated()) {
        m_style = style;
        drawScrollBar();
    } else {
        // Loading the environment first lets the caller's style overwrite it; the other order
        // would lose the given style.
        updateFromResource();
        m_style = style;
    }
    return true;
}
