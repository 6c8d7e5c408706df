/*
 * Decides membership by simplified type first, then by favourite list; the handle is not used.
 */
#include "app/servicelistviews/FilteredFavouriteViewMemberRule.h"

#include "app/servicelistviews/DemoServiceList.h"

bool FilteredFavouriteViewMemberRule::isServiceInView(int service, int, ServiceType type) {
    switch (m_type) {
        case APP_CHANNEL_LIST_TV:
            if (type != 1) return false;
            break;
        case APP_CHANNEL_LIST_RADIO:
            if (type != 2) return false;
            break;
        case APP_CHANNEL_LIST_TEXT:
            if (type == 1 || type == 2) return false;
            break;
        // Any other list type admits every service type.
        default:
            break;
    }
    if (m_favouriteList == -1) return true;
    // With a favourite list set but no service list, nothing is in the view.
    return m_list != nullptr && m_list->isInFavouriteList(service, m_favouriteList);
}
