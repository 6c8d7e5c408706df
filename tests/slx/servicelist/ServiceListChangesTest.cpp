// Changes of the common service list: the marks a rescan leaves, purging, removal, clearing, the
// record updates and downloaded services; the iterators over the list; and changes racing with
// readers on other threads.
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/servicelist/ServiceListTestSupport.h"
#include "utilities/UString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>

namespace servicelistchangestest {

namespace {

using servicelisttest::NID;
using servicelisttest::ONID;

// Builds a service as it looks before the list knows it: the service handle and the channel handle
// are both -1, so the list has to assign them. The id is used a second time as the value after the
// handle.
Service scanned(unsigned id, int tsid, NetworkType type = NETWORK_TERRESTRIAL, const char* name = "Service") {
    return Service(quolt::String(name), quolt::String("Provider"), id, -1, static_cast<int>(id), -1, -1, ONID, tsid, NID, 256, -1,
                   13, 1, type, 7);
}

using servicelisttest::services;

class ServiceListChangesTest : public ::testing::Test {
protected:
    ServiceListChangesTest() : list(0x9000) {}
    void SetUp() override { ASSERT_TRUE(list.initialise(1000)); }

    // Reports the services of a multiplex; returns their handles.
    std::vector<int> scan(const TransportStreamAddress& address, std::initializer_list<Service> found) {
        // The array goes in with handles of -1 and the list writes the real ones into it. They are
        // therefore read from this same array, after foundServices has returned, and come out in
        // the order of the report.
        CountedPointerOfSolvaneServices p = services(found);
        list.foundServices(0, address, p, UString("Network"));
        std::vector<int> handles;
        for (const Service& s : *p) handles.push_back(s.handle());
        return handles;
    }

    // The not-found mark of every stored service, by service id.
    std::map<unsigned, bool> notFoundMarks() const {
        // The key is the id alone, so two services with the same id on different multiplexes would
        // share one entry. Tests that use this map give each stored service an id of its own.
        std::map<unsigned, bool> marks;
        for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) marks[it->id()] = it.notFoundInLastScan();
        return marks;
    }

    CommonServiceList list;
};

// The marks after a first scan of channel 30 (services 1, 2, 3) and channel 31 (service 4), an
// analogue service on channel 5, and one more report.
TEST_F(ServiceListChangesTest, RescanMarksWhatIsMissing) {
    // The report takes the list as a parameter because a lambda without captures converts to a
    // plain function pointer, while one that captured the fixture would not.
    struct Case {
        const char* what;
        void (*report)(CommonServiceList&);
        std::map<unsigned, bool> expected;
    } cases[] = {
        {"lost one of three",
         [](CommonServiceList& l) {
             // Service 2 is left out of this report of channel 30. It stays in the list with its
             // mark set, while service 4 on channel 31 and the analogue service 9 belong to other
             // multiplexes and stay unmarked.
             l.foundServices(0, TransportStreamAddress(30), services({scanned(1, 0x30), scanned(3, 0x30)}), UString("N"));
         },
         {{1, false}, {2, true}, {3, false}, {4, false}, {9, false}}},
        {"found nothing",
         [](CommonServiceList& l) { l.foundNoServices(0, TransportStreamAddress(30)); },
         {{1, true}, {2, true}, {3, true}, {4, false}, {9, false}}},
        {"an empty found list acts as found nothing",
         [](CommonServiceList& l) { l.foundServices(0, TransportStreamAddress(30), services({}), UString("N")); },
         {{1, true}, {2, true}, {3, true}, {4, false}, {9, false}}},
        {"no found list acts as found nothing",
         [](CommonServiceList& l) { l.foundServices(0, TransportStreamAddress(30), CountedPointerOfSolvaneServices(), UString("N")); },
         {{1, true}, {2, true}, {3, true}, {4, false}, {9, false}}},
        {"an analogue address marks nothing",
         [](CommonServiceList& l) { l.foundNoServices(0, TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT)); },
         {{1, false}, {2, false}, {3, false}, {4, false}, {9, false}}},
        {"an unknown multiplex marks nothing",
         [](CommonServiceList& l) { l.foundNoServices(0, TransportStreamAddress(44)); },
         {{1, false}, {2, false}, {3, false}, {4, false}, {9, false}}},
        {"a rescan of the other multiplex",
         [](CommonServiceList& l) { l.foundServices(0, TransportStreamAddress(31), services({scanned(5, 0x31)}), UString("N")); },
         {{1, false}, {2, false}, {3, false}, {4, true}, {5, false}, {9, false}}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same five unmarked services; without the clear, marks left by
        // the previous report would carry over.
        list.clear();
        scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30), scanned(3, 0x30)});
        scan(TransportStreamAddress(31), {scanned(4, 0x31)});
        Service analogue(quolt::String("ANA"), quolt::String(), 9, -1, 9, -1, 5, -1, -1, -1, 256, -1, 13, 1, NETWORK_ANALOGUE, 7);
        scan(TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT), {analogue});
        c.report(list);
        // Whole maps are compared, so a service that vanished or appeared fails the case just as a
        // wrong mark does. In the last case id 4 has to remain, marked, and id 5 has to be there,
        // unmarked.
        EXPECT_EQ(c.expected, notFoundMarks()) << c.what;
    }
}

