// Still pictures: an MPEG or H.264 I-frame in memory fed through playpump 0 into the video
// decoder and frozen on screen.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/AnyVideoParser.h"
#include "platform/chip/Playpump.h"
#include "porting/media/zaz_global_handles.h"

#include <cstring>
#include <vector>

namespace {

const unsigned kClipPid = 0x700;
const unsigned kEventWaitMs = 2000;

// The decoder's source-changed notification while a still picture loads.
void onStillSourceChanged(void* context, int param) {
    ZAZ_VideoRecord* video = static_cast<ZAZ_VideoRecord*>(context);
    zaz_video_send_event(video, ZAZ_VIDEO_FORMAT_CHANGED, static_cast<uint32_t>(param), 0);
    if (video->clipEvent != nullptr) ZIDAD_SemaphoreSignal(video->clipEvent);
}

void noData(void*, int) {}

void useSourceChangedHandler(ZAZ_VideoRecord* video, void (*handler)(void*, int)) {
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.sourceChanged = ChipCallback{handler, video, 0};
    video->decoder->setSettings(video->decoderSettings);
}

// Writes bytes into playpump 0 in as many pieces as it takes, sleeping while it has no room.
void writeAll(Playpump* playpump, const uint8_t* bytes, unsigned size) {
    while (size > 0) {
        void* buffer = nullptr;
        unsigned room = 0;
        if (playpump->getBuffer(&buffer, &room) != 0) return;
        if (room == 0) {
            ZIDAD_Sleep(10);
            continue;
        }
        unsigned n = room < size ? room : size;
        std::memcpy(buffer, bytes, n);
        if (playpump->writeComplete(n) != 0) return;
        bytes += n;
        size -= n;
    }
}

// Feeds the clip the remaining number of loops, then the end-of-stream marker twice.
void feedClip(ZAZ_VideoRecord* video) {
    Playpump* playpump = get_playpump_handle(0);
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.freeze = false;
    video->decoderSettings.channelChangeMode = VideoDecoder::CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE;
    video->decoder->setSettings(video->decoderSettings);
    while (video->clipFeeding && video->clipLoops > 0) {
        void* buffer = nullptr;
        unsigned room = 0;
        if (playpump->getBuffer(&buffer, &room) != 0) break;
        bool failed = false;
        while (room < video->clipLength) {
            ZIDAD_Sleep(100);
            if (playpump->getBuffer(&buffer, &room) != 0) {
                failed = true;
                break;
            }
        }
        if (failed) break;
        unsigned rest = video->clipLength - video->clipPosition;
        std::memcpy(buffer, video->clipData + video->clipPosition, rest);
        video->clipPosition += rest;
        int rc = playpump->writeComplete(rest);
        if (rc != 0) {
            VIDEO_ERR("NEXUS_Playpump_ReadComplete failed, error code: %d\n", rc);
            break;
        }
        if (video->clipPosition >= video->clipLength) {
            video->clipPosition = 0;
            --video->clipLoops;
        }
    }
    ZIDAD_Sleep(50);
    unsigned markerSize = 0;
    const uint8_t* marker = AnyVideoParser::endOfStreamMarker(&markerSize);
    std::vector<uint8_t> pes = {0x00, 0x00, 0x01, 0xE0, 0x00, static_cast<uint8_t>(3 + markerSize), 0x80, 0x00, 0x00};
    pes.insert(pes.end(), marker, marker + markerSize);
    for (int i = 0; i < 2; ++i) writeAll(playpump, pes.data(), static_cast<unsigned>(pes.size()));
}

}  // namespace

int zaz_VideoStopClip(ZAZ_VideoHandle video) {
    if (video == nullptr) return 1;
    video->clipFeeding = false;
    zaz_video_internal_stop(video);
    Playpump* playpump = get_playpump_handle(0);
    if (video->clipStartSettings.pidChannel != nullptr) {
        playpump->closePidChannel(video->clipStartSettings.pidChannel);
        video->clipStartSettings.pidChannel = nullptr;
    }
    playpump->stop();
    video->state = ZAZ_VIDEO_STATE_STOPPED;
    video->clipActive = false;
    return 1;
}

