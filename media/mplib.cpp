// The tag half of mplib: reading ID3v1 and ID3v2.3/2.4 tags from a source, their contents, the
// parsing of text, comment and picture frames, and the assembling of contents.
#include "media/mplib.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The position in this table is the genre byte of a version 1 tag, so entries must keep their
// order: index 9 is "Metal" and index 17 is "Rock".
const char* const kGenres[MP_GENRE_COUNT] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
    "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
    "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    "Duet", "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover",
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime", "JPop", "Synthpop"};

// Indexed by the content kind, so the order must follow the MP_ constants. mp_get_content_at_pos
// checks that the kind lies between MP_ARTIST and MP_PICTURE before it looks here.
const char* const kFrameIds[] = {nullptr, "TPE1", "TIT2", "TALB", "TCON", "COMM", "TYER", "TRCK", "APIC"};

// ---- Sources ----

long memoryRead(void* context, void* buffer, size_t size) {
    mp_memory_source* memory = static_cast<mp_memory_source*>(context);
    // memorySeek lets the position go beyond the end. Testing it first keeps the unsigned
    // subtraction from wrapping, and such a read gives 0 bytes, which readFully treats as failure.
    size_t left = memory->position < memory->length ? memory->length - memory->position : 0;
    size_t n = size < left ? size : left;
    if (n > 0) std::memcpy(buffer, memory->bytes + memory->position, n);
    memory->position += n;
    return long(n);
}

