#include "porting/tuners/zaz_tuner_dvbs2_bcm_internal.h"

#include "platform/frontends/CallbackThread.h"
#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner_bcm_lnb.h"
#include "porting/tuners/zaz_tuner_sleep.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_debug.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

enum { TUNERS = 2, MAX_CHIP_FRONTENDS = 8 };

const unsigned kI2cChannel = 1;
const uint8_t kInitialControlByte = 0x44;
const uint32_t kLowestIfKHz = 950000;
const uint32_t kHighestIfKHz = 2150000;
const uint32_t kDefaultSymbolRate = 22000000;
const unsigned kPollMs = 20;
const unsigned kToneOffSettleMs = 15;
const unsigned kDiseqcSendTries = 10;
const unsigned kDiseqcRetryMs = 100;
const int kDiseqcCompletionMs = 2000;
const unsigned kAfterDiseqcMs = 100;
const unsigned kBaselineReadings = 100;
const unsigned kConfirmReadings = 1000;
const uint32_t kConfirmSnrStep = 255;
const uint32_t kPrimerDataRate = 100000000;
const uint32_t kSearchConstellation = 10;

BcmS2TunerContext s_contexts[TUNERS];
uint32_t s_lnbConfig = 0;
BcmS2TuningParams s_tuningParams;

BcmS2TunerContext* contextOf(ZAZ_TunerHandle handle) { return static_cast<BcmS2TunerContext*>(handle); }

void errorLine(int line, const char* function, const char* message) {
    ZIDAD_DebugPrintf("ZAZ_TUNER ERROR: %d: %s() %s", line, function, message);
}

// Copies a DiSEqC list of at most BCM_S2_MAX_DISEQC nodes into entries, linked in order; the count.
unsigned copyList(const DiseqcCommand* first, DiseqcCommand* entries) {
    memset(entries, 0, sizeof(DiseqcCommand) * BCM_S2_MAX_DISEQC);
    unsigned count = 0;
    for (const DiseqcCommand* node = first; node != nullptr && count < BCM_S2_MAX_DISEQC; node = node->next) {
        memcpy(entries[count].message, node->message, sizeof node->message);
        entries[count].length = node->length;
        entries[count].delay = node->delay;
        if (count > 0) entries[count - 1].next = &entries[count];
        ++count;
    }
    return count;
}

// True when two lists of count entries hold the same commands (their links aside).
bool sameList(const DiseqcCommand* a, const DiseqcCommand* b, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (memcmp(a[i].message, b[i].message, sizeof a[i].message) != 0 || a[i].length != b[i].length || a[i].delay != b[i].delay) {
            return false;
        }
    }
    return true;
}

// The SNR estimate of one status read, 0 when it cannot be read.
uint32_t snrNow(BcmS2TunerContext* context) {
    NtunerSdsStatus status;
    return ntuner_get_sds_status(context->frontEnd, &status) == CHIP_FRONTEND_OK ? status.chip.snrEstimate : 0;
}

// The mode plan of a request: the first mode, the number of attempts and the constellation
// reported.
struct ModePlan {
    int mode;
    unsigned attempts;
    uint32_t reported;
};

ModePlan modePlan(const ZAZ_TuneToParams& params) {
    ModePlan plan = {CHIP_SAT_DVBS, 3, kSearchConstellation};
    if (params.searchFlag == 0) {
        if (params.constellation == 1) plan = ModePlan{CHIP_SAT_DVBS, 1, 1};
        if (params.constellation == 2) plan = ModePlan{CHIP_SAT_DVBS2_8PSK, 1, 2};
        if (params.constellation == 3) plan = ModePlan{CHIP_SAT_DVBS2_QPSK, 1, 3};
    }
    if (params.networkType == ZAZ_NETWORK_DVBS2) plan.attempts = 3;
    return plan;
}

}  // namespace

unsigned bcm_s2_quality(uint32_t snrIndex) {
    const double quality = (1.0 - std::pow(10.0, -double(snrIndex) / 5120.0)) * 100.0;
    return quality >= 100.0 ? 100u : unsigned(quality);
}

unsigned bcm_s2_strength(int inputPower) {
    if (inputPower < -55) return 20;
    if (inputPower <= -51) return unsigned((inputPower + 55) * 8 + 20);
    if (inputPower <= -46) return unsigned((inputPower + 65) * 4);
    if (inputPower <= -36) return unsigned((inputPower + 85) * 2);
    return 100;
}

