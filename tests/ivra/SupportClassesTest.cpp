// The set-top core's small classes: rectangles, configuration switches, the hidden test-render
// trigger, the UI factory, the descrambler device, the OSD plane plan, the tuner settings read
// at start-up and the web browser result.
#include "slx/av/AnyTestRenderer.h"
#include "ivra/DescramblerDevice.h"
#include "ivra/IVRAConfiguration.h"
#include "ivra/IVRARect.h"
#include "ivra/OsdPlanePlan.h"
#include "ivra/SolvaneSystemMonitor.h"
#include "ivra/SolvaneUser.h"
#include "ivra/TunerSettingsRestore.h"
#include "ivra/UIFactory.h"
#include "ivra/WebBrowserResult.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "utilities/AppNotify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

TEST(IVRARect, KeepsTheTopLeftCornerAndTheCornerBeyondTheSize) {
    EXPECT_EQ(IVRARect(IVRAPoint(0, 0), IVRAPoint(0, 0)), IVRARect());
    IVRARect sized(IVRAPoint(10, 20), 100, 50);
    EXPECT_EQ(IVRAPoint(10, 20), sized.topLeft());
    EXPECT_EQ(IVRAPoint(110, 70), sized.bottomRight());
    EXPECT_EQ(100, sized.width());
    EXPECT_EQ(50, sized.height());
    EXPECT_EQ(IVRARect(10, 20, 110, 70), sized);
    IVRARect empty(IVRAPoint(-5, 7), 0, 0);
    EXPECT_EQ(empty.topLeft(), empty.bottomRight());
}

TEST(IVRAConfiguration, TerrestrialAlwaysCableOnlyWhenSwitchedOn) {
    // Without a software profile every setting takes its default: cable support off.
    EXPECT_TRUE(IVRAConfiguration::isTerrestrialTunerEnabled());
    EXPECT_FALSE(IVRAConfiguration::isCableTunerEnabled());
}

namespace {

class CountingRenderer : public AnyTestRenderer {
public:
    void testRender() override { ++renders; }
    int renders = 0;
};

void press(SolvaneSystemMonitor& monitor, unsigned from, unsigned to) {
    for (unsigned i = from; i < to; ++i) monitor.handleKeypress(SolvaneSystemMonitor::sequenceKey(i));
}

ZAZ_keypressId otherKey(unsigned index) {
    // A digit key that is not the sequence's key at index.
    int key = static_cast<int>(SolvaneSystemMonitor::sequenceKey(index));
    return static_cast<ZAZ_keypressId>(key == 512 ? 513 : key - 1);
}

}  // namespace

TEST(SolvaneSystemMonitor, TheKeySequenceDrawsTheTestPicture) {
    CountingRenderer renderer;
    SolvaneSystemMonitor monitor(renderer);
    press(monitor, 0, SolvaneSystemMonitor::SEQUENCE_LENGTH);
    EXPECT_EQ(1, renderer.renders);
    // One more press of the last key draws it again.
    press(monitor, SolvaneSystemMonitor::SEQUENCE_LENGTH - 1, SolvaneSystemMonitor::SEQUENCE_LENGTH);
    EXPECT_EQ(2, renderer.renders);
    // Any other key empties the buffer: the last key alone no longer draws.
    monitor.handleKeypress(otherKey(SolvaneSystemMonitor::SEQUENCE_LENGTH - 1));
    press(monitor, SolvaneSystemMonitor::SEQUENCE_LENGTH - 1, SolvaneSystemMonitor::SEQUENCE_LENGTH);
    EXPECT_EQ(2, renderer.renders);
}

TEST(SolvaneSystemMonitor, AWrongKeyInTheMiddleEmptiesTheBuffer) {
    CountingRenderer renderer;
    SolvaneSystemMonitor monitor(renderer);
    press(monitor, 0, 6);
    monitor.handleKeypress(otherKey(6));
    // The rest of the sequence alone does nothing...
    press(monitor, 6, SolvaneSystemMonitor::SEQUENCE_LENGTH);
    EXPECT_EQ(0, renderer.renders);
    // ...the whole sequence from its first key works.
    press(monitor, 0, SolvaneSystemMonitor::SEQUENCE_LENGTH);
    EXPECT_EQ(1, renderer.renders);
    monitor.execute();
    EXPECT_EQ(2, renderer.renders);
}

