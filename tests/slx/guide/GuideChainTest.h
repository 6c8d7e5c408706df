// The guide data path the cache and control tests stand on: an EIT cache over the fixture's
// service list (country France), the EIT hub feeding it from a filter bank of the transport
// stream file player, and the now/next and schedule caches over the hub with no SDTs; sections
// are handed to the hub as its thread would.
#ifndef TESTS_SLX_GUIDE_GUIDECHAINTEST_H
#define TESTS_SLX_GUIDE_GUIDECHAINTEST_H

#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "tests/support/EmptySdtCache.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace guidetest {

class GuideChainTest : public ::testing::Test {
protected:
    // Builds the chain over m_list with the broadcast time at now.
    void startChain(unsigned now) {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
        m_clock.known = true;
        m_clock.now = now;
        m_cache.reset(new EITCache(m_tuners, m_filter, *m_list, m_clock, m_nits, 5242880, 1, m_seeker));
        ASSERT_TRUE(m_cache->initialise(nullptr, nullptr));
        m_cache->setCountry(4);
        m_cache->serviceListChanged();
        m_hub.reset(new EITHub(m_bank, nullptr, *m_cache, nullptr));
        ASSERT_TRUE(m_hub->initialise());
        m_nowNext.reset(new NowNextCache(*m_hub, m_sdts, *m_list));
        m_schedule.reset(new ScheduleCache(*m_hub, m_sdts, *m_list));
        ASSERT_TRUE(m_nowNext->initialise() && m_schedule->initialise());
    }
    // Takes the chain down, the caches first.
    void stopChain() {
        m_nowNext.reset();
        m_schedule.reset();
        m_hub.reset();
        m_cache.reset();
    }
    bool deliver(const Bytes& section) {
        RawEITSection raw(section.data(), static_cast<unsigned>(section.size()));
        return m_hub->deliver(raw, false);
    }

    std::unique_ptr<CommonServiceList> m_list;
    FakeTimeKeeper m_clock;
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    EmptyNITs m_nits;
    testsupport::EmptySdtCache m_sdts;
    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    std::unique_ptr<EITCache> m_cache;
    std::unique_ptr<EITHub> m_hub;
    std::unique_ptr<NowNextCache> m_nowNext;
    std::unique_ptr<ScheduleCache> m_schedule;
};

}  // namespace guidetest

#endif
