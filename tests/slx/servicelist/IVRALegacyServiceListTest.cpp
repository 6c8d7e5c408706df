// The application's service list: its records and view, the merge of a scan's result under each
// option with the change records it appends, which scanned channels it keeps, and its stored
// record.
#include "slx/servicelist/AnyServiceComparer.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/IVRALegacyServiceListFactory.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/slx/servicelist/MemoryStreamStorage.h"
#include "tests/slx/servicelist/ServiceListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using servicelisttest::ONID;

// Runs the application's list against a real CommonServiceList and fake surroundings. service()
// puts a service in the service list alone, inView() also takes it into the application's view,
// and the handle returned ties the two together. A scan is played by calls of scanned() followed
// by scanFinished(), after which updateFromLastScan() merges what was found. Tests then compare
// the handles from view(), so order counts as well as content.
class LegacyListTest : public ::testing::Test {
protected:
    LegacyListTest() : list(0x9000), control(list), application(control, userData) {}
    void SetUp() override {
        ASSERT_TRUE(list.initialise(1000));
        // The id 3 shows up again in version(), and the size 4 is the length of the user data that
        // ends each stored record.
        IVRAServiceUserDataInfo info = {3, 4};
        ASSERT_TRUE(application.initialise(&info));
    }

    // A service on the multiplex of the address, in the service list only.
    int service(const TransportStreamAddress& address, unsigned id, const char* name, bool visible = true) {
        // The network type is taken from the address so that the service agrees with its
        // multiplex. Visibility travels in the last argument, where 7 and 5 differ only in bit 1.
        Service s(quolt::String(name), quolt::String("P"), id, -1, static_cast<int>(id), -1, -1, ONID, 1, 1, 256, -1, 13, 1,
                  address.getNetworkType(), visible ? 7 : 5);
        list.addDownloadedService(address, s, UString("N"));
        return s.handle();
    }
    // Returns the handle, not the position; right after the call the service stands last in the
    // view.
    int inView(const TransportStreamAddress& address, unsigned id, const char* name) {
        int h = service(address, id, name);
        application.pushBackService(h);
        return h;
    }
    std::vector<int> view() const {
        std::vector<int> handles;
        for (int p = 0; p < application.size(); ++p) handles.push_back(application.handle(p));
        return handles;
    }
    // Reports one scanned channel of the given details and handles.
    void scanned(const RFChannelDetails& details, std::vector<int> handles, bool keepAll = false) {
        // keepAll is passed on unchanged; it decides whether a channel is kept that the rules for
        // mixed network types would drop.
        VectorOfint found;
        for (int h : handles) found.push_back(h);
        application.scanChannelFinished(ChannelServices(found, details), keepAll);
    }
    // The type is a parameter because the DVB-T2 and analogue cases build their channels here as
    // well.
    static RFChannelDetails terrestrial(int channel, int type = 17, bool hierarchical = false) {
        RFChannelDetails d(channel);
        d.setNetworkType(type);
        d.setHierarchical(hierarchical);
        return d;
    }
    static RFChannelDetails cable(int frequency) {
        RFChannelDetails d;
        d.setNetworkType(NETWORK_DVB_C);
        d.setFrequency(frequency);
        d.setSymbolRate(6900);
        return d;
    }
    // The port is fixed at 5000, the same as in the addresses of the IP services, so only the
    // address string tells one IP channel from another.
    static RFChannelDetails ip(const char* address) {
        RFChannelDetails d;
        d.setNetworkType(NETWORK_IP);
        d.setIpAddress(address);
        d.setIpPort(5000);
        return d;
    }

    // Members are constructed in this order: control refers to list, and application to control
    // and userData, so application must stay last. It is then also destroyed first, while
    // everything it refers to still exists.
    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList application;
};