TEST(SolvaneSystemMonitor, AScanWithSeveralMatchingNamesDrawsOnce) {
    CountingRenderer renderer;
    SolvaneSystemMonitor monitor(renderer);
    char prefix[SolvaneSystemMonitor::PREFIX_LENGTH + 1];
    SolvaneSystemMonitor::prefix(prefix);
    std::string match = std::string(prefix) + " channel";
    std::string shortName(prefix, SolvaneSystemMonitor::PREFIX_LENGTH - 1);
    const char* names[] = {"BBC ONE", shortName.c_str(), match.c_str(), match.c_str()};
    unsigned lengths[] = {7, static_cast<unsigned>(shortName.size()), static_cast<unsigned>(match.size()),
                          static_cast<unsigned>(match.size())};
    monitor.servicesFound(names, lengths, 2);
    EXPECT_EQ(0, renderer.renders);
    monitor.servicesFound(names, lengths, 4);
    EXPECT_EQ(1, renderer.renders);
}

namespace {

class TestUser : public SolvaneUser {
public:
    void startApplication(IVRAControlInterface*, bool, PeskaSystemInitialiser*) override {}
    void exitApplication() override {}
    AnyStandbyClient* standbyClient() override { return nullptr; }
};

class TestFactory : public UIFactory {
public:
    explicit TestFactory(bool makes) : m_makes(makes) {}
    SolvaneUser* createUIApp() override { return m_makes ? new TestUser : nullptr; }

private:
    bool m_makes;
};

}  // namespace

TEST(UIFactory, GivesTheApplicationAsItsUserAndGoesWithDestroyUIFactory) {
    TestFactory refusing(false);
    EXPECT_EQ(nullptr, refusing.createSolvaneUser());
    TestFactory* factory = new TestFactory(true);
    UIFactory::setInstance(factory);
    std::unique_ptr<SolvaneUser> user(UIFactory::instance()->createSolvaneUser());
    EXPECT_NE(nullptr, user);
    destroyUIFactory();
    EXPECT_EQ(nullptr, UIFactory::instance());
    destroyUIFactory();
}

namespace {

std::vector<std::pair<uint32_t, uint32_t>> s_prepared;
bool s_prepareAnswers = false;

bool prepare(const uint32_t configuration[2]) {
    s_prepared.push_back(std::make_pair(configuration[0], configuration[1]));
    return s_prepareAnswers;
}

}  // namespace

TEST(DescramblerDevice, PreparedOnceAfterASuccessTriedAgainAfterAFailure) {
    s_prepared.clear();
    DescramblerDevice device(prepare);
    s_prepareAnswers = false;
    EXPECT_FALSE(device.initialise(3));
    s_prepareAnswers = true;
    EXPECT_TRUE(device.initialise(4));
    EXPECT_TRUE(device.initialise(5));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{3, 6}, {4, 6}}), s_prepared);
    DescramblerDevice absent(nullptr);
    EXPECT_FALSE(absent.initialise(1));
}

namespace {

OsdPlaneRecord plane(uint32_t surfaces, uint32_t purpose) { return OsdPlaneRecord{{surfaces, 0, 0, 0, purpose}}; }

}  // namespace

TEST(OsdPlanePlan, RefusesPlaneRecordsThatCannotBeManaged) {
    struct Case {
        std::vector<OsdPlaneRecord> planes;
        bool accepted;
    };
    const Case cases[] = {
        {{}, false},
        {{plane(1, 1)}, true},
        {{plane(0, 1)}, false},                             // no surface
        {{plane(2, 1), plane(1, 0)}, false},                // no purpose
        {{plane(2, 1 | 2), plane(1, 2 | 8)}, false},        // a purpose bit on two planes
        {{plane(2, 1), plane(1, 0x400)}, false},            // beyond 0x2FF without 0x100
        {{plane(2, 1), plane(1, 0x500)}, true},             // beyond 0x2FF with 0x100
        {{plane(2, 1), plane(1, 0x200 | 2)}, true},         // 0x200 lies within 0x2FF
        {{plane(2, 0x100), plane(1, 0x100 | 2)}, false},    // 0x100 on two planes
    };
    for (const Case& c : cases) {
        OsdPlanePlan plan;
        EXPECT_EQ(c.accepted, plan.plan(c.planes.data(), static_cast<unsigned>(c.planes.size()))) << c.planes.size() << " planes";
        if (!c.accepted) {
            EXPECT_TRUE(plan.managers().empty());
        }
    }
}

