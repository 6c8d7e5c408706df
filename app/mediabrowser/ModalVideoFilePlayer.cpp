/*
 * Plays one film, from a local path, a DLNA object or a renderer session, and runs its keys,
 * banner and dialogs until it ends. The caller picks the source with one of the setters before
 * doModal(); init() then posts a message that makes play() start the film inside the loop. Keys,
 * timers, media player reports and renderer requests all arrive in handleMessage() and act on the
 * shared m_state. The banner, the dialogs and the menus run loops of their own above this one, so
 * a method that opens one returns after it has closed. The ways out go through
 * cleanupAndEndModal().
 */
#include "app/mediabrowser/ModalVideoFilePlayer.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DemoAppScreens.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/mediabrowser/FileOptionsMenu.h"
#include "app/PlaybackPosition.h"
#include "app/UserPreferences.h"
#include "app/VolumeDialog.h"
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "app/mediabrowser/MediaFileSubtitleAudioMenu.h"
#include "app/mediabrowser/ResumePosition.h"
#include "app/mediabrowser/VideoFilePlaybackBanner.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIMediaPlayerSubtitleMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <memory>

namespace {
QuoltTracer s_tracer("app/mediabrowser/modalvideofileplayer", true);

enum : int {
    KEY_UP = 522, KEY_DOWN = 523, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_SELECT = 526, KEY_EXIT = 528, KEY_RED = 529, KEY_GREEN = 530,
    KEY_YELLOW = 531, KEY_BLUE = 532, KEY_STOP = 533, KEY_PLAY = 534, KEY_PAUSE = 535, KEY_REWIND = 538, KEY_FFORWARD = 539, KEY_POWER = 543,
    KEY_VOLUME_UP = 544, KEY_VOLUME_DOWN = 545, KEY_MUTE = 546, KEY_INFO = 556, KEY_MENU = 557, KEY_EPG = 560, KEY_LANG = 575, KEY_TIMERS = 580,
    KEY_PLAYLIST = 581, KEY_MHEG_EPG = 588, KEY_CANCEL = 620
};
enum : int {
    STATUS_STARTED = 0, STATUS_END_OF_STREAM = 1, STATUS_START_OF_STREAM = 2, STATUS_ENDED = 3, STATUS_ERROR = 11, ERROR_STREAM_TYPE = 6
};
enum : int { SKIP_SECONDS = 20, SKIP_PERCENT = 5, TOP_SPEED = 16000 };
enum : int { TEXT_AN_ERROR = 1151, TEXT_NO_RENDERERS = 486, TEXT_FOLLOW_ME_TO = 203, TEXT_CANCEL = 264 };
enum : int { FOLLOW_ME_LAYOUT = 251, INTERNET_LOST = -20 };

// Looks the name up by the state's number, so the names must stay in the order of the enum; a
// number outside 0 to 5 gives "?".
const char* stateName(AnyFilePlaybackModel::State state) {
    static const char* const names[] = {"Playing", "Paused", "Stopped", "NotStarted", "FastForward", "Rewind"};
    return int(state) >= 0 && int(state) < 6 ? names[int(state)] : "?";
}
}  // namespace

// Stores its arguments and starts nothing. If no source is set before the run, play() fails and
// clears *playable. The message target is not used.
ModalVideoFilePlayer::ModalVideoFilePlayer(UIFramework& framework, SVGContext& context, DemoApp& app, const UString& name, bool* playable,
                                           AVMediaPlayer& player, const ArrayOfFileNameListEntry& subtitleFiles, IVRAFilePath& subtitlePath,
                                           UIMessageTarget*, int resumeSeconds)
    : ModalBase(framework),
      m_app(app),
      m_playable(playable),
      m_name(name),
      m_player(player),
      m_updateTimer(framework, UPDATE_TIMER),
      m_hideTimer(framework, HIDE_TIMER),
      m_context(context),
      m_subtitleFiles(subtitleFiles),
      m_subtitlePath(subtitlePath),
      m_subtitles(framework),
      m_resumeSeconds(resumeSeconds) {}

