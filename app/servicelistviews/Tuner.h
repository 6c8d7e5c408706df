// Tuner: the application tuner's views. It keeps 25 ready-built views, each filled by a view
// member rule: for each channel-list type 0 to 3 one of all its services and one per favourite
// list 0 to 4 (24 views), and one restricted to the services that can be watched without
// retuning. The current view is a favourite list's view while favourite mode is on and the
// channel-list type's view otherwise; the restricted view while no tuner is free for a change of
// multiplex and the tuner-status override is off.
//
// Used on the UI thread. The views live as long as the tuner: pointers handed out stay valid
// across rebuilds.
#ifndef APP_SERVICELISTVIEWS_TUNER_H
#define APP_SERVICELISTVIEWS_TUNER_H

#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/BuiltServiceListView.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/FilteredFavouriteViewMemberRule.h"
#include "app/servicelistviews/RestrictedViewMemberRule.h"

#include <memory>
#include <vector>

class AnyTunerManager;
class AnyTunerViewPreferences;

class Tuner : public AnyAppTuner {
public:
    enum : int { CHANNEL_LIST_TYPES = 4, FAVOURITE_LISTS = 5, VIEWS_PER_TYPE = FAVOURITE_LISTS + 1 };
    enum : int { NUMBER_OF_VIEWS = CHANNEL_LIST_TYPES * VIEWS_PER_TYPE + 1, RESTRICTED_VIEW = NUMBER_OF_VIEWS - 1 };

    // The views stay empty until initialiseViews or refreshViews.
    Tuner(AnyTunerManager& tuners, DemoServiceList& list, AnyTunerViewPreferences& preferences);
    ~Tuner() override;

    FilterServiceListView* getFilterView() override { return &m_filterView; }
    ServiceListView* getCurrentView() override { return m_current; }
    ServiceListView* getAllServicesView() override;
    DemoServiceList* getUIServiceList() override { return &m_list; }
    int getFavouriteList() const override;
    bool isFavouriteModeOn() const override;
    AppChannelListType getChannelListType() const override;

    void initialiseViews() override;
    void overrideTunerStatus(bool on) override;
    void setTunersFree(bool free) override;
    bool setFavouritesList(int list) override;
    bool setFavouriteMode(bool on) override;
    bool setChannelListType(AppChannelListType type) override;

    // Rebuilds the 25 views: the service list is walked in order and every rule asked about each
    // service (with its handle and simplified type).
    void refreshViews();
    // The view for a favourite mode, favourites list (0 to 4; ignored with the mode off), channel-
    // list type and tuner state: the restricted one when the tuners are not free and the override
    // is off. Null for a list or type out of range.
    BuiltServiceListView* getHandleToView(bool favouriteMode, int list, AppChannelListType type, bool tunersFree) override;

protected:
    AnyTunerManager& m_tuners;
    DemoServiceList& m_list;
    AnyTunerViewPreferences& m_preferences;

private:
    Tuner(const Tuner&) = delete;
    Tuner& operator=(const Tuner&) = delete;

    // The unrestricted view of a channel-list type and favourites list (-1: all favourites).
    BuiltServiceListView* view(AppChannelListType type, int list);
    // The number of favourites lists the viewer has: 5 with additional favourites, else 1.
    int favouriteLists() const;
    // Makes the view for the given choices current: the restricted one when it applies and holds
    // a service, else the unrestricted one.
    void makeCurrent(bool favouriteMode, int list, AppChannelListType type);
    // After a change of the tuner state or the override: the stored choices' view for it becomes
    // current when it holds a service.
    void followTunerState();

    std::vector<std::unique_ptr<FilteredFavouriteViewMemberRule>> m_favouriteRules;
    RestrictedViewMemberRule m_restrictedRule;
    std::vector<std::unique_ptr<BuiltServiceListView>> m_views;
    FilterServiceListView m_filterView;
    ServiceListView* m_current;
    bool m_tunersFree = true;
    bool m_override = false;
};

#endif