TEST(OsdPlanePlan, AnUnmanagedPlaneGetsNoManagerButShiftsTheIndexes) {
    const OsdPlaneRecord planes[] = {plane(2, 1), plane(3, 0x100), plane(1, 2 | 8), plane(4, 16)};
    OsdPlanePlan plan;
    ASSERT_TRUE(plan.plan(planes, 4));
    ASSERT_EQ(3u, plan.managers().size());
    EXPECT_EQ(0u, plan.managers()[0].plane);
    EXPECT_EQ(0u, plan.managers()[0].firstIndex);
    EXPECT_EQ(2u, plan.managers()[1].plane);
    EXPECT_EQ(5u, plan.managers()[1].firstIndex);
    EXPECT_EQ(3u, plan.managers()[2].plane);
    EXPECT_EQ(6u, plan.managers()[2].firstIndex);
    EXPECT_EQ(0, plan.managerFor(OsdPlanePlan::UI));
    EXPECT_EQ(1, plan.managerFor(OsdPlanePlan::SUBTITLES));
    EXPECT_EQ(-1, plan.managerFor(OsdPlanePlan::TELETEXT));
}

TEST(OsdPlanePlan, TopOsdChain) {
    typedef OsdPlanePlan::TopOsdListener L;
    // One manager reports straight to the key-press manager; no glue.
    const OsdPlaneRecord one[] = {plane(1, 1 | 2)};
    OsdPlanePlan single;
    ASSERT_TRUE(single.plan(one, 1));
    EXPECT_TRUE(single.glue().empty());
    EXPECT_EQ(L::KEYPRESS_MANAGER, single.managers()[0].listener.kind);

    // UI, MHEG, subtitles, images: three glue objects chained to the key-press manager.
    const OsdPlaneRecord four[] = {plane(1, 1), plane(1, 2), plane(1, 8), plane(1, 16)};
    OsdPlanePlan chain;
    ASSERT_TRUE(chain.plan(four, 4));
    ASSERT_EQ(3u, chain.glue().size());
    const std::vector<OsdPlanePlan::Manager>& m = chain.managers();
    EXPECT_EQ(L::GLUE_TOP, m[0].listener.kind);  // UI on top of G0
    EXPECT_EQ(0u, m[0].listener.glue);
    EXPECT_EQ(L::GLUE_BOTTOM, m[1].listener.kind);  // MHEG below it
    EXPECT_EQ(0u, m[1].listener.glue);
    EXPECT_EQ(L::GLUE_BOTTOM, m[2].listener.kind);
    EXPECT_EQ(1u, m[2].listener.glue);
    EXPECT_EQ(L::GLUE_BOTTOM, m[3].listener.kind);
    EXPECT_EQ(2u, m[3].listener.glue);
    EXPECT_EQ(L::GLUE_TOP, chain.glue()[0].kind);
    EXPECT_EQ(1u, chain.glue()[0].glue);
    EXPECT_EQ(L::GLUE_TOP, chain.glue()[1].kind);
    EXPECT_EQ(2u, chain.glue()[1].glue);
    EXPECT_EQ(L::KEYPRESS_MANAGER, chain.glue()[2].kind);
}

namespace {

// A store of whole values per (table, key) whose backup can be restored.
class MemoryStorage : public AnyPersistentStorage {
public:
    typedef std::map<std::pair<uint16_t, uint32_t>, std::vector<unsigned char>> Values;

    bool read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const override {
        auto value = values.find(std::make_pair(table, key));
        if (value == values.end() || offset + size > value->second.size()) return false;
        std::memcpy(destination, value->second.data() + offset, size);
        return true;
    }
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        std::vector<unsigned char>& value = values[std::make_pair(table, key)];
        if (value.size() < offset + size) value.resize(offset + size);
        std::memcpy(value.data() + offset, source, size);
        return true;
    }
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override {
        values[std::make_pair(table, key)].assign(static_cast<const unsigned char*>(source), static_cast<const unsigned char*>(source) + size);
        return true;
    }
    bool size(uint16_t table, uint32_t key, uint32_t& size) const override {
        auto value = values.find(std::make_pair(table, key));
        if (value == values.end()) return false;
        size = static_cast<uint32_t>(value->second.size());
        return true;
    }
    bool exists(uint16_t table, uint32_t key) const override { return values.count(std::make_pair(table, key)) != 0; }
    bool remove(uint16_t table, uint32_t key) override { return values.erase(std::make_pair(table, key)) != 0; }
    bool removeAll(uint16_t table) override {
        for (auto i = values.begin(); i != values.end();) i = i->first.first == table ? values.erase(i) : std::next(i);
        return true;
    }
    bool clear() override {
        values.clear();
        return true;
    }
    bool backup() override {
        saved = values;
        return true;
    }
    bool restoreFromBackup() override {
        if (!hasBackup) return false;
        values = saved;
        return true;
    }

