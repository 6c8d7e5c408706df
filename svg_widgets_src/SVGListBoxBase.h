// SVGListBoxBase: the framed vertical list the dialogs are made of. The frame is a nine-slice
// layout whose middle band repeats once per row that fits; one row window per such row scrolls
// over the subclass's items (SVGListBoxRowManager), so a list of thousands of items costs a
// screenful of windows. The list handles up, down, page and OK itself, wraps at both ends, drives
// its scroll bar and may carry a title row above the first row. The subclass owns the items:
// it counts them, makes and fills rows, and calls the change notifications after changing them.
// A frame whose row band names no "rowPos" gets no rows. A new list is focused (state FA).
// UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGLISTBOXBASE_H
#define SVG_WIDGETS_SRC_SVGLISTBOXBASE_H

#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/SVGListBoxRowManager.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class SVGContainer;
class SVGListBoxRow;
class UIKeyPressMessage;

class SVGListBoxBase : public SVGWindow {
public:
    static const ZAZ_keypressId kPageUpKey = ZAZ_keypressId(562);
    static const ZAZ_keypressId kPageDownKey = ZAZ_keypressId(563);
    static const ZAZ_keypressId kFirstItemGroupKey = ZAZ_keypressId(703);

    SVGListBoxBase(UIFramework& framework, SVGContext& context, bool hasTitle);
    ~SVGListBoxBase() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    bool setVisible(bool visible) override;
    void setActive(bool active) override;
    virtual bool setSelectedItem(int item);
    virtual bool itemRemoved(int item);
    virtual bool allItemsRemoved();
    virtual bool itemInserted(int item);
    virtual bool displayMessageIfListEmpty() const { return false; }
    virtual void drawRowWithListEmptyMessage(SVGListBoxRow*) {}
    virtual void drawRow(int item, SVGListBoxRow* row) = 0;
    virtual int totalNumberOfItems() const = 0;
    // A new row, configured and created at rect (relative to the list) with the list as parent;
    // null on failure.
    virtual SVGListBoxRow* makeRow(const IVRARect& rect) = 0;
    virtual SVGListBoxRow* makeTitleRow(const IVRARect&) { return nullptr; }

    // The rectangle is relative to the parent's client area; a created list only takes the
    // rectangle, parent and id again.
    void create(int id, const IVRARect& rect, UIWindow* parent);
    void drawListBox();
    void update();
    void showScroll(bool show) { m_alwaysShowScroll = show; }
    void setTitleRowSVGName(WIDGET_STATE state, int index);
    void setRowSVGName(WIDGET_STATE state, int index);
    void setRowTextSVGName(WIDGET_STATE state, int index);
    void setRowItemsSVGName(int index) { m_rowItemsLayout = index; }
    void setScrollBarSVGName(WIDGET_STATE state, int index) { m_scrollBar.setSVGName(state, index); }
    int getTitleRowSVGName(WIDGET_STATE state) const { return state >= 0 && state <= 3 ? m_titleRowLayouts[state] : -1; }
    int getRowSVGName(WIDGET_STATE state) const { return state >= 0 && state <= 3 ? m_rowLayouts[state] : -1; }
    int getRowTextSVGName(WIDGET_STATE state) const { return state >= 0 && state <= 3 ? m_rowTextLayouts[state] : -1; }
    int getRowItemsSVGName() const { return m_rowItemsLayout; }

    void moveWindowToTop();
    void moveWindowToBottom();
    // Moves to the top when n is more than the first visible item.
    void moveWindowUp(unsigned n);
    void moveWindowDown(unsigned n);
    void moveSelectionToTopOfWindow();
    void moveSelectionToBottomOfWindow();
    void moveSelectionUp(unsigned n);
    void moveSelectionDown(unsigned n);

    int getSelectedItem() const;
    int getSelectedRow() const;
    SVGListBoxRow* getItem(int item) const;
    SVGListBoxRow* getTitleItem() const { return m_titleRow; }
    bool isItemVisible(int item) const;
    int getFirstVisibleItem() const { return int(m_manager.getFirstVisibleItem()); }
    void setFirstVisibleItem(unsigned first) { m_manager.setFirstVisibleItem(first); }
    void setSelectedRow(unsigned row) { m_manager.focusItem(m_manager.getFirstVisibleItem() + row); }
    int numberOfItems() const { return m_itemCount; }
    int numberOfRows() const { return int(m_manager.size()); }
    int maxNumberOfRows() const { return m_maxRows; }
    int rowHeight() const { return m_rowHeight; }
    int getSmallestIndex() const { return int(m_manager.getFirstVisibleItem()); }
    int getBiggestIndex() const { return int(m_manager.getLastVisibleItem()); }
    int getNumberOfPages() const;
    int getCurrentPage() const;
    bool setItemVisible(int, bool) { return true; }
    void setKeyPageUp(ZAZ_keypressId key) { m_pageUpKey = key; }
    void setKeyPageDown(ZAZ_keypressId key) { m_pageDownKey = key; }

    bool onKeyPress(const UIKeyPressMessage& message);
    bool onUpKey();
    bool onDownKey();
    bool onPageUpKey();
    bool onPageDownKey();
    bool onSelectKey();
    bool onKeyGoFirstItemGroup();

    void setTaggedItem(int item, bool single, bool clear) { m_manager.setTaggedRow(item, single, clear); }
    bool setTaggedTitle(bool tagged);

    void renderBackground();
    void calculateHeight(SVGContainer* layout);
    void createListItems();
    void createScrollBars();
    void updateScrollBar();
    void getRowPosition(int row, IVRARect& rect);
    void getTitleRowPosition(IVRARect& rect);

    SVGScrollBar& scrollBar() { return m_scrollBar; }
    SVGListBoxRowManager& rowManager() { return m_manager; }
    SVGSurface& listSurface() { return m_surface; }
    int topHeight() const { return m_topHeight; }
    int bottomHeight() const { return m_bottomHeight; }
    int rowItemHeight() const { return m_rowItemHeight; }
    const IVRARect& scrollRect() const { return m_scrollRect; }
    bool hasTitle() const { return m_hasTitle; }

private:
    bool keysUsable() const { return m_itemCount > 0 && m_manager.size() > 0; }
    void deleteTitleRow();
    // The rectangle of the scroll bar, relative to the list.
    IVRARect scrollBarRect() const;

    int m_titleRowLayouts[4];
    int m_rowLayouts[4];
    int m_rowTextLayouts[4];
    int m_rowItemsLayout;
    SVGSurface m_surface;
    SVGListBoxRowManager m_manager;
    SVGScrollBar m_scrollBar;
    int m_itemCount;
    int m_maxRows;
    int m_rowHeight;
    int m_rowItemHeight;
    int m_topHeight;
    int m_bottomHeight;
    int m_rowLeftInset;
    int m_rowRightInset;
    IVRARect m_scrollRect;
    ZAZ_keypressId m_pageUpKey;
    ZAZ_keypressId m_pageDownKey;
    bool m_alwaysShowScroll;
    SVGListBoxRow* m_titleRow;
    bool m_hasTitle;
};

#endif
