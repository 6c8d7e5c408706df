// RelatedContentDialog: "Trailer Bookings" (layouts 192 and 193 with the synopsis): the
// programmes and series the broadcaster promotes for the watched service (its DVB service id),
// one row each with its name and its earliest broadcast's local start and length ("(Series)" for
// a series), a series mark and a booking mark, the promotional text as synopsis. The items come as
// trailer booking messages: the publisher gives again those it holds when the dialog registers,
// then new ones until it reports trailer booking finished; items of another service, a URI
// listed already with the same series flag (in any letter case) and anything after the end are
// dropped. The booking marks are worked out again each second while the DVR runs: a programme's
// from its booking or a timer on any of its broadcasts, a series' from its booking.
//
// Keys: record and OK book the selected item (a series as a series), "Booking made" or "Failed
// to book recording" for 2 s, or cancel its booking (no message); info switches the synopsis
// (kept for the program's life); green, exit and menu go back to live viewing (the dialog stays
// while no primary video tuner was chosen); playlist, the guide keys, power and aux leave and act
// again.
//
// Trace module "app/relatedcontentdialog". UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_RELATEDCONTENTDIALOG_H
#define APP_FREEVIEWPLAYBACK_RELATEDCONTENTDIALOG_H

#include "app/SVGFullScreenListDialog.h"

#include <functional>
#include <vector>

class BookingSystem;
class IVRAControlInterface;
class IVRAReminderManager;
class RelatedContent;
class ServiceEvent;
class ServiceEventList;
class TunerManager;
class UIKeyPressMessage;

struct RelatedContentDialogItem {
    UString crid;  // the URI, lower-cased
    UString name;
    UString text;
    UString timeText;  // a programme's first broadcast; empty for a series or without one
    bool series = false;
    bool booked = false;
};

class RelatedContentDialog : public SVGFullScreenListDialog {
public:
    enum : int {
        NORMAL_LAYOUT = 192,
        SYNOPSIS_LAYOUT = 193,
        TITLE_STRING = 340,
        RECORD_CANCEL_STRING = 925,
        DETAILS_STRING = 348,
        BOOKING_MADE_STRING = 628,
        BOOKING_FAILED_STRING = 1023,
        MESSAGE_SECONDS = 2,
        RECORD_IMAGE = 134,
        INFO_IMAGE = 131,
        SERIES_IMAGE = 248,
        TRAILER_IMAGE = 3,
        SHOW_PROGRAMME = 1,
        SHOW_SERIES = 2,
        MAX_MISSED_SECONDS = 86400,
        BOOKING_STATUS_NOT_PENDING = 4,
    };

    RelatedContentDialog(UIFramework& framework, SVGContext& context, int serviceId, DemoApp& app, AnyDvrHelper& helper, TunerManager& tuners,
                         UserPreferences& preferences);
    ~RelatedContentDialog() override;

    void init() override;
    void createComponents() override;
    void redrawDialog() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;

    bool isValidId(int id) const override { return id >= 0 && id < int(m_items.size()); }
    int invalidId() const override { return -1; }
    int listSize() const override { return int(m_items.size()); }
    int getRecordingIdFromId(int) const override { return 0; }
    bool entryIsBeingRecorded(int) const override { return false; }
    bool entryIsProtected(int) const override { return false; }
    int entryIsPlaybackProtected(int) const override { return 1; }
    bool newFlagShown(int) const override { return false; }
    bool taggedFlagShown(int) const override { return false; }
    bool removeEntry(int, int&) override { return false; }
    void onRefreshContents(bool fromBase, bool periodic) override;
    bool getSynopsis(int id, UString& title, UString& text) const override;
    void refreshSpaceUsage() override {}
    bool isSynopsisVisible() const override { return s_synopsisShown; }

    void onTrailerBookingMessage(const RelatedContent& content);
    void onRecordKey();
    void exitToLive();
    bool finished() const { return m_finished; }
    const std::vector<RelatedContentDialogItem>& items() const { return m_items; }
    // The booking mark of each row shown.
    bool rowBooked(int row) const;

    // Whether an item of that URI (any letter case) and series flag is listed already.
    static bool listed(const std::vector<RelatedContentDialogItem>& items, const UString& uri, bool series);
    // The earliest broadcast of a programme's CRID (the schedule answers its broadcasts in the
    // order of their locations, not of their times): the one a booking of the CRID records and
    // whose time the row shows. Null for none.
    static const ServiceEvent* firstShowing(const ServiceEventList& events);
    // Whether any of a programme's showings is scheduled (by the predicate), whichever is
    // earliest.
    static bool anyShowingScheduled(const ServiceEventList& events, const std::function<bool(const ServiceEvent&)>& scheduled);

private:
    void updateHelp();
    void displayItems();
    RelatedContentDialogItem makeItem(const RelatedContent& content, const UString& text);
    bool programmeCridScheduled(const UString& crid);
    void updateBooked(RelatedContentDialogItem& item);
    // Whether the booking system holds a booking of the CRID (status 1 to 3).
    bool bookedByCrid(const UString& crid);
    bool makeBooking(RelatedContentDialogItem& item);
    void doConflictManagement(const UString& crid, bool series);
    IVRAControlInterface* control() const;
    BookingSystem* bookings() const;
    IVRAReminderManager* reminderList() const;

    int m_serviceId;
    TunerManager& m_tunerManager;
    std::vector<RelatedContentDialogItem> m_items;
    int m_countAtRefresh = 0;
    bool m_finished = false;
    std::vector<SVGImage*> m_bookingIcons;
    static bool s_synopsisShown;
};

#endif
