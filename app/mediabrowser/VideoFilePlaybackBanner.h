// VideoFilePlaybackBanner: the banner over a video file that plays (layout 255
// "DialogFilePlaybackBanner.svg"): the name, the speed icon and factor, the position and the
// duration as text and as a progress bar (none while the duration is unknown: the position then
// stands in the duration's place), the clock and the help bar of the keys that apply (local
// files: play, stop, pause, rewind, forward, subtitle/audio and play from offset; other sources:
// stop and subtitle/audio, with follow-me also play from offset when the source seeks and
// "Follow me"). It acts on no key itself: every key press goes to the player's controller, so the
// player's keys work alike with or without it. The player shows, redraws and closes it; it never
// closes itself. UI thread only.
#ifndef APP_MEDIABROWSER_VIDEOFILEPLAYBACKBANNER_H
#define APP_MEDIABROWSER_VIDEOFILEPLAYBACKBANNER_H

#include "app/Banner.h"
#include "app/mediabrowser/AnyFilePlayback.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <utility>
#include <vector>

class DemoApp;
class SVGHelpBar;

class VideoFilePlaybackBanner : public Banner, public AnyFilePlaybackView {
public:
    enum : int { LAYOUT = 255, PROGRESS_LAYOUT = 214, TITLE_STRING = 141 };

    VideoFilePlaybackBanner(UIFramework& framework, SVGContext& context, DemoApp& app, AnyFilePlaybackController& controller, AnyFilePlaybackModel& model,
                            bool trickPlay, bool followMe);
    ~VideoFilePlaybackBanner() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onShowFirst(const UIKeyPressMessage&) override { return true; }

    // AnyFilePlaybackView
    bool updateTime() override { return isCreated(); }
    void updateState() override;
    void quit() override { endDialog(0); }

    // The help bar's panes as (image id, text id), in pane order.
    static std::vector<std::pair<int, int>> helpPanes(bool trickPlay, bool followMe, bool timeSeek, bool byteSeek);
    // What the banner shows now (for tests): the speed icon, the factor, the position and
    // duration fields, and whether the progress bar shows.
    int shownIcon() const { return m_shownIcon; }
    const UString& shownFactor() const { return m_shownFactor; }
    const UString& shownPosition() const { return m_shownPosition; }
    const UString& shownDuration() const { return m_shownDuration; }
    bool progressShown() const { return m_progressShown; }

private:
    void displayDetails();

    SVGTextBox m_title, m_name;
    SVGImage m_speedIcon;
    SVGTextBox m_speedFactor, m_description;
    SVGProgressBar m_progress;
    SVGTextBox m_position, m_duration;
    AnyFilePlaybackController& m_controller;
    AnyFilePlaybackModel& m_model;
    SVGHelpBar* m_helpBar = nullptr;
    bool m_trickPlay;
    bool m_timeSeek = false;
    bool m_byteSeek = false;
    bool m_followMe;
    unsigned m_duration_s = 0;
    int m_shownIcon = -1;
    UString m_shownFactor, m_shownPosition, m_shownDuration;
    bool m_progressShown = false;
};

#endif
