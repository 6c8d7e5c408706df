#include "slx/servicelist/ChannelListSerialiser.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/channellistserialiser", false);

}  // namespace

ChannelListSerialiser::ChannelListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage)
    : m_serviceList(serviceList), m_storage(storage) {}

void ChannelListSerialiser::generateVersion(quolt::String& version) const {
    StoredRecord words(8);
    words.put32(4, m_serviceList.versionOfChannelList());
    version.assign(reinterpret_cast<const char*>(words.bytes()), words.size());
}

void ChannelListSerialiser::savedChannels(const ServiceList& serviceList, ArrayOfInt& channels) {
    const unsigned maximum = static_cast<unsigned>(ZAZ_SettingsMaxNumberOfMultiplexes());
    for (ServiceListConstIterator it = serviceList.begin(), end = serviceList.end(); it != end && channels.size() < maximum;
         ++it) {
        if (it->handle() == Service::TEMPORARY_HANDLE) continue;
        int channel = it->channelHandle();
        bool known = false;
        for (int c : channels) known = known || c == channel;
        if (!known) channels.push_back(channel);
    }
}

bool ChannelListSerialiser::fail(const char* what, int index) {
    m_failure = "table 204: ";
    m_failure += what;
    if (index >= 0) {
        m_failure += " ";
        m_failure << index;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("%s\n", m_failure.charArray()));
    return false;
}

bool ChannelListSerialiser::write() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_WRITING, TABLE, version.charArray(), version.length())) {
        return fail("cannot be opened for writing");
    }
    ArrayOfInt channels;
    savedChannels(m_serviceList, channels);
    for (int channel : channels) {
        if (!m_serviceList.writeChannel(channel, m_storage)) {
            m_storage.discard();
            return fail("cannot write the channel of handle", channel);
        }
        m_storage.delimit();
    }
    if (m_storage.close() != 1) return fail("cannot be stored");
    return true;
}

bool ChannelListSerialiser::read() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_READING, TABLE, version.charArray(), version.length())) {
        return fail("holds another version or is damaged");
    }
    bool ok = true;
    for (int i = 0; ok && !m_storage.atEndOfStream(); ++i) {
        if (!m_serviceList.readChannel(m_storage)) ok = fail("cannot read record", i);
    }
    m_storage.close();
    return ok;
}
