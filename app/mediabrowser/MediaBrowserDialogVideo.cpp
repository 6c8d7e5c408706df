// The media browser's films and pictures: the play options of a local video with a saved position
// ("Play from start" or "Resume"), the video file player run over the hidden browser with the
// folder's subtitle files, and the picture viewer over the browser for the folder's pictures.
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/FileOptionsMenu.h"
#include "app/mediabrowser/JpegDisplayDialog.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "app/mediabrowser/MediaBrowserDialog.h"
#include "app/mediabrowser/ModalVideoFilePlayer.h"
#include "app/mediabrowser/PlayList.h"
#include "app/mediabrowser/ResumePosition.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <memory>

namespace {
QuoltTracer s_tracer("app/mediabrowser/mediabrowserdialog", true);

enum : int { TEXT_PLAY_OPTIONS = 901, TEXT_PLAY_FROM_START = 835, TEXT_RESUME = 158 };
enum : int { TEXT_NETWORK_VIDEO_ERROR = 873, TEXT_USB_VIDEO_ERROR = 467, TEXT_DISK_VIDEO_ERROR = 834, TEXT_DISK_PROBLEM = 880 };
enum : int { PLAY_OPTIONS_LAYOUT = 251, FROM_START = 0, RESUME = 1 };
}  // namespace

bool MediaBrowserDialog::isResumeAvailable(int index) {
    m_resumePosition = 0;
    if (m_navigator == nullptr) return false;
    return ResumePosition::read(m_navigator->getFilePath(index), m_resumePosition);
}

bool MediaBrowserDialog::onVideoSelected(int index) {
    if (m_decodingIndex != -1) {
        m_preview.abortDecode();
        m_poster.abortDecode();
        m_decodingIndex = -1;
    }
    if (m_preview.isCreated()) m_preview.setVisible(false);
    stopUpdateRightPaneTimer();
    const bool resumable = m_navigator->isFileOnLocalDisk(index) && isResumeAvailable(index);
    const int saved = m_resumePosition;
    int choice = FROM_START;
    if (resumable) {
        FileOperationsMenu menu(m_app, m_framework, m_context, PLAY_OPTIONS_LAYOUT);
        menu.setTitle(TEXT_PLAY_OPTIONS);
        menu.appendSVGMenuItem(FROM_START, TEXT_PLAY_FROM_START, nullptr);
        menu.appendSVGMenuItem(RESUME, TEXT_RESUME, nullptr);
        trace_output(&s_tracer, 3, 1, 0, trace_string("play options of entry %d: resume at %d\n", index, saved));
        choice = menu.doMenu();
        trace_output(&s_tracer, 3, 1, 0, trace_string("play options: %d\n", choice));
    }
    if (choice == FROM_START || choice == RESUME) {
        if (m_poster.isCreated()) m_poster.setVisible(false);
        m_resumePosition = choice == RESUME ? saved : 0;
        if (!playVideo(index)) updateRightPane();
    } else {
        if (choice == FileOperationsMenu::INTERNET_LOST) m_framework.pushFrontMessage(new InternetDisconnectedMessage());
        updateRightPane();
    }
    updateCurrentFolderLine();
    return true;
}