// A stop request from a renderer's controller is held until here, so its success is reported when
// the player is really closing and not when the film merely halts.
ModalVideoFilePlayer::~ModalVideoFilePlayer() {
    if (!m_stopRequest.isNull()) {
        answer(m_stopRequest, true);
        m_stopRequest = IVRADlnaDmrRequestPtr();
    }
    // A session that ended before its first picture (a playback error, the user leaving) has not
    // started: its controller still waits for the answer.
    if (!m_startRequest.isNull()) {
        answer(m_startRequest, false);
        m_startRequest = IVRADlnaDmrRequestPtr();
    }
    m_session = IVRADlnaDmrSessionPtr();
    m_device = IVRADlnaDevicePtr();
    m_object = IVRADlnaMediaObjectPtr();
    clearTargetSlot();
}

// A local film allows fast forward and rewind; the two other setters switch them off, and onKey()
// then swallows those keys without effect.
void ModalVideoFilePlayer::setPath(const IVRAFilePath& path) {
    m_path = path;
    m_local = true;
    m_trickPlay = true;
}

void ModalVideoFilePlayer::setDlnaObject(const IVRADlnaMediaObjectPtr& object, const IVRADlnaDevicePtr& device) {
    m_object = object;
    m_device = device;
    m_local = false;
    m_trickPlay = false;
}

// The request is kept as well as its session because the controller's answer depends on what
// follows: success at the media player's start report, failure if play() cannot start or the
// player closes first.
void ModalVideoFilePlayer::setDlnaDmrSession(const IVRADlnaDmrRequestPtr& request) {
    m_startRequest = request;
    m_session = request.isNull() ? IVRADlnaDmrSessionPtr() : request->session();
    m_local = false;
    m_trickPlay = false;
}

// The request must not be null. Callers that answer a stored request replace or clear the stored
// pointer afterwards, so that the destructor does not answer it a second time.
void ModalVideoFilePlayer::answer(const IVRADlnaDmrRequestPtr& request, bool success) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("renderer request %d answered %s\n", int(request->getType()), success ? "success" : "failed"));
    if (success)
        request->reportSuccess();
    else
        request->reportFailed();
}

void ModalVideoFilePlayer::trace(const char* what) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s: state %s speed %d position %d\n", what, stateName(m_state), getPlaybackSpeed(), getPlaybackTime()));
}

bool ModalVideoFilePlayer::init() {
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->showVideo();
    enableTargetSlot();
    // The start is posted rather than made here, because play() opens the banner and would sit in
    // the banner's loop before this player's own loop had begun.
    m_framework.postMessage(new VideoFilePlaybackMessage(targetHandle()), false);
    return true;
}

int ModalVideoFilePlayer::getPlaybackTime() const { return m_player.getPlayingTimeElapsed(); }

int ModalVideoFilePlayer::getTotalPlaybackTime() const { return !m_object.isNull() ? m_player.getPlayingTime(m_object) : m_player.getPlayingTime(); }

int ModalVideoFilePlayer::getPlaybackSpeed() const { return m_player.getSpeed(); }

// Answers for a DLNA object alone; a local film and a renderer session both get false, with the
// two flags untouched.
bool ModalVideoFilePlayer::getSupportedSeekModes(bool* timeSeek, bool* byteSeek) const {
    if (m_object.isNull()) return false;
    return m_player.getSupportedSeekModes(timeSeek, byteSeek);
}

