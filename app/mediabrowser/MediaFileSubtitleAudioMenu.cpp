/*
 * Builds the lists of subtitle and sound choices for the playing film, shows them as menus and
 * applies the one chosen. One run of ids covers both lists, so list() and choose() must count the
 * streams and files in the same way; doMediaFileLanguageMenu() reads the streams once and hands
 * the same array to both. choose() acts on the media player and writes the selection through
 * references to the caller's variables. The subtitles on/off flag is the menu's own copy, which
 * the caller reads back after the run.
 */
#include "app/mediabrowser/MediaFileSubtitleAudioMenu.h"

#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/FileOptionsMenu.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/mediabrowser/mediafilesubtitleaudiomenu", true);

enum : int {
    TEXT_LANGUAGE = 982, TEXT_OFF = 613, TEXT_SUBTITLE = 758, TEXT_AUDIO = 53, TEXT_AUDIO_SURROUND = 57, TEXT_AUDIO_DOLBY_PLUS = 152,
    TEXT_AUDIO_PLAIN = 224
};
enum : int { SUBTITLE_ITEM = 0, AUDIO_ITEM = 1 };

// Shared by list() and choose(): a kind accepted in one and not in the other would shift the
// numbers of the sound tracks that follow it.
bool isAudio(int type) {
    return type == MediaFileSubtitleAudioMenu::AUDIO || type == MediaFileSubtitleAudioMenu::SURROUND_AUDIO ||
           type == MediaFileSubtitleAudioMenu::DOLBY_PLUS_AUDIO;
}

UString number(int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    return UString(digits);
}
}  // namespace

// With 2 subtitle tracks, 1 subtitle file and 2 sound tracks the ids come out as 0 for off, 1 and
// 2 for the tracks, 3 for the file, and 4 and 5 for the sound. The sound ids go on from the
// subtitle ids because one number has to tell choose() which list it came from.
MediaFileSubtitleAudioMenu::Listing MediaFileSubtitleAudioMenu::list(const ArrayOfMediaPlayerStreamDetails& streams,
                                                                     const ArrayOfFileNameListEntry& files, int subtitleIndex,
                                                                     const IVRAFilePath& subtitlePath, const std::function<UString(int)>& text) {
    Listing listing;
    listing.subtitles.push_back({0, text(TEXT_OFF)});
    for (const MediaPlayerStreamDetails& s : streams) {
        if (int(s.type) != SUBTITLE) continue;
        const int n = ++listing.subtitleTracks;
        listing.subtitles.push_back({n, !s.description.isEmpty() ? s.description : UString(text(TEXT_SUBTITLE) + UString(" ") + number(n))});
    }
    const int S = listing.subtitleTracks;
    for (size_t j = 0; j < files.size(); ++j) listing.subtitles.push_back({S + 1 + int(j), files[j].name});
    listing.subtitleFiles = int(files.size());
    // The film's own track goes before a subtitle file. Its index counts from 0, with -1 for none,
    // so index 0 marks entry 1. A path that matches no listed file leaves the mark on entry 0,
    // "Off".
    if (subtitleIndex != -1) {
        listing.subtitleSelected = subtitleIndex + 1;
    } else if (!subtitlePath.isEmpty()) {
        for (size_t j = 0; j < files.size(); ++j)
            if (files[j].path == subtitlePath) listing.subtitleSelected = S + 1 + int(j);
    }
    const int F = listing.subtitleFiles;
    int k = 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        const int type = int(streams[i].type);
        if (!isAudio(type)) continue;
        ++k;
        UString label = streams[i].description;
        if (label.isEmpty()) {
            const int format = type == DOLBY_PLUS_AUDIO ? TEXT_AUDIO_DOLBY_PLUS : type == SURROUND_AUDIO ? TEXT_AUDIO_SURROUND : TEXT_AUDIO_PLAIN;
            label = text(format).format(number(int(i)));
        }
        listing.audio.push_back({S + F + k, label});
    }
    return listing;
}

MediaFileSubtitleAudioMenu::MediaFileSubtitleAudioMenu(UIFramework& framework, SVGContext& context, DemoApp& app, IVRAFilePath& video,
                                                       AVMediaPlayer& player, int& subtitleIndex, IVRAFilePath& subtitlePath,
                                                       const ArrayOfFileNameListEntry& subtitleFiles, bool subtitlesOn, int& audioIndex)
    : m_app(app),
      m_framework(framework),
      m_video(video),
      m_player(player),
      m_subtitleIndex(subtitleIndex),
      m_subtitlePath(subtitlePath),
      m_subtitleFiles(subtitleFiles),
      m_subtitlesOn(subtitlesOn),
      m_audioIndex(audioIndex),
      m_context(context) {}

UString MediaFileSubtitleAudioMenu::text(int id) const {
    UIResourceManager* resources = m_framework.resourceManager();
    return resources != nullptr ? resources->lookupString(id) : UString();
}

