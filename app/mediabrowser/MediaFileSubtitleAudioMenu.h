// MediaFileSubtitleAudioMenu: the "Language" menu of a local film that the language key opens in
// the video file player: "Subtitle" (off, the file's own subtitle tracks, the subtitle files of
// its folder) and "Audio" (the file's sound tracks). A choice is made on the media player at once
// and written back into the player's selection (its subtitle track or file, its audio entry).
// Made on the stack for one run; UI thread only.
//
// Ids: 0 "Off", 1 to S the file's S subtitle tracks, S + 1 to S + F the F subtitle files, from
// S + F + 1 the sound tracks. A sound track is selected by its own audio number, whatever its
// kind (plain, surround or Dolby Digital Plus).
#ifndef APP_MEDIABROWSER_MEDIAFILESUBTITLEAUDIOMENU_H
#define APP_MEDIABROWSER_MEDIAFILESUBTITLEAUDIOMENU_H

#include "app/mediabrowser/FileNameListEntry.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "utilities/UString.h"

#include <functional>
#include <vector>

class AVMediaPlayer;
class DemoApp;
class SVGContext;
class UIFramework;

class MediaFileSubtitleAudioMenu {
public:
    enum : int { MENU_LAYOUT = 263, POSITION_LAYOUT = 264 };
    // The stream kinds the menu lists (the media player's numbers).
    enum : int { AUDIO = 1, SURROUND_AUDIO = 2, DOLBY_PLUS_AUDIO = 3, SUBTITLE = 4 };

    struct Entry {
        int id;
        UString text;
    };
    struct Listing {
        std::vector<Entry> subtitles;
        std::vector<Entry> audio;
        int subtitleSelected = 0;
        int subtitleTracks = 0;
        int subtitleFiles = 0;
    };
    // The two sub-menus' entries for the streams and files; text(id) gives a UI text.
    static Listing list(const ArrayOfMediaPlayerStreamDetails& streams, const ArrayOfFileNameListEntry& files, int subtitleIndex,
                        const IVRAFilePath& subtitlePath, const std::function<UString(int)>& text);

    MediaFileSubtitleAudioMenu(UIFramework& framework, SVGContext& context, DemoApp& app, IVRAFilePath& video, AVMediaPlayer& player,
                               int& subtitleIndex, IVRAFilePath& subtitlePath, const ArrayOfFileNameListEntry& subtitleFiles, bool subtitlesOn,
                               int& audioIndex);

    // Runs the menu and makes the choice; the two inner menus are sub-menus when asked.
    void doMediaFileLanguageMenu(bool subMenus);
    // Makes choice r (an id above, or below 0 for none) of the listing of streams and files on the
    // media player and in the selection (subtitle track, subtitle file, subtitles on, audio entry).
    static void choose(int r, const ArrayOfMediaPlayerStreamDetails& streams, const ArrayOfFileNameListEntry& files, const IVRAFilePath& video,
                       AVMediaPlayer& player, int& subtitleIndex, IVRAFilePath& subtitlePath, bool& subtitlesOn, int& audioIndex);
    bool isSubtitlesOn() const { return m_subtitlesOn; }

private:
    UString text(int id) const;

    DemoApp& m_app;
    UIFramework& m_framework;
    IVRAFilePath& m_video;
    AVMediaPlayer& m_player;
    int& m_subtitleIndex;
    IVRAFilePath& m_subtitlePath;
    const ArrayOfFileNameListEntry& m_subtitleFiles;
    bool m_subtitlesOn;
    int& m_audioIndex;
    SVGContext& m_context;
};

#endif