// Purging removes exactly the services that are both not found in the last scan and UI deleted,
// and sets changed only when it removed one.
TEST_F(ServiceListChangesTest, PurgeTakesNotFoundAndDeletedOnly) {
    struct Case {
        bool notFound;
        bool uiDeleted;
        bool removed;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        list.clear();
        std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30), scanned(3, 0x30)});
        // New services start out UI deleted, so that state is cleared first; otherwise the rows
        // with uiDeleted false would purge as if it were true. The true in third place makes the
        // call act on the whole list and not on a handle 0.
        list.markServiceUIDeletedState(0, false, true, false);
        // Reporting 1 and 3 without 2 is what sets the not-found mark on service 2, the one the
        // row is about.
        if (c.notFound) scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(3, 0x30)});
        if (c.uiDeleted) list.markServiceUIDeletedState(h[1], true, false, false);
        // Resets the flag after the scans and marks, so that the check below sees only what
        // purgeList does to it.
        list.clearChanged();
        list.purgeList();
        EXPECT_EQ(!c.removed, list.serviceExists(h[1])) << c.notFound << c.uiDeleted;
        EXPECT_EQ(c.removed, list.changedSinceLastSave()) << c.notFound << c.uiDeleted;
        EXPECT_TRUE(list.serviceExists(h[0]));
        EXPECT_TRUE(list.serviceExists(h[2]));
        EXPECT_EQ(c.removed ? 2 : 3, list.size());
    }
}

// Purging many at once keeps every survivor reachable by handle, in order.
TEST_F(ServiceListChangesTest, PurgeOfManyKeepsTheIndex) {
    // Forty channels with ten services each give 400 services. The channels get their handles in
    // this order, so channel 21 becomes 4096 and channel 60 becomes 4135.
    for (int channel = 21; channel < 61; ++channel) {
        CountedPointerOfSolvaneServices p(new ArrayOfService);
        for (unsigned k = 1; k <= 10; ++k) p->push_back(scanned(k, channel));
        list.foundServices(0, TransportStreamAddress(channel), p, UString("N"));
    }
    // Every third service vanishes from its rescan; all are out of the view.
    for (int channel = 21; channel < 61; ++channel) {
        CountedPointerOfSolvaneServices p(new ArrayOfService);
        for (unsigned k = 1; k <= 10; ++k) {
            // Leaves out ids 3, 6 and 9 on channel 21, ids 2, 5 and 8 on channel 22, ids 1, 4, 7
            // and 10 on channel 23, and so on in turn. Gaps thus fall at the start, middle and end
            // of a channel, and no report is empty.
            if ((k + static_cast<unsigned>(channel)) % 3 != 0) p->push_back(scanned(k, channel));
        }
        list.foundServices(0, TransportStreamAddress(channel), p, UString("N"));
    }
    // Nothing here was taken out of the UI deleted state, so the not-found mark alone decides: 133
    // of the 400 services go and 267 stay.
    list.purgeList();
    int expected = 0;
    int previousPosition = -1;
    for (int channel = 21; channel < 61; ++channel) {
        for (unsigned k = 1; k <= 10; ++k) {
            int handle = Service::makeHandle(4096 + channel - 21, k);
            bool kept = (k + static_cast<unsigned>(channel)) % 3 != 0;
            ASSERT_EQ(kept, list.serviceExists(handle)) << channel << "/" << k;
            if (!kept) continue;
            Service s;
            ASSERT_TRUE(list.lookupService(handle, s));
            // An index that still held positions from before the purge could find a record, only
            // the wrong one; comparing the handle exposes that.
            EXPECT_EQ(handle, s.handle());
            ++expected;
        }
    }
    EXPECT_EQ(expected, list.size());
    for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
        // Turns channel and id into one number that has to rise strictly: service 10 of channel 21
        // gives 10, service 1 of channel 22 gives 11. A repeated or misplaced service breaks the
        // rise.
        int position = (it->channelHandle() - 4096) * 10 + static_cast<int>(it->id());
        EXPECT_LT(previousPosition, position);
        previousPosition = position;
    }
}

