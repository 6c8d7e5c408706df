// The carousel's collection modes and requests: the DII-to-DDB table, module requests queued
// behind the targeted one and finished by their time-outs, urgent requests, control sections, and
// the bound on requests and actions the broadcast can make it keep.
#include "dsmcc_src/AnyModuleAction.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Module.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "slx/dsmcc/AnyCarouselEngine.h"
#include "slx/dsmcc/AnyDsmccStreamAssociations.h"
#include "slx/dsmcc/AnyFilterManager.h"
#include "slx/dsmcc/AnyModuleDatabase.h"
#include "slx/dsmcc/Carousel.h"
#include "tests/support/StoppedStepClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace carouseltest {

// Records the filter operations as text: "target 5/0x101", "untarget 0x101", "hoover",
// "stophoover", "control".
struct Filters : AnyFilterManager {
    // The PID is written in decimal, so 0x101 appears in the log as 257, and the expected strings
    // below use that form.
    bool startTargettingForModuleSections(unsigned moduleId, unsigned pid) override {
        log.push_back("target " + std::to_string(moduleId) + "/" + std::to_string(pid));
        return true;
    }
    bool stopTargettingForModuleSections(unsigned pid) override {
        log.push_back("untarget " + std::to_string(pid));
        return true;
    }
    // Succeeds without a log entry, so a test cannot see this call in the log.
    bool startHooverAlwaysForAllSections() override { return true; }
    bool startHooverForAllSections() override {
        log.push_back("hoover");
        return true;
    }
    bool stopHooverForSections() override {
        log.push_back("stophoover");
        return true;
    }
    bool startHooverForControlSections() override {
        log.push_back("control");
        return true;
    }
    // Calls in the order they were made; back() is the latest filter operation.
    std::vector<std::string> log;
};

// Module tables per PID, as the elementary streams keep them.
struct Modules : AnyModuleDatabase {
    explicit Modules(CacheManager& c) : cache(c) {}
    // A lookup does not create a table: an unknown PID gives null, as does a module the table
    // lacks.
    Module* findModule(unsigned moduleId, unsigned pid) override {
        auto it = tables.find(pid);
        return it == tables.end() ? nullptr : it->second->FindModule(moduleId);
    }
    // The table for a PID is made at its first module and then kept, so later modules on that PID
    // share it.
    Module* createModule(AnyModuleCarousel& carousel, unsigned moduleId, unsigned pid) override {
        auto& table = tables[pid];
        if (!table) table.reset(new ModuleAssembler(carousel, cache, pid, 4, 1));
        return table->CreateModule(moduleId);
    }
    // Removes the module but leaves its table in the map, even when it is then empty. Returns
    // false for a PID that has no table.
    bool deleteModule(unsigned moduleId, unsigned pid) override {
        auto it = tables.find(pid);
        return it != tables.end() && it->second->DeleteModule(moduleId);
    }
    CacheManager& cache;
    std::map<unsigned, std::unique_ptr<ModuleAssembler>> tables;
};

// Each association tag stands for the PID of the same number, which spares the tests a mapping.
// Services are never found.
struct Associations : AnyDsmccStreamAssociations {
    unsigned lookupPidFromAssociationTag(unsigned tag, bool) override { return tag; }
    bool lookupServiceFromAssociationTag(unsigned, DIRU_DVBService&) override { return false; }
};

// Supplies the real cache and does nothing for most other calls. A boot application search is
// counted and reported as not found.
struct Engine : AnyCarouselEngine {
    CacheManager& cacheManager() override { return cache; }
    void visitCache(DSMCC_Visitor&) override {}
    void setCarouselToTargetedMode() override {}
    void reportError(unsigned, unsigned) override {}
    bool searchBootApplication(Carousel&) override {
        ++searches;
        return false;
    }
    void resetBootAppSearchState() override {}
    CacheManager cache;
    unsigned searches = 0;
};

// A placeholder to be queued and counted; its result is false whenever it is executed.
struct Action : AnyModuleAction {
    bool executeModuleAction(Module&) override { return false; }
};

