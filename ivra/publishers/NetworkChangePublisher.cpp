#include "ivra/publishers/NetworkChangePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/NetworkChangePublisher", false);

}  // namespace

void NetworkChangePublisher::networkChangeNotification(int networkId, int cellId, int changeId, NetworkChangeType type, bool now, int version, int id) {
    notify(&AnyNetworkChangeListener::networkChangeNotification, networkId, cellId, changeId, type, now, version, id);
}

void NetworkChangePublisher::findTransportStream(bool find, int originalNetworkId, int transportStreamId, bool now) {
    notify(&AnyNetworkChangeListener::findTransportStream, find, originalNetworkId, transportStreamId, now);
}

void NetworkChangePublisher::newNetworkMessage(int networkId, int cellId, int messageId, const UString& text, NetworkChangeType type, const DateTime& start, const DateTime& end) {
    notify(&AnyNetworkChangeListener::newNetworkMessage, networkId, cellId, messageId, text, type, start, end);
}

void NetworkChangePublisher::cancelNetworkMessage(int networkId, int cellId, int messageId) {
    notify(&AnyNetworkChangeListener::cancelNetworkMessage, networkId, cellId, messageId);
}
