// What the guide timeline's tests stand on: the application screen (AppScreenRun, clock at
// 18:05:30 UTC), a schedule of the test's own per service handle (present and following events
// for services without one, a set of event ids that have HD simulcasts) and a channel list of
// handles 100, 101, ... The events are real ServiceEvents made from EIT records.
#ifndef TESTS_APP_SCHEDULETIMELINE_TIMELINETESTWORLD_H
#define TESTS_APP_SCHEDULETIMELINE_TIMELINETESTWORLD_H

#include "app/scheduletimeline/AnyTimelineScheduleSource.h"
#include "app/scheduletimeline/ListTimelineBox.h"
#include "slx/guide/EITEventKey.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/ServiceIdentifier.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/TestServiceEvent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace timelinetest {

// 18:00 of the screen clock's day (the clock reads 18:05:30 UTC).
const unsigned kSix = DateTime(2026, 11, 15, 18, 0, 0).cTime32();
const unsigned kHour = 3600;

inline ServiceEvent event(unsigned id, unsigned start, unsigned duration, const std::string& name, unsigned content = 0) {
    return testevent::make(id, start, duration, name, content);
}

class Schedule : public AnyTimelineScheduleSource {
public:
    DateTime now() override { return clock; }
    bool querySchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) override {
        ++scheduleQueries;
        auto at = schedules.find(handle);
        if (at == schedules.end()) return false;
        std::vector<const ServiceEvent*> hits;
        for (const ServiceEvent& e : at->second) {
            if (e.startTime().cTime32() < start.cTime32() + duration && e.endTime() > start) hits.push_back(&e);
        }
        if (hits.empty()) return false;
        ServiceEvent* copy = new ServiceEvent[hits.size()];
        for (size_t i = 0; i < hits.size(); ++i) copy[i] = *hits[i];
        events.setEventList(copy, unsigned(hits.size()));
        return true;
    }
    bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) override {
        auto at = nowNext.find(handle);
        if (at == nowNext.end()) return false;
        present = at->second.first;
        following = at->second.second;
        return true;
    }
    bool queryHdSimulcastAlternative(const ServiceEvent& e, ServiceEventList& events) override {
        if (hdEvents.count(e.id()) == 0) return false;
        ServiceEvent* copy = new ServiceEvent[1];
        copy[0] = e;
        events.setEventList(copy, 1);
        return true;
    }
    // Half-hour events from 16:00 to 22:00 named "<prefix> HH:MM".
    void halfHours(int handle, const std::string& prefix, unsigned firstId) {
        std::vector<ServiceEvent>& list = schedules[handle];
        for (unsigned i = 0; i < 12; ++i) {
            unsigned start = kSix - 2 * kHour + i * 1800;
            char name[32];
            snprintf(name, sizeof name, "%s %02u:%02u", prefix.c_str(), DateTime(start).hour(), DateTime(start).minutes());
            list.push_back(event(firstId + i, start, 1800, name));
        }
    }

    DateTime clock{DateTime(2026, 11, 15, 18, 5, 30)};
    std::map<int, std::vector<ServiceEvent>> schedules;
    std::map<int, std::pair<ServiceEvent, ServiceEvent>> nowNext;
    std::set<unsigned> hdEvents;
    int scheduleQueries = 0;
};

class Channels : public AnyTimelineChannels {
public:
    explicit Channels(int count) : count(count) {}
    int size() const override { return count; }
    int serviceHandle(int viewIndex) const override { return viewIndex >= 0 && viewIndex < count ? 100 + viewIndex : 0; }
    int count;
};

}  // namespace timelinetest

#endif
