// Saving and restoring the service list through the real data store: the stored tables as an
// independent reader (read_service_tables.py) decodes them, the limits of names and counts, the
// failures of damaged or short tables, every network type, the temporary record, failed saves and
// a power cut at every write of a save.
#include "profile/nvds/FlashStreamStorage.h"
#include "profile/nvds/NVDSAdapter.h"
#include "slx/servicelist/ChannelListSerialiser.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/IVRAServiceListSerialiser.h"
#include "slx/servicelist/NetworkListSerialiser.h"
#include "slx/servicelist/ServiceListSerialiser.h"
#include "tests/profile/nvds/StoreFixture.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/slx/servicelist/ServiceListTestSupport.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace servicelistpersistencetest {

namespace {

using servicelisttest::ONID;
// Also handed to the Python reader on its command line in decode(), so the writer and the reader
// agree on how many user data bytes end a service record.
const int USER_DATA_SIZE = 8;
const IVRAServiceUserDataInfo kUserData = {7, USER_DATA_SIZE};

// Gives two lower-case digits per byte, so "\x15" followed by "B" becomes "1542". The loop
// variable must be unsigned char: with a signed one, a byte of 0x80 or more would shift to a
// negative index into digits.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The service list, the application's view of it and what the view asks of the control
// interface: the receiver's lists as they live between two restarts.
struct Lists {
    // The view keeps working on control and userData, and control on list, so the members must be
    // built in that order. C++ follows the order of declaration at the end of the struct, not the
    // order written here. The 1000 given to initialise is no ceiling on the list in memory: a
    // later test holds 1201 services in it.
    Lists() : list(0x9000), control(list), application(control, userData) {
        list.initialise(1000);
        list.addServiceStorageAdapter(new DvbServiceStorageAdapter());
        application.initialise(&kUserData);
    }

    // Puts the service into the list and the application's view.
    void add(const Service& s, const char* network = "Network", bool inView = true) {
        // The list takes a service it can change, and the view needs the handle as it stands after
        // the call. The handle is therefore read from this copy; the caller's service still
        // carries the -1 it was built with.
        Service copy = s;
        TransportStreamAddress address;
        if (!addressOf(s, address)) return;
        // Services with equal addresses share one channel, so the tsid given to a test service
        // also decides how many channels the list ends up with.
        list.addDownloadedService(address, copy, UString(network));
        if (inView) application.pushBackService(copy.handle());
    }
    // Derives a tuning address from the tsid alone, so that each delivery system gets the form of
    // address it needs and different small tsids land on different channels. The case labels must
    // cover each network type that does not tune by a terrestrial channel number, because
    // everything else falls to the default.
    static bool addressOf(const Service& s, TransportStreamAddress& a) {
        switch (s.networkType()) {
            case NETWORK_DVB_S: case NETWORK_DVB_S2:
                // Steps of 10000 keep the channels apart: tsid 3 gives 11808000 and tsid 4 gives
                // 11818000.
                a = TransportStreamAddress(11778000u + static_cast<unsigned>(s.tsid()) * 10000u, true, 27500, 2, CODE_RATE_2_3,
                                           MODULATION_8PSK, static_cast<ZAZ_Network>(s.networkType()));
                return true;
            case NETWORK_DVB_C:
                a = TransportStreamAddress(338000u + static_cast<unsigned>(s.tsid()) * 8000u, 6900, 8000, MODULATION_QAM256);
                return true;
            case NETWORK_ANALOGUE: case NETWORK_FM_RADIO:
                a = TransportStreamAddress(s.tsid(), ANALOG_TV_SYSTEM_DEFAULT);
                return true;
            case NETWORK_IP:
                a = TransportStreamAddress(quolt::String("239.1.2.") + quolt::String::fromInt32(s.tsid()), 5000);
                return true;
            default:
                // The remainder keeps the channel number between 21 and 220. Tsid 0x10 gives 16 +
                // 21 = 37, and 0x1004 is 4100, which gives 100 + 21 = 121. Two tsids that differ
                // by a multiple of 200 fall on the same channel, so tests that count channels must
                // stay within one span of 200.
                a = TransportStreamAddress(s.tsid() % 200 + 21, static_cast<ZAZ_Network>(s.networkType()));
                return true;
        }
    }