void MediaFileSubtitleAudioMenu::doMediaFileLanguageMenu(bool subMenus) {
    ArrayOfMediaPlayerStreamDetails streams;
    // Without a stream list no menu opens and the selection stays as it was.
    if (!m_player.getStreamsInCurrentFile(streams)) return;
    const Listing listing = list(streams, m_subtitleFiles, m_subtitleIndex, m_subtitlePath, [this](int id) { return text(id); });

    FileOperationsMenu menu(m_app, m_framework, m_context, MENU_LAYOUT);
    menu.setPositionSVGName(POSITION_LAYOUT);
    menu.setTitle(TEXT_LANGUAGE);
    // The main menu is given pointers to these two, so they have to live until doMenu() has
    // returned.
    FileOperationsMenu subtitles(m_app, m_framework, m_context, MENU_LAYOUT);
    FileOperationsMenu audio(m_app, m_framework, m_context, MENU_LAYOUT);
    auto fill = [&](FileOperationsMenu& sub, int title, const std::vector<Entry>& entries, int selected, const char* kind) {
        sub.setPositionSVGName(POSITION_LAYOUT);
        sub.setTitle(title);
        sub.setSubMenu(subMenus);
        for (const Entry& e : entries) {
            sub.appendSVGMenuItem(e.id, e.text, nullptr);
            trace_output(&s_tracer, 3, 1, 0, trace_string("%s entry %d \"%s\"\n", kind, e.id, e.text.charArray()));
        }
        sub.setSelectedItem(selected);
    };
    fill(subtitles, TEXT_SUBTITLE, listing.subtitles, listing.subtitleSelected, "subtitle");
    fill(audio, TEXT_AUDIO, listing.audio, m_audioIndex, "audio");
    menu.appendSVGMenuItem(SUBTITLE_ITEM, TEXT_SUBTITLE, &subtitles);
    menu.appendSVGMenuItem(AUDIO_ITEM, TEXT_AUDIO, &audio);
    const int r = menu.doMenu();
    trace_output(&s_tracer, 3, 1, 0, trace_string("chosen %d\n", r));
    choose(r, streams, m_subtitleFiles, m_video, m_player, m_subtitleIndex, m_subtitlePath, m_subtitlesOn, m_audioIndex);
}

// The bounds are counted again from the same arrays that list() was given. With S = 2 and F = 1,
// choice 2 is track index 1, choice 3 is files[0], and choice 5 is sound entry 5 - 2 - 1 - 1 = 1,
// the second one. A negative result changes nothing.
void MediaFileSubtitleAudioMenu::choose(int r, const ArrayOfMediaPlayerStreamDetails& streams, const ArrayOfFileNameListEntry& files,
                                        const IVRAFilePath& video, AVMediaPlayer& player, int& subtitleIndex, IVRAFilePath& subtitlePath,
                                        bool& subtitlesOn, int& audioIndex) {
    if (r < 0) return;
    int S = 0;
    for (const MediaPlayerStreamDetails& s : streams)
        if (int(s.type) == SUBTITLE) ++S;
    const int F = int(files.size());
    if (r == 0) {
        // The player switches its subtitle lines off; the media player is left as it is.
        subtitleIndex = -1;
        subtitlePath = IVRAFilePath();
        subtitlesOn = false;
    } else if (r <= S) {
        // A subtitle file in use is deselected with an empty path before the film's own track is
        // chosen. The stored path must still hold the old file at this point, as it is the sign
        // that one was in use.
        if (!subtitlePath.isEmpty()) player.selectExternalSubtitle(IVRAFilePath());
        subtitleIndex = r - 1;
        player.selectInternalSubtitle(video, r - 1);
        subtitlePath = IVRAFilePath();
        subtitlesOn = true;
    } else if (r <= S + F) {
        if (!subtitlePath.isEmpty()) player.selectExternalSubtitle(IVRAFilePath());
        subtitleIndex = -1;
        subtitlePath = files[size_t(r - S - 1)].path;
        player.selectExternalSubtitle(subtitlePath);
        subtitlesOn = true;
    } else {
        // The entry's own sound track, by its audio number: a Dolby Digital Plus track counts as
        // every other one does.
        const int entry = r - S - F - 1;
        int k = 0;
        // Two numbers are in play: audioIndex keeps the position among the sound tracks, which
        // marks the entry at the next run, while the media player gets the track's own number. If
        // no track has that position, neither changes.
        for (const MediaPlayerStreamDetails& s : streams) {
            if (!isAudio(int(s.type))) continue;
            if (k++ != entry) continue;
            audioIndex = entry;
            if (int(s.type) == SURROUND_AUDIO)
                player.setSurroundAudioIndex(video, s.number);
            else
                player.setAudioIndex(video, s.number);
            trace_output(&s_tracer, 3, 1, 0, trace_string("audio entry %d: track %d of kind %d\n", entry, int(s.number), int(s.type)));
            break;
        }
    }
}