    Values values;
    Values saved;
    bool hasBackup = false;
};

// Tuner settings readable from the store when their record holds the magic word.
class TestTraits : public AnyTunerSettingsReader {
public:
    explicit TestTraits(AnyPersistentStorage& storage) : m_storage(storage) {}
    bool readFromPersistentStorage() override {
        ++reads;
        uint32_t magic = 0;
        return m_storage.read(2, 0xFFFFFFFFu, 0, 4, &magic) && magic == 9;
    }
    int reads = 0;

private:
    AnyPersistentStorage& m_storage;
};

void put(MemoryStorage& storage, uint16_t table, uint32_t key, uint32_t value) { storage.write(table, key, 0, 4, &value); }

}  // namespace

TEST(TunerSettingsRestore, ReadableSettingsAreNotLost) {
    MemoryStorage storage;
    put(storage, 2, 0xFFFFFFFFu, 9);
    TestTraits traits(storage);
    EXPECT_FALSE(TunerSettingsRestore::read(traits, storage));
    EXPECT_EQ(1, traits.reads);
}

TEST(TunerSettingsRestore, WithoutABackupTheSettingsAreLostAndNothingIsCleared) {
    MemoryStorage storage;
    put(storage, 2, 0xFFFFFFFFu, 1);
    put(storage, 0, 7, 42);
    TestTraits traits(storage);
    EXPECT_TRUE(TunerSettingsRestore::read(traits, storage));
    EXPECT_EQ(2u, storage.values.size());
}

TEST(TunerSettingsRestore, ARestoredBackupThatReadsIsKept) {
    MemoryStorage storage;
    put(storage, 2, 0xFFFFFFFFu, 9);
    storage.backup();
    storage.hasBackup = true;
    put(storage, 2, 0xFFFFFFFFu, 1);
    TestTraits traits(storage);
    EXPECT_FALSE(TunerSettingsRestore::read(traits, storage));
    EXPECT_EQ(2, traits.reads);
}

// A bad tuner settings record in the restored backup loses the tuner settings only: the service
// list's tables, the reminders and the application's blocks from 100 up stay.
TEST(TunerSettingsRestore, BadSettingsAfterARestoreClearOnlyTheTunerTables) {
    MemoryStorage storage;
    put(storage, 2, 0xFFFFFFFFu, 1);
    put(storage, 2, 0, 11);
    put(storage, 0, 4096, 1);      // a service
    put(storage, 204, 1, 2);       // a channel
    put(storage, 6, 0xFFFFFFFFu, 3);  // reminders
    put(storage, 100, 0, 0x6AC00223);  // user preferences
    put(storage, 65535, 9, 5);
    storage.backup();
    storage.hasBackup = true;
    TestTraits traits(storage);
    EXPECT_TRUE(TunerSettingsRestore::read(traits, storage));
    EXPECT_FALSE(storage.exists(2, 0xFFFFFFFFu));
    EXPECT_FALSE(storage.exists(2, 0));
    for (auto kept : {std::make_pair(0, 4096u), std::make_pair(204, 1u), std::make_pair(6, 0xFFFFFFFFu), std::make_pair(100, 0u),
                      std::make_pair(65535, 9u)}) {
        EXPECT_TRUE(storage.exists(static_cast<uint16_t>(kept.first), kept.second)) << kept.first;
    }
}

TEST(WebBrowserResult, IsOkayWaitsForTheAnswer) {
    WebBrowserResult failed;
    ASSERT_TRUE(failed.initialise());
    std::thread browser([&] { failed.failed(); });
    EXPECT_FALSE(failed.isOkay());
    browser.join();

    WebBrowserResult succeeded;
    ASSERT_TRUE(succeeded.initialise());
    succeeded.addParam(true);
    succeeded.addParam(3);
    succeeded.addParam("text");
    std::thread other([&] { succeeded.success(); });
    EXPECT_TRUE(succeeded.isOkay());
    other.join();
}

namespace {

std::vector<std::string> s_hooked;
void hook(const char* name) { s_hooked.push_back(name); }

}  // namespace

TEST(AppNotify, CallsTheInstalledFunctionOnly) {
    quolt::AppNotify notify;
    notify.callNotifyFunction("nobody");
    notify.setNotifyFunction(hook);
    notify.callNotifyFunction("first");
    notify.setNotifyFunction(nullptr);
    notify.callNotifyFunction("second");
    EXPECT_EQ((std::vector<std::string>{"first"}), s_hooked);
}