    // Works through a stream storage of its own, as restore() does, so nothing the stream
    // remembers passes from one to the other except through the store. If the stream does not
    // initialise, the result is false and failure keeps its earlier content.
    bool save(AnyPersistentStorage& storage, quolt::String* failure = nullptr) {
        FlashStreamStorage stream(storage);
        if (!stream.initialise()) return false;
        IVRAServiceListSerialiser serialiser(application, list, stream);
        bool ok = serialiser.write();
        if (failure != nullptr) *failure = serialiser.failure();
        return ok;
    }
    bool restore(AnyPersistentStorage& storage, quolt::String* failure = nullptr) {
        FlashStreamStorage stream(storage);
        if (!stream.initialise()) return false;
        IVRAServiceListSerialiser serialiser(application, list, stream);
        bool ok = serialiser.read();
        if (failure != nullptr) *failure = serialiser.failure();
        // Filling the view from the tables is not an edit by the user, so its change mark is
        // cleared. This happens after a failed read too.
        application.setNotChanged();
        return ok;
    }

    // Everything a restart should bring back, as text.
    std::string describe() {
        // Walks the whole list, including services marked deleted that the view does not show.
        // Channel and network lines start with two spaces and belong to the service line above
        // them; the test with the temporary record relies on that layout to drop a service
        // together with its details.
        std::ostringstream out;
        for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
            const Service& s = *it;
            out << "service " << s.handle() << " ch " << s.channelHandle() << " id " << s.id() << " lcn " << s.logicalChannel()
                << " ids " << s.onid() << "/" << s.tsid() << "/" << s.nid() << " plp " << s.plpId() << " type " << s.type()
                << " net " << s.networkType() << " flags " << s.flags() << " name " << s.rawName().charArray() << " deleted "
                << it.uiDeleted() << "\n";
            TransportStreamAddress a;
            if (list.lookupChannel(s.channelHandle(), a)) {
                out << "  channel " << a.getNetworkType() << " " << a.channelNumber() << " " << a.getFrequency() << " "
                    << a.getIP().charArray() << "\n";
            }
            UString network;
            if (list.lookupNetworkName(s.channelHandle(), network)) out << "  network " << network.charArray() << "\n";
        }
        for (int p = 0; p < application.size(); ++p) {
            int offset = 0;
            application.getFineTuneOffset(p, offset);
            // A view entry without user data prints -1, so losing the data in a restart shows up
            // as a difference in the text.
            CountedPointerOfIVRAServiceUserData data = application.getUserData(p);
            out << "view " << application.handle(p) << " rsn " << application.rsn(p) << " name " << application.name(p).charArray()
                << " visible " << application.visible(p) << " fine " << offset << " user "
                << (data.isNull() ? -1 : static_cast<FakeUserData*>(data.get())->value) << "\n";
        }
        return out.str();
    }

    // Keep this order of declaration: control is built from list, and application from control and
    // userData. Destruction runs the other way round, so the view goes before the objects it
    // refers to.
    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList application;
};

// A negative lcn stands for "same as the id": terrestrial(2, 0x11) gets logical channel 2. The two
// -1 values for handles leave them to be assigned when the service enters the list.
Service terrestrial(unsigned id, int tsid, const char* name = "Service", int flags = 7, int lcn = -1) {
    return Service(quolt::String(name), quolt::String("Provider"), id, -1, lcn < 0 ? static_cast<int>(id) : lcn, -1, -1, ONID,
                   tsid, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, flags);
}

// The data store as the receiver uses it, noting how many words the store had written when each
// change of a value began and ended.
class RecordingStorage : public NVDSAdapter {
public:
    // The change is noted whether or not it succeeded. One that wrote nothing has equal start and
    // end counts and yields a single cut in cuts().
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        long before = words();
        bool ok = NVDSAdapter::write(table, key, offset, size, source);
        note(before);
        return ok;
    }
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override {
        long before = words();
        bool ok = NVDSAdapter::writeCompleteValue(table, key, size, source);
        note(before);
        return ok;
    }
    bool remove(uint16_t table, uint32_t key) override {
        long before = words();
        bool ok = NVDSAdapter::remove(table, key);
        note(before);
        return ok;
    }
    // The cuts that fall on every change: just before it, after its first word, halfway, before
    // its last word and just after it.
    std::set<long> cuts() const {
        std::set<long> all;
        for (const auto& change : m_changes) {
            // A change that ran from 10 to 20 words gives the cuts 10, 11, 15, 19 and 20. For a
            // very short change some of these fall outside its range and are dropped by the test
            // below, and the set merges equal ones, such as the end of one change and the start of
            // the next.
            for (long cut : {change.first, change.first + 1, (change.first + change.second) / 2, change.second - 1, change.second}) {
                if (cut >= change.first && cut <= change.second) all.insert(cut);
            }
        }
        return all;
    }