int bcm_s2_input_power(uint32_t tunerFrequencyHz, uint32_t agc) {
    const double f = (double(tunerFrequencyHz) - 950000000.0) / 1000000.0;
    double k0 = -0.0014882, k1 = -26.2103, k2 = 0.0045247, k3 = -34.3448;
    if (agc == 0) {
        k0 = 0.00040586, k1 = -32.6998, k2 = 0.0039915, k3 = -11.6626;
    } else if (agc == 0xFFFF0000u) {
        k0 = -0.00071424, k1 = -20.5163, k2 = 0.0057254, k3 = -47.5023;
    }
    return int(f * k2 + k3 + (double(agc >> 8) * std::pow(2.0, -24)) * (f * k0 + k1));
}

NtunerRecord* ntuner_open(unsigned index) {
    FrontendBoard& board = FrontendBoard::instance();
    ChipFrontendHandle frontend = index < MAX_CHIP_FRONTENDS ? board.chipFrontend(index) : nullptr;
    if (frontend == nullptr) {
        ZIDAD_DebugPrintf("ZAZ_TUNER ERROR: %d: %s() tuner %d not available", __LINE__, "ntuner_open", int(index));
        return nullptr;
    }
    NtunerRecord* record = new NtunerRecord{frontend, index};
    ChipFrontendUserParameters parameters = {0, false};
    ChipFrontend_GetUserParameters(frontend, &parameters);
    if (index < TUNERS) s_contexts[index].inputBand = parameters.inputBand;
    FrontendBoard::ParserBandSettings band = board.parserBandSettings(index);
    band.sourceType = FrontendBoard::SOURCE_INPUT_BAND;
    band.source = parameters.inputBand;
    ZIDAD_DebugPrintf("NEXUS_ParserBand_SetSettings %d\n", int(parameters.inputBand));
    band.transportType = FrontendBoard::TRANSPORT_MPEG2_TS;
    if (Profile_GetNumberOfPrimers() > 0) band.maxDataRate = kPrimerDataRate;
    board.setParserBandSettings(index, band);
    return record;
}

void ntuner_sds_params_init(NtunerSdsRequest* request) {
    memset(request, 0, sizeof *request);
    ChipFrontend_GetDefaultSatelliteSettings(&request->satellite);
    request->kind = 0;
    request->voltage18 = 0;
    request->toneEnabled = 0;
    request->messageLength = 0;
    request->context = nullptr;
}

unsigned ntuner_tune_sds(NtunerRecord* record, uint32_t frequencyHz, NtunerSdsRequest* request) {
    switch (request->kind) {
        case NTUNER_REQUEST_DISEQC_SETTINGS: {
            ChipDiseqcSettings settings = {request->voltage18 != 0, request->toneEnabled != 0, CHIP_TONE_BURST_NONE, 1};
            ChipFrontend_SetDiseqcSettings(record->frontend, &settings);
            break;
        }
        case NTUNER_REQUEST_DISEQC_MESSAGE:
            ChipFrontend_SendDiseqcMessage(record->frontend, request->message, request->messageLength,
                                           ChipFrontendCallback{Diseqc_Message_Send_Completed_Callback, request->context, 1});
            break;
        case NTUNER_REQUEST_TUNE:
            request->satellite.frequencyHz = frequencyHz;
            ChipFrontend_TuneSatellite(record->frontend, &request->satellite);
            break;
        default:
            break;
    }
    return record->parserBand;
}

int ntuner_get_sds_status(NtunerRecord* record, NtunerSdsStatus* status) {
    memset(status, 0, sizeof *status);
    if (record == nullptr) return CHIP_FRONTEND_INVALID;
    const int result = ChipFrontend_GetSatelliteStatus(record->frontend, &status->chip);
    status->symbolRate = status->chip.symbolRate;
    status->snrIndex = uint32_t(uint64_t(status->chip.snrEstimate) * 256 / 100);
    status->inputPower = bcm_s2_input_power(status->chip.tunerFrequencyHz, status->chip.tunerAgc);
    return result;
}

