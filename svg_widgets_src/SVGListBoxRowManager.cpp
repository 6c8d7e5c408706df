#include "svg_widgets_src/SVGListBoxRowManager.h"

#include "svg_widgets_src/SVGListBoxBase.h"
#include "svg_widgets_src/SVGListBoxRow.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

SVGListBoxRowManager::SVGListBoxRowManager(SVGListBoxBase& list)
    : m_list(list), m_totalItems(0), m_firstVisible(0), m_rowsInUse(0), m_selectedRow(0), m_singleTag(false) {}

SVGListBoxRowManager::~SVGListBoxRowManager() { destroy(); }

void SVGListBoxRowManager::create() {
    m_firstVisible = 0;
    m_rowsInUse = 0;
    m_selectedRow = 0;
}

void SVGListBoxRowManager::destroy() {
    ArrayOfSVGListBoxRowPtr rows;
    rows.swap(m_rows);
    for (SVGListBoxRow* row : rows) {
        // A row still created is taken out of its parent before it goes.
        if (row->isCreated()) row->destroy();
        delete row;
    }
    m_rowsInUse = 0;
    m_selectedRow = 0;
}

void SVGListBoxRowManager::addRowItem(SVGListBoxRow* row) {
    if (row == nullptr) return;
    m_rows.push_back(row);
    row->setVisible(false);
}

void SVGListBoxRowManager::reduceNumberOfRowsTo(unsigned n) {
    while (m_rows.size() > n) {
        SVGListBoxRow* row = m_rows.back();
        m_rows.pop_back();
        if (row->isCreated()) row->destroy();
        delete row;
    }
    m_rowsInUse = std::min(m_rowsInUse, unsigned(m_rows.size()));
    if (m_rowsInUse == 0) m_selectedRow = 0;
    else m_selectedRow = std::min(m_selectedRow, m_rowsInUse - 1);
}

void SVGListBoxRowManager::focusItem(unsigned item) {
    if (m_rowsInUse == 0) return;
    unsigned row = item - m_firstVisible;
    if (item < m_firstVisible || row >= m_rowsInUse || row == m_selectedRow) return;
    if (m_selectedRow < m_rows.size()) m_rows[m_selectedRow]->setFocus(false);
    m_rows[row]->setFocus(true);
    m_selectedRow = row;
}

void SVGListBoxRowManager::rotateRows(int delta) {
    int inUse = int(m_rowsInUse);
    if (delta == 0 || std::abs(delta) >= inUse) return;
    auto swapRows = [this](int a, int b) {
        SVGListBoxRow* first = m_rows[a];
        SVGListBoxRow* second = m_rows[b];
        IVRAPoint at = first->getWindowRect().topLeft();
        IVRAPoint other = second->getWindowRect().topLeft();
        std::swap(m_rows[a], m_rows[b]);
        first->setWindowPosition(other);
        second->setWindowPosition(at);
    };
    if (delta > 0) {
        for (int i = 0; i < inUse - delta; ++i) swapRows(i, i + delta);
    } else {
        for (int i = inUse - 1, steps = 0; steps < inUse + delta; --i, ++steps) swapRows(i, i + delta);
    }
}

void SVGListBoxRowManager::updateImpl(unsigned first, bool full) {
    unsigned rows = std::min(m_totalItems, unsigned(m_rows.size()));
    if (m_totalItems == rows) first = 0;
    else if (first > m_totalItems - rows) first = m_totalItems - rows;
    unsigned oldFirst = m_firstVisible, oldRows = m_rowsInUse;
    if (m_selectedRow < m_rows.size()) m_rows[m_selectedRow]->setFocus(false);
    if (!full) rotateRows(int(first) - int(oldFirst));
    for (unsigned i = 0; i < rows; ++i) {
        SVGListBoxRow* row = m_rows[i];
        unsigned item = first + i;
        if (oldRows < rows && !row->isVisible()) row->setVisible(true);
        bool wasVisible = oldRows > 0 && item >= oldFirst && item - oldFirst < oldRows;
        if (full || !wasVisible) m_list.drawRow(int(item), row);
    }
    for (unsigned i = rows; i < oldRows && i < m_rows.size(); ++i) {
        if (m_rows[i]->isVisible()) m_rows[i]->setVisible(false);
    }
    m_rowsInUse = rows;
    m_firstVisible = first;
    if (rows == 0) {
        m_selectedRow = 0;
        if (m_list.displayMessageIfListEmpty() && !m_rows.empty()) {
            if (m_list.gotFocus()) m_rows[0]->setFocus(true);
            m_rows[0]->setVisible(true);
            m_list.drawRowWithListEmptyMessage(m_rows[0]);
        }
        return;
    }
    m_selectedRow = std::min(m_selectedRow, rows - 1);
    if (m_list.gotFocus()) m_rows[m_selectedRow]->setFocus(true);
}

SVGListBoxRow* SVGListBoxRowManager::getItemRow(unsigned item) const {
    if (item < m_firstVisible || item - m_firstVisible >= m_rowsInUse) return nullptr;
    return m_rows[item - m_firstVisible];
}

void SVGListBoxRowManager::hideRowsThatShouldBeHidden() {
    bool keepFirst = m_totalItems == 0 && m_list.displayMessageIfListEmpty();
    for (unsigned i = m_rowsInUse; i < m_rows.size(); ++i) {
        if (i == 0 && keepFirst) continue;
        m_rows[i]->setVisible(false);
    }
}

void SVGListBoxRowManager::tagItem(int item, bool on) {
    if (item < 0) return;
    SVGListBoxRow* row = getItemRow(unsigned(item));
    if (row != nullptr) row->setTagged(on);
}

void SVGListBoxRowManager::untagAll() {
    for (SVGListBoxRow* row : m_rows) row->setTagged(false);
}

void SVGListBoxRowManager::setTaggedRow(int item, bool single, bool clear) {
    if (single) {
        m_singleTag = true;
        untagAll();
        if (item != -1) tagItem(item, true);
    } else if (m_singleTag && clear) {
        untagAll();
        tagItem(item, false);
        m_singleTag = false;
    } else {
        tagItem(item, true);
    }
}
