/*
 * Drives one shared set of tuner, clock, video and audio handles through a satellite reception
 * test. A fresh tune builds an LNB and switch record, opens the tuner with it and then tunes; the
 * decoders are opened separately and must all exist before PIDs can start. Entry points that touch
 * the shared state take its mutex and hand over to unlocked helpers, sleeping with the mutex held
 * where hardware needs time. The LNB supply and tone switches instead pick their driver by the
 * tuner name in the profile.
 */
#include "porting/system/zaz_satellite_test.h"

#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video.h"
#include "porting/tuners/zaz_montage_i2c.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_bcm_lnb.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_os.h"

#include <cstring>
#include <mutex>

namespace {

// The comparisons here are strict: exactly 11700000 kHz still counts as low band, 11700001 as high
// band.
const uint32_t kBandSwitchKHz = 11700000;

struct SatelliteTest {
    ZAZ_TunerHandle tuner = nullptr;
    ZAZ_StcHandle stc = nullptr;
    ZAZ_VideoHandle video = nullptr;
    ZAZ_AudioHandle audio = nullptr;
    bool retuneRequired = false;
    // Kept here rather than on the stack because the open record carries a pointer to it.
    DiseqcCommand command{};
};

// Guards g_test. The mutex is not recursive, so the helpers in this namespace that use g_test
// expect the caller to hold it and must not lock it themselves.
std::mutex g_lock;
SatelliteTest g_test;

void audio_callback_func(void*, ZAZ_AudioStatus, uint32_t, uint32_t) {}

// The open record of a universal LNB with one committed-switch command.
TunerOpenParams openRecord(uint32_t supplyVolts, uint8_t switchByte) {
    TunerOpenParams params;
    memset(&params, 0, sizeof params);
    params.tunerId.index = 0;
    params.tunerId.networks = ZAZ_NETWORK_SATELLITE;
    params.antenna.lnbSupply = supplyVolts;
    params.antenna.tone22kHz = 0;
    g_test.command = DiseqcCommand{};
    g_test.command.message[0] = 0xE0;
    g_test.command.message[1] = 0x10;
    g_test.command.message[2] = 0x38;
    g_test.command.message[3] = switchByte;
    g_test.command.length = 4;
    g_test.command.delay = 15;
    g_test.command.next = nullptr;
    params.antenna.diseqcCommands = &g_test.command;
    // The oscillator is subtracted to get the intermediate frequency: 12100000 kHz lies above the
    // switch point, so 12100000 - 10600000 gives 1500000 kHz.
    params.antenna.lowBandOscillatorKHz = 9750000;
    params.antenna.highBandOscillatorKHz = 10600000;
    params.antenna.bandSwitchKHz = kBandSwitchKHz;
    return params;
}

bool tuneLocked(uint32_t frequencyKHz, uint32_t intermediateFrequencyKHz, uint32_t constellation,
                uint32_t symbolRateKsps, int vertical, uint32_t port, int dvbS2, int retune) {
    // A retune reuses the open handle and never opens one, so it fails when no tuner is there.
    // Only this branch uses the constellation argument; a fresh tune chooses by dvbS2.
    if (retune != 0) {
        if (g_test.tuner == nullptr) return false;
        ZAZ_TuneToParams params = {};
        params.frequency = frequencyKHz;
        params.networkType = ZAZ_NETWORK_DVBC;
        params.constellation = constellation;
        params.satSymbolRate = symbolRateKsps;
        params.symbolRate = symbolRateKsps;
        params.bandwidth = ZAZ_BANDWIDTH_8MHZ;
        return ZAZ_TuneTo(g_test.tuner, &params);
    }
    TunerOpenParams open = openRecord(vertical != 0 ? 13 : 18, zaz_satellite_switch_byte(frequencyKHz, vertical, port));
    g_test.tuner = ZAZ_TunerOpen(&open);
    if (g_test.tuner == nullptr) return false;
    ZAZ_TuneToParams params = {};
    params.frequency = frequencyKHz;
    params.intermediateFrequency = intermediateFrequencyKHz;
    // Uses the same band test as the switch byte, so tone and switch command agree on the band.
    params.tone22kHz = frequencyKHz > kBandSwitchKHz ? 1 : 0;
    if (dvbS2 != 0) {
        params.networkType = ZAZ_NETWORK_DVBS2;
        params.constellation = ZAZ_CONSTELLATION_8PSK;
    } else {
        params.networkType = ZAZ_NETWORK_SATELLITE;
        params.constellation = ZAZ_CONSTELLATION_QPSK;
    }
    params.satSymbolRate = symbolRateKsps;
    params.satPolarisation = vertical != 0 ? 1 : 0;
    params.lnbKind = 1;
    return ZAZ_TuneTo(g_test.tuner, &params);
}

// Opens only the handles that are still null, so a repeated call keeps working decoders and tries
// again those that failed to open.
void openDecoders() {
    if (g_test.stc == nullptr) g_test.stc = ZAZ_StcOpen(0);
    if (g_test.video == nullptr) g_test.video = ZAZ_VideoOpen(0, nullptr, nullptr);
    if (g_test.audio == nullptr) {
        ZAZ_AudioOpenParams params{0, 0};
        g_test.audio = ZAZ_AudioOpen(&params);
    }
}

void stopAndHide() {
    // Works only on a complete set: with one of the three handles missing nothing is stopped. The
    // handles stay open for the next start.
    if (g_test.video == nullptr || g_test.audio == nullptr || g_test.stc == nullptr) return;
    ZAZ_VideoStop(g_test.video);
    ZAZ_AudioStop(g_test.audio);
    ZAZ_StcClearPcrPid(g_test.stc);
    ZAZ_VideoHide(g_test.video);
    ZIDAD_Sleep(100);
}

void closeTuner() {
    if (g_test.tuner == nullptr) return;
    ZAZ_TunerClose(g_test.tuner);
    g_test.tuner = nullptr;
}

// True means that the three handles existed and the start calls were made, not that picture or
// sound arrived. The PCR PID is set before the decoders start, and the picture is shown after a
// 100 ms wait.
bool startPids(uint32_t videoPid, uint32_t audioPid, uint32_t pcrPid) {
    if (g_test.video == nullptr || g_test.audio == nullptr || g_test.stc == nullptr) return false;
    ZAZ_StcSetPcrPid(g_test.stc, pcrPid);
    ZAZ_VideoStart(g_test.video, videoPid, 2);
    ZAZ_AudioStart(g_test.audio, audioPid, nullptr, audio_callback_func, ZAZ_AUDIO_MPEG);
    ZIDAD_Sleep(100);
    ZAZ_VideoShow(g_test.video);
    ZAZ_AudioVolume(g_test.audio, 100);
    return true;
}

enum class SatelliteFrontEnd { None, Internal, Montage };

// The names must match exactly; a failed profile read or any other name gives None, on which the
// callers switch no hardware.
SatelliteFrontEnd configuredFrontEnd() {
    char name[64] = {};
    if (!Profile_GetTunerName(name, sizeof name)) return SatelliteFrontEnd::None;
    if (strcmp(name, "DVBS2_BcmInternal") == 0) return SatelliteFrontEnd::Internal;
    if (strcmp(name, "DVBS2_Montage") == 0) return SatelliteFrontEnd::Montage;
    return SatelliteFrontEnd::None;
}

}  // namespace

