/*
 * Drives a full-screen browser over drives, media servers and folders, with a list of entries and
 * a pane that previews the selected one. Messages enter through handleMessage, which passes keys
 * to onKey; moves of the selection or the folder lead to updateRightPane, which rebuilds pictures,
 * texts, grounds and help. The navigator holds the current folder, and list and pane both read it
 * by index, so the list is refreshed after a move and destroyed before the navigator. Pictures
 * decode asynchronously: m_decodingIndex and m_decodingPath tie a later report to the entry that
 * asked for it.
 */
#include "app/mediabrowser/MediaBrowserDialog.h"

#include "app/servicelistviews/AnyTunerManager.h"
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/FrontPanelDisplay.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/SVGHelpBar.h"
#include "app/TextSizeFinder.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/AudioFileInfo.h"
#include "app/mediabrowser/FileTypeSupportChecker.h"
#include "app/mediabrowser/GotoFileDialog.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "app/mediabrowser/MBNavigatingDialog.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "app/mediabrowser/MovieDB.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IPParams.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "svg_widgets_src/FontFinder.h"
#include "svg_widgets_src/SVGContext.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <string>

namespace {
QuoltTracer s_tracer("app/mediabrowser/mediabrowserdialog", true);

// Keys of the browser's message map.
enum : int {
    // KEY_ZERO to KEY_NINE have to stay consecutive, because onKey recognises a digit by its range
    // after the single keys have been tried.
    KEY_ZERO = 512, KEY_NINE = 521, KEY_UP = 522, KEY_DOWN = 523, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_SELECT = 526, KEY_EXIT = 528,
    KEY_RED = 529, KEY_GREEN = 530, KEY_YELLOW = 531, KEY_BLUE = 532, KEY_STOP = 533, KEY_PLAY = 534, KEY_PAUSE = 535, KEY_REWIND = 538,
    KEY_FFORWARD = 539, KEY_POWER = 543, KEY_PROGRAM_UP = 547, KEY_PROGRAM_DOWN = 548, KEY_AUX = 552, KEY_MENU = 557, KEY_EPG = 560,
    KEY_PREVIOUS = 561, KEY_TIMERS = 580, KEY_PLAYLIST = 581, KEY_MHEG_EPG = 588, KEY_CANCEL = 620, KEY_BROWSER = 637
};
// init and restoreListKeyRepeat turn key repeat on from this table and cleanupAndEndDialog turns
// it off from the same one, so a key added here is covered on both sides.
const int kListKeys[] = {KEY_UP, KEY_DOWN, KEY_PROGRAM_DOWN, KEY_PROGRAM_UP};

// UI texts.
enum : int {
    TEXT_HARDDISK = 1125, TEXT_USB_DRIVE = 247, TEXT_PARENT = 360, TEXT_INVALID = 404, TEXT_MBYTES = 827, TEXT_GBYTES = 1131, TEXT_TOTAL = 44,
    TEXT_FREE = 31, TEXT_WAIT = 719, TEXT_LOADING = 1058, TEXT_ARTIST = 979, TEXT_TITLE = 511, TEXT_ALBUM = 197, TEXT_NETWORK_PROBLEM = 610,
    TEXT_USB_PROBLEM = 796, TEXT_DISK_PROBLEM = 880, TEXT_FILE = 175, TEXT_EXIT = 605, TEXT_NEXT_PAGE = 240, TEXT_PREVIOUS_PAGE = 193,
    TEXT_BACK_TO_PARENT = 280, TEXT_JUMP = 1081, TEXT_BACK_TO_ROOT = 989, TEXT_BROWSE_DISK = 759, TEXT_BROWSE_SERVER = 234, TEXT_BROWSE_FOLDER = 1082,
    TEXT_FULL_SCREEN = 429, TEXT_SLIDESHOW = 390, TEXT_PLAY_THIS = 571, TEXT_PLAY = 1164, TEXT_STOP = 1041, TEXT_PAUSE = 1147, TEXT_RESUME = 158,
    TEXT_SHUFFLE = 555, TEXT_LOOP = 427, TEXT_PREVIOUS_NEXT = 48, TEXT_FILE_OPERATIONS = 1037
};

// Images.
enum : int {
    IMG_MENU = 48, IMG_PROGRAM_UP = 199, IMG_PROGRAM_DOWN = 252, IMG_BACK = 141, IMG_DIGITS = 265, IMG_OK = 24, IMG_BLUE = 70, IMG_PLAY = 147,
    IMG_STOP = 123, IMG_PAUSE = 241, IMG_RED = 273, IMG_GREEN = 66, IMG_LEFT_RIGHT = 169
};

// The closing slash is needed: loadMovieDetails appends the poster's file name directly to this
// text.
const char* const kPosterFolder = "0,b:/video/movie_poster/";

}  // namespace

MediaBrowserDialog::MediaBrowserDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int driveToOpen)
    : SVGFullScreenDialog(framework, context, LAYOUT, app.preferences()),
      m_app(app),
      m_driveToOpen(driveToOpen),
      m_files(framework, context),
      m_fileName(framework, context),
      m_playingTime(framework, context),
      m_currentDir(framework, context),
      m_artist(framework, context),
      m_title(framework, context),
      m_album(framework, context),
      m_totalLabel(framework, context),
      m_totalValue(framework, context),
      m_freeLabel(framework, context),
      m_freeValue(framework, context),
      m_playIcons{{framework, context}, {framework, context}, {framework, context}, {framework, context}, {framework, context}},
      m_shuffleOff(framework, context),
      m_shuffleOn(framework, context),
      m_loopOff(framework, context),
      m_loopOn(framework, context),
      m_folderPicture(framework, context),
      m_parentPicture(framework, context),
      m_usbIcon(framework, context),
      m_hddIcon(framework, context),
      m_dlnaIcon(framework, context),
      m_hddPicture(framework, context),
      m_usbPicture(framework, context),
      m_serverPicture(framework, context),
      m_decodeError(framework, context),
      m_pictureGround(context.getPaletteModel()),
      m_filmGround(context.getPaletteModel()),
      m_preview(framework, context),
      m_warning(framework, context),
      m_filmName(framework, context),
      m_filmRating(framework, context),
      m_poster(framework, context),
      m_filmOverview(framework, context),
      m_ratingLabel(framework, context),
      m_overviewLabel(framework, context),
      m_player(framework),
      m_timeDisplayTimer(framework, TIME_DISPLAY_TIMER),
      m_trackChangeTimer(framework, TRACK_CHANGE_TIMER),
      m_removable(&app.removableDevices()),
      m_rightPaneTimer(framework, RIGHT_PANE_TIMER) {
    // The loading message is up from construction until init has filled the list. updateDisplay
    // draws it at once, before the slower work of init begins.
    m_loading = new AutoMessagePrompt(framework, context, TEXT_LOADING, AutoMessagePrompt::TIMED_MESSAGE, nullptr);
    m_loading->setWidth(250);
    if (m_loading->create()) m_loading->init();
    framework.updateDisplay();
}

MediaBrowserDialog::~MediaBrowserDialog() {
    // After a completed init and destroy both pointers are null. What is freed here belongs to a
    // dialog that was constructed but did not go through both.
    if (m_loading != nullptr) {
        m_loading->destroy();
        delete m_loading;
    }
    delete m_navigator;
}

// Without a resource manager the result is an empty text, so callers can use it without a check of
// their own.
UString MediaBrowserDialog::getText(int id) {
    UIResourceManager* resources = m_framework.resourceManager();
    return resources != nullptr ? resources->lookupString(id) : UString();
}

// init passes the number to the navigator as its encoding. A changed menu language therefore takes
// effect when the next navigator is built, not in one that already exists.
int MediaBrowserDialog::getPreferredCharacterEncoding() {
    LanguageCode language = getPreferences().getMenuLanguage();
    if (language.match("tur")) return 9;
    if (language.match("gre")) return 7;
    return 1;
}

