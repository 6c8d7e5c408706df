// FoundServicesListing: the lines the scan screens list for the services a scan message found,
// and their counts. The network name is that of the first service's channel. Each service's line
// is "<network>: <name>", with " (encrypted)" for a scrambled service and " (hidden)" for one
// that is not visible, or "No information" when the middleware knows no name. An encrypted
// service is skipped altogether unless encrypted services are kept. Television (types 1 and 25)
// and radio (2) add to their counters and to the services counter; other types are listed only.
// UI thread only.
#ifndef APP_FOUNDSERVICESLISTING_H
#define APP_FOUNDSERVICESLISTING_H

#include "app/ChannelScanStatistics.h"
#include "utilities/UString.h"

#include <functional>

class DemoServiceList;
class IVRAControlInterface;
class UIChannelScanMessage;
class UIFramework;

class FoundServicesListing {
public:
    enum : int { ENCRYPTED_STRING = 347 };
    static const char* const NO_INFORMATION;

    static void list(UIFramework& framework, IVRAControlInterface& api, DemoServiceList& serviceList, bool keepEncrypted,
                     const UIChannelScanMessage& message, ChannelScanStatistics& statistics, const std::function<void(const UString&)>& append);
};

#endif
