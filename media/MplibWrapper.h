// MplibWrapper: the tag texts and duration of one audio file at a time for the media file reader.
// It reads the file's tags once, on first use, and answers each text as a new UTF-8 byte array
// (new[]; the caller deletes it) converted from the frame's encoding, the 8-bit texts through
// the given ISO/IEC 8859 part. The version 1 tag is asked before the version 2 tag.
#ifndef MEDIA_MPLIBWRAPPER_H
#define MEDIA_MPLIBWRAPPER_H

struct id3_tag_list;

class MplibWrapper {
public:
    MplibWrapper() : m_path(nullptr), m_tags(nullptr), m_read(false) {}
    ~MplibWrapper();

    // Remembers the path (not copied: it must stay valid while it is used) and frees the tags of
    // the previous file.
    void setAudioFile(const char* path);

    char* artist(int characterTable);
    char* title(int characterTable);
    char* album(int characterTable);
    char* genre(int characterTable);
    char* year(int characterTable);
    char* track(int characterTable);
    // Seconds from the first MPEG audio frame; 0 when none is found.
    unsigned duration();

    // The text bytes of encoding 0 to 3 as UTF-8 (new[]), 8-bit text through part characterTable;
    // null when nothing is left.
    static char* toUtf8(int encoding, const char* text, unsigned length, int characterTable);

private:
    MplibWrapper(const MplibWrapper&) = delete;
    MplibWrapper& operator=(const MplibWrapper&) = delete;

    char* text(int kind, int characterTable);
    void readTags();

    const char* m_path;
    id3_tag_list* m_tags;
    bool m_read;
};

#endif
