/*
 * Draws a framed list from sliced layout pieces and maps a window of visible items onto a limited
 * set of row widgets. drawListBox is the full pass: the background yields the row count, the
 * insets and the scroll column, rows and scroll bar are placed from these, and update fills the
 * rows. Keys and item changes take a shorter way, telling m_manager which item comes first or is
 * selected and refreshing the scroll bar when the window moves. The up and down keys wrap round at
 * the ends of the list.
 */
#include "svg_widgets_src/SVGListBoxBase.h"

#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGListBoxRow.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/SVGSlices.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"

#include <algorithm>
#include <string>

namespace {
const RectangleDescription* listNamed(const RectangleContainer& rects, const char* name) { return rects.getRectangle(UString(name)); }

// The height of a group's mask read from the layout without drawing; 0 when either is missing.
int listMaskHeight(SVGRenderer* renderer, SVGContainer* layout, const char* group, const char* mask) {
    return SVGSlices(renderer, nullptr, layout).maskOf(group, mask).height();
}
}  // namespace

SVGListBoxBase::SVGListBoxBase(UIFramework& framework, SVGContext& context, bool hasTitle)
    : SVGWindow(framework, context),
      m_titleRowLayouts{43, 40, 42, 41},
      m_rowLayouts{43, 40, 42, 41},
      m_rowTextLayouts{47, 44, 46, 45},
      m_rowItemsLayout(-1),
      m_surface(context.getPaletteModel()),
      m_manager(*this),
      m_scrollBar(framework, context),
      m_itemCount(0),
      m_maxRows(0),
      m_rowHeight(0),
      m_rowItemHeight(0),
      m_topHeight(0),
      m_bottomHeight(0),
      m_rowLeftInset(0),
      m_rowRightInset(0),
      m_scrollRect(0, 0, 0, 0),
      m_pageUpKey(kPageUpKey),
      m_pageDownKey(kPageDownKey),
      m_alwaysShowScroll(false),
      m_titleRow(nullptr),
      m_hasTitle(hasTitle) {
    setSVGName(ACTIVE_UNFOCUSED, 38);
    setSVGName(ACTIVE_FOCUSED, 35);
    setSVGName(INACTIVE_UNFOCUSED, 37);
    setSVGName(INACTIVE_FOCUSED, 36);
    // The base-class calls set the starting focus without this class's setFocus, which would run
    // drawListBox before there is a surface.
    SVGWindow::setFocus(true);
    m_scrollBar.SVGWindow::setFocus(true);
}

SVGListBoxBase::~SVGListBoxBase() {
    deleteTitleRow();
    m_manager.destroy();
}

void SVGListBoxBase::deleteTitleRow() {
    if (m_titleRow == nullptr) return;
    if (m_titleRow->isCreated()) m_titleRow->destroy();
    delete m_titleRow;
    m_titleRow = nullptr;
}

bool SVGListBoxBase::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGListBoxBase::create(int id, const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    setId(id);
    if (isCreated()) return;
    m_surface.setUISurface(createSurface(moved, true, false));
    UIWindow::create();
    if (!isCreated()) return;
    m_manager.create();
    drawListBox();
}

// Swapping these steps would place the rows and the scroll bar from the measurements of the
// previous drawing, since renderBackground is what refreshes them.
void SVGListBoxBase::drawListBox() {
    renderBackground();
    createListItems();
    createScrollBars();
    update();
}

void SVGListBoxBase::update() {
    m_itemCount = totalNumberOfItems();
    m_manager.updateFull(m_manager.getFirstVisibleItem(), unsigned(std::max(m_itemCount, 0)));
    updateScrollBar();
}

