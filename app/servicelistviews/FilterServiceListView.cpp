/*
 * Rebuilds a view by testing each service of the list against the current filter, then sorts by
 * name if asked. The view holds service-list indexes, so it goes stale when the list changes and
 * needs another refresh.
 */
#include "app/servicelistviews/FilterServiceListView.h"

#include "app/servicelistviews/DemoServiceList.h"

#include <algorithm>

namespace {

// The channel-list type's test of a simplified service type.
bool admitsType(AppChannelListType listType, ServiceType type) {
    switch (listType) {
        case APP_CHANNEL_LIST_TV: return type == 1;
        case APP_CHANNEL_LIST_RADIO: return type == 2;
        // Type 0, the answer for an unknown type, also lands here.
        case APP_CHANNEL_LIST_TEXT: return type != 1 && type != 2;
        default: return true;
    }
}

unsigned short upperCase(unsigned short c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned short>(c - 'a' + 'A') : c; }

}  // namespace

bool FilterServiceListView::isServiceInView(int serviceIndex) const {
    if (serviceIndex < 0 || serviceIndex >= m_list.size() || !m_list.visible(serviceIndex)) return false;
    if (m_filter.channelListType != APP_CHANNEL_LIST_ALL && !admitsType(m_filter.channelListType, m_list.simplifiedServiceType(serviceIndex))) {
        return false;
    }
    if (m_filter.caType == APP_CAS_FREE || m_filter.caType == APP_CAS_ENCRYPTED) {
        // Unknown scrambling is reported as false, so such a service passes the free filter and
        // fails the encrypted one.
        if (m_list.queryServiceEncryption(serviceIndex) != (m_filter.caType == APP_CAS_ENCRYPTED)) return false;
    }
    if (!m_filter.allLetters) {
        const UString name = m_list.name(serviceIndex);
        // The cast keeps a letter above 0x7F from turning negative where char is signed; only a to
        // z are folded.
        const unsigned short wanted = upperCase(static_cast<unsigned char>(m_filter.letter));
        if (name.isEmpty() || upperCase(name.charAt(0)) != wanted) return false;
    }
    // Favourite numbers count from 1 in the filter and from 0 in the list, so number 3 tests list
    // 2.
    if (!m_filter.allFavourites && !m_list.isInFavouriteList(serviceIndex, m_filter.favouriteNumber - 1)) return false;
    return true;
}

void FilterServiceListView::refresh() {
    m_indexes.clear();
    const int n = m_list.size();
    for (int i = 0; i < n; ++i) {
        if (isServiceInView(i)) m_indexes.push_back(i);
    }
    if (m_filter.sortOrder == SERVICE_LIST_SORT_BY_NAME) {
        // Indexed by service-list index, hence n slots although only those in the view are filled;
        // upper-casing once here spares doing it in each comparison.
        std::vector<UString> names(static_cast<size_t>(n));
        for (int index : m_indexes) {
            names[static_cast<size_t>(index)] = m_list.name(index);
            names[static_cast<size_t>(index)].toUpper();
        }
        std::stable_sort(m_indexes.begin(), m_indexes.end(),
                         [&names](int a, int b) { return names[static_cast<size_t>(a)].compare(names[static_cast<size_t>(b)]) < 0; });
    }
    keepLastSelectedInView();
}
