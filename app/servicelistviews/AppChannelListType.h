// The kinds of channel list the viewer can choose, the scrambling choice of the list filter and
// the filter's sort orders.
#ifndef APP_SERVICELISTVIEWS_APPCHANNELLISTTYPE_H
#define APP_SERVICELISTVIEWS_APPCHANNELLISTTYPE_H

// 0 all services, 1 television, 2 radio, 3 text and data.
enum AppChannelListType { APP_CHANNEL_LIST_ALL = 0, APP_CHANNEL_LIST_TV = 1, APP_CHANNEL_LIST_RADIO = 2, APP_CHANNEL_LIST_TEXT = 3 };

// 0 every service, 1 free services only, 2 encrypted services only.
enum AppCASType { APP_CAS_ALL = 0, APP_CAS_FREE = 1, APP_CAS_ENCRYPTED = 2 };

// 0 the service list's order, 1 by name.
enum ServiceListSortOrderType { SERVICE_LIST_SORT_BY_LIST = 0, SERVICE_LIST_SORT_BY_NAME = 1 };

#endif