void SVGListBoxBase::calculateHeight(SVGContainer* layout) {
    SVGRenderer* renderer = m_context.getSVGRenderer();
    m_topHeight = listMaskHeight(renderer, layout, "gTopL", "mTopL");
    m_rowHeight = listMaskHeight(renderer, layout, "gRowL", "mRowL");
    m_bottomHeight = listMaskHeight(renderer, layout, "gBotL", "mBotL");
    // The title takes one row height at the end of the top band: a top of 20 and rows of 30 give
    // 50, and the title row starts at 50 - 30 = 20.
    if (m_hasTitle) m_topHeight += m_rowHeight;
}

namespace {
// One band of the frame: prefix L anchored left, R anchored right, M stretched between them.
// after(slice, rects) runs after each piece with the band's rectangles.
IVRARect listBand(const SVGSlices& slices, const std::string& band, const IVRARect& area, RectangleContainer& rects,
                  const std::function<void(SVGSlices::RowSlice, RectangleContainer&)>& after = nullptr) {
    // The side pieces go first because their widths bound the middle: in an area from 0 to 400
    // with sides of 12 and 20, the middle runs from 12 to 380. The callback in renderBackground
    // relies on this order, as its middle step uses the left and right masks.
    std::string g = "g" + band, m = "m" + band;
    int left = slices.anchored((g + "L").c_str(), (m + "L").c_str(), rects, area, MaskPositioningTransform::LEFT).width();
    if (after) after(SVGSlices::Left, rects);
    int right = slices.anchored((g + "R").c_str(), (m + "R").c_str(), rects, area, MaskPositioningTransform::RIGHT).width();
    if (after) after(SVGSlices::Right, rects);
    IVRARect middle(area.topLeft().x + left, area.topLeft().y, area.bottomRight().x - right, area.bottomRight().y);
    slices.stretched((g + "M").c_str(), (m + "M").c_str(), rects, middle, SVGSlices::Horizontal);
    if (after) after(SVGSlices::Middle, rects);
    return middle;
}
}  // namespace

void SVGListBoxBase::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    calculateHeight(layout);
    IVRARect window = getWindowRect();
    m_surface.resizeUISurface(window);
    m_surface.clearUISurface();
    // Cleared first, so that a layout without scrollPos leaves an empty column, which
    // createScrollBars takes as no place for a bar.
    m_scrollRect = IVRARect(0, 0, 0, 0);
    int width = window.width();
    SVGSlices slices(m_context.getSVGRenderer(), &m_surface, layout);
    RectangleContainer top;
    listBand(slices, "Top", IVRARect(0, 0, width, m_topHeight), top);

    // The rows' place comes from "rowPos" in the row band; a band without it holds no rows.
    RectangleContainer probe;
    bool hasRowPos = m_context.getSVGRenderer() != nullptr && m_context.getSVGRenderer()->getNamedRectanglesOfGroup(layout, UString("gRowM"), probe, nullptr) &&
                     listNamed(probe, "rowPos") != nullptr;
    if (!hasRowPos) m_maxRows = 0;
    else if (m_rowHeight > 0) m_maxRows = std::max(0, (window.height() - m_topHeight - m_bottomHeight) / m_rowHeight);
    for (int i = 0; i < m_maxRows; ++i) {
        RectangleContainer rects;
        int y = m_topHeight + i * m_rowHeight;
        int leftMask = 0;
        listBand(slices, "Row", IVRARect(0, y, width, y + m_rowHeight), rects, [&](SVGSlices::RowSlice slice, RectangleContainer& found) {
            if (slice == SVGSlices::Left) {
                const RectangleDescription* mask = listNamed(found, "mRowL");
                leftMask = mask != nullptr ? mask->rect.width() : 0;
            } else if (slice == SVGSlices::Right) {
                const RectangleDescription* scroll = listNamed(found, "scrollPos");
                if (scroll != nullptr) m_scrollRect = scroll->rect;
            } else {
                const RectangleDescription* rowPos = listNamed(found, "rowPos");
                const RectangleDescription* rightMask = listNamed(found, "mRowR");
                if (rowPos == nullptr) return;
                int middleLeft = leftMask, middleRight = width - (rightMask != nullptr ? rightMask->rect.width() : 0);
                m_rowItemHeight = rowPos->rect.height();
                // leftMask and middleLeft are equal and cancel out, so the inset is the left edge
                // of rowPos; the right inset is likewise the window width less its right edge. In
                // a window 400 wide, a rowPos from 14 to 378 gives 14 and 22.
                m_rowLeftInset = rowPos->rect.topLeft().x + leftMask - middleLeft;
                m_rowRightInset = middleRight + (rightMask != nullptr ? rightMask->rect.width() : 0) - rowPos->rect.bottomRight().x;
            }
        });
    }
    RectangleContainer bottom;
    // The bottom band follows the last row, not the window's lower edge. With the 11 rows worked
    // out above it runs from 380 to 400, leaving 10 pixels of the 410 clear.
    int y = m_topHeight + m_maxRows * m_rowHeight;
    listBand(slices, "Bot", IVRARect(0, y, width, y + m_bottomHeight), bottom);
}

