// NetworkChangePublisher: network changes and network messages announced in the NIT. The set-top
// root creates it and passes on each report it hears as a network change listener.
#ifndef IVRA_PUBLISHERS_NETWORKCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_NETWORKCHANGEPUBLISHER_H

#include "ivra/publishers/AnyNetworkChangePublisher.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "ivra/publishers/PublisherOf.h"

class NetworkChangePublisher : public PublisherOf<AnyNetworkChangePublisher, AnyNetworkChangeListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void networkChangeNotification(int networkId, int cellId, int changeId, NetworkChangeType type, bool now, int version, int id);
    void findTransportStream(bool find, int originalNetworkId, int transportStreamId, bool now);
    void newNetworkMessage(int networkId, int cellId, int messageId, const UString& text, NetworkChangeType type, const DateTime& start, const DateTime& end);
    void cancelNetworkMessage(int networkId, int cellId, int messageId);
};

#endif
