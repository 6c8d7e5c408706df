// The transport-stream file player of zaz_ts_player.h: a file through the playback engine on
// playpump 1, its PID-channel table, and the stream file found by frequency on a USB drive.
#include "porting/media/zaz_ts_player.h"

#include "platform/chip/Demux.h"
#include "platform/chip/PlaybackFile.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_stc.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_fs_beneath.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define TS_INFO(...)                                                   \
    do {                                                               \
        ZIDAD_DebugPrintf("ZAZ_TS INFO: %d: %s(): ", __LINE__, __func__); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                \
    } while (0)
#define TS_ERR(...)                                                    \
    do {                                                               \
        ZIDAD_DebugPrintf("ZAZ_TS ERR : %d: %s(): ", __LINE__, __func__); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                \
    } while (0)

namespace {

ZAZ_TSFilePlayer g_TunerHandler;
bool g_initialised = false;
char g_fileName[1024];

ZIDAD_Semaphore semaphoreOf(ZAZ_TSFilePlayer* player) { return static_cast<ZIDAD_Semaphore>(player->semaphore); }

void endOfStream(void*, int) { TS_INFO("playback_tune_endOfStream_callback\n"); }
void beginningOfStream(void*, int) { TS_INFO("playback_tune_beginningOfStream_callback\n"); }
void nothing(void*, int) {}

}  // namespace

ZAZ_TSFilePlayer* ZAZ_TSFilePlayerInitialise() {
    if (g_initialised) ZIDAD_SemaphoreDestroy(semaphoreOf(&g_TunerHandler));
    std::memset(&g_TunerHandler, 0, sizeof g_TunerHandler);
    g_TunerHandler.semaphore = ZIDAD_SemaphoreCreate(1);
    g_TunerHandler.playback = get_playback_handle();
    g_TunerHandler.playpump = get_playpump_handle(ZAZ_TS_FILE_PLAYER_PLAYPUMP);
    g_initialised = true;
    return &g_TunerHandler;
}

bool ZAZ_TSFilePlayerStart(ZAZ_TSFilePlayer* player, const char* path) {
    if (player == nullptr || player->playback == nullptr || path == nullptr) return false;
    player->playing = true;
    player->file = PlaybackFile::openPosix(path, "");
    if (player->file == nullptr) return false;
    player->stcChannel = zaz_StcGetChannel();
    if (player->stcChannel != nullptr) {
        StcChannel::Settings stc;
        player->stcChannel->getSettings(&stc);
        stc.mode = StcChannel::MODE_AUTO;
        stc.transportType = StcChannel::TRANSPORT_TS;
        player->stcChannel->setSettings(stc);
    }
    RecordingPlayback::Settings settings;
    player->playback->getSettings(&settings);
    settings.playpump = player->playpump;
    settings.stcChannel = player->stcChannel;
    settings.endOfStream = ChipCallback{endOfStream, player, 0};
    settings.beginningOfStream = ChipCallback{beginningOfStream, player, 0};
    settings.error = ChipCallback{nothing, player, 0};
    settings.parsingError = ChipCallback{nothing, player, 0};
    player->playback->setSettings(settings);
    VideoDecoder* video = get_video_decode_handle();
    if (video->isStarted()) video->stop();
    if (player->playback->start(player->file) != 0) return false;
    video->setTrickRate(1000);
    return true;
}

bool ZAZ_TSFilePlayerClose(ZAZ_TSFilePlayer* player) {
    if (player == nullptr) return false;
    player->playing = false;
    if (player->playback != nullptr && player->playback->status().state != RecordingPlayback::STATE_STOPPED) {
        player->playback->stop();
    }
    // The clock is the porting layer's shared one: it stays open.
    player->stcChannel = nullptr;
    if (player->file == nullptr) return false;
    delete player->file;
    player->file = nullptr;
    return true;
}

