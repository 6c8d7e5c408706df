// mplib: the ID3 tags (version 1, and version 2.3 or 2.4) and the first MPEG audio frame header
// of an MP3 file, as plain records behind a flat function interface. Errors are reported through
// errno (MP_E* below); allocations go through mplib_xmalloc and are freed with the mp_free_
// functions. Writing and deleting tags in files are not offered (those functions report failure).
//
// All sizes read from a file are checked before they are used: a version 2 tag larger than the
// file is refused before anything is allocated, every frame must fit in what is left of the tag,
// every field ends inside its frame, and an MPEG header with a reserved layer, a reserved
// sampling frequency or a free-format bit rate is no header.
#ifndef MEDIA_MPLIB_H
#define MEDIA_MPLIB_H

#include "porting/system/zaz_filesystem.h"

#include <cstddef>
#include <cstdint>

// Content kinds.
enum {
    MP_ARTIST = 1,
    MP_TITLE = 2,
    MP_ALBUM = 3,
    MP_GENRE = 4,
    MP_COMMENT = 5,
    MP_YEAR = 6,
    MP_TRACK = 7,
    MP_PICTURE = 8
};

// errno values.
enum { MP_EERROR = 1, MP_EFNF = 2, MP_EFCOMPR = 3, MP_EFENCR = 4, MP_EVERSION = 6 };

// Text encodings of version 2 frames.
enum { MP_ISO_8859_1 = 0, MP_UTF16 = 1, MP_UTF16BE = 2, MP_UTF8 = 3 };

enum { MP_GENRE_COUNT = 148 };

struct id3v1_tag {
    char* title;
    char* artist;
    char* album;
    char* year;
    char* comment;
    unsigned char track;  // 0 none
    unsigned char genre;  // 255 none
};

struct id3v2_extended_header {
    uint32_t size;
    int no_flag_bytes;
    bool is_update;
    bool crc_data_present;
    bool restrictions;
    int crc_data_length;
    char crc_data[5];
    int restrictions_data_length;
    char restrictions_data[1];
};

struct id3v2_header {
    int version_minor;  // the major version: 3 or 4 (others are not parsed)
    int version_revision;
    unsigned char flags;
    bool unsyncronization;
    bool has_extended_header;
    bool is_experimental;
    bool has_footer;
    long total_tag_size;
    id3v2_extended_header* extended_header;
};

struct id3v2_frame {
    char frame_id[5];
    unsigned char status_flag;
    unsigned char format_flag;
    char* data;
    uint32_t data_size;
};

struct id3v2_frame_list {
    id3v2_frame* data;
    id3v2_frame_list* next;
    id3v2_frame_list* start;
};

struct id3v2_tag {
    id3v2_header* header;
    id3v2_frame_list* frame;
};

struct id3_tag {
    int version;  // 1, 2, or -1 for a version 2 tag of another major version
    void* tag;    // id3v1_tag* or id3v2_tag*
};

struct id3_tag_list {
    id3_tag* tag;
    id3_tag_list* next;
    id3_tag_list* first;
};

struct id3_content {
    bool compressed;
    bool encrypted;
    char* data;
    uint32_t length;
};

struct id3_text_content {
    int encoding;
    char* text;       // NUL-terminated (two NULs after UTF-16 text)
    uint32_t length;  // bytes of text before the terminator
};

struct id3_comment_content {
    int encoding;
    char* language;     // three characters and a NUL
    char* short_descr;  // or null
    char* text;
    uint32_t text_length;
};

struct id3_image_content {
    int encoding;
    char* mime_type;  // or null
    unsigned char picture_type;
    char* description;  // or null
    char* data;
    uint32_t length;
};

struct mpeg_header {
    unsigned int syncword;
    unsigned int version;  // 1 MPEG-1, 0 MPEG-2
    unsigned int layer;    // as coded: 1 layer III, 2 layer II, 3 layer I
    unsigned int protbit;
    unsigned int bitrate;  // index
    unsigned int samplingfreq;  // index
    unsigned int padbit;
    unsigned int privbit;
    unsigned int mode;
    unsigned int mode_ext;
    unsigned int copyright;
    unsigned int originalhome;
    unsigned int emphasis;
    unsigned int frames;    // from a VBR header, 0 when none
    unsigned int duration;  // seconds
};

// Where the tag reader reads from: read returns the count, 0 at the end, -1 on an error; seek
// takes whence 0 start, 1 current, 2 end and returns the new position or -1.
struct mp_source {
    long (*read)(void* context, void* buffer, size_t size);
    int64_t (*seek)(void* context, int64_t offset, int whence);
    void* context;
};