private:
    // An erase counts as one step beside the written words, so a cut can also fall between an
    // erase and the write that follows it. The counters run on from their last reset, so the
    // figures only mean "since the save began" if they are reset just before it.
    static long words() {
        ZAZ_NonVolatileCounters counters;
        ZAZ_NonVolatileGetCounters(&counters);
        return static_cast<long>(counters.wordsWritten + counters.erases);
    }
    void note(long before) { m_changes.push_back(std::make_pair(before, words())); }

    // The step count before and after each change, in the order the changes were made.
    std::vector<std::pair<long, long>> m_changes;
};

class ServiceListPersistenceTest : public StoreFixture {
protected:
    // The base class prepares the store first; each test then starts with empty lists.
    void SetUp() override {
        StoreFixture::SetUp();
        lists.reset(new Lists);
    }

    // The power comes back: the lists are new and empty, the store starts from its block files.
    void restart() {
        // Dropping the old lists is what makes a later restore() meaningful: anything found
        // afterwards must have come from the store. A failed assertion here only leaves this
        // helper, and the calling test goes on.
        lists.reset(new Lists);
        ASSERT_TRUE(powerCycle());
    }

    // Dumps the three tables and decodes them with the independent reader; the output by record.
    std::map<std::string, std::map<std::string, std::string>> decode() {
        // Each table becomes one file of entries, each a key and a size as two 32-bit words
        // followed by the bytes. The name record comes first, then the two runs of data keys. The
        // files are closed at the end of each loop pass, before the reader opens them.
        std::string folder = root.at("/dump");
        root.makeFolder("/dump");
        for (uint16_t table : {0, 204, 200}) {
            std::ofstream out(folder + "/table" + std::to_string(table) + ".bin", std::ios::binary);
            auto put = [&](uint32_t key) {
                uint32_t size = 0;
                // A missing key ends the run that is being dumped, so keys in a run must follow
                // each other without a gap. For the name record the result is ignored, and a table
                // without one simply yields no such entry.
                if (!adapter.size(table, key, size)) return false;
                std::string bytes(size, '\0');
                adapter.read(table, key, 0, size, &bytes[0]);
                uint32_t header[2] = {key, size};
                out.write(reinterpret_cast<const char*>(header), sizeof header);
                out.write(bytes.data(), size);
                return true;
            };
            put(FlashStreamStorage::NAME_KEY);
            for (uint32_t base : {0u, FlashStreamStorage::SECOND_RUN_BASE}) {
                for (uint32_t key = base; put(key); ++key) {
                }
            }
        }
        // The reader's error output is merged into its normal output, so a Python traceback
        // appears in the message of the exit check below.
        std::string command = "/usr/bin/python3 " + std::string(QUOLT_FIXTURES_DIR) + "/../slx/servicelist/read_service_tables.py " + folder + " " +
                              std::to_string(USER_DATA_SIZE) + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::map<std::string, std::map<std::string, std::string>> records;
        // The empty map makes the calling test fail on its first comparison, because looking up an
        // absent field gives an empty string.
        if (pipe == nullptr) return records;
        char line[4096];
        std::string all;
        while (fgets(line, sizeof line, pipe) != nullptr) {
            all += line;
            std::istringstream words(line);
            // A line is a record name followed by field=value words. Splitting at blanks works
            // because names are printed as hex digits and so hold no blanks; words without an
            // equals sign are passed over.
            std::string record, field;
            words >> record;
            while (words >> field) {
                size_t eq = field.find('=');
                if (eq != std::string::npos) records[record][field.substr(0, eq)] = field.substr(eq + 1);
            }
        }
        EXPECT_EQ(0, pclose(pipe)) << all;
        return records;
    }

    NVDSAdapter adapter;
    std::unique_ptr<Lists> lists;
};

