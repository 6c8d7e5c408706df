// Network change management over hand-made NITs with network change notify (0x7F/0x07) and
// message (0x7F/0x08) descriptors: the descriptor read, the change table, and the adapter driven
// by its two timers, whose time-outs the test calls, with the time keeper's clock set by the test.
// The trackers are written to the real data store and read back by the python reader of the scan
// stores (read_scan_stores.py, struct) and by a new adapter after a restart.
#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/descriptors/MessageDescriptor.h"
#include "slx/descriptors/NetworkChangeNotifyDescriptor.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/scan/AnyNetworkChangeControl.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "slx/scan/NetworkChangeManager.h"
#include "slx/scan/NetworkChangeManagerAdapter.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "tests/support/FixedTimeKeeper.h"
#include "utilities/TimerServicesHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using scantest::Bytes;
using testsection::operator+;

using scantest::NETWORK;
// Midnight, so adding whole hours or days in a test gives a start time that is easy to check by
// hand, both as a date and as a BCD time.
const unsigned NOW = 1924992000u;  // 2031-01-01 00:00 UTC
const unsigned HOUR = 3600, DAY = 86400;

// Packs two decimal digits into one byte, so 61 becomes 0x61. The value must be below 100, as a
// larger one would overflow the upper four bits.
unsigned char bcd(unsigned v) { return static_cast<unsigned char>((v / 10) << 4 | (v % 10)); }

// One change as a test writes it down, with start and duration in seconds. tsid and onid reach the
// bytes only when invariant is set, so a plain change can leave out the last three values.
struct Change {
    unsigned id, version;
    unsigned start, duration;
    unsigned category, type, messageId;
    bool invariant = false;
    unsigned tsid = 0, onid = 0;
};

// Builds one entry of a cell's change loop: 12 bytes, or 16 when the invariant stream follows. The
// tests that cut an entry short count on these sizes.
Bytes changeBytes(const Change& c) {
    DateTime start(c.start);
    unsigned mjd = start.modifiedJulianDate(), time = start.bcdTime();
    // The duration goes out as BCD hours, minutes and seconds. 2 * HOUR + 61 is 7261 s, which
    // gives 2, 121 % 60 = 1 and 1, so the bytes are 02 01 01. In the next byte the category takes
    // the top three bits, the invariant flag 0x10 and the type the low four, so category 1 with
    // type 9 is 0x29. A type above 15 would set the flag by accident.
    Bytes b = {static_cast<unsigned char>(c.id), static_cast<unsigned char>(c.version), static_cast<unsigned char>(mjd >> 8),
               static_cast<unsigned char>(mjd), static_cast<unsigned char>(time >> 16), static_cast<unsigned char>(time >> 8),
               static_cast<unsigned char>(time), bcd(c.duration / 3600), bcd(c.duration / 60 % 60), bcd(c.duration % 60),
               static_cast<unsigned char>(c.category << 5 | (c.invariant ? 0x10 : 0) | c.type), static_cast<unsigned char>(c.messageId)};
    if (c.invariant) {
        b = b + Bytes{static_cast<unsigned char>(c.tsid >> 8), static_cast<unsigned char>(c.tsid), static_cast<unsigned char>(c.onid >> 8),
                      static_cast<unsigned char>(c.onid)};
    }
    return b;
}

// Puts the two-byte cell id and a one-byte loop length before the changes. The length has to fit
// in 255, which allows 21 plain changes of 12 bytes. An empty list gives a valid cell with length
// 0.
Bytes cell(unsigned id, const std::vector<Change>& changes) {
    Bytes body;
    for (const Change& c : changes) body = body + changeBytes(c);
    return Bytes{static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id), static_cast<unsigned char>(body.size())} + body;
}

Bytes notify(const Bytes& cells) { return testsection::extension(0x07, cells); }

Bytes message(unsigned id, const char* language, const std::string& text) {
    return testsection::extension(0x08, Bytes{static_cast<unsigned char>(id)} + testsection::text(language) + testsection::text(text.c_str()));
}