// A name that the layout does not have leaves the box uncreated. This is why the rest of the
// dialog asks isCreated before it touches a text box. The text boxes never take the focus, which
// stays with the file list.
void MediaBrowserDialog::createText(SVGTextBox& box, const char* name, const UString& text, int lines, bool shown) {
    if (place(UString(name)) == nullptr) return;
    SVGWidgetDialog::create(box, UString(name), text, lines);
    box.setFocus(false);
    box.setVisible(shown);
}

// All images of one call are stacked in the same place and share one visibility. The caller then
// shows the single one that applies.
void MediaBrowserDialog::createImages(const char* name, std::initializer_list<std::pair<SVGImage*, int>> images, bool shown) {
    if (place(UString(name)) == nullptr) return;
    for (const auto& image : images) {
        SVGWidgetDialog::create(*image.first, UString(name), image.second);
        image.first->setVisible(shown);
    }
}

void MediaBrowserDialog::createWidgets() {
    // First of the dialog's own drawing above its background, so that every widget of the pane
    // (the entry pictures on the box among them) stands in front of it.
    if (const RectangleDescription* box = place(UString("jpegBox"))) {
        m_pictureGround.setUISurface(createSurface(box->rect, false, false));
        int w = box->rect.width(), h = box->rect.height();
        m_pictureGround.drawRectangle(2, rgba_drawing_colour{0x6F, 0x8F, 0xC4, 255}, rgba_drawing_colour{0x14, 0x23, 0x3A, 255}, 0, 0, w, h);
        // Above the picture ground, under the film's texts (the title box reaches into the box).
        m_pictureBox = box->rect;
        // The film ground starts hidden and m_filmGroundShown records it. updatePictureGround
        // compares against that field, so the surface and the field must be changed together.
        m_filmGround.setUISurface(createSurface(box->rect, false, false));
        if (UISurface* film = m_filmGround.uiSurface()) film->setVisible(false);
        m_filmGroundShown = FILM_GROUND_HIDDEN;
    }
    createText(m_currentDir, "currentDirText", UString(), 1, true);
    createText(m_fileName, "fileNameText", UString(), 3, true);
    m_fileName.setWrapText(true);
    createText(m_artist, "artistNameText", UString(), 1, false);
    createText(m_title, "fileTitleText", UString(), 1, false);
    createText(m_album, "albumNameText", UString(), 1, false);
    createText(m_totalLabel, "totalSpaceText", getText(TEXT_TOTAL), 1, false);
    createText(m_freeLabel, "freeSpaceText", getText(TEXT_FREE), 1, false);
    createText(m_totalValue, "totalSpace", UString(), 1, false);
    m_totalValue.setTextAlignment(SVGSurface::MIDDLE_RIGHT);
    createText(m_freeValue, "freeSpace", UString(), 1, false);
    m_freeValue.setTextAlignment(SVGSurface::MIDDLE_RIGHT);
    createImages("mediaIcon", {{&m_usbIcon, 137}, {&m_hddIcon, 188}, {&m_dlnaIcon, 40}}, false);
    // By audio state less one: play, fast forward, rewind, pause, stop.
    createImages("playStatusIcon", {{&m_playIcons[0], 33}, {&m_playIcons[1], 244}, {&m_playIcons[2], 58}, {&m_playIcons[3], 272}, {&m_playIcons[4], 35}},
                 false);
    // The last icon of the row is the stop icon: nothing plays when the browser opens.
    if (m_playIcons[4].isCreated()) m_playIcons[4].setVisible(true);
    createText(m_filmName, "movie_name_box", UString(), 2, false);
    m_filmName.setWrapText(true);
    createText(m_ratingLabel, "movie_rating_text", UString(), 1, false);
    createText(m_filmRating, "movie_rating_box", UString(), 1, false);
    createText(m_overviewLabel, "movie_overview_text", UString(), 1, false);
    m_filmOverview.setScrollSVGName(SVGWindow::ACTIVE_UNFOCUSED, 238);
    m_filmOverview.setWrapText(true);
    createText(m_filmOverview, "movie_overview_box", UString(), 6, false);
    m_filmOverview.setTextAlignment(SVGSurface::TOP_LEFT);
    if (const RectangleDescription* poster = place(UString("movie_jpeg_box"))) {
        m_poster.create(poster->rect, this);
        // Kept for updatePictureGround, which starts its fill at the poster's right edge so that
        // the poster is not covered.
        m_posterRight = poster->rect.bottomRight().x;
    }
    createImages("shuffleIcon", {{&m_shuffleOff, 30}, {&m_shuffleOn, 97}}, false);
    if (m_shuffleOff.isCreated()) m_shuffleOff.setVisible(true);
    createImages("loopIcon", {{&m_loopOff, 15}, {&m_loopOn, 202}}, false);
    if (m_loopOff.isCreated()) m_loopOff.setVisible(true);
    createText(m_playingTime, "playingTimeText", UString(), 1, true);
    if (const RectangleDescription* preview = place(UString("jpegBox"))) m_preview.create(preview->rect, this);
    // These six lie in the same box as the preview. updateRightPane shows at most one of them,
    // according to the kind of the selected entry.
    createImages("jpegBox", {{&m_folderPicture, 266}, {&m_parentPicture, 162}, {&m_hddPicture, 255}, {&m_usbPicture, 4}, {&m_serverPicture, 82},
                             {&m_decodeError, 52}},
                 false);
}

// The order matters: the player's interface is requested before the checker is built on the
// player, the widgets exist before the navigator takes the preview's image interface, and the
// navigator exists before the list that reads it.
void MediaBrowserDialog::init() {
    SVGFullScreenDialog::init();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    m_dvr = control != nullptr ? control->dvr() : nullptr;
    m_player.requestInterface(getPreferences().getSubtitleLanguage());
    setTitle(TITLE_STRING);
    createWidgets();
    if (m_navigator == nullptr) {
        // The navigator becomes the owner of the new checker. The hard disk is offered at the root
        // only while the DVR is running, and -1 sets no limit on the number of entries.
        m_navigator = new MBFolderNavigator(getText(TEXT_HARDDISK), getText(TEXT_USB_DRIVE), getText(TEXT_PARENT), m_app.isDvrRunning(), -1, false,
                                            new FileTypeSupportChecker(m_player), m_preview.getImageInterface(), getPreferredCharacterEncoding(),
                                            m_removable, &m_framework, control != nullptr ? control->getDlnaInterface() : nullptr);
    }
    m_files.setKeyPageUp(ZAZ_keypressId(KEY_PROGRAM_DOWN));
    m_files.setKeyPageDown(ZAZ_keypressId(KEY_PROGRAM_UP));
    if (const RectangleDescription* list = place(UString("filesListBox"))) {
        m_files.setFocus(true);
        m_files.create(0, list->rect, m_navigator, true, this);
    }
    if (control != nullptr) {
        for (int key : kListKeys) control->setKeyRepeatOn(ZAZ_keypressId(key));
        // The state found here is kept in m_wasMuted so that destroy can mute again. A sound that
        // was on is left alone both times.
        m_wasMuted = control->isMuted();
        if (m_wasMuted) {
            control->muteOff();
            trace_output(&s_tracer, 3, 1, 0, trace_string("the sound was muted: on while the browser is open\n"));
        }
    }
    if (place(UString("warningText")) != nullptr) {
        SVGWidgetDialog::create(m_warning, UString("warningText"), getText(TEXT_WAIT), 1);
        m_warning.setVisible(false);
    }
    // A negative drive means that none was asked for. A drive that cannot be opened also ends at
    // the root, so the list has a folder in either case.
    if (m_driveToOpen < 0 || !m_navigator->navigateToUsbDisk(m_driveToOpen)) m_navigator->navigateToRoot();
    updateLocationIcons();
    m_files.update();
    // Inside a folder the cursor starts on entry 1, passing over entry 0; with a single entry or
    // at the root it stays where the list put it.
    if (!m_navigator->isInRoot() && m_navigator->size() > 1) selectEntry(1);
    updateCurrentFolderLine();
    updateRightPane();
    // The message goes only after list and pane are complete. The null pointer keeps the
    // destructor from deleting it a second time.
    if (m_loading != nullptr) {
        m_loading->destroy();
        delete m_loading;
        m_loading = nullptr;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("media browser open: %d entries\n", m_navigator->size()));
}