int zaz_tuner_dvbs2_bcm_internal_init(const ZAZ_TunerId* id) {
    if (id == nullptr) return 0;
    if (id->index > 1) {
        errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_init", "");
        ZIDAD_DebugPrintf("Device number: %d is not available.\n", int(id->index));
        return 0;
    }
    BcmS2TunerContext* context = &s_contexts[id->index];
    delete context->frontEnd;  // a second init makes the record again
    context->frontEnd = ntuner_open(id->index);
    context->frequency = 11492000;
    context->intermediateFrequency = 1420000;
    context->symbolRate = 30000;
    context->polarisation = 1;
    context->constellation = 1;
    context->index = id->index;
    context->controllerIndex = id->index;
    if (context->semaphore == nullptr) context->semaphore = ZIDAD_SemaphoreCreate(1);
    if (context->diseqcEvent == nullptr) KernelEvent_Create(&context->diseqcEvent);
    zaz_bcm_lnb_set_channel(FrontendBoard::instance().i2cChannel(kI2cChannel));
    zaz_bcm_lnb_write(context->controllerIndex, kInitialControlByte);
    return 1;
}

ZAZ_TunerHandle zaz_tuner_dvbs2_bcm_internal_open(TunerOpenParams* params) {
    if (params == nullptr || params->tunerId.index > 1) return nullptr;
    BcmS2TunerContext* context = &s_contexts[params->tunerId.index];
    context->antenna = params->antenna;
    context->tuneResult = 0;
    context->diseqcCount = 0;
    context->index = params->tunerId.index;
    context->diseqcCount = copyList(params->antenna.diseqcCommands, context->diseqc);
    if (context->frontEnd != nullptr) zaz_setLnbPower(context->controllerIndex, 1);
    return context;
}

int zaz_tuner_dvbs2_bcm_internal_set_lnb_config(ZAZ_Word config, ZAZ_Word, ZAZ_Word, ZAZ_Word) {
    s_lnbConfig = uint32_t(config);
    return 1;
}