// Stands in for the source of NITs that the adapter polls: a poll gets whatever the test put in
// last.
class Nits : public AnyNITHubAccessor {
public:
    void getNITs(ArrayOfNITEntry& entries) const override { entries = held; }
    // Replaces the earlier entry instead of adding to it, so the next poll sees a single NIT and a
    // change missing from it counts as withdrawn.
    void hold(const CountedPointerOfNIT& nit) {
        held.clear();
        NITEntry e;
        e.setNIT(TransportStreamAddress(), nit);
        held.push_back(e);
    }
    ArrayOfNITEntry held;
};

// Does nothing when restarted and never fires by itself. The tests call the adapter's timeout()
// directly, so no check depends on real time.
class CountingTimer : public TimerServicesHandle {
public:
    bool restart() override { return true; }
};

class Control : public AnyNetworkChangeControl {
public:
    TimerServicesHandle* startTimer(AnyTimeoutHandler&, int id, int periodMs) override {
        // Recorded before the refusal is decided, so refused timers are listed too.
        periods.push_back(std::make_pair(id, periodMs));
        // The fake keeps no pointer to the timer, so deleting it is up to the caller. A null
        // result is how a timer that could not be started is reported.
        return refuse ? nullptr : new CountingTimer;
    }
    ArrayOfLanguageCode getEventLanguages() const override { return languages; }
    int getCurrentService() const override { return 1; }
    std::vector<std::pair<int, int>> periods;
    ArrayOfLanguageCode languages;
    bool refuse = false;
};

class NoNowNext : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

// Has room for one listener. Registering overwrites it and deregistering clears it whatever the
// argument, so a null listener shows that the adapter has left.
class Scans : public AnyScanPublisher {
public:
    bool registerListener(AnyScanListener* l) override {
        listener = l;
        return true;
    }
    bool deregisterListener(AnyScanListener*) override {
        listener = nullptr;
        return true;
    }
    AnyScanListener* listener = nullptr;
};

// Every report as a line.
class Heard : public AnyNetworkChangeListener {
public:
    // The numbers are change id, version and network, as in "changed 1/1/12289 majorFrequency".
    // The stream is added only for an invariant change.
    void networkChangeNotification(int changeId, int version, int networkId, NetworkChangeType type, bool invariant, int tsid, int onid) override {
        add("changed " + std::to_string(changeId) + "/" + std::to_string(version) + "/" + std::to_string(networkId) + " " + networkChangeTypeName(type) +
            (invariant ? " invariant " + std::to_string(tsid) + "/" + std::to_string(onid) : ""));
    }
    // Without the invariant flag the stream numbers are left out and the line ends in "any".
    void findTransportStream(bool invariant, int tsid, int onid, bool start) override {
        add(std::string(start ? "find " : "stop finding ") + (invariant ? std::to_string(tsid) + "/" + std::to_string(onid) : "any"));
    }
    // Version, network, type and times are dropped from the line, so a test that compares these
    // lines checks just the change id and the text.
    void newNetworkMessage(int changeId, int, int, const UString& text, NetworkChangeType, const DateTime&, const DateTime&) override {
        add("message " + std::to_string(changeId) + " '" + text.charArray() + "'");
    }
    void cancelNetworkMessage(int changeId, int version, int) override { add("cancel " + std::to_string(changeId) + "/" + std::to_string(version)); }
    void add(const std::string& s) { lines.push_back(s); }
    // Swapping empties the list, so each check sees just the reports made since the previous
    // take().
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
};

