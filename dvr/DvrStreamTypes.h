// The recordable stream types (the DVR module's DOREVO_StreamType numbering) and the mappings
// between them, the ISO/IEC 13818-1 video stream types and the receiver's audio stream types.
#ifndef DVR_DVRSTREAMTYPES_H
#define DVR_DVRSTREAMTYPES_H

#include "porting/media/dorevo.h"

namespace DvrStreamTypes {

enum : DOREVO_StreamType {
    NONE = 0,
    MPEG2_VIDEO = 1,
    MPEG_AUDIO = 2,
    TELETEXT = 3,
    SUBTITLES = 4,
    PCR = 5,
    AC3_AUDIO = 6,
    EAC3_AUDIO = 7,
    PSI = 8,
    AAC_AUDIO = 9,
    HEAAC_AUDIO = 10,
    AD_MPEG = 11,
    AD_AAC = 12,
    AD_HEAAC = 13,
    AD_AC3 = 14,
    AD_EAC3 = 15,
    H264_VIDEO = 16,
    HEAAC_ADTS_AUDIO = 17,
    AD_HEAAC_ADTS = 18,
    AAC_ADTS_AUDIO = 19,
    LAST = 19
};

bool isVideo(DOREVO_StreamType type);
// Main audio (not audio description).
bool isAudio(DOREVO_StreamType type);
bool isAudioDescription(DOREVO_StreamType type);
// The receiver's audio stream type played for an audio or audio-description type; -1 for others.
int audioStreamTypeOf(DOREVO_StreamType type);
// An audio stream type (0 MPEG ... 10) as a main-audio type; 0 above 10.
DOREVO_StreamType fromAudioStreamType(unsigned audioStreamType);
// An audio stream type as an audio-description type; 0 for 10 and above.
DOREVO_StreamType audioDescriptionFromAudioStreamType(unsigned audioStreamType);

}  // namespace DvrStreamTypes

// ISO video stream types 1 and 2 give 1, 27 gives 16, every other value 0.
DOREVO_StreamType mapISOVideoStreamTypeToDvrStreamType(unsigned isoStreamType);
// 16 gives 27, every other value 2.
unsigned mapDvrVideoStreamTypeToISOStreamType(DOREVO_StreamType type);

#endif
