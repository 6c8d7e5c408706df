// FavouriteSelectionDialog: the favourite list editor (navigation code 44), a full-screen list
// of the services of its own filtered view (layout 195 "DialogChannelList.svg") with one mark per
// favourite list. "select" adds the highlighted service to the list being edited, or takes it
// out (with tagged services: all of them, then the tags go); "yellow" tags or untags the
// highlighted service; "left"/"right" (with five lists) or the digits 1 to 5 choose the list
// being edited; "blue" opens the filter dialog with this editor's list box as observer (the
// favourites row is shown but fixed). Memberships change the application's service list at once;
// the list is written to persistent storage once, on leaving, when something changed. Leaving
// keys are those of every full-screen menu. UI thread only.
#ifndef APP_FAVOURITESELECTIONDIALOG_H
#define APP_FAVOURITESELECTIONDIALOG_H

#include "app/ChannelNameAndFavsListBox.h"
#include "app/SVGFullScreenDialog.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/TaggedServiceSelection.h"

class DemoApp;
class DemoServiceList;
class UserPreferences;

class FavouriteSelectionDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 195, NAVIGATION_CODE = 44 };

    enum : int { TITLE_STRING = 35, LIST_BOX_ID = 1 };

    FavouriteSelectionDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    // The same over the preferences and a service list of the owner's choice.
    FavouriteSelectionDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& list);
    ~FavouriteSelectionDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void createComponents() override;
    void destroy() override;
    // The list drawn inactive while a nested dialog (the filter) runs over it.
    void setWidgetActiveState(bool active) override;

    // The list being edited (0 to the number of lists - 1).
    int editedList() const { return m_list; }
    int favouriteLists() const { return m_lists; }
    bool hasChanged() const { return m_changed; }
    ChannelNameAndFavsListBox& listBox() { return m_listBox; }
    FilterServiceListView& view() { return m_view; }
    TaggedServiceSelection& tags() { return m_tags; }

private:
    bool onKey(int key);
    void toggleMembership();
    void toggleTag();
    void chooseList(int list);
    void openFilter();
    // Writes the service list when something changed since the last write.
    void saveChanges();

public:
    // Writes of the service list made by this editor.
    int writes() const { return m_writes; }

private:
    int highlightedService() const;

    void showTitle();
    void showHelp();

    UserPreferences& m_preferences;
    DemoServiceList& m_services;
    int m_lists;
    int m_list = 0;
    bool m_changed = false;
    int m_writes = 0;
    FilterServiceListView m_view;
    TaggedServiceSelection m_tags;
    ChannelNameAndFavsListBox m_listBox;
};

#endif