void SVGListBoxBase::getRowPosition(int row, IVRARect& rect) {
    int top = m_topHeight + row * m_rowHeight;
    rect = IVRARect(m_rowLeftInset, top, getWindowRect().width() - m_rowRightInset, top + m_rowItemHeight);
}

void SVGListBoxBase::getTitleRowPosition(IVRARect& rect) {
    int top = m_topHeight - m_rowHeight;
    rect = IVRARect(m_rowLeftInset, top, getWindowRect().width() - m_rowRightInset, top + m_rowItemHeight);
}

void SVGListBoxBase::createListItems() {
    // Surplus rows are dropped first, the rest are moved to their new places, and only the
    // shortfall is made anew, so a redraw with the same row count reuses its row widgets.
    m_manager.reduceNumberOfRowsTo(unsigned(std::max(m_maxRows, 0)));
    for (unsigned i = 0; i < m_manager.getTotalNumberOfRows(); ++i) {
        IVRARect rect;
        getRowPosition(int(i), rect);
        m_manager.getRowInternal(i)->setWindowRect(onScreen(rect));
    }
    if (m_hasTitle) {
        // Each full redraw makes the title row again; the one made before goes first.
        deleteTitleRow();
        IVRARect rect;
        getTitleRowPosition(rect);
        m_titleRow = makeTitleRow(rect);
    }
    for (int i = int(m_manager.getTotalNumberOfRows()); i < m_maxRows; ++i) {
        IVRARect rect;
        getRowPosition(i, rect);
        SVGListBoxRow* row = makeRow(rect);
        if (row == nullptr) break;
        m_manager.addRowItem(row);
    }
}

IVRARect SVGListBoxBase::scrollBarRect() const {
    // Runs from the top of the first row to the bottom of the last row's item. With a top of 50,
    // 11 rows of 30 and an item height of 26, the end is 330 + 50 + 26 - 30 = 376.
    return IVRARect(m_scrollRect.topLeft().x, m_topHeight, m_scrollRect.bottomRight().x, m_maxRows * m_rowHeight + m_topHeight + m_rowItemHeight - m_rowHeight);
}

void SVGListBoxBase::createScrollBars() {
    if (m_scrollRect.topLeft().x != m_scrollRect.bottomRight().x && m_maxRows < totalNumberOfItems()) {
        if (!m_scrollBar.isCreated()) m_scrollBar.create(0, scrollBarRect(), this);
        else m_scrollBar.setWindowRect(onScreen(scrollBarRect()));
        m_scrollBar.setVisible(true);
    } else if (m_scrollBar.isCreated()) {
        m_scrollBar.setVisible(false);
    }
}