// Builds one service with a different value in nearly every field, so that two fields swapped in
// the record would be noticed. The stored form is checked through the reader first and the
// restored form afterwards, which also catches an error that writing and reading share.
TEST_F(ServiceListPersistenceTest, TheReaderDecodesEveryFieldAsStored) {
    // The literal is split because a hex escape takes every hex digit that follows it: in one
    // piece, the B, B and C of the name would be read as part of the escape.
    Service s(quolt::String("\x15" "BBC ONE Lon"), quolt::String("BBC"), 0x1044, -1, 1, 801, -1, -1, 0x1004, -1, 256, -1, 13,
              0x19, NETWORK_TERRESTRIAL, 0x3C3F | Service::USE_STORED_SDT_DETAILS);
    lists->add(s, "Freeview London");
    lists->application.setRsn(0, 101);
    lists->application.setFineTuneOffset(0, -3);
    lists->application.setHdSimulcastReplacedService(0, true);
    // Present in the list but not in the view, so it is saved as a deleted service and not counted
    // among the normal ones.
    lists->add(terrestrial(0x2000, 0x2001, "Deleted one"), "Other", false);
    ASSERT_TRUE(lists->save(adapter));
    EXPECT_FALSE(lists->list.changedSinceLastSave());

    auto records = decode();
    // Each 32-bit number is stored low byte first: the middle part 23 00 07 00 reads as
    // 0x00070023.
    EXPECT_EQ("000000002300070012000090", records["table0"]["version"]);  // 0, 7 x 65536 + 35, 0x90000012
    EXPECT_EQ("1", records["table0"]["count"]);
    EXPECT_EQ("1", records["table0"]["deleted"]);
    std::map<std::string, std::string>& r = records["service0"];
    const int handle = lists->application.handle(0);
    EXPECT_EQ("17", r["type"]);
    EXPECT_EQ("4096", r["channel"]);
    EXPECT_EQ(std::to_string(handle), r["handle"]);
    EXPECT_EQ("1", r["lcn"]);
    EXPECT_EQ(std::to_string(0x1044), r["sid"]);
    EXPECT_EQ("65535", r["onid"]);  // -1 comes back as 65535
    EXPECT_EQ(std::to_string(0x1004), r["tsid"]);
    EXPECT_EQ("65535", r["nid"]);
    EXPECT_EQ("256", r["plp"]);
    EXPECT_EQ("65535", r["nordig"]);
    EXPECT_EQ("13", r["country"]);
    EXPECT_EQ("801", r["hdlcn"]);
    EXPECT_EQ(std::to_string(0x19), r["stype"]);
    EXPECT_EQ(std::to_string(0x3C3F), r["flags"]);  // bit 8 dropped
    EXPECT_EQ("17", r["ntype"]);
    EXPECT_EQ(hex("\x15" "BBC ONE Lon"), r["name"]);
    EXPECT_EQ(hex("BBC"), r["provider"]);
    EXPECT_EQ("101", r["rsn"]);
    EXPECT_EQ("3", r["aflags"]);  // visible, replaced by its HD simulcast
    EXPECT_EQ("-3", r["fine"]);
    // The length is that of the field, not of the text: this name has only 12 bytes.
    EXPECT_EQ("32", r["namelength"]);
    // The fake user data fills its block with the low byte of the service handle, so data attached
    // to the wrong service would show.
    EXPECT_EQ(hex(std::string(USER_DATA_SIZE, static_cast<char>(handle & 0xFF))), r["user"]);
    // The second channel got handle 4097, the next after 4096, and a service handle is made from
    // the channel handle and the service id.
    EXPECT_EQ(std::to_string(Service::makeHandle(4097, 0x2000)), records["deleted0"]["handle"]);

    EXPECT_EQ("0000000004000080", records["table204"]["version"]);
    EXPECT_EQ("2", records["table204"]["channels"]);
    EXPECT_EQ("4096", records["channel0"]["handle"]);
    EXPECT_EQ(std::to_string(0x1004 % 200 + 21), records["channel0"]["number"]);
    EXPECT_EQ("17", records["channel0"]["ntype"]);
    EXPECT_EQ("256", records["channel0"]["plp"]);
    EXPECT_EQ("1", records["channel0"]["k"]);
    EXPECT_EQ("0000000012000090", records["table200"]["version"]);
    EXPECT_EQ("2", records["table200"]["networks"]);
    EXPECT_EQ(hex("Freeview London"), records["network0"]["name"]);  // 15 bytes: kept whole

    // And back: every field as the reader saw it.
    restart();
    ASSERT_TRUE(lists->restore(adapter));
    Service back;
    ASSERT_TRUE(lists->list.lookupService(handle, back));
    // The stored field has 16 bits and is read back unsigned, so the -1 given at the start does
    // not return as -1.
    EXPECT_EQ(65535, back.onid());
    EXPECT_EQ(65535, back.nordigSimulcastReplacementSid());
    EXPECT_EQ(1, back.logicalChannel());
    EXPECT_EQ(801, back.hdSimulcastLogicalChannelLcn());
    EXPECT_EQ(256, back.plpId());
    EXPECT_EQ(0x3C3Fu, back.flags());
    EXPECT_EQ(1, lists->application.size());
    EXPECT_EQ(101, lists->application.rsn(0));
    EXPECT_TRUE(lists->application.isHdSimulcastReplacedService(0));
    // Both start as true, so the false expected for the first service proves that the call really
    // set it.
    bool deleted = true, mark = true;
    ASSERT_TRUE(lists->list.getServiceUIDeletedState(handle, deleted, mark));
    EXPECT_FALSE(deleted);
    ASSERT_TRUE(lists->list.getServiceUIDeletedState(Service::makeHandle(4097, 0x2000), deleted, mark));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(lists->list.changedSinceLastSave());
}

