// The common service list: the index size, scan results stored with their handles and channels,
// every lookup with and without UI-deleted services and wildcards, the tuner lookups' choice of
// multiplex, the add-or-update rule, and lookups while scans add services on another thread.
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/servicelist/FakeTuner.h"
#include "tests/slx/servicelist/ServiceListTestSupport.h"
#include "utilities/UString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <thread>

namespace commonservicelisttest {

namespace {

using servicelisttest::NID;
using servicelisttest::ONID;

// The handle and the channel handle are passed as -1, because they are not known until the list
// takes the service in and fills them in.
Service scanned(unsigned id, int onid, int tsid, int lcn, int plp = 256, NetworkType type = NETWORK_TERRESTRIAL,
                const char* name = "Service", int flags = 7) {
    return Service(quolt::String(name), quolt::String("Provider"), id, -1, lcn, -1, -1, onid, tsid, NID, plp, -1, 13, 1, type, flags);
}

using servicelisttest::services;

class CommonServiceListTest : public ::testing::Test {
protected:
    // 0x9000 comes back as the upper half of the version: BucketCounts expects 0x90000012 from a
    // list built with it.
    CommonServiceListTest() : list(0x9000) {}
    void SetUp() override { ASSERT_TRUE(list.initialise(1000)); }

    // Reports one multiplex's services as a scan does and returns them with their handles.
    CountedPointerOfSolvaneServices scan(const TransportStreamAddress& address, std::initializer_list<Service> found,
                                         const char* network = "Network") {
        CountedPointerOfSolvaneServices p = services(found);
        // The list writes the handles into the services of the shared array, which is how the
        // caller of scan gets to read them through the returned pointer.
        list.foundServices(0, address, p, UString(network));
        return p;
    }

    // 100 terrestrial multiplexes (channels 21 to 120) of 10 services each, all in the
    // application's view: service ids channel x 16 + k, transport stream 0x1000 + channel,
    // LCN (channel - 21) x 10 + k + 1.
    void fillThousand() {
        for (int channel = 21; channel <= 120; ++channel) {
            CountedPointerOfSolvaneServices p(new ArrayOfService);
            for (int k = 0; k < 10; ++k) {
                // With k below 10 and a step of 16 between channels no two services share an id:
                // channel 40 has 640 to 649, and channel 41 starts at 656.
                p->push_back(scanned(static_cast<unsigned>(channel * 16 + k), ONID, 0x1000 + channel, (channel - 21) * 10 + k + 1));
            }
            // One report per channel in rising order on an empty list gives channel 21 the handle
            // 4096 and channel 120 the handle 4195; handleOf counts on that.
            list.foundServices(0, TransportStreamAddress(channel), p, UString("Freeview"));
        }
        // Found services start out UI-deleted. The third argument extends the change to all
        // services, so the handle of 0 names none in particular.
        list.markServiceUIDeletedState(0, false, true, false);
    }

    // Holds only after fillThousand on a fresh list. For channel 40 and k 3 it joins channel
    // handle 4096 + 19 = 4115 with service id 643.
    static int handleOf(int channel, int k) { return Service::makeHandle(4096 + channel - 21, static_cast<unsigned>(channel * 16 + k)); }

