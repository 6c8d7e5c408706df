/*
 * Presents the search dialog's matches as list rows. The match array is held by reference, so it
 * must outlive the list, and its current size and contents are read at each call. makeRow builds
 * the rows and drawRow writes one match into one of them.
 */
#include "app/scheduletimeline/SearchResultsListBox.h"

#include "app/scheduletimeline/SearchResultsListBoxRow.h"

SearchResultsListBox::SearchResultsListBox(UIFramework& framework, SVGContext& context, ArrayOfSearchedEventPtr& results)
    : SVGListBoxBase(framework, context, false), m_results(results) {
    setRowItemsSVGName(SearchResultsListBoxRow::ITEMS_LAYOUT);
}

void SearchResultsListBox::drawRow(int item, SVGListBoxRow* row) {
    if (item < 0 || item >= totalNumberOfItems() || row == nullptr) return;
    const SearchedEvent& match = *m_results[size_t(item)];
    // The cast is unchecked, so drawRow and makeRow must keep to the same row class.
    SearchResultsListBoxRow* resultRow = static_cast<SearchResultsListBoxRow*>(row);
    resultRow->setName(match.name);
    resultRow->setTimes(match.start, match.end);
    resultRow->setService(match.serviceName);
    resultRow->setRecordIcon(match.scheduled);
}

SVGListBoxRow* SearchResultsListBox::makeRow(const IVRARect& rect) {
    SearchResultsListBoxRow* row = new SearchResultsListBoxRow(m_framework, m_context);
    // Hands the row and text layouts of the states numbered 0 to 3 on to the row before it is
    // created.
    for (int s = 0; s < 4; ++s) {
        WIDGET_STATE state = WIDGET_STATE(s);
        row->setSVGName(state, getRowSVGName(state));
        row->setTextSVGName(state, getRowTextSVGName(state));
    }
    row->create(rect, this);
    return row;
}
