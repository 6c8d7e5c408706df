// ArchivePlayer: plays the recording archive out on the outputs (layout 59 "DialogArchivePlayer.svg",
// three captions over a full-screen background): an optional main title screen, then for each
// recording an optional title screen (name, "Broadcast on <date>, <time>", "Length: <span>") and
// the span of the recording, then 2 s of blank screen. Its steps run on two UI timers (the next
// step; the front panel's elapsed "hhmm", every minute) and on the DVR notifications of the
// recording playing (the DVR helper hands them over while the player exists). The dialog is
// visible only while a title screen is up.
//
// doModal() results: 0 played to the end, or aborted after a playback failure (669); 1 stop;
// 2 power. Only stop and power reach it (the application lets no other key through while it runs).
// Blanking the main title screen hides its caption too, so that a recording's title screen
// without the name never shows the main title.
//
// UI thread only.
#ifndef APP_ARCHIVEPLAYER_H
#define APP_ARCHIVEPLAYER_H

#include "app/servicelistviews/CompletionAction.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class RecordingArchive;
class UIDvrMessage;
struct UITimerHandle;

// What the player asks of the receiver.
class AnyArchiveHost {
public:
    virtual ~AnyArchiveHost() {}
    // The main picture's service deselected, the second picture hidden.
    virtual void deselectMainService() = 0;
    virtual void requestPlaybackStart(int recordingId, int seconds) = 0;
    virtual void requestPlaybackStop(CompletionAction action) = 0;
    // The play list opens once the playback has stopped.
    virtual void setPlaybackStopActionPlayList() = 0;
    virtual void pushFrontKeyPress(int key) = 0;
    virtual void showPanelText(const UString& text) = 0;
    virtual void blankPanel() = 0;
    virtual void setPlaybackLight(bool on) = 0;
    // The clock of the UI's timers in milliseconds (monotonic: unlike the broadcast time, it does
    // not jump when the broadcast corrects the time).
    virtual long long timerClockMs() const = 0;
};

class ArchivePlayer : public SVGDialog {
public:
    enum : int {
        LAYOUT = 59,
        STEP_TIMER_ID = 1,
        PANEL_TIMER_ID = 2,
        FIRST_STEP_MS = 2000,
        GAP_MS = 500,
        FINAL_BLANK_MS = 2000,
        PANEL_FIRST_MS = 2000,
        PANEL_MS = 60000,
        BROADCAST_ON_STRING = 718,
        LENGTH_STRING = 647,
        ABORTED_STRING = 669,
        ABORTED_SECONDS = 8,
    };
    enum Step : int {
        STARTING = 0,
        MAIN_TITLE = 1,
        NEXT_TITLE = 2,
        RECORDING_TITLE = 3,
        NEXT_PLAY = 4,
        PLAYING = 5,
        STOPPING = 6,
        FINAL_BLANK = 7,
    };
    enum : int { RESULT_DONE = 0, RESULT_STOPPED = 1, RESULT_POWER = 2 };

    ArchivePlayer(UIFramework& framework, SVGContext& context, AnyArchiveHost& host, RecordingArchive& archive);
    ~ArchivePlayer() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // A DVR notification; true when it was the player's (the helper then does nothing more).
    bool onDvrMessage(const UIDvrMessage& message);

    // "hhmm" of the seconds elapsed, as the front panel shows them.
    static UString panelText(int seconds);

    int step() const { return m_step; }
    int itemIndex() const { return m_itemIndex; }
    // The captions' texts, "" for a hidden one.
    UString caption(int index) const;

private:
    void processNextStep();
    void presentMainTitle();
    void blankMainTitle();
    void presentRecordingTitle();
    void blankRecordingTitle();
    void playRecording();
    void stopPlayback();
    void finalBlank();
    void abortArchive();
    void finish(int result);
    void onStopPress();
    void onStandbyPress();
    void onPanelTimer();
    void startStepTimer(unsigned ms);
    void stopStepTimer();
    void showCaption(int index, const UString& text);
    void hideCaptions();

    AnyArchiveHost& m_host;
    RecordingArchive& m_archive;
    int m_step = STARTING;
    int m_itemIndex = 0;
    UITimerHandle* m_stepTimer = nullptr;
    UITimerHandle* m_panelTimer = nullptr;
    SVGTextBox m_captions[3];
    long long m_archivingStartMs = 0;
    bool m_finished = false;
};

#endif
