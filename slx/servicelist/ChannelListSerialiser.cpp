/*
 * Saves the channels that the stored services use and reads them back into the service list.
 * Writing first collects the distinct channel handles, then has the service list write one record
 * for each, with a delimiter after it; the base class opens the table and finishes it.
 */
#include "slx/servicelist/ChannelListSerialiser.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/channellistserialiser", false);

}  // namespace

ChannelListSerialiser::ChannelListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage)
    : StoredTableSerialiser(storage, TABLE, s_tracer), m_serviceList(serviceList) {}

void ChannelListSerialiser::generateVersion(quolt::String& version) const {
    versionOfWords(version, {0, m_serviceList.versionOfChannelList()});
}

void ChannelListSerialiser::savedChannels(const ServiceList& serviceList, ArrayOfInt& channels) {
    const unsigned maximum = static_cast<unsigned>(ZAZ_SettingsMaxNumberOfMultiplexes());
    // The limit counts distinct channels, not services: with a maximum of 2, services on channels
    // 5, 5, 7 and 9 give 5 and 7.
    for (ServiceListConstIterator it = serviceList.begin(), end = serviceList.end(); it != end && channels.size() < maximum;
         ++it) {
        if (it->handle() == Service::TEMPORARY_HANDLE) continue;
        int channel = it->channelHandle();
        bool known = false;
        for (int c : channels) known = known || c == channel;
        if (!known) channels.push_back(channel);
    }
}

void ChannelListSerialiser::delimit(AnyStreamStorage& storage) { storage.delimit(); }

bool ChannelListSerialiser::write() {
    if (!openForWriting()) return false;
    int failed = -1;
    bool ok = writeSavedChannels(
        m_serviceList, m_storage, [this](int channel) { return m_serviceList.writeChannel(channel, m_storage); }, failed);
    if (!ok) fail("cannot write the channel of handle", failed);
    // Called after a failed record too, so the opened table is finished with the failed result.
    return finishWriting(ok);
}

bool ChannelListSerialiser::read() {
    if (!openForReading()) return false;
    return readToEnd(0, [this] { return m_serviceList.readChannel(m_storage); });
}