// Has two uses: the first start from NotStarted, and the return to normal speed from pause, fast
// forward or rewind. While already playing, or after a stop, it returns false and changes nothing.
// Speeds are in thousandths, so 1000 is normal and 0 is a pause.
bool ModalVideoFilePlayer::play() {
    if (m_state == NotStarted) {
        if (m_stoppedOnce) return false;
        // The media player is shared with the caller, so what it was doing ends before the new
        // film is handed to it.
        m_player.stop();
        if (m_playable != nullptr && !*m_playable) return false;
        bool started = false;
        if (!m_path.isEmpty()) {
            started = m_player.playVideoFile(m_path, m_subtitlePath);
            // The jump to the resume position waits for the media player's report of the start:
            // the media player counts positions from the first picture it shows, so a jump made
            // before that picture would count from the resume position on.
            m_resumePending = started && m_resumeSeconds != 0;
        } else if (!m_object.isNull()) {
            started = m_player.playVideoDlnaDmp(m_object);
        } else if (!m_session.isNull()) {
            started = m_player.playDlnaDmr(m_session);
            // The controller learns of the failure at once, and clearing the pointer keeps the
            // destructor from answering again.
            if (!started && !m_startRequest.isNull()) {
                answer(m_startRequest, false);
                m_startRequest = IVRADlnaDmrRequestPtr();
            }
        }
        // The cleared flag tells the caller to mark the entry as not playable, and the false
        // result makes handleMessage() close the player.
        if (!started) {
            if (m_playable != nullptr) *m_playable = false;
            trace_output(&s_tracer, 2, 1, 0, trace_string("\"%s\" did not start\n", m_name.charArray()));
            return false;
        }
        setSubtitlesOn(true);
        m_state = Playing;
        trace("started");
        // The state is set before this call, since the banner is refreshed from it and, when none
        // is up yet, the call returns only after the banner has closed.
        showView(true);
        return true;
    }
    if (m_state != Paused && m_state != FastForward && m_state != Rewind) return false;
    if (!m_player.setSpeed(1000)) return false;
    setSubtitlesOn(true);
    m_state = Playing;
    trace("play");
    showView(true);
    return true;
}

bool ModalVideoFilePlayer::pause() {
    if (m_state == Stopped || m_state == NotStarted) return false;
    bool paused = m_player.setSpeed(0);
    setSubtitlesOn(false);
    if (paused) {
        m_state = Paused;
        trace("pause");
        showView(true);
    }
    return paused;
}

// Does its work once: from NotStarted or Stopped it returns false, so the exit paths can call it
// twice without harm. It empties the path and the object, and therefore anything that needs them,
// such as saving the position, has to come first.
bool ModalVideoFilePlayer::stop() {
    if (m_state != Playing && m_state != Paused && m_state != FastForward && m_state != Rewind) return false;
    if (m_stoppedOnce || !m_player.stop()) return false;
    m_stoppedOnce = true;
    m_name = UString();
    m_path = IVRAFilePath();
    m_object = IVRADlnaMediaObjectPtr();
    setSubtitlesOn(false);
    m_state = Stopped;
    trace("stop");
    if (m_banner != nullptr) m_banner->updateState();
    return true;
}

// The state follows only when the media player accepts the speed; a refusal leaves both the state
// and the banner as they were.
bool ModalVideoFilePlayer::setSpeedAndState(int speed) {
    if (!m_player.setSpeed(speed)) return false;
    m_state = stateForSpeed(speed);
    trace("speed");
    showView(true);
    return true;
}

// From playing or paused the speed becomes 2000 and then doubles through 4000 and 8000 to 16000,
// where the next press is refused. During rewind the key slows down instead: -8000, -4000, -2000,
// then straight to 1000, which is normal play.
bool ModalVideoFilePlayer::ffwd() {
    const int s = m_player.getSpeed();
    int speed = 0;
    switch (m_state) {
    case Playing:
    case Paused: speed = 2000; break;
    case FastForward:
        // The ladder's top is 16 times.
        if (s >= 8001) return false;
        speed = s * 2;
        break;
    case Rewind: speed = s < -2000 ? s / 2 : 1000; break;
    default: return false;
    }
    return setSpeedAndState(speed);
}

// Mirrors ffwd(): -2000, -4000, -8000, -16000, then refused. During fast forward it halves the
// speed, so 4000 becomes 2000 and 2000 becomes 1000; normal play comes before any rewind.
bool ModalVideoFilePlayer::rew() {
    const int s = m_player.getSpeed();
    int speed = 0;
    switch (m_state) {
    case Playing:
    case Paused: speed = -2000; break;
    case FastForward:
        speed = s / 2;
        // A reported speed of 0 or 1 halves to 0, which would pause the film under the name of a
        // speed change.
        if (speed == 0) return false;
        break;
    case Rewind:
        if (s < -8000) return false;
        speed = s * 2;
        break;
    default: return false;
    }
    return setSpeedAndState(speed);
}