int zaz_tuner_dvbs2_bcm_internal_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr || params == nullptr) return 0;
    const unsigned controller = context->controllerIndex;
    NtunerSdsRequest request = {};
    if (context->frontEnd != nullptr) ntuner_sds_params_init(&request);

    ModePlan plan = modePlan(*params);
    context->constellation = plan.reported;

    context->frequency = params->frequency;
    context->intermediateFrequency = params->intermediateFrequency;
    context->polarisation = params->satPolarisation;
    context->symbolRate = params->satSymbolRate;
    if (params->searchFlag == 1 || params->satSymbolRate == 0) {
        context->symbolRate = params->symbolRate;
        context->polarisation = params->polarisation;
    }

    const uint32_t lnbKind = params->lnbKind;
    const TunerAntennaParams& antenna = context->antenna;
    int64_t ifKHz;
    uint32_t oscillator;
    if (lnbKind == 0) {
        ifKHz = params->intermediateFrequency;
        oscillator = 0;
    } else if (lnbKind == 1) {
        const bool high = antenna.bandSwitchKHz != 0 && context->frequency > antenna.bandSwitchKHz;
        oscillator = high ? antenna.highBandOscillatorKHz : antenna.lowBandOscillatorKHz;
        ifKHz = int64_t(context->frequency) - oscillator;
        if (context->frontEnd != nullptr) request.satellite.highBand = high;
    } else {
        oscillator = context->polarisation == 0 ? antenna.highBandOscillatorKHz : antenna.lowBandOscillatorKHz;
        ifKHz = int64_t(context->frequency) - oscillator;
    }

    const uint32_t symbolRate = context->symbolRate != 0 ? context->symbolRate * 1000 : kDefaultSymbolRate;
    const unsigned polls = symbolRate >= 5000000 ? 50 : (5000000 - symbolRate) / 20000 + 50;

    if (context->polarisation == 4) context->polarisation = params->polarisation;

    // An IF the tuner cannot reach would be tuned at the band's edge, where a lock is another
    // transponder's: no tune, no lock.
    if (ifKHz < 0) ifKHz = -ifKHz;
    if (ifKHz < kLowestIfKHz || ifKHz > kHighestIfKHz) {
        context->locked = 0;
        return 0;
    }

    context->locked = 0;
    context->toneFlag = int(params->tone22kHz);

    if (context->diseqcCount > 0) {
        zaz_set22kHz(controller, 0);
        zaz_tuner_sleep(kToneOffSettleMs);
        if (lnbKind == 0) {
            zaz_setOutputVoltageAmplitude(controller, 18);
            context->antenna.lnbSupply = 18;
            context->singleCable = 1;
            ZAZ_SendDiseqcCommands(context, context->diseqc);
            zaz_setOutputVoltageAmplitude(controller, 13);
            context->antenna.lnbSupply = 13;
        } else {
            context->singleCable = 0;
            if (!(context->sequenceConfirmed && sameList(context->diseqc, context->confirmed, context->diseqcCount))) {
                memset(context->confirmed, 0, sizeof context->confirmed);
                ZAZ_SendDiseqcCommands(context, context->diseqc);
            }
        }
    }

    if (context->frontEnd != nullptr) request.voltage18 = context->polarisation != 1;
    if (lnbKind == 0) {
        context->toneFlag = 0;
        zaz_set22kHz(controller, 0);
    } else {
        const unsigned volts = context->polarisation == 1 ? 13 : 18;
        zaz_setOutputVoltageAmplitude(controller, volts);
        context->antenna.lnbSupply = volts;
        context->toneFlag = params->tone22kHz == 1;
        zaz_set22kHz(controller, context->toneFlag);
    }

    for (unsigned attempt = 0; attempt < plan.attempts; ++attempt) {
        int mode = plan.mode;
        if (attempt == 1) {
            mode = CHIP_SAT_DVBS2_8PSK;
            context->constellation = 2;
        } else if (attempt == 2) {
            mode = CHIP_SAT_DVBS2_QPSK;
            context->constellation = 3;
        }
        context->tuneResult = 0;
        if (context->frontEnd == nullptr) continue;
        request.kind = NTUNER_REQUEST_TUNE;
        request.satellite.mode = mode;
        request.satellite.symbolRate = symbolRate;
        s_tuningParams.lnbKind = lnbKind;
        s_tuningParams.polarisation = context->polarisation;
        s_tuningParams.passThrough = params->satPassThrough;
        s_tuningParams.frequency = context->frequency;
        s_tuningParams.symbolRate = context->symbolRate;
        s_tuningParams.tone = uint32_t(context->toneFlag);
        s_tuningParams.oscillatorKHz = oscillator;
        if (s_lnbConfig <= 7) s_tuningParams.lnbConfig = s_lnbConfig;
        ZIDAD_SemaphoreWait(context->semaphore);
        ntuner_tune_sds(context->frontEnd, uint32_t(ifKHz) * 1000, &request);
        ZIDAD_SemaphoreSignal(context->semaphore);
        for (unsigned poll = 0; poll < polls; ++poll) {
            zaz_tuner_sleep(kPollMs);
            NtunerSdsStatus status;
            if (ntuner_get_sds_status(context->frontEnd, &status) == CHIP_FRONTEND_OK && status.chip.demodLocked) {
                context->locked = 1;
                if (context->diseqcCount > 0) memcpy(context->confirmed, context->diseqc, sizeof context->confirmed);
                context->sequenceConfirmed = 1;
                return 1;
            }
        }
    }
    context->sequenceConfirmed = 0;
    return 0;
}

int zaz_tuner_dvbs2_bcm_internal_maintain_lock(ZAZ_TunerHandle handle) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr || context->frontEnd == nullptr) return 0;
    NtunerSdsStatus status;
    if (ntuner_get_sds_status(context->frontEnd, &status) == CHIP_FRONTEND_OK && status.chip.demodLocked) return 1;
    context->locked = 0;
    return 0;
}

int zaz_tuner_dvbs2_bcm_internal_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr) return 0;
    signal->quality = 0;
    signal->strength = 0;
    locked->satPolarisation = context->polarisation;
    locked->constellation = context->constellation;
    if (context->frontEnd == nullptr) return 0;
    locked->satSymbolRate = context->symbolRate;
    locked->frequency = context->frequency;
    locked->intermediateFrequency = context->intermediateFrequency;
    NtunerSdsStatus status;
    if (ntuner_get_sds_status(context->frontEnd, &status) != CHIP_FRONTEND_OK) return 0;
    signal->quality = bcm_s2_quality(status.snrIndex);
    signal->strength = bcm_s2_strength(status.inputPower);
    const uint32_t bandSwitch = context->antenna.bandSwitchKHz;
    locked->tone22kHz = bandSwitch != 0 && locked->frequency > bandSwitch ? 1 : 0;
    if (status.chip.demodLocked) {
        locked->frequency = uint32_t(int64_t(locked->frequency) + status.chip.carrierOffsetHz / 1000);
        locked->intermediateFrequency = uint32_t(int64_t(locked->intermediateFrequency) + status.chip.carrierOffsetHz / 1000);
    }
    locked->satSymbolRate = status.symbolRate / 1000;
    return 1;
}

int zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands(ZAZ_TunerHandle handle, DiseqcCommand* first) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr) {
        errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands", "Tuner invalid handle!\n");
        return 0;
    }
    if (context->frontEnd == nullptr) {
        errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands", "Invalid ntuner handle!\n");
        return 0;
    }
    if (first == nullptr || first->length == 1) return 1;
    int result = 1;
    unsigned retries = 0;
    for (DiseqcCommand* node = first; node != nullptr; node = node->next) {
        if (node->length == 1) break;
        if (node->length > 6) {
            errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands", "Exceeded DISEQ command size!\n");
            return 0;
        }
        for (;;) {
            zaz_setDiSEqC(context->controllerIndex);

            ChipDiseqcSettings settings = {false, false, CHIP_TONE_BURST_NONE, 0};
            ChipFrontend_GetDiseqcSettings(context->frontEnd->frontend, &settings);
            settings.voltage18 = context->polarisation != 1;
            settings.toneEnabled = false;
            const DiseqcCommand* next = node->next;
            settings.toneBurst = next != nullptr && next->length == 1 && next->message[0] == 0xFF   ? CHIP_TONE_BURST_B
                                 : next != nullptr && next->length == 1 && next->message[0] == 0x00 ? CHIP_TONE_BURST_A
                                                                                                  : CHIP_TONE_BURST_NONE;
            settings.afterBurst = 1;
            ChipFrontend_SetDiseqcSettings(context->frontEnd->frontend, &settings);

            uint32_t baseline = 0;
            if (context->singleCable) {
                uint64_t sum = 0;
                for (unsigned reading = 0; reading < kBaselineReadings; ++reading) {
                    sum += snrNow(context);
                    zaz_tuner_sleep(1);
                }
                baseline = uint32_t(sum / kBaselineReadings);
            }

            bool sent = false;
            if (node->length > 1) {
                for (unsigned tries = 0; tries < kDiseqcSendTries && !sent; ++tries) {
                    if (tries > 0) zaz_tuner_sleep(kDiseqcRetryMs);
                    sent = ChipFrontend_SendDiseqcMessage(context->frontEnd->frontend, node->message, node->length,
                                                          ChipFrontendCallback{Diseqc_Message_Send_Completed_Callback, context, 1}) ==
                           CHIP_FRONTEND_OK;
                }
                // The chip refused every try: the list was not all sent.
                if (!sent) result = 0;
            }

            bool confirmed = false;
            if (context->singleCable) {
                confirmed = baseline == 0;
                for (unsigned reading = 0; !confirmed && reading < kConfirmReadings; ++reading) {
                    confirmed = uint32_t(snrNow(context) - baseline) > kConfirmSnrStep;
                    if (!confirmed) zaz_tuner_sleep(1);
                }
            }
            if (sent) KernelEvent_Wait(context->diseqcEvent, kDiseqcCompletionMs);
            zaz_tuner_sleep(kAfterDiseqcMs);

            if (!context->singleCable || confirmed) break;
            ++retries;
            srand(unsigned(ZIDAD_Time() * context->antenna.seedFactor));
            zaz_tuner_sleep(unsigned(rand() % 7 + 1) * 100);
            if (retries >= context->diseqcCount) break;
        }
    }
    return result;
}

int zaz_tuner_dvbs2_bcm_internal_get_LNB_overload(ZAZ_TunerHandle handle, int*, ZAZ_Word, ZAZ_Word) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr || context->frontEnd == nullptr || context->antenna.lnbSupply == 0) return 0;
    return zaz_checkOverloadProtection(context->controllerIndex) == 1 ? 1 : 0;
}

void zaz_tuner_dvbs2_bcm_internal_set_LNB_voltage(ZAZ_TunerHandle handle, int volts) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr) return;
    context->antenna.lnbSupply = uint32_t(volts);
    zaz_setLnbPower(context->controllerIndex, volts != 0);
    zaz_setOutputVoltageAmplitude(context->controllerIndex, unsigned(volts));
}