TEST_F(LegacyListTest, RecordsAndView) {
    EXPECT_TRUE(application.isEmpty());
    int a = inView(TransportStreamAddress(21), 1, "One");
    int b = inView(TransportStreamAddress(21), 2, "Two");
    int hidden = service(TransportStreamAddress(22), 3, "Three", false);
    // An invisible service is taken into the view like the others and keeps its position; only
    // visible() tells it apart.
    application.pushBackService(hidden);
    EXPECT_EQ((std::vector<int>{a, b, hidden}), view());
    EXPECT_FALSE(application.visible(2));
    EXPECT_TRUE(application.visible(0));
    // A record starts without an RSN, shown as -1. Positions outside the view are answered with -1
    // or an empty name instead of failing.
    EXPECT_EQ(-1, application.rsn(0));
    EXPECT_EQ(-1, application.handle(3));
    EXPECT_EQ(-1, application.handle(-1));
    EXPECT_STREQ("Two", application.name(1).charArray());
    EXPECT_STREQ("", application.name(7).charArray());
    // Taking a service in tells the service list it is no longer UI deleted.
    bool deleted = true, mark = true;
    // Both flags start as true, so the false expected for deleted must have been written by the
    // call.
    ASSERT_TRUE(list.getServiceUIDeletedState(b, deleted, mark));
    EXPECT_FALSE(deleted);
    // A handle the control interface cannot name is not taken in.
    application.pushBackService(Service::makeHandle(5000, 1));
    EXPECT_EQ(3, application.size());

    application.setNotChanged();
    // None of these calls counts as a change: the two flags never do here, and the RSN and the
    // name are set to the values they already have. After setUserData(0, 1) both positions give
    // the same user data.
    application.setVisible(0, false);
    application.setHdSimulcastReplacedService(0, true);
    application.setRsn(0, -1);
    application.rename(0, UString("One"));
    application.setUserData(0, 1);
    EXPECT_FALSE(application.changed());
    EXPECT_TRUE(application.isHdSimulcastReplacedService(0));
    EXPECT_TRUE(application.getUserData(0) == application.getUserData(1));
    // The RSN goes from -1 to 5, a real difference, so this time the list is marked changed.
    application.setRsn(0, 5);
    EXPECT_TRUE(application.changed());
    application.setNotChanged();
    application.rename(1, UString("Deux"));
    EXPECT_TRUE(application.changed());
    application.setNotChanged();
    // Setting a fine tune offset marks the list changed even when the offset is 0.
    application.setFineTuneOffset(1, 0);
    EXPECT_TRUE(application.changed());

    // Positions 0 and 1 now share RSN 5, and the search answers with the lower position.
    application.setRsn(1, 5);
    EXPECT_EQ(0, application.findFromRsn(5));  // the first of several
    EXPECT_EQ(-1, application.findFromRsn(9));
    EXPECT_EQ(1, application.findHandle(b));
    EXPECT_EQ(-1, application.findHandle(12345));
    // The user data id fills the upper half of the version: 3 * 65536 + 35 = 196643. A list
    // initialised without user data info reports 35 alone.
    EXPECT_EQ(3u * 65536u + 35u, application.version());

    // Removing tells the service list; clearing the view marks every service deleted.
    application.setNotChanged();
    application.removeIndex(0);
    EXPECT_TRUE(application.changed());
    EXPECT_EQ((std::vector<int>{b, hidden}), view());
    ASSERT_TRUE(list.getServiceUIDeletedState(a, deleted, mark));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mark);
    // The hidden service moved from position 2 to 1 when the first record went, so the lookup by
    // handle has to follow the shift.
    EXPECT_EQ(1, application.findHandle(hidden));
    application.setNotChanged();
    application.clearView();
    EXPECT_TRUE(application.changed());
    EXPECT_TRUE(application.isEmpty());
    ASSERT_TRUE(list.getServiceUIDeletedState(b, deleted, mark));
    EXPECT_TRUE(deleted);
    // Clearing a view that is already empty removes nothing and so is not a change.
    application.clearView();
    EXPECT_FALSE(application.changed());
}