// Becoming visible again rebuilds the pane, which also restarts the decode of a selected picture.
// The isCreated test keeps this away from a window whose widgets do not exist yet, and a refused
// change of visibility does nothing more.
bool MediaBrowserDialog::setVisible(bool visible) {
    if (!UIWindow::setVisible(visible)) return false;
    if (visible && isCreated()) {
        updateRightPane();
        if (m_navigator != nullptr) updateLocationIcons();
    }
    return true;
}

// Takes things down against the order of use: first the timers, decodes and playback that could
// still call in, then the list, then the widgets, and only after them the navigator. The player's
// interface goes last.
void MediaBrowserDialog::destroy() {
    stopUpdateRightPaneTimer();
    // An index other than -1 means that a decode is awaited. It is aborted while preview and
    // poster still exist; which of the two is decoding is not recorded here, so both are told.
    if (m_decodingIndex != -1) {
        m_preview.abortDecode();
        m_poster.abortDecode();
    }
    stopTimerToUpdatePlayingTimeDisplay();
    m_trackChangeTimer.stop();
    m_player.stop();
    m_audioState = AUDIO_STOPPED;
    m_audioPlayList.reset();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        control->deselectAudioPid();
        // The details query started for a local folder delivers records for the navigator, so it
        // is stopped before the navigator is deleted.
        control->stopMediaFileQuery(false);
    }
    // The list's rows read the navigator while they go: the list first.
    m_files.destroy();
    m_files.setNavigator(nullptr);
    m_preview.destroy();
    m_poster.destroy();
    SVGFullScreenDialog::destroy();
    m_pictureGround.setCleanUISurface();
    // The ground surfaces are gone, so the remembered states go back to hidden; otherwise
    // updatePictureGround would take a new surface for one already shown.
    m_groundShown = false;
    m_filmGround.setCleanUISurface();
    m_filmGroundShown = FILM_GROUND_HIDDEN;
    delete m_navigator;
    // With the pointer cleared, the destructor deletes nothing twice and a later init builds a
    // fresh navigator.
    m_navigator = nullptr;
    if (control != nullptr && m_wasMuted) {
        control->muteOn();
        trace_output(&s_tracer, 3, 1, 0, trace_string("the sound muted again\n"));
    }
    m_player.releaseInterface();
}

// The handlers that leave the browser come through here, so that the list keys do not go on
// repeating in the next screen. The result tells the caller how it ended: 0 for a plain exit, -1
// for the power key, -2 for a key of the recorder screens.
void MediaBrowserDialog::cleanupAndEndDialog(int result) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr)
        for (int key : kListKeys) control->setKeyRepeatOff(ZAZ_keypressId(key));
    endDialog(result);
}

// An index outside the folder is ignored, so callers may pass a remembered position that no longer
// exists. With 10 rows and entry 20 at the top, index 23 becomes row 3 without scrolling, while
// index 35 makes the list scroll.
void MediaBrowserDialog::selectEntry(int index) {
    if (m_navigator == nullptr || index < 0 || index >= m_navigator->size()) return;
    // An entry on the page shown is selected where it stands; another one is scrolled to.
    int first = m_files.getFirstVisibleItem();
    if (index >= first && index < first + m_files.numberOfRows())
        m_files.setSelectedRow(unsigned(index - first));
    else
        m_files.setSelectedItem(index);
}

// At the root no drive or server is current, so no icon fits. updateRightPane calls this again
// after the moves have done so, because the film view, which it switches, also hides the icons.
void MediaBrowserDialog::updateLocationIcons() {
    if (m_navigator == nullptr) return;
    if (m_usbIcon.isCreated()) m_usbIcon.setVisible(m_navigator->isInUsbDisk());
    if (m_hddIcon.isCreated()) m_hddIcon.setVisible(m_navigator->isInHardDisk());
    if (m_dlnaIcon.isCreated()) m_dlnaIcon.setVisible(m_navigator->isInDlna());
    // The film's title box lies over the drive's icon: the film view shows no icon.
    if (m_filmDetailsShown) {
        for (SVGImage* icon : {&m_usbIcon, &m_hddIcon, &m_dlnaIcon})
            if (icon->isCreated()) icon->setVisible(false);
    }
}

// ---- Messages and keys ----

bool MediaBrowserDialog::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIKeyPressMessage::MessageType: {
        int key = static_cast<const UIKeyPressMessage&>(message).key();
        // The list keys are taken out before onKey, since the list needs the whole message and not
        // just the key number.
        if (key == KEY_UP || key == KEY_DOWN || key == KEY_PROGRAM_UP || key == KEY_PROGRAM_DOWN) return onUpDownPress(message);
        if (onKey(key)) return true;
        break;
    }
    case UITimerMessage::MessageType:
        // One message type serves three timers, and each timer recognises its own message. A timer
        // message that belongs to none of them goes on to the base class.
        if (m_rightPaneTimer.fired(message)) {
            updateRightPane();
            return true;
        }
        if (m_timeDisplayTimer.fired(message)) return onUpdateTimeDisplay();
        if (m_trackChangeTimer.fired(message)) return playTrackAfterTimer();
        break;
    case UIMediaPlayerStatusMessage::MessageType:
        if (onMediaPlayerStatusMessage(message)) return true;
        break;
    case UIImageDecodedNotificationMessage::MessageType:
        return onImageDecodeMessage(static_cast<const UIImageDecodedNotificationMessage&>(message));
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE:
        removableDeviceDisconnected(static_cast<const MediaBrowserRemovableDeviceDisconnectedMessage&>(message).drive_number());
        return true;
    case MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE:
        removableDeviceConnected();
        return true;
    case MEDIA_BROWSER_FILE_READ_PROGRESS_MESSAGE:
        mergeFileDetails();
        return true;
    case MEDIA_BROWSER_FILE_READ_COMPLETED_MESSAGE:
        mergeFileDetails();
        // The last batch may have brought the tags of the song already selected. Its lines are
        // filled in now, as no key press will come to do it.
        audioFileGetInfo();
        return true;
    case MEDIA_BROWSER_FILE_READ_STOP_COMPLETED_MESSAGE:
        return true;
    case InternetDisconnectedMessage::MessageType:
        internetDisconnected();
        return true;
    case UIDlnaDiscoveryMessage::MessageType:
        if (message.id() == UIDlnaDiscoveryMessage::DEVICE_DETECTED) {
            // A new server shows up only in the root list, so a folder that is open stays
            // undisturbed.
            if (m_navigator != nullptr && m_navigator->isInRoot()) navigateToRootPreservingPosition();
            return true;
        }
        if (message.id() == UIDlnaDiscoveryMessage::DEVICE_REMOVED) {
            // At the root the list itself changes. Elsewhere the browser leaves only if the server
            // it is browsing is the one that has gone.
            if (m_navigator != nullptr && (m_navigator->isInRoot() || m_navigator->isDeviceRemoved())) navigateToRootPreservingPosition();
            return true;
        }
        break;
    default:
        break;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// Returns true when the key is used up, including keys that are deliberately without effect. False
