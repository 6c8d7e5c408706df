/*
 * Sorts file names into media kinds by comparing the upper-cased text after the last dot with
 * lists of registered extensions. The lists are searched in the order of kKinds, whose positions
 * are also the indexes into m_lists, so the two must keep the same length and order.
 */
#include "media/CoreFileTypeHelper.h"

#include <cstring>
#include <string>

namespace {

// The kinds of the lists, in the order they are compared.
const MediaFileType kKinds[] = {MEDIA_FILE_AUDIO, MEDIA_FILE_PICTURE, MEDIA_FILE_VIDEO, MEDIA_FILE_KIND_5, MEDIA_FILE_SUBTITLE, MEDIA_FILE_KIND_13};

}  // namespace

int CoreFileTypeHelper::listOf(MediaFileType kind) {
    for (int i = 0; i < LISTS; ++i) {
        if (kKinds[i] == kind) return i;
    }
    return -1;
}

void CoreFileTypeHelper::addFileType(MediaFileType kind, const UString& extension) {
    int list = listOf(kind);
    // The extension is stored as given and only the file name is upper-cased later, so one
    // registered in lower case never matches.
    if (list >= 0) m_lists[list].push_back(extension);
}

void CoreFileTypeHelper::addStandardTypes() {
    addFileType(MEDIA_FILE_AUDIO, "MP3");
    for (const char* e : {"JPEG", "JPG"}) addFileType(MEDIA_FILE_PICTURE, e);
    for (const char* e : {"MPG", "MPEG", "AVI", "MP4", "M4V", "DAT", "MKV", "TS"}) addFileType(MEDIA_FILE_VIDEO, e);
    addFileType(MEDIA_FILE_SUBTITLE, "SRT");
}

MediaFileType CoreFileTypeHelper::parseAndSetType(const UString& name) const {
    const char* text = name.charArray();
    unsigned length = name.byteLength();
    if (text == nullptr || length == 0) return MEDIA_FILE_UNKNOWN;
    const char* dot = nullptr;
    // Searches from the end, so "film.part1.mkv" yields "MKV" and not "PART1.MKV".
    for (unsigned i = length; i > 0; --i) {
        if (text[i - 1] == '.') {
            dot = text + i - 1;
            break;
        }
    }
    // ".mp3" (nothing before the dot) and "film." (nothing after it) both have no usable
    // extension.
    if (dot == nullptr || dot == text || dot == text + length - 1) return MEDIA_FILE_UNKNOWN;
    std::string extension(dot + 1, text + length);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    for (int i = 0; i < LISTS; ++i) {
        for (const UString& candidate : m_lists[i]) {
            if (candidate.byteLength() == extension.size() && std::memcmp(candidate.charArray(), extension.data(), extension.size()) == 0) return kKinds[i];
        }
    }
    return MEDIA_FILE_UNKNOWN;
}