TEST_F(LegacyListTest, SwapAndSort) {
    std::vector<int> h;
    for (unsigned i = 0; i < 7; ++i) {
        h.push_back(inView(TransportStreamAddress(21 + static_cast<int>(i)), i + 1, ("S" + std::to_string(i)).c_str()));
        // RSNs fall as positions rise, from 100 at position 0 to 94 at position 6, so an ascending
        // sort has to reverse the whole view.
        application.setRsn(static_cast<int>(i), 100 - static_cast<int>(i));
    }
    application.setVisible(2, false);
    application.setNotChanged();
    // The whole record moves, with RSN, name and visibility, and the lookup by handle moves with
    // it. Position 2 held RSN 98 and now holds 95. Reordering by itself does not mark the list
    // changed.
    ASSERT_TRUE(application.swap(2, 5));
    EXPECT_FALSE(application.changed());
    EXPECT_EQ(95, application.rsn(2));
    EXPECT_EQ(98, application.rsn(5));
    EXPECT_STREQ("S5", application.name(2).charArray());
    EXPECT_STREQ("S2", application.name(5).charArray());
    EXPECT_TRUE(application.visible(2));
    EXPECT_FALSE(application.visible(5));
    EXPECT_EQ(2, application.findHandle(h[5]));
    EXPECT_EQ(5, application.findHandle(h[2]));
    EXPECT_FALSE(application.swap(-1, 2));
    // With seven services the last valid position is 6, so 7 is refused just as -1 is.
    EXPECT_FALSE(application.swap(2, 7));

    // Sorted by RSN, ascending.
    class ByRsn : public AnyServiceComparer {
    public:
        explicit ByRsn(const AnyServiceList& l) : m_list(l) {}
        // The arguments are positions in the view, not handles, and the RSNs are read from the
        // very list being sorted. The answers therefore depend on what the list holds at those
        // positions while the sort is running.
        bool less(int a, int b) const override { return m_list.rsn(a) < m_list.rsn(b); }

    private:
        const AnyServiceList& m_list;
    } byRsn(application);
    application.sort(byRsn);
    EXPECT_FALSE(application.changed());
    // The seven RSNs 94 to 100 now stand at positions 0 to 6, so the service added last, h[6],
    // comes first and h[0] comes last.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(94 + p, application.rsn(p));
    EXPECT_EQ(0, application.findHandle(h[6]));
    EXPECT_EQ(6, application.findHandle(h[0]));
    EXPECT_STREQ("S6", application.name(0).charArray());
    // After sorting, removing still finds the right record.
    application.removeIndex(0);
    // The record with RSN 94 is gone, so 95 moves up to the front and the handle of the removed
    // service is no longer found.
    EXPECT_EQ(95, application.rsn(0));
    EXPECT_EQ(-1, application.findHandle(h[6]));
}

// The result of one scan merged under each option: before it the view holds S1 and S2 on channel
// 21, S3 on channel 22 (not scanned), a cable service C and an IP service I; the scan found S1
// and the new N on channel 21.
TEST_F(LegacyListTest, MergesPerOption) {
    struct Case {
        const char* what;
        // The five numbers switch on, in order: removing missing services, refreshing found ones,
        // adding new ones, removing unscanned cable services, and reporting changes.
        IVRAServiceListUpdateOptions options;  // changes set below
        std::vector<std::string> view;
        // Removals come before additions, and a refresh leaves no record. With the cable option
        // on, both -C and +N are recorded although the reporting switch is 0.
        std::vector<std::string> changes;  // "+N" added, "-S2" removed
    } cases[] = {
        {"nothing", {0, 0, 0, 0, 0, nullptr}, {"S1", "S2", "S3", "C", "I"}, {}},
        {"remove missing", {1, 0, 0, 0, 0, nullptr}, {"S1", "S3", "C", "I"}, {}},
        {"remove missing, reported", {1, 0, 0, 0, 1, nullptr}, {"S1", "S3", "C", "I"}, {"-S2"}},
        {"refresh found", {0, 1, 0, 0, 0, nullptr}, {"S2", "S3", "C", "I", "S1"}, {}},
        {"add new", {0, 0, 1, 0, 0, nullptr}, {"S1", "S2", "S3", "C", "I", "N"}, {}},
        {"add new, reported", {0, 0, 1, 0, 1, nullptr}, {"S1", "S2", "S3", "C", "I", "N"}, {"+N"}},
        {"unscanned cable", {0, 0, 0, 1, 0, nullptr}, {"S1", "S2", "S3", "I"}, {"-C"}},
        {"unscanned cable and add new", {0, 0, 1, 1, 0, nullptr}, {"S1", "S2", "S3", "I", "N"}, {"-C", "+N"}},
        {"everything", {1, 1, 1, 1, 1, nullptr}, {"S3", "I", "S1", "N"}, {"-S2", "-C", "+N"}},
    };
    for (const Case& c : cases) {
        list.clear();
        application.clearView();
        std::map<int, std::string> names;
        int s1 = inView(TransportStreamAddress(21), 1, "S1");
        names[s1] = "S1";
        names[inView(TransportStreamAddress(21), 2, "S2")] = "S2";
        names[inView(TransportStreamAddress(22), 3, "S3")] = "S3";
        names[inView(TransportStreamAddress(338000, 6900, 8000, MODULATION_QAM64), 4, "C")] = "C";
        names[inView(TransportStreamAddress(quolt::String("239.0.0.1"), 5000), 5, "I")] = "I";
        // N goes into the service list only, so the merge meets it as a service the view does not
        // hold yet.
        int n = service(TransportStreamAddress(21), 6, "N");
        names[n] = "N";
        // Channel 21 is reported without S2, which makes S2 the one missing service. Channel 22,
        // the cable multiplex and the IP address are not reported at all.
        scanned(terrestrial(21), {s1, n});
        application.scanFinished();

        ArrayOfIVRAServiceListChange changes;
        // The case is const and holds a null pointer, so a copy is given this round's change
        // array. It is passed in every case, which also proves that unreported merges leave it
        // empty.
        IVRAServiceListUpdateOptions options = c.options;
        options.changes = &changes;
        application.updateFromLastScan(options);
        std::vector<std::string> now;
        for (int h : view()) now.push_back(names[h]);
        EXPECT_EQ(c.view, now) << c.what;
        std::vector<std::string> reported;
        for (const IVRAServiceListChange& change : changes) {
            if (change.kind == IVRAServiceListChange::ADDED) {
                // A record names one service only; the handle for the other kind of change is -1.
                EXPECT_EQ(-1, change.removedHandle);
                reported.push_back("+" + names[change.addedHandle]);
            } else {
                EXPECT_EQ(-1, change.addedHandle);
                reported.push_back("-" + names[change.removedHandle]);
            }
        }
        EXPECT_EQ(c.changes, reported) << c.what;
        // A second merge of the same result adds only what the first did not: the found handles
        // are taken.
        IVRAServiceListUpdateOptions again = {0, 0, 1, 0, 0, nullptr};
        application.updateFromLastScan(again);
        EXPECT_GE(application.findHandle(s1), 0) << c.what;
        EXPECT_GE(application.findHandle(n), 0) << c.what;
        EXPECT_EQ(c.view.size() + (c.options.addNew ? 0 : 1), static_cast<size_t>(application.size())) << c.what;
    }
}