uint8_t zaz_satellite_switch_byte(uint32_t frequencyKHz, int vertical, uint32_t port) {
    // A port outside 1 to 4 is treated as port 1, which keeps the result within 0xF0 to 0xFF. Port
    // 3, horizontal, low band gives 0xF0 + 8 + 2 + 0 = 0xFA.
    if (port < 1 || port > 4) port = 1;
    return static_cast<uint8_t>(0xF0 + 4 * (port - 1) + (vertical != 0 ? 0 : 2) + (frequencyKHz > kBandSwitchKHz ? 1 : 0));
}

bool tuneSatelliteTestChannel(uint32_t frequencyKHz, uint32_t intermediateFrequencyKHz, uint32_t constellation,
                              uint32_t symbolRateKsps, int vertical, uint32_t port, int dvbS2, int retune) {
    std::lock_guard<std::mutex> hold(g_lock);
    return tuneLocked(frequencyKHz, intermediateFrequencyKHz, constellation, symbolRateKsps, vertical, port, dvbS2, retune);
}

void createTunerHandleFroLNBOverloadTest(uint32_t, uint32_t, uint32_t, uint32_t) {
    std::lock_guard<std::mutex> hold(g_lock);
    TunerOpenParams open = openRecord(13, 0xF3);
    g_test.tuner = ZAZ_TunerOpen(&open);
}

void initiateForTuning(void) {
    std::lock_guard<std::mutex> hold(g_lock);
    openDecoders();
}

void retuningRequired(void) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_test.retuneRequired = true;
}

int ZAZ_GetSignalQuality(uint32_t frequencyKHz, uint32_t intermediateFrequencyKHz, uint32_t constellation,
                         uint32_t symbolRateKsps, int vertical, uint32_t port, int dvbS2, int retune) {
    std::lock_guard<std::mutex> hold(g_lock);
    // The request is cleared only after a successful tune, so a failed one is tried again at the
    // next call. Without a request the tuning arguments are ignored and only the lock is queried.
    if (g_test.retuneRequired &&
        tuneLocked(frequencyKHz, intermediateFrequencyKHz, constellation, symbolRateKsps, vertical, port, dvbS2, retune)) {
        g_test.retuneRequired = false;
    }
    if (g_test.tuner == nullptr) return 0;
    return ZAZ_MaintainLock(g_test.tuner) ? 1 : 0;
}