void SVGListBoxBase::updateScrollBar() {
    int total = totalNumberOfItems();
    int rows = int(m_manager.size());
    // In a full drawing this test comes after the one in createScrollBars and so decides what is
    // shown. It uses the manager's row count instead of m_maxRows, and m_alwaysShowScroll
    // overrides it.
    if ((rows > 0 && rows < total) || m_alwaysShowScroll) {
        if (!m_scrollBar.isCreated()) m_scrollBar.create(0, scrollBarRect(), this);
        m_scrollBar.setVisible(true);
        m_scrollBar.setScrollPosition(total, rows, int(m_manager.getFirstVisibleItem()));
    } else if (m_scrollBar.isCreated()) {
        m_scrollBar.setVisible(false);
    }
}

void SVGListBoxBase::setFocus(bool focus) {
    if (!changeFocus(focus)) return;
    // The drawing comes first because the frame has a layout for each state and missing rows are
    // made in it; only the selected item's row then takes the focus.
    drawListBox();
    if (m_scrollBar.isCreated()) m_scrollBar.setFocus(focus);
    if (m_itemCount > 0 && m_manager.size() > 0) {
        SVGListBoxRow* row = m_manager.getItemRow(m_manager.selectedItem());
        if (row != nullptr) row->setFocus(focus);
    }
}

void SVGListBoxBase::setActive(bool active) {
    if (!changeActive(active)) return;
    drawListBox();
    if (m_scrollBar.isCreated()) m_scrollBar.setActive(active);
    // Only visible items have rows.
    for (unsigned i = 0; i < m_manager.size(); ++i) m_manager.getRowInternal(i)->setActive(active);
}

void SVGListBoxBase::destroy() {
    SVGWindow::destroy();
    deleteTitleRow();
    m_manager.destroy();
    m_surface.setCleanUISurface();
    // Back to active and focused for the next create. The base-class calls avoid a redraw, for
    // which the surface is already gone.
    SVGWindow::setActive(true);
    SVGWindow::setFocus(true);
    // The scroll bar starts again with the list: a list destroyed while inactive and made again
    // would otherwise keep its bar grey when it is made active (the list's state has not changed).
    m_scrollBar.SVGWindow::setActive(true);
    m_scrollBar.SVGWindow::setFocus(true);
}

bool SVGListBoxBase::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    m_surface.resizeUISurface(rect);
    drawListBox();
    return true;
}

bool SVGListBoxBase::setVisible(bool visible) {
    bool done = UIWindow::setVisible(visible);
    if (visible && isCreated() && done) m_manager.hideRowsThatShouldBeHidden();
    return done;
}

void SVGListBoxBase::setTitleRowSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_titleRowLayouts[state] = index;
}

void SVGListBoxBase::setRowSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_rowLayouts[state] = index;
}

void SVGListBoxBase::setRowTextSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_rowTextLayouts[state] = index;
}

void SVGListBoxBase::moveWindowToTop() {
    m_manager.updatePartial(0);
    updateScrollBar();
}

void SVGListBoxBase::moveWindowToBottom() {
    // With 25 items and 11 rows the first visible item becomes 14; a list shorter than its rows
    // gives zero, not a negative number turned unsigned.
    m_manager.updatePartial(unsigned(std::max(0, m_itemCount - int(m_manager.size()))));
    updateScrollBar();
}

void SVGListBoxBase::moveWindowUp(unsigned n) {
    unsigned first = m_manager.getFirstVisibleItem();
    m_manager.updatePartial(n > first ? 0 : first - n);
    updateScrollBar();
}

void SVGListBoxBase::moveWindowDown(unsigned n) {
    m_manager.updatePartial(m_manager.getFirstVisibleItem() + n);
    updateScrollBar();
}

void SVGListBoxBase::moveSelectionToTopOfWindow() { m_manager.focusItem(m_manager.getFirstVisibleItem()); }

void SVGListBoxBase::moveSelectionToBottomOfWindow() { m_manager.focusItem(m_manager.getLastVisibleItem()); }

