// MediaBrowserDialog: the full-screen media browser (layout 254 "DialogMediaBrowser.svg"): the file
// list over the folder navigator (drives and DLNA servers at the root, folders and media files
// below), the right pane with the selected entry's details (drive capacity, picture preview, music
// tags, film details and poster) and the help bar by entry kind. It follows drives and DLNA
// servers that come and go and the media file reader's details as they arrive. It plays the music
// of a folder in the background (MediaBrowserDialogMusic.cpp) and copies, moves, renames and
// deletes files and folders of local drives (MediaBrowserDialogFileOperations.cpp). Films play in
// the video file player (MediaBrowserDialogVideo.cpp).
// The dialog navigator opens it on codes 21 and 28; it ends with 0 (menu, exit, browser), -1
// (power, passed on) or -2 (guide and recording keys, passed on). UI thread only.
#ifndef APP_MEDIABROWSER_MEDIABROWSERDIALOG_H
#define APP_MEDIABROWSER_MEDIABROWSERDIALOG_H

#include "app/OneShotTimer.h"
#include "app/SVGFullScreenDialog.h"
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/BriskoUIJpegBox.h"
#include "app/mediabrowser/FilesListBox.h"
#include "app/mediabrowser/MediaFileTypes.h"
#include "app/mediabrowser/PlayList.h"
#include "ivra/IVRABackgroundFileOperation.h"
#include "ivra/IVRARect.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <deque>
#include <functional>
#include <memory>

class AutoMessagePrompt;
class DemoApp;
class IVRADvrInterface;
class IVRARemovableDeviceInterface;
class MBFolderNavigator;
class UIImageDecodedNotificationMessage;

class MediaBrowserDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 254, TITLE_STRING = 948 };
    enum : int { TIME_DISPLAY_TIMER = 1, TRACK_CHANGE_TIMER = 2, RIGHT_PANE_TIMER = 3, RIGHT_PANE_DELAY_MS = 200 };
    enum : int { OVERVIEW_LIMIT = 300 };

    MediaBrowserDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int driveToOpen);
    ~MediaBrowserDialog() override;

    void init() override;
    void destroy() override;
    bool setVisible(bool visible) override;
    bool handleMessage(const UIAnyMessage& message) override;

    void cleanupAndEndDialog(int result);
    int getPreferredCharacterEncoding();
    UString getText(int id);

    // The right pane and the current-folder line.
    void updateRightPane();
    void updateHelp();
    void setMovieDetailsVisibility(bool visible);
    void loadMovieDetails(int index);
    void audioFileGetInfo();
    bool calcDvrCapacity(unsigned& totalKb, unsigned& freeKb);
    bool calcRemovableDeviceCapacity(unsigned drive, unsigned& totalKb, unsigned& freeKb);
    void populateCapacityField(SVGTextBox& box, unsigned kb);
    void updateCurrentFolderLine();
    UString compareAndResize(const IVRARect& rect, const UString& text);

    // Navigation.
    void navigateToRootPreservingPosition();
    void removableDeviceConnected();
    void removableDeviceDisconnected(int drive);
    void internetDisconnected();

    // x / 1024 rounded to the nearest whole number.
    static unsigned divideByK(unsigned x);
    // "<m> MBytes" up to 16000 MB, else "<g> GBytes".
    static UString capacityText(unsigned kb, const UString& mbytes, const UString& gbytes);
    // The text itself when it fits, else "/..." and its end from a whole folder name on.
    static UString shortenedPath(const UString& text, const std::function<bool(const UString&)>& fits);
    // A film overview cut to its first 300 characters and "..." when longer.
    static UString shownOverview(const UString& overview);

    // Music (MediaBrowserDialogMusic.cpp).
    enum : int { AUDIO_PLAYING = 1, AUDIO_FFWD = 2, AUDIO_REWIND = 3, AUDIO_PAUSED = 4, AUDIO_STOPPED = 5 };
    enum : int { TRACK_CHANGE_DELAY_MS = 500, TIME_DISPLAY_PERIOD_MS = 1000, FOLLOW_AFTER_SCROLL_MS = 30000 };
    bool playAudio(int playListIndex, bool keepTimeDisplay);
    // Plays the track, or the first of the play list's next tracks that starts; false when none.
    bool playTrackOrNext(int playListIndex);
    bool stopAudio();
    bool pauseAudio();
    bool unpauseAudio();
    void recreateAudioPlayList(int onlyIndex);
    void deleteAudioPlayList();
    bool onPlayPress();
    bool onPausePress();
    bool onStopPress();
    bool onRightLeftPress(int key);
    bool toggleShuffle();
    bool toggleLoop();
    // The picture viewer over the browser for the folder's pictures from entry index, as a slide
    // show or alone; false when the preview box has no image interface.
    bool displayImage(int index, bool slideShow);
    // The list's keys repeat again (a dialog over the browser leaves them without).
    void restoreListKeyRepeat();
    bool setIndexTimer(int playListIndex);
    bool playTrackAfterTimer();
    void mp3PlaybackComplete();
    bool onMediaPlayerStatusMessage(const UIAnyMessage& message);
    bool afterRewindOperation();
    void updatePlaybackIcons();
    void updatePlayingTimeDisplay();
    void startTimerToUpdatePlayingTimeDisplay();
    void stopTimerToUpdatePlayingTimeDisplay();
    bool onUpdateTimeDisplay();
    void updateListBoxPlayingFileHighlight();
    void controlSelectCurrentlyPlayingFile();
    // The timer service's clock in ms (0 while the service does not run, when no timer of the
    // dialog runs either).
    static long long timersClockMs();
    // Whether the music play list is that of the folder shown (by the drive's folder, or by the
    // shown path for a DLNA server's folder).
    bool playListIsThisFolder() const;
    // The playing-time text of s seconds: "00:00" below 0, "mm:ss", "hh:mm:ss", "--:--:--" from
    // 100 hours on.
    static UString playingTimeText(int seconds);
    int audioState() const { return m_audioState; }
    PlayList* audioPlayList() const { return m_audioPlayList.get(); }
    bool isShuffle() const { return m_shuffle; }
    bool isLoop() const { return m_loop; }
    const SVGTextBox& playingTimeBox() const { return m_playingTime; }

    // Films (MediaBrowserDialogVideo.cpp).
    // Reads the entry's saved position into the resume position; false when there is none.
    bool isResumeAvailable(int index);
    // "select" or "play" on a video: the play options when a position is saved, then the player.
    bool onVideoSelected(int index);
    // Runs the video file player over the hidden browser; false when the entry is not playable.
    bool playVideo(int index);
    int resumePosition() const { return m_resumePosition; }
    const IVRAFilePath& subtitleFile() const { return m_subtitleFile; }

    // File operations (MediaBrowserDialogFileOperations.cpp).
    bool onFileOperationsPress();
    void doFileOperationCopy(const UString& name, const IVRAFilePath& source, MediaFileTypes kind, const IVRAFilePath& destinationFolder);
    void doFileOperationMove(const UString& name, const IVRAFilePath& source, MediaFileTypes kind, const IVRAFilePath& destinationFolder);
    void doFileOperationRename(int index, const UString& name, const IVRAFilePath& path, MediaFileTypes kind);
    void doFileOperationDelete(int index, const IVRAFilePath& path, MediaFileTypes kind);
    bool doFileReplaceChecks(const UString& name, MediaFileTypes kind, const IVRAFilePath& target);
    // Runs the progress dialog of a copy or move and shows what ended it: `errorText` when it
    // failed to start or the operation failed, the space needed, or the drive's loss. The final
    // state when the operation ended (also cancelled), or state 0 when the dialog handled it.
    IVRAFileOperationDetailedState runFileCopyDialog(const IVRAFilePath& source, const IVRAFilePath& folder, bool move, int errorText);
    void showErrorMessage(int textId);
    void showErrorMessage(const UString& text);
    bool askQuestion(const UString& text);
    void updateListAfterDelete(int index);
    void updateListAfterRename(int index, const UString& newName, const IVRAFilePath& newPath);
    static IVRAFilePath getDefaultFolderForTypeHdd(MediaFileTypes kind);
    static IVRAFilePath getDefaultFolderForTypeUsb(MediaFileTypes kind, int drive);
    static bool isProtectedFolder(const IVRAFilePath& path);
    // "Not enough space in destination drive!\n\r<n> kb of disk space is needed!" for n = required
    // less free, at least 1.
    UString spaceMessage(unsigned requiredKb, unsigned freeKb);
    // The result of the last file options menu (for tests).
    int lastFileOptionsResult() const { return m_lastFileOptionsResult; }

    MBFolderNavigator* navigator() const { return m_navigator; }
    FilesListBox& filesList() { return m_files; }
    const SVGTextBox& fileNameBox() const { return m_fileName; }
    const SVGTextBox& currentDirBox() const { return m_currentDir; }
    bool pictureGroundShown() const { return m_groundShown; }
    bool filmDetailsShown() const { return m_filmDetailsShown; }
    int decodingIndex() const { return m_decodingIndex; }
    // The help bar's panes of the current entry, as (image id, text id) in pane order per line.
    const std::vector<std::pair<int, int>>& helpItems(int line) const { return line == 1 ? m_helpLine1 : m_helpLine2; }

