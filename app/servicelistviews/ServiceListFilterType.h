// ServiceListFilterType: what a filtered service list view lets through, as the channel list's
// filter dialog edits it.
#ifndef APP_SERVICELISTVIEWS_SERVICELISTFILTERTYPE_H
#define APP_SERVICELISTVIEWS_SERVICELISTFILTERTYPE_H

#include "app/servicelistviews/AppChannelListType.h"

struct ServiceListFilterType {
    ServiceListFilterType() = default;
    ServiceListFilterType(bool allFavourites, int favouriteNumber, AppChannelListType channelListType, AppCASType caType, bool allLetters,
                          char letter, ServiceListSortOrderType sortOrder)
        : allFavourites(allFavourites),
          favouriteNumber(favouriteNumber),
          channelListType(channelListType),
          caType(caType),
          allLetters(allLetters),
          letter(letter),
          sortOrder(sortOrder) {}

    // true: no favourite restriction; false: only members of favourite list favouriteNumber - 1.
    bool allFavourites = true;
    // The favourite list + 1 (1 to 5).
    int favouriteNumber = 1;
    AppChannelListType channelListType = APP_CHANNEL_LIST_ALL;
    AppCASType caType = APP_CAS_ALL;
    // true: no letter restriction; false: only names whose first character, upper-cased, is letter.
    bool allLetters = true;
    char letter = 0;
    ServiceListSortOrderType sortOrder = SERVICE_LIST_SORT_BY_LIST;
    // The filter dialog's row that had the focus, restored when it opens again.
    int rememberedRow = 0;
};

#endif