// The subtraction is unsigned, so n must not exceed the selected item. onUpKey calls this only
// when the selected row is not the first, itemRemoved only with two or more items and the last row
// selected.
void SVGListBoxBase::moveSelectionUp(unsigned n) { m_manager.focusItem(m_manager.selectedItem() - n); }

void SVGListBoxBase::moveSelectionDown(unsigned n) { m_manager.focusItem(m_manager.selectedItem() + n); }

int SVGListBoxBase::getSelectedItem() const { return m_itemCount == 0 ? -1 : int(m_manager.selectedItem()); }

int SVGListBoxBase::getSelectedRow() const { return m_manager.size() == 0 ? -1 : int(m_manager.selectedRow()); }

SVGListBoxRow* SVGListBoxBase::getItem(int item) const { return item < 0 ? nullptr : m_manager.getItemRow(unsigned(item)); }

bool SVGListBoxBase::isItemVisible(int item) const {
    // Signed arithmetic keeps the empty case right: with no rows the upper bound is first - 1, so
    // no item matches.
    long long first = m_manager.getFirstVisibleItem();
    return item >= 0 && first <= item && item <= first + (long long)m_manager.size() - 1;
}

int SVGListBoxBase::getNumberOfPages() const {
    if (m_maxRows <= 0 || m_itemCount <= 0) return 0;
    if (m_itemCount <= m_maxRows) return 1;
    // Rounds up: with 11 rows, 22 items give 21 / 11 + 1 = 2 pages and 23 items give 3.
    return (m_itemCount - 1) / m_maxRows + 1;
}

int SVGListBoxBase::getCurrentPage() const {
    if (m_maxRows <= 0) return 0;
    // A partly scrolled window counts as the next page: with 11 rows, a first item of 0 gives page
    // 1, while 1 to 11 give page 2.
    return (m_maxRows - 1 + int(m_manager.getFirstVisibleItem())) / m_maxRows + 1;
}

bool SVGListBoxBase::setSelectedItem(int item) {
    if (item < 0 || item >= m_itemCount || item == getSelectedItem()) return false;
    // The item goes to the top of the window unless fewer items than rows remain from it on. With
    // 25 items and 11 rows, item 20 leaves 5, so the window stops at 14 and the item sits in row
    // 6, counted from 0.
    if (m_itemCount - item < int(m_manager.size())) {
        moveWindowToBottom();
    } else {
        m_manager.updatePartial(unsigned(item));
        updateScrollBar();
    }
    m_manager.focusItem(unsigned(item));
    return true;
}

bool SVGListBoxBase::onKeyPress(const UIKeyPressMessage& message) {
    ZAZ_keypressId key = message.key();
    if (key == ZAZ_KEY_SELECT) return onSelectKey();
    if (key == ZAZ_KEY_DOWN) return onDownKey();
    if (key == ZAZ_KEY_UP) return onUpKey();
    if (key == m_pageDownKey) return onPageDownKey();
    if (key == m_pageUpKey) return onPageUpKey();
    if (key == kFirstItemGroupKey) return onKeyGoFirstItemGroup();
    return false;
}

bool SVGListBoxBase::onUpKey() {
    if (!keysUsable()) return false;
    if (m_manager.selectedRow() != 0) {
        moveSelectionUp(1);
    } else if (m_manager.getFirstVisibleItem() > 0) {
        moveWindowUp(1);
    } else {
        if (m_itemCount != int(m_manager.size())) moveWindowToBottom();
        moveSelectionToBottomOfWindow();
    }
    return true;
}

bool SVGListBoxBase::onDownKey() {
    if (!keysUsable()) return false;
    unsigned page = m_manager.size();
    unsigned first = m_manager.getFirstVisibleItem();
    if (m_manager.selectedRow() != page - 1) {
        moveSelectionDown(1);
    } else if (first + page < unsigned(m_itemCount)) {
        moveWindowDown(1);
    } else {
        if (first > 0) moveWindowToTop();
        moveSelectionToTopOfWindow();
    }
    return true;
}

