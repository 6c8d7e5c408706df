// BuiltServiceListView: a view its owner fills service by service (the application tuner's
// ready-built views, one per view member rule).
#ifndef APP_SERVICELISTVIEWS_BUILTSERVICELISTVIEW_H
#define APP_SERVICELISTVIEWS_BUILTSERVICELISTVIEW_H

#include "app/servicelistviews/ServiceListView.h"

class BuiltServiceListView : public ServiceListView {
public:
    explicit BuiltServiceListView(DemoServiceList& list) : ServiceListView(list) {}

    // Empties the view; the last selected position is kept for the rebuild that follows.
    void clear() { m_indexes.clear(); }
    // Appends a service-list index (ignored when negative).
    void appendService(int serviceIndex);
    // Orders the view by service-list index and keeps the last selected position inside it.
    void sortView();
};

#endif
