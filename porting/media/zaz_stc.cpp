#include "porting/media/zaz_stc.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Timebase.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_pid_channel.h"
#include "porting/media/zaz_video.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstring>

struct ZAZ_StcRecord {
    ZAZ_DeviceSource source;
    ZAZ_DeviceSource lastSource;  // the source in force when the current PCR PID was set
    uint32_t pcrPid;
    bool active;
    ZIDAD_Semaphore semaphore;
    bool clearPostponed;
    StcChannel* stcChannel;
    PidChannel* pcrPidChannel;
    SyncChannel* syncChannel;
    SyncChannel::Settings syncSettings;
};

namespace {

ZAZ_StcRecord g_records[1];
bool g_opened[1];

#define STC_INFO(...)                                                                                  \
    do {                                                                                               \
        ZIDAD_DebugPrintf("ZAZ_STC INFO:  %04d: %s(%d) ", __LINE__, __func__, int(g_records[0].source)); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                                                \
    } while (0)
#define STC_ERR(...)                                                                                   \
    do {                                                                                               \
        ZIDAD_DebugPrintf("ZAZ_STC ERR :  %04d: %s(%d) ", __LINE__, __func__, int(g_records[0].source)); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                                                \
    } while (0)

bool isPlaybackSource(ZAZ_DeviceSource source) {
    return source == ZAZ_SOURCE_RECORDING_PLAYBACK || source == ZAZ_SOURCE_MEDIA_PLAYER || source == ZAZ_SOURCE_TS_FILE_PLAYER;
}

// Chip STC channel 0 with the settings it opens with.
void openChipChannel(ZAZ_StcRecord* record) {
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(0, &settings);
    settings.timebase = 0;
    settings.mode = StcChannel::MODE_AUTO;
    settings.autoConfigTimebase = false;
    settings.pcrPidChannel = nullptr;
    settings.pcrOffsetThreshold = 1125;
    settings.maxPcrError = 1136;
    settings.disableTimestampCorrection = false;
    settings.disableJitterAdjustment = false;
    settings.behaviour = StcChannel::BEHAVIOUR_FIRST_AVAILABLE;
    record->stcChannel = ChipPlatform::instance().openStcChannel(0, settings);
}

void clearSyncInputs(ZAZ_StcRecord* record) {
    record->syncSettings.videoInput = nullptr;
    record->syncSettings.audioInput[0] = AudioConnector::none();
    record->syncSettings.audioInput[1] = AudioConnector::none();
}

// The internal clear (the record's semaphore is held by the caller, or not needed).
int clearPcrPid(ZAZ_StcRecord* record) {
    if (!record->active) {
        STC_INFO("Stc doesn't running!\n");
        return 1;
    }
    if (zaz_VideoIsActive() || zaz_AudioIsActive()) {
        STC_INFO("A/V decoders are active, postpone PCR PID CLEAR!\n");
        record->clearPostponed = true;
        return 1;
    }
    zaz_StopAstm();
    if (record->pcrPidChannel == nullptr) {
        STC_ERR("Invalid PID handle!\n");
        return 0;
    }
    zaz_close_pid_channel(record->lastSource, record->pcrPidChannel);
    record->pcrPidChannel = nullptr;
    record->pcrPid = ZAZ_STC_NO_PCR_PID;
    record->active = false;
    clearSyncInputs(record);
    StcChannel::Settings settings;
    record->stcChannel->getSettings(&settings);
    settings.timebase = 0;
    settings.mode = StcChannel::MODE_AUTO;
    settings.autoConfigTimebase = false;
    settings.pcrPidChannel = nullptr;
    settings.transportType = StcChannel::TRANSPORT_TS;
    settings.behaviour = StcChannel::BEHAVIOUR_FIRST_AVAILABLE;
    int rc = record->stcChannel->setSettings(settings);
    if (rc != 0) STC_ERR("NEXUS_StcChannel_SetSettings failed, error code:%d\n", rc);
    Timebase::Settings timebase;
    timebase.sourceType = Timebase::SOURCE_FREE_RUN;
    timebase.pidChannel = nullptr;
    ChipPlatform::instance().timebase(0)->setSettings(timebase);
    return 1;
}

}  // namespace

ZAZ_StcHandle ZAZ_StcOpen(unsigned) {
    ZAZ_StcRecord* record = &g_records[0];
    if (!g_opened[0]) {
        std::memset(record, 0, sizeof *record);
        g_opened[0] = true;
        record->pcrPid = ZAZ_STC_NO_PCR_PID;
        record->semaphore = ZIDAD_SemaphoreCreate(1);
        SyncChannel::getDefaultSettings(&record->syncSettings);
        record->syncSettings.precisionLipsync = true;
        record->syncChannel = ChipPlatform::instance().createSyncChannel(record->syncSettings);
        STC_INFO("\n");
        ZIDAD_DebugPrintf("\n");
    }
    if (record->stcChannel == nullptr) openChipChannel(record);
    return record;
}

int ZAZ_StcClose(ZAZ_StcHandle stc) {
    STC_INFO("\n");
    if (stc == nullptr) return 0;
    return ZAZ_StcClearPcrPid(stc);
}