void clearPreviousHandles(void) {
    std::lock_guard<std::mutex> hold(g_lock);
    stopAndHide();
    // The wait follows only a real close; the decoders stay open, merely stopped.
    if (g_test.tuner != nullptr) {
        closeTuner();
        ZIDAD_Sleep(100);
    }
}

int signalGotShowVideo(uint32_t videoPid, uint32_t audioPid, uint32_t pcrPid) {
    std::lock_guard<std::mutex> hold(g_lock);
    return startPids(videoPid, audioPid, pcrPid) ? 1 : 0;
}

int ZAZ_StartVideoAndAudioPids(uint32_t, uint32_t videoPid, uint32_t audioPid) {
    std::lock_guard<std::mutex> hold(g_lock);
    // Must come first, since stopping and starting both need the complete set of handles.
    openDecoders();
    if (g_test.video == nullptr || g_test.audio == nullptr) return 0;
    stopAndHide();
    // Vertical, port 1, not DVB-S2 and no retune: this opens the tuner with 13 V and switch byte
    // 0xF1, then tunes QPSK with the tone on.
    tuneLocked(12100000, 0, 0, 19636, 1, 1, 0, 0);
    ZIDAD_Sleep(100);
    startPids(videoPid, audioPid, 256);
    return 0;
}

int ZAZ_StopVideoAndAudioPids(void) {
    std::lock_guard<std::mutex> hold(g_lock);
    // Video and audio are checked separately, so a half-opened set is closed too. Nulling each
    // handle lets openDecoders open it again; the STC handle is left open.
    if (g_test.video != nullptr) {
        ZAZ_VideoStop(g_test.video);
        ZAZ_VideoHide(g_test.video);
        ZAZ_VideoClose(g_test.video);
        g_test.video = nullptr;
    }
    if (g_test.audio != nullptr) {
        ZAZ_AudioStop(g_test.audio);
        ZAZ_AudioClose(g_test.audio);
        g_test.audio = nullptr;
    }
    closeTuner();
    return 1;
}

int ZAZ_SetLNBPolarization(int volts) {
    if (volts == 1) return 1;
    std::lock_guard<std::mutex> hold(g_lock);
    // The voltage needs an open test tuner, but the supply below is switched even without one: 0
    // turns it off, while 13 or 18 turns it on.
    if (g_test.tuner != nullptr) ZAZ_SetLNBVoltage(g_test.tuner, volts);
    switch (configuredFrontEnd()) {
        case SatelliteFrontEnd::Internal: zaz_setLnbPower(0, volts != 0 ? 1 : 0); break;
        case SatelliteFrontEnd::Montage: zaz_montagi_set_Lnb_power(volts != 0 ? 1 : 0); break;
        case SatelliteFrontEnd::None: break;
    }
    return 1;
}

int ZAZ_SetActiveAntennaVoltage(uint32_t volts) { return ZAZ_SetAntennaVoltage(volts) ? 1 : 0; }

int ZAZ_Set22kHz(int on) {
    switch (configuredFrontEnd()) {
        case SatelliteFrontEnd::Internal:
            zaz_set22kHz(0, on);
            return 1;
        case SatelliteFrontEnd::Montage:
            // The supply is switched on before the tone is set, even when on is 0, so turning the
            // tone off leaves the LNB powered.
            zaz_montagi_set_Lnb_power(1);
            zaz_montagi_set22kHz(on);
            return 1;
        case SatelliteFrontEnd::None: return 0;
    }
    return 0;
}

int checkTunerLNBOverload(uint32_t, int* status, uint32_t word1, uint32_t word2) {
    std::lock_guard<std::mutex> hold(g_lock);
    // Without a tuner, status is left unwritten, so callers should read it only after a result of
    // 1.
    if (g_test.tuner == nullptr) return 0;
    return ZAZ_GetTunerLNBOverloadStatus(g_test.tuner, status, word1, word2) ? 1 : 0;
}

void zaz_satellite_test_reset(void) {
    // Called before the lock is taken because it locks g_lock itself; holding the mutex here would
    // deadlock. The STC is closed afterwards, and the fresh record also drops a pending retune
    // request.
    ZAZ_StopVideoAndAudioPids();
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_test.stc != nullptr) ZAZ_StcClose(g_test.stc);
    g_test = SatelliteTest{};
}