TEST(NetworkChangeNotifyDescriptorRead, CellsChangesAndShortInput) {
    Bytes d = notify(cell(7, {{1, 2, NOW + HOUR, 2 * HOUR + 61, 1, 9, 3}, {4, 5, NOW, 59, 0, 2, 0, true, 0x1234, 0x233A}}) + cell(0, {}));
    NetworkChangeNotifyDescriptor view(NETWORK, Descriptor(d.data()));
    std::vector<NetworkChangeNotifyDescriptor::Cell> cells = view.cells();
    // Cell 0 has an empty change loop and is still returned as a cell of its own.
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(7u, cells[0].cellIdentifier);
    ASSERT_EQ(2u, cells[0].changes.size());
    const NetworkChangeNotifyDescriptor::Change& a = cells[0].changes[0];
    EXPECT_EQ(1u, a.networkChangeId);
    EXPECT_EQ(2u, a.networkChangeVersion);
    EXPECT_EQ(NOW + HOUR, a.startTimeOfChange.cTime32());
    EXPECT_EQ(2 * HOUR + 61, a.changeDuration);
    EXPECT_EQ(1u, a.receiverCategory);
    EXPECT_EQ(9u, a.changeType);
    EXPECT_EQ(3u, a.messageId);
    EXPECT_FALSE(a.invariantTSIDPresent);
    const NetworkChangeNotifyDescriptor::Change& b = cells[0].changes[1];
    EXPECT_TRUE(b.invariantTSIDPresent);
    EXPECT_EQ(0x1234u, b.tsid);
    EXPECT_EQ(0x233Au, b.onid);
    EXPECT_EQ(0u, cells[1].changes.size());
    EXPECT_EQ(NETWORK, static_cast<unsigned>(view.getNetworkId()));

    // A loop length past the end, and a change cut short: only whole entries.
    Bytes lying = testsection::extension(0x07, Bytes{0, 7, 40} + changeBytes({1, 2, NOW, 60, 0, 1, 0}) + Bytes{9, 9, 9});
    // The loop claims 40 bytes but only 12 + 3 = 15 follow, so the cell is dropped as a whole,
    // including the complete change at its start.
    EXPECT_TRUE(NetworkChangeNotifyDescriptor(NETWORK, Descriptor(lying.data())).cells().empty());
    Bytes invariant = changeBytes({1, 2, NOW, 60, 0, 1, 0, true, 1, 2});
    // Here the loop length of 14 is true, but the change has its invariant flag set and needs 16
    // bytes. The cell is therefore read and the change inside it is left out.
    Bytes shortInvariant = testsection::extension(0x07, Bytes{0, 7, 14} + Bytes(invariant.begin(), invariant.begin() + 14));
    std::vector<NetworkChangeNotifyDescriptor::Cell> partial = NetworkChangeNotifyDescriptor(NETWORK, Descriptor(shortInvariant.data())).cells();
    ASSERT_EQ(1u, partial.size());
    EXPECT_TRUE(partial[0].changes.empty());
    EXPECT_TRUE(NetworkChangeNotifyDescriptor(NETWORK, Descriptor(testsection::extension(0x07, {}).data())).cells().empty());
    EXPECT_TRUE(NetworkChangeNotifyDescriptor(NETWORK, Descriptor()).cells().empty());
}

TEST(NetworkChangeTable, CategoriesCellsDuplicatesAndMessages) {
    NetworkChangeManager manager;
    ASSERT_TRUE(manager.initialise());
    // Registers cell 7 but not cell 8. The change in cell 0 is accepted without being registered.
    manager.addCell(7);
    Bytes d = notify(cell(7, {{1, 1, NOW, 60, 0, 8, 5}, {2, 1, NOW, 60, 1, 8, 5}, {3, 1, NOW, 60, 2, 8, 5}}) + cell(8, {{4, 1, NOW, 60, 0, 1, 0}}) +
                     cell(0, {{5, 1, NOW + HOUR, 90, 0, 2, 6}}));
    NetworkChangeNotifyDescriptor view(NETWORK, Descriptor(d.data()));
    // The three are changes 1 and 2 of cell 7, with categories 0 and 1, and change 5 of cell 0.
    EXPECT_EQ(3, manager.handleNetworkChangeNotifyDescriptor(view)) << "category 2 and the unregistered cell 8 are left out";
    EXPECT_EQ(3, manager.getScanCount());
    EXPECT_EQ(3, manager.handleNetworkChangeNotifyDescriptor(view)) << "already present: counted, not duplicated";
    EXPECT_EQ(3, manager.getScanCount());
    NetworkChange* five = manager.Find(5, 1, NETWORK);
    ASSERT_NE(nullptr, five);
    EXPECT_EQ(NOW + HOUR, five->engineeringStartTime().cTime32());
    // The scan time is the end of the change, start plus duration: NOW + 3600 + 90.
    EXPECT_EQ(NOW + HOUR + 90, five->scanTime().cTime32());
    EXPECT_EQ(0, five->cellId());

    ArrayOfLanguageCode languages;
    // The order is the preference: Finnish comes before English.
    languages.push_back(LanguageCode("fin"));
    languages.push_back(LanguageCode("eng"));
    Bytes english = message(5, "eng", "English text");
    Bytes finnish = message(5, "fin", "Finnish text");
    // Changes 1 and 2 both refer to message 5, so one descriptor fills two slots, and the result
    // counts the slots filled.
    EXPECT_EQ(2, manager.handleMessageDescriptor(MessageDescriptor(NETWORK, Descriptor(english.data())), languages));
    // Finnish ranks higher than the English text already held, so it replaces it in both slots.
    EXPECT_EQ(2, manager.handleMessageDescriptor(MessageDescriptor(NETWORK, Descriptor(finnish.data())), languages));
    EXPECT_EQ(0, manager.handleMessageDescriptor(MessageDescriptor(NETWORK, Descriptor(english.data())), languages)) << "a less preferred language";
    EXPECT_EQ(std::string("Finnish text"), std::string(reinterpret_cast<const char*>(manager.Find(1, 1, NETWORK)->message())));
    EXPECT_EQ(0, manager.handleMessageDescriptor(MessageDescriptor(NETWORK, Descriptor(english.data())), ArrayOfLanguageCode()))
        << "without languages only slots without a message take it";
    Bytes other = message(6, "deu", "Andere");
    // Change 5 is the one waiting for message 6 and has no text yet, so it takes the German one
    // even though no language is preferred.
    EXPECT_EQ(1, manager.handleMessageDescriptor(MessageDescriptor(NETWORK, Descriptor(other.data())), ArrayOfLanguageCode()));

    // With cell 7 already there this asks for 13 cells in all. Those beyond the tenth are dropped,
    // so index 9 is the last valid one and 10 gives -1.
    for (int i = 0; i < 12; ++i) manager.addCell(100 + i);
    EXPECT_EQ(10, manager.nbCells()) << "at most ten cells";
    EXPECT_EQ(-1, manager.getCellID(10));
    // Clearing is per network: another network's id leaves the three changes in place.
    manager.clear(NETWORK + 1);
    EXPECT_EQ(3, manager.getScanCount());
    manager.clear(NETWORK);
    EXPECT_EQ(0, manager.getScanCount());
}