// A source over a byte block (the block stays the caller's).
struct mp_memory_source {
    const unsigned char* bytes;
    size_t length;
    size_t position;
};
mp_source mp_source_from_memory(mp_memory_source& memory);
mp_source mp_source_from_fd(ZAZ_FsHandle& handle);

// Allocation.
void* mplib_xmalloc(size_t size);
void* mplib_xmallocd(size_t size, const char* description);
void* mplib_xmalloc0(size_t size);
void* mplib_xmallocd0(size_t size, const char* description);
void* mplib_xrealloc(void* pointer, size_t size);
void mplib_xfree(void* pointer);

// Reading tags.
id3_tag_list* mp_get_tag_list_from_file(const char* path);
id3_tag_list* mp_get_tag_list_from_fd(ZAZ_FsHandle handle);
id3_tag_list* mp_get_tag_list_from_source(const mp_source& source);

id3_content* mp_get_content(const id3_tag* tag, int kind);
id3_content* mp_get_content_at_pos(const id3_tag* tag, int kind, int position);
id3_content* mp_get_content_custom(const id3_tag* tag, const char* frameId);
id3_content* mp_get_content_custom_at_pos(const id3_tag* tag, const char* frameId, int position);

id3_text_content* mp_parse_text(const id3_content* content);
id3_text_content* mp_parse_artist(const id3_content* content);
id3_text_content* mp_parse_title(const id3_content* content);
id3_text_content* mp_parse_album(const id3_content* content);
id3_text_content* mp_parse_genre(const id3_content* content);
id3_text_content* mp_parse_year(const id3_content* content);
id3_text_content* mp_parse_track(const id3_content* content);
id3_comment_content* mp_parse_comment(const id3_content* content);
id3_image_content* mp_parse_image(const id3_content* content);

id3_content* mp_assemble_text_content(const char* text, int encoding);
id3_content* mp_assemble_artist_content(const char* text, int encoding);
id3_content* mp_assemble_title_content(const char* text, int encoding);
id3_content* mp_assemble_album_content(const char* text, int encoding);
id3_content* mp_assemble_genre_content(const char* text, int encoding);
id3_content* mp_assemble_year_content(const char* text, int encoding);
id3_content* mp_assemble_comment_content(const char* text, const char* description, int encoding, const char* language);

// MPEG audio.
mpeg_header* mp_get_first_mpeg_header_from_file(const char* path);
mpeg_header* mp_get_first_mpeg_header_from_fd(ZAZ_FsHandle handle, int64_t fileSize);
mpeg_header* mp_get_first_mpeg_header_from_source(const mp_source& source, int64_t fileSize);
// Decodes four header bytes; false for no sync word, a reserved layer, a reserved frequency or a
// bit rate of free format or index 15.
bool mp_decode_mpeg_header(const unsigned char bytes[4], mpeg_header* header);
int mp_get_bitrate(const mpeg_header* header);
int mp_calculate_frame_size(const mpeg_header* header);
int mp_calculate_frame_duration_ms(const mpeg_header* header);
int mp_get_frequency(const mpeg_header* header);
int mp_get_samples_per_frame(const mpeg_header* header);
const char* mp_get_str_version(const mpeg_header* header);
const char* mp_get_str_layer(const mpeg_header* header);
char* mp_get_str_bitrate(const mpeg_header* header);
const char* mp_get_str_samplingfreq(const mpeg_header* header);
const char* mp_get_str_mode(const mpeg_header* header);

// The ID3v1 genre name of an index below 148, else null.
const char* mp_genre_name(unsigned index);

// Freeing (each ignores null).
void mp_free_list(id3_tag_list* list);
void mp_free_tag(id3_tag* tag);
void mp_free_content(id3_content* content);
void mp_free_text_content(id3_text_content* content);
void mp_free_comment_content(id3_comment_content* content);
void mp_free_image_content(id3_image_content* content);

// Not offered: each does nothing and answers 1 (mp_del_tags_by_ver_from_fd: 6 for a version
// other than 1 and 2).
int mp_write_to_file(const id3_tag_list* list, const char* path);
int mp_write_to_fd(const id3_tag_list* list, ZAZ_FsHandle handle);
int mp_del_tags_from_file(const char* path);
int mp_del_tags_from_fd(ZAZ_FsHandle handle);
int mp_del_tags_by_ver_from_file(const char* path, int version);
int mp_del_tags_by_ver_from_fd(ZAZ_FsHandle handle, int version);

#endif
