// FreeviewPlayback::DvrEventActions: the event actions of the UK recording profile. A programme is
// booked once by its programme CRID (the instance part after "#" cut off), a series by each of its
// series CRIDs, a plain time period by a CRID made from its DVB locator; the booking system makes
// the reminders (through its UI glue) and the DVR helper then checks them for conflicts. Whether an
// event is booked stays the reminder manager's answer (as in the base); whether it is booked on
// another broadcast, recorded already or covered by a series booking is the booking system's.
// The other broadcasts of a programme come from the CRID location provider, each location a DVB
// locator (or a "#" location holding it between its first two commas).
//
// DummyDvrEventActions: the event actions of a receiver without recording: nothing can be done
// (no actions, checks 1, no alternatives).
//
// Trace module "app/freeviewplayback/freeviewplaybackdvreventactions". UI thread only; the booking
// system may call back into the DVR helper (through its glue) while makeBooking runs.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDVREVENTACTIONS_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDVREVENTACTIONS_H

#include "app/UIDvrEventActions.h"
#include "utilities/UString.h"

#include <string>

class AnyCridLocationProvider;
class AppRecordingData;
class AnyDvrHelper;
class BookingSystem;
class Guidance;
class IVRAControlInterface;

namespace FreeviewPlayback {

// What the event actions ask of the control API.
class AnyEventActionsControl {
public:
    virtual ~AnyEventActionsControl() {}
    virtual bool guidanceOf(const ServiceEvent& event, Guidance& guidance) = 0;
    virtual bool dvbTriple(int serviceHandle, int& originalNetworkId, int& transportStreamId, int& serviceId) = 0;
    virtual bool serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) = 0;
    // The event with the id in the service's schedule.
    virtual bool scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) = 0;
};

// The control API's answers, through the control facade.
class EventActionsControlOverInterface : public AnyEventActionsControl {
public:
    explicit EventActionsControlOverInterface(IVRAControlInterface& control) : m_control(control) {}
    bool guidanceOf(const ServiceEvent& event, Guidance& guidance) override;
    bool dvbTriple(int serviceHandle, int& originalNetworkId, int& transportStreamId, int& serviceId) override;
    bool serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) override;
    bool scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) override;

private:
    IVRAControlInterface& m_control;
};

class DvrEventActions : public UIDvrEventActions {
public:
    // The authority of the CRIDs the receiver makes for time bookings.
    static const char* const OWN_CRID_AUTHORITY;
    enum : int { MAX_MISSED_SECONDS = 86400, LOCATOR_BUFFER = 255, SHOW_PROGRAMME = 1, SHOW_SERIES = 2 };

    DvrEventActions(AnyEventActionsHost& host, IVRAReminderManager& reminders, AnyTunerManager& tuners, AnyEventActionsControl& control,
                    BookingSystem& bookings, AnyCridLocationProvider& locations, AnyDvrHelper& helper);

    int availableActions(int service, const ServiceEvent& event) const override;
    int checkBookOnce(int service, const ServiceEvent& event) const override;
    int checkBookSeries(int service, const ServiceEvent& event) const override;
    bool bookOnce(int service, const ServiceEvent& event, bool userFlag, bool exactInstance) const override;
    bool bookSeries(int service, const ServiceEvent& event, bool userFlag) const override;
    bool bookTimeBased(IVRAReminder& reminder) const override;
    bool isSeriesScheduled(int service, const ServiceEvent& event) const override;
    bool isScheduledElsewhere(int service, const ServiceEvent& event) const override;
    bool cancelOnce(int service, const ServiceEvent& event) const override;
    bool cancelTimeBased(IVRAReminder& reminder) const override;
    bool cancelSeries(int service, const ServiceEvent& event) const override;
    void getAlternatives(const ServiceEvent& event, ArrayOfAlternative& list) const override;
    void getFilteredAlternatives(const ServiceEvent& event, AlternativesFilter& filter, ArrayOfAlternative& list) const override;

    // The recording's record of the event: its series CRIDs (the count of them all, the first
    // five; only for an event of a series), its programme CRID, whether a series booking covers it
    // and whether it is a split event.
    void populateRecordingData(const ServiceEvent& event, AppRecordingData& data) const;

    std::string programmeCridWithoutImi(const ServiceEvent& event) const;
    bool isEventAlreadyAcquired(int service, const ServiceEvent& event) const;

    // The locator of a time booking: "dvb://" with the service's triple, ";" and the event id in
    // hex when there is one, "@", the UTC start and "--PT", hours and minutes of the duration.
    static std::string timeBookingLocator(int originalNetworkId, int transportStreamId, int serviceId, int eventId, const DateTime& start,
                                          unsigned durationSecs);
    // The DVB locator of one location of a programme ("" when a "#" location lacks its commas).
    static std::string locatorOfLocation(const std::string& location);

protected:
    // Cancels the booking of the CRID in the booking system (at once, on this thread).
    virtual bool cancelBooking(const std::string& crid) const;

private:
    // Runs the conflict check on the booked reminder and, for a split event, on every other one;
    // false when the check refused the booked reminder.
    bool checkConflicts(int reminderId, bool splitEvent) const;

    AnyEventActionsControl& m_control;
    BookingSystem& m_bookings;
    AnyCridLocationProvider& m_locations;
    AnyDvrHelper& m_helper;
};

// Excludes an alternative whose booking would make more recordings at once than there are tuners
// (one that doubles up on an existing booking counts once).
class ConflictAlternativesFilter : public UIDvrEventActions::AlternativesFilter {
public:
    ConflictAlternativesFilter(IVRAReminderManager& reminders, int tuners) : m_reminders(reminders), m_tuners(tuners) {}
    bool accept(const UIDvrEventActions::Alternative& alternative) const override;

private:
    IVRAReminderManager& m_reminders;
    int m_tuners;
};

}  // namespace FreeviewPlayback

class DummyDvrEventActions : public UIDvrEventActions {
public:
    DummyDvrEventActions() {}
    int availableActions(int, const ServiceEvent&) const override { return 0; }
    int checkBookOnce(int, const ServiceEvent&) const override { return CHECK_NO_DVR; }
    int checkBookSeries(int, const ServiceEvent&) const override { return CHECK_NO_DVR; }
    bool bookOnce(int, const ServiceEvent&, bool, bool) const override { return false; }
    bool bookSeries(int, const ServiceEvent&, bool) const override { return false; }
    bool bookTimeBased(IVRAReminder&) const override { return false; }
    bool isScheduled(int, const ServiceEvent&) const override { return false; }
    bool cancelOnce(int, const ServiceEvent&) const override { return false; }
    void getAlternatives(const ServiceEvent&, ArrayOfAlternative& list) const override { list.clear(); }
    void getFilteredAlternatives(const ServiceEvent&, AlternativesFilter&, ArrayOfAlternative& list) const override { list.clear(); }
    bool getScheduledAlternative(int, const ServiceEvent&, Alternative&) const override { return false; }
    bool isBeingRecorded(int, const ServiceEvent&) const override { return false; }
    bool hasConflicts(int, const ServiceEvent&) const override { return false; }
    bool getEventReminderId(int, int, int&) const override { return false; }
    bool getEventReminder(int, IVRAReminder&) const override { return false; }
    bool getScheduledReminderId(int, const ServiceEvent&, int&) const { return false; }
};

#endif
