// AnyAppTuner: the application tuner as the menus, the guide and the tuner manager ask it: the
// current view (through which channel up, channel down and number entry move), the view of all
// services, the shared filter view of the channel list and guide, and the viewer's favourite
// mode, favourites list and channel-list type.
//
// Used on the UI thread.
#ifndef APP_SERVICELISTVIEWS_ANYAPPTUNER_H
#define APP_SERVICELISTVIEWS_ANYAPPTUNER_H

#include "app/servicelistviews/AppChannelListType.h"

class DemoServiceList;
class FilterServiceListView;
class ServiceListView;

class AnyAppTuner {
public:
    virtual ~AnyAppTuner() {}

    virtual FilterServiceListView* getFilterView() = 0;
    virtual ServiceListView* getCurrentView() = 0;
    virtual ServiceListView* getAllServicesView() = 0;
    virtual DemoServiceList* getUIServiceList() = 0;
    // The favourites list (0 to 4; 0 unless five lists are offered), whether favourite mode is on,
    // the channel-list type: as stored in the preferences.
    virtual int getFavouriteList() const = 0;
    virtual bool isFavouriteModeOn() const = 0;
    virtual AppChannelListType getChannelListType() const = 0;

    // Rebuilds every view from the service list and selects the current view again.
    virtual void initialiseViews() = 0;
    // While on, the unrestricted views are used even when no tuner is free.
    virtual void overrideTunerStatus(bool on) = 0;
    // Records whether a tuner is free to change multiplex; the matching view becomes current
    // when it holds a service.
    virtual void setTunersFree(bool free) = 0;

    // Each takes the view that would result; when it holds at least one service, stores the value
    // in the preferences, makes the view current and answers true; otherwise changes nothing.
    virtual bool setFavouritesList(int list) = 0;
    virtual bool setFavouriteMode(bool on) = 0;
    virtual bool setChannelListType(AppChannelListType type) = 0;

    // The view of a favourite mode, favourites list, channel-list type and tuner state (the
    // guide search's TV and radio sets); null when the tuner keeps no such view.
    virtual ServiceListView* getHandleToView(bool, int, AppChannelListType, bool) { return nullptr; }
};

#endif
