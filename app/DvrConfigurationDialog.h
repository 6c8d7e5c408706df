// DvrConfigurationDialog: "Recording configuration" (the settings menu's "Recordings", full-screen,
// layout 281): start early and end late (0 to 10 minutes), the maximum time-shift (10 minutes to
// 2 hours), the record type, the automatic discarding ("None", "Oldest", "Longest", "Shortest";
// whether unplayed recordings may go, a row hidden and skipped while the type is "None"), the
// watershed period (two times "hh:mm", typed only after OK and the PIN) and what one-touch
// recording does with an HD alternative.
//
// Left and right change the focused row's value in the preferences at once (their writes held
// back while the dialog is open); up and down move between the rows. Every way out commits: the
// watershed times must read as times (23:59 at most; a non-digit counts as 0) or 485 shows and the
// dialog stays; a raised maximum time-shift must find room on the drive (714 and the old maximum
// back, the dialog stays); then, only when a setting differs from the opening, the preferences are
// written, the guard periods recomputed when a guard time changed, and the time-shift restarted.
// Leaving with menu gives -2, with previous or back -3, with exit or power 1 (the key then acts
// again once the dialog has closed: a commit that keeps the dialog open drops it, so the prompt
// comes once).
//
// UI thread only.
#ifndef APP_DVRCONFIGURATIONDIALOG_H
#define APP_DVRCONFIGURATIONDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <memory>
#include <string>
#include <vector>

class DemoApp;
class DemoServiceList;
class DvrHelper;
struct UITimerHandle;

class DvrConfigurationDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 281,
        TITLE_STRING = 690,
        MINUTES_FORMAT_STRING = 115,
        HALF_HOURS_FORMAT_STRING = 740,
        INVALID_TIME_STRING = 485,
        NO_SPACE_STRING = 714,
        NO_SPACE_PROMPT_WIDTH = 400,
        NO_SPACE_SECONDS = 8,
        STARTUP_TIMER_ID = 1,
        STARTUP_MS = 10,
        PREVIEW_TIMER_ID = 10,
        PREVIEW_MS = 1000,
    };
    enum : int { RESULT_LIVE = 1, RESULT_MAIN_MENU = -2, RESULT_SETTINGS_MENU = -3 };
    enum Row { START_EARLY, END_LATE, MAX_TIMESHIFT, RECORD_TYPE, DISCARD_TITLE, DISCARD_TYPE, DISCARD_UNPLAYED, WATERSHED_TITLE, WATERSHED_FROM,
               WATERSHED_TO, HD_TITLE, HD_RECORDING, ROWS };
    enum DvrConfigMode { MODE_NORMAL = 0, MODE_PIN = 1 };

    // The nine settings.
    struct Settings {
        int startEarly = 0, endLate = 0, maxTimeshift = 0, recordType = 0, discardType = 0;
        bool discardUnplayed = false;
        int watershedFrom = 0, watershedTo = 0, hdRecording = 0;
        bool operator==(const Settings& o) const;
        bool operator!=(const Settings& o) const { return !(*this == o); }
    };

    DvrConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper);
    // Over a service list and preferences of the caller's instead of the application's.
    DvrConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services, UserPreferences& preferences,
                           DvrHelper& helper);
    ~DvrConfigurationDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // The rows take no keys of their own: every key goes to handleMessage, which hands it on.
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;
    void setConfigMode(DvrConfigMode mode);

    // "hh:mm": the digits at 0, 1, 3 and 4 (any other character 0); false beyond 23:59.
    static bool parseTime(const std::string& text, int& minutes);
    static std::string timeText(int minutes);
    // The maximum time-shift's choices and their strings.
    static const std::vector<int>& timeshiftChoices();

    Settings current() const;
    const Settings& atOpening() const { return m_atOpening; }
    bool watershedLocked() const { return m_watershedLocked; }
    int focusedRow() const { return m_focusable.empty() ? -1 : m_focusable[m_focus]; }

protected:
    virtual bool askPin();

private:
    // Every way out: false when the dialog stays open.
    bool cleanupAndEndDialog(int result);
    void buildRows();
    void focus(int index, int direction);
    void onUpDown(bool down);
    void onLeftRight(const UIKeyPressMessage& key);
    void onSelect();
    void onDigit(const UIKeyPressMessage& key);
    void storeRow(int row);
    void updateHelp();
    void updateVideoPreview();
    void showUnplayedRow();
    int prompt(int stringId, int mode, int width, int seconds);
    SVGSelectionBox* selector(int row);
    bool rowShown(int row) const;

    DemoApp& m_app;
    DemoServiceList& m_services;
    DvrHelper& m_helper;
    Settings m_atOpening;
    bool m_watershedLocked = true;
    bool m_deferredBefore = false;
    std::string m_watershedFromText;
    std::string m_watershedToText;
    UITimerHandle* m_previewTimer = nullptr;
    UITimerHandle* m_startupTimer = nullptr;
    DvrConfigMode m_mode = MODE_NORMAL;
    std::vector<int> m_focusable;
    int m_focus = 0;

    std::unique_ptr<SVGTextBox> m_labels[ROWS];
    std::unique_ptr<SVGSelectionBox> m_selectors[ROWS];
    SVGTextEntryBox m_from, m_to;
};

#endif
