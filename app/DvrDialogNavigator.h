// DvrDialogNavigator: the navigator of a recording build. Beside the plain navigator's screens it
// opens the recordings screens:
//   3  the playback banner, closing by itself (a trick-play change, a screen closed in playback);
//   5  the playback banner, staying until dismissed (info during playback);
//   37 the format of the recording drive (the tuner manager has stopped the review buffer);
//   41 the recordings library, once the DVR module is ready (else the prompt 296 for 3 s);
//   52 the archive play-out of the tagged recordings;
//   53 the chapter menu (menu during playback).
//   42 the timers list (the timers key, the main menu's "Timers"), then the channel banner
//      when it closed to live viewing;
//   34 the recording settings (the settings menu's "Recordings"), then the main menu (menu),
//      the settings menu (previous, back) or the channel banner.
// Only one playback banner shows at a time, and none while the guide is open.
//
// UI thread only.
#ifndef APP_DVRDIALOGNAVIGATOR_H
#define APP_DVRDIALOGNAVIGATOR_H

#include "app/DialogNavigator.h"

class DemoApp;
class DvrHelper;
class TunerManager;

class DvrDialogNavigator : public DialogNavigator {
public:
    enum : int { DRIVE_FAILED_STRING = 296, LOADING_LIBRARY_STRING = 245, LOADING_PROMPT_WIDTH = 160 };
    // Results of the library.
    enum : int { LIBRARY_TO_LIVE = 1, LIBRARY_TO_ARCHIVE = 3 };

    DvrDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper, TunerManager& tuners);
    // A navigator that opens some of the later codes itself (beside the playback banner).
    DvrDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                       std::initializer_list<int> builtCodes);
    ~DvrDialogNavigator() override;

    void doNavigatePlaybackBanner(bool autoDismissal);
    void doNavigatePlayList();
    void doNavigateChapterMenu();
    virtual void doNavigateRecordList();
    void doNavigateDvrConfiguration();
    // The DVR module is there and ready.
    bool isDvrReady() const;
    // Whether a playback banner is up (in any navigator of the process).
    static bool isBannerShown() { return s_bannerShown; }
    // Why a playback banner may not open now ("one is shown", "the guide is open"); null when it
    // may.
    static const char* bannerRefusal(const DemoApp& app);

protected:
    void showDriveFailure();

private:

    DemoApp& m_app;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
    static bool s_bannerShown;
};

#endif