TEST_F(ServiceListPersistenceTest, NamesAndCountsAreCut) {
    const std::string longName(40, 'N');
    // The three limits differ: of 40 letters the service keeps 31 and the view 32, while the
    // 21-byte network name is cut to its first 15 bytes, "A network of 20".
    lists->add(terrestrial(1, 0x10, longName.c_str()), "A network of 20 bytes");
    ASSERT_TRUE(lists->save(adapter));
    auto records = decode();
    EXPECT_EQ(hex(std::string(31, 'N')), records["service0"]["name"]);
    EXPECT_EQ(hex(std::string(32, 'N')), records["service0"]["aname"]);
    EXPECT_EQ(hex("A network of 20"), records["network0"]["name"]);
    restart();
    ASSERT_TRUE(lists->restore(adapter));
    Service back;
    ASSERT_TRUE(lists->list.lookupService(Service::makeHandle(4096, 1), back));
    EXPECT_EQ(31u, back.rawName().length());
    UString network;
    ASSERT_TRUE(lists->list.lookupNetworkName(4096, network));
    EXPECT_EQ(15u, network.byteLength());
}

// 1200 services in the application's view save a count of 1000 and no deleted services; 150
// channels save 100 channels and 100 network names.
TEST_F(ServiceListPersistenceTest, AtMostAThousandServicesAndAHundredChannels) {
    // Eight services share each tsid, from 0 to 149, which gives 150 separate channels numbered 21
    // to 170. The extra service below uses tsid 10 and joins an existing channel, so it raises the
    // service count only.
    for (unsigned i = 0; i < 1200; ++i) lists->add(terrestrial(i + 1, static_cast<int>(i / 8)));
    lists->add(terrestrial(5000, 10), "N", false);
    ASSERT_EQ(1201, lists->list.size());
    ASSERT_EQ(150, lists->list.sizeOfChannelList());
    ASSERT_TRUE(lists->save(adapter));
    auto records = decode();
    EXPECT_EQ("1000", records["table0"]["count"]);
    EXPECT_EQ("0", records["table0"]["deleted"]);
    EXPECT_EQ("100", records["table204"]["channels"]);
    EXPECT_EQ("100", records["table200"]["networks"]);
    restart();
    ASSERT_TRUE(lists->restore(adapter));
    // The limits work independently: 100 channels of eight services can hold 800, so at least 200
    // of the services come back without a stored channel.
    EXPECT_EQ(1000, lists->list.size());
    EXPECT_EQ(1000, lists->application.size());
    EXPECT_EQ(100, lists->list.sizeOfChannelList());
}

// Tables made by hand: a count the records do not reach, and empty tables.
TEST_F(ServiceListPersistenceTest, ShortAndEmptyTables) {
    struct Case {
        const char* what;
        int countSaid;   // -1: table 0 left empty
        int records;
        bool restored;
        const char* failure;
    } cases[] = {
        {"count 3 with 2 records", 3, 2, false, "table 0: ends before record 2"},
        {"count 2 with 2 records", 2, 2, true, ""},
        {"empty table 0", -1, 0, false, "table 0: holds no list"},
    };
    for (const Case& c : cases) {
        // Without this, tables left by the case before would be found where this case expects
        // none.
        ASSERT_TRUE(NVDS_DeleteAllKeys());
        Lists source;
        for (int i = 0; i < c.records; ++i) source.add(terrestrial(static_cast<unsigned>(i + 1), 0x10));
        if (c.countSaid >= 0) {
            FlashStreamStorage stream(adapter);
            ASSERT_TRUE(stream.initialise());
            // Used only to produce the version text, so that the handmade table passes the version
            // check and the read gets as far as the count.
            ServiceListSerialiser serialiser(source.application, source.list, stream);
            quolt::String version;
            serialiser.generateVersion(version);
            ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 0, version.charArray(), version.length()));
            // The count is two bytes, high byte first, so {0, 3} means 3.
            unsigned char count[2] = {0, static_cast<unsigned char>(c.countSaid)};
            stream.write(count, 2);
            for (int p = 0; p < c.records; ++p) {
                // A record has two halves, the list's and then the view's, and delimit() closes
                // it. The order must match what the serialiser reads.
                ASSERT_TRUE(source.list.write(source.application.handle(p), stream));
                ASSERT_TRUE(source.application.write(p, stream));
                stream.delimit();
            }
            ASSERT_EQ(1, stream.close());
        }
        Lists target;
        FlashStreamStorage stream(adapter);
        ASSERT_TRUE(stream.initialise());
        ServiceListSerialiser services(target.application, target.list, stream);
        // Records are numbered from 0 in the messages: with a count of 3 and two records present,
        // it is record 2 that is missing.
        EXPECT_EQ(c.restored, services.read()) << c.what;
        EXPECT_STREQ(c.failure, services.failure().charArray()) << c.what;
        // Tables 204 and 200 hold nothing: they read as empty.
        ChannelListSerialiser channels(target.list, stream);
        NetworkListSerialiser networks(target.list, stream);
        // An empty channel or network table is accepted, whereas an empty table 0 is a failure.
        EXPECT_TRUE(channels.read()) << c.what;
        EXPECT_TRUE(networks.read()) << c.what;
        EXPECT_EQ(0, target.list.sizeOfChannelList());
    }
}