// lets handleMessage offer the key to the base class.
bool MediaBrowserDialog::onKey(int key) {
    switch (key) {
    case KEY_MENU:
    case KEY_EXIT:
    case KEY_BROWSER:
        cleanupAndEndDialog(0);
        return true;
    case KEY_PREVIOUS:
    case KEY_CANCEL: return onPrevPress();
    case KEY_SELECT: return onSelectPress();
    case KEY_POWER: return onStandbyPress(key);
    case KEY_TIMERS:
    case KEY_PLAYLIST:
    case KEY_EPG:
    case KEY_MHEG_EPG: return onDvrKeyPress(key);
    case KEY_AUX: return onTvPress();
    case KEY_LEFT:
    case KEY_RIGHT: return onRightLeftPress(key);
    case KEY_PLAY: return onPlayPress();
    case KEY_PAUSE: return onPausePress();
    case KEY_STOP: return onStopPress();
    case KEY_RED: return toggleShuffle();
    case KEY_GREEN: return toggleLoop();
    case KEY_BLUE: return onFileOperationsPress();
    // Winding does nothing in the browser; the film player's keys come with it.
    case KEY_FFORWARD:
    case KEY_REWIND:
    case KEY_YELLOW: return true;
    default: break;
    }
    if (key >= KEY_ZERO && key <= KEY_NINE) return onDigit(key);
    return false;
}

// The list moves at once, but the pane waits for a timer: rebuilding it may start a decode or look
// up a film, which is too slow to do for every step while a key is held.
bool MediaBrowserDialog::onUpDownPress(const UIAnyMessage& message) {
    m_files.handleMessage(message);
    m_listMoved = true;
    m_lastListMove = timersClockMs();
    setUpdateRightPaneTimer();
    return true;
}

void MediaBrowserDialog::setUpdateRightPaneTimer() { m_rightPaneTimer.start(targetHandle(), RIGHT_PANE_DELAY_MS); }

void MediaBrowserDialog::stopUpdateRightPaneTimer() { m_rightPaneTimer.stop(); }

// Handles the entry by kind: music, film and picture are played or shown, and whatever is
// folder-like is entered. Entering has two ways, a browse with a modal wait for entries that need
// it and a direct call for the rest. Both leave their outcome in failed, so the error handling and
// the refresh of list and pane are shared.
bool MediaBrowserDialog::onSelectPress() {
    if (m_navigator == nullptr) return true;
    int index = m_files.getSelectedItem();
    if (index < 0 || index >= m_navigator->size()) return true;
    MediaFileTypes kind = m_navigator->getFileType(index);
    if (kind == MB_AUDIO && m_navigator->isFilePlayable(index)) {
        // "Play This": the one file.
        stopAudio();
        // The play list is rebuilt around the chosen entry and has its own numbering, so the
        // folder index has to be translated before it can name the playing file.
        recreateAudioPlayList(index);
        int p = m_audioPlayList->folderIndexToPlaylistIndex(index);
        m_audioPlayList->setPlayingFile(p);
        m_audioPlayList->setPlayAll(true);
        m_listMoved = false;
        playTrackOrNext(p);
        updateListBoxPlayingFileHighlight();
        return true;
    }
    if (kind == MB_VIDEO) return onVideoSelected(index);
    if (kind == MB_PICTURE && m_navigator->isFilePlayable(index)) {
        displayImage(index, false);
        return true;
    }
    // isFolderLike goes by the kind's number, up to MB_FOLDER. Music and pictures marked
    // unplayable failed the tests above and end here too, so choosing them does nothing but
    // refresh the path line.
    if (!m_navigator->isFolderLike(index)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("entry %d of kind %d has no player\n", index, int(kind)));
        updateCurrentFolderLine();
        return true;
    }
    // The position is noted before the move, while index still refers to the folder on screen. An
    // abandoned or failed move takes it off again.
    m_history.push_front(index);
    // Starts as true so that a browse that cannot even be started counts as failed: no wait dialog
    // runs then, and nobody else sets the flag.
    bool failed = true;
    if (m_navigator->isAsyncNavigable(index)) {
        if (m_navigator->navigateIntoFolderLikeAsync(index)) {
            MBNavigatingDialog wait(m_framework, m_context, *m_navigator, &failed);
            if (wait.doModal() != MBNavigatingDialog::COMPLETED) {
                // The wait ended without an answer, so the request is still pending in the
                // navigator. Cancelling makes a late answer a foreign one that changes nothing.
                // The folder on screen was never left, so no redraw is needed.
                m_navigator->cancelAsyncNavigation();
                m_history.pop_front();
                return true;
            }
        }
    } else {
        if (m_warning.isCreated()) {
            m_warning.setVisible(true);
            // The call below blocks until the folder has been read. Without an immediate redraw
            // the warning would be shown and hidden again without reaching the screen.
            m_framework.updateDisplay();
        }
        failed = !m_navigator->navigateIntoFolderLike(index);
        if (m_warning.isCreated()) m_warning.setVisible(false);
    }
    if (failed) {
        m_history.pop_front();
        int text = TEXT_DISK_PROBLEM;
        // The entry's kind covers a failure at the root, where no server or drive is current yet;
        // the navigator's state covers a failure deeper inside one. What is neither server nor USB
        // drive is reported as a disk problem.
        if (kind == MB_DLNA_SERVER || m_navigator->isInDlna())
            text = TEXT_NETWORK_PROBLEM;
        else if (kind == MB_USB_DRIVE || m_navigator->isInUsbDisk())
            text = TEXT_USB_PROBLEM;
        AutoMessagePrompt prompt(m_framework, m_context, text, AutoMessagePrompt::OK_MESSAGE, &m_app);
        prompt.doModal();
        // If even the way up cannot be read, the folder is probably gone with its device, and the
        // root is the one place that can still be listed.
        if (kind == MB_PARENT_FOLDER) navigateToRootPreservingPosition();
        return true;
    }
    if (kind == MB_PARENT_FOLDER && !m_history.empty()) m_history.pop_front();
    updateLocationIcons();
    m_files.setFirstVisibleItem(0);
    m_files.update();
    // Going down puts the cursor on entry 1, past the first entry. At the root, after going up, or
    // in a folder with fewer than two entries it goes to entry 0.
    bool first = m_navigator->isInRoot() || kind == MB_PARENT_FOLDER || m_navigator->size() < 2;
    selectEntry(first ? 0 : 1);
    updateRightPane();
    updateCurrentFolderLine();
    return true;
}

// At the root this leaves the browser; elsewhere it goes up one folder and puts the cursor on the
// position noted in m_history. With no note it is entry 0.
bool MediaBrowserDialog::onPrevPress() {
    if (m_navigator == nullptr) return true;
    if (m_navigator->isInRoot()) {
        // Leaving from the root: the application opens its menu afterwards.
        cleanupAndEndDialog(0);
        m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(KEY_MENU)));
        return true;
    }
    m_navigator->navigateToParentDirectory();
    updateLocationIcons();
    m_files.setFirstVisibleItem(0);
    m_files.update();
    int index = 0;
    if (!m_history.empty()) {
        index = m_history.front();
        m_history.pop_front();
    }
    selectEntry(index);
    updateRightPane();
    updateCurrentFolderLine();
    return true;
}

// Zero is used up without effect, since it cannot begin a file number. Another digit opens the
// jump dialog, which receives it as the first key.
bool MediaBrowserDialog::onDigit(int key) {
    if (m_navigator == nullptr || m_navigator->size() == 0 || key == KEY_ZERO) return true;
    GotoFileDialog jump(m_framework, m_context, ZAZ_keypressId(key));
    int number = jump.doModal();
    // The jump dialog leaves key repeat off like every other way out.
    restoreListKeyRepeat();
    if (number == GotoFileDialog::LEFT) return true;
    int index = m_navigator->fileNumberToIndex(number);
    // A number that belongs to no file gives a negative index and selects the last entry: in a
    // folder of 12 entries that is index 11.
    if (index < 0) index = m_navigator->size() - 1;
    selectEntry(index);
    m_files.update();
    updateRightPane();
    return true;
}

