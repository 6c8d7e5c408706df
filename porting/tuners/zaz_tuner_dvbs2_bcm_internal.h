// The DVB-S2 front end of the configuration "DVBS2_BcmInternal" (and tuner index 0 of both hybrid
// configurations): up to two satellite tuners on the chip's own DVB-S/S2 demodulators, each with
// the LNB supply controller of its input. It works out the IF from the LNB's oscillators, band
// switch and polarisation, sets the voltage and tone, sends the DiSEqC commands of the open record
// (in single-cable mode with confirmation by the SNR and a bounded back-off), retries over the
// DVB-S and DVB-S2 modes with lock polling scaled by the symbol rate, and reports quality from the
// SNR and strength from the input power of the tuner's AGC.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBS2_BCM_INTERNAL_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBS2_BCM_INTERNAL_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/KernelEvent.h"
#include "porting/tuners/zaz_tuner.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

enum { BCM_S2_MAX_DISEQC = 5 };

// The front-end record of a tuner: the chip's front end and its parser band.
struct NtunerRecord {
    ChipFrontendHandle frontend;
    unsigned parserBand;
};

// A satellite request of the glue: what ntuner_tune_sds does with it (kind 0 the DiSEqC settings,
// 1 a DiSEqC message, 3 a tune), the chip's tune settings, and the glue's own fields.
enum { NTUNER_REQUEST_DISEQC_SETTINGS = 0, NTUNER_REQUEST_DISEQC_MESSAGE = 1, NTUNER_REQUEST_TUNE = 3 };
struct NtunerSdsRequest {
    int kind;
    ChipSatelliteSettings satellite;
    int voltage18;    // the voltage the chip's own lines select
    int toneEnabled;
    uint8_t message[6];
    unsigned messageLength;
    void* context;    // given to the DiSEqC completion call-back
};

// The satellite status with what the glue works out of it: the symbol rate, the SNR index
// N = SNR * 256 / 100, and the input power in dBm.
struct NtunerSdsStatus {
    ChipSatelliteStatus chip;
    uint32_t symbolRate;
    uint32_t snrIndex;
    int inputPower;
};

// The state of one tuner.
struct BcmS2TunerContext {
    NtunerRecord* frontEnd;           // none when the tuner is not available
    int tuneResult;
    TunerAntennaParams antenna;       // of the open record; lnbSupply is the current voltage
    DiseqcCommand diseqc[BCM_S2_MAX_DISEQC];
    unsigned diseqcCount;
    ZIDAD_Semaphore semaphore;        // serialises the chip's tune requests
    KernelEvent diseqcEvent;          // set when a DiSEqC message has been sent
    uint32_t frequency;               // the current tuning, kHz
    uint32_t intermediateFrequency;   // kHz, as requested
    uint32_t symbolRate;              // kS/s
    uint32_t polarisation;
    uint32_t constellation;           // as reported
    int locked;
    int sequenceConfirmed;            // the DiSEqC list last sent was followed by a lock
    int toneFlag;
    DiseqcCommand confirmed[BCM_S2_MAX_DISEQC];  // the list last confirmed
    int singleCable;                  // commands go out in single-cable mode (lnbKind 0)
    uint32_t index;
    uint32_t inputBand;
    uint32_t controllerIndex;         // the LNB supply controller of the tuner
};

// The tuning parameters of the last tune (slot 19).
struct BcmS2TuningParams {
    uint32_t oscillatorKHz;
    uint32_t lnbConfig;
    uint32_t lnbKind;
    uint32_t tone;
    uint32_t polarisation;
    uint32_t passThrough;
    uint32_t frequency;
    uint32_t symbolRate;
};

// Function-table slots.
int zaz_tuner_dvbs2_bcm_internal_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbs2_bcm_internal_open(TunerOpenParams* params);
int zaz_tuner_dvbs2_bcm_internal_set_lnb_config(ZAZ_Word config, ZAZ_Word, ZAZ_Word, ZAZ_Word);
int zaz_tuner_dvbs2_bcm_internal_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbs2_bcm_internal_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbs2_bcm_internal_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbs2_bcm_internal_get_LNB_overload(ZAZ_TunerHandle handle, int* status, ZAZ_Word, ZAZ_Word);
void zaz_tuner_dvbs2_bcm_internal_set_LNB_voltage(ZAZ_TunerHandle handle, int volts);
int zaz_tuner_dvbs2_bcm_internal_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbs2_bcm_internal_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                        ZAZ_Word);
int zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands(ZAZ_TunerHandle handle, DiseqcCommand* first);
int zaz_tuner_dvbs2_bcm_internal_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbs2_bcm_internal_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbs2_bcm_internal_set_antenna_voltage(ZAZ_Voltage voltage);
int zaz_tuner_dvbs2_bcm_internal_get_tuning_params(void* record, ZAZ_Word, ZAZ_Word, ZAZ_Word);
void zaz_tuner_dvbs2_bcm_internal_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);

// Fills a function table with this front end's slots (0 to 3, 7, 10 to 20), every other slot
// empty; returns 1.
int tuner_init_dvbs2_bcm_internal_handles(TunerHandles* table);

// The chip helpers.
// Makes the front-end record of a tuner index and routes its parser band; none when the chip has
// no such front end.
NtunerRecord* ntuner_open(unsigned index);
void ntuner_sds_params_init(NtunerSdsRequest* request);
// Carries out a request on the chip; returns the record's parser band.
unsigned ntuner_tune_sds(NtunerRecord* record, uint32_t frequencyHz, NtunerSdsRequest* request);
// Reads the status; the chip's result (CHIP_FRONTEND_OK on success).
int ntuner_get_sds_status(NtunerRecord* record, NtunerSdsStatus* status);

// The signal figures: quality in percent from the SNR index, strength in percent from the input
// power (dBm), and the input power from the tuner frequency (Hz) and AGC word.
unsigned bcm_s2_quality(uint32_t snrIndex);
unsigned bcm_s2_strength(int inputPower);
int bcm_s2_input_power(uint32_t tunerFrequencyHz, uint32_t agc);

// The tuner's context (tests).
BcmS2TunerContext* zaz_tuner_dvbs2_bcm_internal_context(unsigned index);

// Forgets both tuners as at start (tests).
void zaz_tuner_dvbs2_bcm_internal_reset_for_test(void);

#endif