// With a banner already up it refreshes it, restarts the hide timer and returns at once. Otherwise
// it creates the banner and blocks until that closes. Without autoHide the timer stays off and the
// banner remains until something hides it.
void ModalVideoFilePlayer::showView(bool autoHide) {
    if (m_banner != nullptr) {
        m_banner->updateState();
        m_hideTimer.stop();
        if (autoHide) m_hideTimer.start(targetHandle(), HIDE_MS);
        return;
    }
    IVRAControlInterface* control = m_framework.uiControlInterface();
    AnyDlnaStack* dlna = control != nullptr ? control->getDlnaInterface() : nullptr;
    const bool followMe = dlna != nullptr && dlna->supportsDigitalMediaController() && !m_object.isNull();
    // On the heap: the UI thread's stack already holds the browser's and the player's loops.
    std::unique_ptr<VideoFilePlaybackBanner> banner(new VideoFilePlaybackBanner(m_framework, m_context, m_app, *this, *this, m_trickPlay, followMe));
    // Both timers are started before doModal(), as no line after that call runs until the banner
    // is gone.
    m_updateTimer.start(targetHandle(), UPDATE_MS);
    m_hideTimer.stop();
    if (autoHide) m_hideTimer.start(targetHandle(), HIDE_MS);
    // A borrowed pointer, valid while the banner's loop runs. It is cleared before the banner is
    // deleted, because the other methods take a non-null m_banner to mean that one is on the
    // screen.
    m_banner = banner.get();
    trace_output(&s_tracer, 3, 1, 0, trace_string("banner shown%s\n", autoHide ? "" : " until info"));
    banner->doModal();
    m_banner = nullptr;
    banner.reset();
    m_framework.updateDisplay();
    trace_output(&s_tracer, 3, 1, 0, trace_string("banner closed\n"));
}

// Asks the banner's loop to end; m_banner is cleared in showView() once doModal() has returned
// there, not here.
void ModalVideoFilePlayer::hideView() {
    if (m_banner == nullptr) return;
    m_banner->quit();
    m_hideTimer.stop();
}

// Closes what runs above the player first, then stops the film, then ends the player's own loop
// with the result for the caller. It does not save the position: a caller that wants that must do
// so before.
void ModalVideoFilePlayer::cleanupAndEndModal(ExitResult result) {
    hideView();
    // The play-from-offset dialog runs its own loop above this one and hands its other keys to
    // this player: left open, it would keep the player's loop from ending and take a key the
    // player passes on (power, guide) straight back here.
    if (m_offsetDialog != nullptr) m_offsetDialog->quit();
    stop();
    trace_output(&s_tracer, 3, 1, 0, trace_string("player ends with %d\n", int(result)));
    endModal(result);
}

// Reads the position from the media player and needs m_path, so it works only before stop(). A
// path without a slash is refused.
bool ModalVideoFilePlayer::savePosition() {
    const int p = getPlaybackTime();
    if (m_path.isEmpty() || UString(m_path.getRawPath()).reverseFind(UString("/")) < 0) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("Error could not find path\n"));
        return false;
    }
    bool saved = ResumePosition::write(m_path, p);
    trace_output(&s_tracer, 3, 1, 0, trace_string("position %d %s\n", p, saved ? "saved" : "not saved"));
    return saved;
}

// Applies to local films watched for longer than SAVE_AFTER_S seconds; at exactly that value
// nothing is saved.
void ModalVideoFilePlayer::saveWhenLeaving() {
    if (m_local && !m_path.isEmpty() && getPlaybackTime() > SAVE_AFTER_S) savePosition();
}

bool ModalVideoFilePlayer::handleKey(const UIKeyPressMessage& key) {
    if (onKey(key.key())) return true;
    return ModalBase::handleMessage(key);
}

