// ServiceListView: an ordered view of the application's service list. List boxes, filters and
// channel stepping work with view indexes (0 to size() - 1); the service list, locks and the
// tuner manager with service-list indexes; the view converts between them (-1 when there is none).
// The view keeps the last position selected in it.
//
// Used on the UI thread. The view holds service-list indexes: its owner rebuilds it when the
// list changes (or, for a single removal, calls removeViewIndex).
#ifndef APP_SERVICELISTVIEWS_SERVICELISTVIEW_H
#define APP_SERVICELISTVIEWS_SERVICELISTVIEW_H

#include "utilities/UString.h"

#include <vector>

class DemoServiceList;

class ServiceListView {
public:
    explicit ServiceListView(DemoServiceList& list) : m_list(list) {}
    virtual ~ServiceListView() {}

    int size() const { return static_cast<int>(m_indexes.size()); }
    bool isEmpty() const { return m_indexes.empty(); }
    // The service handle, channel number and name of a view position; -1, -1 and an empty name
    // outside the view.
    int getServiceHandle(int viewIndex) const;
    int serviceHandle(int viewIndex) const { return getServiceHandle(viewIndex); }
    int serviceRsn(int viewIndex) const;
    UString serviceName(int viewIndex) const;
    // The view position of a service-list index; -1 when the service is not in the view.
    int getViewIndex(int serviceIndex) const;
    // The service-list index of a view position; -1 outside the view.
    int getUIServiceListIndex(int viewIndex) const;
    // The first view position whose service-list index is at or after serviceIndex; -1 when none.
    int getNextServiceInViewWithUIService(int serviceIndex) const;

    // Channel up and down: the next / previous position after / before a view position whose
    // service is visible, wrapping round at both ends; a position outside the view counts as
    // just before the first (next) or just after the last (previous). -1 when no service of the
    // view is visible. The position itself is the answer when it is the only visible one.
    int getNextVisibleService(int viewIndex) const;
    int getPreviousVisibleService(int viewIndex) const;

    int getLastSelected() const { return m_lastSelected; }
    void setLastSelected(int viewIndex) { m_lastSelected = viewIndex; }

    // After the service at a view position left the service list: drops the entry and lowers
    // every higher service-list index by one. Nothing for a position outside the view.
    void removeViewIndex(int viewIndex);

    DemoServiceList& serviceList() const { return m_list; }

protected:
    // The last selected position is kept inside the view (0 when it fell outside a non-empty
    // view, -1 for an empty one), once the view has been rebuilt.
    void keepLastSelectedInView();

    DemoServiceList& m_list;
    std::vector<int> m_indexes;
    int m_lastSelected = -1;

private:
    ServiceListView(const ServiceListView&) = delete;
    ServiceListView& operator=(const ServiceListView&) = delete;
};

#endif
