#include "slx/servicelist/NetworkListSerialiser.h"

#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/ChannelListSerialiser.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/networklistserialiser", false);

}  // namespace

NetworkListSerialiser::NetworkListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage)
    : m_serviceList(serviceList), m_storage(storage) {}

void NetworkListSerialiser::generateVersion(quolt::String& version) const {
    StoredRecord words(8);
    words.put32(4, m_serviceList.versionOfNetworkList());
    version.assign(reinterpret_cast<const char*>(words.bytes()), words.size());
}

bool NetworkListSerialiser::fail(const char* what, int index) {
    m_failure = "table 200: ";
    m_failure += what;
    if (index >= 0) {
        m_failure += " ";
        m_failure << index;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("%s\n", m_failure.charArray()));
    return false;
}

bool NetworkListSerialiser::write() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_WRITING, TABLE, version.charArray(), version.length())) {
        return fail("cannot be opened for writing");
    }
    ArrayOfInt channels;
    ChannelListSerialiser::savedChannels(m_serviceList, channels);
    for (int channel : channels) {
        if (!m_serviceList.writeNetwork(channel, m_storage)) {
            m_storage.discard();
            return fail("cannot write the network name of channel", channel);
        }
        m_storage.delimit();
    }
    if (m_storage.close() != 1) return fail("cannot be stored");
    return true;
}

bool NetworkListSerialiser::read() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_READING, TABLE, version.charArray(), version.length())) {
        return fail("holds another version or is damaged");
    }
    bool ok = true;
    for (int i = 0; ok && !m_storage.atEndOfStream(); ++i) {
        if (!m_serviceList.readNetwork(m_storage)) ok = fail("cannot read record", i);
    }
    m_storage.close();
    return ok;
}