// Services of every delivery system come back after a restart; the temporary record of a
// direct-address selection does not, and takes no place in the stored lists.
TEST_F(ServiceListPersistenceTest, EveryNetworkTypeComesBackButNotTheTemporaryRecord) {
    struct Case {
        NetworkType type;
        unsigned id;
    } cases[] = {{NETWORK_DVB_T, 1}, {NETWORK_DVB_T2, 2}, {NETWORK_DVB_S, 3}, {NETWORK_DVB_S2, 4}, {NETWORK_DVB_C, 5},
                 {NETWORK_IP, 6},    {NETWORK_ANALOGUE, 0}, {NETWORK_FM_RADIO, 0}};
    int tsid = 1;
    for (const Case& c : cases) {
        Service s(quolt::String("Name"), quolt::String("P"), c.id, -1, tsid, -1, -1, ONID, tsid, 0x3005, 256, -1, 13, 1, c.type, 7);
        lists->add(s);
        ++tsid;
    }
    Service temporary(quolt::String("IP stream"), quolt::String(), 5, Service::TEMPORARY_HANDLE, -1, -1, Service::TEMPORARY_HANDLE,
                      1, 2, 3, 256, 0, 0, 5, NETWORK_IP, 7);
    // Added directly and not through add(), which keeps its special handle and gives it no
    // channel. It is then put into the view as well, so the save must leave it out of both counts.
    ASSERT_TRUE(lists->list.addService(temporary));
    lists->application.pushBackService(Service::TEMPORARY_HANDLE);
    const std::string before = lists->describe();
    ASSERT_TRUE(lists->save(adapter));
    auto records = decode();
    EXPECT_EQ("8", records["table0"]["count"]);
    EXPECT_EQ("0", records["table0"]["deleted"]);
    EXPECT_EQ("8", records["table204"]["channels"]);
    EXPECT_EQ("239.1.2.6", records["channel5"]["ip"]);
    EXPECT_EQ("5000", records["channel5"]["port"]);

    restart();
    ASSERT_TRUE(lists->restore(adapter));
    EXPECT_FALSE(lists->list.serviceExists(Service::TEMPORARY_HANDLE));
    EXPECT_EQ(8, lists->list.size());
    // What came back is what was saved, but for the temporary record.
    std::string expected;
    std::istringstream lines(before);
    std::string line;
    bool skipping = false;
    while (std::getline(lines, line)) {
        bool top = line.compare(0, 2, "  ") != 0;
        // The handle is searched for as plain digits anywhere in the line, so no other service may
        // print a value containing them. The flag stays set over the indented lines that follow,
        // which removes the details of the temporary record too.
        if (top) skipping = line.find(std::to_string(Service::TEMPORARY_HANDLE)) != std::string::npos;
        if (!skipping) expected += line + "\n";
    }
    // The texts can be equal although a stored -1 returns as 65535, because describe() does not
    // print the fields that these services leave at -1.
    EXPECT_EQ(expected, lists->describe());
}

