// The editing half of mplib: tags made, converted between versions and changed in memory.
#include "media/mplib.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Indexed by content kind, MP_ARTIST (1) to MP_PICTURE (8), so the order here must follow that
// enum; slot 0 is null because no kind has that value. mp_set_content and mp_set_content_at_pos
// check the range before they index.
const char* const kFrameIds[] = {nullptr, "TPE1", "TIT2", "TALB", "TCON", "COMM", "TYER", "TRCK", "APIC"};

// Hands back the code it stores in errno, so a caller can report an error and leave in one
// statement.
int fail(int error) {
    errno = error;
    return error;
}

char* copyOf(const std::string& text) {
    char* out = static_cast<char*>(mplib_xmalloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Frees the old string and stores a fresh copy, so the record owns its text and the argument may
// be a local. A null text leaves the field null, which is how mp_set_content clears it.
void replace(char*& field, const std::string* text) {
    mplib_xfree(field);
    field = text != nullptr ? copyOf(*text) : nullptr;
}

// The match is exact, including case; -1 means that the name has no version 1 genre number.
int genreIndex(const std::string& name) {
    for (unsigned i = 0; i < MP_GENRE_COUNT; ++i) {
        if (name == mp_genre_name(i)) return int(i);
    }
    return -1;
}

// The text of a content as plain bytes (encoding 0 only; others give false).
bool plainText(const id3_content* content, std::string& text) {
    id3_text_content* parsed = mp_parse_text(content);
    if (parsed == nullptr) return false;
    bool plain = parsed->encoding == MP_ISO_8859_1;
    // The bytes are copied whatever the encoding, so the caller must look at the result before it
    // uses them.
    text.assign(parsed->text, parsed->length);
    mp_free_text_content(parsed);
    return plain;
}

// The frame data stored with a 0 after each 0xFF that could be read as a sync pattern.
std::string unsynchronised(const char* data, uint32_t length, bool& inserted) {
    std::string out;
    inserted = false;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(data);
    for (uint32_t i = 0; i < length; ++i) {
        out.push_back(char(b[i]));
        // FF FB 90 becomes FF 00 FB 90 and sets inserted, while FF 41 is stored unchanged. The
        // length tests come first so that an FF at the end does not read past the data.
        if (b[i] == 0xFF && i + 1 < length && (b[i + 1] >= 0xE0 || (b[i + 1] == 0 && i + 2 < length && b[i + 2] != 0))) {
            out.push_back(0);
            inserted = true;
        }
    }
    return out;
}

// Copies the content into a frame of its own, so the caller still owns and frees the content. The
// id must have at least four characters, since four bytes are copied without a length check.
id3v2_frame* newFrame(const char* frameId, const id3_content* content) {
    id3v2_frame* frame = static_cast<id3v2_frame*>(mplib_xmalloc0(sizeof(id3v2_frame)));
    if (frame == nullptr) return nullptr;
    std::memcpy(frame->frame_id, frameId, 4);
    frame->frame_id[4] = 0;
    bool inserted = false;
    std::string data = unsynchronised(content->data, content->length, inserted);
    // Empty content still gets a one-byte block, so data is not null in a finished frame although
    // data_size is 0.
    frame->data = static_cast<char*>(mplib_xmalloc(data.size() > 0 ? data.size() : 1));
    if (frame->data == nullptr) {
        mplib_xfree(frame);
        return nullptr;
    }
    if (!data.empty()) std::memcpy(frame->data, data.data(), data.size());
    // This counts the bytes after insertion, so it can be larger than the content's length.
    frame->data_size = uint32_t(data.size());
    frame->format_flag = inserted ? 0x40 : 0;
    return frame;
}

void freeFrame(id3v2_frame* frame) {
    if (frame == nullptr) return;
    mplib_xfree(frame->data);
    mplib_xfree(frame);
}

// Each node holds a pointer to the head of its list. This must run after a node is added or
// removed, or nodes would keep a null or freed start.
void fixStarts(id3v2_tag* tag) {
    for (id3v2_frame_list* node = tag->frame; node != nullptr; node = node->next) node->start = tag->frame;
}

// Gives an empty string both for a missing frame and for one that does not parse. The parsed
// record and the content are separate allocations, and both are freed here.
std::string v2Text(const id3_tag* tag, int kind) {
    id3_content* content = mp_get_content(tag, kind);
    if (content == nullptr) return std::string();
    std::string text;
    // A comment frame carries a language and a description before its text, so it needs its own
    // parser.
    if (kind == MP_COMMENT) {
        id3_comment_content* comment = mp_parse_comment(content);
        if (comment != nullptr) text.assign(comment->text, comment->text_length);
        mp_free_comment_content(comment);
    } else {
        id3_text_content* parsed = mp_parse_text(content);
        if (parsed != nullptr) text.assign(parsed->text, parsed->length);
        mp_free_text_content(parsed);
    }
    mp_free_content(content);
    return text;
}

// The zeroed allocations leave the frame list and the extended header null, which is a valid empty
// tag.
id3v2_tag* newV2Record() {
    id3v2_tag* tag = static_cast<id3v2_tag*>(mplib_xmalloc0(sizeof(id3v2_tag)));
    if (tag == nullptr) return nullptr;
    tag->header = static_cast<id3v2_header*>(mplib_xmalloc0(sizeof(id3v2_header)));
    if (tag->header == nullptr) {
        mplib_xfree(tag);
        return nullptr;
    }
    tag->header->version_minor = 3;
    tag->header->version_revision = 0;
    tag->header->unsyncronization = true;
    tag->header->is_experimental = true;
    // 0x80 (unsynchronisation) plus 0x20 (experimental), in agreement with the two booleans set
    // above.
    tag->header->flags = 0xA0;
    return tag;
}

}  // namespace

id3_tag* mp_alloc_tag() { return mp_alloc_tag_with_version(1); }

id3_tag* mp_alloc_tag_with_version(int version) {
    if (version != 1 && version != 2) return nullptr;
    id3_tag* tag = static_cast<id3_tag*>(mplib_xmalloc0(sizeof(id3_tag)));
    if (tag == nullptr) return nullptr;
    tag->version = version;
    if (version == 1) {
        id3v1_tag* v1 = static_cast<id3v1_tag*>(mplib_xmalloc0(sizeof(id3v1_tag)));
        // Zeroed memory would mean genre 0, which is a real genre; 255 stands for none.
        if (v1 != nullptr) v1->genre = 255;
        tag->tag = v1;
    } else {
        tag->tag = newV2Record();
    }
    if (tag->tag == nullptr) {
        mplib_xfree(tag);
        return nullptr;
    }
    return tag;
}

// Changes the tag in place: the caller's id3_tag stays valid, but its inner record is replaced, so
// pointers into the old version 1 record dangle afterwards. A version 2 tag is left as it is and
// gives 0.
int mp_convert_to_v2(id3_tag* tag) {
    if (tag == nullptr || tag->tag == nullptr) return fail(MP_EERROR);
    if (tag->version == 2) return 0;
    if (tag->version != 1) return fail(MP_EVERSION);
    id3v1_tag* v1 = static_cast<id3v1_tag*>(tag->tag);
    id3v2_tag* v2 = newV2Record();
    if (v2 == nullptr) return fail(MP_EERROR);
    // A temporary tag around the new record lets the ordinary setter fill it. Being version 2
    // already, it does not make that setter call this function again.
    id3_tag converted = {2, v2};
    for (int kind : {MP_ARTIST, MP_TITLE, MP_ALBUM, MP_YEAR, MP_COMMENT, MP_GENRE, MP_TRACK}) {
        id3_content* content = nullptr;
        id3_tag old = {1, v1};
        content = mp_get_content(&old, kind);
        // A field without content gets no frame.
        if (content == nullptr) continue;
        mp_set_custom_content_at_pos(&converted, kFrameIds[kind], content, 0);
        mp_free_content(content);
    }
    mp_free_v1_record(v1);
    tag->version = 2;
    tag->tag = v2;
    return 0;
}

// Keeps what version 1 has fields for; other frames, such as pictures, are lost with the old
// record. Texts are cut to the field widths, counted in bytes.
int mp_convert_to_v1(id3_tag* tag) {
    if (tag == nullptr || tag->tag == nullptr) return fail(MP_EERROR);
    if (tag->version == 1) return 0;
    if (tag->version != 2) return fail(MP_EVERSION);
    std::string artist = v2Text(tag, MP_ARTIST);
    // Without an artist the conversion is refused with -1, before anything has changed and without
    // setting errno.
    if (artist.empty()) return -1;
    id3v1_tag* v1 = static_cast<id3v1_tag*>(mplib_xmalloc0(sizeof(id3v1_tag)));
    if (v1 == nullptr) return fail(MP_EERROR);
    std::string track = v2Text(tag, MP_TRACK);
    // atoi stops at the first non-digit, so "5/12" gives track 5, and an absent track gives 0,
    // which means none.
    v1->track = static_cast<unsigned char>(std::atoi(track.c_str()) & 0xFF);
    auto cut = [](std::string text, size_t length) { return text.size() > length ? text.substr(0, length) : text; };
    artist = cut(artist, 30);
    std::string title = cut(v2Text(tag, MP_TITLE), 30), album = cut(v2Text(tag, MP_ALBUM), 30), year = cut(v2Text(tag, MP_YEAR), 4);
    // A track number takes the last two of the 30 comment bytes in ID3v1.1, hence 28. The track
    // must therefore be known before the comment is cut.
    std::string comment = cut(v2Text(tag, MP_COMMENT), v1->track != 0 ? 28 : 30);
    int genre = genreIndex(v2Text(tag, MP_GENRE));
    v1->genre = genre < 0 ? 255 : static_cast<unsigned char>(genre);
    replace(v1->artist, &artist);
    if (!title.empty()) replace(v1->title, &title);
    if (!album.empty()) replace(v1->album, &album);
    if (!year.empty()) replace(v1->year, &year);
    if (!comment.empty()) replace(v1->comment, &comment);
    // Freed only now, because all the texts above are read from this record.
    mp_free_v2_record(static_cast<id3v2_tag*>(tag->tag));
    tag->version = 1;
    tag->tag = v1;
    return 0;
}

bool mp_is_valid_v1_value(int kind, const char* text) {
    if (text == nullptr) return false;
    size_t length = std::strlen(text);
    switch (kind) {
    case MP_YEAR: return length <= 4;
    case MP_TRACK: return true;
    case MP_GENRE: return std::strcmp(text, mp_genre_name(0)) == 0;
    default: return length <= 30;
    }
}

// On a version 1 tag the value is stored in place if it fits. Otherwise the whole tag is converted
// to version 2 and the value becomes a frame: a title of 30 bytes stays in version 1, one of 31
// changes the tag's version.
int mp_set_content(id3_tag* tag, int kind, const id3_content* content) {
    if (tag == nullptr || tag->tag == nullptr) return fail(MP_EERROR);
    if (kind < MP_ARTIST || kind > MP_PICTURE) return tag->version == 1 ? 0 : fail(MP_EFNF);
    if (tag->version == 1) {
        if (kind > MP_TRACK) return 0;
        id3v1_tag* v1 = static_cast<id3v1_tag*>(tag->tag);
        if (content == nullptr) {
            switch (kind) {
            case MP_ARTIST: replace(v1->artist, nullptr); break;
            case MP_TITLE: replace(v1->title, nullptr); break;
            case MP_ALBUM: replace(v1->album, nullptr); break;
            case MP_YEAR: replace(v1->year, nullptr); break;
            case MP_COMMENT: replace(v1->comment, nullptr); break;
            case MP_GENRE: v1->genre = 255; break;
            default: v1->track = 0; break;
            }
            return 0;
        }
        std::string text;
        bool fits = false;
        if (kind == MP_COMMENT) {
            id3_comment_content* comment = mp_parse_comment(content);
            // Version 1 has no place for a description or another encoding, so such a comment
            // counts as not fitting.
            if (comment != nullptr && comment->encoding == MP_ISO_8859_1 && comment->short_descr == nullptr && comment->text_length <= 30) {
                text.assign(comment->text, comment->text_length);
                fits = true;
            }
            mp_free_comment_content(comment);
            if (fits) replace(v1->comment, &text);
        } else if (plainText(content, text)) {
            switch (kind) {
            case MP_GENRE: {
                int index = genreIndex(text);
                // Version 1 stores a genre as a number, so a name outside the list forces the
                // conversion.
                fits = index >= 0;
                if (fits) v1->genre = static_cast<unsigned char>(index);
                break;
            }
            case MP_TRACK:
                fits = true;
                v1->track = static_cast<unsigned char>(std::atoi(text.c_str()) & 0xFF);
                break;
            case MP_YEAR:
                fits = text.size() <= 4;
                if (fits) replace(v1->year, &text);
                break;
            default:
                fits = text.size() <= 30;
                if (fits) replace(kind == MP_ARTIST ? v1->artist : kind == MP_TITLE ? v1->title : v1->album, &text);
                break;
            }
        }
        if (fits) return 0;
        // The fields already set move into frames first, and the new value then replaces the frame
        // of its kind below.
        int converted = mp_convert_to_v2(tag);
        if (converted != 0) return converted;
    }
    return mp_set_custom_content_at_pos(tag, kFrameIds[kind], content, 0);
}

// Goes straight to the frames, so a version 1 tag is converted here even when the value would have
// fitted its field.
int mp_set_content_at_pos(id3_tag* tag, int kind, const id3_content* content, int position) {
    if (kind < MP_ARTIST || kind > MP_PICTURE) return fail(MP_EFNF);
    return mp_set_custom_content_at_pos(tag, kFrameIds[kind], content, position);
}

int mp_set_custom_content(id3_tag* tag, const char* frameId, const id3_content* content) {
    return mp_set_custom_content_at_pos(tag, frameId, content, 0);
}

// Replaces, removes (null content) or appends a frame. The position counts from 0 among frames
// with the same id.
int mp_set_custom_content_at_pos(id3_tag* tag, const char* frameId, const id3_content* content, int position) {
    if (tag == nullptr || tag->tag == nullptr || frameId == nullptr || std::strlen(frameId) != 4) return fail(MP_EERROR);
    if (tag->version == 1) {
        int converted = mp_convert_to_v2(tag);
        if (converted != 0) return converted;
    }
    if (tag->version != 2) return fail(MP_EVERSION);
    id3v2_tag* v2 = static_cast<id3v2_tag*>(tag->tag);
    int seen = 0;
    id3v2_frame_list* previous = nullptr;
    for (id3v2_frame_list* node = v2->frame; node != nullptr; previous = node, node = node->next) {
        // seen grows only on a matching id, because the first test short-circuits. With COMM,
        // TIT2, COMM and position 1, the third frame is the one found.
        if (std::strncmp(node->data->frame_id, frameId, 4) != 0 || seen++ != position) continue;
        if (content == nullptr) {
            if (previous == nullptr) v2->frame = node->next;
            else previous->next = node->next;
            freeFrame(node->data);
            mplib_xfree(node);
            fixStarts(v2);
            return 0;
        }
        // The new frame is built before the old one is freed, so a failed allocation leaves the
        // tag as it was.
        id3v2_frame* frame = newFrame(frameId, content);
        if (frame == nullptr) return fail(MP_EERROR);
        freeFrame(node->data);
        node->data = frame;
        return 0;
    }
    // Only position 0 can create a frame; a higher position must already exist, so a second frame
    // of one id cannot be appended here.
    if (position != 0) return fail(MP_EFNF);
    // Removing a frame that is not there counts as success.
    if (content == nullptr) return 0;
    id3v2_frame* frame = newFrame(frameId, content);
    id3v2_frame_list* node = static_cast<id3v2_frame_list*>(mplib_xmalloc0(sizeof(id3v2_frame_list)));
    if (frame == nullptr || node == nullptr) {
        freeFrame(frame);
        mplib_xfree(node);
        return fail(MP_EERROR);
    }
    node->data = frame;
    // After a full pass previous is the last node, or null for an empty list, so the frame goes to
    // the end.
    if (previous == nullptr) v2->frame = node;
    else previous->next = node;
    fixStarts(v2);
    return 0;
}