class NetworkChanges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.initialise());
        clock.known = true;
        clock.now = NOW;
        control.languages.push_back(LanguageCode("eng"));
        start(memory);
    }
    // Also serves as the receiver's restart: a second call replaces the adapter with one that
    // knows just what the given storage holds, while the change table, clock and other fakes carry
    // on.
    void start(AnyPersistentStorage& storage) {
        adapter.reset(new NetworkChangeManagerAdapter(storage));
        ASSERT_TRUE(adapter->initialise(manager, nits, clock, control, nowNext));
        adapter->registerListener(&heard);
        adapter->startNetworkChangeManager(scans, 1000, 5000);
        ASSERT_EQ(adapter.get(), scans.listener);
    }
    // The receiver locks on cell 7.
    void lock() {
        VectorRazidud_uint8 plps;
        // The 7 in the address is the cell. Changes listed for a cell the table has not been told
        // of are left out, so tests that use cell 7 lock before they broadcast.
        adapter->lockSucceeded(TransportStreamAddress(30, 7, NETWORK_DVB_T), plps, tuner);
    }
    // Polls at once, so the NIT has been handled when this returns. A NIT with an unchanged
    // version is skipped, so a test has to raise the version to have new content read.
    void broadcast(unsigned version, const Bytes& networkLoop) {
        nits.hold(scantest::rawNit(NETWORK, version, networkLoop, {}));
        adapter->timeout(NetworkChangeManagerAdapter::NIT_POLL_TIMER);
    }
    // Moves the clock, runs one announcement time-out and returns the lines heard. Lines left over
    // from an earlier broadcast come back too unless they were taken first.
    std::vector<std::string> at(unsigned t) {
        clock.now = t;
        adapter->timeout(NetworkChangeManagerAdapter::ANNOUNCEMENT_TIMER);
        return heard.take();
    }
    typedef std::vector<std::string> Lines;

    NetworkChangeManager manager;
    Nits nits;
    testsupport::FixedTimeKeeper clock;
    Control control;
    NoNowNext nowNext;
    Scans scans;
    Heard heard;
    scantest::StillTuner tuner;
    storagetest::MemoryStorage memory;
    // Declared last and so destroyed first, while the manager, clock, control and listeners it was
    // given still exist.
    std::unique_ptr<NetworkChangeManagerAdapter> adapter;
};