// True means the key is used up, even when it had no effect here, and false passes it to
// ModalBase. The colour keys double the transport keys: red plays, blue stops.
bool ModalVideoFilePlayer::onKey(int key) {
    switch (key) {
    case KEY_LANG: return onLanguageKey();
    case KEY_EXIT:
    case KEY_MENU: return onExitKey(QuitBrowser);
    case KEY_PLAY:
    case KEY_RED:
        play();
        return true;
    case KEY_STOP:
    case KEY_BLUE: return onStop();
    case KEY_CANCEL: return onExitKey(ReturnToBrowser);
    case KEY_YELLOW: return onFollowMeKey();
    case KEY_PAUSE:
    case KEY_SELECT: return onPause();
    case KEY_GREEN: return onGreen();
    case KEY_FFORWARD:
    case KEY_RIGHT:
        if (m_trickPlay) ffwd();
        return true;
    case KEY_REWIND:
    case KEY_LEFT:
        if (m_trickPlay) rew();
        return true;
    case KEY_UP:
    case KEY_DOWN: return onUpDown(key);
    case KEY_INFO: return onInfo();
    case KEY_TIMERS:
    case KEY_PLAYLIST:
    case KEY_EPG:
    case KEY_MHEG_EPG: return onQuitWithKey(key, QuitBrowser);
    case KEY_POWER: return onQuitWithKey(key, Standby);
    case KEY_VOLUME_DOWN:
    case KEY_VOLUME_UP: return onVolume(key);
    case KEY_MUTE: return onMute();
    default: return false;
    }
}

// The order matters: stop() empties m_path, and saveWhenLeaving() would then find no file to save
// for. The second stop inside cleanupAndEndModal() does nothing once this one has worked.
bool ModalVideoFilePlayer::onExitKey(ExitResult result) {
    saveWhenLeaving();
    stop();
    cleanupAndEndModal(result);
    return true;
}

// Once a film has started, this stops it but does not close the player; the media player's
// STATUS_ENDED report does that. Before a start there is no film to stop, so the player closes
// directly.
bool ModalVideoFilePlayer::onStop() {
    if (m_state == NotStarted) {
        cleanupAndEndModal(ReturnToBrowser);
        return true;
    }
    saveWhenLeaving();
    stop();
    return true;
}

// During fast forward or rewind the key pauses; pressed again it resumes at normal speed, not at
// the earlier one.
bool ModalVideoFilePlayer::onPause() {
    if (m_state == Paused)
        play();
    else
        pause();
    return true;
}

// A local film can seek both ways. For the others the media player is asked, and if it gives no
// answer percentage skipping is assumed, with false returned to show that this is a guess.
bool ModalVideoFilePlayer::seekModes(bool& timeSeek, bool& byteSeek) {
    if (m_local) {
        timeSeek = byteSeek = true;
        return true;
    }
    timeSeek = byteSeek = false;
    if (getSupportedSeekModes(&timeSeek, &byteSeek)) return true;
    timeSeek = false;
    byteSeek = true;
    return false;
}

// Time is preferred to percentage: up moves 20 seconds forward and down 20 back, or 5 percent
// either way when only byte seeking is offered. If neither is offered the key is still used up.
bool ModalVideoFilePlayer::onUpDown(int key) {
    bool timeSeek = false, byteSeek = false;
    seekModes(timeSeek, byteSeek);
    const int sign = key == KEY_UP ? 1 : -1;
    if (timeSeek)
        m_player.skipSeconds(sign * SKIP_SECONDS);
    else if (byteSeek)
        m_player.skipPercentage(sign * SKIP_PERCENT);
    trace(timeSeek ? "skip seconds" : byteSeek ? "skip percentage" : "no skip");
    return true;
}

// Works as a switch: the open dialog passes its other keys on to this player, so a second press
// arrives here and closes it. A film that is not local needs at least one seek mode, which leaves
// the key without effect in a renderer session.
bool ModalVideoFilePlayer::onGreen() {
    if (!m_local) {
        bool timeSeek = false, byteSeek = false;
        if (!getSupportedSeekModes(&timeSeek, &byteSeek) || (!timeSeek && !byteSeek)) return true;
    }
    if (m_offsetDialog != nullptr) {
        m_offsetDialog->quit();
        return true;
    }
    SVGContext* context = m_app.svgContext();
    std::unique_ptr<PlaybackPosition> dialog(new PlaybackPosition(m_framework, context != nullptr ? *context : m_context, m_app, *this, *this));
    m_offsetDialog = dialog.get();
    int target = dialog->doModal();
    m_offsetDialog = nullptr;
    dialog.reset();
    trace_output(&s_tracer, 3, 1, 0, trace_string("play from offset: %d\n", target));
    // A negative result means that no position was chosen, and it must not reach the unsigned
    // conversion below.
    if (target >= 0) {
        m_player.setPositionInSeconds(unsigned(target));
        showView(true);
    }
    return true;
}

