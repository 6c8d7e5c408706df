// Reminder requests carried out of the booking system's data mutex.
#include "booking_system/SchedulingHelper.h"

#include "booking_system/AnyBookingSystemUIApp.h"
#include "booking_system/TxInstance.h"
#include "booking_system/TxInstanceCollection.h"
#include "slx/guide/IVRAReminder.h"

SchedulingParams::~SchedulingParams() { delete reminder; }

SchedulingHelper::~SchedulingHelper() {
    for (SchedulingParams* p : m_requests) delete p;
}

bool SchedulingHelper::takeReminder(int txInstanceId, int priority, IVRAReminder* reminder, int existingReminderId, const TvaDvbLocator& locator) {
    m_requests.push_back(new SchedulingParams(txInstanceId, priority, reminder, existingReminderId, locator));
    return true;
}

SchedulingParams* SchedulingHelper::getSchedulingParamsAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_requests.size())) return nullptr;
    return m_requests[static_cast<size_t>(index)];
}

void SchedulingHelper::doScheduling(bool now) {
    DateTime groupStart, groupEnd;
    UString groupName;
    for (size_t i = 0; i < m_requests.size(); ++i) {
        SchedulingParams& p = *m_requests[i];
        if (p.reminder == nullptr) continue;
        const IVRAReminder& r = *p.reminder;
        if (i == 0 || !(r.m_eventName == groupName)) {
            groupStart = r.m_startTime;
            groupEnd = r.m_endTime;
            groupName = r.m_eventName;
        } else if (r.m_startTime < groupEnd && r.m_endTime > groupStart) {
            // A part of the same programme that overlaps the group's first: left untried.
            continue;
        }
        if (m_ui == nullptr) {
            p.state = SchedulingParams::REFUSED;
            continue;
        }
        int id = -1;
        bool last = i + 1 == m_requests.size();
        bool done = now ? m_ui->doScheduleReminder(p.priority, p.existingReminderId, *p.reminder, id, last)
                        : m_ui->postScheduleReminder(p.priority, p.existingReminderId, *p.reminder, id, last);
        if (!done) {
            p.state = SchedulingParams::REFUSED;
            continue;
        }
        p.state = SchedulingParams::SCHEDULED;
        p.reminderId = id;
        // Later requests for the same event update this reminder instead of adding one.
        for (size_t j = i + 1; j < m_requests.size(); ++j) {
            SchedulingParams& later = *m_requests[j];
            if (later.txInstanceId == p.txInstanceId && later.locator == p.locator) {
                later.existingReminderId = id;
                later.reminderId = id;
            }
        }
    }
}

void SchedulingHelper::notifyResults(TxInstanceCollection& txInstances) {
    for (SchedulingParams* p : m_requests) {
        TxInstance* instance = txInstances.getTxInstanceById(p->txInstanceId);
        if (instance == nullptr) continue;
        // A refused update leaves the reminder it was for in the UI's list: the event keeps that
        // reminder's id, so that the next pass tries the update again instead of adding a second
        // reminder for the same broadcast. A refused new reminder keeps -1 and is tried again too.
        int id = p->state == SchedulingParams::REFUSED ? p->existingReminderId : p->reminderId;
        instance->setReminderId(id, p->locator);
        instance->save();
    }
}

bool SchedulingHelper::reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name,
                                             UString& description) {
    return m_ui != nullptr && m_ui->reminderNeedsUpdating(reminderId, eventId, start, end, name, description);
}
