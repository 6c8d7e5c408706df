// The reminder manager: the stored list (table 6) written through the real data store and read
// back by a python reader of its own (read_reminders.py, struct) and by the manager after a
// restart; the list operations and their limits; saving and restoring; the poll by booked times
// and, for a followed reminder, by the present/following sections of its service as the EIT hub
// and the now/next cache give them.
#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"
#include "slx/guide/AnyReminderRemovedObserver.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "tests/slx/guide/GuideChainTest.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "tests/support/EmptySdtCache.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace remindermanagertest {

namespace {

using namespace guidetest;

const unsigned T0 = DAY + 20 * 3600;  // 2019-01-22 20:00 UTC

// What the poll reported, in order: 'S' started or 'F' finished, with the reminder id.
class RecordingObserver : public AnyReminderObserver {
public:
    void reminderEventStarting(const IVRAReminder* r) override { events.emplace_back('S', r->reminderId()); }
    void reminderEventFinishing(const IVRAReminder* r) override { events.emplace_back('F', r->reminderId()); }
    int getGenreForEvent(int, int) override { return genre; }
    std::vector<std::pair<char, int>> take() {
        std::vector<std::pair<char, int>> out;
        out.swap(events);
        return out;
    }
    std::vector<std::pair<char, int>> events;
    int genre = 0;
};

// Now/next answers the test sets: none (no data) or present and following event ids.
class SetNowNext : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

class RemovedIds : public AnyReminderRemovedObserver {
public:
    void reminderEventRemoved(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

// Storage that logs its writes and removals by key, in order.
class LoggingStorage : public storagetest::MemoryStorage {
public:
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        log.push_back("w" + name(key));
        return MemoryStorage::write(table, key, offset, size, source);
    }
    bool remove(uint16_t table, uint32_t key) override {
        log.push_back("r" + name(key));
        return MemoryStorage::remove(table, key);
    }
    static std::string name(uint32_t key) { return key == 0xFFFFFFFFu ? "H" : std::to_string(key); }
    std::vector<std::string> log;
};

IVRAReminder timed(unsigned start, unsigned end, int service = 1, IVRAReminder::ReminderStyle style = IVRAReminder::STYLE_FOLLOW) {
    return IVRAReminder(service, DateTime(start), DateTime(end), IVRAReminder::ONCE, style, Guidance());
}

std::vector<int> ids(IVRAReminderManager& m) {
    std::vector<int> out;
    IVRAReminder r;
    for (int i = 0; m.getReminderByIndex(i, r); ++i) out.push_back(r.reminderId());
    return out;
}

class Reminders : public ::testing::Test {
protected:
    std::unique_ptr<IVRAReminderManager> manager(AnyPersistentStorage& storage) {
        std::unique_ptr<IVRAReminderManager> m(new IVRAReminderManager(observer, none, storage));
        EXPECT_TRUE(m->initialise());
        return m;
    }
    RecordingObserver observer;
    SetNowNext none;
    storagetest::MemoryStorage memory;
};

TEST_F(Reminders, TableReadBackByPythonAndByTheManagerAfterARestart) {
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    {
        std::unique_ptr<IVRAReminderManager> m = manager(store.storage());
        IVRAReminder a = timed(T0, T0 + 3600, 7);
        a.m_eventName = UString("Les \xC3\xA9toiles");
        a.m_eventDescription = UString(std::string(300, 'd').c_str());
        a.m_eventId = 0x1234;
        a.m_ignoreEventTracking = false;
        a.m_bookingFlags = 0x80000001u;
        a.m_bookingValue = -5;
        a.m_conflictClass = 2;
        a.m_bookingByte2 = true;
        a.m_bookingPriority = 3;
        a.m_repeatFrequency = IVRAReminder::WEEKLY;
        ASSERT_TRUE(a.m_guidance.set(UString("Strong language"), 0, 0));
        IVRAReminder b = timed(T0 - 600, T0 + 600, 9, IVRAReminder::STYLE_WAKE_UP);
        b.m_eventName = UString(std::string(70, 'n').c_str());
        b.m_shown = 0;
        b.m_useActualTimes = true;
        ASSERT_TRUE(m->add(a));
        ASSERT_TRUE(m->add(b));
        EXPECT_EQ(100, a.reminderId());
        EXPECT_EQ(101, b.reminderId());
        observer.genre = 0x14;
        m->poll(DateTime(T0 + 60), 0);  // the wake-up reminder starts; started is stored as pending
        EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', 101}}), observer.take());
        ASSERT_TRUE(m->save());
    }  // the destructor saves again: nothing changed
    std::string d(255, 'd');
    std::string n(63, 'n');
    std::vector<std::string> expected = {
        "marker 9 count 2 next 102 size 10",
        "0 size 744 id 101 service 9 times " + std::to_string(T0 - 600) + " " + std::to_string(T0 + 600) + " " + std::to_string(T0 - 600) + " " +
            std::to_string(T0 + 600) +
            " flags 0 value 0 state 0 event 0 ignore 1 actual 1 priority 1 frequency 0 shown 0 class 1 genre 20 bytes 1 0 style 2 guidance 0 '' zeros 1 "
            "name '" + n + "' description ''",
        "1 size 744 id 100 service 7 times " + std::to_string(T0) + " " + std::to_string(T0 + 3600) + " " + std::to_string(T0) + " " +
            std::to_string(T0 + 3600) +
            " flags 2147483649 value -5 state 0 event 4660 ignore 0 actual 0 priority 3 frequency 2 shown 1 class 2 genre 0 bytes 1 1 style 0 "
            "guidance 1 'Strong language' zeros 1 name 'Les \xC3\xA9toiles' description '" + d + "'"};
    EXPECT_EQ(expected, storagetest::readWithPython(store.storage(), IVRAReminderManager::TABLE,
                                                    std::string(std::getenv("QUOLT_ROOT")) + "/t6", "slx/guide/read_reminders.py", ""));

    ASSERT_TRUE(store.restart());
    std::unique_ptr<IVRAReminderManager> again = manager(store.storage());
    ASSERT_EQ(2, again->queryTotal());
    IVRAReminder r;
    ASSERT_TRUE(again->getReminderByUniqueId(101, r));
    EXPECT_EQ(IVRAReminder::PENDING, r.m_state) << "saved while started: back pending";
    EXPECT_EQ(0, r.m_genre) << "the genre is not read back";
    ASSERT_TRUE(again->getReminderByUniqueId(100, r));
    EXPECT_EQ(0x1234, r.m_eventId);
    EXPECT_FALSE(r.m_ignoreEventTracking);
    EXPECT_EQ(-5, r.m_bookingValue);
    EXPECT_EQ(3, r.m_bookingPriority);
    EXPECT_EQ(IVRAReminder::WEEKLY, r.m_repeatFrequency);
    EXPECT_STREQ("Strong language", r.m_guidance.text());
    EXPECT_EQ(255u, r.m_eventDescription.length());
    EXPECT_STREQ("Les \xC3\xA9toiles", r.m_eventName.charArray());
    ASSERT_TRUE(again->getReminderByUniqueId(101, r));
    EXPECT_EQ(63u, r.m_eventName.length()) << "the name cut to 63 characters";
    EXPECT_TRUE(r.m_useActualTimes);
    EXPECT_EQ(102, again->nextReminderId());
    IVRAReminder c = timed(T0, T0 + 1);
    ASSERT_TRUE(again->add(c));
    EXPECT_EQ(102, c.reminderId()) << "the next id survives the restart";
}

TEST_F(Reminders, ListOperations) {
    std::unique_ptr<IVRAReminderManager> m = manager(memory);
    RemovedIds removed;
    m->setReminderRemovedObserver(&removed);
    IVRAReminder empty = timed(T0, T0);
    EXPECT_FALSE(m->add(empty)) << "end equal to start";
    IVRAReminder first = timed(T0, T0 + 60);
    first.m_conflictClass = 0;  // sorts first among equal starts
    ASSERT_TRUE(m->add(first));
    EXPECT_EQ(100, first.reminderId()) << "the refused one took no id";
    IVRAReminder same = timed(T0, T0 + 120, 2);
    IVRAReminder earlier = timed(T0 - 60, T0 + 120, 3);
    ASSERT_TRUE(m->add(same));
    ASSERT_TRUE(m->add(earlier));
    EXPECT_EQ((std::vector<int>{102, 100, 101}), ids(*m)) << "equal starts keep the order they were added in";

    EXPECT_EQ(1, m->queryIndexFromId(100));
    EXPECT_EQ(-1, m->queryIndexFromId(7));
    EXPECT_EQ(2, m->queryIndex(timed(T0, T0 + 120, 2)));
    EXPECT_EQ(101, m->queryUniqueId(timed(T0, T0 + 120, 2)));
    EXPECT_EQ(-1, m->queryUniqueId(timed(T0, T0 + 121, 2)));

    IVRAReminder changed = timed(T0 + 9000, T0 + 9600, 5);
    EXPECT_FALSE(m->edit(4242, changed));
    ASSERT_TRUE(m->edit(102, changed));
    EXPECT_EQ(102, changed.reminderId());
    EXPECT_EQ((std::vector<int>{102, 100, 101}), ids(*m)) << "an edit keeps the place";
    m->sortRemindersArray();
    EXPECT_EQ((std::vector<int>{100, 101, 102}), ids(*m));

    EXPECT_FALSE(m->remove(3));
    EXPECT_FALSE(m->remove(-1));
    ASSERT_TRUE(m->remove(0));
    EXPECT_EQ(std::vector<int>{100}, removed.ids);
    EXPECT_EQ((std::vector<int>{101, 102}), ids(*m));
}

// The partially recorded mark written alone: a change made to the timer after a caller took its
// copy stays (writing the whole copy back lost it), and a mark that does not change leaves the
// list unchanged, so nothing is saved.
TEST_F(Reminders, ThePartiallyRecordedMarkAloneIsWritten) {
    std::unique_ptr<IVRAReminderManager> m = manager(memory);
    IVRAReminder r = timed(T0, T0 + 600);
    ASSERT_TRUE(m->add(r));
    ASSERT_TRUE(m->save());
    IVRAReminder moved = r;
    moved.m_endTime = DateTime(T0 + 1200);
    moved.m_eventName = UString("Extended");
    ASSERT_TRUE(m->edit(r.reminderId(), moved));
    ASSERT_TRUE(m->save());

    int before = memory.writes;
    EXPECT_TRUE(m->setPartiallyRecorded(r.reminderId(), false));
    EXPECT_TRUE(m->save());
    EXPECT_EQ(before, memory.writes) << "the same mark: nothing to store";
    EXPECT_TRUE(m->setPartiallyRecorded(r.reminderId(), true));
    IVRAReminder now;
    ASSERT_TRUE(m->getReminderByUniqueId(r.reminderId(), now));
    EXPECT_TRUE(now.m_bookingByte3);
    EXPECT_EQ(T0 + 1200, now.m_endTime.cTime32()) << "the later change kept";
    EXPECT_STREQ("Extended", now.m_eventName.charArray());
    EXPECT_TRUE(m->save());
    EXPECT_GT(memory.writes, before) << "a changed mark is stored";
    EXPECT_FALSE(m->setPartiallyRecorded(4242, true));
}

// Only 66 reminders are stored: a 67th would be lost at the next restart, so it is refused.
TEST_F(Reminders, TheSixtySeventhIsRefusedAndShrinkingWritesTheHeaderFirst) {
    LoggingStorage storage;
    std::unique_ptr<IVRAReminderManager> m = manager(storage);
    for (int i = 0; i < 66; ++i) {
        IVRAReminder r = timed(T0 + 60 * i, T0 + 60 * i + 30);
        ASSERT_TRUE(m->add(r));
    }
    IVRAReminder extra = timed(T0, T0 + 30);
    EXPECT_FALSE(m->add(extra));
    EXPECT_EQ(0, extra.reminderId());
    EXPECT_EQ(166, m->nextReminderId()) << "no id taken";
    ASSERT_TRUE(m->save());
    ASSERT_EQ(67u, storage.log.size());
    EXPECT_EQ("w0", storage.log.front());
    EXPECT_EQ("wH", storage.log.back()) << "growing: the header last";

    for (int i = 0; i < 6; ++i) ASSERT_TRUE(m->remove(0));
    storage.log.clear();
    ASSERT_TRUE(m->save());
    std::vector<std::string> expected = {"wH", "r60", "r61", "r62", "r63", "r64", "r65"};
    for (int i = 0; i < 60; ++i) expected.push_back("w" + std::to_string(i));
    EXPECT_EQ(expected, storage.log) << "shrinking: the header first, then the surplus records removed";
    storage.log.clear();
    EXPECT_TRUE(m->save());
    EXPECT_TRUE(storage.log.empty()) << "nothing changed";
}

// A save that fails keeps the list marked changed: the next save writes again.
TEST_F(Reminders, AFailedSaveIsRetried) {
    std::unique_ptr<IVRAReminderManager> m = manager(memory);
    IVRAReminder r = timed(T0, T0 + 60);
    ASSERT_TRUE(m->add(r));
    memory.failAfter(0);
    EXPECT_FALSE(m->save());
    memory.failAfter(-1);
    int before = memory.writes;
    EXPECT_TRUE(m->save());
    EXPECT_EQ(before + 2, memory.writes) << "the record and the header";
    EXPECT_EQ(1, memory.value(IVRAReminderManager::TABLE, 0xFFFFFFFFu)[2]) << "one reminder stored";
}

TEST_F(Reminders, RestoreRefusesAnotherFormatAndKeepsWhatWasReadBeforeAFailure) {
    {
        std::unique_ptr<IVRAReminderManager> m = manager(memory);
        for (int i = 0; i < 3; ++i) {
            IVRAReminder r = timed(T0 + i, T0 + 60);
            ASSERT_TRUE(m->add(r));
        }
    }  // saved by the destructor
    memory.value(IVRAReminderManager::TABLE, 2).resize(100);
    EXPECT_EQ(2, manager(memory)->queryTotal()) << "the third record cannot be read";
    memory.value(IVRAReminderManager::TABLE, 0xFFFFFFFFu)[0] = 8;
    std::unique_ptr<IVRAReminderManager> m(new IVRAReminderManager(observer, none, memory));
    ASSERT_TRUE(m->initialise());
    EXPECT_EQ(0, m->queryTotal());
    EXPECT_FALSE(m->restore());
}

// Booked times: a reminder starts at its start and finishes at its end; a started one saved and
// restored is started again; a finished one restored is reported finished again in the first
// poll only; wake-up reminders start at their start, exact ones too.
TEST_F(Reminders, PollByBookedTimes) {
    {
        std::unique_ptr<IVRAReminderManager> m = manager(memory);
        IVRAReminder a = timed(T0, T0 + 600);
        IVRAReminder b = timed(T0 + 100, T0 + 200, 1, IVRAReminder::STYLE_EXACT);
        IVRAReminder far = timed(T0 + 7201 + 60, T0 + 9000);
        ASSERT_TRUE(m->add(a));
        ASSERT_TRUE(m->add(b));
        ASSERT_TRUE(m->add(far));
        m->poll(DateTime(T0 - 1), 0);
        EXPECT_TRUE(observer.take().empty());
        m->poll(DateTime(T0), 0);
        EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', 100}}), observer.take());
        m->poll(DateTime(T0 + 100), 0);
        EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', 101}}), observer.take());
        m->poll(DateTime(T0 + 200), 0);
        EXPECT_EQ((std::vector<std::pair<char, int>>{{'F', 101}}), observer.take());
        m->poll(DateTime(T0 + 201), 0);
        EXPECT_TRUE(observer.take().empty()) << "a finished one is left alone after the first poll";
    }  // saved: 100 started (stored pending), 101 finished
    std::unique_ptr<IVRAReminderManager> m = manager(memory);
    m->poll(DateTime(T0 + 300), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', 100}, {'F', 101}}), observer.take());
    m->poll(DateTime(T0 + 600), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'F', 100}}), observer.take());
}