void MediaBrowserDialog::restoreListKeyRepeat() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr)
        for (int k : kListKeys) control->setKeyRepeatOn(ZAZ_keypressId(k));
}

// While the tuner manager is busy the key is swallowed and the browser stays open. Otherwise the
// dialog ends first and the key is queued again, so that the application and not the browser acts
// on it.
bool MediaBrowserDialog::onStandbyPress(int key) {
    AnyTunerManager* tuners = m_app.tunerManager();
    if (tuners != nullptr && tuners->isBusy()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("power key consumed: the tuner manager is busy\n"));
        return true;
    }
    cleanupAndEndDialog(-1);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
    return true;
}

// The browser does not open these screens itself: it ends and leaves the same key at the front of
// the queue for the application.
bool MediaBrowserDialog::onDvrKeyPress(int key) {
    cleanupAndEndDialog(-2);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
    return true;
}

// Acts on every second press only. Both branches return false, so the base class sees the key each
// time. On the press that acts, the front panel shows the file text again and the video is hidden,
// which brings the browser back into view.
bool MediaBrowserDialog::onTvPress() {
    m_tvKeyToggle = !m_tvKeyToggle;
    if (m_tvKeyToggle) return false;
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(TEXT_FILE);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        control->selectVideoDecoder(DecoderSet(0));
        control->hideVideo();
    }
    return false;
}

// Copies the reader's current batch of records into the folder listing. The reader is told that
// its buffer has been read even if it was empty or there is no navigator to take the records.
void MediaBrowserDialog::mergeFileDetails() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return;
    int count = 0;
    CoreDirectoryListEntry* entries = control->getMediaFileBuffer(count);
    for (int i = 0; entries != nullptr && i < count && m_navigator != nullptr; ++i) m_navigator->setDirectoryListEntry(entries[i]);
    control->fileReadFromBufferCompleted();
}

// Rebuilds the root list after drives or servers have come or gone. The selected entry is found
// again by name, because its index may have moved: if the cursor is on entry 2 and entry 1
// disappears, the same name turns up at index 1. A name that is gone, or a start from inside a
// folder, gives entry 0.
void MediaBrowserDialog::navigateToRootPreservingPosition() {
    if (m_navigator == nullptr) return;
    UString remembered;
    bool remember = false;
    int selected = m_files.getSelectedItem();
    if (m_navigator->isInRoot() && selected >= 0 && selected < m_navigator->size()) {
        remembered = m_navigator->getFileName(selected);
        remember = true;
    }
    // The entries are about to be replaced, so a picture still being decoded would belong to an
    // index that means something else afterwards.
    m_preview.abortDecode();
    m_poster.abortDecode();
    m_navigator->navigateToRoot();
    // The positions noted on the way down have no use at the root.
    m_history.clear();
    updateCurrentFolderLine();
    updateLocationIcons();
    m_files.setFirstVisibleItem(0);
    m_files.update();
    int index = 0;
    if (remember) {
        for (int i = 0; i < m_navigator->size(); ++i)
            if (m_navigator->getFileName(i).compare(remembered) == 0) index = i;
    }
    selectEntry(index);
    m_files.update();
    updateRightPane();
}

void MediaBrowserDialog::removableDeviceConnected() {
    if (m_navigator != nullptr && m_navigator->isInRoot()) navigateToRootPreservingPosition();
}

// Two things may depend on the drive: the music playing from it and the folder on screen. They are
// checked separately, since music can play from one drive while another is browsed. The root is
// refreshed for any drive, because it lists them.
void MediaBrowserDialog::removableDeviceDisconnected(int drive) {
    if (m_navigator == nullptr) return;
    if (m_audioPlayList != nullptr && drive == m_playingDrive) {
        // The music's drive went: the music stops with it.
        stopAudio();
        deleteAudioPlayList();
        updateListBoxPlayingFileHighlight();
    }
    if (drive == m_navigator->getBrowsedDrive() || m_navigator->isInRoot()) navigateToRootPreservingPosition();
}

void MediaBrowserDialog::internetDisconnected() {
    // Only a server's folder depends on the network, so local folders and the root stay as they
    // are.
    if (m_navigator != nullptr && m_navigator->isInDlna()) navigateToRootPreservingPosition();
}

// ---- The right pane ----

unsigned MediaBrowserDialog::divideByK(unsigned x) { return unsigned(double(x) * (1.0 / 1024.0) + 0.5); }

// Up to 16000 megabytes the size is given in megabytes, above that in gigabytes. 16384000 KB are
// exactly 16000 and stay megabytes; 16385024 KB are 16001, which divided once more rounds to 16
// gigabytes.
UString MediaBrowserDialog::capacityText(unsigned kb, const UString& mbytes, const UString& gbytes) {
    unsigned m = divideByK(kb);
    UString text;
    if (m <= 16000) {
        text = UString::fromUInt(m);
        text += " ";
        text += mbytes;
    } else {
        text = UString::fromUInt(divideByK(m));
        text += " ";
        text += gbytes;
    }
    return text;
}

// Cuts characters from the front until the rest fits behind "/...", then drops what is left of a
// name cut in the middle. With room for 12 characters, "/disk/music/live" first fits as
// "/...sic/live" and is returned as "/.../live". If no slash is left, the cut name stays, so that
// the end of a long folder name can still be read.
UString MediaBrowserDialog::shortenedPath(const UString& text, const std::function<bool(const UString&)>& fits) {
    if (fits(text)) return text;
    UString candidate;
    bool found = false;
    for (unsigned i = 1; i < text.length(); ++i) {
        candidate = UString("/...");
        candidate += text.mid(i);
        if (fits(candidate)) {
            found = true;
            break;
        }
    }
    // Nothing fitted, so the shortest attempt is returned: the dots and the last character of the
    // text.
    if (!found) return candidate;
    UString rest = candidate.mid(4);
    int slash = rest.find(UString("/"));
    if (slash < 0) return candidate;
    UString result("/...");
    result += rest.mid(unsigned(slash));
    return result;
}

// The dots are added on top of the limit, so a shortened text is three characters longer than
// OVERVIEW_LIMIT. A text of exactly the limit is left whole.
UString MediaBrowserDialog::shownOverview(const UString& overview) {
    if (overview.length() <= OVERVIEW_LIMIT) return overview;
    UString cut = overview.left(OVERVIEW_LIMIT);
    cut += "...";
    return cut;
}

// Measures with the font that belongs to the box's height, so the text is cut for the width it
// will really have on screen. Without a font finder it measures with font 0.
UString MediaBrowserDialog::compareAndResize(const IVRARect& rect, const UString& text) {
    int limit = rect.width();
    FontFinder* fonts = m_context.getFontFinder();
    int font = fonts != nullptr ? fonts->getFont(rect.height(), 1) : 0;
    TextSizeFinder sizes(m_framework, m_context);
    return shortenedPath(text, [&](const UString& t) { return sizes.calculateTextWidth(t, font, false) <= limit; });
}

void MediaBrowserDialog::updateCurrentFolderLine() {
    if (!m_currentDir.isCreated() || m_navigator == nullptr) return;
    const RectangleDescription* line = place(UString("currentDirText"));
    if (line == nullptr) return;
    m_currentDir.setText(compareAndResize(line->rect, m_navigator->getCurrentPathForDisplay()));
}

// The film's texts and the plain file name replace each other: one call switches both, so they
// cannot be visible together.
void MediaBrowserDialog::setMovieDetailsVisibility(bool visible) {
    for (SVGTextBox* box : {&m_filmName, &m_ratingLabel, &m_filmRating, &m_overviewLabel, &m_filmOverview})
        if (box->isCreated()) box->setVisible(visible);
    if (m_fileName.isCreated()) m_fileName.setVisible(!visible);
}

