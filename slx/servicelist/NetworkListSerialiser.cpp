#include "slx/servicelist/NetworkListSerialiser.h"

#include "slx/servicelist/ChannelListSerialiser.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/networklistserialiser", false);

}  // namespace

NetworkListSerialiser::NetworkListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage)
    : StoredTableSerialiser(storage, TABLE, s_tracer), m_serviceList(serviceList) {}

void NetworkListSerialiser::generateVersion(quolt::String& version) const {
    versionOfWords(version, {0, m_serviceList.versionOfNetworkList()});
}

bool NetworkListSerialiser::write() {
    if (!openForWriting()) return false;
    int failed = -1;
    bool ok = ChannelListSerialiser::writeSavedChannels(
        m_serviceList, m_storage, [this](int channel) { return m_serviceList.writeNetwork(channel, m_storage); }, failed);
    if (!ok) fail("cannot write the network name of channel", failed);
    return finishWriting(ok);
}

bool NetworkListSerialiser::read() {
    if (!openForReading()) return false;
    return readToEnd(0, [this] { return m_serviceList.readNetwork(m_storage); });
}
