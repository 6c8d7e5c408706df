// TaggedServiceSelection: the tag marks of a list editor: one flag per service of the application
// service list (indexed by service-list index), all clear at construction. The view given is the
// one whose services "tag all" marks. Indexes outside the list are ignored (and never tagged).
// UI thread only.
#ifndef APP_SERVICELISTVIEWS_TAGGEDSERVICESELECTION_H
#define APP_SERVICELISTVIEWS_TAGGEDSERVICESELECTION_H

#include <vector>

class DemoServiceList;
class ServiceListView;

class TaggedServiceSelection {
public:
    TaggedServiceSelection(DemoServiceList& serviceList, ServiceListView* view);

    void setView(ServiceListView* view) { m_view = view; }
    void tagService(int service);
    void untagService(int service);
    // Exactly the services of the view end up tagged.
    void tagAllServicesInView();
    void untagAllServices();
    bool isServiceTagged(int service) const;
    bool areAnyServicesTagged() const;
    int numberOfTaggedServices() const;
    // The service left the list: its flag goes, the flags of later services move down by one.
    void deleteIndex(int service);
    int size() const { return int(m_tags.size()); }

private:
    bool inRange(int service) const { return service >= 0 && service < int(m_tags.size()); }

    DemoServiceList& m_serviceList;
    ServiceListView* m_view;
    std::vector<bool> m_tags;
};

#endif