// Adds up the disk's partitions 'a' and 'b'. The first must be readable, or the result is false
// and the caller's values stay untouched; the second counts only if it can be read. For example,
// 1000000 KB with 400000 free and 500000 KB with 100000 free give 1500000 and 500000.
bool MediaBrowserDialog::calcDvrCapacity(unsigned& totalKb, unsigned& freeKb) {
    if (m_dvr == nullptr) return false;
    unsigned total = 0, free = 0;
    if (!m_dvr->getPartitionStatistics(0, 'a', total, free)) return false;
    totalKb = total;
    freeKb = free;
    if (m_dvr->getPartitionStatistics(0, 'b', total, free)) {
        totalKb += total;
        freeKb += free;
    }
    return true;
}

// Only partition 'a' of the drive is counted. On failure the caller's values are not changed and
// the pane shows no capacity.
bool MediaBrowserDialog::calcRemovableDeviceCapacity(unsigned drive, unsigned& totalKb, unsigned& freeKb) {
    if (m_removable == nullptr) return false;
    ZAZ_FsPartitionStatBuffer statistics = {};
    unsigned free = 0;
    if (!m_removable->getPartitionStatistics(int(drive), 'a', statistics, free)) return false;
    totalKb = statistics.sizeKb;
    freeKb = free;
    return true;
}

void MediaBrowserDialog::populateCapacityField(SVGTextBox& box, unsigned kb) {
    if (box.isCreated()) box.setText(capacityText(kb, getText(TEXT_MBYTES), getText(TEXT_GBYTES)));
}

// Any link missing on the way to the settings counts as not connected, so a caller simply goes
// without the network.
bool MediaBrowserDialog::isConnected() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    IVRAIPSettingsChangerInterface* ip = control != nullptr ? control->getIPSettingsChanger() : nullptr;
    const IPParams* params = ip != nullptr ? ip->getIPSettings(0) : nullptr;
    return params != nullptr && params->status != 0;
}

// Rebuilds the pane from nothing for the selected entry: film view off, kind determined, pictures
// and texts switched, then a decode, tags or film details started as the kind requires. The
// grounds and the help come last because they depend on the result. It may be entered again
// through imageDecodeFail, so it keeps no state in locals that the inner run would need.
void MediaBrowserDialog::updateRightPane() {
    if (m_navigator == nullptr) return;
    m_filmDetailsShown = false;
    setMovieDetailsVisibility(false);
    int index = m_files.getSelectedItem();
    UString name;
    int kind = MB_NOT_SUPPORTED;
    if (index < 0 || index >= m_navigator->size()) {
        index = -1;
    } else {
        name = m_navigator->getFileName(index);
        // An unplayable entry is treated as not supported whatever its type. The comparisons below
        // with >= rely on MB_NOT_SUPPORTED standing after the kinds that can be shown.
        kind = m_navigator->isFilePlayable(index) ? int(m_navigator->getFileType(index)) : int(MB_NOT_SUPPORTED);
    }
    if (kind != MB_PICTURE) {
        m_poster.hide();
        m_preview.hide();
    }
    auto show = [](SVGImage& image, bool on) {
        if (image.isCreated()) image.setVisible(on);
    };
    show(m_folderPicture, kind == MB_FOLDER);
    show(m_parentPicture, kind == MB_PARENT_FOLDER);
    show(m_hddPicture, kind == MB_HARD_DISK);
    unsigned total = 0, free = 0;
    bool capacity = false;
    if (kind == MB_HARD_DISK) capacity = calcDvrCapacity(total, free);
    if (kind == MB_USB_DRIVE) capacity = calcRemovableDeviceCapacity(unsigned(m_navigator->getFilePath(index).getDrive()), total, free);
    if (capacity) {
        populateCapacityField(m_totalValue, total);
        populateCapacityField(m_freeValue, free);
        trace_output(&s_tracer, 3, 1, 0, trace_string("capacity of \"%s\": total %s, free %s\n", name.charArray(), m_totalValue.getText().charArray(),
                                                       m_freeValue.getText().charArray()));
    }
    // Labels and values appear together and only when the statistics could be read, so figures of
    // an earlier drive do not stay on screen.
    for (SVGTextBox* box : {&m_totalLabel, &m_totalValue, &m_freeLabel, &m_freeValue})
        if (box->isCreated()) box->setVisible(capacity);
    show(m_usbPicture, kind == MB_USB_DRIVE);
    show(m_serverPicture, kind == MB_DLNA_SERVER);
    show(m_decodeError, false);
    for (SVGTextBox* box : {&m_artist, &m_title, &m_album})
        if (box->isCreated()) box->setVisible(false);

    if (kind >= MB_NOT_SUPPORTED) {
        show(m_decodeError, true);
    } else if (kind == MB_PICTURE) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        if (control != nullptr) control->hideVideo();
        m_preview.requestInterface();
        // Index and path are set before the decode starts, so that its report finds them. A
        // server's picture has no local path; the empty text switches off the path comparison in
        // onImageDecodeMessage.
        m_decodingIndex = index;
        m_decodingPath = m_navigator->isFileOnLocalDisk(index) ? UString(m_navigator->getFilePath(index).getRawPath()) : UString();
        m_preview.abortDecode();
        m_preview.show();
        bool started = m_navigator->isFileOnLocalDisk(index) ? m_preview.decode(m_navigator->getFilePath(index))
                                                               : m_preview.decode(m_navigator->getDlnaMediaObject(index));
        if (!started) {
            show(m_decodeError, true);
            // This marks the entry unplayable and runs updateRightPane again, where it now counts
            // as not supported and starts no decode. That inner run has finished the pane, hence
            // the return.
            imageDecodeFail();
            return;
        }
    } else if (kind == MB_AUDIO) {
        audioFileGetInfo();
    } else if (kind == MB_VIDEO && m_navigator->isFileOnLocalDisk(index)) {
        // The lookup needs the recorder's disk, where descriptions and posters are kept, and both
        // preferences switched on. Otherwise a local film shows just its file name.
        if (m_app.isDvrRunning() && getPreferences().tmdbEnabled() && getPreferences().movieDatabaseChoice()) loadMovieDetails(index);
    } else if (kind == MB_VIDEO) {
        // Set by imageDecodeFail when this film's picture could not be decoded. Skipping it once
        // keeps the rebuild from asking for the same picture again, which would fail and rebuild
        // without end. The next visit to the entry tries again.
        if (m_skipPreviewOnce) {
            m_decodingIndex = -1;
            m_preview.hide();
            m_skipPreviewOnce = false;
        } else {
            m_preview.requestInterface();
            m_decodingIndex = index;
            m_decodingPath.clear();
            m_preview.show();
            if (!m_preview.decode(m_navigator->getDlnaMediaObject(index))) {
                m_decodingIndex = -1;
                m_preview.hide();
            }
        }
    }
    // In the film view the file name is hidden and the film's own title stands in its place.
    if (m_fileName.isCreated() && !m_filmDetailsShown) m_fileName.setText(kind >= MB_NOT_SUPPORTED ? getText(TEXT_INVALID) : name);
    updatePictureGround();
    updateLocationIcons();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("folder \"%s\" of %d entries: entry %d \"%s\" kind %d\n", m_navigator->getCurrentPathForDisplay().charArray(), m_navigator->size(),
                              index, name.charArray(), kind));
    updateHelp();
}

