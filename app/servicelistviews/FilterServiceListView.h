// FilterServiceListView: the view the channel list, the favourite editor and the guide narrow
// with a filter (ServiceListFilterType): kind of service, scrambling, first letter and favourite
// list; optionally sorted by name. Setting a filter does not rebuild the view: refresh does.
#ifndef APP_SERVICELISTVIEWS_FILTERSERVICELISTVIEW_H
#define APP_SERVICELISTVIEWS_FILTERSERVICELISTVIEW_H

#include "app/servicelistviews/ServiceListFilterType.h"
#include "app/servicelistviews/ServiceListView.h"

class FilterServiceListView : public ServiceListView {
public:
    explicit FilterServiceListView(DemoServiceList& list) : ServiceListView(list) {}

    const ServiceListFilterType& getFilter() const { return m_filter; }
    void setFilter(const ServiceListFilterType& filter) { m_filter = filter; }
    // Tests every service of the service list in list order; with sort order 1 the result is
    // then sorted by name (equal names keep list order).
    void refresh();
    // A service is in the view when it is visible and passes every test of the filter.
    bool isServiceInView(int serviceIndex) const;

private:
    ServiceListFilterType m_filter;
};

#endif
