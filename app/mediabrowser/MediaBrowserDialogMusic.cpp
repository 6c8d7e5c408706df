// The media browser's music: a play list of the folder's music (or of one file) played in the
// background of the browser, with pause, stop, next and previous (a change of track waits 500 ms
// for further presses), shuffle and loop, the playing time and the playing row marked; the
// selection follows the music unless the user moved in the list in the last 30 s.
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/FrontPanelDisplay.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "app/mediabrowser/MediaBrowserDialog.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
// Plays music from a play list that lives apart from the folder on screen, so the user can browse
// on while it plays. A start goes through playTrackOrNext to playAudio, and the player's status
// messages come back to onMediaPlayerStatusMessage, which moves on to the next track. m_audioState
// drives the icons, the time display and the keys, while the play list holds the current track.
// stopAudio must run before the play list is deleted, because without a list it returns before it
// reaches the player.
QuoltTracer s_tracer("app/mediabrowser/mediabrowserdialog", true);

enum : int { KEY_RIGHT = 525 };
enum : int {
    TEXT_FILE = 175, TEXT_NETWORK_AUDIO_ERROR = 435, TEXT_USB_AUDIO_ERROR = 961, TEXT_DISK_AUDIO_ERROR = 575, TEXT_DISK_PROBLEM = 880
};
enum : int { STATUS_END_OF_STREAM = 1, STATUS_START_OF_STREAM = 2, STATUS_ERROR = 11 };

// Relies on the order of the audio states: everything from AUDIO_PLAYING to AUDIO_PAUSED counts as
// active, a paused track and a rewind included.
bool active(int state) { return state >= MediaBrowserDialog::AUDIO_PLAYING && state <= MediaBrowserDialog::AUDIO_PAUSED; }
}  // namespace

// Hours appear only from one hour on: 125 s gives "02:05" and 3725 s gives "01:02:05". A negative
// time shows as zero, and 100 hours or more as dashes, since the hours have two digits.
UString MediaBrowserDialog::playingTimeText(int s) {
    char text[16];
    if (s < 0) return UString("00:00");
    int h = s / 3600;
    if (h >= 100) return UString("--:--:--");
    if (h >= 1)
        snprintf(text, sizeof text, "%02d:%02d:%02d", h, (s % 3600) / 60, s % 60);
    else
        snprintf(text, sizeof text, "%02d:%02d", (s % 3600) / 60, s % 60);
    return UString(text);
}

void MediaBrowserDialog::deleteAudioPlayList() {
    if (m_audioPlayList != nullptr) trace_output(&s_tracer, 3, 1, 0, trace_string("music play list ended\n"));
    m_audioPlayList.reset();
}

// The loop and shuffle settings belong to the dialog and outlive each list, so a new list has to
// be given them after it is filled.
void MediaBrowserDialog::recreateAudioPlayList(int onlyIndex) {
    m_audioPlayList.reset(new Mp3PlayList);
    m_audioPlayList->create(m_navigator, onlyIndex);
    m_audioPlayList->setLoop(m_loop);
    m_audioPlayList->setShuffleProperly(m_shuffle);
}

// Starts track p, an index into the play list and not into the folder. On false the audio state is
// left as it was, so callers stop the old track first.
bool MediaBrowserDialog::playAudio(int p, bool keepTimeDisplay) {
    stopTimerToUpdatePlayingTimeDisplay();
    if (m_audioPlayList == nullptr) return false;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // Sound is turned on for the music unless the user's own preference is mute.
    if (control != nullptr && !getPreferences().isMuted()) control->muteOff();
    bool started = false;
    if (m_audioPlayList->isFileOnLocalDisk(p)) {
        // Recorded for local files only; the file operations compare against this path to refuse
        // touching the playing file.
        m_playingFile = m_audioPlayList->getOSFilePath(p);
        m_playingDrive = m_playingFile.getDrive();
        m_audioPlayList->setPlayingFile(p);
        started = m_player.playAudioFile(m_playingFile);
    } else {
        m_audioPlayList->setPlayingFile(p);
        started = m_player.playAudioDlnaDmp(m_audioPlayList->getDlnaMediaObject(p));
    }
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(TEXT_FILE);
    trace_output(&s_tracer, 3, 1, 0, trace_string("track %d \"%s\": %s\n", p, m_audioPlayList->getFileName(p).charArray(), started ? "playing" : "not started"));
    if (!started) {
        stopTimerToUpdatePlayingTimeDisplay();
        return false;
    }
    // Needs setPlayingFile to have run, as it takes the row to select from the play list.
    controlSelectCurrentlyPlayingFile();
    m_audioState = AUDIO_PLAYING;
    updatePlaybackIcons();
    if (!keepTimeDisplay) updatePlayingTimeDisplay();
    updateHelp();
    startTimerToUpdatePlayingTimeDisplay();
    m_framework.updateDisplay();
    return true;
}