// Runs both from updateRightPane and when the file reader has finished. In the second case any
// entry may be selected, so the kind is checked again here. Local songs take their tags from the
// directory record, server songs from the player.
void MediaBrowserDialog::audioFileGetInfo() {
    if (m_navigator == nullptr) return;
    int index = m_files.getSelectedItem();
    if (index < 0 || index >= m_navigator->size()) return;
    if (m_navigator->getFileType(index) == MB_PARENT_FOLDER) {
        for (SVGTextBox* box : {&m_artist, &m_title, &m_album})
            if (box->isCreated()) box->setVisible(false);
        return;
    }
    if (m_navigator->isFileOnLocalDisk(index)) {
        DirectoryListEntry& record = m_navigator->getDirectoryListEntryByIndex(index);
        AudioFileInfo* tags = dynamic_cast<AudioFileInfo*>(record.fileInfo);
        // The cast gives null when no tags have been merged yet or when the details are of another
        // type. The lines then stay hidden, and the reader's completion message brings a second
        // attempt.
        if (record.kind != MEDIA_FILE_AUDIO || tags == nullptr) return;
        struct Line {
            SVGTextBox& box;
            int label;
            // A reference to the text inside the record: it is used up in the loop below, before
            // anything can replace the record.
            const UString& text;
        } lines[] = {{m_artist, TEXT_ARTIST, tags->artist}, {m_title, TEXT_TITLE, tags->title}, {m_album, TEXT_ALBUM, tags->album}};
        for (Line& l : lines) {
            if (!l.box.isCreated()) continue;
            UString text = getText(l.label);
            text += l.text;
            l.box.setText(text);
            l.box.setVisible(true);
        }
        return;
    }
    UString artist, title;
    m_player.getArtistAndTitleDlnaDmp(m_navigator->getDlnaMediaObject(index), artist, title);
    if (m_artist.isCreated()) {
        m_artist.setText(artist);
        m_artist.setVisible(true);
    }
    if (m_title.isCreated()) {
        m_title.setText(title);
        m_title.setVisible(true);
    }
    // The player supplies only artist and title for a server's song, so an album line left from a
    // local one must not remain.
    if (m_album.isCreated()) m_album.setVisible(false);
}

// Looks for the film's description on disk first and on the network only if there is no file.
// Title, rating and overview come from that description; the poster is handled on its own, so a
// film without one still shows its texts.
void MediaBrowserDialog::loadMovieDetails(int index) {
    IVRAFilePath video("0,b:/video");
    if (!video.isDirectory()) video.createDirectory();
    IVRAFilePath folder(kPosterFolder);
    // The outer folder has to exist before the inner one can be created in it.
    if (!folder.isDirectory()) folder.createDirectory();
    MovieDB db(m_navigator->getFileName(index));
    UString xml = db.normalizedFilename(UString(".xml"));
    UString jpg = db.normalizedFilename(UString(".jpg"));
    int code = db.parseXMLFile(xml);
    bool connected = isConnected();
    // Only a missing file leads to a request. A file that is there but gives another result is not
    // fetched again.
    if (code == MovieDB::FAILED_TO_OPEN && connected && db.isConfigured()) code = db.requestAndParseXml();
    if (code != MovieDB::REQUEST_COMPLETED) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("film details: %s\n", MovieDB::movieDBCodeToStr(code)));
        if (m_fileName.isCreated()) m_fileName.setText(m_navigator->getFileName(index));
        m_filmDetailsShown = false;
        setMovieDetailsVisibility(false);
        return;
    }
    // Set before the poster is started: onImageDecodeSuccess uses it to choose between poster and
    // preview, and updateRightPane uses it to leave the file name hidden.
    m_filmDetailsShown = true;
    std::string posterPath = std::string(kPosterFolder) + jpg.charArray();
    IVRAFilePath poster(posterPath.c_str());
    bool have = poster.exists();
    // A poster already on disk is used even without a network. A download stores it under the same
    // name, so the next visit finds it.
    if (!have && connected) have = db.httpRequest(db.getImageUrl(), jpg) == MovieDB::REQUEST_COMPLETED;
    if (!have) {
        m_decodingIndex = -1;
        m_poster.hide();
    } else if (m_skipPreviewOnce) {
        m_decodingIndex = -1;
        m_poster.hide();
        m_skipPreviewOnce = false;
    } else {
        m_preview.hide();
        m_poster.requestInterface();
        m_decodingIndex = index;
        // The raw path is what decode reports are compared with, so a late report of the previous
        // entry's picture can be told from this poster's.
        m_decodingPath = UString(poster.getRawPath());
        m_poster.show();
        if (!m_poster.decode(poster)) {
            // Handled on the spot and not through imageDecodeFail, which would rebuild the pane
            // from inside its own rebuild. The film's texts are still shown.
            m_decodingIndex = -1;
            m_poster.hide();
        }
    }
    if (m_filmName.isCreated()) m_filmName.setText(db.getTitle());
    if (m_ratingLabel.isCreated()) m_ratingLabel.setText(UString("Rating"));
    UString rating = db.getRating();
    // The rating is shown as a share of ten: a value of 7.4 reads "7.4/10".
    rating += "/10";
    if (m_filmRating.isCreated()) m_filmRating.setText(rating);
    if (m_overviewLabel.isCreated()) m_overviewLabel.setText(UString("Synopsis"));
    if (m_filmOverview.isCreated()) m_filmOverview.setText(shownOverview(db.getOverview()));
    setMovieDetailsVisibility(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("film details: \"%s\", rating %s, poster %s\n", db.getTitle().charArray(), rating.charArray(), have ? "shown" : "none"));
}

bool MediaBrowserDialog::onImageDecodeMessage(const UIImageDecodedNotificationMessage& message) {
    // The report of a decode that an entry selected since then replaced (its abort came too late)
    // is dropped: it would show, or mark invalid, a picture of another entry.
    if (!m_decodingPath.isEmpty() && !message.imagePath().isEmpty() && message.imagePath().compare(m_decodingPath) != 0) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("decode report of %s dropped\n", message.imagePath().charArray()));
        return true;
    }
    if (message.result() == UIImageDecodedNotificationMessage::DECODED)
        onImageDecodeSuccess();
    else if (message.result() == UIImageDecodedNotificationMessage::FAILED)
        imageDecodeFail();
    return true;
}

// The picture is put up only if the cursor still stands on the entry that asked for it. The index
// is cleared in any case, as no report is awaited any longer.
void MediaBrowserDialog::onImageDecodeSuccess() {
    if (m_files.getSelectedItem() == m_decodingIndex && m_decodingIndex != -1) {
        if (m_filmDetailsShown)
            m_poster.display();
        else
            m_preview.display();
    }
    m_decodingIndex = -1;
}

// A failed picture is marked unplayable in both list and navigator, so that it is not tried again.
// A film stays playable, since only its preview or poster failed. Nothing happens if the cursor
// has moved on, as the pane then belongs to another entry.
void MediaBrowserDialog::imageDecodeFail() {
    int index = m_decodingIndex;
    if (index == -1 || m_navigator == nullptr || index != m_files.getSelectedItem() || index >= m_navigator->size()) return;
    MediaFileTypes kind = m_navigator->getFileType(index);
    if (kind == MB_PICTURE) {
        m_files.setRowUnSupported(index, true);
        m_navigator->setFilePlayable(index, false);
    } else if (kind == MB_VIDEO) {
        m_skipPreviewOnce = true;
    }
    // Cleared before the rebuild, which may set the index for a new decode; clearing it afterwards
    // would lose that.
    m_decodingIndex = -1;
    updateRightPane();
}

