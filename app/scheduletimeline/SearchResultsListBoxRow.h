// SearchResultsListBoxRow: one match in the search results list (items layout 239
// "SearchResultsListRowItems.svg"): the programme's name ("text1"), its day and times ("text2":
// "Today" or the short weekday of the local start, then "hh:mm - hh:mm" local), the service
// name ("text3") and the small record mark ("iconRecord", image 50) when a recording or reminder
// is set. The text boxes take the row's state with it. UI thread only.
#ifndef APP_SCHEDULETIMELINE_SEARCHRESULTSLISTBOXROW_H
#define APP_SCHEDULETIMELINE_SEARCHRESULTSLISTBOXROW_H

#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGListBoxRow.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"

class SearchResultsListBoxRow : public SVGListBoxRow {
public:
    enum : int { ITEMS_LAYOUT = 239, RECORD_IMAGE = 50, TODAY_STRING = 700 };

    SearchResultsListBoxRow(UIFramework& framework, SVGContext& context);
    ~SearchResultsListBoxRow() override;

    void setFocus(bool focus) override;
    void setActive(bool active) override;
    void renderItems() override;

    void setName(const UString& name);
    // Start and end in UTC; written with the local times of now, start and end.
    void setTimes(const DateTime& start, const DateTime& end);
    void setService(const UString& service);
    void setRecordIcon(bool shown);

    // The times text of a match seen at a local "now" (all three local): "Today" when the start's
    // day of the month is now's, else the start's short weekday; then "hh:mm - hh:mm".
    static UString timesText(UIFramework& framework, const DateTime& localNow, const DateTime& localStart, const DateTime& localEnd);

    SVGTextBox& nameText() { return m_name; }
    SVGTextBox& timesBox() { return m_times; }
    SVGTextBox& serviceText() { return m_service; }
    bool recordIconShown() const;

private:
    void placeText(SVGTextBox& box, const char* rectangle);

    SVGTextBox m_name;
    SVGTextBox m_times;
    SVGTextBox m_service;
    SVGImage m_recordIcon;
    bool m_recordOn = false;
};

#endif
