/*
 * Keeps one flag per service, at the service's index in the list, sized from the list when the
 * object is made. Tagging, untagging and queries ignore indexes out of range.
 */
#include "app/servicelistviews/TaggedServiceSelection.h"

#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"

TaggedServiceSelection::TaggedServiceSelection(DemoServiceList& serviceList, ServiceListView* view)
    : m_serviceList(serviceList), m_view(view), m_tags(size_t(serviceList.size() > 0 ? serviceList.size() : 0), false) {}

void TaggedServiceSelection::tagService(int service) {
    if (inRange(service)) m_tags[size_t(service)] = true;
}

void TaggedServiceSelection::untagService(int service) {
    if (inRange(service)) m_tags[size_t(service)] = false;
}

void TaggedServiceSelection::tagAllServicesInView() {
    // Old tags go first, so services outside the view end up untagged; with a null view nothing
    // stays tagged.
    untagAllServices();
    if (m_view == nullptr) return;
    for (int position = 0; position < m_view->size(); ++position) tagService(m_view->getUIServiceListIndex(position));
}

void TaggedServiceSelection::untagAllServices() { m_tags.assign(m_tags.size(), false); }

bool TaggedServiceSelection::isServiceTagged(int service) const { return inRange(service) && m_tags[size_t(service)]; }

bool TaggedServiceSelection::areAnyServicesTagged() const { return numberOfTaggedServices() > 0; }

int TaggedServiceSelection::numberOfTaggedServices() const {
    int count = 0;
    for (bool tagged : m_tags) count += tagged ? 1 : 0;
    return count;
}

// Erasing the flag moves the later ones down, as the list's indexes do: after deleting 3, the tag
// of service 5 is found at 4.
void TaggedServiceSelection::deleteIndex(int service) {
    if (inRange(service)) m_tags.erase(m_tags.begin() + service);
}
