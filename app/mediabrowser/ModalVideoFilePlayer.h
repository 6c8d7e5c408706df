// ModalVideoFilePlayer: the full-screen player of one video: a local file (setPath), an item of a
// DLNA media server (setDlnaObject) or a session that a DLNA controller opened on the receiver's
// renderer (setDlnaDmrSession). It runs its own message loop and owns the remote's keys while it
// runs: play, pause, stop, fast forward and rewind at doubling speeds up to 16 times (local files
// only), skips of 20 seconds (or 5 % where the source seeks only by bytes), the play-from-offset
// dialog, the banner (shown on each change for 5 seconds, or by "info" until "info" again), the
// volume and mute, and the renderer controller's stop, speed and seek requests. Playback starts
// once the loop runs (VideoFilePlaybackMessage). Leaving a local file after more than 60 seconds
// saves the position beside it (ResumePosition).
//
// doModal ends with ExitResult: 0 back to the browser (cancel, a stop before the start, a failed
// start, playback ended, the source gone: the drive's, the internet's or the server's loss is
// then pushed to the front of the UI queue for the browser), 1 leave the browser (exit, menu, and
// timers, playlist, epg and mheg_epg, the key pushed again), 2 standby (power, pushed again), 3 a
// playback error. A start that fails or a playback error clears the caller's playable flag.
// UI thread only.
#ifndef APP_MEDIABROWSER_MODALVIDEOFILEPLAYER_H
#define APP_MEDIABROWSER_MODALVIDEOFILEPLAYER_H

#include "app/ModalBase.h"
#include "app/OneShotTimer.h"
#include "app/mediabrowser/AnyFilePlayback.h"
#include "app/mediabrowser/FileNameListEntry.h"
#include "app/mediabrowser/SubtitleHandler.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/UString.h"

class AVMediaPlayer;
class DemoApp;
class PlaybackPosition;
class SVGContext;
class UIDlnaDmrRequestMessage;
class VideoFilePlaybackBanner;

class ModalVideoFilePlayer : public ModalBase, public AnyFilePlaybackModel, public AnyFilePlaybackController {
public:
    enum ExitResult : int { ReturnToBrowser = 0, QuitBrowser = 1, Standby = 2, PlaybackError = 3 };
    enum : int { UPDATE_TIMER = 1, HIDE_TIMER = 2, UPDATE_MS = 1000, HIDE_MS = 5000 };
    // Positions of more than this many seconds are saved on leaving.
    enum : int { SAVE_AFTER_S = 60 };

    ModalVideoFilePlayer(UIFramework& framework, SVGContext& context, DemoApp& app, const UString& name, bool* playable, AVMediaPlayer& player,
                         const ArrayOfFileNameListEntry& subtitleFiles, IVRAFilePath& subtitlePath, UIMessageTarget* parent, int resumeSeconds);
    // Answers a pending stop request of the renderer with success, a start request still pending
    // (the session never started) with failure.
    ~ModalVideoFilePlayer() override;

    void setPath(const IVRAFilePath& path);
    void setDlnaObject(const IVRADlnaMediaObjectPtr& object, const IVRADlnaDevicePtr& device);
    void setDlnaDmrSession(const IVRADlnaDmrRequestPtr& request);

    bool init() override;
    bool handleMessage(const UIAnyMessage& message) override;

    // AnyFilePlaybackModel
    State getState() const override { return m_state; }
    int getPlaybackTime() const override;
    int getTotalPlaybackTime() const override;
    int getPlaybackSpeed() const override;
    UString getName() const override { return m_name; }
    UString getDescription() const override { return UString(); }
    bool getSupportedSeekModes(bool* timeSeek, bool* byteSeek) const override;

    // AnyFilePlaybackController: the player's own key handling.
    bool handleKey(const UIKeyPressMessage& key) override;

    bool play();
    bool pause();
    bool stop();
    bool ffwd();
    bool rew();
    void showView(bool autoHide);
    void hideView();
    // The subtitle lines are shown while on.
    void setSubtitlesOn(bool on);
    void cleanupAndEndModal(ExitResult result);
    bool savePosition();

    bool isLocal() const { return m_local; }
    bool isTrickPlay() const { return m_trickPlay; }
    bool subtitlesOn() const { return m_subtitlesOn; }
    VideoFilePlaybackBanner* banner() const { return m_banner; }
    PlaybackPosition* offsetDialog() const { return m_offsetDialog; }

private:
    bool onKey(int key);
    bool onExitKey(ExitResult result);
    bool onStop();
    bool onPause();
    bool onUpDown(int key);
    bool onGreen();
    bool onInfo();
    bool onVolume(int key);
    bool onMute();
    bool onFollowMeKey();
    bool onLanguageKey();
    bool onQuitWithKey(int key, ExitResult result);
    bool onMediaPlayerStatus(int status, int streamType);
    bool onDlnaDmrMessage(const UIDlnaDmrRequestMessage& message);
    bool seekModes(bool& timeSeek, bool& byteSeek);
    bool setSpeedAndState(int speed);
    void copyVolume();
    void saveWhenLeaving();
    void answer(const IVRADlnaDmrRequestPtr& request, bool success);
    void trace(const char* what);

    DemoApp& m_app;
    State m_state = NotStarted;
    VideoFilePlaybackBanner* m_banner = nullptr;
    bool* m_playable;
    bool m_stoppedOnce = false;
    UString m_name;
    bool m_local = true;
    IVRAFilePath m_path;
    IVRADlnaMediaObjectPtr m_object;
    IVRADlnaDevicePtr m_device;
    IVRADlnaDmrSessionPtr m_session;
    IVRADlnaDmrRequestPtr m_startRequest;
    IVRADlnaDmrRequestPtr m_stopRequest;
    AVMediaPlayer& m_player;
    OneShotTimer m_updateTimer;
    OneShotTimer m_hideTimer;
    SVGContext& m_context;
    const ArrayOfFileNameListEntry& m_subtitleFiles;
    int m_internalSubtitle = -1;
    IVRAFilePath& m_subtitlePath;
    bool m_subtitlesOn = false;
    SubtitleHandler m_subtitles;
    int m_audioEntry = 0;
    bool m_trickPlay = false;
    PlaybackPosition* m_offsetDialog = nullptr;
    int m_resumeSeconds;
    bool m_resumePending = false;
};

#endif