// A followed reminder whose service gives no now/next data waits 19 polls; in the 20th it goes
// by its booked times. Once started that way, losing the data again moves its end 8,000 s on.
TEST_F(Reminders, FollowedReminderWithoutNowNextData) {
    std::unique_ptr<IVRAReminderManager> m = manager(memory);
    IVRAReminder r = timed(T0, T0 + 600);
    r.m_eventId = 55;
    r.m_ignoreEventTracking = false;
    ASSERT_TRUE(m->add(r));
    for (int i = 0; i < 19; ++i) m->poll(DateTime(T0 + i), 0);
    EXPECT_TRUE(observer.take().empty());
    m->poll(DateTime(T0 + 19), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', 100}}), observer.take());
    m->poll(DateTime(T0 + 20), 0);
    EXPECT_TRUE(observer.take().empty());
    IVRAReminder now;
    ASSERT_TRUE(m->getReminderByIndex(0, now));
    EXPECT_EQ(T0 + 600 + 8000, now.endTime().cTime32()) << "lost data: 8,000 s more";
    EXPECT_TRUE(now.m_ignoreEventTracking) << "and no longer following";
    m->poll(DateTime(T0 + 8599), 0);
    EXPECT_TRUE(observer.take().empty());
    m->poll(DateTime(T0 + 8600), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'F', 100}}), observer.take());
}

