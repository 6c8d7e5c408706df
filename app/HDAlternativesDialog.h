// HDAlternativesDialog: the full-screen list of the HD simulcasts of one programme (layout 76
// "DialogHDAlternatives.svg"): the programme's title, time and synopsis above a list whose rows
// show each alternative's channel name, its day and time ("Now", "Today", "Tomorrow" by the
// local date, else the local date) and marks for a series episode and a booked recording.
// "up"/"down" move by one, "program_up"/"program_down" by a page; "select" tunes to the
// alternative and ends with 1; "record" opens its recording options when recording is enabled;
// "blue", "menu", "previous", "back" end with 0. The programme and the list belong to the opener,
// which keeps them alive while the dialog runs. UI thread only.
#ifndef APP_HDALTERNATIVESDIALOG_H
#define APP_HDALTERNATIVESDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"
#include "utilities/DateTime.h"

#include <functional>
#include <vector>

class DemoApp;
class SVGButton;
class SVGImage;
class ServiceEvent;
class ServiceEventList;
class UIKeyPressMessage;
class UserPreferences;

typedef std::vector<SVGButton*> VectorOfSVGButtonPtr;
typedef std::vector<SVGTextBox*> VectorOfSVGTextBoxPtr;
typedef std::vector<SVGImage*> VectorOfSVGImagePtr;

class HDAlternativesDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 76,
        BUTTON_FOCUSED_ACTIVE = 215,
        BUTTON_FOCUSED_INACTIVE = 216,
        BUTTON_UNFOCUSED_ACTIVE = 217,
        BUTTON_UNFOCUSED_INACTIVE = 218,
        TEXT_LAYOUT = 5,
        SERIES_IMAGE = 248,
        RECORD_IMAGE = 50,
        TITLE_STRING = 595,
        CHANNEL_STRING = 482,
        START_STRING = 736,
        NOW_STRING = 857,
        TODAY_STRING = 700,
        TOMORROW_STRING = 267,
        NO_OPTIONS_STRING = 546,
        WATCH_STRING = 1152,
        SELECT_CHANNEL_STRING = 450,
        RECORD_STRING = 148,
        EXIT_SCREEN_STRING = 1018,
        OK_IMAGE = 24,
        RECORD_BUTTON_IMAGE = 134,
        BLUE_IMAGE = 70,
    };

    HDAlternativesDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                         const ServiceEvent& programme, const ServiceEventList& alternatives);
    ~HDAlternativesDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;
    void createComponents() override;
    void updateHelp();

    void createTextBox(SVGTextBox& box, const UString& name, bool wrap, bool ellipsis, int lines);
    void createScrollbar(SVGScrollBar& bar, const UString& name);
    void createListBox(const UString& list, const UString& row, const UString& name, const UString& time,
                       const UString& series, const UString& record);

    void updateContents();
    void clearAllRows();
    void updateSynopsis();
    void updateAlternatives();
    void setSelectedIndex(int index);
    // False without a selected alternative.
    bool getSelectedEvent(ServiceEvent& event);
    bool selectedEventIsNow();
    void setRow(int row, int index);
    void setRowData(int row, bool visible, const UString& name, UString time, bool series, bool recorded);
    // "hh:mm-hh:mm" of the local start and end.
    UString getEventDuration(const ServiceEvent& event);
    // "Now", "Today", "Tomorrow" or the local start date "dd/mm/yyyy".
    UString getEventStartDate(const ServiceEvent& event);
    // The word for a start on a local date seen from a local "now": "Now" (on air) or "Today" on
    // the same date, "Tomorrow" on the next (across month and year ends); 0 for any other date.
    static int relativeDayStringId(const DateTime& localNow, const DateTime& localStart, bool onAir);
    // Whether an alternative is booked for recording; without a check (a receiver without a
    // booking system) nothing is.
    void setRecordedCheck(std::function<bool(const ServiceEvent&)> check) { m_recordedCheck = std::move(check); }

    bool onUpKeypress(const UIKeyPressMessage& key);
    bool onDownKeypress(const UIKeyPressMessage& key);
    bool onPageUpKeypress(const UIKeyPressMessage& key);
    bool onPageDownKeypress(const UIKeyPressMessage& key);
    bool onSelectKeypress(const UIKeyPressMessage& key);
    bool onRecordKeypress(const UIKeyPressMessage& key);
    bool onExit(const UIKeyPressMessage& key);

    int rowCount() const { return m_rowCount; }
    int selectedIndex() const { return m_selectedIndex; }
    const VectorOfSVGButtonPtr& rowButtons() const { return m_buttons; }
    const VectorOfSVGTextBoxPtr& nameTexts() const { return m_names; }
    const VectorOfSVGTextBoxPtr& timeTexts() const { return m_times; }
    const VectorOfSVGImagePtr& seriesIcons() const { return m_series; }
    const VectorOfSVGImagePtr& recordIcons() const { return m_records; }
    SVGTextBox& synopsisTitle() { return m_synopsisTitle; }
    SVGTextBox& synopsisText() { return m_synopsisText; }

private:
    int numberOfAlternatives() const;
    const ServiceEvent* alternative(int index) const;
    void moveSelection(int index);
    // The alternative's service handle; false when no service carries it.
    bool serviceHandleOf(const ServiceEvent& event, int& handle);
    UString lookupString(int id);

    DemoApp& m_app;
    int m_rowCount = 0;
    int m_selectedIndex = 0;
    const ServiceEvent* m_programme;
    const ServiceEventList* m_alternatives;
    SVGTextBox m_synopsisTitle;
    SVGTextBox m_synopsisText;
    SVGTextBox m_channelHeading;
    SVGTextBox m_startHeading;
    SVGScrollBar m_scrollBar;
    UIGroup m_buttonGroup;
    UIGroup m_nameGroup;
    UIGroup m_timeGroup;
    UIGroup m_seriesGroup;
    UIGroup m_recordGroup;
    VectorOfSVGButtonPtr m_buttons;
    VectorOfSVGTextBoxPtr m_names;
    VectorOfSVGTextBoxPtr m_times;
    VectorOfSVGImagePtr m_series;
    VectorOfSVGImagePtr m_records;
    std::function<bool(const ServiceEvent&)> m_recordedCheck;
};

#endif
