// SearchResultsListBox: the list of a programme guide search's matches over the results dialog's
// array (not owned): one SearchResultsListBoxRow per match. UI thread only.
#ifndef APP_SCHEDULETIMELINE_SEARCHRESULTSLISTBOX_H
#define APP_SCHEDULETIMELINE_SEARCHRESULTSLISTBOX_H

#include "app/scheduletimeline/SearchedEvent.h"
#include "svg_widgets_src/SVGListBoxBase.h"

class SearchResultsListBox : public SVGListBoxBase {
public:
    SearchResultsListBox(UIFramework& framework, SVGContext& context, ArrayOfSearchedEventPtr& results);
    ~SearchResultsListBox() override {}

    void drawRow(int item, SVGListBoxRow* row) override;
    int totalNumberOfItems() const override { return static_cast<int>(m_results.size()); }
    SVGListBoxRow* makeRow(const IVRARect& rect) override;

private:
    ArrayOfSearchedEventPtr& m_results;
};

#endif