// The now/next cache over a real EIT hub and EIT cache, as the control task gives it to the
// manager; the sections come from the EIT section writer.
class NowNextProvider : public AnyNowNextDataProvider {
public:
    explicit NowNextProvider(NowNextCache& cache) : m_cache(cache) {}
    bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) override {
        return m_cache.getNowNext(handle, present, following);
    }

private:
    NowNextCache& m_cache;
};

class FollowedReminder : public GuideChainTest {
protected:
    void SetUp() override {
        m_list = serviceList(1);
        startChain(T0 - 3600);
        m_nowNext->enableCaching(true);
        m_provider.reset(new NowNextProvider(*m_nowNext));
        m_manager.reset(new IVRAReminderManager(m_observer, *m_provider, m_memory));
        ASSERT_TRUE(m_manager->initialise());
    }
    void TearDown() override {
        m_manager.reset();
        stopChain();
        QuoltTimerTerminate();
    }
    // Present and following sections of service 0, both delivered.
    void onAir(unsigned version, unsigned presentId, unsigned presentStart, unsigned followingId, unsigned followingStart) {
        for (const Bytes& section : eitwriter::presentFollowing(true, eitService(0), version, event(presentId, presentStart, followingStart - presentStart),
                                                                event(followingId, followingStart, 1800))) {
            ASSERT_TRUE(deliver(section));
        }
    }