const char* ZAZ_TSFilePlayerGetTSFileName(void*, uint32_t frequency, const char* listFileName) {
    if (listFileName == nullptr) return nullptr;
    const char* mountPoint = ZAZ_GetUsbMountPoint(ZAZ_GetFirstRemovableDriveNumber());
    char listPath[1024];
    std::snprintf(listPath, sizeof listPath, "%s/%s", mountPoint, listFileName);
    FILE* list = std::fopen(listPath, "r");
    if (list == nullptr) {
        TS_ERR("fopen(%s) was failed errno = %d.\n", listPath, errno);
        return nullptr;
    }
    char line[ZAZ_TS_LIST_LINE + 1];
    std::string found;
    bool matched = false;
    while (!matched && std::fgets(line, sizeof line, list) != nullptr) {
        size_t length = std::strlen(line);
        bool whole = length > 0 && line[length - 1] == '\n';
        // A longer line is cut at 499 characters: the rest of it is skipped.
        if (!whole && length == ZAZ_TS_LIST_LINE) {
            int c;
            while ((c = std::fgetc(list)) != EOF && c != '\n') {
            }
        }
        char* end = nullptr;
        long number = std::strtol(line, &end, 10);
        if (end == line) continue;
        long difference = number - static_cast<long>(frequency);
        if (difference < -3000 || difference > 3000) continue;
        matched = true;
        const char* open = std::strchr(end, '"');
        if (open != nullptr) {
            const char* close = std::strchr(open + 1, '"');
            if (close != nullptr) found.assign(open + 1, close);
        }
    }
    std::fclose(list);
    if (!matched) return nullptr;
    // The name comes from the drive: it must name a file on that drive.
    if (!zaz_fs_stays_beneath(mountPoint, ("/" + found).c_str(), true)) return nullptr;
    std::snprintf(g_fileName, sizeof g_fileName, "%s/%s", mountPoint, found.c_str());
    return g_fileName;
}

ZAZ_TSFilePlayerPidEntry* get_free_pid_channel() {
    for (unsigned i = 0; i < ZAZ_TS_FILE_PLAYER_PID_CHANNELS; ++i) {
        ZAZ_TSFilePlayerPidEntry& entry = g_TunerHandler.pidChannels[i];
        if (entry.channel == nullptr) {
            entry.index = static_cast<uint16_t>(i);
            return &entry;
        }
    }
    return nullptr;
}

PidChannel* get_pid_channel_plb(unsigned parserBand, unsigned pid, const void*) {
    if (!g_initialised) return nullptr;
    ZIDAD_SemaphoreWait(semaphoreOf(&g_TunerHandler));
    PidChannel* channel = nullptr;
    ZAZ_TSFilePlayerPidEntry* entry = get_free_pid_channel();
    if (entry != nullptr) {
        bool throughPlayback = g_TunerHandler.playing && g_TunerHandler.playback != nullptr;
        channel = throughPlayback ? g_TunerHandler.playback->openPidChannel(pid)
                                  : Demux::instance().openPidChannel(Demux::instance().parserBand(parserBand), pid);
        if (channel != nullptr) {
            entry->channel = channel;
            entry->pid = static_cast<uint16_t>(pid);
            entry->throughPlayback = throughPlayback;
        }
    }
    ZIDAD_SemaphoreSignal(semaphoreOf(&g_TunerHandler));
    return channel;
}

void close_pid_channel_plb(void*, PidChannel* channel) {
    if (!g_initialised || channel == nullptr) return;
    ZIDAD_SemaphoreWait(semaphoreOf(&g_TunerHandler));
    for (ZAZ_TSFilePlayerPidEntry& entry : g_TunerHandler.pidChannels) {
        if (entry.channel != channel) continue;
        if (entry.throughPlayback) {
            g_TunerHandler.playback->closePidChannel(channel);
        } else {
            Demux::instance().closePidChannel(channel);
        }
        std::memset(&entry, 0, sizeof entry);
        break;
    }
    ZIDAD_SemaphoreSignal(semaphoreOf(&g_TunerHandler));
}

void zaz_ts_file_player_reset_for_test() {
    if (!g_initialised) return;
    ZAZ_TSFilePlayerClose(&g_TunerHandler);
    for (ZAZ_TSFilePlayerPidEntry& entry : g_TunerHandler.pidChannels) {
        if (entry.channel != nullptr) close_pid_channel_plb(nullptr, entry.channel);
    }
}