int64_t memorySeek(void* context, int64_t offset, int whence) {
    mp_memory_source* memory = static_cast<mp_memory_source*>(context);
    // An unknown whence gives -1 and is refused by the next test together with targets before the
    // start. In a buffer of 100 bytes, -128 from the end gives -28 and fails, which is how readV1
    // learns that there is no room for its tag.
    int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(memory->position) : whence == 2 ? int64_t(memory->length) : -1;
    if (base < 0 || base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    memory->position = size_t(base + offset);
    return int64_t(memory->position);
}

long fdRead(void* context, void* buffer, size_t size) {
    ZAZ_FsHandle handle = *static_cast<ZAZ_FsHandle*>(context);
    uint32_t count = 0;
    ZAZ_FsError result = ZAZ_FsRead(handle, buffer, uint32_t(size), &count);
    if (result == ZAZ_FS_OK) return long(count);
    // The end of the file is not an error here. The count may be smaller than asked for, or 0, and
    // readFully decides what a short read means.
    if (result == ZAZ_FS_END_OF_FILE) return long(count);
    errno = EIO;
    return -1;
}

int64_t fdSeek(void* context, int64_t offset, int whence) {
    ZAZ_FsHandle handle = *static_cast<ZAZ_FsHandle*>(context);
    ZAZ_FsSeekMode mode;
    switch (whence) {
    case 0: mode = ZAZ_FS_SEEK_START; break;
    case 1: mode = ZAZ_FS_SEEK_CURRENT; break;
    case 2: mode = ZAZ_FS_SEEK_END; break;
    default: errno = EINVAL; return -1;
    }
    // A negative offset is split into two 32-bit halves in two's complement: -128 becomes high
    // 0xFFFFFFFF and low 0xFFFFFF80.
    uint64_t value = uint64_t(offset);
    if (ZAZ_FsSeek(handle, uint32_t(value >> 32), uint32_t(value), mode) != ZAZ_FS_OK) {
        errno = EINVAL;
        return -1;
    }
    // The callers expect the new absolute position, as readV2 does when it seeks to the end for
    // the file size, so it is asked for after the move.
    uint32_t high = 0, low = 0;
    if (ZAZ_FsReadTell(handle, &high, &low) != ZAZ_FS_OK) return 0;
    return int64_t((uint64_t(high) << 32) | low);
}

// Reads exactly size bytes; false otherwise.
bool readFully(const mp_source& source, void* buffer, size_t size) {
    size_t done = 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (done < size) {
        // A source may deliver fewer bytes than asked for, so reading goes on until the block is
        // full. A result of 0 or less ends it, and the bytes already stored are then of no use to
        // the caller.
        long n = source.read(source.context, out + done, size - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Copies the bytes and adds two zero bytes, so that the result is terminated for one-byte and for
// two-byte encodings alike. The caller owns the copy and frees it with mplib_xfree.
char* copyText(const char* bytes, size_t length) {
    char* text = static_cast<char*>(mplib_xmalloc(length + 2));
    if (text == nullptr) return nullptr;
    if (length > 0) std::memcpy(text, bytes, length);
    text[length] = 0;
    text[length + 1] = 0;
    return text;
}

// The bytes of a terminated field of the encoding from start (at most length bytes): its length,
// and in *next the offset after its terminator; -1 when no terminator lies inside.
long fieldLength(const char* bytes, size_t length, int encoding, size_t* next) {
    // Two-byte text is scanned in whole units, because zeros from neighbouring units are no
    // terminator. In 41 00 00 01 00 00 the zeros at offsets 1 and 2 are passed over; the
    // terminator is found at 4, and *next becomes 6.
    if (encoding == MP_UTF16 || encoding == MP_UTF16BE) {
        for (size_t i = 0; i + 1 < length; i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0) {
                *next = i + 2;
                return long(i);
            }
        }
        return -1;
    }
    // In the other encodings a single zero byte ends the field: "abc" and its zero give length 3
    // and *next 4.
    const void* zero = std::memchr(bytes, 0, length);
    if (zero == nullptr) return -1;
    size_t i = size_t(static_cast<const char*>(zero) - bytes);
    *next = i + 1;
    return long(i);
}

// The bytes of an unterminated last field: up to its first terminator, or all of it.
size_t textLength(const char* bytes, size_t length, int encoding) {
    size_t next = 0;
    long n = fieldLength(bytes, length, encoding, &next);
    if (n >= 0) return size_t(n);
    // An odd last byte cannot be a whole unit and is dropped, so 7 bytes count as 6.
    if (encoding == MP_UTF16 || encoding == MP_UTF16BE) return length & ~size_t(1);
    return length;
}

// Turns the first byte of a frame into an encoding. The cast to unsigned matters: a byte of 0xFF
// must count as 255 and fall back to MP_ISO_8859_1, not pass the test as -1. The data must hold at
// least one byte, which parsable checks for the callers.
int encodingOf(const char* data) {
    unsigned char e = static_cast<unsigned char>(data[0]);
    return e <= 3 ? int(e) : MP_ISO_8859_1;
}

// ---- Version 1 ----

// A field of the tag: absent when it starts with 0 or its text holds only spaces in its first
// checked bytes.
char* v1Field(const char* bytes, size_t size, size_t checked) {
    if (bytes[0] == 0) return nullptr;
    bool spaces = true;
    // The check stops at the first zero, so spaces followed by zero padding count as absent too.
    for (size_t i = 0; i < checked && bytes[i] != 0; ++i) {
        if (bytes[i] != ' ') {
            spaces = false;
            break;
        }
    }
    if (spaces) return nullptr;
    // The whole field is copied, with padding and trailing spaces. A field that fills all its
    // bytes has no zero of its own and relies on the ones that copyText adds.
    return copyText(bytes, size);
}

id3v1_tag* readV1(const mp_source& source) {
    // A version 1 tag is the last 128 bytes of the source and begins with "TAG". A source that is
    // too short fails at the seek.
    if (source.seek(source.context, -128, 2) < 0) return nullptr;
    char block[128];
    if (!readFully(source, block, 3) || std::memcmp(block, "TAG", 3) != 0) return nullptr;
    if (!readFully(source, block + 3, 125)) return nullptr;
    id3v1_tag* tag = static_cast<id3v1_tag*>(mplib_xmalloc0(sizeof(id3v1_tag)));
    if (tag == nullptr) return nullptr;
    // The fields follow each other without gaps: 3 bytes of mark, three texts of 30, a year of 4,
    // a comment of 30 and the genre, which makes 128. A null from v1Field leaves the field absent
    // and does not fail the tag.
    tag->title = v1Field(block + 3, 30, 30);
    tag->artist = v1Field(block + 33, 30, 30);
    tag->album = v1Field(block + 63, 30, 30);
    tag->year = v1Field(block + 93, 4, 4);
    const char* comment = block + 97;
    // A zero at comment byte 28 followed by a non-zero byte 29 means that the last byte is a track
    // number and the comment has 28 bytes. Otherwise the comment may use all 30, and a track of 0
    // stands for none.
    if (comment[28] == 0 && comment[29] != 0) {
        tag->track = static_cast<unsigned char>(comment[29]);
        tag->comment = v1Field(comment, 28, 28);
    } else {
        tag->track = 0;
        tag->comment = v1Field(comment, 30, 28);
    }
    tag->genre = static_cast<unsigned char>(block[127]);
    return tag;
}

// Frees the tag with the texts it owns. Absent fields are null, which mplib_xfree accepts.
void freeV1(id3v1_tag* tag) {
    if (tag == nullptr) return;
    mplib_xfree(tag->title);
    mplib_xfree(tag->artist);
    mplib_xfree(tag->album);
    mplib_xfree(tag->year);
    mplib_xfree(tag->comment);
    mplib_xfree(tag);
}

// ---- Version 2 ----

uint32_t synchsafe(const unsigned char* b) { return (uint32_t(b[0] & 0x7F) << 21) | (uint32_t(b[1] & 0x7F) << 14) | (uint32_t(b[2] & 0x7F) << 7) | (b[3] & 0x7F); }

// Uses all eight bits of each byte, unlike synchsafe: 00 00 02 01 gives 513 here and 257 there.
// Picking the wrong one for a frame size would put every following frame at a wrong offset.
uint32_t bigEndian(const unsigned char* b) { return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]; }

void freeFrames(id3v2_frame_list* list) {
    while (list != nullptr) {
        // The successor is fetched before the node is freed. The start pointers in the nodes own
        // nothing and are left alone.
        id3v2_frame_list* next = list->next;
        if (list->data != nullptr) {
            mplib_xfree(list->data->data);
            mplib_xfree(list->data);
        }
        mplib_xfree(list);
        list = next;
    }
}

void freeV2(id3v2_tag* tag) {
    if (tag == nullptr) return;
    // The extended header hangs on the header, so it has to go first. Members that were never
    // filled are null from the zeroed allocation, so a partly built tag can be passed here as
    // well.
    if (tag->header != nullptr) mplib_xfree(tag->header->extended_header);
    mplib_xfree(tag->header);
    freeFrames(tag->frame);
    mplib_xfree(tag);
}

// Reads the extended header in the version 2.4 layout; false for a wrong length.
bool readExtendedHeader(const mp_source& source, id3v2_extended_header* ext, long& position, long end) {
    unsigned char b[6];
    // position must advance by exactly the bytes taken from the source, since readV2 goes on from
    // it to decide how many bytes are left for frames. Each step is checked against end before
    // reading.
    if (position + 5 > end || !readFully(source, b, 5)) return false;
    ext->size = synchsafe(b);
    // A count of 0 is taken as 1, so at least one flag byte is read in either case.
    ext->no_flag_bytes = b[4] == 0 ? 1 : b[4];
    position += 5;
    if (position + ext->no_flag_bytes > end) return false;
    unsigned char first = 0;
    for (int i = 0; i < ext->no_flag_bytes; ++i) {
        unsigned char flag;
        if (!readFully(source, &flag, 1)) return false;
        // Further flag bytes are read to keep the source in step, but the first one alone decides
        // which parts follow.
        if (i == 0) first = flag;
    }
    position += ext->no_flag_bytes;
    ext->is_update = (first & 0x40) != 0;
    ext->crc_data_present = (first & 0x20) != 0;
    ext->restrictions = (first & 0x10) != 0;
    // The parts follow in the order of their flags. Each starts with a length byte: for an update
    // it is read and passed over, while the checksum must announce 5 bytes and the restrictions 1.
    if (ext->is_update) {
        if (position + 1 > end || !readFully(source, b, 1)) return false;
        position += 1;
    }
    if (ext->crc_data_present) {
        if (position + 6 > end || !readFully(source, b, 1) || b[0] != 5) return false;
        ext->crc_data_length = 5;
        if (!readFully(source, ext->crc_data, 5)) return false;
        position += 6;
    }
    if (ext->restrictions) {
        if (position + 2 > end || !readFully(source, b, 1) || b[0] != 1) return false;
        ext->restrictions_data_length = 1;
        if (!readFully(source, ext->restrictions_data, 1)) return false;
        position += 2;
    }
    return true;
}

bool validFrameId(const unsigned char* id) {
    for (int i = 0; i < 4; ++i) {
        // isalnum needs a value in the range of unsigned char, which the parameter's type ensures.
        // A failed check makes readV2 stop, since the bytes there are not a frame header.
        if (!std::isalnum(id[i])) return false;
    }
    return true;
}

id3v2_tag* readV2(const mp_source& source) {
    // Seeking to the end yields the file size, against which the tag's claimed size is checked.
    // The second seek goes back to the start, where the tag must lie.
    int64_t fileSize = source.seek(source.context, 0, 2);
    if (fileSize < 0 || source.seek(source.context, 0, 0) < 0) return nullptr;
    unsigned char b[10];
    if (!readFully(source, b, 10) || std::memcmp(b, "ID3", 3) != 0) return nullptr;
    // The stored size leaves out the 10 header bytes. Size bytes 00 00 02 01 mean 257, so the tag
    // ends at offset 267; a footer adds 10 more, giving a total of 277. Frames are bounded by
    // size, not by total, so the footer is not taken for one.
    long size = long(synchsafe(b + 6)) + 10;
    bool footer = (b[5] & 0x10) != 0;
    long total = size + (footer ? 10 : 0);
    // A tag that claims more than the file holds is refused before anything is allocated for it.
    if (total > fileSize) return nullptr;
    id3v2_tag* tag = static_cast<id3v2_tag*>(mplib_xmalloc0(sizeof(id3v2_tag)));
    if (tag == nullptr) return nullptr;
    id3v2_header* header = static_cast<id3v2_header*>(mplib_xmalloc0(sizeof(id3v2_header)));
    if (header == nullptr) {
        mplib_xfree(tag);
        return nullptr;
    }
    tag->header = header;
    header->version_minor = b[3];
    header->version_revision = b[4];
    header->flags = b[5];
    header->unsyncronization = (b[5] & 0x80) != 0;
    header->has_extended_header = (b[5] & 0x40) != 0;
    header->is_experimental = (b[5] & 0x20) != 0;
    header->has_footer = footer;
    header->total_tag_size = total;
    // For other versions the tag is returned with its header and no frames.
    // mp_get_tag_list_from_source then lists it under version -1, and a request for content ends
    // in MP_EVERSION.
    if (header->version_minor != 3 && header->version_minor != 4) return tag;
    long position = 10;
    if (header->has_extended_header) {
        header->extended_header = static_cast<id3v2_extended_header*>(mplib_xmalloc0(sizeof(id3v2_extended_header)));
        // freeV2 releases the extended header too, because it is already attached to the header at
        // this point.
        if (header->extended_header == nullptr || !readExtendedHeader(source, header->extended_header, position, size)) {
            freeV2(tag);
            return nullptr;
        }
    }
    id3v2_frame_list* first = nullptr;
    id3v2_frame_list* last = nullptr;
    // Each frame, header and data, must fit in what is left of the tag.
    while (position + 10 <= size) {
        unsigned char h[10];
        if (!readFully(source, h, 10)) break;
        // Four zero bytes in place of an identifier mark the padding after the last frame.
        if (h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 0) break;
        if (!validFrameId(h)) break;
        // Version 2.4 stores the frame size with seven bits to a byte, version 2.3 as a plain
        // 32-bit number.
        uint32_t dataSize = header->version_minor == 4 ? synchsafe(h + 4) : bigEndian(h + 4);
        // The loop condition keeps the right side from going negative. With size 267 and position
        // 10, a first frame may carry up to 247 bytes; one of exactly 247 moves position to 267
        // and ends the loop.
        if (uint64_t(dataSize) > uint64_t(size - position - 10)) break;
        id3v2_frame* frame = static_cast<id3v2_frame*>(mplib_xmalloc0(sizeof(id3v2_frame)));
        id3v2_frame_list* node = static_cast<id3v2_frame_list*>(mplib_xmalloc0(sizeof(id3v2_frame_list)));
        // At least one byte is requested, because malloc may answer a request for 0 with null,
        // which would look like a failure.
        char* data = static_cast<char*>(mplib_xmalloc(dataSize > 0 ? dataSize : 1));
        // The three blocks are not linked to the list yet, so they are freed here. The frames read
        // before stay in the tag, which is still returned.
        if (frame == nullptr || node == nullptr || data == nullptr || !readFully(source, data, dataSize)) {
            mplib_xfree(frame);
            mplib_xfree(node);
            mplib_xfree(data);
            break;
        }
        std::memcpy(frame->frame_id, h, 4);
        frame->frame_id[4] = 0;
        frame->status_flag = h[8];
        frame->format_flag = h[9];
        frame->data = data;
        frame->data_size = dataSize;
        node->data = frame;
        if (first == nullptr) first = node;
        else last->next = node;
        // Every node points to the first one, which points to itself.
        node->start = first;
        last = node;
        position += 10 + long(dataSize);
    }
    tag->frame = first;
    return tag;
}

// Makes a content with its own copy of the bytes, so it stays usable after the tag is freed. With
// length 0 the data pointer is still non-null and parsable refuses the content by its length.
id3_content* newContent(const char* data, uint32_t length) {
    id3_content* content = static_cast<id3_content*>(mplib_xmalloc0(sizeof(id3_content)));
    if (content == nullptr) return nullptr;
    content->data = static_cast<char*>(mplib_xmalloc(length > 0 ? length : 1));
    if (content->data == nullptr) {
        mplib_xfree(content);
        return nullptr;
    }
    if (length > 0) std::memcpy(content->data, data, length);
    content->length = length;
    return content;
}

// Builds the content from a version 1 field in the layout of a version 2 frame, so that the same
// mp_parse_ functions serve both. The title "Abc" becomes four bytes, the encoding and the text. A
// field occurs once at most, so positions other than 0 are not found.
id3_content* v1Content(const id3v1_tag* tag, int kind, int position) {
    if (position != 0) {
        errno = MP_EFNF;
        return nullptr;
    }
    const char* text = nullptr;
    char number[8];
    switch (kind) {
    case MP_ARTIST: text = tag->artist; break;
    case MP_TITLE: text = tag->title; break;
    case MP_ALBUM: text = tag->album; break;
    case MP_YEAR: text = tag->year; break;
    // A genre byte without a name in the table counts as not found.
    case MP_GENRE: text = tag->genre < MP_GENRE_COUNT ? kGenres[tag->genre] : nullptr; break;
    case MP_TRACK:
        if (tag->track != 0) {
            // The track came from one byte, so at most three digits and the terminator are
            // written. The local buffer may be used as text because the assembling call copies it
            // before this function returns.
            std::snprintf(number, sizeof number, "%u", unsigned(tag->track));
            text = number;
        }
        break;
    case MP_COMMENT:
        // A comment needs the longer layout with language and description, so it does not go
        // through the common text path below.
        if (tag->comment != nullptr) return mp_assemble_comment_content(tag->comment, nullptr, MP_ISO_8859_1, "XXX");
        break;
    default: break;
    }
    if (text == nullptr) {
        errno = MP_EFNF;
        return nullptr;
    }
    return mp_assemble_text_content(text, MP_ISO_8859_1);
}

id3_content* v2Content(const id3v2_tag* tag, const char* frameId, int position) {
    int seen = 0;
    for (const id3v2_frame_list* node = tag->frame; node != nullptr; node = node->next) {
        const id3v2_frame* frame = node->data;
        if (std::strncmp(frame->frame_id, frameId, 4) != 0) continue;
        // position counts the frames with this identifier, not all frames: in COMM, TIT2, COMM,
        // position 1 of "COMM" is the third node.
        if (seen++ != position) continue;
        id3_content* content = newContent(frame->data, frame->data_size);
        if (content == nullptr) return nullptr;
        // The two flags travel with the copy, since parsable sees the content and not the frame.
        // Fetching such a frame works; parsing it is what gets refused.
        content->compressed = (frame->format_flag & 0x08) != 0;
        content->encrypted = (frame->format_flag & 0x04) != 0;
        return content;
    }
    errno = MP_EFNF;
    return nullptr;
}

// Checks a content before parsing; false (errno set) when it cannot be parsed.
bool parsable(const id3_content* content) {
    // The parsers read the encoding byte and subtract 1 from the length without a further test, so
    // an empty content must be stopped here.
    if (content == nullptr || content->data == nullptr || content->length == 0) {
        errno = MP_EERROR;
        return false;
    }
    if (content->compressed) {
        errno = MP_EFCOMPR;
        return false;
    }
    if (content->encrypted) {
        errno = MP_EFENCR;
        return false;
    }
    return true;
}

}  // namespace

// ---- Allocation ----

void* mplib_xmalloc(size_t size) {
    void* p = std::malloc(size);
    // The message does not end the program: null is still returned, and callers have to check for
    // it.
    if (p == nullptr) std::fprintf(stderr, "mplib: Memory exhausted: Could not allocate %d bytes\n", int(size));
    return p;
}

// The second argument is ignored.
void* mplib_xmallocd(size_t size, const char*) { return mplib_xmalloc(size); }

void* mplib_xmalloc0(size_t size) {
    void* p = mplib_xmalloc(size);
    if (p != nullptr) std::memset(p, 0, size);
    return p;
}

void* mplib_xmallocd0(size_t size, const char*) { return mplib_xmalloc0(size); }

void* mplib_xrealloc(void* pointer, size_t size) {
    void* p = std::realloc(pointer, size);
    // On failure the old block stays allocated and still belongs to the caller. A null for size 0
    // is not reported as an error.
    if (p == nullptr && size > 0) std::fprintf(stderr, "mplib: Memory exhausted: Could not allocate %d bytes\n", int(size));
    return p;
}

void mplib_xfree(void* pointer) {
    if (pointer != nullptr) std::free(pointer);
}

// ---- Sources ----

mp_source mp_source_from_memory(mp_memory_source& memory) { return mp_source{memoryRead, memorySeek, &memory}; }

// The source keeps the address of the handle, not a copy, so the handle variable must outlive the
// source.
mp_source mp_source_from_fd(ZAZ_FsHandle& handle) { return mp_source{fdRead, fdSeek, &handle}; }

const char* mp_genre_name(unsigned index) { return index < MP_GENRE_COUNT ? kGenres[index] : nullptr; }

// ---- Reading ----

id3_tag_list* mp_get_tag_list_from_source(const mp_source& source) {
    // Both readers set their own position in the source, so neither depends on where the other
    // stopped. When both kinds of tag exist, version 1 comes first in the list.
    id3v1_tag* v1 = readV1(source);
    id3v2_tag* v2 = readV2(source);
    if (v1 == nullptr && v2 == nullptr) return nullptr;
    id3_tag_list* head = nullptr;
    id3_tag_list* last = nullptr;
    auto add = [&](int version, void* record) {
        id3_tag_list* node = static_cast<id3_tag_list*>(mplib_xmalloc0(sizeof(id3_tag_list)));
        id3_tag* tag = static_cast<id3_tag*>(mplib_xmalloc0(sizeof(id3_tag)));
        // On failure just the new node and tag are freed. The record stays with the caller, which
        // frees it with the function for its kind.
        if (node == nullptr || tag == nullptr) {
            mplib_xfree(node);
            mplib_xfree(tag);
            return false;
        }
        tag->version = version;
        tag->tag = record;
        node->tag = tag;
        if (head == nullptr) head = node;
        else last->next = node;
        node->first = head;
        last = node;
        return true;
    };
    if (v1 != nullptr && !add(1, v1)) freeV1(v1);
    if (v2 != nullptr) {
        // The list calls both 2.3 and 2.4 version 2; any other minor version is listed as -1.
        int version = (v2->header->version_minor == 3 || v2->header->version_minor == 4) ? 2 : -1;
        if (!add(version, v2)) freeV2(v2);
    }
    return head;
}

// The handle stays open and belongs to the caller, but its file position is moved.
id3_tag_list* mp_get_tag_list_from_fd(ZAZ_FsHandle handle) {
    if (handle == nullptr) return nullptr;
    return mp_get_tag_list_from_source(mp_source_from_fd(handle));
}

id3_tag_list* mp_get_tag_list_from_file(const char* path) {
    if (path == nullptr || path[0] == 0) {
        errno = MP_EERROR;
        return nullptr;
    }
    ZAZ_FsHandle handle = nullptr;
    if (ZAZ_FsOpenFile(path, ZAZ_FS_OPEN_READ, &handle) != ZAZ_FS_OK || handle == nullptr) return nullptr;
    // The list holds copies of everything it needs, so the file can be closed before the list is
    // used.
    id3_tag_list* list = mp_get_tag_list_from_fd(handle);
    ZAZ_FsCloseFile(handle);
    return list;
}

id3_content* mp_get_content(const id3_tag* tag, int kind) { return mp_get_content_at_pos(tag, kind, 0); }

id3_content* mp_get_content_at_pos(const id3_tag* tag, int kind, int position) {
    if (tag == nullptr || tag->tag == nullptr) {
        errno = MP_EERROR;
        return nullptr;
    }
    if (kind < MP_ARTIST || kind > MP_PICTURE) {
        errno = MP_EFNF;
        return nullptr;
    }
    // Version 1 has no picture field. The comma expression sets errno and yields null in one step.
    if (tag->version == 1) return kind == MP_PICTURE ? (errno = MP_EFNF, nullptr) : v1Content(static_cast<const id3v1_tag*>(tag->tag), kind, position);
    if (tag->version == 2) return v2Content(static_cast<const id3v2_tag*>(tag->tag), kFrameIds[kind], position);
    // Reached for the tags listed as -1, whose frames were not read.
    errno = MP_EVERSION;
    return nullptr;
}

id3_content* mp_get_content_custom(const id3_tag* tag, const char* frameId) { return mp_get_content_custom_at_pos(tag, frameId, 0); }

id3_content* mp_get_content_custom_at_pos(const id3_tag* tag, const char* frameId, int position) {
    // v2Content compares exactly four characters, so an identifier of another length is refused
    // here. Version 1 tags have no identifiers and give MP_EVERSION.
    if (tag == nullptr || tag->tag == nullptr || frameId == nullptr || std::strlen(frameId) != 4) {
        errno = MP_EERROR;
        return nullptr;
    }
    if (tag->version != 2) {
        errno = MP_EVERSION;
        return nullptr;
    }
    return v2Content(static_cast<const id3v2_tag*>(tag->tag), frameId, position);
}

// ---- Parsing ----

id3_text_content* mp_parse_text(const id3_content* content) {
    if (!parsable(content)) return nullptr;
    int encoding = encodingOf(content->data);
    const char* text = content->data + 1;
    // The text may lack a terminator, and it stops at the first one it has. The five bytes 03
    // "Rock" give length 4; a content with the encoding byte alone gives an empty text, not null.
    size_t length = textLength(text, content->length - 1, encoding);
    id3_text_content* result = static_cast<id3_text_content*>(mplib_xmalloc0(sizeof(id3_text_content)));
    if (result == nullptr) return nullptr;
    result->encoding = encoding;
    result->text = copyText(text, length);
    // Counts bytes, not characters, and leaves out the two zeros that copyText adds.
    result->length = uint32_t(length);
    if (result->text == nullptr) {
        mplib_xfree(result);
        return nullptr;
    }
    return result;
}

id3_text_content* mp_parse_artist(const id3_content* content) { return mp_parse_text(content); }
id3_text_content* mp_parse_title(const id3_content* content) { return mp_parse_text(content); }
id3_text_content* mp_parse_album(const id3_content* content) { return mp_parse_text(content); }
// The genre is returned as written: a value such as "(17)" is not looked up in the genre table.
id3_text_content* mp_parse_genre(const id3_content* content) { return mp_parse_text(content); }
id3_text_content* mp_parse_year(const id3_content* content) { return mp_parse_text(content); }
id3_text_content* mp_parse_track(const id3_content* content) { return mp_parse_text(content); }

id3_comment_content* mp_parse_comment(const id3_content* content) {
    if (!parsable(content)) return nullptr;
    // Encoding, language and at least the description's terminator lie inside the frame.
    if (content->length < 5) {
        errno = MP_EERROR;
        return nullptr;
    }
    int encoding = encodingOf(content->data);
    // Skips the encoding byte and the three language bytes. For 00 "eng" "hi" 00 "Yo", nine bytes,
    // restLength is 5, the description has 2 bytes, next is 3 and the text has 2.
    const char* rest = content->data + 4;
    size_t restLength = content->length - 4;
    size_t next = 0;
    long descriptionLength = fieldLength(rest, restLength, encoding, &next);
    if (descriptionLength < 0) {
        errno = MP_EERROR;
        return nullptr;
    }
    id3_comment_content* result = static_cast<id3_comment_content*>(mplib_xmalloc0(sizeof(id3_comment_content)));
    if (result == nullptr) return nullptr;
    result->encoding = encoding;
    result->language = copyText(content->data + 1, 3);
    // An empty description is stored as null, so null in short_descr is a normal result and is not
    // tested with the other two below.
    result->short_descr = descriptionLength > 0 ? copyText(rest, size_t(descriptionLength)) : nullptr;
    size_t textBytes = textLength(rest + next, restLength - next, encoding);
    result->text = copyText(rest + next, textBytes);
    result->text_length = uint32_t(textBytes);
    if (result->language == nullptr || result->text == nullptr) {
        mp_free_comment_content(result);
        return nullptr;
    }
    return result;
}

id3_image_content* mp_parse_image(const id3_content* content) {
    if (!parsable(content)) return nullptr;
    int encoding = encodingOf(content->data);
    const char* p = content->data + 1;
    size_t left = content->length - 1;
    size_t next = 0;
    // The MIME type is read as one-byte text whatever encoding the frame names; that encoding
    // applies to the description. Having next reach left would mean that no byte remains for the
    // picture type.
    long mimeLength = fieldLength(p, left, MP_ISO_8859_1, &next);
    if (mimeLength < 0 || next >= left) {
        errno = MP_EERROR;
        return nullptr;
    }
    const char* mime = p;
    p += next;
    left -= next;
    unsigned char pictureType = static_cast<unsigned char>(*p);
    ++p;
    --left;
    // next is now counted from the start of the description. The terminator is required, because
    // without it the start of the picture bytes could not be told.
    long descriptionLength = fieldLength(p, left, encoding, &next);
    if (descriptionLength < 0) {
        errno = MP_EERROR;
        return nullptr;
    }
    id3_image_content* result = static_cast<id3_image_content*>(mplib_xmalloc0(sizeof(id3_image_content)));
    if (result == nullptr) return nullptr;
    result->encoding = encoding;
    result->mime_type = mimeLength > 0 ? copyText(mime, size_t(mimeLength)) : nullptr;
    result->picture_type = pictureType;
    result->description = descriptionLength > 0 ? copyText(p, size_t(descriptionLength)) : nullptr;
    // fieldLength never sets next beyond left, so this cannot wrap. With 00, "image/png" 00, 03,
    // 00 and 100 picture bytes, left falls from 112 to 102 to 101, next is 1 and the length is
    // 100.
    result->length = uint32_t(left - next);
    result->data = static_cast<char*>(mplib_xmalloc(result->length > 0 ? result->length : 1));
    if (result->data == nullptr) {
        mp_free_image_content(result);
        return nullptr;
    }
    // The picture is copied without a terminator, so readers must go by length.
    if (result->length > 0) std::memcpy(result->data, p + next, result->length);
    return result;
}

// ---- Assembling ----

id3_content* mp_assemble_text_content(const char* text, int encoding) {
    if (text == nullptr) {
        errno = MP_EERROR;
        return nullptr;
    }
    // The text is measured up to its first zero byte. encoding is stored as given and the text is
    // not converted to it.
    size_t length = std::strlen(text);
    id3_content* content = newContent(nullptr, 0);
    if (content == nullptr) return nullptr;
    // The one-byte buffer that newContent made for length 0 is replaced by one that holds the
    // encoding byte and the text.
    mplib_xfree(content->data);
    content->data = static_cast<char*>(mplib_xmalloc(length + 1));
    if (content->data == nullptr) {
        mplib_xfree(content);
        return nullptr;
    }
    content->data[0] = char(encoding);
    std::memcpy(content->data + 1, text, length);
    // No terminator is stored; mp_parse_text accepts text that runs to the end of the content.
    content->length = uint32_t(length + 1);
    return content;
}

id3_content* mp_assemble_artist_content(const char* text, int encoding) { return mp_assemble_text_content(text, encoding); }
id3_content* mp_assemble_title_content(const char* text, int encoding) { return mp_assemble_text_content(text, encoding); }
id3_content* mp_assemble_album_content(const char* text, int encoding) { return mp_assemble_text_content(text, encoding); }
id3_content* mp_assemble_genre_content(const char* text, int encoding) { return mp_assemble_text_content(text, encoding); }
id3_content* mp_assemble_year_content(const char* text, int encoding) { return mp_assemble_text_content(text, encoding); }

id3_content* mp_assemble_comment_content(const char* text, const char* description, int encoding, const char* language) {
    if (text == nullptr) {
        errno = MP_EERROR;
        return nullptr;
    }
    size_t textLength = std::strlen(text);
    size_t descriptionLength = description != nullptr ? std::strlen(description) : 0;
    // Encoding, language, description, its terminator, then the text: "Hi" without a description
    // takes 1 + 3 + 0 + 1 + 2 = 7 bytes.
    size_t length = 1 + 3 + descriptionLength + 1 + textLength;
    id3_content* content = static_cast<id3_content*>(mplib_xmalloc0(sizeof(id3_content)));
    if (content == nullptr) return nullptr;
    content->data = static_cast<char*>(mplib_xmalloc(length));
    if (content->data == nullptr) {
        mplib_xfree(content);
        return nullptr;
    }
    char* p = content->data;
    *p++ = char(encoding);
    // The language field has a fixed width of three bytes, so null or a string of another length
    // is replaced by "XXX".
    std::memcpy(p, language != nullptr && std::strlen(language) == 3 ? language : "XXX", 3);
    p += 3;
    if (descriptionLength > 0) std::memcpy(p, description, descriptionLength);
    p += descriptionLength;
    *p++ = 0;
    std::memcpy(p, text, textLength);
    content->length = uint32_t(length);
    return content;
}

// ---- Freeing ----

void mp_free_tag(id3_tag* tag) {
    if (tag == nullptr) return;
    // The version tells which record the untyped pointer holds. Tags listed as -1 are version 2
    // records too, so they belong in the other branch.
    if (tag->version == 1) freeV1(static_cast<id3v1_tag*>(tag->tag));
    else freeV2(static_cast<id3v2_tag*>(tag->tag));
    mplib_xfree(tag);
}

void mp_free_list(id3_tag_list* list) {
    while (list != nullptr) {
        // The link is read before its node is freed. Passing a node from the middle would free the
        // list from there on and leave the earlier nodes pointing to it.
        id3_tag_list* next = list->next;
        mp_free_tag(list->tag);
        mplib_xfree(list);
        list = next;
    }
}

// Contents are copies, so they are freed separately from the tag they came from and in any order.
void mp_free_content(id3_content* content) {
    if (content == nullptr) return;
    mplib_xfree(content->data);
    mplib_xfree(content);
}

void mp_free_text_content(id3_text_content* content) {
    if (content == nullptr) return;
    mplib_xfree(content->text);
    mplib_xfree(content);
}

// Also used by mp_parse_comment for a result whose copies did not all succeed, so each member may
// be null.
void mp_free_comment_content(id3_comment_content* content) {
    if (content == nullptr) return;
    mplib_xfree(content->language);
    mplib_xfree(content->short_descr);
    mplib_xfree(content->text);
    mplib_xfree(content);
}

// mp_parse_image calls this when the picture buffer cannot be allocated; data is then null while
// the texts may be set.
void mp_free_image_content(id3_image_content* content) {
    if (content == nullptr) return;
    mplib_xfree(content->mime_type);
    mplib_xfree(content->description);
    mplib_xfree(content->data);
    mplib_xfree(content);
}

// ---- Not offered ----

int mp_write_to_file(const id3_tag_list*, const char*) { return 1; }
int mp_write_to_fd(const id3_tag_list*, ZAZ_FsHandle) { return 1; }
int mp_del_tags_from_file(const char*) { return 1; }
int mp_del_tags_from_fd(ZAZ_FsHandle) { return 1; }
int mp_del_tags_by_ver_from_file(const char*, int) { return 1; }
// Versions 1 and 2 give the same 1 as the calls above; any other version, such as 3, gives 6.
int mp_del_tags_by_ver_from_fd(ZAZ_FsHandle, int version) { return (version == 1 || version == 2) ? 1 : 6; }