int ZAZ_StcSetPcrPid(ZAZ_StcHandle stc, uint32_t pcrPid) {
    ZIDAD_DebugPrintf("ZAZ_StcSetPcrPid(%p, 0x%04X)\n", static_cast<void*>(stc), pcrPid);
    if (stc == nullptr || stc->stcChannel == nullptr) return 0;
    if (stc->clearPostponed) {
        clearPcrPid(stc);
        stc->clearPostponed = false;
    }
    STC_INFO("ZIDAD_SemaphoreWait\n");
    ZIDAD_SemaphoreWait(stc->semaphore);
    STC_INFO("ZIDAD_SemaphoreWait()\n");
    int result = 0;
    do {
        if ((pcrPid & 0x1FFF) == 0) {
            STC_ERR("pcr_pid is invalid!\n");
            break;
        }
        if (stc->source == stc->lastSource && pcrPid == stc->pcrPid) {
            result = 1;
            break;
        }
        if (stc->active) {
            STC_ERR("Stc channel is active unable to set a new one!\n");
            break;
        }
        PidChannel* channel = zaz_open_pid_channel(stc->source, pcrPid);
        if (stc->source != ZAZ_SOURCE_TS_FILE_PLAYER) ZIDAD_DebugPrintf("pcr_pid = 0x%x(%d) \n", pcrPid, pcrPid);
        if (channel == nullptr) {
            STC_ERR("NEXUS_PidChannel_Open failed\n");
            break;
        }
        bool playing = get_playback_handle()->status().state == RecordingPlayback::STATE_PLAYING;
        StcChannel::Settings settings;
        stc->stcChannel->getSettings(&settings);
        settings.timebase = 0;
        settings.behaviour = StcChannel::BEHAVIOUR_FIRST_AVAILABLE;
        settings.pcrPidChannel = channel;
        if (isPlaybackSource(stc->source) || (stc->source == 0 && playing)) {
            settings.mode = StcChannel::MODE_AUTO;
            settings.autoConfigTimebase = false;
        } else {
            settings.mode = StcChannel::MODE_PCR;
            settings.autoConfigTimebase = true;
        }
        int rc = stc->stcChannel->setSettings(settings);
        if (rc != 0) STC_ERR("NEXUS_StcChannel_SetSettings failed, error code:%d\n", rc);
        if (!dorevo_is_chase_play_active()) {
            Timebase::Settings timebase;
            timebase.sourceType = Timebase::SOURCE_PCR;
            timebase.pidChannel = channel;
            rc = ChipPlatform::instance().timebase(0)->setSettings(timebase);
            if (rc != 0) STC_ERR("NEXUS_Timebase_SetSettings failed, error code:%d\n", rc);
        }
        stc->lastSource = stc->source;
        stc->pcrPid = pcrPid;
        stc->pcrPidChannel = channel;
        clearSyncInputs(stc);
        rc = stc->syncChannel->setSettings(stc->syncSettings);
        if (rc == 0) {
            stc->active = true;
            STC_INFO("PCR PID 0x%x set\n", pcrPid);
            result = 1;
            break;
        }
        STC_ERR("NEXUS_SyncChannel_SetSettings failed, error code: %d\n", rc);
        if (!zaz_VideoIsActive()) {
            zaz_close_pid_channel(stc->lastSource, channel);
            stc->pcrPidChannel = nullptr;
            stc->pcrPid = ZAZ_STC_NO_PCR_PID;
        }
        STC_INFO("PCR PID 0x%x not set\n", pcrPid);
    } while (false);
    ZIDAD_SemaphoreSignal(stc->semaphore);
    return result;
}

int ZAZ_StcClearPcrPid(ZAZ_StcHandle stc) {
    if (stc == nullptr) return 0;
    ZIDAD_SemaphoreWait(stc->semaphore);
    int result = clearPcrPid(stc);
    ZIDAD_SemaphoreSignal(stc->semaphore);
    return result;
}

int ZAZ_StcGetClock(ZAZ_StcHandle stc, zidad_uint64s* clock) {
    if (stc == nullptr || clock == nullptr) return 0;
    if (stc->pcrPid == ZAZ_STC_NO_PCR_PID) {
        STC_ERR("ZAZ_StcGetClock failed. Invalid PCR pid!\n");
        return 0;
    }
    uint64_t value = 0;
    if (stc->stcChannel != nullptr) stc->stcChannel->value(&value);
    ZIDAD_DebugPrintf("STC PTS      -->0x%x\n", static_cast<unsigned>(value));
    VideoDecoder::Status status;
    std::memset(&status, 0, sizeof status);
    get_video_decode_handle()->getStatus(&status);
    uint32_t pts = static_cast<uint32_t>(status.pts);
    ZIDAD_DebugPrintf("Decoder PTS  -->0x%x\n", pts);
    clock->high = 0;
    clock->low = pts << 1;
    return 1;
}

void ZAZ_StcSelectSource(ZAZ_StcHandle stc, ZAZ_DeviceSource source) {
    if (stc != nullptr) stc->source = source;
    ZIDAD_DebugPrintf(" -> %d\n", int(source));
}

StcChannel* zaz_StcGetChannel() {
    if (!g_opened[0] || g_records[0].stcChannel == nullptr) ZAZ_StcOpen(0);
    return g_records[0].stcChannel;
}

SyncChannel* zaz_StcGetSyncChannelHandle() {
    if (!g_opened[0] || g_records[0].stcChannel == nullptr) ZAZ_StcOpen(0);
    return g_records[0].syncChannel;
}

PidChannel* zaz_StcGetPidChannel() { return g_opened[0] && g_records[0].active ? g_records[0].pcrPidChannel : nullptr; }

ZAZ_StcHandle getStcHandleForTestMenu() { return &g_records[0]; }

void ZAZ_TraceInit_zaz_stc() {}

void zaz_stc_state(ZAZ_StcState* state) {
    const ZAZ_StcRecord& r = g_records[0];
    state->opened = g_opened[0];
    state->source = r.source;
    state->lastSource = r.lastSource;
    state->pcrPid = r.pcrPid;
    state->active = r.active;
    state->clearPostponed = r.clearPostponed;
    state->hasPcrPidChannel = r.pcrPidChannel != nullptr;
}
