// Helpers of the programme guide tests: a time keeper whose broadcast time the test sets, a timer
// manager whose timers the test fires, a NIT hub without NITs, a service list of n services, and
// event makers.
#ifndef TESTS_SLX_GUIDE_GUIDETESTSUPPORT_H
#define TESTS_SLX_GUIDE_GUIDETESTSUPPORT_H

#include "slx/guide/AnyEITTimerManager.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/EmptyNitAccessor.h"
#include "tests/support/FixedTimeKeeper.h"

#include <map>
#include <memory>

namespace guidetest {

using testsection::operator+;

using eitwriter::Bytes;

const unsigned ONID = 0x20FA;  // France
const unsigned TSID = 4;
const unsigned FIRST_SID = 1000;
const int FIRST_HANDLE = 100;
// 2019-01-22 00:00:00 UTC.
const unsigned DAY = 1548115200u;

typedef testsupport::FixedTimeKeeper FakeTimeKeeper;

typedef testsupport::EmptyNitAccessor EmptyNITs;

// Timers that run only when the test fires them.
class FakeTimerManager : public AnyEITTimerManager {
public:
    bool setTimer(AnyEITTimeoutHandler* handler, int id, int delayMs) override {
        if (id < 0 || id >= TIMERS) return false;
        armed[id] = Armed{handler, delayMs};
        return !refuse;
    }
    void cancelTimer(int id) override { armed.erase(id); }
    bool isArmed(int id) const { return armed.count(id) != 0; }
    // Fires the id's timer as the cache thread would: the record is cleared, then the handler runs.
    bool fire(int id) {
        auto it = armed.find(id);
        if (it == armed.end()) return false;
        AnyEITTimeoutHandler* handler = it->second.handler;
        armed.erase(it);
        handler->timeout(id);
        return true;
    }
    struct Armed {
        AnyEITTimeoutHandler* handler;
        int delayMs;
    };
    std::map<int, Armed> armed;
    bool refuse = false;
};

inline Service service(unsigned i) {
    return Service(quolt::String("S"), quolt::String("P"), FIRST_SID + i, FIRST_HANDLE + static_cast<int>(i), static_cast<int>(i + 1), -1, -1,
                   static_cast<int>(ONID), static_cast<int>(TSID), 0x20FA, 256, -1, 4, 1, NETWORK_TERRESTRIAL, 7);
}

inline std::unique_ptr<CommonServiceList> serviceList(unsigned count) {
    std::unique_ptr<CommonServiceList> list(new CommonServiceList(0x9000));
    list->initialise(1000);
    for (unsigned i = 0; i < count; ++i) list->addService(service(i));
    // Services added by hand start hidden from the viewer, as scanned ones do until listed.
    if (count > 0) list->markServiceUIDeletedState(FIRST_HANDLE, false, true, false);
    return list;
}

inline eitwriter::Service eitService(unsigned i) { return eitwriter::Service{ONID, TSID, FIRST_SID + i}; }

// An event with a French short event descriptor (name "E<id>", a text) and the given extras.
inline eitwriter::Event event(unsigned id, unsigned start, unsigned duration, const Bytes& extra = {}) {
    eitwriter::Event e;
    e.id = id;
    e.start = start;
    e.duration = duration;
    e.descriptors = eitwriter::shortEvent("fre", "E" + std::to_string(id), "text of the event") + extra;
    return e;
}

}  // namespace guidetest

#endif
