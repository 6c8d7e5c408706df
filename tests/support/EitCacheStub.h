// EitCacheStub: an EIT cache that answers every query with nothing, for the tests, fuzzing and
// benchmarks that put their own intake behind the EIT hub (they override update and clear).
#ifndef TESTS_SUPPORT_EITCACHESTUB_H
#define TESTS_SUPPORT_EITCACHESTUB_H

#include "slx/guide/AnyEITCache.h"

namespace testsupport {

class EitCacheStub : public AnyEITCache {
public:
    bool update(const RawEITSection&, EITEventTimeRange&, int) override { return false; }
    void clear() override {}
    bool queryPresentFollowingForId(unsigned, unsigned, unsigned, unsigned, EITEventRecord&) override { return false; }
    bool queryPresentFollowing(unsigned, unsigned, unsigned, EITEventRecord&, unsigned) override { return false; }
    bool queryScheduleForId(unsigned, unsigned, unsigned, unsigned, EITEventRecord&) override { return false; }
    bool queryScheduleForGenre(unsigned, unsigned, unsigned, const DateTime&, unsigned, EventRecords&, GenreCode, unsigned) override {
        return false;
    }
    bool queryNowNextFromSchedule(unsigned, unsigned, unsigned, const DateTime&, unsigned, EventRecords&) override { return false; }
    bool querySchedule(unsigned, unsigned, unsigned, const DateTime&, unsigned, EventRecords&) override { return false; }
    // Never asked for by the hub.
    AnyEITCacheController& cacheController() override { return *m_controller; }
    void* legacyInterface() override { return nullptr; }
    unsigned size() override { return 0; }

private:
    AnyEITCacheController* m_controller = nullptr;
};

}  // namespace testsupport

#endif
