// The application's service list over the control task: its per-service lock and favourite
// flags in the stored user data, the type simplification, the post-scan operations, the scans it
// follows by itself and the list read back after a restart.
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/servicelistviews/DemoServiceUserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace servicelistviewstest {

namespace {

class DemoServiceListFixture : public ScannedBoxFixture {
protected:
    DemoServiceListFixture() : ScannedBoxFixture(false) {}
};

// The application's list whose first post-scan run, once the list is stored, waits until the
// test lets it go, so that the test can report a scan and stop while the list's thread is busy.
class DemoServiceListGatedList : public DemoServiceList {
public:
    ~DemoServiceListGatedList() override { stop(); }
    void waitUntilEntered() {
        std::unique_lock<std::mutex> hold(m_lock);
        ASSERT_TRUE(m_changed.wait_for(hold, std::chrono::seconds(60), [this] { return m_entered; }));
    }
    void release() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }

protected:
    void storeLastScan() override {
        DemoServiceList::storeLastScan();
        std::unique_lock<std::mutex> hold(m_lock);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

}  // namespace

// Bit 0 the lock, bits 1 to 5 the favourite lists, little-endian in four bytes.
TEST(DemoServiceUserDataBytes, FlagsAreBitsOfALittleEndianWord) {
    struct Case {
        bool locked;
        std::vector<int> lists;
        unsigned char first;
    } cases[] = {{false, {}, 0x00}, {true, {}, 0x01}, {false, {0}, 0x02}, {true, {0, 4}, 0x23}, {false, {1, 2, 3}, 0x1C}};
    for (const Case& c : cases) {
        DemoServiceUserData data;
        data.setLocked(c.locked);
        for (int list : c.lists) data.setInFavouriteList(list, true);
        unsigned char bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_EQ(4, data.write(bytes, 4));
        EXPECT_EQ(c.first, bytes[0]);
        EXPECT_EQ(0, bytes[1] | bytes[2] | bytes[3]);
        DemoServiceUserData back;
        ASSERT_EQ(4, back.read(bytes, 4));
        EXPECT_EQ(c.locked, back.locked());
        for (int list = 0; list < 5; ++list) {
            const bool member = std::find(c.lists.begin(), c.lists.end(), list) != c.lists.end();
            EXPECT_EQ(member, back.inFavouriteList(list)) << "list " << list;
        }
    }
    // Unknown bits are dropped, a short block is refused, lists outside 0 to 4 do not exist.
    DemoServiceUserData data;
    const unsigned char noisy[4] = {0xC1, 0xFF, 0x00, 0x80};
    ASSERT_EQ(4, data.read(noisy, 4));
    EXPECT_EQ(0x01u, data.flags());
    EXPECT_GT(0, data.read(noisy, 3));
    data.setInFavouriteList(5, true);
    data.setInFavouriteList(-1, true);
    EXPECT_EQ(0x01u, data.flags());
    EXPECT_FALSE(data.inFavouriteList(5));
}

// Every television type counts as television (HD too), every radio type as radio.
TEST_F(DemoServiceListFixture, EveryTelevisionTypeSimplifiesToOne) {
    struct Case {
        unsigned in, out;
    } cases[] = {{0x01, 1}, {0x11, 1}, {0x16, 1}, {0x19, 1}, {0x1C, 1}, {0x1F, 1}, {0xD3, 1}, {0xFF, 1},
                 {0x02, 2}, {0x0A, 2}, {0x0C, 12}, {0x03, 3},  {0x00, 0}, {0x04, 0}, {0x82, 0}};
    for (const Case& c : cases) {
        ServiceType type = c.in;
        box->services.simplifyServiceType(type);
        EXPECT_EQ(c.out, type) << "type " << c.in;
    }
    box->scanAll();
    EXPECT_EQ(1u, box->services.simplifiedServiceType(box->indexOf("HD One")));
    EXPECT_EQ(1u, box->services.simplifiedServiceType(box->indexOf("Pay TV")));
    EXPECT_EQ(2u, box->services.simplifiedServiceType(box->indexOf("Radio X")));
    EXPECT_EQ(0u, box->services.simplifiedServiceType(-1));
}

// The post-scan operations merge the scan, number by LCN and take the broadcast's names;
// scrambled services go unless they are kept.
TEST_F(DemoServiceListFixture, PostScanNumbersByLcnAndDropsScrambledUnlessKept) {
    box->scanAll(true);
    ASSERT_EQ(6, box->services.size());
    for (const BoxService& s : broadcastServices()) {
        const int index = box->indexOf(s.name);
        ASSERT_NE(-1, index) << s.name;
        EXPECT_EQ(s.lcn, box->services.rsn(index)) << s.name;
        EXPECT_EQ(s.scrambled, box->services.queryServiceEncryption(index)) << s.name;
        EXPECT_TRUE(box->services.queryServiceNumericSelection(index));
        EXPECT_EQ(index, box->services.findHandle(box->services.handle(index)));
        EXPECT_EQ(index, box->services.findFromRsn(s.lcn));
    }
    // The list is in channel-number order, though the broadcast lists 100 after 705.
    for (int i = 1; i < box->services.size(); ++i) EXPECT_LT(box->services.rsn(i - 1), box->services.rsn(i)) << "position " << i;
    // A user's rename is replaced by the broadcast's name after the next scan.
    ASSERT_TRUE(box->services.rename(box->indexOf("Radio 4"), UString("Mine")));
    EXPECT_EQ(-1, box->indexOf("Radio 4"));
    box->scanAll(false);
    EXPECT_EQ(5, box->services.size());
    EXPECT_EQ(-1, box->indexOf("Pay TV"));
    EXPECT_NE(-1, box->indexOf("Radio 4"));
}

// Locks and favourites are stored with the list and read back by a new box after a restart;
// indexes outside the list answer harmlessly.
TEST_F(DemoServiceListFixture, LocksAndFavouritesSurviveARestart) {
    box->scanAll();
    const int bbc = box->indexOf("BBC ONE"), radio = box->indexOf("Radio 4");
    box->services.toggleLocked(bbc);
    box->services.setInFavouriteList(bbc, 0, true);
    box->services.setInFavouriteList(radio, 4, true);
    box->services.setInFavouriteList(radio, 2, true);
    box->services.setInFavouriteList(radio, 2, false);
    box->services.toggleLocked(99);
    box->services.setInFavouriteList(-1, 0, true);
    EXPECT_FALSE(box->services.isLocked(99));
    EXPECT_EQ(-1, box->services.rsn(99));
    EXPECT_EQ(-1, box->services.handle(-1));
    EXPECT_TRUE(box->services.name(6).isEmpty());
    EXPECT_FALSE(box->services.removeIndex(6));
    EXPECT_FALSE(box->services.rename(-1, UString("x")));
    ASSERT_TRUE(box->services.writeToNVRAM());

    box.reset();
    ASSERT_TRUE(store.restart());
    box.reset(new ScannedBox(store));
    ASSERT_TRUE(box->made);
    ASSERT_EQ(6, box->services.size());
    const int bbcAgain = box->indexOf("BBC ONE"), radioAgain = box->indexOf("Radio 4");
    EXPECT_EQ(1, box->services.rsn(bbcAgain));
    EXPECT_TRUE(box->services.isLocked(bbcAgain));
    EXPECT_TRUE(box->services.isInFavouriteList(bbcAgain, 0));
    EXPECT_FALSE(box->services.isLocked(radioAgain));
    EXPECT_TRUE(box->services.isInFavouriteList(radioAgain, 4));
    EXPECT_FALSE(box->services.isInFavouriteList(radioAgain, 2));
    EXPECT_FALSE(box->services.isInFavouriteList(box->indexOf("HD One"), 0));

    // Removing a service moves the later ones down with their flags.
    ASSERT_TRUE(box->services.removeIndex(bbcAgain));
    EXPECT_EQ(5, box->services.size());
    EXPECT_EQ(-1, box->indexOf("BBC ONE"));
    EXPECT_TRUE(box->services.isInFavouriteList(box->indexOf("Radio 4"), 4));
}

// Without a selector installed, a finished scan reported by the control task is merged and
// stored by the list itself, so a run without the menus keeps its channels.
TEST_F(DemoServiceListFixture, FollowsAScanAndStoresIt) {
    EXPECT_TRUE(box->services.isEmpty());
    box->box.scan(box->handles, true);
    ASSERT_TRUE(eventually([&] { return box->services.size() == 6; }));
    // The store follows the merge on the list's thread; stopping waits for work under way.
    box->services.stop();
    box.reset();
    ASSERT_TRUE(store.restart());
    box.reset(new ScannedBox(store));
    ASSERT_TRUE(box->made);
    EXPECT_EQ(6, box->services.size());
    EXPECT_EQ(704, box->services.rsn(box->indexOf("Radio 4")));
}

// A scan reported while the list's thread still stores the one before, and a stop right after
// it (a reset as soon as the scan reports its end): the later scan's list is still stored.
TEST_F(DemoServiceListFixture, AStopRightAfterAScanEndsStillStoresItsList) {
    box.reset();
    {
        Box plain(store);
        ASSERT_TRUE(plain.initialised);
        std::vector<int> handles;
        for (const BoxService& service : broadcastServices()) handles.push_back(plain.addService(service));
        DemoServiceListGatedList list;
        ASSERT_TRUE(list.init(*plain.api));
        plain.scan(handles);
        list.waitUntilEntered();
        ASSERT_EQ(6, list.size());
        // The rescan of the channel finds two services: the others go.
        plain.scan(std::vector<int>(handles.begin(), handles.begin() + 2));
        std::thread stopper([&list] { list.stop(); });
        while (!list.stopRequested()) std::this_thread::yield();
        list.release();
        stopper.join();
    }
    ASSERT_TRUE(store.restart());
    box.reset(new ScannedBox(store));
    ASSERT_TRUE(box->made);
    EXPECT_EQ(2, box->services.size());
    EXPECT_NE(-1, box->indexOf("HD One"));
}

// A list stored by a receiver run without the menus (four zero bytes of user data per service)
// reads back whole: every service unlocked and in no favourite list.
TEST_F(DemoServiceListFixture, ReadsBackAListStoredWithoutTheMenus) {
    class ZeroUserData : public IVRAServiceUserData {
    public:
        int write(unsigned char* buffer, unsigned size) override {
            std::memset(buffer, 0, size);
            return static_cast<int>(size);
        }
        int read(const unsigned char*, unsigned size) override { return static_cast<int>(size); }
    };
    class HeadlessStyleList : public IVRAServiceList {
    public:
        IVRAServiceUserData* newUserData(int) override { return new ZeroUserData; }
        void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
    };
    box.reset();
    {
        Box plain(store);
        ASSERT_TRUE(plain.initialised);
        HeadlessStyleList headless;
        ASSERT_TRUE(headless.initialise(*plain.api, IVRAServiceUserDataInfo{1, 4}));
        std::vector<int> handles;
        for (const BoxService& service : broadcastServices()) handles.push_back(plain.addService(service));
        plain.scan(handles, false);
        headless.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
        ASSERT_EQ(6, headless.size());
        ASSERT_TRUE(headless.writeToPersistentStorage());
    }
    ASSERT_TRUE(store.restart());
    box.reset(new ScannedBox(store));
    ASSERT_TRUE(box->made);
    ASSERT_EQ(6, box->services.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(box->services.isLocked(i));
        for (int list = 0; list < 5; ++list) EXPECT_FALSE(box->services.isInFavouriteList(i, list));
    }
    EXPECT_NE(-1, box->indexOf("Text Data"));
}

// A list that was never made answers as an empty one.
TEST(DemoServiceListUnmade, AnswersAsAnEmptyList) {
    DemoServiceList list;
    EXPECT_EQ(0, list.size());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(-1, list.findHandle(0x10010001));
    EXPECT_EQ(-1, list.findFromRsn(1));
    EXPECT_FALSE(list.writeToNVRAM());
    EXPECT_FALSE(list.readFromNVRAM());
    EXPECT_FALSE(list.queryServiceEncryption(0));
    list.performPostScanOperations(true, false);
    list.stop();
}

}  // namespace servicelistviewstest