    CommonServiceList list;
};

TEST(CommonServiceListIndex, BucketCounts) {
    // The expected counts fit about one bucket for five services, taken down to the next step of a
    // series: 145 / 5 = 29 gives 29, 144 / 5 = 28 falls back to 19, and 1000 / 5 = 200 gives 199.
    // The lower limit of 19 holds even for 0 and -5, and 1000000 stays at 1999.
    struct Case {
        int maximum;
        unsigned buckets;
    } cases[] = {{1000, 199}, {150, 29}, {90, 19}, {10000, 1999}, {0, 19}, {145, 29}, {144, 19}, {1000000, 1999}, {-5, 19}};
    for (const Case& c : cases) EXPECT_EQ(c.buckets, CommonServiceList::bucketCountFor(c.maximum)) << c.maximum;

    CommonServiceList fromSettings(0x9000);
    // The form without an argument ends up with the same 199 buckets as a maximum of 1000.
    ASSERT_TRUE(fromSettings.initialise());
    EXPECT_EQ(199u, fromSettings.bucketCount());
    EXPECT_EQ(0x90000012u, fromSettings.version());
    EXPECT_EQ(fromSettings.version(), fromSettings.versionOfNetworkList());
    EXPECT_FALSE(fromSettings.isNVRAMCorrupt());
}

TEST_F(CommonServiceListTest, ThousandServicesOnAHundredChannels) {
    fillThousand();
    EXPECT_EQ(199u, list.bucketCount());
    EXPECT_EQ(1000, list.size());
    EXPECT_EQ(100, list.sizeOfChannelList());
    for (int channel = 21; channel <= 120; ++channel) {
        for (int k = 0; k < 10; ++k) {
            int handle = handleOf(channel, k);
            ASSERT_TRUE(list.serviceExists(handle)) << handle;
            Service s;
            ASSERT_TRUE(list.lookupService(handle, s));
            EXPECT_EQ(static_cast<unsigned>(channel * 16 + k), s.id());
            EXPECT_EQ(4096 + channel - 21, s.channelHandle());
            DIRU_DVBService ids;
            ASSERT_TRUE(list.lookupServiceInformation(handle, ids));
            EXPECT_EQ(NID, ids.networkId);
            EXPECT_EQ(ONID, ids.originalNetworkId);
            EXPECT_EQ(0x1000 + channel, ids.transportStreamId);
            EXPECT_EQ(channel * 16 + k, ids.serviceId);
            TransportStreamAddress address;
            ASSERT_TRUE(list.lookup(handle, address));
            EXPECT_EQ(channel, address.channelNumber());
        }
        UString network;
        EXPECT_TRUE(list.lookupNetworkName(4096 + channel - 21, network));
        EXPECT_STREQ("Freeview", network.charArray());
    }
    // Channel 4096 exists but carries only the ids 336 to 345, so a known channel does not make a
    // handle known.
    EXPECT_FALSE(list.serviceExists(Service::makeHandle(4096, 999)));
    // Filled with 9 so that a failed lookup which overwrote the id would show: the output has to
    // stay as it was. The ids below are preset for the same reason.
    Service untouched(quolt::String("keep"), quolt::String(), 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, NETWORK_IP, 9);
    EXPECT_FALSE(list.lookupService(-1, untouched));
    EXPECT_EQ(9u, untouched.id());
    DIRU_DVBService ids = {1, 2, 3, 4};
    EXPECT_FALSE(list.lookupServiceInformation(12345, ids));
    EXPECT_EQ(4, ids.serviceId);
}

TEST_F(CommonServiceListTest, NewServicesStayOutOfTheViewUntilTakenIn) {
    CountedPointerOfSolvaneServices found = scan(TransportStreamAddress(30), {scanned(0x100, ONID, 0x1030, 1)});
    int handle = (*found)[0].handle();
    // Both start as the opposite of what is expected, so the call has to write them.
    bool deleted = false, mark = true;
    ASSERT_TRUE(list.getServiceUIDeletedState(handle, deleted, mark));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(mark);
    ArrayOfInt handles;
    // The last argument includes UI-deleted services. A new service is found only with it, until
    // it is taken into view below.
    EXPECT_FALSE(list.lookup(ONID, 0x100, handles, false));
    EXPECT_TRUE(list.lookup(ONID, 0x100, handles, true));
    EXPECT_FALSE(list.serviceExists(ONID, 0x100, false));
    EXPECT_TRUE(list.serviceExists(ONID, 0x100, true));

    list.markServiceUIDeletedState(handle, false, false, true);
    ASSERT_TRUE(list.getServiceUIDeletedState(handle, deleted, mark));
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(mark);  // the mark is kept only with the deleted state
    // The third argument makes this apply to all services, so the one scanned above changes though
    // its handle is not given.
    list.markServiceUIDeletedState(0, true, true, true);
    ASSERT_TRUE(list.getServiceUIDeletedState(handle, deleted, mark));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mark);
    EXPECT_FALSE(list.getServiceUIDeletedState(12345, deleted, mark));
}

TEST_F(CommonServiceListTest, QueriesWithDeletedEntriesAndWildcards) {
    fillThousand();
    // Service 643 on channel 40 is the only one out of view, which makes the counts below 999 of
    // 1000 and 9 of 10.
    int hidden = handleOf(40, 3);
    list.markServiceUIDeletedState(hidden, true, false, false);

    // -1 in a query field matches anything, and the fields that are set must all match: service
    // 643 exists, but asking for it on transport stream 0x1000 + 41 finds nothing. The first
    // handle expected is that of the service added earliest among the matches.
    struct Case {
        const char* what;
        DIRU_DVBService query;
        bool includeDeleted;
        unsigned count;
        int first;
    } cases[] = {
        {"everything", {-1, -1, -1, -1}, true, 1000, handleOf(21, 0)},
        {"everything in view", {-1, -1, -1, -1}, false, 999, handleOf(21, 0)},
        {"one multiplex", {-1, -1, 0x1000 + 40, -1}, false, 9, handleOf(40, 0)},
        {"one multiplex with the hidden", {-1, -1, 0x1000 + 40, -1}, true, 10, handleOf(40, 0)},
        {"the hidden one", {NID, ONID, 0x1000 + 40, 40 * 16 + 3}, false, 0, 0},
        {"the hidden one, deleted included", {NID, ONID, 0x1000 + 40, 40 * 16 + 3}, true, 1, hidden},
        {"wrong network", {NID + 1, -1, -1, -1}, true, 0, 0},
        {"service on the wrong multiplex", {-1, ONID, 0x1000 + 41, 40 * 16 + 3}, true, 0, 0},
    };
    for (const Case& c : cases) {
        ArrayOfInt handles;
        EXPECT_EQ(c.count != 0, list.lookup(c.query, handles, c.includeDeleted)) << c.what;
        // An ASSERT, because handles[0] is read below and must not be touched in an empty array;
        // the cases with a count of 0 skip that read.
        ASSERT_EQ(c.count, handles.size()) << c.what;
        if (c.count != 0) {
            EXPECT_EQ(c.first, handles[0]) << c.what;
        }
    }

    // The (onid, service id) form, -1 passed through as a wildcard.
    ArrayOfInt handles;
    // The unsigned -1 ends up as the -1 that matches any original network. Id 802 occurs once in
    // the whole list, so one handle is expected.
    EXPECT_TRUE(list.lookup(static_cast<unsigned>(-1), 50 * 16 + 2, handles, false));
    ASSERT_EQ(1u, handles.size());
    EXPECT_EQ(handleOf(50, 2), handles[0]);
    // Lookups append, so the earlier result has to be removed by the caller.
    handles.clear();
    EXPECT_FALSE(list.lookup(ONID, 40 * 16 + 3, handles, false));
    EXPECT_TRUE(list.lookup(ONID, 40 * 16 + 3, handles, true));
    // Appends to what the array holds.
    ArrayOfInt more;
    more.push_back(7);
    EXPECT_TRUE(list.lookup(ONID, 50 * 16 + 2, more, false));
    EXPECT_EQ(2u, more.size());
}

TEST_F(CommonServiceListTest, ChannelLookups) {
    fillThousand();
    EXPECT_TRUE(list.channelExists(4096));
    // 4195 is 4096 + 99, the last of the hundred; 4196 lies in the valid range but is not stored.
    EXPECT_TRUE(list.channelExists(4195));
    EXPECT_FALSE(list.channelExists(4196));
    // Only the range counts here, so 32767 passes although no such channel is stored.
    EXPECT_TRUE(list.channelValid(32767));
    EXPECT_FALSE(list.channelValid(4095));

    ArrayOfInt channels;
    // The ids belong to the services, so ten of them lead to this channel and the ten hits must
    // shrink to one entry.
    EXPECT_TRUE(list.lookupChannel(ONID, 0x1000 + 60, channels, false));
    ASSERT_EQ(1u, channels.size());  // ten services, one channel, no repeats
    EXPECT_EQ(4096 + 60 - 21, channels[0]);
    EXPECT_TRUE(list.channelExists(ONID, 0x1000 + 60, false));
    EXPECT_FALSE(list.channelExists(ONID, 0x1000 + 200, true));

    TransportStreamAddress address;
    // The tenth channel added, 21 + 9 = 30.
    ASSERT_TRUE(list.lookupChannel(4096 + 9, address));
    EXPECT_EQ(30, address.channelNumber());
    int handle = -1;
    ASSERT_TRUE(list.lookupChannel(TransportStreamAddress(30), handle));
    EXPECT_EQ(4096 + 9, handle);

    unsigned nid = 0, onid = 0, tsid = 0;
    ASSERT_TRUE(list.lookupChannel(4096, nid, onid, tsid));
    EXPECT_EQ(static_cast<unsigned>(NID), nid);
    EXPECT_EQ(static_cast<unsigned>(ONID), onid);
    EXPECT_EQ(0x1000u + 21, tsid);
    EXPECT_FALSE(list.lookupChannel(4196, nid, onid, tsid));
}

TEST_F(CommonServiceListTest, ChannelIdsComeFromTheServiceNearestTheEnd) {
    // Ids that differ within one multiplex show which service is read: 0x1111 and 0x2222 would
    // point to one of the earlier two.
    scan(TransportStreamAddress(30), {scanned(1, 0x1111, 0x10, 1), scanned(2, 0x2222, 0x20, 2), scanned(3, 0x3333, 0x30, 3)});
    unsigned nid = 0, onid = 0, tsid = 0;
    ASSERT_TRUE(list.lookupChannel(4096, nid, onid, tsid));
    EXPECT_EQ(0x3333u, onid);
    EXPECT_EQ(0x30u, tsid);
}

// The same service (onid, service id 0x500, LCN 5) on three multiplexes.
class TunerLookupTest : public CommonServiceListTest {
protected:
    void SetUp() override {
        // This override replaces the base version, which therefore has to be called by hand;
        // without it the list is not initialised.
        CommonServiceListTest::SetUp();
        for (int channel : {21, 22, 23}) {
            CountedPointerOfSolvaneServices found = scan(TransportStreamAddress(channel), {scanned(0x500, ONID, 0x2000 + channel, 5)});
            // handles[0], [1] and [2] stand for channels 21, 22 and 23, whose channel handles are
            // 4096 to 4098.
            handles.push_back((*found)[0].handle());
        }
        // Takes all three into view, since most lookups below leave deleted services out.
        list.markServiceUIDeletedState(0, false, true, false);
    }
    std::vector<int> handles;
    FakeTuner tuner;
};

TEST_F(TunerLookupTest, BestSignalWins) {
    // The first figure decides and the second breaks a tie: channel 23 is out with 40 despite its
    // 90, and of the two with 50 channel 22 wins by 20 to 10.
    tuner.setSignal(TransportStreamAddress(21), 50, 10);
    tuner.setSignal(TransportStreamAddress(22), 50, 20);
    tuner.setSignal(TransportStreamAddress(23), 40, 90);
    int handle = -1;
    ASSERT_TRUE(list.lookup(tuner, ONID, 0x500, handle, false, false));
    EXPECT_EQ(handles[1], handle);
    DIRU_DVBService query = {-1, ONID, -1, 0x500};
    // Reset, so that the handle left by the previous call cannot pass the check.
    handle = -1;
    ASSERT_TRUE(list.lookup(tuner, query, handle, false, false));
    EXPECT_EQ(handles[1], handle);
    int channel = -1;
    // Transport stream 0x2000 + 22 is on one channel only, the second one added, hence 4097.
    ASSERT_TRUE(list.lookupChannel(tuner, ONID, 0x2000 + 22, channel, false));
    EXPECT_EQ(4097, channel);
}

TEST_F(TunerLookupTest, CurrentMultiplexWinsWhenPreferred) {
    tuner.setSignal(TransportStreamAddress(21), 50, 10);
    tuner.setSignal(TransportStreamAddress(22), 50, 20);
    tuner.setSignal(TransportStreamAddress(23), 40, 90);
    tuner.setCurrent(TransportStreamAddress(21));
    int handle = -1;
    // On signal alone channel 22 would win by 20 to 10; the last argument puts the current
    // multiplex, channel 21, ahead of it.
    ASSERT_TRUE(list.lookup(tuner, ONID, 0x500, handle, false, true));
    EXPECT_EQ(handles[0], handle);
    // The LCN lookup always prefers the current multiplex.
    tuner.setCurrent(TransportStreamAddress(23));
    ASSERT_TRUE(list.lookupByLcn(tuner, 5, handle, false));
    EXPECT_EQ(handles[2], handle);
    // Without the preference the signal decides.
    ASSERT_TRUE(list.lookup(tuner, ONID, 0x500, handle, false, false));
    EXPECT_EQ(handles[1], handle);
}

TEST_F(TunerLookupTest, WithoutSignalTheLastCandidate) {
    int handle = -1;
    // The fake tuner has been given neither a signal nor a current multiplex, so nothing separates
    // the candidates. The lookup must still succeed, and it takes the last one added.
    ASSERT_TRUE(list.lookup(tuner, ONID, 0x500, handle, false, false));
    EXPECT_EQ(handles[2], handle);
    ASSERT_TRUE(list.lookupByLcn(tuner, 5, handle, false));
    EXPECT_EQ(handles[2], handle);
}

TEST_F(TunerLookupTest, NothingFoundLeavesTheHandle) {
    int handle = 77;
    // An LCN of -1 is turned away before the tuner is asked. The count of signal queries is read
    // at once, before a later lookup can add to it.
    EXPECT_FALSE(list.lookupByLcn(tuner, -1, handle, true));
    EXPECT_EQ(0, tuner.signalQueries());
    EXPECT_FALSE(list.lookupByLcn(tuner, 6, handle, true));
    EXPECT_FALSE(list.lookup(tuner, ONID, 0x501, handle, true, true));
    // Now the service is hidden instead of absent: the lookup fails without the deleted ones and
    // succeeds with them at the end.
    list.markServiceUIDeletedState(0, true, true, false);
    EXPECT_FALSE(list.lookup(tuner, ONID, 0x500, handle, false, false));
    // Still 77 after four failed lookups.
    EXPECT_EQ(77, handle);
    EXPECT_TRUE(list.lookup(tuner, ONID, 0x500, handle, true, false));
}

TEST_F(CommonServiceListTest, ScanGivesHandlesChannelsAndNetworkNames) {
    CountedPointerOfSolvaneServices found =
        scan(TransportStreamAddress(30), {scanned(0x10, ONID, 0x30, 1), scanned(0x11, ONID, 0x30, 2)}, "Freeview");
    // A handle is made from the channel handle and the service id, so it can be worked out
    // beforehand.
    EXPECT_EQ(Service::makeHandle(4096, 0x10), (*found)[0].handle());
    EXPECT_EQ(4096, (*found)[1].channelHandle());
    // A rescan of the same multiplex keeps its channel; a new network name replaces the old.
    list.clearChanged();
    scan(TransportStreamAddress(30), {scanned(0x10, ONID, 0x30, 1), scanned(0x11, ONID, 0x30, 2)}, "Freeview");
    EXPECT_FALSE(list.changedSinceLastSave());
    scan(TransportStreamAddress(30), {scanned(0x10, ONID, 0x30, 1)}, "Freeview HD");
    EXPECT_TRUE(list.changedSinceLastSave());
    UString name;
    ASSERT_TRUE(list.lookupNetworkName(4096, name));
    EXPECT_STREQ("Freeview HD", name.charArray());
    EXPECT_EQ(1, list.sizeOfChannelList());
    EXPECT_FALSE(list.lookupNetworkName(4097, name));

    // Services on two PLPs of a DVB-T2 multiplex get one channel each.
    TransportStreamAddress t2(40, static_cast<ZAZ_Network>(ZAZ_NETWORK_DVBT2));
    CountedPointerOfSolvaneServices plps = scan(t2, {scanned(0x20, ONID, 0x40, 3, 0, NETWORK_DVB_T2), scanned(0x21, ONID, 0x40, 4, 1, NETWORK_DVB_T2)});
    EXPECT_NE((*plps)[0].channelHandle(), (*plps)[1].channelHandle());
    TransportStreamAddress back;
    ASSERT_TRUE(list.lookup((*plps)[1].handle(), back));
    EXPECT_EQ(1u, back.getPlpId());
    EXPECT_EQ(3, list.sizeOfChannelList());

    // An analogue service's channel handle field is its channel number.
    Service analogue(quolt::String("ANA"), quolt::String(), 1, -1, 9, -1, 5, -1, -1, -1, 256, -1, 13, 1, NETWORK_ANALOGUE, 7);
    CountedPointerOfSolvaneServices a = scan(TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT), {analogue});
    ASSERT_TRUE(list.lookup((*a)[0].handle(), back));
    EXPECT_EQ(NETWORK_ANALOGUE, back.getNetworkType());
    EXPECT_EQ(5, back.channelNumber());

