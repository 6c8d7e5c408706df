// CommonChannelList: the service list's channel list. Entries keep the order they were added in;
// handles come from a generator over 4096 to 32767 that asks this list which are taken. What
// counts as the same multiplex is the entries' traits' matter. Not locked: the service list's
// mutex guards it.
//
// A channel record of the channel stream: 0 channel handle (4, signed), 4 channel number,
// 8 LNB configuration id, 12 frequency, 16 symbol rate (each 4), 20 bit 0 horizontal polarisation,
// bit 1 hierarchical, bit 2 low priority (2), 22 zero (2), 24 code rate (4, ZAZ_CodeRate),
// 28 constellation (4, ZAZ_Constellation), 32 network type (4), 36 bandwidth (4), 40 modulation
// (1), 41 zero (1), 42 PLP id (2), 44 k (4, signed): the IP address text's length plus one; when
// k is above 1 the text with a zero byte after it (k bytes) and the port (2) follow.
#ifndef SLX_COMMONCHANNELLIST_H
#define SLX_COMMONCHANNELLIST_H

#include "slx/servicelist/AnyChannelList.h"
#include "slx/servicelist/AnyHandleUsageTracker.h"
#include "slx/servicelist/CommonChannelListEntry.h"
#include "slx/servicelist/SequentialHandleGenerator.h"

class CommonChannelList : public AnyChannelList, private AnyHandleUsageTracker {
public:
    enum : int { FIRST_HANDLE = 4096, LAST_HANDLE = 32767 };
    enum : unsigned { VERSION = 0x80000004u };

    CommonChannelList();

    bool addChannel(int channelHandle, const TransportStreamAddress& address) override;
    int generateChannelHandle(const TransportStreamAddress& address, int& handle) override;
    void clear() override;
    bool lookupChannel(int channelHandle, TransportStreamAddress& address) const override;
    bool lookupChannel(const TransportStreamAddress& address, int& channelHandle) const override;
    int size() const override { return static_cast<int>(m_entries.size()); }
    bool writeChannel(int channelHandle, AnyStreamStorage& storage) const override;
    bool readChannel(AnyStreamStorage& storage) override;
    unsigned versionOfChannelList() const override { return VERSION; }
    bool changed() const override { return m_changed; }
    void clearChanged() override { m_changed = false; }
    bool validHandle(int channelHandle) const override;

private:
    bool isHandleInUse(int handle) const override;
    CommonChannelListEntry* find(int channelHandle);
    const CommonChannelListEntry* find(int channelHandle) const;

    ArrayOfCommonChannelListEntry m_entries;
    SequentialHandleGenerator m_generator;
    bool m_changed;
};

#endif