TEST_F(ServiceListChangesTest, RemoveKeepsTheOthersReachable) {
    struct Case {
        const char* what;
        int removed;  // index of the service removed, -1 for a handle not in the list
    } cases[] = {{"first", 0}, {"middle", 1}, {"last", 2}, {"absent", -1}};
    for (const Case& c : cases) {
        list.clear();
        std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30), scanned(3, 0x30)});
        list.clearChanged();
        // The absent case uses a well-formed handle for id 99, which no service has, so remove has
        // to return false and all three services have to stay.
        int handle = c.removed >= 0 ? h[static_cast<unsigned>(c.removed)] : Service::makeHandle(4096, 99);
        EXPECT_EQ(c.removed >= 0, list.remove(handle)) << c.what;
        // Unlike a purge that removes something, remove leaves the changed flag alone even when it
        // succeeds.
        EXPECT_FALSE(list.changedSinceLastSave()) << c.what;
        for (int i = 0; i < 3; ++i) {
            Service s;
            EXPECT_EQ(i != c.removed, list.lookupService(h[static_cast<unsigned>(i)], s)) << c.what << " " << i;
            if (i != c.removed) {
                EXPECT_EQ(static_cast<unsigned>(i + 1), s.id()) << c.what;
            }
        }
        EXPECT_EQ(c.removed >= 0 ? 2 : 3, list.size()) << c.what;
    }
    EXPECT_FALSE(list.remove(-1));
}

TEST_F(ServiceListChangesTest, ClearEmptiesServicesChannelsAndNames) {
    // Clearing a list that holds nothing is not a change; clearing one with content, further down,
    // is.
    list.clear();
    EXPECT_FALSE(list.changedSinceLastSave());
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30)});
    list.clearChanged();
    list.clear();
    EXPECT_TRUE(list.changedSinceLastSave());
    EXPECT_EQ(0, list.size());
    EXPECT_EQ(0, list.sizeOfChannelList());
    UString name;
    EXPECT_FALSE(list.lookupNetworkName(4096, name));
    EXPECT_FALSE(list.serviceExists(h[0]));
    // The next scan starts again from a clean index.
    std::vector<int> again = scan(TransportStreamAddress(30), {scanned(1, 0x30)});
    EXPECT_TRUE(list.serviceExists(again[0]));
    EXPECT_EQ(1, list.size());
}

TEST_F(ServiceListChangesTest, UpdateServiceReplacesTheRecordButNotTheMarks) {
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30)});
    // Sets both the UI deleted state and the mark kept beside it, so that reading them later shows
    // whether updateService reset either.
    list.markServiceUIDeletedState(h[0], true, false, true);
    list.clearChanged();
    Service changed(quolt::String("New"), quolt::String("P2"), 1, h[0], 77, 5, 4096, ONID, 0x30, NID, 256, -1, 8, 2,
                    NETWORK_TERRESTRIAL, 0x3);
    changed.setHDSimulcastReplacedService(true);
    ASSERT_TRUE(list.updateService(h[0], changed));
    Service stored;
    ASSERT_TRUE(list.lookupService(h[0], stored));
    EXPECT_TRUE(stored == changed);
    EXPECT_TRUE(stored.isHDSimulcastReplacedService());
    EXPECT_EQ(5, stored.hdSimulcastLogicalChannelLcn());
    bool deleted = false, mark = false;
    ASSERT_TRUE(list.getServiceUIDeletedState(h[0], deleted, mark));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mark);
    EXPECT_FALSE(list.changedSinceLastSave());
    EXPECT_FALSE(list.updateService(Service::makeHandle(4096, 50), changed));

    // A record under a new handle moves in the index; one naming another service is refused.
    Service moved = changed;
    // The new handle is made from 0x77 while the id stays 1, so the list has to index by the
    // handle in the record and not rebuild it from the id.
    moved.setHandles(Service::makeHandle(4096, 0x77), 4096);
    // The old handle finds the record, and the handle inside the new record becomes the key. The
    // size stays 2 because the record moves and is not added a second time.
    ASSERT_TRUE(list.updateService(h[0], moved));
    EXPECT_FALSE(list.serviceExists(h[0]));
    EXPECT_TRUE(list.lookupService(moved.handle(), stored));
    EXPECT_EQ(2, list.size());
    Service clash = changed;
    // h[1] belongs to service 2. Accepting this record would give two services one handle, so the
    // update is refused and service 2 keeps its record.
    clash.setHandles(h[1], 4096);
    EXPECT_FALSE(list.updateService(moved.handle(), clash));
    ASSERT_TRUE(list.lookupService(h[1], stored));
    EXPECT_EQ(2u, stored.id());
}

