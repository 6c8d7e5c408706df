// The module cache: room for new modules, cache-full passes in three stages, the modules a pass
// never evicts, and the limit that an allocation never passes.
#include "DsmccTestCarousel.h"

#include "dsmcc_src/CacheRequestSSU.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "tests/support/StoppedStepClock.h"

#include <gtest/gtest.h>

namespace cachetest {

using dsmcctest::Bytes;
using dsmcctest::TestCarousel;

const unsigned kPid = 0x300;

class CacheManagerTest : public ::testing::Test {
protected:
    // A complete, uncompressed module of size bytes in blocks of blockSize.
    Module& complete(TestCarousel& carousel, unsigned id, unsigned size, unsigned blockSize) {
        Module* m = carousel.createModule(id, kPid);
        EXPECT_TRUE(m->SetAttributes(id, size, size, blockSize, 1, false, kPid, 0));
        for (unsigned n = 0; n * blockSize < size; ++n) {
            Bytes body = dsmcctest::ddbBody(id, 1, n, Bytes(std::min(blockSize, size - n * blockSize), 0x5A));
            Download_Data_Block ddb;
            ddb.LoadsFromStream(body.data(), unsigned(body.size()));
            m->AcceptNewBlock(ddb);
        }
        EXPECT_EQ(100u, m->GetPercentageComplete());
        return *m;
    }
};

TEST_F(CacheManagerTest, LeavesHeadRoomForNewModules) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache);
    Module* small = carousel.createModule(1, kPid);
    small->SetAttributes(1, 200000, 200000, 4066, 1, false, kPid, 0);
    Module* large = carousel.createModule(2, kPid);
    large->SetAttributes(2, 300000, 300000, 4066, 1, false, kPid, 0);
    unsigned bitmaps = cache.currentCacheSize();
    struct Case {
        Module* module;
        unsigned held;  // the cache's size
        bool room;
    };
    const Case cases[] = {{small, 7988607, true}, {small, 7988608, false}, {large, 6740031, true}, {large, 6740032, false}};
    for (const Case& c : cases) {
        cache.adjustCacheSize(-static_cast<long long>(cache.currentCacheSize()));
        cache.adjustCacheSize(c.held);
        EXPECT_EQ(c.room, cache.isRoomForModule(*c.module)) << c.module->GetModuleSize() << " with " << c.held;
    }
    cache.adjustCacheSize(-static_cast<long long>(cache.currentCacheSize()) - 1000);  // freeing more than held
    EXPECT_EQ(0u, cache.currentCacheSize());
    EXPECT_GT(bitmaps, 0u);
}

TEST_F(CacheManagerTest, AFullCacheReportsHowMuchItMustReclaim) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache);
    cache.adjustCacheSize(8388608);
    EXPECT_FALSE(cache.HasCacheExceededLimit());
    cache.adjustCacheSize(1);
    ASSERT_EQ(1u, carousel.errors.size());
    EXPECT_EQ(std::make_pair(9u, 838861u), carousel.errors[0]);
    EXPECT_TRUE(cache.HasCacheExceededLimit());
    EXPECT_EQ(1u, carousel.targetedModeCalls);
    cache.Reset();
    EXPECT_FALSE(cache.HasCacheExceededLimit());
}

TEST_F(CacheManagerTest, EvictsNeverUsedModulesFirstThenIdleSmallOnesThenAny) {
    StoppedStepClock clock;
    CacheManager cache(100000);
    cache.Reset();
    TestCarousel carousel(cache);
    Module& fresh = complete(carousel, 1, 10000, 4066);  // never used
    Module& idle = complete(carousel, 2, 12000, 4000);   // used once, 40 s ago, 3 blocks
    idle.UpdateUsageCount(1);
    clock.advance(30000);
    Module& recent = complete(carousel, 3, 2000, 1000);  // used once, 10 s ago
    recent.UpdateUsageCount(1);
    clock.advance(10000);

    // A pass brings the cache down to 90 % of its limit: each of these needs 10,001 bytes.
    // Stage 1 frees the module never used.
    unsigned spare = 100000 - cache.currentCacheSize();
    EXPECT_TRUE(cache.makeRoomFor(spare + 1));
    EXPECT_EQ(0u, fresh.GetPercentageComplete());
    EXPECT_EQ(100u, idle.GetPercentageComplete());
    EXPECT_EQ(100u, recent.GetPercentageComplete());

    // Nothing is left for stage 1: stage 2 takes the small module idle for 30 s or more.
    spare = 100000 - cache.currentCacheSize();
    EXPECT_TRUE(cache.makeRoomFor(spare + 1));
    EXPECT_EQ(0u, idle.GetPercentageComplete());
    EXPECT_EQ(100u, recent.GetPercentageComplete());

    // Stage 3 takes any module that can be reset.
    spare = 100000 - cache.currentCacheSize();
    EXPECT_TRUE(cache.makeRoomFor(spare + 1));
    EXPECT_EQ(0u, recent.GetPercentageComplete());
}

TEST_F(CacheManagerTest, NeverEvictsTheGatewayAWantedModuleOrAnOpenOne) {
    CacheManager cache(100000);
    cache.Reset();
    TestCarousel carousel(cache);
    Module& gateway = complete(carousel, 1, 20000, 4066);
    Module& wanted = complete(carousel, 2, 20000, 4066);
    Module& open = complete(carousel, 3, 20000, 4066);
    Module& other = complete(carousel, 4, 20000, 4066);
    carousel.setServiceGateway(BIOP_ID(&carousel, 1, ObjectKey(), kPid, kPid));
    carousel.wanted.push_back(std::make_pair(2u, kPid));
    CacheRequestSSU request("module");
    ASSERT_TRUE(open.GetRequestedSSUModule(&request));

    // 50,000 bytes cannot fit even after every module that may go has gone: refused.
    EXPECT_FALSE(cache.makeRoomFor(50000));
    EXPECT_EQ(0u, other.GetPercentageComplete());
    EXPECT_EQ(100u, gateway.GetPercentageComplete());
    EXPECT_EQ(100u, wanted.GetPercentageComplete());
    EXPECT_EQ(100u, open.GetPercentageComplete());
    EXPECT_LE(cache.currentCacheSize(), 100000u);
    EXPECT_GE(carousel.targetedModeCalls, 1u);
    CacheRequestSSU* served = new CacheRequestSSU(request);
    open.CloseSSURequest(&served);
    EXPECT_EQ(nullptr, served);
    EXPECT_EQ(0u, open.GetOpenCount());
}

}  // namespace cachetest
