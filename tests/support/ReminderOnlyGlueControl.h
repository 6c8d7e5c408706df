// The recording profile's glue control API with a reminder manager and a fixed time only: it
// knows no service and no scheduled event.
#ifndef TESTS_SUPPORT_REMINDERONLYGLUECONTROL_H
#define TESTS_SUPPORT_REMINDERONLYGLUECONTROL_H

#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"
#include "utilities/DateTime.h"

class IVRAReminderManager;

class ReminderOnlyGlueControl : public FreeviewPlayback::AnyBookingGlueControl {
public:
    ReminderOnlyGlueControl(IVRAReminderManager& manager, const DateTime& now) : m_manager(manager), m_now(now) {}
    DateTime now() override { return m_now; }
    IVRAReminderManager* reminders() override { return &m_manager; }
    bool serviceOf(unsigned, unsigned, unsigned, int&) override { return false; }
    bool serviceType(int, int&) override { return false; }
    bool scheduledEvent(int, int, ServiceEvent&) override { return false; }

private:
    IVRAReminderManager& m_manager;
    DateTime m_now;
};

#endif