// A terrestrial channel covers the services of its channel number when it is not hierarchical,
// whatever else of the two addresses differs; an IP scan removes the IP services it did not find.
TEST_F(LegacyListTest, CoverageOfScannedChannels) {
    struct Case {
        const char* what;
        RFChannelDetails channel;
        // The service's address is low priority and the scanned ones are not set so, which shows
        // that the channel number is enough for a match. The hierarchical flag prevents it even
        // when the number is the same.
        bool removed;  // the service on channel 21 (low priority) is removed as missing
    } cases[] = {
        {"same channel number", terrestrial(21), true},
        {"same number, DVB-T2 details", terrestrial(21, NETWORK_DVB_T2), true},
        {"hierarchical channel", terrestrial(21, 17, true), false},
        {"another channel", terrestrial(22), false},
        {"a cable channel", cable(338000), false},
    };
    for (const Case& c : cases) {
        list.clear();
        application.clearView();
        TransportStreamAddress lowPriority(21);
        lowPriority.setLowPriority(true);
        int h = inView(lowPriority, 1, "LP");
        // The channel reports no services at all, so the one service in the view counts as missing
        // exactly when this channel covers it.
        scanned(c.channel, {}, true);
        application.scanFinished();
        IVRAServiceListUpdateOptions options = {1, 0, 0, 0, 0, nullptr};
        application.updateFromLastScan(options);
        EXPECT_EQ(c.removed, application.findHandle(h) < 0) << c.what;
    }

    // IP services the IP scan did not find go, without a change record; others stay.
    list.clear();
    application.clearView();
    int kept = inView(TransportStreamAddress(quolt::String("239.0.0.1"), 5000), 1, "Kept");
    int gone = inView(TransportStreamAddress(quolt::String("239.0.0.2"), 5000), 2, "Gone");
    int terrestrialService = inView(TransportStreamAddress(30), 3, "T");
    // Only the first of the two IP addresses is scanned, and its service is found. The second
    // service goes because an IP channel was scanned at all, not because its own address was.
    scanned(ip("239.0.0.1"), {kept});
    application.scanFinished();
    ArrayOfIVRAServiceListChange changes;
    // All the removing and adding switches are off; only reporting is on. The IP service is
    // removed nevertheless, and the change array stays empty.
    IVRAServiceListUpdateOptions options = {0, 0, 0, 0, 1, &changes};
    application.updateFromLastScan(options);
    EXPECT_EQ((std::vector<int>{kept, terrestrialService}), view());
    EXPECT_TRUE(changes.empty());
    EXPECT_LT(application.findHandle(gone), 0);
}