// Joins a real Carousel to the fakes above. Members are built in the order declared, so the clock
// and everything the carousel refers to exist before it, and the engine's cache exists before the
// module tables that borrow it.
class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is reset before the carousel is initialised and before any module can be
        // created in it.
        engine.cache.Reset();
        carousel.initialise(1, 4, 7);
    }
    // A module described by a DII (so it has blocks to collect).
    void describe(unsigned moduleId, unsigned pid) {
        Module* m = carousel.createModule(moduleId, pid);
        // A failure here ends describe() but not the test that called it.
        ASSERT_NE(nullptr, m);
        m->SetAttributes(moduleId, 8000, 8000, 4066, 1, false, pid, 0);
    }

    StoppedStepClock clock;
    Engine engine;
    Filters filters;
    Modules modules{engine.cache};
    Associations associations;
    Carousel carousel{nullptr, filters, modules, associations, engine};
};

// Mapping the same DII and module to another PID replaces the entry and takes its time-out, so
// 0x102 brings 2000. Mapping it again to the same PID changes nothing: the 3000 is not stored. The
// reverse lookup gives 0 where no entry fits, including for the replaced PID 0x101.
TEST_F(CarouselTest, DiiToDdbTable) {
    carousel.mapDIIPidtoModulePid(0x100, 5, 0x101, 1000);
    carousel.mapDIIPidtoModulePid(0x100, 5, 0x102, 2000);
    carousel.mapDIIPidtoModulePid(0x100, 5, 0x102, 3000);
    unsigned pid = 0, timeout = 0;
    ASSERT_TRUE(carousel.getModuleDetailsFromDIIPid(0x100, 5, &pid, &timeout));
    EXPECT_EQ(0x102u, pid);
    EXPECT_EQ(2000u, timeout);
    EXPECT_EQ(0x100u, carousel.getDIIPidFromModulePid(5, 0x102));
    EXPECT_EQ(0u, carousel.getDIIPidFromModulePid(5, 0x101));
    EXPECT_EQ(0u, carousel.getDIIPidFromModulePid(6, 0x102));
    EXPECT_FALSE(carousel.getModuleDetailsFromDIIPid(0x100, 6, &pid, nullptr));
}

// New requests enter at the front and the one at the back is targeted, so the list reads from
// newest to oldest.
TEST_F(CarouselTest, QueuedRequestsAreTargetedInTurnAsTimeOutsFinishThem) {
    describe(1, 0x101);
    describe(2, 0x101);
    carousel.requestModule(1, 0x101, false, 500);
    carousel.requestModule(2, 0x101, false, 500);
    EXPECT_EQ(Carousel::kTargeted, carousel.getCarouselCurrentCollectionMode());
    ASSERT_EQ(2u, carousel.moduleRequests().size());
    EXPECT_EQ(1u, carousel.moduleRequests().back().moduleId);
    EXPECT_TRUE(carousel.moduleRequests().back().targeted);
    EXPECT_EQ(2u, carousel.moduleRequests().front().moduleId);
    EXPECT_FALSE(carousel.moduleRequests().front().targeted);
    // No time has passed yet, so this run must leave both requests in place.
    carousel.checkForTimedOutModules();
    EXPECT_EQ(2u, carousel.moduleRequests().size());
    // One past the limit of 500. Module 2 was requested at the same moment but does not expire
    // with module 1: its time runs from when it is targeted, hence the second advance of 501.
    clock.advance(501);
    carousel.checkForTimedOutModules();
    ASSERT_EQ(1u, carousel.moduleRequests().size());
    EXPECT_EQ(2u, carousel.moduleRequests().back().moduleId);
    EXPECT_TRUE(carousel.moduleRequests().back().targeted);
    EXPECT_EQ("target 2/257", filters.log.back());
    clock.advance(501);
    carousel.checkForTimedOutModules();
    EXPECT_TRUE(carousel.moduleRequests().empty());
    // With no request left the carousel goes back to collecting all sections.
    EXPECT_EQ(Carousel::kHoover, carousel.getCarouselCurrentCollectionMode());
    EXPECT_EQ("hoover", filters.log.back());
}