// A banner opened by this key has no hide timer and stays until the key is pressed again, unless
// another action calls showView(true) and starts the timer.
bool ModalVideoFilePlayer::onInfo() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("info key: banner %s\n", m_banner != nullptr ? "hidden" : "shown"));
    if (m_banner != nullptr)
        hideView();
    else
        showView(false);
    return true;
}

// The player ends before the key is posted again, so that the screen beneath it receives the key.
bool ModalVideoFilePlayer::onQuitWithKey(int key, ExitResult result) {
    cleanupAndEndModal(result);
    m_framework.postMessage(new UIKeyPressMessage(ZAZ_keypressId(key)), false);
    return true;
}

// The key is handed to the volume dialog, so the press that opens it is not lost.
bool ModalVideoFilePlayer::onVolume(int key) {
    if (DemoAppScreens* screens = m_app.screens()) screens->statusIcon().hideStatusIcon();
    copyVolume();
    VolumeDialog volume(m_framework, m_context, m_app.preferences(), ZAZ_keypressId(key));
    volume.doModal();
    return true;
}

bool ModalVideoFilePlayer::onMute() {
    m_app.preferences().toggleMute();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // The icon shows what the control interface reports after the switch, not what was asked for;
    // without a control interface it shows sound on.
    const bool muted = control != nullptr && control->isMuted();
    if (DemoAppScreens* screens = m_app.screens())
        screens->statusIcon().showStatusIcon(muted ? StatusIconOverlay::MUTE_ON_IMAGE : StatusIconOverlay::MUTE_OFF_IMAGE, true, true);
    return true;
}

void ModalVideoFilePlayer::copyVolume() {
    // The preferences follow the middleware's volume through their own accessors; nothing is kept
    // apart here.
}

// The flag and the subtitle display have to change together: handleMessage() drops subtitle
// messages while the flag is off.
void ModalVideoFilePlayer::setSubtitlesOn(bool on) {
    m_subtitlesOn = on;
    if (on)
        m_subtitles.init();
    else
        m_subtitles.deinit();
}

// After a stop the path is empty, so the menu no longer opens. The menu writes the track, file and
// sound choices through references but works on a copy of the on/off flag, which is compared
// afterwards so that the display is switched just when it changed.
bool ModalVideoFilePlayer::onLanguageKey() {
    if (!m_local || m_path.isEmpty()) return true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("language menu\n"));
    MediaFileSubtitleAudioMenu menu(m_framework, m_context, m_app, m_path, m_player, m_internalSubtitle, m_subtitlePath, m_subtitleFiles,
                                    m_subtitlesOn, m_audioEntry);
    menu.doMediaFileLanguageMenu(true);
    if (menu.isSubtitlesOn() != m_subtitlesOn) setSubtitlesOn(menu.isSubtitlesOn());
    return true;
}

