#include "tests/fuzz/FuzzTargets.h"

#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/acquisition/Clocktime.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/scan/AnyNetworkChangeControl.h"
#include "slx/scan/NetworkChangeManager.h"
#include "slx/scan/NetworkChangeManagerAdapter.h"
#include "slx/scan/TerrestrialTunerCacheSerialiser.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerConfiguration.h"
#include "slx/servicelist/ChannelListSerialiser.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/NetworkListSerialiser.h"
#include "slx/servicelist/ServiceListSerialiser.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/slx/servicelist/MemoryStreamStorage.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const IVRAServiceUserDataInfo kUserData = {7, 8};

// The receiver's service list and the application's view of it, as start-up makes them.
struct Lists {
    Lists() : list(0x9000), control(list), application(control, userData) {
        list.initialise(1000);
        list.addServiceStorageAdapter(new DvbServiceStorageAdapter());
        application.initialise(&kUserData);
    }
    unsigned describe() {
        unsigned h = static_cast<unsigned>(application.size());
        for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
            h = h * 31u + it->id() + static_cast<unsigned>(it->channelHandle()) + it->rawName().length();
            TransportStreamAddress address;
            if (list.lookupChannel(it->channelHandle(), address)) h = h * 31u + address.getFrequency();
            UString network;
            if (list.lookupNetworkName(it->channelHandle(), network)) h = h * 31u + network.byteLength();
        }
        return h;
    }
    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList application;
};

// Fills a table of the storage from chunks: a key byte (0xFF the table's header key
// 0xFFFFFFFF), a length of two bytes, then that many bytes of the value.
void fill(storagetest::MemoryStorage& storage, uint16_t table, const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at + 3 <= size) {
        uint32_t key = data[at] == 0xFF ? 0xFFFFFFFFu : data[at];
        size_t length = (size_t(data[at + 1]) << 8) | data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        storage.writeCompleteValue(table, key, static_cast<uint32_t>(length), data + at);
        at += length;
    }
}

using NoReminderObserver = reminderdoubles::QuietObserver;
using reminderdoubles::NoNowNext;

class NoNits : public AnyNITHubAccessor {
public:
    void getNITs(ArrayOfNITEntry&) const override {}
};

class NoControl : public AnyNetworkChangeControl {
public:
    TimerServicesHandle* startTimer(AnyTimeoutHandler&, int, int) override { return nullptr; }
    ArrayOfLanguageCode getEventLanguages() const override { return ArrayOfLanguageCode(); }
    int getCurrentService() const override { return 0; }
};

unsigned serviceTables(int which, const uint8_t* data, size_t size) {
    Lists lists;
    MemoryStreamStorage stream;
    stream.bytes.assign(reinterpret_cast<const char*>(data), size);
    bool read = false;
    if (which == 0) {
        ServiceListSerialiser serialiser(lists.application, lists.list, stream);
        read = serialiser.read();
    } else if (which == 1) {
        ChannelListSerialiser serialiser(lists.list, stream);
        read = serialiser.read();
    } else if (size >= 2) {
        // The networks name channels: the channels first, from the part the first two bytes size.
        size_t channels = std::min((size_t(data[0]) << 8) | data[1], size - 2);
        stream.bytes.assign(reinterpret_cast<const char*>(data + 2), channels);
        ChannelListSerialiser channelList(lists.list, stream);
        channelList.read();
        MemoryStreamStorage networks;
        networks.bytes.assign(reinterpret_cast<const char*>(data + 2 + channels), size - 2 - channels);
        NetworkListSerialiser serialiser(lists.list, networks);
        read = serialiser.read();
    }
    return (read ? 1u : 0u) + 31u * lists.describe();
}

unsigned reminders(const uint8_t* data, size_t size) {
    storagetest::MemoryStorage storage;
    fill(storage, IVRAReminderManager::TABLE, data, size);
    NoReminderObserver observer;
    NoNowNext nowNext;
    IVRAReminderManager manager(observer, nowNext, storage);
    if (!manager.initialise()) return 0;
    return static_cast<unsigned>(manager.queryTotal());
}