// The state, icons and help are reset even when there is no play list; the player is told to stop
// only when there is one.
bool MediaBrowserDialog::stopAudio() {
    m_audioState = AUDIO_STOPPED;
    updatePlaybackIcons();
    updateHelp();
    if (m_audioPlayList == nullptr) return false;
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(TEXT_FILE);
    // Clearing the path lifts the ban on moving, renaming or deleting that file.
    m_playingFile = IVRAFilePath();
    m_playingDrive = -1;
    return m_player.stop();
}

bool MediaBrowserDialog::pauseAudio() {
    // The state changes only if the player accepts the pause, so the icons keep showing what it
    // really does.
    if (!m_player.setSpeedPause()) return false;
    m_audioState = AUDIO_PAUSED;
    updatePlaybackIcons();
    updateHelp();
    return true;
}

bool MediaBrowserDialog::unpauseAudio() {
    if (!m_player.setSpeedNormal()) return false;
    m_audioState = AUDIO_PLAYING;
    updatePlaybackIcons();
    updateHelp();
    return true;
}

bool MediaBrowserDialog::onPlayPress() {
    if (m_navigator == nullptr) return true;
    int index = m_files.getSelectedItem();
    if (index < 0 || index >= m_navigator->size()) return true;
    MediaFileTypes kind = m_navigator->getFileType(index);
    // A video is handled as if it had been selected with the select key.
    if (kind == MB_VIDEO) return onSelectPress();
    if (!m_navigator->isFilePlayable(index) || (kind != MB_PICTURE && kind != MB_AUDIO)) return true;
    if (m_decodingIndex != -1) {
        m_preview.abortDecode();
        m_poster.abortDecode();
    }
    if (kind == MB_PICTURE) {
        m_decodingIndex = -1;
        displayImage(index, true);
        return true;
    }
    // While music is paused, play resumes that track, whichever music file is selected.
    if (m_audioState == AUDIO_PAUSED) {
        unpauseAudio();
        return true;
    }
    stopAudio();
    recreateAudioPlayList(0);
    // The folder also holds entries that are not music, so the row has to be converted to a play
    // list index.
    int p = m_audioPlayList->folderIndexToPlaylistIndex(index);
    m_audioPlayList->setPlayingFile(p);
    m_audioPlayList->setPlayAll(true);
    // Forgets earlier scrolling, so the selection follows the music from the first track on.
    m_listMoved = false;
    if (m_shuffle) m_audioPlayList->setShuffleBeginningIndex();
    playTrackOrNext(p);
    updateListBoxPlayingFileHighlight();
    return true;
}

bool MediaBrowserDialog::playTrackOrNext(int p) {
    // A track that cannot start is marked not playable, and the list goes on past it as it goes
    // past any file it cannot play; the music stops when no playable track is left.
    while (p != -1 && m_audioPlayList != nullptr) {
        if (playAudio(p, false)) return true;
        m_audioPlayList->setFilePlayable(p, false);
        m_audioPlayList->setPlayingFile(p);
        p = m_audioPlayList->getNext();
    }
    return false;
}

bool MediaBrowserDialog::onPausePress() {
    // The range takes in every state from playing to rewind; pausing out of a rewind does not
    // return to it, as resuming sets plain playing.
    if (m_audioState >= AUDIO_PLAYING && m_audioState <= AUDIO_REWIND)
        pauseAudio();
    else if (m_audioState == AUDIO_PAUSED)
        unpauseAudio();
    return true;
}

bool MediaBrowserDialog::onStopPress() {
    if (m_audioState == AUDIO_STOPPED) return true;
    // Stop before delete: with the list gone, stopAudio would return early and the player would go
    // on playing.
    stopAudio();
    deleteAudioPlayList();
    updatePlayingTimeDisplay();
    updateListBoxPlayingFileHighlight();
    return true;
}

bool MediaBrowserDialog::toggleShuffle() {
    m_shuffle = !m_shuffle;
    if (m_audioPlayList != nullptr) m_audioPlayList->setShuffleProperly(m_shuffle);
    updatePlaybackIcons();
    return true;
}