TEST_F(ServiceListChangesTest, CiPlusStatusSetsAndClears) {
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30)});
    Service stored;
    for (bool on : {true, false, true}) {
        ASSERT_TRUE(list.updateServiceCiPlusStatus(h[0], on));
        ASSERT_TRUE(list.lookupService(h[0], stored));
        EXPECT_EQ(on, stored.ciPlusProtectedService());
    }
    EXPECT_FALSE(list.updateServiceCiPlusStatus(-1, true));
}

TEST_F(ServiceListChangesTest, ChannelNumberMovesAServiceToAnotherChannel) {
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30)});
    scan(TransportStreamAddress(30), {scanned(2, 0x30)});  // service 1 now not found
    list.clearChanged();
    int channel = 45;
    // Channel 45 is not known yet, so the list adds it under the next handle, 4097, and points the
    // service's record there.
    ASSERT_TRUE(list.updateServiceChannelNo(h[0], channel));
    Service stored;
    ASSERT_TRUE(list.lookupService(h[0], stored));
    // From here on the channel part of the service handle (4096) and the channel handle in the
    // record (4097) differ, so the channel must be taken from the record or the list.
    EXPECT_EQ(4097, stored.channelHandle());
    EXPECT_EQ(h[0], stored.handle());  // the service handle is not recomputed
    TransportStreamAddress address;
    // The address follows the channel handle in the record; going by the service handle would lead
    // back to channel 30.
    ASSERT_TRUE(list.lookup(h[0], address));
    EXPECT_EQ(45, address.channelNumber());
    EXPECT_EQ(NETWORK_TERRESTRIAL, address.getNetworkType());
    // The count comes first because operator[] on the returned map inserts a missing id as false,
    // which would let the next check pass for a service that is gone.
    EXPECT_EQ(1u, notFoundMarks().count(1));
    EXPECT_FALSE(notFoundMarks()[1]);
    EXPECT_TRUE(list.changedSinceLastSave());  // the channel list gained a channel
    // A channel already known is reused.
    int same = 30;
    ASSERT_TRUE(list.updateServiceChannelNo(h[1], same));
    ASSERT_TRUE(list.lookupService(h[1], stored));
    EXPECT_EQ(4096, stored.channelHandle());
    int other = 46;
    // There is no such service, so the update fails and channel 46 must not be added: the list
    // still holds only channels 30 and 45.
    EXPECT_FALSE(list.updateServiceChannelNo(Service::makeHandle(4096, 9), other));
    EXPECT_EQ(2, list.sizeOfChannelList());
}

TEST_F(ServiceListChangesTest, DownloadedServices) {
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30)});
    list.markServiceUIDeletedState(0, false, true, false);
    // A service without a channel handle takes the address's channel; the others of that channel
    // are marked not found.
    Service fresh = scanned(7, 0x30);
    // The service comes back with its handles filled in, which the next check reads. The call acts
    // like a scan of channel 30 that found only id 7, and it replaces the network name.
    ASSERT_TRUE(list.addDownloadedService(TransportStreamAddress(30), fresh, UString("Downloaded")));
    EXPECT_EQ(Service::makeHandle(4096, 7), fresh.handle());
    EXPECT_TRUE(notFoundMarks()[1]);
    EXPECT_FALSE(notFoundMarks()[7]);
    UString name;
    ASSERT_TRUE(list.lookupNetworkName(4096, name));
    EXPECT_STREQ("Downloaded", name.charArray());
    // One that names its own channel keeps it; the address's channel is added beside it.
    Service own = scanned(8, 0x31);
    own.setHandles(-1, 5000);
    ASSERT_TRUE(list.addDownloadedService(TransportStreamAddress(31), own, UString("Other")));
    EXPECT_EQ(Service::makeHandle(5000, 8), own.handle());
    int channel = -1;
    // The address's channel gets the next handle, 4097, although the service itself points to
    // 5000.
    ASSERT_TRUE(list.lookupChannel(TransportStreamAddress(31), channel));
    EXPECT_EQ(4097, channel);
    bool deleted = false, mark = false;
    ASSERT_TRUE(list.getServiceUIDeletedState(own.handle(), deleted, mark));
    EXPECT_TRUE(deleted);
}