TEST_F(NetworkChanges, TimersAndRegistration) {
    // The timer with id 1 is started first and gets the second period passed to the start call,
    // and id 0 gets the first.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 5000}, {0, 1000}}), control.periods);
    adapter->stopNetworkChangeManager(scans);
    EXPECT_EQ(nullptr, scans.listener);
    control.refuse = true;
    adapter->startNetworkChangeManager(scans, 1000, 5000);
    EXPECT_EQ(nullptr, scans.listener) << "without its timers it does not stay registered";
}

// A major change first seen 30 hours ahead is announced at once, again one hour before it, and
// reported as happened at its end; one first seen four days ahead is announced at once, at two
// days and at one hour.
TEST_F(NetworkChanges, MajorChangesAreAnnouncedAtTheirLeadTimes) {
    lock();
    broadcast(1, notify(cell(7, {{1, 1, NOW + 30 * HOUR, HOUR, 0, 9, 4}, {2, 1, NOW + 4 * DAY, HOUR, 1, 8, 0}})) +
                     message(4, "eng", "Frequencies change on Friday"));
    // Reading the NIT just creates the trackers; the first announcement waits for the next
    // announcement time-out.
    EXPECT_EQ(firstDetection, adapter->tracker(0).announcementState);
    // Change 2 has message id 0 and so no text of its own, which is why the general text is
    // reported for it.
    EXPECT_EQ((Lines{"message 1 'Frequencies change on Friday'", "message 2 'Network Changes Scheduled'"}), at(NOW));
    // At 30 hours ahead the two-day moment has already passed, so the tracker goes straight to the
    // one-hour one. Change 2 is four days ahead and still has both to come.
    EXPECT_EQ(oneHourBefore, adapter->tracker(0).announcementState);
    EXPECT_EQ(twoDaysBefore, adapter->tracker(1).announcementState);
    // This is exactly one hour before the start. The moment counts as reached one second later,
    // which the next check shows.
    EXPECT_TRUE(at(NOW + 29 * HOUR).empty());
    EXPECT_EQ((Lines{"message 1 'Frequencies change on Friday'"}), at(NOW + 29 * HOUR + 1));
    EXPECT_EQ(announcementCompleted, adapter->tracker(0).announcementState);
    // The change starts at 30 hours and lasts one, so it is over at 31 hours. One second earlier
    // nothing is reported.
    EXPECT_TRUE(at(NOW + 30 * HOUR + HOUR - 1).empty());
    EXPECT_EQ((Lines{"changed 1/1/12289 majorFrequency"}), at(NOW + 31 * HOUR)) << "the change has happened: re-scan";
    EXPECT_TRUE(at(NOW + 31 * HOUR + 5).empty()) << "notified once";
    EXPECT_TRUE(at(NOW + 2 * DAY).empty());
    EXPECT_EQ((Lines{"message 2 'Network Changes Scheduled'"}), at(NOW + 2 * DAY + 1)) << "two days before";
    // 300 s is the last second at which a late announcement is still made; the next test goes one
    // second further, with the two-day moment.
    EXPECT_EQ((Lines{"message 2 'Network Changes Scheduled'"}), at(NOW + 4 * DAY - HOUR + 300)) << "an hour before, at most 300 s late";
    EXPECT_EQ(announcementCompleted, adapter->tracker(1).announcementState);
}

TEST_F(NetworkChanges, AMissedMomentMovesOnWithoutAnnouncing) {
    lock();
    broadcast(1, notify(cell(0, {{1, 1, NOW + 3 * DAY, HOUR, 0, 8, 0}})));
    EXPECT_EQ(1u, at(NOW).size());
    // The two-day moment of a change three days ahead is NOW + DAY. At 301 s past it the
    // announcement is skipped, but the tracker still moves on, so the one-hour announcement can
    // follow.
    EXPECT_TRUE(at(NOW + DAY + 301).empty()) << "more than 300 s after the two-day moment";
    EXPECT_EQ(oneHourBefore, adapter->tracker(0).announcementState);
}

