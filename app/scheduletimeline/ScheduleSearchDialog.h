// ScheduleSearchDialog: the full-screen guide search set-up (layout 99 "DialogScheduleSearch.svg",
// title 843 "Guide search", navigation code 8). Rows, each a label and a control moved together by
// "up"/"down" (both wrap): the channel set (current list, single channel, all, all TV, all
// radio), the channel (only for a single-channel search: "left"/"right" step through the view,
// digits type a channel number taken 2 s after the last digit or on "select", the nearest number
// a viewer may select), the first and the last day (today and the seven days after), genre or
// name, the genre (chosen in the genre pop-up on "select") or the name text (multi-tap letters on
// the digit keys), and "Start search...". Starting checks the days, the channel set and the text,
// then runs the results dialog with the criteria; its 1 (new search) brings the focus back to the
// first row, its 0 ends this dialog. The dialog always ends with 0. The view is not owned.
// UI thread only.
#ifndef APP_SCHEDULETIMELINE_SCHEDULESEARCHDIALOG_H
#define APP_SCHEDULETIMELINE_SCHEDULESEARCHDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "slx/core/GenreCode.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "ui_framework_src/UIGroup.h"
#include "utilities/UString.h"

class DemoApp;
class ServiceListView;
class UIKeyPressMessage;
class UITimerMessage;
class UserPreferences;
struct UITimerHandle;

class ScheduleSearchDialog : public SVGFullScreenDialog {
public:
    enum : int {
        NAVIGATION_CODE = 8,
        LAYOUT = 99,
        TITLE_STRING = 843,
        CHANNEL_TIMER_ID = 10,
        MULTITAP_TIMER_ID = 11,
        CHANNEL_WAIT_MS = 2000,
        MULTITAP_WAIT_MS = 2000,
        MATCH_LENGTH = 50,
        CHANNEL_NUMBER_LENGTH = 4,
    };
    // Item ids of the selection boxes.
    enum : int {
        SEARCH_CURRENT_LIST = 0,
        SEARCH_SINGLE_CHANNEL = 1,
        SEARCH_ALL = 2,
        SEARCH_ALL_TV = 3,
        SEARCH_ALL_RADIO = 4,
        SEARCH_BY_GENRE = 5,
        SEARCH_BY_NAME = 6,
    };
    // Prompts the start may show.
    enum : int {
        DAYS_PROMPT_STRING = 69,
        NO_CHANNELS_PROMPT_STRING = 150,
        NO_TEXT_PROMPT_STRING = 751,
    };

    ScheduleSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app, ServiceListView* view);
    // The same with preferences of the caller's (an application that was not started has none).
    ScheduleSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences, ServiceListView* view);
    ~ScheduleSearchDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;
    virtual void updateHelp();

    bool exit(const UIKeyPressMessage& key);
    bool matchingOnGenre() const;

    // For tests and the screens.
    int channelIndex() const { return m_channelIndex; }
    int typedChannelNumber() const { return m_typedNumber; }
    bool isNumberEntryShown() const { return m_numberEntry; }
    bool isChannelTimerRunning() const { return m_channelTimer != nullptr; }
    bool isMultiTapTimerRunning() const { return m_multiTapTimer != nullptr; }
    GenreCode chosenGenre() const { return m_genre; }
    const UString& matchText() const { return m_matchText; }
    SVGSelectionBox& searchBox() { return m_searchBox; }
    SVGSelectionBox& channelBox() { return m_channelBox; }
    SVGTextEntryBox& channelNumberBox() { return m_channelNumberBox; }
    SVGSelectionBox& fromBox() { return m_fromBox; }
    SVGSelectionBox& untilBox() { return m_untilBox; }
    SVGSelectionBox& searchByBox() { return m_searchByBox; }
    SVGTextEntryBox& matchOnBox() { return m_matchOnBox; }
    SVGButton& startButton() { return m_startButton; }
    UIGroup& labelGroup() { return m_labelGroup; }
    UIGroup& controlGroup() { return m_controlGroup; }

protected:
    // The steps that open other dialogs; tests stand in for them. The prompt runs modally with
    // one "OK" button; the genre menu answers the chosen genre (0 when cancelled); the results
    // dialog answers 0 (leave) or 1 (new search).
    virtual void runPrompt(int stringId);
    virtual GenreCode runGenreMenu();
    virtual int runResults(int channelSet, ServiceListView* view, int startChannel, int fromDay, int untilDay, int searchKind, GenreCode genre,
                           UString* text);
    // The view a channel set searches (null when the application has none).
    virtual ServiceListView* viewForChannelSet(int channelSet);
    // Whether the viewer may select the service at a view position by its number.
    virtual bool isNumericallySelectable(int viewIndex);

private:
    void setNavigation();
    void setServiceName();
    void updateSearchCriteria();
    void completeChannelNumber();
    void leaveNumberEntry();
    void startSearch();
    void stopChannelTimer();
    void stopMultiTapTimer();
    bool onUpDown(const UIKeyPressMessage& key);
    bool onLeftRight(const UIKeyPressMessage& key);
    bool onSelect();
    bool onDigit(const UIKeyPressMessage& key);
    bool onChannelTimer(const UITimerMessage& timer);
    bool onMultiTapTimer(const UITimerMessage& timer);
    void giveKey(UIMessageTarget& target, int keyId);
    void makeLabel(SVGTextBox& label, const char* place, int windowId, int stringId);
    void makeSelectionBox(SVGSelectionBox& box, const char* place, int windowId);

    SVGTextBox m_searchLabel;
    SVGTextBox m_channelLabel;
    SVGTextBox m_fromLabel;
    SVGTextBox m_untilLabel;
    SVGTextBox m_searchByLabel;
    SVGTextBox m_matchOnLabel;
    SVGButton m_startButton;
    SVGSelectionBox m_searchBox;
    SVGSelectionBox m_channelBox;
    SVGTextEntryBox m_channelNumberBox;
    SVGSelectionBox m_fromBox;
    SVGSelectionBox m_untilBox;
    SVGSelectionBox m_searchByBox;
    SVGTextEntryBox m_matchOnBox;
    UIGroup m_labelGroup;
    UIGroup m_controlGroup;
    ServiceListView* m_view;
    DemoApp& m_app;
    int m_channelIndex = -1;
    int m_typedNumber = 0;
    UITimerHandle* m_channelTimer = nullptr;
    UITimerHandle* m_multiTapTimer = nullptr;
    GenreCode m_genre = GENRE_UNCLASSIFIED;
    UString m_matchText;
    int m_lastMultiTapKey = 0;
    bool m_numberEntry = false;
};

#endif
