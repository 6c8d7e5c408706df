// SVGSelectionBox: a one-line chooser. It holds items (id and text), shows the selected item's
// text in a three-slice frame, steps the selection with "left" and "right" (round the ends with
// cyclic navigation, else stopping there, and letting the parent see the key that stepped past
// an end), shows arrow images ("iconL", "iconR") that tell which way the selection can move, and
// hands a UIListItemSelectedNotifyMessage to its parent on "select". Reading the selected item
// while the selected index is outside the items (after clear()) answers -1 and the empty text.
// UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGSELECTIONBOX_H
#define SVG_WIDGETS_SRC_SVGSELECTIONBOX_H

#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "utilities/UString.h"

#include <vector>

struct SVGSelectionBoxItem {
    int id;
    UString text;
};
typedef std::vector<SVGSelectionBoxItem> ArrayOfSVGSelectionBoxItem;

class SVGSelectionBox : public SVGWindow {
public:
    SVGSelectionBox(UIFramework& framework, SVGContext& context);
    ~SVGSelectionBox() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    bool setVisible(bool visible) override;
    void setActive(bool active) override;

    // The rectangle is relative to the parent's client area. Again on a created box: updates
    // rectangle, parent, id and displayed text and draws nothing.
    void create(int id, int leftArrowImageId, int rightArrowImageId, const UString& text, const IVRARect& rect, UIWindow* parent);
    void create(int id, int leftArrowImageId, int rightArrowImageId, int textId, const IVRARect& rect, UIWindow* parent);

    void appendItem(int id, const UString& text);
    void appendItem(int id, int textId);
    // Removes the items; the selected index stays as it was.
    void clear() { m_items.clear(); }
    int numberOfItems() const { return int(m_items.size()); }
    void setSelectedItem(int index);
    void setSelectedItemWithId(int id);
    int getSelectedItem() const { return m_selected; }
    // -1 and the empty text while the selected index is outside the items.
    int getSelectedItemId() const;
    UString getSelectedItemText() const;
    bool getItemText(int index, UString& text) const;
    bool getItemId(int index, int& id) const;
    bool setItemText(int index, const UString& text);

    const UString& getText() const { return m_displayed; }
    // Only once created (else false): replaces the displayed text and draws it.
    bool setText(const UString& text);
    void setSelectionDisabled(bool disabled) { m_selectionDisabled = disabled; }
    void disable();
    void enable();
    bool isDisabled() const { return m_disabled; }
    void setCyclicNavigation(bool cyclic) { m_cyclic = cyclic; }
    void setTextAlignment(SVGSurface::TEXT_ALIGN alignment);
    void setElipses(bool ellipsis) { m_ellipsis = ellipsis; }
    void setWrapText(bool wrap) { m_wrap = wrap; }

    bool onKeyLeft();
    bool onKeyRight();
    bool onKeySelect();
    bool onKeyGoFirstItem();
    void drawSelectionBox();
    void renderBackground();
    void renderForeground();
    void updateDisplayedItem();
    void updateArrows();

    SVGImage& leftArrow() { return m_leftArrow; }
    SVGImage& rightArrow() { return m_rightArrow; }

private:
    bool inList(int index) const { return index >= 0 && index < int(m_items.size()); }

    SVGSurface m_background;
    SVGSurface m_textSurface;
    UString m_displayed;
    int m_selected;
    ArrayOfSVGSelectionBoxItem m_items;
    RectangleContainer m_rects;
    int m_leftArrowImageId;
    int m_rightArrowImageId;
    SVGImage m_leftArrow;
    SVGImage m_rightArrow;
    bool m_selectionDisabled;
    bool m_disabled;
    bool m_ellipsis;
    int m_lineSpacing;
    bool m_wrap;
    int m_lineCount;
    bool m_cyclic;
    RectangleDescription m_textPosition;
    SVGSurface::TEXT_ALIGN m_alignment;
    bool m_alignmentFixed;
};

#endif
