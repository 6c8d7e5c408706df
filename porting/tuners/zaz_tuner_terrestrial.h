// What the terrestrial DVB-T/DVB-T2 front ends share: the tune strategy (DVB-T2 or DVB-T first
// as the request's isDvbT2 says, the fall-back to automatic acquisition through searchFlag, the
// bandwidth sweep), the signal strength from the demodulator's AGC levels, and the conversion of
// the demodulator kits' DVB-T transmission parameters and DVB-T2 OFDM parameters.
#ifndef PORTING_TUNERS_ZAZ_TUNER_TERRESTRIAL_H
#define PORTING_TUNERS_ZAZ_TUNER_TERRESTRIAL_H

#include "platform/frontends/TerrDemodKit.h"
#include "porting/tuners/zaz_tuner.h"

#include <cstdint>
#include <cstring>

// One attempt of a front end: tunes the system (DVB-T2 when dvbT2) at a bandwidth in MHz and
// returns 1 when it locked. It reads and updates the front end's copy of the request.
typedef int (*ZazTerrestrialAttempt)(void* frontEnd, bool dvbT2, uint32_t bandwidthMHz);

// Runs the strategy on request (the front end's copy of the caller's request): the system that
// isDvbT2 names first, swept over the bandwidths of request.bandwidth; failing that, with
// searchFlag raised, the other system (when searchFlag was already 1) or the same system again
// and then the other. 1 when an attempt locked.
int zaz_terrestrial_tune(ZAZ_TuneToParams& request, ZazTerrestrialAttempt attempt, void* frontEnd);

// The bandwidths in MHz that a sweep tries for a ZAZ_BandwidthMhz value, ending with 0:
// 6, 7 or 8 MHz for 1, 2 or 3, else 7 then 8 MHz.
const uint32_t* zaz_terrestrial_sweep(ZAZ_BandwidthMhz bandwidth);

// Signal strength in percent from the IF AGC level and the RF input level.
unsigned zaz_terrestrial_signal_strength(uint32_t ifAgc, uint32_t rfLevel);

// Converts the demodulator kits' DVB-T transmission parameters into the tune record's
// constellation, hierarchy, code rates, guard interval, transmission mode and cell id.
void zaz_terrestrial_tps_to_params(const TerrDemodTps& tps, ZAZ_TuneToParams* params);

// Converts the kits' DVB-T2 OFDM parameters into the tune record: mixed frames, transmission
// mode, guard interval, pilot pattern, bandwidth extension, PAPR and data symbols (not MISO,
// which the kits report differently).
void zaz_terrestrial_ofdm_to_params(const TerrDemodOfdmT2& ofdm, ZAZ_TuneToParams* params);

// The parameters half of the Sony front ends' signal report, once the strength is known: the last
// request copied into locked, then for DVB-T2 the OFDM parameters (readOfdm), the MISO value the
// kit gives mapped by miso, the cell id of the L1-pre signalling (readL1Pre, its result not looked
// at) and, with exactly one PLP on air, that PLP and DVB-T2 as the network; for DVB-T the
// transmission parameters read twice (readTps, the second reading used) and DVB-T. Each reader
// returns 0 on success. 1 when filled.
template <typename ReadOfdm, typename ReadL1Pre, typename Miso>
int zaz_terrestrial_report_t2(ZAZ_TunerHandle handle, const ZAZ_TuneToParams& lastRequest, ReadOfdm readOfdm,
                              ReadL1Pre readL1Pre, Miso miso, ZAZ_TuneToParams* locked) {
    *locked = lastRequest;
    TerrDemodOfdmT2 ofdm;
    if (readOfdm(&ofdm) != 0) return 0;
    zaz_terrestrial_ofdm_to_params(ofdm, locked);
    locked->t2Miso = miso(ofdm.miso);
    TerrDemodL1PreT2 l1Pre = {};
    readL1Pre(&l1Pre);
    locked->cellId = l1Pre.cellId;
    uint8_t onlyPlp = 0;
    if (ZAZ_GetPLPIds(handle, &onlyPlp, 1, 0) == 1) {
        locked->isDvbT2 = 1;
        locked->plpId = onlyPlp;
        locked->networkType = ZAZ_NETWORK_DVBT2;
    }
    return 1;
}

template <typename ReadTps>
int zaz_terrestrial_report_t(const ZAZ_TuneToParams& lastRequest, ReadTps readTps, ZAZ_TuneToParams* locked) {
    *locked = lastRequest;
    locked->isDvbT2 = 0;
    TerrDemodTps tps;
    readTps(&tps);  // the first reading is not used
    if (readTps(&tps) != 0) return 0;
    zaz_terrestrial_tps_to_params(tps, locked);
    locked->networkType = ZAZ_NETWORK_DVBT;
    return 1;
}

// The PLP operations of the Sony front ends over their kit's list of the data PLPs on air
// (readPlps(ids, &count) returns 0 on success; room for 256 ids).
// Number of PLPs: count := the number on air and 1; for a tuner not open or a failed read,
// count := 0 and 0.
template <typename ReadPlps>
int zaz_terrestrial_get_num_plps(bool open, ReadPlps readPlps, uint16_t* count) {
    uint8_t ids[256];
    uint8_t found = 0;
    if (!open || readPlps(ids, &found) != 0) {
        *count = 0;
        return 0;
    }
    *count = found;
    return 1;
}

// PLP identifiers: copies the first min(on air, capacity) ids and returns the number on air;
// 0 for a tuner not open; a failed read clears the capacity's bytes and returns 0.
template <typename ReadPlps>
int zaz_terrestrial_get_plp_ids(bool open, ReadPlps readPlps, uint8_t* ids, uint16_t capacity) {
    if (!open) return 0;
    uint8_t onAir[256];
    uint8_t found = 0;
    if (readPlps(onAir, &found) != 0) {
        memset(ids, 0, capacity);
        return 0;
    }
    memcpy(ids, onAir, found < capacity ? found : capacity);
    return found;
}

#endif
