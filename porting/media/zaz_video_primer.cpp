// Video primers for fast channel change: each pre-decodes a service's video on a private system
// time clock (chip STC channels 1 to 16, one per slot) until the main decoder is switched onto it.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_pid_channel.h"

#include <cstring>
#include <new>

// Lets a service's video be decoded ahead on its own clock and then passed to the main decoder.
// Opening reserves a slot, its clock and a chip primer; starting adds the PID channel, and
// stopping drops that channel but keeps the clock for another start. On a switch, the PID channel,
// clock and slot move to the main video record, and the emptied primer record still has to be
// closed. Null pointers and slot 0 mark what a record no longer owns.
struct ZAZ_VideoPrimerRecord {
    VideoDecoderPrimer* primer;
    ZAZ_DeviceSource source;
    VideoDecoder::StartSettings start;
    unsigned slot;  // 1 to 16: also the number of its chip STC channel
    StcChannel* stc;
};

namespace {

// More slots exist than primers are advertised, because a clock passed to the main decoder keeps
// its slot after its primer has been closed.
enum { SLOTS = 16, ADVERTISED_PRIMERS = 8 };
// Indexed by slot number, so entry 0 is unused.
bool g_slotTaken[SLOTS + 1];

}  // namespace

// The range check lets a record whose slot was handed over, and is now 0, be closed without
// freeing anything.
void zaz_video_free_primer_slot(unsigned slot) {
    if (slot >= 1 && slot <= SLOTS) g_slotTaken[slot] = false;
}

unsigned ZAZ_VideoPrimerMaximumNumberOfPrimers() { return ADVERTISED_PRIMERS; }

// Takes the lowest free slot: with 1 and 2 taken, the new primer gets 3. Each failure undoes the
// steps before it and returns null.
ZAZ_VideoPrimerHandle ZAZ_VideoPrimerOpen() {
    ZAZ_VideoRecord* video = zaz_video_record();
    ZAZ_VideoPrimerRecord* record = new (std::nothrow) ZAZ_VideoPrimerRecord();
    if (record == nullptr) {
        VIDEO_ERR("Cannot allocate memory for video primer.\n");
        return nullptr;
    }
    unsigned slot = 1;
    while (slot <= SLOTS && g_slotTaken[slot]) ++slot;
    if (slot > SLOTS) {
        VIDEO_ERR("Cannot get free STC channel index\n");
        delete record;
        return nullptr;
    }
    g_slotTaken[slot] = true;
    record->slot = slot;
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(slot, &settings);
    settings.timebase = 0;
    settings.mode = StcChannel::MODE_AUTO;
    settings.autoConfigTimebase = true;
    settings.transportType = StcChannel::TRANSPORT_TS;
    settings.behaviour = StcChannel::BEHAVIOUR_VIDEO_MASTER;
    settings.offsetThreshold = 8;
    record->stc = ChipPlatform::instance().openStcChannel(slot, settings);
    if (record->stc == nullptr) {
        VIDEO_ERR("Cannot open STC channel.\n");
        zaz_video_free_primer_slot(slot);
        delete record;
        return nullptr;
    }
    // The same semaphore is held while the main decoder is switched onto a primer, so a primer is
    // not opened in the middle of a switch.
    if (video->clipSemaphore != nullptr) ZIDAD_SemaphoreWait(video->clipSemaphore);
    // Without a main decoder the primer stays null and takes the same clean-up path as a failed
    // open.
    record->primer = video->decoder != nullptr ? ChipPlatform::instance().openPrimer(video->decoder) : nullptr;
    if (video->clipSemaphore != nullptr) ZIDAD_SemaphoreSignal(video->clipSemaphore);
    if (record->primer == nullptr) {
        VIDEO_ERR("Cannot open video primer.\n");
        ChipPlatform::instance().closeStcChannel(record->stc);
        zaz_video_free_primer_slot(slot);
        delete record;
        return nullptr;
    }
    return record;
}

