// PlaybackPosition: the play-from-offset dialog of the video file player (layout 93
// "DialogFilePlaybackPosition.svg"): the item's duration and a target time in the same form
// (s, ss, m:ss, mm:ss, h:mm:ss or hh:mm:ss by the duration), all zeros at first, typed digit by
// digit. A digit that would put the target at or past the end is refused: the cursor moves on
// over it. "select" ends the dialog with the target in seconds; menu, exit, stop, blue, yellow
// and quit() (the player's green key) end it with -1; left and right move the cursor; every other
// key goes to the player, so that playback can be paused or muted behind it. UI thread only.
#ifndef APP_PLAYBACKPOSITION_H
#define APP_PLAYBACKPOSITION_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <string>

class AnyFilePlaybackController;
class AnyFilePlaybackModel;
class DemoApp;

class PlaybackPosition : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 93, TITLE_STRING = 710, OK_STRING = 932, CANCEL_STRING = 264, OK_IMAGE = 24, YELLOW_IMAGE = 121 };
    enum : int { CLOSED = -1 };

    PlaybackPosition(UIFramework& framework, SVGContext& context, DemoApp& app, AnyFilePlaybackController& controller, AnyFilePlaybackModel& model);
    ~PlaybackPosition() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    void quit() { endDialog(CLOSED); }
    void getTargetTime(int& hours, int& minutes, int& seconds) const;
    int getTargetTime() const;

    // The form of both fields for a duration: 0 "%u" .. 5 "%02u:%02u:%02u" (the rows of
    // formats below).
    static int formatFor(int duration);
    // The duration's text in that form (all zeros for 0 seconds).
    static std::string formatted(int format, unsigned seconds);
    // The seconds a digit stands for at a cursor position of the form (0 for a separator).
    static int placeValue(int format, int position);
    const SVGTextEntryBox& targetField() const { return m_target; }
    const SVGTextEntryBox& durationField() const { return m_duration; }

private:
    void initialiseFields();
    bool onDigitPress(int key);

    DemoApp& m_app;
    SVGTextBox m_titleBox, m_separator;
    SVGTextEntryBox m_target, m_duration;
    AnyFilePlaybackController& m_controller;
    AnyFilePlaybackModel& m_model;
    SVGHelpBar* m_helpBarOwn = nullptr;
    int m_targetSeconds = 0;
    int m_format = 0;
};

#endif
