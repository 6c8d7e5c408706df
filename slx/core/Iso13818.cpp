/*
 * Translates PMT stream types into the receiver's video and audio type numbers; neither function
 * reports an unknown type, each falls back to MPEG.
 */
#include "slx/core/Iso13818.h"

#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/iso13818", false);
}

unsigned mapISOVideoStreamTypeToZAZ(ISO13818_1_StreamTypes type) {
    if (type == ISO13818_1_MPEG1_VIDEO) return ZAZ_VIDEO_MPEG1;
    if (type == ISO13818_1_H264_VIDEO) return ZAZ_VIDEO_H264;
    // HEVC is HEVC: handed to the MPEG-2 decoder it would only show garbage.
    if (type == ISO13818_1_HEVC_VIDEO) return ZAZ_VIDEO_HEVC;
    return ZAZ_VIDEO_MPEG2;
}

unsigned mapISOAudioStreamTypeToSolvane(ISO13818_1_StreamTypes type, bool ac3, bool eac3) {
    switch (type) {
    case ISO13818_1_PES_PRIVATE_DATA:
        // Tested before AC-3, so a stream flagged with both gives AUDIO_EAC3; other stream types
        // ignore the two flags.
        if (eac3) return AUDIO_EAC3;
        if (ac3) return AUDIO_AC3;
        return AUDIO_MPEG;
    case ISO13818_1_ADTS_AAC_AUDIO:
        return AUDIO_AAC_ADTS;
    case ISO13818_1_LATM_AAC_AUDIO:
        return AUDIO_AAC_LATM;
    default:
        return AUDIO_MPEG;
    }
}