TEST_F(CarouselTest, UrgentRequestMovesAWaitingModuleToTheTail) {
    describe(1, 0x101);
    describe(2, 0x102);
    carousel.requestModule(1, 0x101, false, 0);
    carousel.requestModule(2, 0x102, false, 0);
    // Drops the entries of the first two requests so that the comparison sees the urgent one
    // alone.
    filters.log.clear();
    carousel.requestModule(2, 0x102, true, 0);
    // The filter for module 1 on 0x101 (257) is removed before module 2 on 0x102 (258) is
    // targeted.
    EXPECT_EQ((std::vector<std::string>{"untarget 257", "target 2/258"}), filters.log);
    EXPECT_EQ(2u, carousel.moduleRequests().back().moduleId);
    EXPECT_FALSE(carousel.moduleRequests().front().targeted);
}

TEST_F(CarouselTest, UndescribedModuleWaitsInControlMode) {
    // Nothing has described module 9, so there are no blocks to target and control sections are
    // collected first.
    carousel.requestModule(9, 0x101, true, 0);
    EXPECT_EQ(Carousel::kControl, carousel.getCarouselCurrentCollectionMode());
    EXPECT_EQ("control", filters.log.back());
}

// Control sections complete with nothing requested and the resume mode 0: targeted, idle.
TEST_F(CarouselTest, ControlSectionsWithNothingRequestedEndTargetedAndIdle) {
    carousel.startCollectingServiceGateway();  // from hoover: resume mode 0
    // Names module 3 on PID 0x101, the same pair that is described two lines on. The gateway
    // counts as found once its module is known when control sections complete.
    BIOP_ID gateway(&carousel, 3, ObjectKey(), 0x101, 0x100);
    carousel.setServiceGateway(gateway);
    describe(3, 0x101);
    bool found = false;
    carousel.gotControlSection(&found);
    EXPECT_EQ(Carousel::kTargeted, carousel.getCarouselCurrentCollectionMode());
    EXPECT_TRUE(carousel.gatewayModuleFound());
    EXPECT_EQ("stophoover", filters.log.back());
}

// The broadcast names the modules and DIIs a carousel waits for: each list keeps at most 256.
TEST_F(CarouselTest, RequestsAndActionsAreBounded) {
    // 300 distinct ids go to each of the three lists, 44 more than one may keep, so none of the
    // requests can merge with another.
    for (unsigned id = 0; id < 300; ++id) {
        carousel.requestModule(id, 0x101, false, 0);
        carousel.requestDII(id, 0x100, false, 40);
        carousel.requestModuleAction(id, 0x101, new Action);
    }
    EXPECT_EQ(256u, carousel.moduleRequests().size());
    EXPECT_EQ(256u, carousel.diiRequests().size());
    EXPECT_EQ(256u, carousel.pendingActionCount());
    // Clearing drops the waiting actions together with the module requests.
    carousel.clearCarousel(0);
    EXPECT_TRUE(carousel.moduleRequests().empty());
    EXPECT_EQ(0u, carousel.pendingActionCount());
}

// The time-outs of 40 have both passed at 41, yet each run removes a single request, so two runs
// are needed. The third request has time-out 0, which here means that it does not expire, and it
// is still there after both.
TEST_F(CarouselTest, ExpiredDiiRequestsGoOnePerRun) {
    carousel.requestDII(1, 0x100, false, 40);
    carousel.requestDII(2, 0x100, false, 40);
    carousel.requestDII(3, 0x100, false, 0);
    clock.advance(41);
    carousel.checkForTimedOutModules();
    EXPECT_EQ(2u, carousel.diiRequests().size());
    carousel.checkForTimedOutModules();
    ASSERT_EQ(1u, carousel.diiRequests().size());
    EXPECT_EQ(3u, carousel.diiRequests().front().moduleId);
}

}  // namespace carouseltest
