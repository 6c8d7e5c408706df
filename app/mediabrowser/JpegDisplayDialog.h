// JpegDisplayDialog: the full-screen viewer of the pictures of one play list, in single view (left
// and right step, "play" starts a slide show) or as a slide show (7 s a picture, the next decoded
// meanwhile; pause, play, shuffle "red", loop "green", stepping and rotation "up"/"down" at any
// time; "End of Slide Show" at the end until the user leaves). A picture a DLNA controller sent to
// the renderer is shown in single view with an empty list (setDlnaDmrDecode). The pictures go
// through the image interface onto the image plane; each decode carries its play-list index (a
// negative number of its own for each renderer picture) as user data, and its result comes back as
// an image-decoded message.
//
// doModal ends with 0 (cancel, stop, the renderer's stop, a single picture that cannot be decoded
// with none left), 1 (exit, menu), -1 (power), -2 (timers, playlist, epg, mheg_epg: the key is put
// back at the front of the UI queue) or 2 (the pictures' drive, internet connection or server went
// away). The caller owns the play list and the image interface. UI thread only.
#ifndef APP_MEDIABROWSER_JPEGDISPLAYDIALOG_H
#define APP_MEDIABROWSER_JPEGDISPLAYDIALOG_H

#include "app/OneShotTimer.h"
#include "app/StatusDialog.h"
#include "app/mediabrowser/AnimatedImage.h"
#include "ivra/IVRARect.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <cstdint>

class AnyImageInterface;
class AutoMessagePrompt;
class JpegPlayList;
class SVGHelpBar;
class UserPreferences;

class JpegDisplayDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 257, HELP_BAR_LAYOUT = 227, NUMBER_BOX_LAYOUT = 266 };
    enum : int { SLIDE_SHOW_TIMER = 1, HELP_BAR_TIMER = 2, DECODE_TIMER = 3, SLIDE_SHOW_MS = 7000, HELP_BAR_MS = 4000, DECODE_MS = 500 };
    enum : int { RENDERER_PICTURE = -1 };
    // The viewer's states: 0-4 slide show, 5 finished, 6-10 paused, 11 slide show waiting for the
    // current picture, 12-13 paused waiting for it, 14-16 single view.
    enum State : int {
        SHOWING = 0, TIMED_OUT = 1, NEXT_READY = 2, NO_NEXT = 3, LAST = 4, FINISHED = 5, PAUSED_DECODING = 6, PAUSED_READY = 7,
        PAUSED_NO_NEXT = 8, PAUSED_ROTATING = 9, PAUSED = 10, STARTING = 11, PAUSED_FORWARD = 12, PAUSED_BACK = 13, SINGLE = 14,
        SINGLE_DECODING = 15, SINGLE_BACK = 16
    };

    JpegDisplayDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, JpegPlayList* list, bool startSlideShow,
                      AnyImageInterface* image, int driveNumber, const IVRADlnaDevicePtr& device);
    ~JpegDisplayDialog() override;

    // The renderer request whose picture is shown (kept counted; nothing decoded or answered yet).
    // A request not yet answered that it replaces is answered failed; the last one is answered
    // failed too when the viewer ends before its picture was decoded.
    void setDlnaDmrDecode(const IVRADlnaDmrRequestPtr& request);

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    State state() const { return m_state; }
    int rotation() const { return m_rotation; }

private:
    void cleanupAndEndDialog(int result);
    bool onKey(int key);
    void onRightPress();
    void onLeftPress();
    void onPlayPress();
    void onPausePress();
    void onShufflePress();
    void onLoopPress();
    void resumeWithNext(int n);
    void onRotateKey(int step);
    void onInfoPress();
    void onDvrKeyPress(int key);
    void onSlideShowTimer();
    void onDecodeResult(bool decoded, int u);
    bool onDlnaDmrMessage(const UIAnyMessage& message);

    void setState(State state, bool keepRotation = false);
    // The slide show goes on from the current picture (the next one first when asked): shown, its 7 s
    // started, the next decoded (through the decode timer when delayed) or, with none, the last.
    void runFrom(bool advanceFirst, bool delayed);
    bool startDecode(int index);
    // The renderer request's one answer (nothing once it was answered).
    void answerRequest(bool success);
    void setDecodeTimer(int index);
    void startSlideshowTimer();
    void stopSlideshowTimer();
    void goToSlideShowFinishedState();
    void updateNumberBox();
    void updateHelpBarContents();
    void showHelpBar(bool shown);
    void showPauseIcon();
    void hidePauseIcon();
    void showShuffleLoopIcons();
    void hideShuffleLoopIcons();
    void showBusy(bool shown);
    int current() const;
    int next();
    void advance();
    // The slide show moves on to the next picture, or ends with "End of Slide Show" when there is
    // none (false).
    bool advanceOrFinish();
    void show();
    void trace(const char* what);

    SVGHelpBar* m_helpBar = nullptr;
    bool m_helpBarShown = false;
    SVGTextBox m_numberBox;
    StatusDialog m_pauseIcon;
    StatusDialog m_shuffleIcon;
    StatusDialog m_loopIcon;
    AnimatedImage m_busy;
    AutoMessagePrompt* m_endPrompt = nullptr;
    UserPreferences& m_preferences;
    JpegPlayList* m_list;
    AnyImageInterface* m_image;
    int m_drive;
    int m_decodeIndex = -1;
    IVRADlnaDevicePtr m_device;
    IVRADlnaDmrRequestPtr m_request;
    bool m_requestAnswered = false;
    // The user data of the renderer picture's latest decode (-1, -2, ...): an earlier picture's
    // late result never answers a newer request.
    intptr_t m_rendererTag = 0;
    IVRARect m_display;
    OneShotTimer m_slideShowTimer;
    OneShotTimer m_helpBarTimer;
    OneShotTimer m_decodeTimer;
    State m_state;
    int m_rotation = 0;
    int m_helpGroup = -1;
};

#endif