    std::unique_ptr<NowNextProvider> m_provider;
    RecordingObserver m_observer;
    storagetest::MemoryStorage m_memory;
    std::unique_ptr<IVRAReminderManager> m_manager;
};

// The film booked for 20:00 to 21:30 (event 20) starts late: the programme before it (event 10)
// overruns. The reminder starts only when event 20 becomes present, and finishes when the
// programme after it (event 30) does, whatever the booked times say.
TEST_F(FollowedReminder, StartsWhenItsEventIsPresentAndFinishesWhenTheNextOneIs) {
    IVRAReminder film = timed(T0, T0 + 5400, FIRST_HANDLE);
    film.m_eventId = 20;
    film.m_ignoreEventTracking = false;
    ASSERT_TRUE(m_manager->add(film));
    onAir(1, 10, T0 - 1800, 20, T0);
    m_manager->poll(DateTime(T0), 0);
    m_manager->poll(DateTime(T0 + 600), 0);
    EXPECT_TRUE(m_observer.take().empty()) << "its event is not yet on";

    onAir(2, 20, T0 + 900, 30, T0 + 6300);
    m_manager->poll(DateTime(T0 + 901), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'S', film.reminderId()}}), m_observer.take());
    m_manager->poll(DateTime(T0 + 5400), 0);
    m_manager->poll(DateTime(T0 + 6000), 0);
    EXPECT_TRUE(m_observer.take().empty()) << "its booked end has passed, but the film still runs";

    onAir(3, 30, T0 + 6300, 40, T0 + 8100);
    m_manager->poll(DateTime(T0 + 6301), 0);
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'F', film.reminderId()}}), m_observer.take());
}

}  // namespace

}  // namespace remindermanagertest