unsigned networkChanges(const uint8_t* data, size_t size) {
    storagetest::MemoryStorage storage;
    fill(storage, NetworkChangeManagerAdapter::TABLE, data, size);
    NetworkChangeManager manager;
    NoNits nits;
    testsupport::FixedTimeKeeper clock;
    NoControl control;
    NoNowNext nowNext;
    NetworkChangeManagerAdapter adapter(storage);
    if (!adapter.initialise(manager, nits, clock, control, nowNext)) return 0;
    unsigned h = adapter.loadNetworkChanges() ? 1u : 0u;
    for (unsigned i = 0; i < NetworkChangeManagerAdapter::TRACKERS; ++i) {
        auto tracker = adapter.tracker(i);
        if (tracker.inUse()) h = h * 31u + static_cast<unsigned>(tracker.version) + tracker.message.byteLength();
    }
    return h;
}

unsigned clockRecord(const uint8_t* data, size_t size) {
    storagetest::MemoryStorage storage;
    storage.writeCompleteValue(Clocktime::RECORD_TABLE, Clocktime::RECORD_KEY, static_cast<uint32_t>(size), data);
    Clocktime clock(storage);
    unsigned h = clock.isNvramTimeLoaded() ? 1u : 0u;
    return h * 31u + (clock.isLocalTimeOffsetKnown() ? 1u : 0u);
}

unsigned tunerCache(const uint8_t* data, size_t size) {
    storagetest::MemoryStorage storage;
    fill(storage, TerrestrialTunerCacheSerialiser::TABLE, data, size);
    TerrestrialTunerCacheSerialiser serialiser(storage);
    TerrestrialTunerCache cache(21, 69);
    if (!cache.initialise()) return 0;
    TerrestrialTunerConfiguration configuration;
    return serialiser.read(cache, configuration) ? 1u : 0u;
}

// What a reminder keeps across a restart, as one text.
std::string storedFields(const IVRAReminder& r) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "%d %d %u %u %u %u %u %d %d %d %d %d %d %d %d %d %d %d|", r.m_reminderId, r.m_serviceHandle,
                  r.m_startTime.cTime32(), r.m_endTime.cTime32(), r.m_scheduledStart.cTime32(), r.m_scheduledEnd.cTime32(), r.m_bookingFlags,
                  r.m_bookingValue, r.m_state, r.m_eventId, r.m_ignoreEventTracking ? 1 : 0, r.m_useActualTimes ? 1 : 0,
                  static_cast<int>(r.m_repeatFrequency), r.m_shown, r.m_conflictClass, r.m_bookingByte1 ? 1 : 0, r.m_bookingByte2 ? 1 : 0,
                  static_cast<int>(r.m_reminderStyle));
    return numbers + std::string(reinterpret_cast<const char*>(r.m_eventName.byteArray()), r.m_eventName.byteLength()) + "|" +
           std::string(reinterpret_cast<const char*>(r.m_eventDescription.byteArray()), r.m_eventDescription.byteLength());
}

// The list a manager restores from the storage; with rewrite, the first reminder is edited to
// itself and the list saved, so that the whole list is written again by the manager.
std::vector<std::string> restoredList(storagetest::MemoryStorage& storage, bool rewrite) {
    NoReminderObserver observer;
    NoNowNext nowNext;
    IVRAReminderManager manager(observer, nowNext, storage);
    std::vector<std::string> list;
    if (!manager.initialise()) return list;
    for (int i = 0; i < manager.queryTotal(); ++i) {
        IVRAReminder r;
        if (manager.getReminderByIndex(i, r)) list.push_back(storedFields(r));
    }
    IVRAReminder first;
    if (rewrite && manager.getReminderByIndex(0, first)) {
        IVRAReminder same = first;
        manager.edit(first.m_reminderId, same);
        manager.save();
    }
    return list;
}

