// AnyNetworkChangeListener: the one listener of the network change adapter (the set-top root,
// which passes each report on to the NetworkChangePublisher and so to the UI): a change has
// happened and a re-scan is due; look for (or stop looking for) an invariant transport stream;
// show a message about a coming change; an announced change was withdrawn.
#ifndef SLX_SCAN_ANYNETWORKCHANGELISTENER_H
#define SLX_SCAN_ANYNETWORKCHANGELISTENER_H

#include "slx/scan/NetworkChangeType.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class AnyNetworkChangeListener {
public:
    virtual ~AnyNetworkChangeListener() {}
    virtual void networkChangeNotification(int changeId, int version, int networkId, NetworkChangeType type, bool invariantPresent, int tsid,
                                           int onid) = 0;
    virtual void findTransportStream(bool invariantPresent, int tsid, int onid, bool start) = 0;
    virtual void newNetworkMessage(int changeId, int version, int networkId, const UString& message, NetworkChangeType type,
                                   const DateTime& engineeringStart, const DateTime& scanTime) = 0;
    virtual void cancelNetworkMessage(int changeId, int version, int networkId) = 0;
};

#endif
