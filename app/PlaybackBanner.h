// PlaybackBanner: the information bar over a recording played back ("Now playing...", layout 92
// "DialogPlaybackBanner.svg") or over time-shifted live viewing ("Timeshifting...", layout 108
// "DialogTimeshiftBanner.svg", chosen when it is made). It shows the channel and event, the
// played time, the length, the progress, the trick-play speed as an icon and a factor ("x2",
// "x½", "x1/8", ...) and the clock, and refreshes itself every 1000 ms (timer 10); it closes with
// 0 once the tuner manager no longer reports playback.
//
// Time-shifted: the played text reads "Timeshift:", the length text the distance behind live, the
// buffer text the preferences' longest time-shift ("%d mins"), the progress that distance over the
// buffer; the event is the one on air at the playback point.
//
// Keys: the transport keys, the arrows, OK, digits, menu, guide, subtitles, favourites, previous
// and pip go to the application's key handler, and the banner shows their effect at once and
// waits its 5000 ms again; stop and playlist close it and go back to the head of the UI queue;
// programme up/down in time-shifted viewing leave for the channel banner (navigation 0), in a
// recording they do nothing; back and exit close it; info opens the event's synopsis (layout 94).
//
// The navigator opens it closing by itself (code 3) or staying (code 5). UI thread only.
#ifndef APP_PLAYBACKBANNER_H
#define APP_PLAYBACKBANNER_H

#include "app/Banner.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class DemoApp;
class DvrHelper;
class IVRADvrInterface;
class SVGHelpBar;
class TunerManager;

class PlaybackBanner : public Banner {
public:
    enum : int {
        PLAYBACK_LAYOUT = 92,
        TIMESHIFT_LAYOUT = 108,
        TITLE_LAYOUT = 199,
        PROGRESS_LAYOUT = 214,
        SYNOPSIS_LAYOUT = 94,
        REFRESH_TIMER_ID = 10,
        REFRESH_MS = 1000,
        TIMESHIFTING_STRING = 121,
        NOW_PLAYING_STRING = 141,
        TIMESHIFT_STRING = 45,
        MINS_STRING = 115,
        NO_INFORMATION_STRING = 584,
        MANAGE_CHAPTERS_STRING = 1052,
        MENU_BUTTON_IMAGE = 48,
        ICON_PAUSE = 113,
        ICON_PLAY = 42,
        ICON_REVERSE_PLAY = 79,
        ICON_FFWD = 274,
        ICON_REWIND = 98,
        ICON_SLOW_FFWD = 262,
        ICON_SLOW_REWIND = 166,
    };

    PlaybackBanner(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, bool autoDismissal);
    ~PlaybackBanner() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onShowFirst(const UIKeyPressMessage& key) override;

    // Every field again.
    void displayEvent();
    // Seconds played (a recording), or behind live (time-shifted, at least 1).
    int getPlayedTime();

    // The icon and factor text of a requested speed (thousandths of normal play).
    static int speedIcon(int speed);
    static std::string speedFactor(int speed);
    // "05m07s" below an hour, "01h05m" from an hour on.
    static std::string timeText(int seconds);
    // The progress in percent of played over total (a recording's length, or the time-shift
    // buffer's seconds); 0 for a total of 0 or less.
    static unsigned progressShare(int played, int total) { return total > 0 ? unsigned(static_cast<long long>(played) * 100 / total) : 0u; }

    bool isTimeshifted() const { return m_timeshifted; }
    SVGTextBox& titleBox() { return m_title; }
    SVGTextBox& channelBox() { return m_channel; }
    SVGTextBox& eventBox() { return m_event; }
    SVGTextBox& playedBox() { return m_played; }
    SVGTextBox& durationBox() { return m_duration; }
    SVGTextBox& bufferBox() { return m_buffer; }
    SVGTextBox& factorBox() { return m_factor; }
    SVGProgressBar& progressBar() { return m_progress; }
    int shownIcon() const { return m_shownIcon; }

private:
    bool passOn(const UIKeyPressMessage& key);
    void closeBanner();
    void startRefreshTimer();
    void stopRefreshTimer();
    void onRefreshTimer();

    DemoApp& m_app;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
    bool m_timeshifted;
    SVGTextBox m_title;
    SVGTextBox m_channel;
    SVGImage m_icon;
    SVGTextBox m_factor;
    SVGTextBox m_event;
    SVGTextBox m_played;
    SVGTextBox m_buffer;
    SVGProgressBar m_progress;
    SVGTextBox m_duration;
    SVGHelpBar* m_helpBar = nullptr;
    IVRADvrInterface* m_dvr = nullptr;
    UITimerHandle* m_refreshTimer = nullptr;
    int m_shownIcon = -1;
};

#endif
