// FreeviewPlayback::RecommendationsDialog: the events recommended for a guide event (layout 277
// "DialogRecommendations.svg", title " Recommendations "): one row per event with its name, its
// local start "dd/mm hh:mm", a series mark and a scheduled mark (a reminder of the event at its
// own start, or a booking of its programme CRID still waiting for events), and the selected
// event's synopsis ("[service] name", "(genre) description"). As many rows as the list's height
// holds (at most one per event), spread as a full table's would be.
//
// Keys: up and down move the selection (no wrap); from the last row of a page down shows the next
// page from the selected event (the last page kept full), from the first row up goes back a
// whole page; OK and record book the selected event (the event options of a series event), when
// the opener gave a DVR helper; blue, menu and exit close (result 0). The events belong to the
// opener, which keeps them alive while the dialog runs.
//
// Trace module "app/recommendations". UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECOMMENDATIONSDIALOG_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECOMMENDATIONSDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"

#include <memory>
#include <vector>

class AnyDvrHelper;
class DemoApp;
class IVRAReminderManager;
class SVGButton;
class SVGImage;
class ServiceEvent;
class ServiceEventList;

namespace FreeviewPlayback {

class RecommendationsDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 277,
        TITLE_STRING = 1040,
        NAME_STRING = 803,
        START_STRING = 736,
        EXIT_STRING = 605,
        NEXT_STRING = 83,
        PREVIOUS_STRING = 806,
        RECORD_STRING = 148,
        BLUE_IMAGE = 70,
        DOWN_IMAGE = 185,
        UP_IMAGE = 10,
        RECORD_BUTTON_IMAGE = 134,
        SERIES_IMAGE = 248,
        RECORD_IMAGE = 50,
        BUTTON_LAYOUT = 215,
        TEXT_LAYOUT = 5,
        BOOKING_STATUS_NOT_PENDING = 4,
    };

    RecommendationsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences, ServiceEventList* events);
    ~RecommendationsDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // Recording is offered only with a helper (set before the dialog runs).
    void setDvrHelper(AnyDvrHelper* helper) { m_dvrHelper = helper; }

    bool onRecord();
    void onPrevious();
    void onNext();

    // The page moves of n events shown `rows` at a time (selected and top in and out).
    static void previous(int n, int rows, int& selected, int& top);
    static void next(int n, int rows, int& selected, int& top);
    // "dd/mm hh:mm" of a local time.
    static UString timeText(const DateTime& local);

    int rowCount() const { return m_rowCount; }
    int selectedIndex() const { return m_selected; }
    int topIndex() const { return m_top; }
    // What row i shows (for the console and tests).
    UString rowName(int row) const;
    UString rowTime(int row) const;
    bool rowHighlighted(int row) const;
    bool rowScheduled(int row) const;
    UString synopsisTitle() const { return m_synopsisTitle.getText(); }
    UString synopsisText() const { return m_synopsisText.getText(); }

    // Whether the event counts as booked: a reminder at its own start, or a booking of its
    // programme CRID that has no reminders yet.
    bool programmeScheduled(const ServiceEvent& event);

private:
    struct EventRow {
        std::unique_ptr<SVGButton> highlight;
        std::unique_ptr<SVGTextBox> name, time;
        std::unique_ptr<SVGImage> series, record;
        bool isCreated() const { return highlight && name && time && series && record; }
    };

    int eventCount() const;
    const ServiceEvent* eventAt(int index) const;
    void createTable();
    void redrawTable();
    void highlight(bool on);
    void updateSynopsis();
    void updateHelp();
    void afterMove();
    void move(bool down);
    UString localTimeText(const ServiceEvent& event) const;
    int scheduledEvent(const ServiceEvent& event);

    DemoApp& m_app;
    AnyDvrHelper* m_dvrHelper = nullptr;
    SVGTextBox m_titleNameText, m_titleStartText, m_synopsisTitle, m_synopsisText;
    ServiceEventList* m_events;
    int m_rowCount = 1;
    int m_selected = 0;
    int m_top = 0;
    std::vector<EventRow> m_rows;
    SVGScrollBar m_scrollBar;
};

}  // namespace FreeviewPlayback

#endif
