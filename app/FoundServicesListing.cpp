/*
 * Turns one scan message into text lines, handed one by one to the caller's append function, and
 * adds the services to the caller's statistics. The network name and the word for encrypted are
 * looked up once, the other details per service. The counters are not reset here, so they build up
 * over several messages.
 */
#include "app/FoundServicesListing.h"

#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include <string>

const char* const FoundServicesListing::NO_INFORMATION = "No information";

void FoundServicesListing::list(UIFramework& framework, IVRAControlInterface& api, DemoServiceList& serviceList, bool keepEncrypted,
                                const UIChannelScanMessage& message, ChannelScanStatistics& statistics,
                                const std::function<void(const UString&)>& append) {
    // Needed before handle(0) is read below, which takes at least one service.
    if (message.numberOfServices() <= 0) return;
    UString network("");
    int channelHandle = 0;
    if (api.queryServiceChannelHandle(message.handle(0), channelHandle)) api.queryChannelNetworkName(channelHandle, network);
    UString encrypted;
    UIResourceManager* resources = framework.resourceManager();
    if (resources == nullptr || !resources->lookupString(ENCRYPTED_STRING, encrypted)) encrypted = UString("encrypted");
    for (int i = 0; i < message.numberOfServices(); ++i) {
        int handle = message.handle(i);
        bool scrambled = false;
        api.queryServiceEncryption(handle, scrambled);
        // Leaves before both append and the counters, so a skipped service is not counted either.
        if (scrambled && !keepEncrypted) continue;
        UString name;
        std::string line;
        if (!api.queryServiceName(handle, name)) {
            line = NO_INFORMATION;
        } else {
            line = std::string(network.charArray()) + ": " + name.charArray();
            if (scrambled) line += std::string(" (") + encrypted.charArray() + ")";
            bool visible = true;
            // An unanswered query does not mark the service as hidden.
            if (api.queryServiceVisible(handle, visible) && !visible) line += " (hidden)";
        }
        ServiceType type = ServiceType(0);
        // Simplified in place, so the tests below see the simplified type. The starting value 0
        // matches neither counter.
        if (api.queryServiceType(handle, type)) serviceList.simplifyServiceType(type);
        // Called before the counting, so a callback that reads the statistics sees totals without
        // this service.
        append(UString(line.c_str()));
        if (type == ServiceType(1) || type == ServiceType(25)) {
            ++statistics.tvServices;
            ++statistics.services;
        } else if (type == ServiceType(2)) {
            ++statistics.radioServices;
            ++statistics.services;
        }
    }
}