TEST_F(NetworkChanges, ShortCutTimes) {
    // Replaces the lead times of two days and one hour by 90 s and 30 s, while the states keep
    // their names.
    NetworkChangeManagerAdapter::setNetworkChangeTimeShortCut(true);
    lock();
    broadcast(1, notify(cell(0, {{1, 1, NOW + 120, 60, 0, 10, 0}})));
    EXPECT_EQ(1u, at(NOW).size());
    EXPECT_EQ(twoDaysBefore, adapter->tracker(0).announcementState) << "more than 90 s ahead";
    // The change starts at NOW + 120, so NOW + 30 is exactly 90 s before it. As with the long
    // times, the announcement comes one second after the moment.
    EXPECT_TRUE(at(NOW + 30).empty());
    EXPECT_EQ(1u, at(NOW + 31).size()) << "90 s before";
    EXPECT_TRUE(at(NOW + 90).empty());
    EXPECT_EQ(1u, at(NOW + 91).size()) << "30 s before";
    EXPECT_EQ(announcementCompleted, adapter->tracker(0).announcementState);
    // The setting is static and would carry over to the tests that run after this one. The checks
    // above are EXPECTs, so a failed one still lets the test get here.
    NetworkChangeManagerAdapter::setNetworkChangeTimeShortCut(false);
    EXPECT_FALSE(NetworkChangeManagerAdapter::getNetworkChangeTimeShortCut());
}

// A NIT of the same version is not read again; a change withdrawn from a new version is
// cancelled; a minor change is announced once when it has happened.
TEST_F(NetworkChanges, UnchangedNitsWithdrawnChangesAndMinorChanges) {
    lock();
    broadcast(1, notify(cell(0, {{1, 1, NOW + HOUR, 60, 0, 9, 0}, {2, 1, NOW + 600, 60, 0, 3, 0}})));
    // Empties the table but not the adapter's trackers. If the repeated version 1 were parsed, its
    // change would show up in the count.
    manager.clear(NetworkChangeManager::ALL_NETWORKS);
    broadcast(1, notify(cell(0, {{1, 1, NOW + HOUR, 60, 0, 9, 0}})));
    EXPECT_EQ(0, manager.getScanCount()) << "the same version is not parsed again";
    // Change 1 is still announced from its tracker. Change 2 is minor (type 3) and stays silent
    // until it has happened.
    EXPECT_EQ((Lines{"message 1 'Network Changes Scheduled'"}), at(NOW));
    broadcast(2, notify(cell(0, {{2, 1, NOW + 600, 60, 0, 3, 0}})));
    // The cancellation comes from the NIT poll itself, before any announcement time-out, and it
    // frees the tracker's slot.
    EXPECT_EQ((Lines{"cancel 1/1"}), heard.take());
    EXPECT_FALSE(adapter->tracker(0).inUse());
    EXPECT_TRUE(at(NOW + 659).empty());
    // 600 + 60 = 660 s is the end of the minor change; the notification and its message come
    // together at that moment.
    EXPECT_EQ((Lines{"changed 2/1/12289 minorServiceChanges", "message 2 'Network Changes Scheduled'"}), at(NOW + 660));
    EXPECT_TRUE(at(NOW + 700).empty());
}

// Without a lock the receiver looks for a transport stream for the earliest change of type 2 or
// 8 to 15, and stops looking once it has locked.
TEST_F(NetworkChanges, FindingATransportStream) {
    // No lock() here: the search is made only while the receiver has no stream. Change 2 is
    // earlier, at 300 s, but its type 1 is not one to search for, and it keeps change 1 from being
    // considered.
    broadcast(1, notify(cell(0, {{1, 1, NOW + 600, 60, 0, 11, 0, true, 0x10, 0x20}, {2, 1, NOW + 300, 60, 0, 1, 0}})));
    EXPECT_TRUE(at(NOW).empty()) << "the earliest (type 1) is not one to look for";
    broadcast(2, notify(cell(0, {{1, 1, NOW + 600, 60, 0, 11, 0, true, 0x10, 0x20}})));
    // The cancel line comes from the poll and the find line from the announcement time-out, so the
    // two lists are joined in that order. 16/32 is 0x10/0x20 in decimal.
    EXPECT_EQ((Lines{"cancel 2/1", "find 16/32"}), [&] {
        Lines l = heard.take();
        Lines more = at(NOW + 1);
        l.insert(l.end(), more.begin(), more.end());
        return l;
    }());
    EXPECT_EQ(2, adapter->findState());
    // The search began at NOW + 1, so this is 10 s into it and the next check is at 11 s.
    EXPECT_TRUE(at(NOW + 11).empty());
    EXPECT_EQ((Lines{"stop finding any"}), at(NOW + 12)) << "11 s for an invariant stream";
    EXPECT_EQ(7, adapter->findState());
}

