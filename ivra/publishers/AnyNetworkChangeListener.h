// AnyNetworkChangeListener: what a listener of NetworkChangePublisher receives. Network changes
// and network messages announced in the NIT. The set-top root creates it and passes on each
// report it hears as a network change listener.
#ifndef IVRA_PUBLISHERS_ANYNETWORKCHANGELISTENER_H
#define IVRA_PUBLISHERS_ANYNETWORKCHANGELISTENER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class AnyNetworkChangeListener {
public:
    virtual ~AnyNetworkChangeListener() {}
    virtual void networkChangeNotification(int networkId, int cellId, int changeId, NetworkChangeType type, bool now, int version, int id) = 0;
    virtual void findTransportStream(bool find, int originalNetworkId, int transportStreamId, bool now) = 0;
    virtual void newNetworkMessage(int networkId, int cellId, int messageId, const UString& text, NetworkChangeType type, const DateTime& start, const DateTime& end) = 0;
    virtual void cancelNetworkMessage(int networkId, int cellId, int messageId) = 0;
};

#endif
