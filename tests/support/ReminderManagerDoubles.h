// Doubles around a real reminder manager for the tests that set reminders through it: an
// observer that ignores reminders starting and finishing (genre 0), and a now/next provider that
// knows no events.
#ifndef TESTS_SUPPORT_REMINDERMANAGERDOUBLES_H
#define TESTS_SUPPORT_REMINDERMANAGERDOUBLES_H

#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"

namespace reminderdoubles {

class QuietObserver : public AnyReminderObserver {
public:
    void reminderEventStarting(const IVRAReminder*) override {}
    void reminderEventFinishing(const IVRAReminder*) override {}
    int getGenreForEvent(int, int) override { return 0; }
};

class NoNowNext : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

}  // namespace reminderdoubles

#endif