// Chooses what lies behind the pane: nothing where a picture is shown, the plain ground for the
// other entries, or the film ground under a film's texts. It reads the visibility of preview and
// poster, so it must run after those have been settled. A change is made only when the wanted
// state differs from the remembered one.
void MediaBrowserDialog::updatePictureGround() {
    UISurface* ground = m_pictureGround.uiSurface();
    if (ground == nullptr) return;
    const bool poster = m_poster.isCreated() && m_poster.isVisible();
    const bool picture = (m_preview.isCreated() && m_preview.isVisible()) || poster;
    // The film view covers the box with its own ground; the picture ground is for the others.
    const bool shown = !picture && !m_filmDetailsShown;
    if (m_groundShown != shown) {
        m_groundShown = shown;
        ground->setVisible(shown);
    }
    UISurface* film = m_filmGround.uiSurface();
    if (film == nullptr) return;
    const FilmGround wanted = !m_filmDetailsShown ? FILM_GROUND_HIDDEN : poster ? FILM_GROUND_BESIDE_POSTER : FILM_GROUND_WHOLE;
    if (wanted == m_filmGroundShown) return;
    m_filmGroundShown = wanted;
    if (wanted != FILM_GROUND_HIDDEN) {
        // The poster's part stays clear: the poster shows there from the image plane.
        const int w = m_pictureBox.width(), h = m_pictureBox.height();
        // The poster's right edge is on screen coordinates and is turned into a position within
        // the box, held between 0 and its width. For a box 400 wide starting at 100 and a poster
        // ending at 250, the fill starts at 150 and is 250 wide.
        const int left = wanted == FILM_GROUND_BESIDE_POSTER ? std::max(0, std::min(w, m_posterRight - m_pictureBox.topLeft().x)) : 0;
        // The earlier fill may have covered the whole box. Without clearing, it would remain over
        // the poster when the new one starts further right.
        m_filmGround.clearUISurface();
        m_filmGround.drawRectangle(0, rgba_drawing_colour{0x0E, 0x18, 0x28, 255}, rgba_drawing_colour{0x0E, 0x18, 0x28, 255}, left, 0, w - left, h);
    }
    film->setVisible(wanted != FILM_GROUND_HIDDEN);
    trace_output(&s_tracer, 3, 1, 0, trace_string("film ground %s\n", wanted == FILM_GROUND_HIDDEN ? "hidden" : poster ? "beside the poster" : "whole"));
}

// ---- The help bar ----

void MediaBrowserDialog::setPane(int, int image, int text, int line) { (line == 1 ? m_helpLine1 : m_helpLine2).push_back({image, text}); }

// Collects the legends for the selected entry into two lists first and hands them to the bar at
// the end, because the layout of the columns depends on the length of both.
void MediaBrowserDialog::updateHelp() {
    m_helpLine1.clear();
    m_helpLine2.clear();
    SVGHelpBar* bar = getHelpBar();
    if (bar != nullptr) {
        bar->clear();
        bar->clearExtendedHelp();
    }
    int p1 = 0, p2 = 5;
    auto one = [&](int image, int text) { setPane(p1++, image, text, 1); };
    auto two = [&](int image, int text) { setPane(p2++, image, text, 2); };
    auto pages = [&] {
        two(IMG_PROGRAM_UP, TEXT_NEXT_PAGE);
        two(IMG_PROGRAM_DOWN, TEXT_PREVIOUS_PAGE);
    };
    int index = m_files.getSelectedItem();
    bool valid = m_navigator != nullptr && index >= 0 && index < m_navigator->size();
    // The blue key does two jobs, and its legend follows: file operations on a local entry,
    // otherwise the way back to the root.
    auto blue = [&] { one(IMG_BLUE, valid && m_navigator->isFileOnLocalDisk(index) ? TEXT_FILE_OPERATIONS : TEXT_BACK_TO_ROOT); };
    auto jump = [&] {
        // Jumping by number makes sense only if the folder holds something besides folders, as
        // only files are numbered.
        if (m_navigator->hasNumberedFiles()) one(IMG_DIGITS, TEXT_JUMP);
    };
    if (!m_helpActive) {
        one(IMG_MENU, TEXT_EXIT);
    } else if (!valid) {
        // With nothing selected no action on an entry can be offered, only paging and the way up.
        pages();
        two(IMG_BACK, TEXT_BACK_TO_PARENT);
    } else {
        int kind = m_navigator->isFilePlayable(index) ? int(m_navigator->getFileType(index)) : int(MB_NOT_SUPPORTED);
        switch (kind) {
        case MB_PARENT_FOLDER:
            jump();
            one(IMG_OK, TEXT_BACK_TO_PARENT);
            if (index == 0) one(IMG_BLUE, TEXT_BACK_TO_ROOT);
            pages();
            break;
        case MB_HARD_DISK:
        case MB_USB_DRIVE:
            one(IMG_OK, TEXT_BROWSE_DISK);
            one(IMG_MENU, TEXT_EXIT);
            pages();
            break;
        case MB_DLNA_SERVER:
            one(IMG_OK, TEXT_BROWSE_SERVER);
            one(IMG_MENU, TEXT_EXIT);
            pages();
            break;
        case MB_FOLDER:
            jump();
            one(IMG_OK, TEXT_BROWSE_FOLDER);
            blue();
            pages();
            two(IMG_BACK, TEXT_BACK_TO_PARENT);
            break;
        case MB_PICTURE:
            jump();
            one(IMG_OK, TEXT_FULL_SCREEN);
            one(IMG_PLAY, TEXT_SLIDESHOW);
            blue();
            pages();
            two(IMG_BACK, TEXT_BACK_TO_PARENT);
            break;
        case MB_AUDIO: {
            bool local = m_navigator->isFileOnLocalDisk(index);
            one(IMG_OK, TEXT_PLAY_THIS);
            one(IMG_PLAY, TEXT_PLAY);
            one(IMG_STOP, TEXT_STOP);
            // By the order of the status icons, state 4 is pause. Below it the key pauses, at 4 it
            // resumes, and above it, with the music stopped, the key gets no legend.
            if (m_audioState < 4) one(IMG_PAUSE, TEXT_PAUSE);
            if (m_audioState == 4) one(IMG_PAUSE, TEXT_RESUME);
            one(IMG_BACK, TEXT_BACK_TO_PARENT);
            if (!local) one(IMG_BLUE, TEXT_BACK_TO_ROOT);
            two(IMG_RED, TEXT_SHUFFLE);
            two(IMG_GREEN, TEXT_LOOP);
            two(IMG_DIGITS, TEXT_JUMP);
            two(IMG_LEFT_RIGHT, TEXT_PREVIOUS_NEXT);
            if (local) two(IMG_BLUE, TEXT_FILE_OPERATIONS);
            break;
        }
        case MB_VIDEO:
            jump();
            one(IMG_OK, TEXT_PLAY_THIS);
            one(IMG_PLAY, TEXT_PLAY);
            blue();
            pages();
            two(IMG_BACK, TEXT_BACK_TO_PARENT);
            break;
        case MB_SUBTITLE:
        case MB_TRANSPORT_STREAM:
            jump();
            blue();
            pages();
            two(IMG_BACK, TEXT_BACK_TO_PARENT);
            break;
        // Unplayable and unknown entries arrive here. Nothing is offered for opening them, but the
        // file operations remain, so such a file can still be managed.
        default:
            blue();
            pages();
            two(IMG_BACK, TEXT_BACK_TO_PARENT);
            break;
        }
    }
    // The bar lays a two-line legend out in columns, the first line's panes first and each one's
    // second-line partner as many panes after it: the shorter line is filled up with empty panes,
    // so that every item of the longer one has its column (and no pane of an earlier entry keeps
    // its place or its icon).
    if (bar == nullptr) return;
    // With 3 legends in the first line and 5 in the second there are 5 columns: panes 0 to 4 take
    // the first line, of which 3 and 4 are empty, and panes 5 to 9 take the second. Without a
    // second line only the first line's panes are set.
    size_t columns = m_helpLine2.empty() ? m_helpLine1.size() : std::max(m_helpLine1.size(), m_helpLine2.size());
    auto place = [&](const std::vector<std::pair<int, int>>& items, size_t at, size_t i, int line) {
        if (i < items.size())
            bar->setPane(int(at + i), items[i].first, items[i].second, line);
        else
            bar->setPane(int(at + i), SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, line);
    };
    for (size_t i = 0; i < columns; ++i) place(m_helpLine1, 0, i, 1);
    if (!m_helpLine2.empty())
        for (size_t i = 0; i < columns; ++i) place(m_helpLine2, columns, i, 2);
    bar->update();
}