    // An empty result changes nothing.
    int before = list.size();
    list.foundServices(0, TransportStreamAddress(50), services({}), UString("x"));
    list.foundServices(0, TransportStreamAddress(50), CountedPointerOfSolvaneServices(), UString("x"));
    list.foundNoServices(0, TransportStreamAddress(30));
    list.foundNoServices(0, TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT));
    list.findComplete();
    EXPECT_EQ(before, list.size());
    // The fourth channel is the analogue one; the reports for channel 50 stored none.
    EXPECT_EQ(3 + 1, list.sizeOfChannelList());
}

TEST_F(CommonServiceListTest, AddOrUpdate) {
    const int handle = Service::makeHandle(4096, 0x10);
    // Name and flags are all that varies, so the calls share one handle, and those after the first
    // are updates.
    auto cable = [handle](const char* name, int flags) {
        return Service(quolt::String(name), quolt::String("P"), 0x10, handle, 1, -1, 4096, ONID, 0x30, NID, 256, -1, 13, 1,
                       NETWORK_DVB_C, flags);
    };
    ASSERT_TRUE(list.addService(cable("One", Service::ISB_PROTECTED | Service::CI_PLUS_PROTECTED)));
    EXPECT_TRUE(list.changedSinceLastSave());
    list.clearChanged();

    // Identical contents: nothing changes.
    list.addService(cable("One", Service::ISB_PROTECTED | Service::CI_PLUS_PROTECTED));
    EXPECT_FALSE(list.changedSinceLastSave());
    EXPECT_FALSE(list.updateServiceNames());

    // A DVB-C rename: changed, names changed once; ISB kept, CI+ stays as stored.
    list.addService(cable("Two", 0));
    EXPECT_TRUE(list.changedSinceLastSave());
    EXPECT_TRUE(list.updateServiceNames());
    // Asking resets the answer, so the second call gives false until another name changes.
    EXPECT_FALSE(list.updateServiceNames());
    Service stored;
    ASSERT_TRUE(list.lookupService(handle, stored));
    EXPECT_EQ(quolt::String("Two"), stored.rawName());
    EXPECT_TRUE(stored.isbProtectedService());
    EXPECT_TRUE(stored.ciPlusProtectedService());

    // Keep the stored SDT details: the name stays, bit 8 is cleared, the LCN follows the update.
    Service keep(quolt::String("Three"), quolt::String("Q"), 0x10, handle, 42, -1, 4096, ONID, 0x30, NID, 256, -1, 13, 1,
                 NETWORK_DVB_C, Service::USE_STORED_SDT_DETAILS | 0x7);
    // The provider Q is dropped together with the name Three, and the flags end up as exactly the
    // 0x7 passed beside the control bit.
    list.addService(keep);
    ASSERT_TRUE(list.lookupService(handle, stored));
    EXPECT_EQ(quolt::String("Two"), stored.rawName());
    EXPECT_EQ(quolt::String("P"), stored.rawProvider());
    EXPECT_EQ(42, stored.logicalChannel());
    EXPECT_EQ(0x7u, stored.flags());

    // A terrestrial rename does not count as a name change; a stored clear CI+ bit stays clear.
    const int t = Service::makeHandle(4097, 0x11);
    list.addService(Service(quolt::String("T"), quolt::String(), 0x11, t, 1, -1, 4097, ONID, 0x31, NID, 256, -1, 13, 1, NETWORK_DVB_T, 0));
    // The two bits go opposite ways: CI+ keeps the stored 0, while XML takes the 1 of the update.
    list.addService(Service(quolt::String("U"), quolt::String(), 0x11, t, 1, -1, 4097, ONID, 0x31, NID, 256, -1, 13, 1, NETWORK_DVB_T,
                            Service::CI_PLUS_PROTECTED | Service::XML_PROTECTED));
    EXPECT_FALSE(list.updateServiceNames());
    ASSERT_TRUE(list.lookupService(t, stored));
    EXPECT_FALSE(stored.ciPlusProtectedService());
    EXPECT_TRUE(stored.XMLProtectedService());
}

