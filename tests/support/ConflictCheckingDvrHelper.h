// ConflictCheckingDvrHelper: a DVR helper that only answers the conflict check: it notes the
// reminders it was asked about (checked) and answers each with answer (1: the booking may go
// ahead); nothing is booked or scheduled through it.
#ifndef TESTS_SUPPORT_CONFLICTCHECKINGDVRHELPER_H
#define TESTS_SUPPORT_CONFLICTCHECKINGDVRHELPER_H

#include "app/AnyDvrHelper.h"
#include "slx/guide/IVRAReminder.h"

#include <vector>

class ConflictCheckingDvrHelper : public AnyDvrHelper {
public:
    bool isRecordingScheduledForService(int) override { return false; }
    bool isRecordKeyEnabled() const override { return true; }
    bool isEventAlreadyScheduled(const IVRAReminder&, int&) override { return false; }
    bool isEventAlreadyScheduled(int, int, int&) override { return false; }
    bool recordPressedOnEvent(int, const ServiceEvent&, bool) override { return false; }
    UIDvrEventActions* getDvrEventActions() const override { return nullptr; }
    int doConflictManagement(IVRAReminder& r) override {
        checked.push_back(r.m_reminderId);
        return answer;
    }
    std::vector<int> checked;
    int answer = 1;
};

#endif
