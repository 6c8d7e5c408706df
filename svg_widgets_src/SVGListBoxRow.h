// SVGListBoxRow: one row window of a list: a background surface drawn from the row layout of the
// current state (a three-slice band) and, in front of it, an items surface drawn from the items
// layout's group "rowItems", whose named rectangles tell subclasses where to put their parts.
// Lists recycle rows as they scroll; a row never knows which item it shows. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGLISTBOXROW_H
#define SVG_WIDGETS_SRC_SVGLISTBOXROW_H

#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class SVGListBoxRow : public SVGWindow {
public:
    SVGListBoxRow(UIFramework& framework, SVGContext& context);
    ~SVGListBoxRow() override {}

    void setFocus(bool focus) override;
    void destroy() override;
    // Nothing before creation; a different rectangle is stored and drawn again. True once created.
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;

    // The rectangle is relative to the parent's client area.
    virtual void create(const IVRARect& rect, UIWindow* parent);
    virtual void setTextSVGName(WIDGET_STATE state, int index);
    virtual void setTagged(bool) {}
    virtual void setTaggedTitle(bool) {}
    virtual void renderBackground();
    virtual void renderItems();

    void drawRow() { renderBackground(); }
    void setItemsSvgName(int index);
    int getItemsSvgName() const { return m_itemsLayout; }
    int getTextSVGName(WIDGET_STATE state) const { return state >= 0 && state <= 3 ? m_textLayouts[state] : -1; }
    const RectangleContainer& itemRectangles() const { return m_itemRects; }
    SVGSurface& backgroundSurface() { return m_background; }
    SVGSurface& itemsSurface() { return m_items; }

protected:
    // setFocus and setActive of this class; true when the state changed on a created row.
    bool rowFocus(bool focus);
    bool rowActive(bool active);

private:
    SVGSurface m_background;
    int m_itemsLayout;
    RectangleContainer m_itemRects;
    int m_textLayouts[4];
    SVGSurface m_items;
    SVGContainer* m_cachedItemsLayout;
};

#endif
