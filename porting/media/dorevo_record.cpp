// Recording in the DVR module: starting and stopping a record of a service's PIDs, the
// information file, size and duration, the disk-full check of a failing record, and the delayed
// removal of a time-shift recording's files.
#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_private.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/Demux.h"
#include "platform/chip/FifoFileRecord.h"
#include "platform/chip/NavigationIndex.h"
#include "platform/chip/VideoStreamInfo.h"
#include "platform/kernel/plat_refusal.h"
#include "utilities/os/zidad_debug.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_spdif.h"
#include "porting/media/zaz_vbi.h"
#include "porting/system/zaz_drives.h"
#include "profile/ProfileAccessors.h"

#include <cstdlib>
#include <cstring>

namespace {

// The data buffer of a recpump: 48 × 188 × 1024 + 68 bytes, aligned to 4096; its index buffer
// and the three settings after the buffers.
const unsigned kRecpumpData = 48 * 188 * 1024 + 68;
// This is an exponent, not a byte count: 2 to the power 12 gives the 4096-byte alignment.
const unsigned kRecpumpAlignment = 12;
const unsigned kRecpumpIndex = 462032;
// 128 MiB (128 × 1024 × 1024), used for both byte sizes in the settings of a time-shift's file
// record.
const uint64_t kTimeshiftChunkBytes = 134217728;
const uint32_t kDiskFullKb = 1024;
// 4 GiB counted in KB (4194304 × 1024 = 2^32), which is the amount dorevo_update_size adds for
// each wrap it has noticed.
const uint32_t kKbWrap = 4194304;

// The record's first call-back: a write failed. Event 3 when the partition is (nearly) full,
// else 5; the chip's notifier thread.
void recordFailed(void* context, int) {
    DOREVO_RecordingContext* c = static_cast<DOREVO_RecordingContext*>(context);
    uint8_t drive;
    char partition;
    bool hasCallback;
    {
        // The lock covers only the copying of these values; the free-space query and the event
        // below run without it, so a slow drive does not hold up the rest of the module.
        DorevoLock hold;
        drive = dorevo_module().driveNumber;
        partition = dorevo_module().partition;
        hasCallback = c->recordCallback != nullptr;
    }
    if (!hasCallback) return;
    // The start value lies above kDiskFullKb, so a query that leaves it unwritten leads to the
    // plain failure event and not to a disk-full one. With 1023 KB free the disk counts as full,
    // with 1024 KB it does not.
    uint32_t freeKb = 2048;
    ZAZ_FsPartitionFreeSpaceKb(drive, partition, &freeKb);
    dorevo_record_event(c, freeKb < kDiskFullKb ? DOREVO_RECORD_DISK_FULL : DOREVO_RECORD_FAILURE);
}

// The record's second call-back: its buffer overflowed.
void recordError(void* context, int) { dorevo_record_event(static_cast<DOREVO_RecordingContext*>(context), DOREVO_RECORD_ERROR); }

// Codec 5 is H.264; each other value, 0 included, is recorded as MPEG-2.
unsigned chipVideoCodec(uint8_t codec) { return codec == 5 ? VIDEO_CODEC_H264 : VIDEO_CODEC_MPEG2; }

// Removes and closes the context's PID channels and the record's hold on them (lock held).
void closeChannels(DOREVO_RecordingContext* c) {
    // The record gives up its channels before the demux closes them, so it never holds a closed
    // one. Each slot is cleared afterwards, which makes a second call harmless.
    if (c->record != nullptr) c->record->removeAllPidChannels();
    for (PidChannel*& channel : c->pidChannels) {
        if (channel != nullptr) Demux::instance().closePidChannel(channel);
        channel = nullptr;
    }
}

// A start opens one of the two files at most, and deleting a null pointer does nothing, so both
// can be handled without a test. The pointers are cleared because DOREVO_RecordStart and
// DOREVO_RecordStop choose their path by them.
void closeFile(DOREVO_RecordingContext* c) {
    delete c->fifoRecord;
    c->fifoRecord = nullptr;
    delete c->fileRecord;
    c->fileRecord = nullptr;
}

void destroyRecord(DOREVO_RecordingContext* c) {
    // The context's own mutex is taken on top of the module lock, so code that uses the record
    // under this mutex never meets a pointer that is already deleted.
    ZIDAD_MutexLock(c->mutex);
    delete c->record;
    c->record = nullptr;
    ZIDAD_MutexUnlock(c->mutex);
}

// Undoes a start that failed after the record existed (lock held).
void failStart(DOREVO_RecordingContext* c) {
    // The channels go first because closeChannels still needs the record, which is deleted only
    // after its file. The recpump stays open in the context, and the next start uses it again.
    closeChannels(c);
    closeFile(c);
    destroyRecord(c);
    dorevo_free_key_slot(c, true);
}

// Opens a PID channel on the parser band and adds it to the record; false when either fails.
bool addChannel(DOREVO_RecordingContext* c, unsigned slot, uint16_t pid, int type, bool index, unsigned codec) {
    PidChannel* channel = Demux::instance().openPidChannel(Demux::instance().parserBand(c->parserBand), pid);
    if (channel == nullptr) return false;
    // The defaults are loaded first, so that the fields not set below have defined values.
    Record::PidSettings settings;
    Record::getDefaultPidSettings(&settings);
    settings.pidType = type;
    settings.index = index;
    settings.codec = codec;
    if (c->record->addPidChannel(channel, settings) != 0) {
        // The channel is not in pidChannels yet, so closeChannels could not find it; it has to be
        // closed here.
        Demux::instance().closePidChannel(channel);
        return false;
    }
    c->pidChannels[slot] = channel;
    return true;
}

// A name the module makes files from: not empty, at most 82 characters, no folder in it.
bool plainName(const char* name) {
    // strnlen keeps the count inside the array. The searches below need a terminated string, which
    // the callers ensure by writing a zero into the last byte before they call.
    size_t length = strnlen(name, DOREVO_NAME_SIZE);
    if (length == 0 || length > DOREVO_NAME_MAX) return false;
    if (std::strchr(name, '/') != nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return true;
}

}  // namespace

void dorevo_update_size(DOREVO_RecordingContext* c) {
    // DOREVO_RecordStop and other callers already hold this lock when they come here, so
    // DorevoLock has to allow nested use by one thread.
    DorevoLock hold;
    // Without a record the last figures stay as they are, which is how a stopped recording keeps
    // its final size and duration.
    if (c->record == nullptr) return;
    c->recordStatus = c->record->status();
    uint32_t lastMs = c->recordStatus.lastPictureTimeMs;
    // Time cut off the front does not count: with the last picture at 65000 ms and a cut of 5000
    // ms the duration is 60 seconds. A last picture still before the cut gives 0 instead of an
    // unsigned underflow.
    c->durationSeconds = lastMs > c->cutMs ? (lastMs - c->cutMs) / 1000 : 0;
    uint32_t raw = static_cast<uint32_t>(c->recordStatus.bytesRecorded / 1024);
    // A figure lower than the previous one is taken as one wrap of the byte count. After 4194000
    // KB a reading of 100 KB makes wraps 1 and the size 4194304 + 100 = 4194404 KB. The wrap is
    // seen only if a call falls on each side of it.
    if (raw < c->lastRawKb) ++c->wraps;
    c->lastRawKb = raw;
    c->sizeKb = c->wraps * kKbWrap + raw;
    uint32_t cutKb = static_cast<uint32_t>(c->cutOffset / 1024);
    c->sizeKb = c->sizeKb > cutKb ? c->sizeKb - cutKb : 0;
}

void dorevo_write_info(DOREVO_RecordingContext* c) {
    int analogue = 0;
    uint32_t spdif = 0;
    int hdmi = 0;
    // The three copy-protection states are fetched before the lock is taken, so these calls into
    // other modules are not made under a lock taken here.
    ZAZ_GetAnalogueCopyProtection(&analogue);
    ZAZ_GetSPDIFCopyProtection(&spdif);
    ZAZ_GetHDMICopyProtection(&hdmi);
    DorevoLock hold;
    // An empty file spec means the context has no recording to describe; DOREVO_RecordStart
    // empties it when no key slot can be prepared.
    if (c->fileSpec[0] == '\0') return;
    DorevoInfo info;
    std::memset(&info, 0, sizeof info);
    // Size and duration are those of the last dorevo_update_size; this function does not refresh
    // them, so a caller that wants current figures updates first.
    info.sizeKb = c->sizeKb;
    info.durationSeconds = c->durationSeconds;
    info.videoPid = c->videoPid;
    info.audioPid = c->audioPid;
    info.pcrPid = c->pcrPid;
    info.videoCodec = c->videoCodec;
    info.audioCodec = c->audioCodec;
    info.analogue = static_cast<uint8_t>(analogue);
    info.spdif = static_cast<uint8_t>(spdif);
    info.hdmi = static_cast<uint8_t>(hdmi);
    info.clear = c->encrypt == 1 ? DOREVO_INFO_ENCRYPTED : DOREVO_INFO_CLEAR;
    info.reserved = 0;
    dorevo_info_write(c->fileSpec, info);
}

DOREVO_RecordingHandle DOREVO_RecordStart(DOREVO_RecordingDescriptor descriptor, ZAZ_DeviceSource source,
                                          const DOREVO_RecordParams* params, DOREVO_RecordCallback callback, void* userData,
                                          uint32_t timeshiftSeconds, int encrypt) {
    // The whole start runs under the module lock: it fills a free context, prepares the key slot,
    // sets up recpump and record, opens the file, adds the PID channels and only then starts the
    // record. Each failing step undoes what the earlier ones acquired and returns null. Once the
    // record exists, failStart does this work.
    DorevoLock hold;
    in_active_recording = 1;
    DOREVO_RecordingContext* c = dorevo_free_context();
    if (c == nullptr) return nullptr;
    // The descriptor is passed by value, so ending the name here does not change the caller's
    // copy.
    descriptor.name[DOREVO_NAME_SIZE - 1] = '\0';
    if (!plainName(descriptor.name)) return nullptr;
    // Zero means "no such PID" in the rest of the start, so values left by an earlier recording in
    // this context have to go before the parameters are applied.
    c->videoPid = c->audioPid = c->pcrPid = 0;
    c->videoCodec = c->audioCodec = 0;
    std::fill(std::begin(c->furtherPids), std::end(c->furtherPids), uint16_t(0));
    dorevo_apply_params(c, params);
    c->source = source;
    // Ten seconds more than asked are kept: 3600 becomes 3610, and DOREVO_GetRecordingInfo takes
    // the ten off again. Zero stays zero, because a length of 0 marks an ordinary recording
    // throughout the module.
    c->timeshiftLength = timeshiftSeconds != 0 ? timeshiftSeconds + 10 : 0;
    // Recordings are encrypted by default; the caller's choice counts only when the Fransat
    // support of the profile is on.
    c->encrypt = 1;
    if (Profile_GetFransatSupportEnabled() == 1) c->encrypt = encrypt != 0 ? 1 : 0;
    c->recordCallback = callback;
    c->recordUserData = userData;
    DorevoModule& m = dorevo_module();
    c->driveNumber = m.driveNumber;
    c->partition = m.partition;
    std::memcpy(c->name, descriptor.name, strnlen(descriptor.name, DOREVO_NAME_MAX));
    c->name[strnlen(descriptor.name, DOREVO_NAME_MAX)] = '\0';
    // The counters behind dorevo_update_size start over. An old lastRawKb would make the first
    // small reading of the new record look like a wrap.
    c->lastRawKb = 0;
    c->wraps = 0;
    c->sizeKb = 0;
    c->durationSeconds = 0;
    c->cutOffset = 0;
    c->cutMs = 0;
    c->audioOnlyConverted = false;
    c->infoPending = false;
    char indexPath[ZAZ_FS_PATH_SIZE];
    dorevo_recording_paths(c->name, c->fileSpec, c->recordPath, indexPath);
    // A time-shift with video gets no folder here. A radio time-shift does, since it is turned
    // into an ordinary recording further down, when timeshiftLength is still set at this point.
    if (c->videoPid == 0 || c->timeshiftLength == 0) ZAZ_FsCreateDirectory(c->fileSpec);
    c->parserBand = get_parser_band_handle(source);
    if (!dorevo_prepare_key_slot(c, true)) {
        dorevo_free_key_slot(c, true);
        c->fileSpec[0] = '\0';
        return nullptr;
    }
    // The information file is written before any data, with the PIDs and codecs and a size and
    // duration of 0; the final figures follow after the stop.
    dorevo_write_info(c);
    // The recpump is opened once per context and kept: neither a failed start nor a stop closes
    // it.
    if (c->recpump == nullptr) {
        Recpump::OpenSettings open;
        Recpump::getDefaultOpenSettings(&open);
        open.dataBufferBytes = kRecpumpData;
        open.dataAlignmentExponent = kRecpumpAlignment;
        open.indexBufferBytes = kRecpumpIndex;
        open.dataReadyThreshold = 73728;
        open.atomBytes = 0;
        open.indexReadyThreshold = 3686;
        c->recpump = ChipPlatform::instance().openRecpump(c->slotIndex, open);
        if (c->recpump == nullptr) {
            dorevo_free_key_slot(c, true);
            return nullptr;
        }
    }
    if (c->record == nullptr) c->record = new Record();
    Record::Settings settings;
    c->record->getSettings(&settings);
    settings.recpump = c->recpump;
    settings.priorityWrite = true;
    settings.holdIndex = true;
    settings.errorCallback = ChipCallback{recordFailed, c, 0};
    settings.overflowCallback = ChipCallback{recordError, c, 0};
    // DMA and key slot are cleared explicitly because the settings were read back from the record;
    // only an encrypted recording gets them.
    settings.dma = nullptr;
    settings.keySlot = nullptr;
    Dma* dma = dorevo_dma();
    if (c->encrypt == 1) {
        settings.dma = dma;
        settings.keySlot = c->recordKeySlot;
    }
    if (c->record->setSettings(settings) != 0) {
        failStart(c);
        return nullptr;
    }
    // With the length at 0 the rest treats it as ordinary: it gets a chunked file below, and
    // DOREVO_RecordStop does not post the deletion of its files.
    if (c->videoPid == 0 && c->timeshiftLength != 0) {
        // A radio service's time-shift is recorded as a normal recording.
        c->timeshiftLength = 0;
        c->audioOnlyConverted = true;
    }
    if (c->timeshiftLength != 0) {
        FifoFileRecord::Settings fifo = {c->timeshiftLength, kTimeshiftChunkBytes, kTimeshiftChunkBytes};
        c->fifoRecord = FifoFileRecord::open(c->recordPath, indexPath, fifo);
    } else {
        c->fileRecord = ChunkedFileRecord::open(c->recordPath, indexPath);
    }
    AnyRecordFile* file = c->fifoRecord != nullptr ? static_cast<AnyRecordFile*>(c->fifoRecord) : c->fileRecord;
    if (file == nullptr) {
        failStart(c);
        return nullptr;
    }
    // Video and audio are required, so a failure of either ends the start. The PCR, PAT, SDT and
    // further channels below are optional: the result of addChannel is ignored and the recording
    // goes on without them.
    bool ok = true;
    if (c->videoPid != 0) {
        ok = addChannel(c, DOREVO_CHANNEL_VIDEO, c->videoPid, Record::PID_TYPE_VIDEO, true, chipVideoCodec(c->videoCodec));
    }
    if (ok && c->audioPid != 0) {
        bool video = c->videoPid != 0;
        // Without video the audio is indexed, so that a radio recording has a navigation index.
        ok = addChannel(c, DOREVO_CHANNEL_AUDIO, c->audioPid, video ? Record::PID_TYPE_AUDIO : Record::PID_TYPE_OTHER, !video, 0);
    }
    if (!ok) {
        failStart(c);
        return nullptr;
    }
    // The PCR often travels in the video or audio PID, which already has a channel; a second one
    // is opened only for a PID of its own.
    if (c->pcrPid != 0 && c->pcrPid != c->videoPid && c->pcrPid != c->audioPid) {
        addChannel(c, DOREVO_CHANNEL_PCR, c->pcrPid, Record::PID_TYPE_OTHER, false, 0);
    }
    // PID 0 carries the PAT and PID 17 the SDT in a DVB stream; with them the recording describes
    // its own programme.
    addChannel(c, DOREVO_CHANNEL_PAT, 0, Record::PID_TYPE_OTHER, false, 0);
    addChannel(c, DOREVO_CHANNEL_SDT, 17, Record::PID_TYPE_OTHER, false, 0);
    // The list ends at its first 0, so PIDs after a gap are not recorded.
    for (unsigned i = 0; i < DOREVO_FURTHER_PIDS && c->furtherPids[i] != 0; ++i) {
        addChannel(c, DOREVO_CHANNEL_FURTHER + i, c->furtherPids[i], Record::PID_TYPE_OTHER, false, 0);
    }
    if (c->record->start(file) != 0) {
        failStart(c);
        return nullptr;
    }
    c->state = DOREVO_STATE_RECORDING;
    c->mode = DOREVO_MODE_RECORDING;
    dorevo_post(DOREVO_MSG_RECORD_STARTED, c);
    return c;
}

bool DOREVO_RecordStop(DOREVO_RecordingHandle c) {
    if (c == nullptr) return false;
    // The refusal switch of a recorder that will not stop (the recording goes on).
    if (plat_call_refused("DOREVO_RecordStop", 0)) {
        ZIDAD_DebugPrintf("DOREVO_RecordStop: refused by its switch, the recording goes on\n");
        return false;
    }
    char* deletion = nullptr;
    bool detachFailed = false;
    {
        DorevoLock hold;
        // The name is copied under the lock because the deletion is posted after the lock is
        // released, when the context may already serve another recording.
        if (c->timeshiftLength != 0) deletion = strdup(c->name);
        if (c->state != DOREVO_STATE_RECORDING && c->mode != DOREVO_MODE_RECORDING_PLAYING) {
            std::free(deletion);
            return false;
        }
        // A playback following the record (a time-shift, or one kept since) lets go of it.
        if (c->mode == DOREVO_MODE_RECORDING_PLAYING && c->fifoRecord != nullptr && c->playback != nullptr) {
            RecordingPlayback::Settings settings;
            c->playback->getSettings(&settings);
            settings.timeshifting = false;
            // A refusal here does not interrupt the stop: the record is still taken down
            // completely, and the failure is returned at the end.
            detachFailed = c->playback->setSettings(settings) != 0;
            c->playback->detachRecord();
        }
        dorevo_update_size(c);
        if (c->record != nullptr) c->record->stop();
        closeChannels(c);
        dorevo_free_key_slot(c, true);
        // The figures are read once more after the stop, to include what was written last. This
        // has to come before destroyRecord, as dorevo_update_size does nothing without a record.
        dorevo_update_size(c);
        closeFile(c);
        if (c->mode == DOREVO_MODE_RECORDING_PLAYING) {
            c->mode = DOREVO_MODE_PLAYING;
            c->state = DOREVO_STATE_PLAYING;
            // The playback goes on in this context, so the information file is not written now;
            // the flag notes that it is still due.
            c->infoPending = true;
        } else {
            c->mode = DOREVO_MODE_NONE;
            dorevo_write_info(c);
        }
        destroyRecord(c);
    }
    // The messages are posted after the block above has released the lock, the stop first and the
    // deletion after it.
    dorevo_post(DOREVO_MSG_RECORD_STOPPED, c);
    // A time-shift recording's files go once it stops.
    if (deletion != nullptr) dorevo_post(DOREVO_MSG_DELETE, c, deletion);
    if (detachFailed) return false;
    DorevoLock hold;
    in_active_recording = 0;
    return true;
}

bool DOREVO_GetRecordingInfo(DOREVO_RecordingDescriptor descriptor, DOREVO_RecordingInfo* info) {
    if (info == nullptr) return false;
    descriptor.name[DOREVO_NAME_SIZE - 1] = '\0';
    {
        DorevoLock hold;
        for (DOREVO_RecordingContext& c : dorevo_module().contexts) {
            // Unused contexts have an empty name and are skipped, so an empty descriptor name does
            // not match one of them.
            if (c.name[0] == '\0' || std::strcmp(c.name, descriptor.name) != 0) continue;
            uint32_t duration = c.durationSeconds;
            if (c.mode == DOREVO_MODE_RECORDING || c.mode == DOREVO_MODE_RECORDING_PLAYING) {
                dorevo_update_size(&c);
                duration = c.durationSeconds;
            }
            // A time-shift cannot reach back further than its length, whatever its record has
            // counted. For 3600 requested seconds the stored length is 3610, and a count of 5000
            // is reported as 3600.
            if (c.timeshiftLength != 0 && c.timeshiftLength < duration) duration = c.timeshiftLength - 10;
            info->durationSeconds = duration;
            info->sizeKb = c.sizeKb;
            info->mode = c.mode;
            return true;
        }
    }
    // The name was only compared so far; from here on it becomes part of a path, so it has to pass
    // the check first.
    if (!plainName(descriptor.name)) return false;
    char spec[300];
    dorevo_file_spec(descriptor.name, nullptr, spec, sizeof spec);
    DorevoInfo stored;
    if (!dorevo_info_read(spec, &stored)) return false;
    info->sizeKb = stored.sizeKb;
    info->durationSeconds = stored.durationSeconds;
    info->mode = DOREVO_MODE_NONE;
    return true;
}

// Keeps a running time-shift recording as an ordinary one: the record keeps every chunk from now
// on, the recording starts where the kept data starts (the index's start offset), and its files
// stay when it stops.
int DOREVO_SwitchTimeslipToLinear(DOREVO_RecordingHandle c) {
    if (c == nullptr) return 0;
    DorevoLock hold;
    if ((c->mode != DOREVO_MODE_RECORDING && c->mode != DOREVO_MODE_RECORDING_PLAYING) || c->fifoRecord == nullptr ||
        c->timeshiftLength == 0) {
        return 0;
    }
    uint64_t firstOffset = 0;
    uint32_t firstMs = 0;
    // From this call on no chunk is dropped; the two values tell where the data still kept begins,
    // in bytes and in milliseconds.
    c->fifoRecord->keepAll(&firstOffset, &firstMs);
    if (firstOffset != 0) {
        char spec[300], index[ZAZ_FS_PATH_SIZE] = {0};
        dorevo_file_spec(c->name, ".rec.nav", spec, sizeof spec);
        ZAZ_FsFilespecToPlatformPath(spec, index);
        if (!NavigationIndex::setStartOffset(index, firstOffset)) return 0;
        // These make dorevo_update_size leave out the dropped part: an offset of 268435456 bytes
        // takes 262144 KB off the size, and 600000 ms take 600 seconds off the duration.
        c->cutOffset = firstOffset;
        c->cutMs = firstMs;
    }
    c->timeshiftLength = 0;
    dorevo_update_size(c);
    return 1;
}

// Cuts the first `start` seconds off an ordinary recording, running or not: the recording then
// starts at the last random-access point at or before that time (the index's start offset), the
// chunk files wholly before it are deleted, and a stopped recording's information file gets the
// shorter duration and size. `end` is not used: the recording keeps the rest. 0 when the
// recording or its index is missing, when it is a time-shift, or when the cut would leave nothing.
int DOREVO_CropLinearRecording(DOREVO_RecordingDescriptor descriptor, uint32_t start, uint32_t) {
    descriptor.name[DOREVO_NAME_SIZE - 1] = '\0';
    if (!plainName(descriptor.name) || start == 0) return 0;
    DorevoLock hold;
    DOREVO_RecordingContext* running = nullptr;
    for (DOREVO_RecordingContext& c : dorevo_module().contexts) {
        if (c.name[0] == '\0' || std::strcmp(c.name, descriptor.name) != 0) continue;
        if (c.mode != DOREVO_MODE_RECORDING && c.mode != DOREVO_MODE_RECORDING_PLAYING) continue;
        if (c.timeshiftLength != 0) return 0;
        running = &c;
    }
    char spec[300], indexPath[ZAZ_FS_PATH_SIZE] = {0};
    dorevo_file_spec(descriptor.name, ".rec.nav", spec, sizeof spec);
    ZAZ_FsFilespecToPlatformPath(spec, indexPath);
    // The buffer is used again, now for the recording's folder without the suffix; the chunk names
    // and the information file below build on it.
    dorevo_file_spec(descriptor.name, nullptr, spec, sizeof spec);
    NavigationIndex index(indexPath);
    if (!index.valid() || index.empty() || (index.header().flags & NavigationIndex::FLAG_CHUNKED) == 0) return 0;
    const NavigationEntry& last = index.entries().back();
    // The product is formed in 64 bits because a large start would overflow 32: 5000000 seconds
    // are 5000000000 ms. Past this test start * 1000 lies below the last entry's time, so the next
    // line can use the plain product.
    if (static_cast<uint64_t>(start) * 1000 >= last.timeMs) return 0;
    const NavigationEntry* from = index.randomAccessAtOrBefore(start * 1000, 0);
    // An entry at or before the present start offset would cut nothing, and one at the last
    // entry's time would leave nothing.
    if (from == nullptr || from->offset <= index.header().startOffset || from->timeMs >= last.timeMs) return 0;
    // The start is rounded down to a whole 188-byte transport packet: 1000000 leaves a remainder
    // of 28 and becomes 999972.
    const uint64_t offset = from->offset - from->offset % 188;
    const uint32_t cutMs = from->timeMs;
    // The new start goes into the index before a chunk is deleted, so a failure here leaves the
    // recording whole, and the index does not point into deleted data.
    if (!NavigationIndex::setStartOffset(indexPath, offset)) return 0;
    const uint64_t chunkBytes = index.header().chunkBytes;
    // Only chunks that end at or before the new start go. With chunks of 128 MiB, an old start of
    // 0 and a cut at 300 MiB, chunks 0 and 1 (ending at 128 and 256) are deleted, and chunk 2
    // (ending at 384) stays.
    for (uint64_t chunk = index.header().startOffset / chunkBytes; (chunk + 1) * chunkBytes <= offset; ++chunk) {
        ZAZ_FsDeleteFile((std::string(spec) + "/" + ChunkedFileRecord::chunkName(static_cast<unsigned>(chunk))).c_str());
    }
    if (running != nullptr) {
        running->cutMs += cutMs;
        running->cutOffset = offset;
        dorevo_update_size(running);
        return 1;
    }
    DorevoInfo info;
    std::memset(&info, 0, sizeof info);
    if (dorevo_info_read(spec, &info)) {
        info.durationSeconds = (last.timeMs - cutMs) / 1000;
        // The stored size already leaves out earlier cuts, so only the distance from the old start
        // is taken off: from 0 to 300 MiB that is 307200 KB, and 1000000 KB become 692800.
        uint32_t cutKb = static_cast<uint32_t>((offset - index.header().startOffset) / 1024);
        info.sizeKb = info.sizeKb > cutKb ? info.sizeKb - cutKb : 0;
        dorevo_info_write(spec, info);
    }
    // Contexts that still carry the name of a stopped recording are brought in line, because
    // DOREVO_GetRecordingInfo answers from them before it looks at the information file.
    for (DOREVO_RecordingContext& c : dorevo_module().contexts) {
        if (c.mode != DOREVO_MODE_NONE || std::strcmp(c.name, descriptor.name) != 0) continue;
        c.durationSeconds = info.durationSeconds;
        c.sizeKb = info.sizeKb;
    }
    return 1;
}