bool MediaBrowserDialog::playVideo(int index) {
    if (m_audioState != AUDIO_STOPPED) {
        stopAudio();
        deleteAudioPlayList();
        updateListBoxPlayingFileHighlight();
    }
    if (!m_navigator->isFilePlayable(index)) return false;
    // The service on air holds the main video decoder and its pids: it gives them up while the
    // film plays, and plays again once the player closes.
    const int service = m_app.getCurrentService();
    trace_output(&s_tracer, 3, 1, 0, trace_string("service %d stops for the film\n", service));
    m_app.stopMainService();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // The deselection runs on the control task: the film starts once the service has let its
    // decoders go (a play asked for before finds the main video decoder still the service's, and
    // is refused). At most 3 s.
    for (int waited = 0; control != nullptr && service >= 0 && waited < 3000 && control->queryServiceStatus() != IVRA_SERVICE_STOPPED;
         waited += 20)
        ZIDAD_Sleep(20);
    if (control != nullptr) {
        if (!m_app.preferences().isMuted()) control->muteOff();
        control->selectVideoDecoder(DecoderSet(0));
        control->showVideo();
    }
    ArrayOfFileNameListEntry subtitles;
    for (int i = 0; i < m_navigator->size(); ++i)
        if (m_navigator->getFileType(i) == MB_SUBTITLE) subtitles.push_back({m_navigator->getFileName(i), m_navigator->getFilePath(i)});
    bool playable = true;
    // On the heap, as the player's banner and dialogs: the UI thread's stack holds the loops.
    std::unique_ptr<ModalVideoFilePlayer> player(new ModalVideoFilePlayer(m_framework, m_context, m_app, m_navigator->getFileName(index), &playable,
                                                                          m_player, subtitles, m_subtitleFile, this, m_resumePosition));
    if (m_navigator->isFileOnLocalDisk(index))
        player->setPath(m_navigator->getFilePath(index));
    else
        player->setDlnaObject(m_navigator->getDlnaMediaObject(index), m_navigator->getDlnaDevice(index));
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("video %d \"%s\" from %d s with %d subtitle files\n", index, m_navigator->getFileName(index).charArray(), m_resumePosition,
                              int(subtitles.size())));
    for (const FileNameListEntry& s : subtitles) trace_output(&s_tracer, 3, 1, 0, trace_string("subtitle file \"%s\"\n", s.name.charArray()));
    setVisible(false);
    m_framework.updateDisplay();
    const int result = player->doModal();
    player.reset();
    if (service >= 0) m_app.selectMainService(service);
    trace_output(&s_tracer, 3, 1, 0, trace_string("video player ended with %d%s\n", result, playable ? "" : ", not playable"));
    if (!playable) m_navigator->setFilePlayable(index, false);
    if (result == ModalVideoFilePlayer::PlaybackError) {
        const MediaFileTypes kind = m_navigator->getFileType(index);
        int text = TEXT_DISK_PROBLEM;
        if (kind == MB_DLNA_SERVER || m_navigator->isInDlna())
            text = TEXT_NETWORK_VIDEO_ERROR;
        else if (kind == MB_USB_DRIVE || m_navigator->isInUsbDisk())
            text = TEXT_USB_VIDEO_ERROR;
        else if (kind == MB_HARD_DISK || m_navigator->isInHardDisk())
            text = TEXT_DISK_VIDEO_ERROR;
        AutoMessagePrompt prompt(m_framework, m_context, text, AutoMessagePrompt::OK_MESSAGE, &m_app);
        prompt.doModal();
        setVisible(true);
    } else if (result == ModalVideoFilePlayer::QuitBrowser) {
        cleanupAndEndDialog(0);
    } else {
        setVisible(true);
    }
    m_framework.updateDisplay();
    return true;
}

bool MediaBrowserDialog::displayImage(int index, bool slideShow) {
    if (m_navigator == nullptr || m_preview.getImageInterface() == nullptr) return false;
    JpegPlayList pictures;
    pictures.create(m_navigator, 0);
    pictures.setPlayingFile(pictures.folderIndexToPlaylistIndex(index));
    if (m_decodingIndex != -1) {
        m_preview.abortDecode();
        m_decodingIndex = -1;
    }
    if (m_preview.isCreated()) m_preview.setVisible(false);
    stopUpdateRightPaneTimer();
    AnyImageInterface* image = m_preview.getImageInterface();
    if (image == nullptr) return false;
    // The music loops while the pictures are shown.
    const bool loopAdded = !m_loop;
    if (loopAdded) toggleLoop();
    const int drive = m_navigator->getBrowsedDrive();
    IVRADlnaDevicePtr device;
    m_navigator->getBrowsedDlnaDevice(device);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("pictures from %d of %d (%s) on drive %d\n", pictures.getPlayingFile(), pictures.size(), slideShow ? "slide show" : "single",
                              drive));
    int result = 0;
    // The viewer's window lets the picture plane through: the browser's own window would hide it.
    setVisible(false);
    m_framework.updateDisplay();
    {
        // On the heap, as the players: the UI thread's stack holds the loops.
        std::unique_ptr<JpegDisplayDialog> viewer(
            new JpegDisplayDialog(m_framework, m_context, m_app.preferences(), &pictures, slideShow, image, drive, device));
        result = viewer->doModal();
    }
    if (loopAdded) toggleLoop();
    image->clear();
    setVisible(true);
    restoreListKeyRepeat();
    trace_output(&s_tracer, 3, 1, 0, trace_string("picture viewer ended with %d\n", result));
    switch (result) {
    case -1: cleanupAndEndDialog(-1); return true;
    case 1: cleanupAndEndDialog(0); return true;
    case -2: return true;
    case 2:
        if (drive == -1)
            internetDisconnected();
        else
            removableDeviceDisconnected(drive);
        navigateToRootPreservingPosition();
        updateCurrentFolderLine();
        break;
    default: break;
    }
    m_files.update();
    updateListBoxPlayingFileHighlight();
    if (m_audioState >= 1 && m_audioState <= 3) controlSelectCurrentlyPlayingFile();
    m_framework.updateDisplay();
    updateRightPane();
    return true;
}
