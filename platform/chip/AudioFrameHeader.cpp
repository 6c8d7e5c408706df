/*
 * Turns the first bytes of an audio frame into its length, rate, sample count and channel layout.
 * parse clears the result, checks the byte count and the sync word, then hands over to one
 * function per format, which refuses reserved field values. No state is held here: what a LOAS
 * frame leaves for later ones lives in the LatmConfig that the caller keeps and passes in again.
 */
#include "platform/chip/AudioFrameHeader.h"

#include "platform/chip/EsBitReader.h"

#include <cstring>

namespace {

// MPEG audio bit rates in kbit/s: [MPEG-1][layer I..III], then MPEG-2/2.5 layer I and II/III.
const unsigned kMpeg1Rates[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
const unsigned kMpeg2Rates[2][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
// The order differs from kAc3SampleRates. MPEG-2 and MPEG-2.5 halve and quarter these values:
// 44100 becomes 22050 and 11025.
const unsigned kMpegSampleRates[3] = {44100, 48000, 32000};

// AC-3 bit rates in kbit/s by frmsizecod / 2.
const unsigned kAc3Rates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
const unsigned kAc3SampleRates[3] = {48000, 44100, 32000};
const unsigned kAcmodChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};

const unsigned kAacSampleRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
// The audio coding mode of the AAC channel configurations 1 to 7 (0: given by a program config).
const unsigned kAacAcmod[8] = {2, 1, 2, 3, 5, 7, 7, 7};
const unsigned kAacChannels[8] = {0, 1, 2, 3, 4, 5, 6, 8};

enum { AOT_SBR = 5, AOT_PS = 29 };

// LatmGetValue of ISO/IEC 14496-3.
uint32_t latmValue(EsBitReader& r) {
    // The field holds the byte count less one, so one to four bytes follow, highest first, and the
    // result fits 32 bits: a field of 1 with the bytes 0x01 and 0x02 gives 258.
    unsigned bytes = r.u(2);
    uint32_t value = 0;
    for (unsigned i = 0; i <= bytes; ++i) value = (value << 8) | r.u(8);
    return value;
}

unsigned readSampleRate(EsBitReader& r) {
    unsigned index = r.u(4);
    if (index == 15) return r.u(24);
    // The indexes 13 and 14 have no rate; the 0 makes parseLoas refuse the frame before it divides
    // by the rate.
    return index < 13 ? kAacSampleRates[index] : 0;
}

unsigned readObjectType(EsBitReader& r) {
    unsigned type = r.u(5);
    return type == 31 ? 32 + r.u(6) : type;
}

}  // namespace

unsigned AudioFrameHeader::minimumBytes(Format format) {
    switch (format) {
    case FORMAT_MPEG: return 4;
    case FORMAT_AC3: return 8;
    case FORMAT_EAC3: return 6;
    case FORMAT_ADTS: return 7;
    case FORMAT_LOAS: return 3;
    }
    return 7;
}

bool AudioFrameHeader::isSync(Format format, const uint8_t* p, unsigned available) {
    if (available < 2) return false;
    switch (format) {
    // An ADTS header passes this 11-bit test too, but its zero layer bits become layer 4 in
    // parseMpeg, which refuses it.
    case FORMAT_MPEG: return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0;
    case FORMAT_AC3:
    case FORMAT_EAC3: return p[0] == 0x0B && p[1] == 0x77;
    case FORMAT_ADTS: return p[0] == 0xFF && (p[1] & 0xF6) == 0xF0;
    case FORMAT_LOAS: return p[0] == 0x56 && (p[1] & 0xE0) == 0xE0;
    }
    return false;
}

AudioFrameHeader::Result AudioFrameHeader::parse(Format format, const uint8_t* p, unsigned available, Info* info,
                                                 LatmConfig* config) {
    // Cleared before the checks, so fields that a format does not set read as 0 or false, even
    // after a failure.
    std::memset(info, 0, sizeof *info);
    if (available < minimumBytes(format)) return NEED_MORE;
    if (!isSync(format, p, available)) return INVALID;
    info->configured = true;
    switch (format) {
    case FORMAT_MPEG: return parseMpeg(p, available, info);
    case FORMAT_AC3: return parseAc3(p, available, info);
    // Both syntaxes share the sync word and the place of bsid. Up to 10 it is plain AC-3, whose
    // parser needs 8 bytes and may still ask for more after the 6-byte check.
    case FORMAT_EAC3: return p[5] >> 3 <= 10 ? parseAc3(p, available, info) : parseEac3(p, available, info);
    case FORMAT_ADTS: return parseAdts(p, available, info);
    case FORMAT_LOAS: return parseLoas(p, available, info, config);
    }
    return INVALID;
}

AudioFrameHeader::Result AudioFrameHeader::parseMpeg(const uint8_t* p, unsigned, Info* info) {
    unsigned version = (p[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    unsigned layer = 4 - ((p[1] >> 1) & 3);
    unsigned rateIndex = p[2] >> 4;
    unsigned srIndex = (p[2] >> 2) & 3;
    // Keeps the table lookups in range. Rate index 0 (free format) is refused as well, since no
    // length follows from it.
    if (version == 1 || layer == 4 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return INVALID;
    bool mpeg1 = version == 3;
    unsigned kbps = mpeg1 ? kMpeg1Rates[layer - 1][rateIndex] : kMpeg2Rates[layer == 1 ? 0 : 1][rateIndex];
    unsigned rate = kMpegSampleRates[srIndex] >> (version == 3 ? 0 : (version == 2 ? 1 : 2));
    unsigned padding = (p[2] >> 1) & 1;
    unsigned samples = layer == 1 ? 384 : (layer == 3 && !mpeg1 ? 576 : 1152);
    if (layer == 1) {
        info->length = (12 * kbps * 1000 / rate + padding) * 4;
    } else {
        // Multiplied before dividing, to lose only the last fraction: layer III of MPEG-1 at 128
        // kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        info->length = samples / 8 * kbps * 1000 / rate + padding;
    }
    info->sampleRate = rate;
    info->samples = samples;
    info->mpegLayer = layer;
    info->mpegMode = p[3] >> 6;
    info->channels = info->mpegMode == 3 ? 1 : 2;
    return info->length >= 4 ? OK : INVALID;
}

AudioFrameHeader::Result AudioFrameHeader::parseAc3(const uint8_t* p, unsigned available, Info* info) {
    if (available < 8) return NEED_MORE;
    unsigned fscod = p[4] >> 6;
    unsigned frmsizecod = p[4] & 0x3F;
    unsigned bsid = p[5] >> 3;
    if (fscod == 3 || frmsizecod >= 38 || bsid > 10) return INVALID;
    unsigned kbps = kAc3Rates[frmsizecod / 2];
    unsigned words = 0;
    if (fscod == 0) {
        words = kbps * 2;
    } else if (fscod == 1) {
        // At 44.1 kHz a frame is no whole number of words, so the low bit of frmsizecod adds one:
        // 32 kbit/s gives 69 words for code 0 and 70 for code 1.
        words = kbps * 320 / 147 + (frmsizecod & 1);
    } else {
        words = kbps * 3;
    }
    info->length = words * 2;
    info->sampleRate = kAc3SampleRates[fscod];
    info->samples = 1536;
    // lfeon follows the mix levels the coding mode has (A/52 5.3.2).
    EsBitReader r(p + 6, available - 6);
    info->acmod = r.u(3);
    // Each optional field moves lfeon, so the reads must keep this order: lfeon is the eighth bit
    // for acmod 7, the sixth for acmod 2 and the fourth for acmod 1.
    if ((info->acmod & 1) && info->acmod != 1) r.u(2);  // cmixlev
    if (info->acmod & 4) r.u(2);                         // surmixlev
    if (info->acmod == 2) r.u(2);                        // dsurmod
    info->lfe = r.flag();
    info->channels = kAcmodChannels[info->acmod] + (info->lfe ? 1 : 0);
    return OK;
}

AudioFrameHeader::Result AudioFrameHeader::parseEac3(const uint8_t* p, unsigned, Info* info) {
    unsigned streamType = p[2] >> 6;
    unsigned frmsiz = ((p[2] & 7u) << 8) | p[3];
    unsigned fscod = p[4] >> 6;
    unsigned bsid = p[5] >> 3;
    if (streamType == 3 || bsid < 11 || bsid > 16) return INVALID;
    unsigned blocks = 6;
    unsigned rate = 0;
    // With fscod 3 the two bits that otherwise give the block count choose a halved rate instead,
    // and the frame keeps six blocks, 1536 samples.
    if (fscod == 3) {
        unsigned fscod2 = (p[4] >> 4) & 3;
        if (fscod2 == 3) return INVALID;
        rate = kAc3SampleRates[fscod2] / 2;
    } else {
        static const unsigned kBlocks[4] = {1, 2, 3, 6};
        blocks = kBlocks[(p[4] >> 4) & 3];
        rate = kAc3SampleRates[fscod];
    }
    info->length = (frmsiz + 1) * 2;
    info->sampleRate = rate;
    info->samples = 256 * blocks;
    info->acmod = (p[4] >> 1) & 7;
    info->lfe = (p[4] & 1) != 0;
    info->channels = kAcmodChannels[info->acmod] + (info->lfe ? 1 : 0);
    info->dependent = streamType == 1;
    return info->length >= 6 ? OK : INVALID;
}

AudioFrameHeader::Result AudioFrameHeader::parseAdts(const uint8_t* p, unsigned, Info* info) {
    bool protectionAbsent = (p[1] & 1) != 0;
    unsigned srIndex = (p[2] >> 2) & 0x0F;
    unsigned channels = ((p[2] & 1u) << 2) | (p[3] >> 6);
    unsigned length = ((p[3] & 3u) << 11) | (unsigned(p[4]) << 3) | (p[5] >> 5);
    unsigned blocks = (p[6] & 3u) + 1;
    // The length includes the header, 7 bytes or 9 with its CRC, so a smaller value cannot be a
    // frame.
    if (srIndex >= 13 || length < (protectionAbsent ? 7u : 9u)) return INVALID;
    info->length = length;
    info->sampleRate = kAacSampleRates[srIndex];
    info->samples = 1024 * blocks;
    info->acmod = kAacAcmod[channels];
    info->channels = kAacChannels[channels];
    info->lfe = channels >= 6;
    return OK;
}

AudioFrameHeader::Result AudioFrameHeader::parseLoas(const uint8_t* p, unsigned available, Info* info,
                                                     LatmConfig* config) {
    unsigned length = 3 + (((p[1] & 0x1Fu) << 8) | p[2]);
    info->length = length;
    if (length <= 3) return INVALID;
    // Ends the reader at the frame's end, so that configuration fields are not taken from the
    // frame behind it.
    unsigned have = available < length ? available : length;
    EsBitReader r(p + 3, have - 3);
    bool sameStreamMux = r.flag();
    if (!sameStreamMux) {
        // StreamMuxConfig with one program and one layer.
        unsigned version = r.flag();
        if (version && r.flag()) return INVALID;  // audioMuxVersionA 1 is reserved
        if (version) latmValue(r);                // taraBufferFullness
        r.flag();                                 // allStreamsSameTimeFraming
        unsigned subFrames = r.u(6) + 1;
        unsigned programs = r.u(4);
        unsigned layers = r.u(3);
        if (programs != 0 || layers != 0) return r.error() ? NEED_MORE : INVALID;
        if (version) latmValue(r);  // ascLen
        unsigned objectType = readObjectType(r);
        unsigned rate = readSampleRate(r);
        unsigned channels = r.u(4);
        unsigned outputRate = rate;
        bool sbr = false;
        if (objectType == AOT_SBR || objectType == AOT_PS) {
            sbr = true;
            outputRate = readSampleRate(r);
            objectType = readObjectType(r);
        }
        // Reading again helps only while bytes of the frame are missing. config is written after
        // these checks, so a failed read leaves the earlier configuration in force.
        if (r.error()) return have < length ? NEED_MORE : INVALID;
        if (rate == 0 || outputRate == 0 || channels > 7) return INVALID;
        config->valid = true;
        config->sampleRate = rate;
        config->outputRate = outputRate;
        config->channelConfiguration = channels;
        config->objectType = sbr ? unsigned(AOT_SBR) : objectType;
        config->subFrames = subFrames;
    }
    // Still OK, with the length set, so that framing can go on before the first configuration
    // arrives; the rate and channel fields stay 0.
    if (!config->valid) {
        info->configured = false;
        return OK;
    }
    info->sampleRate = config->outputRate;
    // Each subframe has 1024 samples at the core rate: one subframe with core rate 24000 and
    // output rate 48000 gives 2048.
    info->samples = 1024 * config->subFrames * (config->outputRate / config->sampleRate);
    info->acmod = kAacAcmod[config->channelConfiguration];
    info->channels = kAacChannels[config->channelConfiguration];
    info->lfe = config->channelConfiguration >= 6;
    info->heAac = config->objectType == AOT_SBR;
    return OK;
}