bool MediaBrowserDialog::toggleLoop() {
    m_loop = !m_loop;
    if (m_audioPlayList != nullptr) m_audioPlayList->setLoop(m_loop);
    updatePlaybackIcons();
    return true;
}

// Any key other than KEY_RIGHT counts as left. Left restarts a track that has played 6 s or more
// and otherwise goes to the previous one: at 40 s the first press restarts it, and a second press
// while the timer runs steps back.
bool MediaBrowserDialog::onRightLeftPress(int key) {
    if (!active(m_audioState) || m_audioPlayList == nullptr) return true;
    if (key == KEY_RIGHT)
        setIndexTimer(m_audioPlayList->getNextWithLoop());
    else if (m_trackChangeTimer.isArmed() || m_player.getPlayingTimeElapsed() < 6)
        setIndexTimer(m_audioPlayList->getPreviousWithLoop());
    else
        setIndexTimer(m_audioPlayList->getPlayingFile());
    return true;
}

// Each press restarts the delay, so only the last track chosen is started. The play list is moved
// at once, which lets the next press count from the new track and the highlight follow before the
// sound changes.
bool MediaBrowserDialog::setIndexTimer(int p) {
    m_pendingTrack = p;
    trace_output(&s_tracer, 3, 1, 0, trace_string("track %d pending\n", p));
    m_trackChangeTimer.stop();
    m_trackChangeTimer.start(targetHandle(), TRACK_CHANGE_DELAY_MS);
    if (m_audioPlayList != nullptr) m_audioPlayList->setPlayingFile(p);
    updateListBoxPlayingFileHighlight();
    return true;
}

bool MediaBrowserDialog::playTrackAfterTimer() {
    stopAudio();
    // With -1 pending there was no track to go to, so the music just stops.
    if (m_pendingTrack != -1 && m_audioPlayList != nullptr) {
        playTrackOrNext(m_pendingTrack);
    }
    updateListBoxPlayingFileHighlight();
    return true;
}

// Called at the end of a track and after a playback error. The list is deleted when it is not set
// to play all, has no next track, or has none left that starts.
void MediaBrowserDialog::mp3PlaybackComplete() {
    stopAudio();
    if (m_audioPlayList != nullptr) {
        int next = m_audioPlayList->getNext();
        if (m_audioPlayList->getPlayAll() && next != -1) {
            if (!playTrackOrNext(next)) deleteAudioPlayList();
        } else {
            deleteAudioPlayList();
        }
    }
    updatePlayingTimeDisplay();
    updateListBoxPlayingFileHighlight();
}

bool MediaBrowserDialog::onMediaPlayerStatusMessage(const UIAnyMessage& message) {
    // With no active music the message is not for this code, and false leaves it to others.
    if (m_audioPlayList == nullptr || !active(m_audioState)) return false;
    int status = static_cast<int>(static_cast<const UIMediaPlayerStatusMessage&>(message).status());
    trace_output(&s_tracer, 3, 1, 0, trace_string("media player status %d in audio state %d\n", status, m_audioState));
    if (status == STATUS_END_OF_STREAM) {
        mp3PlaybackComplete();
    } else if (status == STATUS_START_OF_STREAM) {
        // The start of the stream matters only during a rewind, which then turns into normal play.
        afterRewindOperation();
    } else if (status == STATUS_ERROR) {
        int index = m_files.getSelectedItem();
        MediaFileTypes kind = m_navigator != nullptr && index >= 0 && index < m_navigator->size() ? m_navigator->getFileType(index) : MB_NOT_SUPPORTED;
        int text = TEXT_DISK_PROBLEM;
        // The text is chosen by the selected entry and the place being browsed, with the network
        // tested first, then USB, then the hard disk.
        if (kind == MB_DLNA_SERVER || (m_navigator != nullptr && m_navigator->isInDlna()))
            text = TEXT_NETWORK_AUDIO_ERROR;
        else if (kind == MB_USB_DRIVE || (m_navigator != nullptr && m_navigator->isInUsbDisk()))
            text = TEXT_USB_AUDIO_ERROR;
        else if (kind == MB_HARD_DISK || (m_navigator != nullptr && m_navigator->isInHardDisk()))
            text = TEXT_DISK_AUDIO_ERROR;
        AutoMessagePrompt prompt(m_framework, m_context, text, AutoMessagePrompt::OK_MESSAGE, &m_app);
        // The prompt is modal, so the next track starts only after the user has closed it.
        prompt.doModal();
        mp3PlaybackComplete();
    }
    return true;
}

