#include "media/MplibWrapper.h"

#include "media/mplib.h"
#include "slx/core/ISO8859.h"
#include "utilities/UTF8.h"

#include <cstring>
#include <new>
#include <string>

MplibWrapper::~MplibWrapper() { mp_free_list(m_tags); }

void MplibWrapper::setAudioFile(const char* path) {
    mp_free_list(m_tags);
    m_tags = nullptr;
    m_read = false;
    m_path = path;
}

void MplibWrapper::readTags() {
    if (m_read) return;
    m_read = true;
    if (m_path != nullptr) m_tags = mp_get_tag_list_from_file(m_path);
}

char* MplibWrapper::toUtf8(int encoding, const char* text, unsigned length, int characterTable) {
    std::string out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    unsigned char code[4];
    auto put = [&](unsigned short unit) {
        unsigned char* p = code;
        unsigned n = UTF8::encodeUcs2(unit, p);
        out.append(reinterpret_cast<char*>(code), n);
    };
    if (encoding == MP_UTF16 || encoding == MP_UTF16BE) {
        unsigned i = 0;
        bool bigEndian = true;
        if (encoding == MP_UTF16) {
            if (length < 2) return nullptr;
            bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
            i = 2;
        }
        for (; i + 1 < length; i += 2) {
            unsigned short unit = bigEndian ? (unsigned short)((bytes[i] << 8) | bytes[i + 1]) : (unsigned short)((bytes[i + 1] << 8) | bytes[i]);
            if (unit == 0) break;
            put(unit);
        }
    } else if (encoding == MP_UTF8) {
        out.assign(text, strnlen(text, length));
    } else {
        Unicode::ISO8859 table;
        bool mapped = characterTable > 0 && table.initialise(unsigned(characterTable));
        for (unsigned i = 0; i < length && bytes[i] != 0; ++i) {
            if (mapped) put(table.convertToUnicode(bytes[i]));
            else out.push_back(char(bytes[i]));
        }
    }
    char* result = new (std::nothrow) char[out.size() + 1];
    if (result == nullptr) return nullptr;
    std::memcpy(result, out.data(), out.size());
    result[out.size()] = 0;
    return result;
}

char* MplibWrapper::text(int kind, int characterTable) {
    readTags();
    for (id3_tag_list* node = m_tags; node != nullptr; node = node->next) {
        id3_content* content = mp_get_content(node->tag, kind);
        // Version 2.4 keeps the year in the recording time frame.
        if (content == nullptr && kind == MP_YEAR && node->tag->version == 2) content = mp_get_content_custom(node->tag, "TDRC");
        if (content == nullptr) continue;
        id3_text_content* parsed = mp_parse_text(content);
        mp_free_content(content);
        if (parsed == nullptr) continue;
        char* result = toUtf8(parsed->encoding, parsed->text, parsed->length, characterTable);
        mp_free_text_content(parsed);
        if (result != nullptr) return result;
    }
    return nullptr;
}

char* MplibWrapper::artist(int table) { return text(MP_ARTIST, table); }
char* MplibWrapper::title(int table) { return text(MP_TITLE, table); }
char* MplibWrapper::album(int table) { return text(MP_ALBUM, table); }
char* MplibWrapper::genre(int table) { return text(MP_GENRE, table); }
char* MplibWrapper::year(int table) { return text(MP_YEAR, table); }
char* MplibWrapper::track(int table) { return text(MP_TRACK, table); }

unsigned MplibWrapper::duration() {
    if (m_path == nullptr) return 0;
    mpeg_header* header = mp_get_first_mpeg_header_from_file(m_path);
    if (header == nullptr) return 0;
    unsigned seconds = header->duration;
    mplib_xfree(header);
    return seconds;
}
