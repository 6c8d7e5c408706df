/*
 * Converts between view positions and service-list indexes by way of m_indexes, where the entry at
 * a position is the service's index in the list. Lookups by position go through
 * getUIServiceListIndex, whose -1 outside the view is passed on to the service list. Stepping and
 * removal work on the same vector.
 */
#include "app/servicelistviews/ServiceListView.h"

#include "app/servicelistviews/DemoServiceList.h"

int ServiceListView::getServiceHandle(int viewIndex) const { return m_list.handle(getUIServiceListIndex(viewIndex)); }

int ServiceListView::serviceRsn(int viewIndex) const { return m_list.rsn(getUIServiceListIndex(viewIndex)); }

UString ServiceListView::serviceName(int viewIndex) const { return m_list.name(getUIServiceListIndex(viewIndex)); }

int ServiceListView::getViewIndex(int serviceIndex) const {
    if (serviceIndex < 0) return -1;
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        if (m_indexes[i] == serviceIndex) return static_cast<int>(i);
    }
    return -1;
}

int ServiceListView::getUIServiceListIndex(int viewIndex) const {
    return viewIndex >= 0 && viewIndex < size() ? m_indexes[static_cast<size_t>(viewIndex)] : -1;
}

// Searches in view order, so the match need not be the nearest index: in a view holding 9, 4, 6,
// asking for 4 gives position 0.
int ServiceListView::getNextServiceInViewWithUIService(int serviceIndex) const {
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        if (m_indexes[i] >= serviceIndex) return static_cast<int>(i);
    }
    return -1;
}

int ServiceListView::getNextVisibleService(int viewIndex) const {
    const int n = size();
    // Starting at -1 makes the first step land on position 0. At most n steps are taken, so the
    // starting position is tried last and a view without visible services ends the loop.
    int position = viewIndex >= 0 && viewIndex < n ? viewIndex : -1;
    for (int step = 0; step < n; ++step) {
        position = position + 1 < n ? position + 1 : 0;
        if (m_list.visible(m_indexes[static_cast<size_t>(position)])) return position;
    }
    return -1;
}

int ServiceListView::getPreviousVisibleService(int viewIndex) const {
    const int n = size();
    int position = viewIndex >= 0 && viewIndex < n ? viewIndex : n;
    for (int step = 0; step < n; ++step) {
        position = position > 0 ? position - 1 : n - 1;
        if (m_list.visible(m_indexes[static_cast<size_t>(position)])) return position;
    }
    return -1;
}

void ServiceListView::removeViewIndex(int viewIndex) {
    const int removed = getUIServiceListIndex(viewIndex);
    if (removed < 0) return;
    m_indexes.erase(m_indexes.begin() + viewIndex);
    for (int& index : m_indexes) {
        if (index > removed) --index;
    }
    // Removing position 1 from 2, 5, 7 leaves 2, 6, and a last selection of 2 becomes 1. A
    // selection on the removed position stays and now names the entry that followed.
    if (m_lastSelected > viewIndex) --m_lastSelected;
    keepLastSelectedInView();
}

void ServiceListView::keepLastSelectedInView() {
    if (m_indexes.empty()) {
        m_lastSelected = -1;
    } else if (m_lastSelected < 0 || m_lastSelected >= size()) {
        m_lastSelected = 0;
    }
}
