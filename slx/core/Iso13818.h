// The numbers of ISO/IEC 13818-1 that the receiver maps onto its own: the stream_type values
// of the PMT, turned into the porting layer's video stream type and the middleware's audio
// stream type, and the audio_type of the ISO 639 language descriptor.
#ifndef SLX_ISO13818_H
#define SLX_ISO13818_H

enum ISO13818_1_StreamTypes {
    ISO13818_1_MPEG1_VIDEO = 0x01,
    ISO13818_1_MPEG2_VIDEO = 0x02,
    ISO13818_1_MPEG1_AUDIO = 0x03,
    ISO13818_1_MPEG2_AUDIO = 0x04,
    ISO13818_1_PRIVATE_SECTIONS = 0x05,
    ISO13818_1_PES_PRIVATE_DATA = 0x06,
    ISO13818_1_ADTS_AAC_AUDIO = 0x0F,
    ISO13818_1_LATM_AAC_AUDIO = 0x11,
    ISO13818_1_H264_VIDEO = 0x1B,
    ISO13818_1_HEVC_VIDEO = 0x24
};

enum ISO639LanguageDescriptorAudioType {
    ISO639_AUDIO_UNDEFINED = 0,
    ISO639_AUDIO_CLEAN_EFFECTS = 1,
    ISO639_AUDIO_HEARING_IMPAIRED = 2,
    ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY = 3
};

// The porting layer's video stream types (ZAZ_VideoStreamType values).
enum : unsigned { ZAZ_VIDEO_MPEG1 = 1, ZAZ_VIDEO_MPEG2 = 2, ZAZ_VIDEO_H264 = 3, ZAZ_VIDEO_HEVC = 4 };
// The middleware's audio stream types (AudioStreamType values).
enum : unsigned { AUDIO_MPEG = 0, AUDIO_AC3 = 1, AUDIO_EAC3 = 2, AUDIO_AAC_ADTS = 3, AUDIO_AAC_LATM = 4 };

// 1 for MPEG-1 video, 3 for H.264, 4 for HEVC, 2 (MPEG-2) for every other stream type.
unsigned mapISOVideoStreamTypeToZAZ(ISO13818_1_StreamTypes type);
// The audio type of a stream: for PES private data (0x06) enhanced AC-3 when the stream has
// an enhanced AC-3 descriptor, else AC-3 when it has an AC-3 descriptor, else MPEG; AAC for
// 0x0F (ADTS) and 0x11 (LATM); MPEG audio for every other type.
unsigned mapISOAudioStreamTypeToSolvane(ISO13818_1_StreamTypes type, bool ac3, bool eac3);

#endif