TEST_F(ServiceListChangesTest, IteratorsWalkTheListAndReadTheMarks) {
    std::vector<int> h = scan(TransportStreamAddress(30), {scanned(1, 0x30), scanned(2, 0x30), scanned(3, 0x30)});
    // The false in third place limits the call to the handle given, so only service 2 leaves the
    // UI deleted state.
    list.markServiceUIDeletedState(h[1], false, false, false);
    std::vector<unsigned> ids;
    std::vector<bool> deleted;
    for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
        ids.push_back(it->id());
        deleted.push_back(it.uiDeleted());
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), ids);
    // New services stay UI deleted until the application's list takes them in.
    EXPECT_EQ((std::vector<bool>{true, false, true}), deleted);

    ServiceListConstIterator a = list.begin();
    ServiceListConstIterator b = a;
    ++b;
    EXPECT_EQ(1u, a->id());
    EXPECT_EQ(2u, (*b).id());
    EXPECT_TRUE(a != b);
    --b;
    EXPECT_TRUE(a == b);
    ServiceListConstIterator c = list.end();
    c.swap(a);
    EXPECT_TRUE(a == list.end());
    EXPECT_EQ(1u, c->id());
    c = list.end();
    EXPECT_TRUE(c == list.end());

    // Empty iterators equal everything, do not move and read the default record.
    ServiceListConstIterator empty;
    EXPECT_TRUE(empty == list.begin());
    EXPECT_TRUE(list.end() == empty);
    ++empty;
    EXPECT_EQ(-1, empty->handle());
    EXPECT_FALSE(empty.uiDeleted());
    EXPECT_FALSE(empty.notFoundInLastScan());

    // An iterator held while the list shrinks reads the default record beyond the end.
    ServiceListConstIterator last = list.begin();
    // An iterator holds a position, not a record. Here it reaches position 2; after two removals
    // service 3 sits at position 0, so position 2 reads the default record. Two steps back reach
    // service 3, and a third, to before the start, reads the default record again.
    ++last;
    ++last;
    list.remove(h[0]);
    list.remove(h[1]);
    EXPECT_EQ(-1, last->handle());
    EXPECT_FALSE(last.uiDeleted());
    --last;
    --last;
    EXPECT_EQ(3u, last->id());
    --last;
    EXPECT_EQ(-1, last->handle());
}

// Changes on one thread (scans, removals, purges, CI+ and channel updates, clearing) while others
// walk the list with iterators and look services up: every read sees a whole record.
TEST_F(ServiceListChangesTest, ChangesWhileOthersRead) {
    std::atomic<bool> done(false);
    std::atomic<int> torn(0);
    std::thread writer([&] {
        for (int round = 0; round < 60; ++round) {
            for (int channel = 21; channel < 26; ++channel) {
                CountedPointerOfSolvaneServices p(new ArrayOfService);
                for (unsigned k = 1; k <= 8; ++k) p->push_back(scanned(k, channel, NETWORK_TERRESTRIAL, "Name"));
                list.foundServices(0, TransportStreamAddress(channel), p, UString("N"));
            }
            // Marks what is on channel 22; as new services are UI deleted too, this gives the
            // purge below something to remove.
            list.foundNoServices(0, TransportStreamAddress(22));
            list.remove(Service::makeHandle(4096, 3));
            int number = 40 + round % 3;
            list.updateServiceChannelNo(Service::makeHandle(4097, 4), number);
            list.updateServiceCiPlusStatus(Service::makeHandle(4098, 5), round % 2 == 0);
            list.purgeList();
            list.clearChanged();
            // Every tenth round empties the list, six times in all and last in round 59, so a walk
            // can also meet a list that drops to nothing.
            if (round % 10 == 9) list.clear();
        }
        // The readers leave their loop only through this flag, so it is set after the last change
        // and the joins depend on it.
        done = true;
    });
    auto reader = [&] {
        while (!done) {
            // The list may shrink under the walk: a position past its end reads the default record.
            for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
                const Service& s = *it;
                if (s.handle() == -1) break;
                // Every record written here is called "Name" and has a channel handle of at least
                // 4096, so anything else is a mix of two states.
                if (s.rawName().compare("Name") != 0 || Service::channelHandleOf(s.handle()) < 4096) ++torn;
                it.uiDeleted();
            }
            Service s;
            // Not finding the service is fine, since the writer clears the list now and then. Only
            // a record found under this handle with another id counts as torn.
            if (list.lookupService(Service::makeHandle(4096, 1), s) && s.id() != 1) ++torn;
            list.size();
            list.changedSinceLastSave();
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    writer.join();
    first.join();
    second.join();
    EXPECT_EQ(0, torn.load());
}

}  // namespace

}  // namespace servicelistchangestest
