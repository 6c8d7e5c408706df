/*
 * Resets a recording's entry, classifies its streams and cuts texts to fit their fields. The
 * constructors call clear() before setting the creation time, which it would otherwise wipe. The
 * content kind is returned, not stored.
 */
#include "dvr/DvrRecordingInfo.h"

#include "dvr/DvrStreamTypes.h"

#include <cstring>

DvrRecordingInfo::DvrRecordingInfo() { clear(); }

DvrRecordingInfo::DvrRecordingInfo(unsigned creationSeconds) {
    clear();
    creationTime = DateTime(creationSeconds);
}

DvrRecordingInfo::DvrRecordingInfo(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    clear();
    creationTime = DateTime(year, month, day, hour, minute, second);
}

void DvrRecordingInfo::clear() {
    isTimeshift = false;
    serviceHandle = -1;
    creationTime = DateTime::invalid;
    startMjd = 0;
    startSeconds = 0;
    durationSeconds = 0;
    serviceName[0] = '\0';
    eventName[0] = '\0';
    description[0] = '\0';
    providerName[0] = '\0';
    streamCount = 0;
    contentKind = CONTENT_NONE;
    guidance = Guidance();
}

bool DvrRecordingInfo::hasVideoPid() const {
    // streamCount is public, so the second bound keeps a larger value inside the array.
    for (int i = 0; i < streamCount && i < static_cast<int>(MAX_STREAMS); ++i) {
        if (DvrStreamTypes::isVideo(streams[i].type)) return true;
    }
    return false;
}

int DvrRecordingInfo::computeContentKind() const {
    bool audio = false;
    for (int i = 0; i < streamCount && i < static_cast<int>(MAX_STREAMS); ++i) {
        // Video decides at once; audio must wait, as a later stream may be video.
        if (DvrStreamTypes::isVideo(streams[i].type)) return CONTENT_VIDEO;
        // Audio description counts as audio here: a recording of it alone is still sound.
        if (DvrStreamTypes::isAudio(streams[i].type) || DvrStreamTypes::isAudioDescription(streams[i].type)) audio = true;
    }
    return audio ? CONTENT_AUDIO_ONLY : CONTENT_NONE;
}

// The field needs limit + 1 bytes; null text leaves it empty. With limit 96 and a two-byte
// character at offsets 95 and 96, text[96] is a continuation byte, so 95 bytes are kept.
void DvrRecordingInfo::copyText(char* field, unsigned limit, const char* text) {
    size_t n = text != nullptr ? strnlen(text, limit + 1) : 0;
    if (n > limit) {
        n = limit;
        // Never leave half a UTF-8 character at the end.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n > 0) std::memcpy(field, text, n);
    field[n] = '\0';
}