// Which scanned channels the list keeps, seen through the services a merge adds.
TEST_F(LegacyListTest, ScannedChannelRules) {
    // One scanned channel, the id of the single service found on it, and the keepAll flag it is
    // reported with.
    struct Report {
        RFChannelDetails details;
        unsigned id;
        bool keepAll;
    };
    struct Case {
        const char* what;
        std::vector<Report> reports;
        // The service ids the merge should add, in report order. An id that is absent means its
        // channel was dropped: an analogue channel, for example, throws out terrestrial channels
        // 30 and 31 gathered before it, leaving only 3.
        std::vector<unsigned> added;
    } cases[] = {
        {"DVB-T after DVB-T2 kept", {{terrestrial(30, NETWORK_DVB_T2), 1, false}, {terrestrial(31, NETWORK_DVB_T), 2, false}}, {1, 2}},
        {"DVB-C after terrestrial dropped", {{terrestrial(30), 1, false}, {cable(338000), 2, false}}, {1}},
        {"DVB-C kept with keepAll", {{terrestrial(30), 1, false}, {cable(338000), 2, true}}, {1, 2}},
        {"analogue replaces the others", {{terrestrial(30), 1, false}, {terrestrial(31), 2, false}, {terrestrial(5, NETWORK_ANALOGUE), 3, false}}, {3}},
        {"terrestrial after analogue dropped", {{terrestrial(5, NETWORK_ANALOGUE), 3, false}, {terrestrial(30), 1, false}}, {3}},
    };
    for (const Case& c : cases) {
        list.clear();
        application.clearView();
        // A finished scan stays available for merging, so the previous case's result must be
        // dropped before the check that nothing has been found.
        application.clearLastScanInfo();
        EXPECT_FALSE(application.anyServicesFoundFromLastScan());
        for (const Report& r : c.reports) {
            TransportStreamAddress address;
            // The address is derived from the reported details, so the service lies on the same
            // multiplex as the channel it is found on.
            control.task.setAddressFromRFChannelDetails(r.details, address);
            scanned(r.details, {service(address, r.id, "S")}, r.keepAll);
        }
        // No merge while the scan runs.
        IVRAServiceListUpdateOptions options = {0, 0, 1, 0, 0, nullptr};
        // The scan has reported channels but not ended, so this merge must leave the view empty.
        // The same call takes effect once scanFinished() has been called.
        application.updateFromLastScan(options);
        EXPECT_TRUE(application.isEmpty()) << c.what;
        application.scanFinished();
        EXPECT_TRUE(application.anyServicesFoundFromLastScan());
        application.updateFromLastScan(options);
        std::vector<unsigned> added;
        // The low 16 bits of a handle hold the service id, which makes the handles comparable with
        // the ids in the table.
        for (int h : view()) added.push_back(static_cast<unsigned>(h & 0xFFFF));
        EXPECT_EQ(c.added, added) << c.what;
    }
}

TEST_F(LegacyListTest, ScanLifecycle) {
    int a = service(TransportStreamAddress(30), 1, "A");
    int b = service(TransportStreamAddress(31), 2, "B");
    IVRAServiceListUpdateOptions addNew = {0, 0, 1, 0, 0, nullptr};
    // An aborted scan keeps the channels gathered so far.
    scanned(terrestrial(30), {a});
    // After an abort the result can be merged like that of a finished scan, so A gets into the
    // view.
    application.scanAborted();
    application.updateFromLastScan(addNew);
    EXPECT_EQ((std::vector<int>{a}), view());
    // The next scan's first channel forgets the previous scan's; a failed scan forgets all.
    scanned(terrestrial(31), {b});
    application.scanFailed();
    EXPECT_FALSE(application.anyServicesFoundFromLastScan());
    scanned(terrestrial(31), {b});
    application.scanFinished();
    // The start of a channel is enough to forget the finished scan, before any result for channel
    // 32 has come in.
    application.scanChannelStarted(terrestrial(32));  // a new scan begins: the old channels go
    EXPECT_FALSE(application.anyServicesFoundFromLastScan());

    // The end of a scan asks the control task for a background update when the NIT wants one.
    control.task.nitUpdateRequired = true;
    application.scanFinished();
    // Exactly one message: the scan that finished before the flag was set posted none.
    ASSERT_EQ(1u, control.task.posted.size());
    ServiceListMessage* m = dynamic_cast<ServiceListMessage*>(control.task.posted[0]);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2, m->type());
    EXPECT_EQ(ServiceListMessage::APPLICATION_LIST_SCAN_FINISHED, m->status());
    EXPECT_TRUE(m->services().isNull());
    EXPECT_FALSE(m->networkScan());
    EXPECT_FALSE(m->nitInUse());
    // With posting refused the count stays at 1. The message then has no taker, so the list must
    // free it itself.
    control.task.refusePosts = true;
    application.scanFinished();  // a refused message is deleted (checked by the sanitizers)
    EXPECT_EQ(1u, control.task.posted.size());
}