// A save that fails stores nothing and leaves the list marked changed.
TEST_F(ServiceListPersistenceTest, AFailedSaveKeepsTheOldList) {
    lists->add(terrestrial(1, 0x10));
    lists->add(terrestrial(2, 0x11));
    ASSERT_TRUE(lists->save(adapter));
    lists->add(terrestrial(3, 0x12));
    // View position 2 is the service just added. Its user data now refuses to be written, so the
    // save breaks off after two good records.
    static_cast<FakeUserData*>(lists->application.getUserData(2).get())->refuse = true;
    quolt::String failure;
    EXPECT_FALSE(lists->save(adapter, &failure));
    // Compares only the first 8 characters, the table's name; the rest of the message is free to
    // change.
    EXPECT_EQ(0, failure.compare("table 0:", 8)) << failure.charArray();
    EXPECT_TRUE(lists->list.changedSinceLastSave());
    auto records = decode();
    EXPECT_EQ("2", records["table0"]["count"]);
    // The third service brought a new channel, so a 3 here would mean that the channel table had
    // been replaced although the service table failed.
    EXPECT_EQ("2", records["table204"]["channels"]);

    // A list without a storage adapter cannot save any service.
    CommonServiceList noAdapter(0x9000);
    ASSERT_TRUE(noAdapter.initialise(1000));
    EXPECT_FALSE(noAdapter.addServiceStorageAdapter(nullptr));
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 50, "x"));
    EXPECT_FALSE(noAdapter.write(Service::makeHandle(4096, 1), stream));
    stream.discard();
}

// Damaged or foreign tables fail the restore with a message that names the table.
TEST_F(ServiceListPersistenceTest, DamagedTablesGiveClearErrors) {
    lists->add(terrestrial(1, 0x10));
    lists->add(Service(quolt::String("IP"), quolt::String(), 2, -1, 2, -1, -1, ONID, 2, 1, 256, -1, 13, 1, NETWORK_IP, 7));
    ASSERT_TRUE(lists->save(adapter));
    // Taken once and put back before each case, so the damages do not add up.
    const std::vector<std::vector<unsigned char>> saved = snapshot();
    uint32_t base = 0;
    // The last byte of the name record tells which run of keys holds the current data: 1 means the
    // second run, anything else the run from key 0. Damage written to the other run would go
    // unnoticed by the restore.
    auto runOf = [&](uint16_t table) {
        unsigned char record[32];
        uint32_t size = 0;
        adapter.size(table, FlashStreamStorage::NAME_KEY, size);
        adapter.read(table, FlashStreamStorage::NAME_KEY, 0, size, record);
        return record[size - 1] == 1 ? FlashStreamStorage::SECOND_RUN_BASE : 0u;
    };
    struct Case {
        const char* what;
        uint16_t table;
        void (*damage)(NVDSAdapter&, uint16_t, uint32_t);
        const char* message;
    } cases[] = {
        {"a channel record cut short", 204,
         [](NVDSAdapter& a, uint16_t t, uint32_t b) {
             // Both channel records lie in this one value. Losing its last 3 bytes leaves record 0
             // whole and cuts record 1.
             uint32_t size = 0;
             a.size(t, b, size);
             std::vector<char> bytes(size);
             a.read(t, b, 0, size, bytes.data());
             a.writeCompleteValue(t, b, size - 3, bytes.data());
         },
         "table 204: cannot read record 1"},
        {"an address text longer than any record", 204,
         [](NVDSAdapter& a, uint16_t t, uint32_t b) {
             // The length of the address text in the first record. The reader must refuse it
             // against the data that is there and not try to fetch that much.
             uint32_t huge = 0x7FFFFFF0;
             a.write(t, b, 44, 4, &huge);
         },
         "table 204: cannot read record 0"},
        {"a network name length of 16", 200,
         [](NVDSAdapter& a, uint16_t t, uint32_t b) {
             // The smallest length that is too long, as network names hold at most 15 bytes.
             unsigned char length = 16;
             a.write(t, b, 4, 1, &length);
         },
         "table 200: cannot read record 0"},
        {"a service name length of 32", 0,
         [](NVDSAdapter& a, uint16_t t, uint32_t b) {
             // One more than the 31 bytes a service name may have. The leading 2 in the offset
             // skips the count that stands before the first record.
             unsigned char length = 32;
             a.write(t, b, 2 + 1 + 96, 1, &length);
         },
         "table 0: cannot read record 0"},
        {"another version", 0,
         [](NVDSAdapter& a, uint16_t t, uint32_t) {
             // The version text starts at byte 3 of the name record, and its fifth byte is the
             // 0x23 seen in the decoding test. Writing 0x24 there turns 35 into 36.
             unsigned char other = 0x24;
             a.write(t, FlashStreamStorage::NAME_KEY, 3 + 4, 1, &other);
         },
         "table 0: holds another version or is damaged"},
        {"a stream without its name record", 200,
         [](NVDSAdapter& a, uint16_t t, uint32_t) { a.remove(t, FlashStreamStorage::NAME_KEY); },
         "table 200: holds another version or is damaged"},
    };
    for (const Case& c : cases) {
        // This is the fixture's restore of the block files, not that of the lists. The power cycle
        // after it makes the store read the blocks again, and only then can the current run be
        // looked up.
        restore(saved);
        ASSERT_TRUE(powerCycle());
        base = runOf(c.table);
        c.damage(adapter, c.table, base);
        restart();
        quolt::String failure;
        EXPECT_FALSE(lists->restore(adapter, &failure)) << c.what;
        EXPECT_STREQ(c.message, failure.charArray()) << c.what;
    }
}

