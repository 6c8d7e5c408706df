// PlayList: the files of one kind of the folder being browsed, in folder order, which the media
// browser plays through: music (Mp3PlayList, kind 6) and the picture slide show (JpegPlayList,
// kind 5). The list shares the folder's contents, so it goes on after the user has browsed
// elsewhere; a file marked not playable there is skipped by next and previous.
//
// Next and previous step in folder order, or around a shuffled ring (built once per create) from
// the shuffle beginning; without wrap they stop where the order began, with wrap each entry is
// tried once in ring order, the current one last. Indexes out of range give -1 or empty answers;
// nothing fails. UI thread only.
#ifndef APP_MEDIABROWSER_PLAYLIST_H
#define APP_MEDIABROWSER_PLAYLIST_H

#include "app/mediabrowser/MBAnyFolderContents.h"

#include <vector>

class MBFolderNavigator;

struct PlayListEntry {
    int32_t next;
    int32_t previous;
    int32_t folderIndex;
};
typedef std::vector<PlayListEntry> ArrayOfPlayListEntry;

class PlayList {
public:
    explicit PlayList(MediaFileTypes kind) : m_kind(kind) {}
    virtual ~PlayList() {}

    // Fills the list from the navigator's current folder: every entry of the list's kind for
    // onlyIndex 0 (the parent entry's index), else only the entry onlyIndex. The flags keep their
    // values; the playing index becomes -1.
    void create(MBFolderNavigator* navigator, int onlyIndex);
    // The same from a folder's contents and its paths.
    void create(const CountedPointerOfMBAnyFolderContents& contents, const IVRAFilePath& osPath, const UString& displayPath, int onlyIndex);
    int size() const { return static_cast<int>(m_entries.list.size()); }

    MediaFileTypes getMediaFileType() const { return m_kind; }
    const IVRAFilePath& getPlayListOsPath() const { return m_osPath; }
    const UString& getPlayListPathForDisplay() const { return m_displayPath; }

    bool isShuffleSet() const { return m_shuffle; }
    void setShuffleProperly(bool on);
    bool isLoopSet() const { return m_loop; }
    void setLoop(bool on) { m_loop = on; }
    bool getPlayAll() const { return m_playAll; }
    void setPlayAll(bool on) { m_playAll = on; }

    int getPlayingFile() const;
    void setPlayingFile(int p);
    void setPlayingFileByOsName(const IVRAFilePath& path);
    int getIndexOfFirstFile() const { return m_shuffle ? m_shuffleBeginning : 0; }
    void setShuffleBeginningIndex() { m_shuffleBeginning = m_playing; }
    int getShuffleBeginning() const { return m_shuffleBeginning; }

    int getNext() { return getNextInternal(m_loop); }
    int getNextWithLoop() { return getNextInternal(true); }
    int getPrevious() { return getPreviousInternal(m_loop); }
    int getPreviousWithLoop() { return getPreviousInternal(true); }

    UString getFileName(int p);
    bool isFilePlayable(int p);
    void setFilePlayable(int p, bool playable);
    bool isFileOnLocalDisk(int p);
    IVRAFilePath getOSFilePath(int p);
    IVRADlnaMediaObjectPtr getDlnaMediaObject(int p);

    int folderIndexToPlaylistIndex(int f);
    int playlistIndexToFolderIndex(int p) const;
    // After the deletion of the folder's entry f (play-list index p, or -1 when not in the list).
    void updateAfterDelete(int p, int f);
    void randomizeShuffledList();

    // The shuffled ring (for tests).
    const ArrayOfPlayListEntry& entries() const { return m_entries.list; }

private:
    bool valid(int p) const { return p >= 0 && p < size(); }
    int getNextInternal(bool wrap);
    int getPreviousInternal(bool wrap);

    MediaFileTypes m_kind;
    IVRAFilePath m_osPath;
    UString m_displayPath;
    struct Entries {
        ArrayOfPlayListEntry list;
        CountedPointerOfMBAnyFolderContents contents;
    } m_entries;
    int32_t m_playing = -1;
    int32_t m_shuffleBeginning = -1;
    bool m_shuffle = false;
    bool m_loop = false;
    bool m_playAll = true;
};

class JpegPlayList : public PlayList {
public:
    JpegPlayList() : PlayList(MB_PICTURE) {}
};

class Mp3PlayList : public PlayList {
public:
    Mp3PlayList() : PlayList(MB_AUDIO) {}
};

#endif