bool ModalVideoFilePlayer::onFollowMeKey() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    AnyDlnaStack* dlna = control != nullptr ? control->getDlnaInterface() : nullptr;
    if (dlna == nullptr || !dlna->supportsDigitalMediaController() || m_object.isNull()) return true;
    if (m_state != Playing && m_state != Paused && m_state != FastForward && m_state != Rewind) return true;
    // The old speed is kept to be restored if the film stays here. The film is halted before its
    // position is read, so that the other device starts from the point where this one stopped.
    const int s = m_player.getSpeed();
    if (s != 0 && m_player.setSpeed(0)) m_state = Paused;
    const int t = m_player.getPlayingTimeElapsed();
    if (m_banner != nullptr) m_banner->setVisible(false);
    VectorOfIVRADlnaDevicePtr renderers;
    renderers.reserve(8);
    dlna->getMediaRenderers(renderers);
    IVRADlnaDevicePtr chosen;
    if (renderers.empty()) {
        AutoMessagePrompt prompt(m_framework, m_context, TEXT_NO_RENDERERS, AutoMessagePrompt::MessageMode(2), &m_app);
        prompt.doModal();
    } else {
        FileOperationsMenu menu(m_app, m_framework, m_context, FOLLOW_ME_LAYOUT);
        menu.setTitle(TEXT_FOLLOW_ME_TO);
        // Ids start at 1: with three renderers they are 1 to 3 and "Cancel" is 4. Cancel and
        // negative results fall outside the range tested below and leave nothing chosen.
        for (size_t i = 0; i < renderers.size(); ++i) menu.appendSVGMenuItem(int(i) + 1, renderers[i]->getName(), nullptr);
        menu.appendSVGMenuItem(int(renderers.size()) + 1, TEXT_CANCEL, nullptr);
        trace_output(&s_tracer, 3, 1, 0, trace_string("follow me to one of %d renderers\n", int(renderers.size())));
        const int r = menu.doMenu();
        if (r == INTERNET_LOST)
            m_framework.pushFrontMessage(new InternetDisconnectedMessage());
        else if (r >= 1 && r <= int(renderers.size()))
            chosen = renderers[size_t(r - 1)];
    }
    if (!chosen.isNull()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("follow me to \"%s\" at %d s\n", chosen->getName().charArray(), t));
        // The film here is stopped only after the other device has accepted it; a refusal shows a
        // message and goes on to restore the old speed.
        if (dlna->startPlay(chosen, m_object, t)) {
            stop();
            return true;
        }
        AutoMessagePrompt prompt(m_framework, m_context, TEXT_AN_ERROR, AutoMessagePrompt::MessageMode(2), &m_app);
        prompt.doModal();
    }
    // Reached after a cancel, an empty list or a refusal. A film that was paused before the key
    // has s = 0 and stays paused.
    if (m_player.setSpeed(s)) m_state = stateForSpeed(s);
    if (m_banner != nullptr) m_banner->setVisible(true);
    showView(true);
    return true;
}

bool ModalVideoFilePlayer::onMediaPlayerStatus(int status, int streamType) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("media player status %d (stream type %d) in state %s\n", status, streamType, stateName(m_state)));
    switch (status) {
    case STATUS_STARTED:
        // The flag is cleared before the jump, so a later start report does not throw the film
        // back to the resume position.
        if (m_resumePending) {
            m_resumePending = false;
            m_player.setPositionInSeconds(unsigned(m_resumeSeconds));
            trace("resumed");
        }
        if (!m_startRequest.isNull()) {
            answer(m_startRequest, true);
            m_startRequest = IVRADlnaDmrRequestPtr();
        }
        break;
    case STATUS_END_OF_STREAM:
    case STATUS_START_OF_STREAM:
        // Running into either end at speed only pauses, which lets the user go on from there; at
        // any other time the film stops.
        if (m_state == FastForward || m_state == Rewind)
            pause();
        else
            stop();
        break;
    case STATUS_ENDED:
        // An end reported while nothing has been started by this player does not concern its film
        // and must not close it.
        if (m_state != NotStarted) cleanupAndEndModal(ReturnToBrowser);
        break;
    case STATUS_ERROR:
        // Errors of the other stream types are traced and the film goes on. This one marks the
        // film as not playable and returns PlaybackError, from which the caller picks its message.
        if (streamType == ERROR_STREAM_TYPE) {
            if (m_playable != nullptr) *m_playable = false;
            cleanupAndEndModal(PlaybackError);
        }
        break;
    default: break;
    }
    return true;
}

