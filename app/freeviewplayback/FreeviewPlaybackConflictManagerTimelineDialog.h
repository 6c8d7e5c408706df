// FreeviewPlaybackConflictManagerTimelineDialog: the recording conflict dialog of the UK recording
// profile. It is the plain conflict dialog ("Too many timers", the bookings on a timeline, the
// record key keeping or dropping each) with the other broadcasts of the conflicting programmes:
// gathered once as it opens (those not ended, of programmes not recording right now), offered by
// red in FreeviewPlayback::AlternativesDialog ("There aren't any alternative events." for two
// seconds when there are none), where the viewer marks one to book instead.
//
// Select, menu, previous, cancel, exit and portal apply the choices and close: a booking replaced
// by a marked alternative is cancelled and the alternative booked as that very broadcast; a
// booking no longer kept is cancelled (through its event, else every visible booking that holds
// its reminder, by CRID); the new booking, when replaced, is not made and its alternative booked.
// When bookings still run at once beyond the tuners, "There are still conflicts!" shows for a
// second and the dialog stays (what was applied stays applied). Otherwise it ends with 1 when the
// new booking is kept, else 0. Power applies the same; without a conflict left the dialog closes
// and the power key then acts.
//
// Trace module "app/freeviewplayback/freeviewplaybackconflictmanagertimelinedialog". UI thread
// only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKCONFLICTMANAGERTIMELINEDIALOG_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKCONFLICTMANAGERTIMELINEDIALOG_H

#include "app/freeviewplayback/FreeviewPlaybackAlternativesDialog.h"
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"

class FreeviewPlaybackConflictManagerTimelineDialog : public ConflictManagerTimelineDialog {
public:
    enum : int { RED_IMAGE = 273, ALTERNATIVES_STRING = 177, NO_ALTERNATIVES_STRING = 951, STILL_CONFLICTS_STRING = 995,
                 KEY_RED = 529, KEY_SELECT = 526, KEY_MENU = 557, KEY_PREVIOUS = 561, KEY_CANCEL = 620, KEY_EXIT = 528, KEY_PORTAL = 622,
                 KEY_POWER = 543 };

    FreeviewPlaybackConflictManagerTimelineDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper,
                                                  TunerManager& tuners, UserPreferences& preferences, IVRAReminder& newReminder);
    ~FreeviewPlaybackConflictManagerTimelineDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;

    FreeviewPlayback::ArrayOfAlternativesListItemDataPtr& getAlternativesList() { return m_alternatives; }
    bool onAlternatives();
    // Applies the choices; whether the dialog closed.
    bool onExitApplying();
    bool onStandby(const UIKeyPressMessage& key);

private:
    void collectAlternatives();
    // Cancels every visible booking that holds the reminder; the last cancel's result.
    bool cancelBooking(const IVRAReminder& reminder);
    bool ownEvent(const IVRAReminder& reminder, ServiceEvent& event);

    UIFramework& m_ui;
    SVGContext& m_svgContext;
    UserPreferences& m_userPreferences;
    FreeviewPlayback::ArrayOfAlternativesListItemDataPtr m_alternatives;
};

#endif
