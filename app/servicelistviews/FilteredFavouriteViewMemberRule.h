// FilteredFavouriteViewMemberRule: the services of one channel-list type (0 all, 1 television,
// 2 radio, 3 everything else), optionally only the members of one favourite list.
#ifndef APP_SERVICELISTVIEWS_FILTEREDFAVOURITEVIEWMEMBERRULE_H
#define APP_SERVICELISTVIEWS_FILTEREDFAVOURITEVIEWMEMBERRULE_H

#include "app/servicelistviews/AppChannelListType.h"
#include "app/servicelistviews/ViewMemberRule.h"

class DemoServiceList;

class FilteredFavouriteViewMemberRule : public ViewMemberRule {
public:
    // favouriteList 0 to 4, or -1 for no favourite restriction.
    FilteredFavouriteViewMemberRule(int favouriteList, DemoServiceList* list, AppChannelListType type)
        : m_favouriteList(favouriteList), m_list(list), m_type(type) {}
    virtual ~FilteredFavouriteViewMemberRule() {}

    bool isServiceInView(int service, int handle, ServiceType type) override;

private:
    int m_favouriteList;
    DemoServiceList* m_list;
    AppChannelListType m_type;
};

#endif