bool SVGListBoxBase::onPageUpKey() {
    if (!keysUsable()) return false;
    int page = int(m_manager.size());
    int first = int(m_manager.getFirstVisibleItem());
    int selected = int(m_manager.selectedItem());
    // With 11 rows and a first item of 30, the result is 18 and the window moves up to 19. From 12
    // the result is 0, so the window goes to the top and selected item 15 becomes 15 - 11 - 1 = 3.
    if (first - 1 - page > 0) {
        moveWindowUp(unsigned(page));
    } else {
        moveWindowToTop();
        m_manager.focusItem(unsigned(std::max(selected - page - 1, 0)));
    }
    return true;
}

bool SVGListBoxBase::onPageDownKey() {
    if (!keysUsable()) return false;
    int page = int(m_manager.size());
    int first = int(m_manager.getFirstVisibleItem());
    int selected = int(m_manager.selectedItem());
    // With 25 items and 11 rows, a first item of 5 makes 14 < 15, so the window goes to the end
    // and the selection advances by 10, at most to item 24. From 0 the test 14 < 10 fails and the
    // window moves down a full page.
    if (m_itemCount - page < first + page - 1) {
        moveWindowToBottom();
        m_manager.focusItem(unsigned(std::min(selected + page - 1, m_itemCount - 1)));
    } else {
        moveWindowDown(unsigned(page));
    }
    return true;
}

bool SVGListBoxBase::onSelectKey() {
    if (!keysUsable()) return false;
    UIWindow* parent = parentWindow();
    if (parent != nullptr) {
        UIListItemSelectedNotifyMessage message(getSelectedItem(), id());
        parent->handleMessage(message);
    }
    return true;
}

bool SVGListBoxBase::onKeyGoFirstItemGroup() {
    if (!keysUsable()) return false;
    if (getSelectedItem() != 0) setSelectedItem(0);
    return true;
}

bool SVGListBoxBase::itemInserted(int) {
    // Raised by one instead of read from totalNumberOfItems, so this has to be called once for
    // each inserted item.
    m_itemCount += 1;
    if (isCreated()) {
        m_manager.updateFull(m_manager.getFirstVisibleItem(), unsigned(m_itemCount));
        updateScrollBar();
    }
    return true;
}

bool SVGListBoxBase::itemRemoved(int) {
    if (isCreated()) {
        // m_itemCount still holds the number before the removal, hence the count - 1 passed on
        // below; it is read afresh at the end.
        unsigned count = unsigned(std::max(m_itemCount, 0));
        unsigned first = m_manager.getFirstVisibleItem();
        unsigned rows = m_manager.size();
        // The window touches the end of the list. If it also starts at item 0, a selection on the
        // last row moves up, as that row is about to lose its item; otherwise the window slides up
        // by one to stay full, so 25 items seen from 14 become 24 seen from 13.
        if (first + rows == count) {
            if (first == 0) {
                if (count >= 2 && m_manager.selectedRow() == rows - 1) moveSelectionUp(1);
                if (count > 0) m_manager.updateFull(0, count - 1);
            } else {
                m_manager.updateFull(first - 1, count - 1);
            }
        } else if (count > 0) {
            m_manager.updateFull(first, count - 1);
        }
        updateScrollBar();
    }
    m_itemCount = totalNumberOfItems();
    return true;
}

bool SVGListBoxBase::allItemsRemoved() {
    m_itemCount = totalNumberOfItems();
    if (isCreated()) updateScrollBar();
    return true;
}

bool SVGListBoxBase::setTaggedTitle(bool tagged) {
    // A title row exists only after createListItems has run on a list made with a title.
    if (m_titleRow == nullptr) return false;
    m_titleRow->setTaggedTitle(tagged);
    return true;
}
