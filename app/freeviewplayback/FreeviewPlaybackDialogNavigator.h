// FreeviewPlaybackDialogNavigator: the navigator of the UK recording profile: the recording
// build's navigator (DvrDialogNavigator) whose timers list is the profile's
// (FreeviewPlayback::TimersDialog), for the timers key and the main menu's "Timers" (codes 42 and
// 43), and which opens the recommendations of the present event of the current channel (code
// 54, FreeviewPlayback::RecommendationsDialog).
//
// While the DVR is not running every code is taken and nothing opens. A timers list while the
// drive failed: 296 (closing by itself); with no channels: 248. A timers list closed to live
// viewing shows the channel banner next (code 0 ahead of every other message).
//
// UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDIALOGNAVIGATOR_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDIALOGNAVIGATOR_H

#include "app/DvrDialogNavigator.h"

class ServiceEventList;

class FreeviewPlaybackDialogNavigator : public DvrDialogNavigator {
public:
    enum : int { NAVIGATE_TIMERS_FROM_MENU = 43, NO_CHANNELS_STRING = 248, NO_INFORMATION_STRING = 584 };

    FreeviewPlaybackDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper, TunerManager& tuners);

    bool handleNavigationMessage(const DialogNavigationMessage& message) override;
    void doNavigateRecordList() override;
    void doNavigateRecordListFromMenu() { doNavigateRecordList(); }
    // The recommendations of the present event of the current channel; without any, 584 "No
    // information available" for a few seconds.
    void doNavigateRecommendations();
    // What the navigator did with its last message, for the console and tests: "consumed",
    // "drive failed", "no channels", "timers", "timers to live", "recommendations",
    // "no recommendations", "passed on".
    const char* lastOutcome() const { return m_outcome; }

    // Runs the recommendations of a list (not owned) over the application's helper.
    static void showRecommendations(DemoApp& app, ServiceEventList& events);

private:
    void timersOrRefusal(bool fromMenu);

    DemoApp& m_fpApp;
    DvrHelper& m_fpHelper;
    TunerManager& m_fpTuners;
    const char* m_outcome = "";
};

#endif