bool MediaBrowserDialog::afterRewindOperation() {
    if (m_audioState != AUDIO_REWIND) return true;
    m_audioState = AUDIO_PLAYING;
    updatePlaybackIcons();
    updatePlayingTimeDisplay();
    updateHelp();
    return true;
}

void MediaBrowserDialog::updatePlaybackIcons() {
    auto show = [](SVGImage& image, bool on) {
        // Images that have not been created yet are skipped, so this can be called before the
        // screen is complete.
        if (image.isCreated()) image.setVisible(on);
    };
    show(m_shuffleOff, !m_shuffle);
    show(m_shuffleOn, m_shuffle);
    show(m_loopOff, !m_loop);
    show(m_loopOn, m_loop);
    // Icon i belongs to state i + 1, so at most one of the five is visible; a new order of the
    // states would need the same order of icons.
    for (int i = 0; i < 5; ++i) show(m_playIcons[i], m_audioState == i + 1);
}

void MediaBrowserDialog::updatePlayingTimeDisplay() {
    if (!m_playingTime.isCreated()) return;
    UString text = m_audioState == AUDIO_STOPPED ? UString() : playingTimeText(m_player.getPlayingTimeElapsed());
    // Traced only on a change, as the text is often set again with the same value.
    if (text.compare(m_playingTime.getText()) != 0) trace_output(&s_tracer, 3, 1, 0, trace_string("playing time \"%s\"\n", text.charArray()));
    m_playingTime.setText(text);
}

void MediaBrowserDialog::startTimerToUpdatePlayingTimeDisplay() {
    stopTimerToUpdatePlayingTimeDisplay();
    m_timeDisplayTimer.start(targetHandle(), TIME_DISPLAY_PERIOD_MS);
}

void MediaBrowserDialog::stopTimerToUpdatePlayingTimeDisplay() { m_timeDisplayTimer.stop(); }

// The timer is started again for each tick, and only while music is active, so after a stop the
// ticks end by themselves after one last update.
bool MediaBrowserDialog::onUpdateTimeDisplay() {
    stopTimerToUpdatePlayingTimeDisplay();
    if (active(m_audioState)) startTimerToUpdatePlayingTimeDisplay();
    updatePlayingTimeDisplay();
    m_framework.updateDisplay();
    return true;
}

void MediaBrowserDialog::updateListBoxPlayingFileHighlight() {
    int row = -1;
    PlayList* list = m_audioPlayList.get();
    // The playing row is marked only while its own folder is on screen; in any other folder row
    // stays -1, which clears the mark.
    if (list != nullptr && active(m_audioState) && playListIsThisFolder()) {
        int p = list->getPlayingFile();
        int f = list->playlistIndexToFolderIndex(p);
        if (p != -1 && f >= 0 && f < m_navigator->size() && m_navigator->isFilePlayable(f)) row = f;
    }
    if (row != m_files.playingRow()) trace_output(&s_tracer, 3, 1, 0, trace_string("playing row %d\n", row));
    m_files.setRowPlaying(row);
    m_framework.updateDisplay();
}

long long MediaBrowserDialog::timersClockMs() {
    long long ms = 0;
    // A clock that cannot be read gives 0.
    return QuoltTimerReadClock(&ms) ? ms : 0;
}

bool MediaBrowserDialog::playListIsThisFolder() const {
    const PlayList* list = m_audioPlayList.get();
    if (list == nullptr || m_navigator == nullptr) return false;
    // A list without a path on a local disk, as for network music, is compared by the path shown
    // to the user.
    if (list->getPlayListOsPath().isEmpty()) return list->getPlayListPathForDisplay().compare(m_navigator->getCurrentPathForDisplay()) == 0;
    return list->getPlayListOsPath() == m_navigator->getCurrentOsDirectory();
}

void MediaBrowserDialog::controlSelectCurrentlyPlayingFile() {
    PlayList* list = m_audioPlayList.get();
    if (list == nullptr || !playListIsThisFolder()) return;
    // After the user has moved in the list, the selection is left alone for 30 s; a track change
    // at 10 s does not move it, one at 31 s does.
    if (m_listMoved && timersClockMs() - m_lastListMove < FOLLOW_AFTER_SCROLL_MS) return;
    int p = list->getPlayingFile();
    if (p < 0) return;
    // Play list index back to folder row, the reverse of the conversion made when the music was
    // started.
    selectEntry(list->playlistIndexToFolderIndex(p));
    updateRightPane();
}
