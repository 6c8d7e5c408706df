#include "porting/tuners/zaz_tuner_terrestrial.h"

namespace {

// One system swept over the request's bandwidths. 1 when locked.
int sweep(ZAZ_TuneToParams& request, ZazTerrestrialAttempt attempt, void* frontEnd, bool dvbT2) {
    for (const uint32_t* bandwidth = zaz_terrestrial_sweep(request.bandwidth); *bandwidth != 0; ++bandwidth) {
        if (attempt(frontEnd, dvbT2, *bandwidth)) return 1;
    }
    return 0;
}

}  // namespace

int zaz_terrestrial_tune(ZAZ_TuneToParams& request, ZazTerrestrialAttempt attempt, void* frontEnd) {
    const bool dvbT2First = request.isDvbT2 == 1;
    int result = sweep(request, attempt, frontEnd, dvbT2First);
    if (result) return result;
    if (request.searchFlag == 1) {
        request.searchFlag = 1;
        return sweep(request, attempt, frontEnd, !dvbT2First);
    }
    request.searchFlag = 1;
    result = sweep(request, attempt, frontEnd, dvbT2First);
    if (result) return result;
    request.searchFlag = 1;
    return sweep(request, attempt, frontEnd, !dvbT2First);
}

const uint32_t* zaz_terrestrial_sweep(ZAZ_BandwidthMhz bandwidth) {
    static const uint32_t six[] = {6, 0};
    static const uint32_t seven[] = {7, 0};
    static const uint32_t eight[] = {8, 0};
    static const uint32_t search[] = {7, 8, 0};
    switch (bandwidth) {
        case ZAZ_BANDWIDTH_6MHZ: return six;
        case ZAZ_BANDWIDTH_7MHZ: return seven;
        case ZAZ_BANDWIDTH_8MHZ: return eight;
        default: return search;
    }
}

unsigned zaz_terrestrial_signal_strength(uint32_t ifAgc, uint32_t rfLevel) {
    unsigned a = 0;
    if (ifAgc >= 2800) {
        a = 69;
    } else if (ifAgc >= 2000) {
        a = unsigned(0.7 * double((ifAgc * 100 - 200000) / 800));
    }
    unsigned b = 0;
    if (rfLevel >= 575) {
        b = 29;
    } else if (rfLevel >= 480) {
        b = unsigned(0.3 * double((rfLevel * 100 - 48000) / 95));
    }
    int strength = 100 - int((a + b) * (a + b) / 100);
    return strength < 0 ? 0 : strength > 100 ? 100 : unsigned(strength);
}

void zaz_terrestrial_tps_to_params(const TerrDemodTps& tps, ZAZ_TuneToParams* params) {
    static const ZAZ_CodeRate kCodeRates[] = {ZAZ_CODE_RATE_1_2, ZAZ_CODE_RATE_2_3, ZAZ_CODE_RATE_3_4, ZAZ_CODE_RATE_5_6};
    params->constellation = tps.constellation == 0   ? ZAZ_CONSTELLATION_QPSK
                            : tps.constellation == 1 ? ZAZ_CONSTELLATION_QAM16
                                                     : ZAZ_CONSTELLATION_QAM64;
    params->hierarchy = tps.hierarchy >= 1 && tps.hierarchy <= 3 ? ZAZ_Hierarchy(tps.hierarchy) : ZAZ_Hierarchy(ZAZ_HIERARCHY_NONE);
    params->codeRateHp = tps.rateHp <= 3 ? kCodeRates[tps.rateHp] : ZAZ_CodeRate(ZAZ_CODE_RATE_7_8);
    params->codeRateLp = tps.rateLp <= 3 ? kCodeRates[tps.rateLp] : ZAZ_CodeRate(ZAZ_CODE_RATE_7_8);
    params->guardInterval = tps.guard >= 1 && tps.guard <= 3 ? ZAZ_GuardInterval(tps.guard) : ZAZ_GuardInterval(ZAZ_GUARD_1_32);
    params->transmissionMode = tps.mode == 0 ? ZAZ_TRANSMISSION_2K : ZAZ_TRANSMISSION_8K;
    params->cellId = tps.cellId;
}

void zaz_terrestrial_ofdm_to_params(const TerrDemodOfdmT2& ofdm, ZAZ_TuneToParams* params) {
    params->t2NoMixedFrames = ofdm.mixed == 0 ? 1 : 0;
    params->transmissionMode = ofdm.fftMode <= 4 ? ZAZ_TransmissionMode(ofdm.fftMode) : ZAZ_TransmissionMode(ZAZ_TRANSMISSION_32K);
    params->guardInterval = ofdm.guard <= 3 || ofdm.guard == 5 ? ZAZ_GuardInterval(ofdm.guard) : ZAZ_GuardInterval(ZAZ_GUARD_19_256);
    params->t2PilotPattern = ofdm.pilotPattern <= 6 ? ofdm.pilotPattern + 1u : 8;
    params->t2BandwidthExtension = ofdm.bandwidthExtension;
    params->t2Papr = ofdm.papr <= 3 ? ofdm.papr + 1u : 0;
    params->t2DataSymbols = ofdm.numDataSymbols;
}
