/*
 * Maps an extension to the media browser's kind by searching a fixed table, once the player object
 * has not turned it down.
 */
#include "app/mediabrowser/FileTypeSupportChecker.h"

#include "app/mediabrowser/AVMediaPlayer.h"

#include <cstring>

namespace {

struct ExtensionKind {
    const char* extension;
    MediaFileTypes kind;
};

const ExtensionKind s_kinds[] = {
    {"jpeg", MB_PICTURE}, {"jpg", MB_PICTURE}, {"jpe", MB_PICTURE}, {"jfif", MB_PICTURE}, {"ts", MB_TRANSPORT_STREAM},
    {"mp3", MB_AUDIO},    {"avi", MB_VIDEO},   {"mp4", MB_VIDEO},   {"mkv", MB_VIDEO},    {"srt", MB_SUBTITLE},
    {"sub", MB_SUBTITLE},
};

}  // namespace

MediaFileTypes FileTypeSupportChecker::guessFileTypeFromExtension(const UString& extension) {
    if (m_player.guessFileTypeFromExtension(extension) != MEDIA_FILE_VIDEO) return MB_NOT_SUPPORTED;
    // The whole string is compared with case: "jpg" matches, while "JPG" and ".jpg" end as
    // MB_NOT_SUPPORTED.
    for (const ExtensionKind& k : s_kinds)
        if (std::strcmp(extension.charArray(), k.extension) == 0) return k.kind;
    return MB_NOT_SUPPORTED;
}