int zaz_tuner_dvbs2_bcm_internal_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    BcmS2TunerContext* context = contextOf(handle);
    if (context == nullptr || error == nullptr) return 0;
    *error = ZAZ_TUNER_NO_ERROR;
    if (context->frontEnd == nullptr || context->antenna.lnbSupply == 0) return 0;
    if (zaz_checkOverloadProtection(context->controllerIndex) == 1) {
        *error = ZAZ_TUNER_LNB_OVERLOAD;
        errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_get_tuner_error",
                  "ZAZ_GetTunerErrorStatus - ZAZ_tuner_error_antenna_overload .\n");
    }
    return 1;
}

int zaz_tuner_dvbs2_bcm_internal_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                        ZAZ_Word) {
    if (handle == nullptr) {
        errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_get_tuner_capabilities", "Tuner invalid handle!\n");
        return 0;
    }
    if (caps == nullptr) return 0;
    memset(caps, 0, sizeof *caps);
    caps->word[1] = 2;
    caps->word[2] = ZAZ_NETWORK_SATELLITE;
    return 1;
}

int zaz_tuner_dvbs2_bcm_internal_close(ZAZ_TunerHandle) { return 1; }

int zaz_tuner_dvbs2_bcm_internal_reset(uint32_t, uint32_t, uint32_t) { return 1; }

int zaz_tuner_dvbs2_bcm_internal_set_antenna_voltage(ZAZ_Voltage) { return 1; }

int zaz_tuner_dvbs2_bcm_internal_get_tuning_params(void* record, ZAZ_Word, ZAZ_Word, ZAZ_Word) {
    if (record == nullptr) return 0;
    memcpy(record, &s_tuningParams, sizeof s_tuningParams);
    return 1;
}

void zaz_tuner_dvbs2_bcm_internal_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network) {
    if (handle == nullptr) errorLine(__LINE__, "zaz_tuner_dvbs2_bcm_internal_set_tuner_network_type", "handle has a NULL value\n");
}

int tuner_init_dvbs2_bcm_internal_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbs2_bcm_internal_init;
    table->open = zaz_tuner_dvbs2_bcm_internal_open;
    table->set_lnb_config = zaz_tuner_dvbs2_bcm_internal_set_lnb_config;
    table->tune_to = zaz_tuner_dvbs2_bcm_internal_tune_to;
    table->maintain_lock = zaz_tuner_dvbs2_bcm_internal_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbs2_bcm_internal_get_signal_info;
    table->get_LNB_overload = zaz_tuner_dvbs2_bcm_internal_get_LNB_overload;
    table->set_LNB_voltage = zaz_tuner_dvbs2_bcm_internal_set_LNB_voltage;
    table->get_tuner_error = zaz_tuner_dvbs2_bcm_internal_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbs2_bcm_internal_get_tuner_capabilities;
    table->send_diseqc_commands = zaz_tuner_dvbs2_bcm_internal_send_diseqc_commands;
    table->close = zaz_tuner_dvbs2_bcm_internal_close;
    table->reset = zaz_tuner_dvbs2_bcm_internal_reset;
    table->set_antenna_voltage = zaz_tuner_dvbs2_bcm_internal_set_antenna_voltage;
    table->get_tuning_params = zaz_tuner_dvbs2_bcm_internal_get_tuning_params;
    table->set_tuner_network_type = zaz_tuner_dvbs2_bcm_internal_set_tuner_network_type;
    return 1;
}

BcmS2TunerContext* zaz_tuner_dvbs2_bcm_internal_context(unsigned index) { return index < TUNERS ? &s_contexts[index] : nullptr; }

void zaz_tuner_dvbs2_bcm_internal_reset_for_test(void) {
    for (BcmS2TunerContext& context : s_contexts) {
        if (context.frontEnd != nullptr) ChipFrontend_Untune(context.frontEnd->frontend);
    }
    // No completion call-back may still be running on the events about to go.
    CallbackThread::instance().settle();
    for (BcmS2TunerContext& context : s_contexts) {
        delete context.frontEnd;
        if (context.semaphore != nullptr) ZIDAD_SemaphoreDestroy(context.semaphore);
        if (context.diseqcEvent != nullptr) KernelEvent_Destroy(context.diseqcEvent);
        memset(&context, 0, sizeof context);
    }
    s_lnbConfig = 0;
    memset(&s_tuningParams, 0, sizeof s_tuningParams);
    zaz_bcm_lnb_reset_for_test();
}