int ZAZ_VideoPrimerStart(ZAZ_VideoPrimerHandle record, const ZAZ_VideoPrimeParameters* parameters) {
    if (record == nullptr || parameters == nullptr) return 0;
    // A primer whose clock went to the decoding it handed over cannot prime again.
    if (record->stc == nullptr) return 0;
    record->source = parameters->source;
    VideoDecoder::getDefaultStartSettings(&record->start);
    record->start.codec = zaz_chip_video_codec(parameters->streamType);
    record->start.pidChannel = zaz_open_pid_channel(parameters->source, parameters->pid);
    record->start.stcChannel = record->stc;
    StcChannel::Settings settings;
    record->stc->getSettings(&settings);
    // The private clock takes its PCR from the video PID's own channel, which is known only now
    // and not when the clock is opened.
    settings.pcrPidChannel = record->start.pidChannel;
    record->stc->setSettings(settings);
    int rc = record->primer->start(record->start);
    if (rc != 0) {
        VIDEO_ERR("Cannot start video primer. Handle: %p. Nexus error code: %d.\n", static_cast<void*>(record), rc);
        zaz_close_pid_channel(record->source, record->start.pidChannel);
        // Cleared so that closing the record does not close the channel a second time. The clock
        // and slot stay, so the start can be tried again.
        record->start.pidChannel = nullptr;
        return 0;
    }
    return 1;
}

int ZAZ_VideoPrimerStop(ZAZ_VideoPrimerHandle record) {
    if (record == nullptr) return 0;
    record->primer->stop();
    zaz_close_pid_channel(record->source, record->start.pidChannel);
    record->start.pidChannel = nullptr;
    return 1;
}

// Returns 1 on success but -1 on failure, unlike the 0 of the start and stop calls. A failed
// switch leaves the channel, clock and slot with the primer.
int ZAZ_VideoPrimerStartDecode(ZAZ_VideoPrimerHandle record) {
    ZAZ_VideoRecord* video = zaz_video_record();
    if (record == nullptr) return -1;
    ZIDAD_SemaphoreWait(video->clipSemaphore);
    // Cleared before the switch so that the first picture of the new decoding counts as not yet
    // reported.
    video->startedReported = false;
    int rc = video->decoder->startFromPrimer(record->primer);
    if (rc != 0) {
        VIDEO_ERR("Cannot start decoding on video primer. Handle: %p. Nexus error code: %d.\n", static_cast<void*>(record), rc);
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        return -1;
    }
    if (record->source != video->lastSource) {
        video->source = record->source;
        video->parserBand = get_parser_band_handle(record->source);
    }
    video->startSettings.pidChannel = record->start.pidChannel;
    video->startSettings.stcChannel = record->start.stcChannel;
    video->startSettings.codec = record->start.codec;
    video->lastSource = record->source;
    // The decoding now owns the primer's PID channel and clock: closing the primer must not take
    // them from under it. They are released when that decoding stops.
    record->start.pidChannel = nullptr;
    video->adoptedStc = record->stc;
    // The slot stays marked as taken, so a new primer cannot open the same chip clock while this
    // decoding uses it.
    video->adoptedSlot = record->slot;
    record->stc = nullptr;
    record->slot = 0;
    video->state = ZAZ_VIDEO_STATE_DECODING;
    ZIDAD_SemaphoreSignal(video->clipSemaphore);
    return 1;
}

// The primer is closed before the channel and clock it was started with. After a switch both are
// null and the slot is 0, so only the primer and the record go. The handle is invalid afterwards.
void ZAZ_VideoPrimerClose(ZAZ_VideoPrimerHandle record) {
    if (record == nullptr) return;
    ChipPlatform::instance().closePrimer(record->primer);
    if (record->start.pidChannel != nullptr) zaz_close_pid_channel(record->source, record->start.pidChannel);
    if (record->stc != nullptr) ChipPlatform::instance().closeStcChannel(record->stc);
    zaz_video_free_primer_slot(record->slot);
    delete record;
}