TEST_F(LegacyListTest, StoredRecord) {
    struct Case {
        const char* what;
        std::string name;
        // The name field holds 32 bytes, and a character that does not fit whole is left out.
        // After 31 letters a two-byte character would need bytes 32 and 33, so 31 bytes and one
        // zero are stored. After 29 letters a three-byte character ends exactly at 32 and stays,
        // while the "b" behind it goes.
        std::string stored;  // the name bytes as written (before the zero padding)
    } cases[] = {
        {"short", "BBC ONE", "BBC ONE"},
        {"40 ASCII characters", std::string(40, 'x'), std::string(32, 'x')},
        {"a two-byte character across byte 32", std::string(31, 'a') + "\xC3\xA9", std::string(31, 'a')},
        {"a three-byte character ending at byte 32", std::string(29, 'a') + "\xE2\x82\xAC" + "b", std::string(29, 'a') + "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        application.clearView();
        int h = inView(TransportStreamAddress(21), 1, "S");
        application.rename(0, UString(c.name.c_str()));
        application.setRsn(0, -7);
        application.setFineTuneOffset(0, 250);
        application.setHdSimulcastReplacedService(0, true);
        MemoryStreamStorage stream;
        ASSERT_TRUE(application.write(0, stream)) << c.what;
        // 12 bytes for RSN, flags and offset, one length byte, 32 name bytes and 4 bytes of user
        // data make 49.
        ASSERT_EQ(12u + 1 + 32 + 4, stream.bytes.size()) << c.what;
        // The numbers are little-endian: -7 is F9 FF FF FF, the flags are 3 for a service both
        // visible and replaced, and 250 is FA. The length byte is 32 even for a shorter name,
        // which is padded with zeros.
        EXPECT_EQ(std::string("\xF9\xFF\xFF\xFF\x03\0\0\0\xFA\0\0\0\x20", 13), stream.bytes.substr(0, 13)) << c.what;
        std::string name = c.stored + std::string(32 - c.stored.size(), '\0');
        EXPECT_EQ(name, stream.bytes.substr(13, 32)) << c.what;
        // The fake user data fills its 4 bytes with the low byte of the handle, so the tail shows
        // whose data was written.
        EXPECT_EQ(std::string(4, static_cast<char>(h & 0xFF)), stream.bytes.substr(45)) << c.what;

        application.clearView();
        // The record stores no handle, so the caller has to supply it. Reading adds the service to
        // the emptied view at position 0.
        ASSERT_TRUE(application.read(h, stream)) << c.what;
        EXPECT_EQ(-7, application.rsn(0));
        EXPECT_STREQ(c.stored.c_str(), application.name(0).charArray()) << c.what;
        EXPECT_TRUE(application.isHdSimulcastReplacedService(0));
        int offset = 0;
        EXPECT_TRUE(application.getFineTuneOffset(0, offset));
        EXPECT_EQ(250, offset);
    }
}

TEST_F(LegacyListTest, ReadingOddRecords) {
    int h = service(TransportStreamAddress(21), 1, "S");
    // A length byte of 40: 33 name bytes are read, the next ones are taken as user data.
    MemoryStreamStorage stream;
    // RSN 1, flags 7 and offset 0, then the length byte 0x28, which is 40.
    stream.bytes = std::string("\x01\0\0\0\x07\0\0\0\0\0\0\0\x28", 13) + std::string(33, 'n') + "uvwx" + std::string(3, 'z');
    ASSERT_TRUE(application.read(h, stream));
    EXPECT_EQ(std::string(33, 'n'), application.name(0).charArray());
    EXPECT_EQ(1, application.rsn(0));
    EXPECT_EQ('u', static_cast<FakeUserData*>(application.getUserData(0).get())->value);
    // 50 of the 53 bytes are consumed; the three "z" at the end stay in the stream.
    EXPECT_EQ(13u + 33 + 4, stream.at);
    EXPECT_TRUE(application.visible(0));
    EXPECT_TRUE(application.isHdSimulcastReplacedService(0));
    MemoryStreamStorage again;
    ASSERT_TRUE(application.write(0, again));
    // The flags came in as 7 and go out as 3, so an unknown bit does not survive a read and a
    // write.
    EXPECT_EQ(std::string("\x03\0\0\0", 4), again.bytes.substr(4, 4));  // flags kept to bits 0 and 1

    struct Case {
        const char* what;
        // Each stream fails one step later than the one before: 10 of the 12 fixed bytes, 3 of the
        // 32 name bytes, 2 of the 4 user data bytes. The last is complete with 32 + 4 bytes after
        // the length, so only the user data itself can refuse it.
        std::string bytes;
        bool refuseUserData;
    } cases[] = {
        {"short fixed part", std::string(10, '\0'), false},
        {"short name", std::string("\0\0\0\0\0\0\0\0\0\0\0\0\x20", 13) + "abc", false},
        {"short user data", std::string("\0\0\0\0\0\0\0\0\0\0\0\0\x20", 13) + std::string(32, 'a') + "ab", false},
        {"user data refuses", std::string("\0\0\0\0\0\0\0\0\0\0\0\0\x20", 13) + std::string(36, 'a'), true},
    };
    for (const Case& c : cases) {
        MemoryStreamStorage odd;
        odd.bytes = c.bytes;
        application.clearView();
        // Here the factory does deliver an object, but one that refuses to be read. That is a
        // different failure from userData.refuse, where no object is made.
        class RefusingFactory : public AnyServiceUserDataFactory {
        public:
            IVRAServiceUserData* createUserData(int) override {
                FakeUserData* d = new FakeUserData(0);
                d->refuse = true;
                return d;
            }
        } refusing;
        FakeServiceListControl otherControl(list);
        // The cast gives both branches of the conditional a common type. The refusing factory is
        // declared before the reader and therefore outlives it.
        IVRALegacyServiceList reader(otherControl, c.refuseUserData ? static_cast<AnyServiceUserDataFactory&>(refusing) : userData);
        IVRAServiceUserDataInfo info = {3, 4};
        ASSERT_TRUE(reader.initialise(&info));
        EXPECT_FALSE(reader.read(h, odd)) << c.what;
        // A record that fails part way must not leave a half-filled service in the view.
        EXPECT_TRUE(reader.isEmpty()) << c.what;
    }
    // The factory gives no user data: nothing is read.
    userData.refuse = true;
    MemoryStreamStorage whole;
    // The stream holds enough bytes for a whole record, so running out of data cannot be what
    // makes the read fail.
    whole.bytes = std::string(13 + 32 + 4, '\0');
    EXPECT_FALSE(application.read(h, whole));
}

// A service whose user data could not be made still writes a whole record, which reads back.
TEST_F(LegacyListTest, ServiceWithoutUserDataWritesAWholeRecord) {
    // The factory refuses only while the first service is taken in. The service still enters the
    // view, with null user data.
    userData.refuse = true;
    int h = inView(TransportStreamAddress(21), 1, "NoData");
    userData.refuse = false;
    int other = inView(TransportStreamAddress(21), 2, "Other");
    ASSERT_TRUE(application.getUserData(0).isNull());
    MemoryStreamStorage stream;
    ASSERT_TRUE(application.write(0, stream));
    ASSERT_TRUE(application.write(1, stream));
    // Both records are 49 bytes long, 98 together. If the one without user data were shorter, the
    // second read would begin at the wrong place.
    EXPECT_EQ(2u * (13 + 32 + 4), stream.bytes.size());
    application.clearView();
    ASSERT_TRUE(application.read(h, stream));
    ASSERT_TRUE(application.read(other, stream));
    EXPECT_STREQ("NoData", application.name(0).charArray());
    EXPECT_STREQ("Other", application.name(1).charArray());
    // The factory works again by now, so reading creates user data for this service, and its value
    // 0 comes from the zeros written in place of the missing data.
    EXPECT_EQ(0, static_cast<FakeUserData*>(application.getUserData(0).get())->value);

    // User data that refuses to be written fails the record.
    static_cast<FakeUserData*>(application.getUserData(1).get())->refuse = true;
    MemoryStreamStorage refused;
    EXPECT_FALSE(application.write(1, refused));
    // Position 5 lies outside the view, so there is no record to write.
    EXPECT_FALSE(application.write(5, refused));
}

TEST_F(LegacyListTest, InitialiseFactoryAndRegistration) {
    struct Case {
        IVRAServiceUserDataInfo info;
        // Ids from 0 to 65535 fit the upper 16 bits of the version, so 65536 is rejected. Sizes 0
        // and 16 are accepted and -1 is not.
        bool ok;
    } cases[] = {{{0, 0}, true}, {{65535, 16}, true}, {{65536, 4}, false}, {{1, -1}, false}};
    IVRALegacyServiceListFactory factory;
    for (const Case& c : cases) {
        AnyServiceList* made = factory.create(control, userData, &c.info);
        EXPECT_EQ(c.ok, made != nullptr) << c.info.id << " " << c.info.size;
        // A list listens to the scans from its creation until it is destroyed. A creation that
        // fails must leave no listener behind, so the count stays at the fixture's 1.
        EXPECT_EQ(c.ok ? 2u : 1u, control.scans.listeners.size());
        // For the rejected cases this passes null, which destroy() has to accept.
        factory.destroy(made);
        EXPECT_EQ(1u, control.scans.listeners.size());  // only the fixture's own list
    }
    AnyServiceList* plain = factory.create(control, userData, nullptr);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(35u, plain->version());
    factory.destroy(plain);
    factory.destroy(nullptr);
}

TEST_F(LegacyListTest, TypesAndRegions) {
    struct Case {
        // Several types fold into 1 or 2, the simple ones stay as they are, and a type without a
        // mapping, such as 4, 23 or 128, becomes 0.
        ServiceType in, out;
    } types[] = {{17, 1}, {22, 1}, {25, 1}, {211, 1}, {255, 1}, {10, 2}, {130, 2}, {0, 0}, {1, 1}, {2, 2},
                 {3, 3},  {12, 12}, {129, 129}, {4, 0}, {0x16 + 1, 0}, {128, 0}};
    for (const Case& c : types) {
        // The type is changed in place, so the const table entry is copied first.
        ServiceType t = c.in;
        application.simplifyServiceType(t);
        EXPECT_EQ(c.out, t) << c.in;
    }
    struct NetworkCase {
        NetworkType in, out;
    } networks[] = {{NETWORK_DVB_T, NETWORK_TERRESTRIAL}, {NETWORK_DVB_T2, NETWORK_TERRESTRIAL}, {NETWORK_DVB_S, NETWORK_SATELLITE},
                    {NETWORK_DVB_S2, NETWORK_SATELLITE}, {NETWORK_DVB_C, NETWORK_DVB_C}, {NETWORK_IP, NETWORK_IP}};
    for (const NetworkCase& c : networks) {
        NetworkType t = c.in;
        IVRALegacyServiceList::simplifyNetworkType(t);
        EXPECT_EQ(c.out, t) << c.in;
    }

    int a = inView(TransportStreamAddress(21), 1, "A");
    int b = inView(TransportStreamAddress(22), 2, "B");
    inView(TransportStreamAddress(23), 3, "C");  // no regions known
    TargetRegion london(2, 13, 1, 2, 0), kent(2, 13, 1, 3, 0), wales(1, 13, 4, 0, 0);
    control.regions[a] = {london, kent};
    control.regions[b] = {TargetRegion(2, 13, 1, 2, 99), wales};  // london again: codes below depth 2 do not count
    ArrayOfTargetRegion regions;
    // Regions are gathered in view order and duplicates dropped: two from A and two from B give
    // three. C has none and neither adds an entry nor makes the call fail.
    EXPECT_TRUE(application.buildTargetRegionList(regions));
    ASSERT_EQ(3u, regions.size());
    EXPECT_TRUE(regions[0] == london);
    EXPECT_TRUE(regions[1] == kent);
    EXPECT_TRUE(regions[2] == wales);
}

}  // namespace