// The trackers in table 7 as the python reader reads them, then after a restart: a message of
// 252 bytes (what saving writes at most) comes back whole, and so does one of 251.
TEST_F(NetworkChanges, TableReadBackByPythonAndAfterARestart) {
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    // Replaces the adapter that SetUp made on memory storage by one on the real store.
    start(store.storage());
    lock();
    // Texts in the default character table, where the pound sign (0xA3) takes two bytes in UTF-8,
    // so a message descriptor (at most 250 text bytes) gives 251, 252 or more bytes of UTF-8.
    auto text = [](unsigned pounds, unsigned plain, char fill) { return std::string(pounds, '\xA3') + std::string(plain, fill); };
    // The UTF-8 form of what text() gives for the same arguments: each pound sign counts two bytes
    // here and one there.
    auto utf8 = [](unsigned pounds, unsigned plain, char fill) {
        std::string s;
        for (unsigned i = 0; i < pounds; ++i) s += "\xC2\xA3";
        return s + std::string(plain, fill);
    };
    // 12 pound signs and 228 letters are 240 bytes in the descriptor and 24 + 228 = 252 in UTF-8;
    // 11 and 229 give 251. The third text has 200 pound signs, 400 bytes in UTF-8, of which 126
    // whole signs fit into 252.
    const std::string long252 = utf8(12, 228, 'x'), long251 = utf8(11, 229, 'y'), cut = utf8(126, 0, 'z');
    broadcast(1, notify(cell(0, {{1, 1, NOW + 3 * DAY, 7200, 0, 9, 4},
                                 {2, 3, NOW + HOUR, 60, 0, 0, 5},
                                 {3, 1, NOW + HOUR, 60, 0, 1, 0},
                                 {4, 1, NOW + HOUR, 60, 0, 1, 6}})) +
                     message(4, "eng", text(12, 228, 'x')) + message(5, "eng", text(11, 229, 'y')) + message(6, "eng", text(200, 0, 'z')));
    // Called for its effect on the trackers, and the lines are dropped. Change 1 is three days
    // ahead and moves on to wait for its two-day moment, the state 2 expected in the stored
    // record.
    at(NOW);
    ASSERT_EQ(long252, std::string(adapter->tracker(0).message.charArray()));
    ASSERT_EQ(long251, std::string(adapter->tracker(1).message.charArray()));
    scans.listener->scanChannelStarted(RFChannelDetails());
    VectorOfint handles;
    handles.push_back(1);
    scans.listener->scanChannelFinished(ChannelServices(handles, RFChannelDetails()), false);
    // Moved on from NOW so that the stored time of the last scan can be told from the time of the
    // NIT.
    clock.now = NOW + 5;
    scans.listener->scanFinished();
    // 4800 bytes are 100 records of 48, used or not. A message entry takes 264 bytes for a text of
    // 251 as well as 252, so its size is fixed and the stored length tells where the text ends.
    // Change 3 has message id 0 and therefore no entry.
    EXPECT_EQ((Lines{"last scan " + std::to_string(NOW + 5), "records 4800",
                     "0 type 9 scan " + std::to_string(NOW + 3 * DAY + 7200) + " start " + std::to_string(NOW + 3 * DAY) +
                         " message 4 change 1 version 1 invariant 0 ts 0 on 0 priority 0 network 12289 state 2 | 264 bytes: 4 12289 252 '" + long252 + "'",
                     "1 type 0 scan " + std::to_string(NOW + HOUR + 60) + " start " + std::to_string(NOW + HOUR) +
                         " message 5 change 2 version 3 invariant 0 ts 0 on 0 priority 0 network 12289 state 1 | 264 bytes: 5 12289 251 '" + long251 + "'",
                     "2 type 1 scan " + std::to_string(NOW + HOUR + 60) + " start " + std::to_string(NOW + HOUR) +
                         " message 0 change 3 version 1 invariant 0 ts 0 on 0 priority 0 network 12289 state 1",
                     "3 type 1 scan " + std::to_string(NOW + HOUR + 60) + " start " + std::to_string(NOW + HOUR) +
                         " message 6 change 4 version 1 invariant 0 ts 0 on 0 priority 0 network 12289 state 1 | 264 bytes: 6 12289 252 '" + cut + "'"}),
              storagetest::readWithPython(store.storage(), NetworkChangeManagerAdapter::TABLE, std::string(std::getenv("QUOLT_ROOT")) + "/t7",
                                          "slx/scan/read_scan_stores.py", "7", 102));

    ASSERT_TRUE(store.restart());
    // A new adapter on the restarted store, with no broadcast in between, so what the checks below
    // find in its trackers was loaded.
    start(store.storage());
    EXPECT_EQ(NOW + 5, adapter->lastScanTime().cTime32());
    EXPECT_EQ(long252, std::string(adapter->tracker(0).message.charArray())) << "252 bytes restored";
    EXPECT_EQ(long251, std::string(adapter->tracker(1).message.charArray())) << "251 bytes restored";
    // No message was stored for change 3, so loading gives it this text instead.
    EXPECT_EQ("No Information Available", std::string(adapter->tracker(2).message.charArray()));
    EXPECT_EQ(cut, std::string(adapter->tracker(3).message.charArray())) << "a longer text keeps its first 252 bytes, whole characters";
    EXPECT_EQ(twoDaysBefore, adapter->tracker(0).announcementState);
}