bool ModalVideoFilePlayer::onDlnaDmrMessage(const UIDlnaDmrRequestMessage& message) {
    const IVRADlnaDmrRequestPtr& request = message.request();
    if (request.isNull()) return true;
    const int type = request->getType();
    trace_output(&s_tracer, 3, 1, 0, trace_string("renderer request %d in state %s\n", type, stateName(m_state)));
    // Refused at once: a new item while this player is open, a request from a session other than
    // its own, and anything that comes before the film has started.
    if (type == IVRADlnaDmrRequest::PLAY_ITEM || m_session.isNull() || request->session().get() != m_session.get() || m_state == NotStarted) {
        answer(request, false);
        return true;
    }
    if (type == IVRADlnaDmrRequest::STOP) {
        // The controller waits for an answer to each stop: one replaced by a later one is answered
        // now, the last when the player closes.
        if (!m_stopRequest.isNull()) answer(m_stopRequest, true);
        m_stopRequest = request;
        // When the film has already stopped there is nothing left to do but hold the request for
        // the closing answer.
        if (m_state != Stopped) stop();
        return true;
    }
    if (m_state == Stopped) {
        answer(request, false);
        return true;
    }
    bool ok = false;
    switch (type) {
    case IVRADlnaDmrRequest::SET_SPEED: {
        // The player's own state (and so its keys) stays as it was.
        const int speed = request->getSpeed();
        // Asking for the speed already running counts as success without troubling the media
        // player.
        ok = speed == m_player.getSpeed() || m_player.setSpeed(speed);
        trace("renderer speed");
        break;
    }
    // The sign is tested before the conversion, as a negative position would turn into a huge
    // unsigned one.
    case IVRADlnaDmrRequest::SEEK_TIME: ok = request->getPositionMillis() >= 0 && m_player.setPositionInMillis(unsigned(request->getPositionMillis())); break;
    case IVRADlnaDmrRequest::SEEK_BYTES: {
        zidad_uint64s bytes = request->getPositionBytes();
        ok = m_player.setPositionInBytes(&bytes);
        break;
    }
    default: ok = false; break;
    }
    answer(request, ok);
    return true;
}

// True means the message is used up. Messages that close the player are made anew and pushed to
// the front after the loop has been told to end, so that the dialog beneath can react to the same
// event.
bool ModalVideoFilePlayer::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIKeyPressMessage::MessageType: return handleKey(static_cast<const UIKeyPressMessage&>(message));
    case UITimerMessage::MessageType:
        if (m_updateTimer.fired(message)) {
            copyVolume();
            if (m_banner != nullptr) m_banner->updateState();
            // The timer has to be started again after each firing; it goes on running while no
            // banner is shown.
            m_updateTimer.start(targetHandle(), UPDATE_MS);
            return true;
        }
        if (m_hideTimer.fired(message)) {
            hideView();
            return true;
        }
        break;
    case VideoFilePlaybackMessage::MessageType:
        if (!play()) cleanupAndEndModal(ReturnToBrowser);
        return true;
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE: {
        // The drive number is copied first and compared with the path before the player closes,
        // since closing empties the path. The loss of another drive is left unhandled here.
        const int drive = static_cast<const MediaBrowserRemovableDeviceDisconnectedMessage&>(message).drive_number();
        if (m_path.isEmpty() || m_path.getDrive() != drive) return false;
        cleanupAndEndModal(ReturnToBrowser);
        m_framework.pushFrontMessage(new MediaBrowserRemovableDeviceDisconnectedMessage(drive));
        return true;
    }
    case InternetDisconnectedMessage::MessageType:
        // A local film needs no network, so the message is used up and playback goes on.
        if (m_local) return true;
        cleanupAndEndModal(ReturnToBrowser);
        m_framework.pushFrontMessage(new InternetDisconnectedMessage());
        return true;
    case UIDlnaDiscoveryMessage::MessageType:
        // The message does not say which device went away, so the film's own device is asked.
        // Local films and renderer sessions have no device set and ignore it.
        if (static_cast<const UIDlnaDiscoveryMessage&>(message).subtype() != UIDlnaDiscoveryMessage::DEVICE_REMOVED || m_device.isNull() ||
            !m_device->isRemoved())
            return false;
        cleanupAndEndModal(ReturnToBrowser);
        m_framework.pushFrontMessage(new UIDlnaDiscoveryMessage(UIDlnaDiscoveryMessage::DEVICE_REMOVED));
        return true;
    case UIDlnaDmrRequestMessage::MessageType: return onDlnaDmrMessage(static_cast<const UIDlnaDmrRequestMessage&>(message));
    case UIMediaPlayerStatusMessage::MessageType: {
        const auto& status = static_cast<const UIMediaPlayerStatusMessage&>(message);
        return onMediaPlayerStatus(int(status.status()), int(status.streamType()));
    }
    case UIMediaPlayerSubtitleMessage::MessageType:
        // Subtitle lines that still arrive after the display was switched off are dropped here.
        if (m_subtitlesOn) m_subtitles.handleSubtitleMessage(static_cast<const UIMediaPlayerSubtitleMessage&>(message));
        return true;
    default: break;
    }
    return ModalBase::handleMessage(message);
}
