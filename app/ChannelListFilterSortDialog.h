// ChannelListFilterSortDialog: the small modal dialog (blue key) that narrows a filtered service
// list view by kind of service, scrambling, first letter and favourite list (layout 65
// "DialogChannelListFilterSort.svg"; the guide sets 72 before running it). Every change is applied
// at once: the observer is told "will change", the view gets the filter and is rebuilt, then the
// observer is told "has changed". Up and down only move the focus; the focused row is remembered
// in the view's filter for the next opening. "red" resets the filter. doModal answers 0, or 1 after
// a change when the dialog closes on change. UI thread only.
#ifndef APP_CHANNELLISTFILTERSORTDIALOG_H
#define APP_CHANNELLISTFILTERSORTDIALOG_H

#include "app/servicelistviews/ServiceListFilterType.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

class AnyFilterSortDialogObserver;
class DemoApp;
class FilterServiceListView;
class UserPreferences;

class ChannelListFilterSortDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 65, GUIDE_LAYOUT = 72, TITLE_STRING = 440 };
    enum : int { ROW_TV_RADIO = 0, ROW_FREE_CAS = 1, ROW_LETTER = 2, ROW_FAVOURITES = 3, ROWS = 4 };

    ChannelListFilterSortDialog(UIFramework& framework, SVGContext& context, DemoApp& app, FilterServiceListView* view,
                                AnyFilterSortDialogObserver& observer, bool favouritesAllowed, bool closeOnChange);
    // The same with the preferences alone (no application at hand).
    ChannelListFilterSortDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, FilterServiceListView* view,
                                AnyFilterSortDialogObserver& observer, bool favouritesAllowed, bool closeOnChange);
    ~ChannelListFilterSortDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;

    // The filter as last applied.
    const ServiceListFilterType& filter() const { return m_filter; }
    bool hasFavouritesRow() const { return m_favouritesRow; }
    // The row that has the focus.
    int focusedRow() const;
    // The box of a row (null for a row that does not exist).
    SVGSelectionBox* rowBox(int row);

private:
    void initialiseFields();
    void updateObserver();
    void updateFilterTVRadio();
    void updateFilterFreeCAS();
    void updateFilterLetter();
    void updateFilterFavourites();
    void updateSort();
    void onUpDownPress(const UIKeyPressMessage& key);
    void onRightLeftPress(const UIKeyPressMessage& key);
    void onDigitPress(int key);
    void onRedKeyPress();
    void onSelectKey();
    void prevDialog();
    void exitDialog(int key);
    void makeLabel(SVGTextBox& label, int row, const char* place, int stringId);
    void makeBox(SVGSelectionBox& box, int row, const char* place);
    bool conditionallyQuitAndIgnoreMessage();
    int rowCount() const { return m_favouritesRow ? ROWS : ROWS - 1; }

    DemoApp* m_app;
    UserPreferences& m_preferences;
    AnyFilterSortDialogObserver& m_observer;
    FilterServiceListView* m_view;
    ServiceListFilterType m_filter;
    bool m_favouriteFilterEnabled;
    bool m_fiveLists;
    bool m_favouritesRow;
    bool m_closeOnChange;
    SVGTextBox m_title;
    SVGTextBox m_tvRadioLabel;
    SVGTextBox m_freeCasLabel;
    SVGTextBox m_letterLabel;
    SVGTextBox m_favouritesLabel;
    SVGSelectionBox m_tvRadioBox;
    SVGSelectionBox m_freeCasBox;
    SVGSelectionBox m_letterBox;
    SVGSelectionBox m_favouritesBox;
    UIGroup m_labelGroup;
    UIGroup m_boxGroup;
};

#endif
