// Doubles around a real reminder manager for the tests that set reminders through it: an
// observer that ignores reminders starting and finishing (genre 0), and a now/next provider that
// knows no events; a real manager over memory storage with a way to book a reminder by its
// times, repeat and booking flags.
#ifndef TESTS_SUPPORT_REMINDERMANAGERDOUBLES_H
#define TESTS_SUPPORT_REMINDERMANAGERDOUBLES_H

#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/tables/Guidance.h"
#include "tests/slx/acquisition/MemoryStorage.h"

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

// A reminder manager of its own (check `ready`); `add` books and gives the new unique id, 0 when
// refused.
struct StoredReminders {
    StoredReminders() : manager(observer, none, storage) { ready = manager.initialise(); }
    int add(int service, unsigned from, unsigned to, IVRAReminder::RepeatFrequency frequency, uint32_t flags, int templateId) {
        IVRAReminder r(service, DateTime(from), DateTime(to), frequency, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_bookingFlags = flags;
        r.m_bookingValue = templateId;
        return manager.add(r) ? r.m_reminderId : 0;
    }

    QuietObserver observer;
    NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager;
    bool ready = false;
};

}  // namespace reminderdoubles

#endif