private:
    bool onKey(int key);
    bool onPrevPress();
    bool onUpDownPress(const UIAnyMessage& message);
    bool onSelectPress();
    bool onDigit(int key);
    bool onStandbyPress(int key);
    bool onDvrKeyPress(int key);
    bool onTvPress();
    bool onImageDecodeMessage(const UIImageDecodedNotificationMessage& message);
    void onImageDecodeSuccess();
    void imageDecodeFail();
    void mergeFileDetails();
    void setUpdateRightPaneTimer();
    void stopUpdateRightPaneTimer();
    void updateLocationIcons();
    void selectEntry(int index);
    bool isConnected();
    void createWidgets();
    void createText(SVGTextBox& box, const char* name, const UString& text, int lines, bool shown);
    void createImages(const char* name, std::initializer_list<std::pair<SVGImage*, int>> images, bool shown);
    void setPane(int pane, int image, int text, int line);
    void updatePictureGround();

    DemoApp& m_app;
    int m_driveToOpen;
    FilesListBox m_files;
    SVGTextBox m_fileName, m_playingTime, m_currentDir, m_artist, m_title, m_album;
    IVRADvrInterface* m_dvr = nullptr;
    SVGTextBox m_totalLabel, m_totalValue, m_freeLabel, m_freeValue;
    SVGImage m_playIcons[5];
    SVGImage m_shuffleOff, m_shuffleOn, m_loopOff, m_loopOn;
    SVGImage m_folderPicture, m_parentPicture, m_usbIcon, m_hddIcon, m_dlnaIcon, m_hddPicture, m_usbPicture, m_serverPicture, m_decodeError;
    // The picture box's ground: the box's frame filled, drawn while no picture or poster shows
    // through it from the image plane.
    SVGSurface m_pictureGround;
    bool m_groundShown = false;
    // The film view's ground over the picture box: the pane's colour beside the poster (which
    // fills only the box's left part), over the whole box when there is no poster.
    SVGSurface m_filmGround;
    enum FilmGround { FILM_GROUND_HIDDEN, FILM_GROUND_BESIDE_POSTER, FILM_GROUND_WHOLE };
    FilmGround m_filmGroundShown = FILM_GROUND_HIDDEN;
    IVRARect m_pictureBox;
    int m_posterRight = 0;
    BriskoUIJpegBox m_preview;
    SVGTextBox m_warning;
    SVGTextBox m_filmName, m_filmRating;
    BriskoUIJpegBox m_poster;
    SVGTextBox m_filmOverview, m_ratingLabel, m_overviewLabel;
    AVMediaPlayer m_player;
    int m_decodingIndex = -1;
    // Films: the position the next video starts from, and the subtitle file chosen last.
    int m_resumePosition = 0;
    IVRAFilePath m_subtitleFile;
    // The file being decoded for the decoding index (empty for DLNA objects).
    UString m_decodingPath;
    int m_playingDrive = -1;
    int m_audioState = 5;
    // Music.
    std::unique_ptr<PlayList> m_audioPlayList;
    bool m_shuffle = false;
    bool m_loop = false;
    IVRAFilePath m_playingFile;
    int m_pendingTrack = -1;
    // When the user last moved in the list (the timer service's clock, on which the dialog's
    // timers run, so that a test moves both on together); none since the music started: the
    // selection follows.
    bool m_listMoved = false;
    long long m_lastListMove = 0;
    OneShotTimer m_timeDisplayTimer;
    OneShotTimer m_trackChangeTimer;
    int m_lastFileOptionsResult = 0;
    bool m_skipPreviewOnce = false;
    MBFolderNavigator* m_navigator = nullptr;
    IVRARemovableDeviceInterface* m_removable = nullptr;
    bool m_wasMuted = false;
    OneShotTimer m_rightPaneTimer;
    bool m_tvKeyToggle = false;
    bool m_helpActive = true;
    AutoMessagePrompt* m_loading = nullptr;
    bool m_filmDetailsShown = false;
    std::deque<int> m_history;
    std::vector<std::pair<int, int>> m_helpLine1, m_helpLine2;
};

#endif