TEST_F(CommonServiceListTest, RefusesServicesBeyondTheIndexRange) {
    for (int i = 0; i < CommonServiceList::MAXIMUM_ENTRIES; ++i) {
        // A thousand services to a channel handle keep the handles distinct: i = 32766 becomes
        // service 766 on 4096 + 32, which is looked up at the end.
        int channel = 4096 + i / 1000;
        Service s(quolt::String(), quolt::String(), static_cast<unsigned>(i % 1000), Service::makeHandle(channel, i % 1000), -1, -1,
                  channel, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_T, 0);
        ASSERT_TRUE(list.addService(s)) << i;
    }
    // The loop does not use channel 5000, so this is a new entry and not an update of a stored
    // one, which would need no further room.
    Service extra(quolt::String(), quolt::String(), 1, Service::makeHandle(5000, 1), -1, -1, 5000, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_T, 0);
    EXPECT_FALSE(list.addService(extra));
    EXPECT_FALSE(list.serviceExists(extra.handle()));
    EXPECT_EQ(CommonServiceList::MAXIMUM_ENTRIES, list.size());
    EXPECT_TRUE(list.serviceExists(Service::makeHandle(4096 + 32, 766)));
}

// Scans add services on one thread while another looks them up by handle: every service whose
// scan report has returned is found, and no lookup reads the index while it grows.
TEST_F(CommonServiceListTest, ServiceExistsWhileScansAddServices) {
    const int multiplexes = 300;
    const int perMultiplex = 10;
    // Sized in full before the threads start: the scanner writes into existing elements, and no
    // growth moves the storage under the reader.
    std::vector<int> handles(multiplexes * perMultiplex, 0);
    std::atomic<int> published(0);
    std::atomic<bool> missed(false);

    std::thread scanner([&] {
        for (int m = 0; m < multiplexes; ++m) {
            CountedPointerOfSolvaneServices p(new ArrayOfService);
            // Ids 1 to 10 repeat on each multiplex, so the channel part alone keeps the handles
            // apart.
            for (int k = 0; k < perMultiplex; ++k) p->push_back(scanned(static_cast<unsigned>(k + 1), ONID, m, m * perMultiplex + k));
            list.foundServices(0, TransportStreamAddress(m + 1), p, UString("N"));
            for (int k = 0; k < perMultiplex; ++k) handles[m * perMultiplex + k] = (*p)[k].handle();
            // The release store comes after the handles are written and pairs with the acquire
            // loads in the reader: once it reads 10, elements 0 to 9 are filled in and their
            // services stored.
            published.store((m + 1) * perMultiplex, std::memory_order_release);
        }
    });
    std::thread reader([&] {
        while (published.load(std::memory_order_acquire) < multiplexes * perMultiplex) {
            // The count may grow while the loop runs; the snapshot keeps the reader to elements
            // already published.
            int known = published.load(std::memory_order_acquire);
            for (int i = 0; i < known; ++i) {
                // Only noted here and checked after both threads have ended.
                if (!list.serviceExists(handles[i])) missed = true;
            }
            // The 300 multiplexes use channel handles 4096 to 4395, so this handle is never stored
            // and must not be found, however the index grows.
            if (list.serviceExists(Service::makeHandle(32767, 0xFFFF))) missed = true;
        }
    });
    scanner.join();
    reader.join();
    EXPECT_FALSE(missed);
    EXPECT_EQ(multiplexes * perMultiplex, list.size());
}

}  // namespace

}  // namespace commonservicelisttest