int ZAZ_IFrameLoad(ZAZ_VideoHandle video, const uint8_t* data, unsigned length, ZAZ_VideoStreamType streamType) {
    // Still pictures are the main decoder's: the picture-in-picture one has no playpump of its own.
    if (video == nullptr || zaz_video_is_pip(video)) return 0;
    unsigned loops = streamType == 3 ? 4 : 2;
    // Every copy fed before the decoder starts must fit in the playpump, or feeding would wait
    // for room that never comes.
    if (data == nullptr || length == 0 || uint64_t(length) * loops > Playpump::BUFFER_BYTES) {
        VIDEO_ERR("still picture of %u bytes refused\n", length);
        return 0;
    }
    if (video->clipEvent == nullptr) video->clipEvent = ZIDAD_SemaphoreCreate(0);
    ZIDAD_SemaphoreWait(video->clipSemaphore);
    if (video->clipActive) zaz_VideoStopClip(video);
    zaz_video_internal_stop(video);
    while (ZIDAD_SemaphoreWaitTimeout(video->clipEvent, 0)) {
    }

    Playpump* playpump = get_playpump_handle(0);
    playpump->flush();
    Playpump::Settings settings;
    playpump->getSettings(&settings);
    settings.transportType = Playpump::TRANSPORT_ES;
    settings.dataCallback = ChipCallback{noData, video, 0};
    int rc = playpump->setSettings(settings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_Playpump_SetSettings failed, error code: %d\n", rc);
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        return 0;
    }
    rc = playpump->start();
    if (rc != 0) {
        VIDEO_ERR("NEXUS_Playpump_Start failed, error code: %d\n", rc);
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        return 0;
    }
    VideoDecoder::getDefaultStartSettings(&video->clipStartSettings);
    video->clipStartSettings.codec = streamType == 1 ? VIDEO_CODEC_MPEG1 : zaz_chip_video_codec(streamType);
    video->clipStartSettings.stcChannel = nullptr;
    video->clipStartSettings.pidChannel = playpump->openPidChannel(kClipPid);
    if (video->clipStartSettings.pidChannel == nullptr) {
        VIDEO_ERR("NEXUS_Playpump_OpenPidChannel failed!");
        zaz_VideoStopClip(video);
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        return 0;
    }
    video->clipActive = true;
    video->clipFeeding = true;
    video->clipData = data;
    video->clipLength = length;
    video->clipPosition = 0;
    video->clipLoops = loops;

    video->decoder->flush();
    useSourceChangedHandler(video, onStillSourceChanged);
    feedClip(video);
    rc = video->decoder->start(video->clipStartSettings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoDecoder_Start failed, error code: %d\n", rc);
        zaz_VideoStopClip(video);
        zaz_video_apply_normal_handlers(video);
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        return 0;
    }
    video->clipLoops = 1;
    feedClip(video);

    ZIDAD_SemaphoreWaitTimeout(video->clipEvent, kEventWaitMs);
    ZIDAD_Sleep(30);
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.freeze = true;
    video->decoder->setSettings(video->decoderSettings);
    zaz_VideoStopClip(video);
    zaz_video_apply_normal_handlers(video);
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.freeze = false;
    video->decoder->setSettings(video->decoderSettings);
    ZIDAD_SemaphoreSignal(video->clipSemaphore);
    return 1;
}

int ZAZ_IFrameShow(ZAZ_VideoHandle video) { return ZAZ_VideoShow(video); }

int ZAZ_IFrameHide(ZAZ_VideoHandle video) {
    if (video == nullptr) {
        VIDEO_ERR("Invalid handle\n");
        return 0;
    }
    return VideoHide(video, ZAZ_VIDEO_HIDDEN_BY_CALLER);
}