// A power cut at every write of a save (before, inside and after each change the data store
// makes): after the restart the lists read back are the old ones or the new ones, whole.
TEST_F(ServiceListPersistenceTest, PowerCutAtEveryWriteOfASaveLeavesTheOldOrTheNewList) {
    ZIDAD_DebugDisable();
    lists->add(terrestrial(1, 0x10, "Old one"), "Old network");
    lists->add(terrestrial(2, 0x11, "Old two"));
    ASSERT_TRUE(lists->save(adapter));
    restart();
    ASSERT_TRUE(lists->restore(adapter));
    // Both reference texts are taken from lists that were read back, so the cuts and conversions
    // made by saving cannot pass for differences.
    const std::string oldList = lists->describe();

    // The new list: one service renamed, one gone, two more on new channels.
    lists->application.removeIndex(1);
    // Channel 0x11 is 17 + 21 = 38, that of "Old two". Removing the service from the view alone
    // would leave it in the list, to be saved as deleted.
    lists->list.foundNoServices(0, TransportStreamAddress(0x11 % 200 + 21));
    lists->application.rename(0, UString("Renamed"));
    lists->add(Service(quolt::String("Sat"), quolt::String(), 3, -1, 3, -1, -1, ONID, 0x12, 1, 256, -1, 13, 1, NETWORK_DVB_S2, 7),
               "Satellite");
    lists->add(terrestrial(4, 0x13, "New four"), "New network");
    // The store still holds the old list at this point; the edits above exist only in memory.
    const std::vector<std::vector<unsigned char>> start = snapshot();
    // Makes the recorded cuts count from the start of the save, as the power budget further down
    // does.
    ZAZ_NonVolatileResetCounters();
    RecordingStorage recording;
    ASSERT_TRUE(lists->save(recording));
    const std::set<long> cuts = recording.cuts();
    // Guards against a recording that caught almost nothing, with which the loop below would pass
    // without testing much.
    ASSERT_GT(cuts.size(), 20u);
    restart();
    ASSERT_TRUE(lists->restore(adapter));
    const std::string newList = lists->describe();
    ASSERT_NE(oldList, newList);

    // Each cut starts again from the stored old list and the new list in memory.
    unsigned sawOld = 0, sawNew = 0;
    for (long cut : cuts) {
        restore(start);
        ASSERT_TRUE(powerCycle());
        // The edits below must repeat those above exactly. Only then does the save make the same
        // writes, so that each recorded cut falls at the point it was chosen for.
        Lists source;
        ASSERT_TRUE(source.restore(adapter));
        source.application.removeIndex(1);
        source.list.foundNoServices(0, TransportStreamAddress(0x11 % 200 + 21));
        source.application.rename(0, UString("Renamed"));
        source.add(Service(quolt::String("Sat"), quolt::String(), 3, -1, 3, -1, -1, ONID, 0x12, 1, 256, -1, 13, 1, NETWORK_DVB_S2, 7),
                   "Satellite");
        source.add(terrestrial(4, 0x13, "New four"), "New network");
        // Set after the edits and directly before the save, so that only the words of the save use
        // up the budget.
        ZAZ_NonVolatileTestSetPowerBudget(cut);
        // The result is ignored on purpose: depending on the cut, the save may report either
        // outcome, and only what the restart finds counts.
        source.save(adapter);
        restart();
        ASSERT_TRUE(lists->restore(adapter)) << "cut after " << cut << " words";
        std::string now = lists->describe();
        // Comparing the full text also rejects a mixture, such as new services beside old channels
        // or network names; the three tables have to change over together.
        ASSERT_TRUE(now == oldList || now == newList) << "cut after " << cut << " words:\n" << now;
        (now == oldList ? sawOld : sawNew) += 1;
    }
    ZIDAD_DebugEnable();
    // Both outcomes must occur. If only one were seen, the cuts would have missed the moment at
    // which the new list takes over.
    EXPECT_GT(sawOld, 0u);
    EXPECT_GT(sawNew, 0u);
}

}  // namespace

}  // namespace servicelistpersistencetest
