// The small numbers the audio objects pass between them: the middleware's audio stream types, the
// channel layout a decoder reports, the channel mode it is asked to play, the pause mode of the
// porting layer's clip playback and the digital output type of S/PDIF.
#ifndef SLX_AV_AUDIOTYPES_H
#define SLX_AV_AUDIOTYPES_H

// The kind of an audio elementary stream as the audio objects know it (read from the PMT by
// AudioStreamPmtParser).
typedef unsigned AudioStreamType;
namespace AudioStreamTypes {
enum : AudioStreamType {
    MPEG = 0,            // MPEG-1 or MPEG-2 audio (PMT stream type 3 or 4)
    AC3 = 1,             // stream type 6 with an AC-3 descriptor
    EAC3 = 2,            // stream type 6 with an E-AC-3 descriptor and no AC-3 descriptor
    AAC_LATM = 3,        // AAC in LATM (0x11), not high-efficiency
    HE_AAC_LATM = 4,     // HE-AAC in LATM, profile and level 0x5C to 0x5F
    HE_AAC_LATM_L2 = 5,  // HE-AAC in LATM at levels 2 to 5
    HE_AAC_LATM_L3 = 6,
    HE_AAC_LATM_L4 = 7,
    HE_AAC_LATM_L5 = 8,
    HE_AAC_ADTS = 9,     // HE-AAC in ADTS (0x0F), any level
    AAC_ADTS = 10,       // AAC in ADTS (0x0F), not high-efficiency
    COUNT = 11
};
}  // namespace AudioStreamTypes

// The channel layout of a stream: 0 mono, 1 dual mono (two independent channels), 2 anything else.
typedef unsigned AudioChannelInfo;
enum : AudioChannelInfo { AUDIO_CHANNELS_MONO = 0, AUDIO_CHANNELS_DUAL_MONO = 1, AUDIO_CHANNELS_OTHER = 2 };

// What a decoder plays: 0 mono, 1 the first channel of a dual-mono pair, 2 the second, 3 stereo.
typedef unsigned AudioChannelMode;
enum : AudioChannelMode { AUDIO_MODE_MONO = 0, AUDIO_MODE_FIRST_CHANNEL = 1, AUDIO_MODE_SECOND_CHANNEL = 2, AUDIO_MODE_STEREO = 3 };

// The pause mode of the porting layer's clip playback: 1 plays at normal speed, 0 freezes.
typedef int ZAZ_FreezeMode;
enum : int { ZAZ_FREEZE = 0, ZAZ_PLAY_NORMAL_SPEED = 1 };

// The digital output type of S/PDIF; its meaning belongs to the porting layer (type 1 asks for
// compressed audio where the stream allows it).
typedef unsigned AudioOutputType;

// A PID of 8192 means none.
enum : unsigned { AUDIO_NO_PID = 8192 };

#endif
