// SVGBasicListBox: the ready-made list of one-line texts. Each item carries an id chosen by the
// caller (unique when appended one by one) and two spare values; rows are SVGBasicListBoxRow
// with the items layout "BasicListRowItems.svg" (39) unless another is set. Items can be added
// before creation (counted when the list is drawn) or after (drawn at once). A destroyed list is
// empty. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGBASICLISTBOX_H
#define SVG_WIDGETS_SRC_SVGBASICLISTBOX_H

#include "svg_widgets_src/SVGListBoxBase.h"
#include "utilities/UString.h"

#include <vector>

struct BasicListBoxItem {
    int id;
    UString text;
    int value1;
    int value2;
};

typedef std::vector<BasicListBoxItem> ArrayOfBasicListBoxItem;

class SVGBasicListBox : public SVGListBoxBase {
public:
    SVGBasicListBox(UIFramework& framework, SVGContext& context, bool hasTitle);
    ~SVGBasicListBox() override {}

    void destroy() override;
    void drawRow(int item, SVGListBoxRow* row) override;
    int totalNumberOfItems() const override { return int(m_items.size()); }
    SVGListBoxRow* makeRow(const IVRARect& rect) override;
    // A text row for any list: the list's row, row-text and row-items layouts, created at rect
    // (relative to the list) with the list as parent.
    static SVGListBoxRow* makeTextRow(SVGListBoxBase& list, UIFramework& framework, SVGContext& context, const IVRARect& rect);
    // A new row of any kind given the list's row and row-text layouts of the four widget states
    // and created at rect (relative to the list) with the list as parent; the row keeps its own
    // items layout. Returns the row.
    static SVGListBoxRow* adoptRow(SVGListBoxBase& list, SVGListBoxRow* row, const IVRARect& rect);
    SVGListBoxRow* makeTitleRow(const IVRARect& rect) override;

    void create(int id, const IVRARect& rect, UIWindow* parent) { SVGListBoxBase::create(id, rect, parent); }
    // False, adding nothing, when an item has this id already.
    bool appendItem(int id, const UString& text);
    bool appendItem(int id, int stringId);
    // Before creation only: ids numbered on from the current count, no duplicate test.
    void appendItems(const std::vector<UString>& texts);
    // The rows show the new text after update().
    bool updateItem(int id, const UString& text);
    bool removeItemByIndex(int index);
    bool removeItem(int id);
    void removeAllItems();
    int getSelectedItemId() const;
    // -1 for index -1 and for any index outside the items.
    int getItemId(int index) const;
    int getItemValue1(int index) const;
    int getItemValue2(int index) const;
    void setItemValue1(int index, int value);
    void setItemValue2(int index, int value);
    UString getItemById(int id) const;
    void setTitle(int stringId);
    void setTitle(const UString& title) { m_title = title; }
    const UString& getTitle() const { return m_title; }

private:
    int indexOf(int id) const;
    UString lookup(int stringId) const;

    ArrayOfBasicListBoxItem m_items;
    UString m_title;
};

#endif
