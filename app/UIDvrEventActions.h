// UIDvrEventActions: what the menus may do with one broadcast event in a receiver with recording,
// and the booking or cancelling of it. A booking is one reminder of the reminder manager spanning
// the event (the probe reminder: service, event, once, the follow style, no guidance). It owns
// nothing and keeps no state: the reminder manager, the tuner manager and the host (the time,
// whether the DVR module is ready, the service of an event) are borrowed. Made without them (the
// default constructor, for derived forms of tests) nothing is possible: no actions, check 1.
// Without a ready DVR module the only action is 0x80, when the event has HD simulcasts.
//
// A recording profile that books by programme derives from it and answers the series and
// alternative questions from its bookings; in this form there are no series and no alternatives.
//
// Action bits of availableActions: 1 book, 2 book the series, 4 booked (may be cancelled),
// 8 the series is booked, 0x40 the booking conflicts, 0x80 HD alternatives exist (offered here
// too, so that the list of simulcasts stays one key away in a recording build).
// Check codes of checkBookOnce: 1 no recording possible, 2 not a valid event, 3 ended, 4 lasts
// 24 hours or more, 5 already booked (here or elsewhere), 6 already recorded (a profile that books
// by programme), 8 can be booked.
//
// UI thread only.
#ifndef APP_UIDVREVENTACTIONS_H
#define APP_UIDVREVENTACTIONS_H

#include "utilities/DateTime.h"

#include <vector>

class AnyTunerManager;
class IVRAReminder;
class IVRAReminderManager;
class ServiceEvent;

// What the event actions ask of their owner.
class AnyEventActionsHost {
public:
    virtual ~AnyEventActionsHost() {}
    virtual DateTime now() const = 0;
    // A DVR interface exists and its module reports status 0.
    virtual bool dvrReady() const = 0;
    // The service handle of an event's service (-1 unknown).
    virtual int serviceHandleOf(const ServiceEvent& event) const = 0;
    // Whether the event has HD simulcasts.
    virtual bool hasHdAlternatives(const ServiceEvent&) const { return false; }
    // Books a timer the way the owner books its own (its checks, conflicts and guard periods);
    // true once the timer is stored. An owner that books no timers refuses.
    virtual bool scheduleTimer(IVRAReminder&) const { return false; }
};

class UIDvrEventActions {
public:
    enum : int { ACTION_BOOK = 1, ACTION_BOOK_SERIES = 2, ACTION_BOOKED = 4, ACTION_SERIES_BOOKED = 8, ACTION_CONFLICT = 0x40, ACTION_HD = 0x80 };
    enum : int { CHECK_NO_DVR = 1, CHECK_INVALID = 2, CHECK_ENDED = 3, CHECK_TOO_LONG = 4, CHECK_BOOKED = 5, CHECK_ACQUIRED = 6, CHECK_OK = 8 };
    enum : unsigned { DAY_SECONDS = 86400 };

    // One alternative broadcast of a programme.
    struct Alternative {
        int serviceHandle = -1;
        unsigned eventId = 0;
        DateTime start;
        DateTime end;
    };
    typedef std::vector<Alternative> ArrayOfAlternative;
    class AlternativesFilter {
    public:
        virtual ~AlternativesFilter() {}
        virtual bool accept(const Alternative&) const { return true; }
    };

    UIDvrEventActions() {}
    UIDvrEventActions(AnyEventActionsHost& host, IVRAReminderManager& reminders, AnyTunerManager& tuners)
        : m_host(&host), m_reminders(&reminders), m_tuners(&tuners) {}
    virtual ~UIDvrEventActions() {}

    virtual int availableActions(int service, const ServiceEvent& event) const;
    virtual int checkBookOnce(int service, const ServiceEvent& event) const;
    virtual int checkBookSeries(int, const ServiceEvent&) const { return 0; }
    // Adds the probe reminder (the flags are for profiles that book by programme).
    virtual bool bookOnce(int service, const ServiceEvent& event, bool, bool) const;
    virtual bool bookSeries(int, const ServiceEvent&, bool) const { return false; }
    // Books a timer by its times (through the host: false when it refuses or there is none).
    virtual bool bookTimeBased(IVRAReminder& reminder) const;
    virtual bool isScheduled(int service, const ServiceEvent& event) const;
    virtual bool isSeriesScheduled(int, const ServiceEvent&) const { return false; }
    // Whether the event's programme is already booked from another broadcast.
    virtual bool isScheduledElsewhere(int, const ServiceEvent&) const { return false; }
    virtual bool cancelOnce(int service, const ServiceEvent& event) const;
    virtual bool cancelTimeBased(IVRAReminder&) const { return false; }
    virtual bool cancelSeries(int, const ServiceEvent&) const { return false; }
    virtual void getAlternatives(const ServiceEvent&, ArrayOfAlternative&) const {}
    virtual void getFilteredAlternatives(const ServiceEvent&, AlternativesFilter&, ArrayOfAlternative&) const {}
    virtual bool getScheduledAlternative(int service, const ServiceEvent& event, Alternative& out) const;
    // Whether the event of the service (-1: the event's own service) is being recorded.
    virtual bool isBeingRecorded(int service, const ServiceEvent& event) const;
    // More bookings would run at once with this one than there are tuners (one that doubles up
    // an existing booking counts once).
    virtual bool hasConflicts(int service, const ServiceEvent& event) const;
    virtual bool getEventReminderId(int service, int eventId, int& id) const;
    virtual bool getEventReminder(int id, IVRAReminder& out) const;
    virtual bool dvrAvailable() const;

    bool getScheduledReminderId(int service, const ServiceEvent& event, int& id) const;

protected:
    IVRAReminder probe(int service, const ServiceEvent& event) const;
    DateTime now() const;
    bool hasHdAlternatives(const ServiceEvent& event) const { return m_host != nullptr && m_host->hasHdAlternatives(event); }
    IVRAReminderManager* reminders() const { return m_reminders; }
    AnyTunerManager* tuners() const { return m_tuners; }

private:
    AnyEventActionsHost* m_host = nullptr;
    IVRAReminderManager* m_reminders = nullptr;
    AnyTunerManager* m_tuners = nullptr;
};

#endif
