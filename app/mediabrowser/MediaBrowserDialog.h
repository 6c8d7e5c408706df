// MediaBrowserDialog: the full-screen media browser (layout 254 "DialogMediaBrowser.svg"): the file
// list over the folder navigator (drives and DLNA servers at the root, folders and media files
// below), the right pane with the selected entry's details (drive capacity, picture preview, music
// tags, film details and poster) and the help bar by entry kind. It follows drives and DLNA
// servers that come and go and the media file reader's details as they arrive. Music playback,
// the video player, the picture viewer and the file operations are entered from here once they
// exist; until then their keys are consumed and such files show their right pane only.
// The dialog navigator opens it on codes 21 and 28; it ends with 0 (menu, exit, browser), -1
// (power, passed on) or -2 (guide and recording keys, passed on). UI thread only.
#ifndef APP_MEDIABROWSER_MEDIABROWSERDIALOG_H
#define APP_MEDIABROWSER_MEDIABROWSERDIALOG_H

#include "app/OneShotTimer.h"
#include "app/SVGFullScreenDialog.h"
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/BriskoUIJpegBox.h"
#include "app/mediabrowser/FilesListBox.h"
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
    BriskoUIJpegBox m_preview;
    SVGTextBox m_warning;
    SVGTextBox m_filmName, m_filmRating;
    BriskoUIJpegBox m_poster;
    SVGTextBox m_filmOverview, m_ratingLabel, m_overviewLabel;
    AVMediaPlayer m_player;
    int m_decodingIndex = -1;
    // The file being decoded for the decoding index (empty for DLNA objects).
    UString m_decodingPath;
    int m_playingDrive = -1;
    int m_audioState = 5;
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
