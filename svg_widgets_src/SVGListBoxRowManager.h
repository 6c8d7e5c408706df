// SVGListBoxRowManager: the row windows of a list and the window they show over its items: the
// first visible item, how many rows are in use and which of them is selected. It owns the rows.
// Scrolling by less than the rows in use swaps row windows so that rows still showing an item
// keep their drawing and only rows coming into view are drawn again. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGLISTBOXROWMANAGER_H
#define SVG_WIDGETS_SRC_SVGLISTBOXROWMANAGER_H

#include <vector>

class SVGListBoxBase;
class SVGListBoxRow;

typedef std::vector<SVGListBoxRow*> ArrayOfSVGListBoxRowPtr;

class SVGListBoxRowManager {
public:
    explicit SVGListBoxRowManager(SVGListBoxBase& list);
    virtual ~SVGListBoxRowManager();

    void create();
    // Destroys and deletes every row.
    void destroy();
    // Appends the row hidden.
    void addRowItem(SVGListBoxRow* row);
    void reduceNumberOfRowsTo(unsigned n);
    void focusItem(unsigned item);
    void rotateRows(int delta);
    void updatePartial(unsigned first) { updateImpl(first, false); }
    void updateFull(unsigned first, unsigned total) {
        m_totalItems = total;
        updateImpl(first, true);
    }

    unsigned size() const { return m_rowsInUse; }
    unsigned getTotalNumberOfRows() const { return unsigned(m_rows.size()); }
    unsigned selectedRow() const { return m_selectedRow; }
    unsigned selectedItem() const { return m_firstVisible + m_selectedRow; }
    unsigned getFirstVisibleItem() const { return m_firstVisible; }
    void setFirstVisibleItem(unsigned first) { m_firstVisible = first; }
    unsigned getLastVisibleItem() const { return m_firstVisible + m_rowsInUse - 1; }
    unsigned totalItems() const { return m_totalItems; }
    SVGListBoxRow* getItemRow(unsigned item) const;
    SVGListBoxRow* getRowInternal(unsigned i) const { return m_rows[i]; }
    void hideRowsThatShouldBeHidden();
    void tagItem(int item, bool on);
    void setTaggedRow(int item, bool single, bool clear);

private:
    void updateImpl(unsigned first, bool full);
    void untagAll();

    SVGListBoxBase& m_list;
    unsigned m_totalItems;
    unsigned m_firstVisible;
    unsigned m_rowsInUse;
    unsigned m_selectedRow;
    bool m_singleTag;
    ArrayOfSVGListBoxRowPtr m_rows;
};

#endif