// Every question the booking and recording code asks of the list, about each stored reminder and
// at the given time, then polls at that time and a day later.
unsigned askAndPoll(IVRAReminderManager& manager, DateTime now) {
    unsigned h = static_cast<unsigned>(manager.queryTotal());
    for (int i = 0; i < manager.queryTotal(); ++i) {
        IVRAReminder r;
        if (!manager.getReminderByIndex(i, r)) continue;
        IVRAReminder byId, conflicting;
        int id = 0;
        h = h * 31u + static_cast<unsigned>(manager.queryIndexFromId(r.m_reminderId));
        h = h * 31u + (manager.getReminderByUniqueId(r.m_reminderId, byId) ? 1u : 0u);
        h = h * 31u + static_cast<unsigned>(manager.queryConflicts(r));
        h = h * 31u + (manager.queryConflictingReminder(r, 1, conflicting) ? 1u : 0u);
        h = h * 31u + static_cast<unsigned>(manager.queryMaxConcurrentReminders(r, true, 0));
        h = h * 31u + (manager.isEventAlreadyScheduled(r.m_serviceHandle, r.m_eventId, id) ? 1u : 0u);
        h = h * 31u + (manager.isEventAlreadyScheduled(now, r, id) ? 1u : 0u);
        h = h * 31u + (manager.doublesUpOnExistingReminder(r) ? 1u : 0u);
        h = h * 31u + (manager.isPotentialConflictingReminder(&r) ? 1u : 0u);
        h = h * 31u + (manager.isReminderScheduledForService(r.m_serviceHandle) ? 1u : 0u);
    }
    IVRAReminder wake;
    h = h * 31u + manager.queryNextReminderStartTime(now).cTime32();
    h = h * 31u + manager.queryFirstReminderStartTime(60, 120).cTime32();
    h = h * 31u + static_cast<unsigned>(manager.queryNumberOfActiveReminders(now, true, 0));
    h = h * 31u + (manager.getWakeUpReminder(wake, IVRAReminder::ONCE) ? 1u : 0u);
    h = h * 31u + (manager.queryAreVisibleReminders() ? 1u : 0u);
    manager.activatePolling(true);
    manager.poll(now, 0x1001);
    manager.poll(DateTime(now.cTime32() + 86400u), 0x1001);
    return h * 31u + static_cast<unsigned>(manager.queryTotal());
}

}  // namespace

// Input: the first byte chooses the stored table, the rest is its content: the raw stream of the
// service (table 0) or channel (204) list, or the channel and then the network (200) list's (the
// first two bytes the length of the channels' part); or the values of the reminders (6),
// network change trackers (7) or tuner cache store, as chunks of key, length and bytes; or the
// clock's record (3) as it is.
unsigned fuzzStoredTables(const uint8_t* data, size_t size) {
    static const char* root = fuzzRootFolder();
    (void)root;
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    size_t length = size - 1;
    switch (data[0] % 7) {
    case 0:
    case 1:
    case 2: return serviceTables(data[0] % 7, rest, length);
    case 3: return reminders(rest, length);
    case 4: return networkChanges(rest, length);
    case 5: return clockRecord(rest, length);
    default: return tunerCache(rest, length);
    }
}

// Input: four bytes of the broadcast time (UTC seconds, little-endian), then the values of the
// reminders' table (6) as chunks of key, length and bytes (as the stored tables' target reads
// them). The list restored is asked every question and polled; what it saves it must read back
// the same: once the manager has written the list itself, each further restart and rewrite gives
// the same list.
unsigned fuzzStoredReminders(const uint8_t* data, size_t size) {
    static const char* root = fuzzRootFolder();
    (void)root;
    if (size < 4) return 0;
    const uint32_t now = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    storagetest::MemoryStorage storage;
    fill(storage, IVRAReminderManager::TABLE, data + 4, size - 4);
    unsigned h = 0;
    {
        NoReminderObserver observer;
        NoNowNext nowNext;
        IVRAReminderManager manager(observer, nowNext, storage);
        if (!manager.initialise()) return 0;
        h = askAndPoll(manager, DateTime(now));
        // Written by the manager itself (an edit marks the list changed), whatever it restored.
        IVRAReminder first;
        if (manager.getReminderByIndex(0, first)) {
            IVRAReminder same = first;
            manager.edit(first.m_reminderId, same);
        }
        manager.save();
    }
    std::vector<std::string> written = restoredList(storage, true);
    std::vector<std::string> again = restoredList(storage, false);
    if (written != again) std::abort();
    return h + static_cast<unsigned>(again.size());
}
