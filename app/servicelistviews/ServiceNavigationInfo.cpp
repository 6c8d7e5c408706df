/*
 * Plain state for one tuner, changed by selections, authorisations and list removals. The
 * requested and previous services move together only in notifyServiceSelected; the setters change
 * one alone.
 */
#include "app/servicelistviews/ServiceNavigationInfo.h"

void ServiceNavigationInfo::initialise(int requested, int previous, int tuner) {
    m_tuner = tuner;
    m_requested = requested;
    m_previous = previous;
    m_lastAuthorised = requested;
    m_eventAuthorised = false;
    m_selected = false;
}

void ServiceNavigationInfo::copyDetails(const ServiceNavigationInfo& other) {
    m_requested = other.m_requested;
    m_previous = other.m_previous;
    m_lastAuthorised = other.m_lastAuthorised;
    m_eventAuthorised = other.m_eventAuthorised;
    m_selected = other.m_selected;
}

void ServiceNavigationInfo::setLastAuthorisedUIService(int service, bool eventAuthorised) {
    m_lastAuthorised = service;
    m_eventAuthorised = eventAuthorised;
}

void ServiceNavigationInfo::notifyServiceSelected(int service) {
    // Selecting 7 after 3 makes 3 the previous service. Being told of 7 again keeps 3, so repeated
    // notifications are harmless.
    if (m_requested != -1 && m_requested != service) m_previous = m_requested;
    m_requested = service;
    m_selected = true;
}

void ServiceNavigationInfo::notifyServiceRemoved(int service) {
    if (service < 0) return;
    // Must come before the shift below, which turns the matching index into -1.
    if (m_requested == service) m_selected = false;
    m_requested = indexAfterRemoval(m_requested, service);
    m_previous = indexAfterRemoval(m_previous, service);
    m_lastAuthorised = indexAfterRemoval(m_lastAuthorised, service);
}

// After removing 4, index 4 gives -1, 6 gives 5 and 2 stays 2.
int ServiceNavigationInfo::indexAfterRemoval(int index, int removed) {
    if (index == removed) return -1;
    return index > removed ? index - 1 : index;
}
