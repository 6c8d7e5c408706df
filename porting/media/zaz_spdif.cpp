#include "porting/media/zaz_spdif.h"

#include "platform/chip/ChipPlatform.h"

#include <atomic>

namespace {

std::atomic<unsigned> g_delayMs(0);
std::atomic<uint32_t> g_copyProtection(0);

}  // namespace

int ZAZ_SPDIFEnable() { return 1; }

unsigned ZAZ_SPDIFGetMaximumAudioDelay() { return 400; }

unsigned ZAZ_SPDIFGetAudioDelay() { return g_delayMs.load(); }

int ZAZ_SPDIFSetAudioDelay(ZAZ_AudioHandle audio, unsigned delayMs) {
    int result = ZAZ_AudioDelay(audio, delayMs);
    g_delayMs = result ? delayMs : 0;
    return result ? 1 : 0;
}

int ZAZ_SPDIFSetSCMS(ZAZ_AudioHandle, int copyPermitted, uint32_t copyValue) {
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    AudioOutput* spdif = configuration.spdifOutput;
    if (spdif == nullptr) return 0;
    AudioOutput::ChannelStatus status;
    spdif->getChannelStatus(&status);
    uint32_t protection = 0;
    if (copyPermitted) {
        status.copyBit = copyValue != 0;
        status.generationBit = false;
        status.categoryCode = 0x0C;
    } else {
        // 0x8C: the category with its generation status bit (L) set.
        status.copyBit = copyValue != 0;
        status.generationBit = true;
        status.categoryCode = 0x8C;
        protection = copyValue == 1 ? 1 : 0;
    }
    if (spdif->setChannelStatus(status) != 0) return 0;
    g_copyProtection = protection;
    return 1;
}

int ZAZ_GetSPDIFCopyProtection(uint32_t* value) {
    if (value != nullptr) *value = g_copyProtection.load();
    return 1;
}

int ZAZ_SPDIFSetOutputType(uint32_t outputType) { return ZAZ_AudioSetDigitalOut(outputType); }

void zaz_spdif_reset_for_test() {
    g_delayMs = 0;
    g_copyProtection = 0;
}