// Of two stored trackers of the same network, message and stream, the one with the greater
// version goes, unless the versions lie more than 128 apart (a wrap): then the smaller goes.
TEST_F(NetworkChanges, DuplicateStoredTrackers) {
    struct Case {
        int first, second;
        int kept;
    };
    // With 5 and 6 the 6 goes, in either order of the records. 250 and 3 are 247 apart, more than
    // 128, so 3 is taken as the one after the wrap and goes. Equal versions still leave just one
    // tracker.
    const Case cases[] = {{5, 6, 5}, {6, 5, 5}, {7, 7, 7}, {250, 3, 250}, {3, 250, 250}};
    for (const Case& c : cases) {
        storagetest::MemoryStorage storage;
        std::vector<unsigned char> records(NetworkChangeManagerAdapter::RECORDS_SIZE, 0);
        for (unsigned i = 0; i < 100; ++i) {
            unsigned char* p = &records[i * 48];
            int version = i == 0 ? c.first : c.second;
            // The first two records get change ids 1 and 2, so differing change ids do not stop
            // them from counting as duplicates. The other 98 get -1 in place of an id.
            int id = i < 2 ? static_cast<int>(i) + 1 : -1;
            // Writes id and version byte by byte, lowest first, so the stored layout does not
            // depend on the machine. An id of -1 becomes four bytes of 0xFF.
            for (int k = 0; k < 4; ++k) {
                p[16 + k] = static_cast<unsigned char>(static_cast<unsigned>(id) >> (8 * k));
                p[20 + k] = static_cast<unsigned char>(static_cast<unsigned>(version) >> (8 * k));
            }
            // Message and stream stay zero from the vector's initial fill, so the first two
            // records agree in everything that makes them duplicates.
            p[40] = 1;  // network 1
        }
        // The records have to be in the storage before the adapter loads them.
        storage.writeCompleteValue(NetworkChangeManagerAdapter::TABLE, NetworkChangeManagerAdapter::RECORDS_KEY, static_cast<uint32_t>(records.size()),
                                   records.data());
        NetworkChangeManagerAdapter again(storage);
        ASSERT_TRUE(again.initialise(manager, nits, clock, control, nowNext));
        // Loads directly, without starting the timers or registering for scans, so just the
        // clean-up on loading is tested.
        ASSERT_TRUE(again.loadNetworkChanges());
        // Takes the version from whichever slot survived; the next check makes sure that exactly
        // one of the two did.
        int kept = again.tracker(0).inUse() ? again.tracker(0).version : again.tracker(1).version;
        EXPECT_EQ(1, again.tracker(0).inUse() + again.tracker(1).inUse()) << c.first << " " << c.second;
        EXPECT_EQ(c.kept, kept) << c.first << " " << c.second;
    }
}

}  // namespace
