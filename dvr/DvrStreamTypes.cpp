/*
 * Sorts stream types into video, main audio and audio description, and translates them to and from
 * the receiver's and the ISO numbering. Several mappings join values, so a round trip need not
 * return the number it began with.
 */
#include "dvr/DvrStreamTypes.h"

namespace DvrStreamTypes {

bool isVideo(DOREVO_StreamType type) { return type == MPEG2_VIDEO || type == H264_VIDEO; }

bool isAudio(DOREVO_StreamType type) {
    return type == MPEG_AUDIO || type == AC3_AUDIO || type == EAC3_AUDIO || type == AAC_AUDIO || type == HEAAC_AUDIO ||
           type == HEAAC_ADTS_AUDIO || type == AAC_ADTS_AUDIO;
}

// AD_MPEG to AD_EAC3 are the consecutive values 11 to 15; AD_HEAAC_ADTS is 18, behind a video and
// a main-audio type, and needs its own test.
bool isAudioDescription(DOREVO_StreamType type) { return (type >= AD_MPEG && type <= AD_EAC3) || type == AD_HEAAC_ADTS; }

int audioStreamTypeOf(DOREVO_StreamType type) {
    switch (type) {
    case MPEG_AUDIO: case AD_MPEG: return 0;
    case AC3_AUDIO: case AD_AC3: return 1;
    case EAC3_AUDIO: case AD_EAC3: return 2;
    case AAC_AUDIO: case AD_AAC: return 3;
    case HEAAC_AUDIO: case AD_HEAAC: return 4;
    case HEAAC_ADTS_AUDIO: case AD_HEAAC_ADTS: return 9;
    case AAC_ADTS_AUDIO: return 10;
    default: return -1;
    }
}

DOREVO_StreamType fromAudioStreamType(unsigned audioStreamType) {
    // The index is the audio stream type. Entries 4 to 8 are all HEAAC_AUDIO, so 6 comes back from
    // audioStreamTypeOf as 4.
    static const DOREVO_StreamType table[] = {MPEG_AUDIO, AC3_AUDIO, EAC3_AUDIO, AAC_AUDIO, HEAAC_AUDIO, HEAAC_AUDIO,
                                              HEAAC_AUDIO, HEAAC_AUDIO, HEAAC_AUDIO, HEAAC_ADTS_AUDIO, AAC_ADTS_AUDIO};
    return audioStreamType <= 10 ? table[audioStreamType] : NONE;
}

DOREVO_StreamType audioDescriptionFromAudioStreamType(unsigned audioStreamType) {
    if (audioStreamType == 0) return AD_MPEG;
    if (audioStreamType == 1) return AD_AC3;
    if (audioStreamType == 2) return AD_EAC3;
    if (audioStreamType == 3) return AD_AAC;
    if (audioStreamType <= 8) return AD_HEAAC;
    if (audioStreamType == 9) return AD_HEAAC_ADTS;
    return NONE;
}

}  // namespace DvrStreamTypes

DOREVO_StreamType mapISOVideoStreamTypeToDvrStreamType(unsigned isoStreamType) {
    if (isoStreamType == 1 || isoStreamType == 2) return DvrStreamTypes::MPEG2_VIDEO;
    if (isoStreamType == 27) return DvrStreamTypes::H264_VIDEO;
    return DvrStreamTypes::NONE;
}

// ISO type 1 becomes MPEG2_VIDEO on the way in and returns from here as 2.
unsigned mapDvrVideoStreamTypeToISOStreamType(DOREVO_StreamType type) { return type == DvrStreamTypes::H264_VIDEO ? 27u : 2u; }
