#include "porting/tuners/zaz_tuner_dvbs2_montage.h"

#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SatDemodKit.h"
#include "porting/tuners/zaz_montage_i2c.h"
#include "porting/tuners/zaz_tuner_sleep.h"
#include "utilities/os/zidad_debug.h"

#include <cstring>

namespace {

const unsigned kParserBand = 0;
const unsigned kInputBand = 0;
const unsigned kInputBandOption = 5;  // the sixth byte of the input band's settings
const uint32_t kFirstFrequencyKHz = 1150000;
const uint16_t kDefaultDiseqcDelayMs = 20;
const uint16_t kDisableDiseqcDelayMs = 150;
const int kConnectAuto = SATKIT_CONNECT_AUTO;
const unsigned kResetHoldMs = 20;
const unsigned kHardResetHoldMs = 50;
const unsigned kPollMs = 100;
const unsigned kAfterDiseqcMs = 2;
const unsigned kResetAfterErrors = 5;
const uint8_t kSupplyOn13VoltsDiseqc = 0x44;

MontageTunerContext s_context;

// Global state of the front end.
uint32_t s_lowOscillatorKHz = 0;
uint32_t s_highOscillatorKHz = 0;
uint32_t s_lockedIfKHz = 0;        // the last tune that locked
uint32_t s_lockedSymbolRate = 0;
uint32_t s_lastLnbKind = 1;
int s_asleep = 1;
int s_hardwareOpened = 0;
uint16_t s_diseqcDelayMs = kDefaultDiseqcDelayMs;

TunerOpenParams s_testOpen;
ZAZ_TuneToParams s_testTune;

bool isSatellite(int network) { return network == 2 || network == 0x20 || network == 0x22; }

void tunerError(int line, const char* function, const char* message) {
    ZIDAD_DebugPrintf("ZAZ TUNER ERROR : %d: %s() %s\n", line, function, message);
}

void wakeUp() {
    SatKit_WakeUp();
    SatKit_SetHighZ(0);
    s_asleep = 0;
}

// Number of 100 ms lock polls for a symbol rate in kS/s.
unsigned pollsFor(uint32_t symbolRate) {
    if (symbolRate >= 10000) return 8;
    if (symbolRate >= 4000) return 15;
    if (symbolRate >= 2000) return 30;
    return 60;
}

// The window the kit searches: 0 for LNB kind 0, 1 for kind 1, 2 otherwise.
int windowFor(uint32_t lnbKind) { return lnbKind == 0 ? 0 : lnbKind == 1 ? 1 : 2; }

uint32_t difference(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

int zaz_tuner_dvbs2_montage_init(const ZAZ_TunerId*) {
    if (!s_context.initialised) {
        s_context.networkType = 0;
        s_context.open = 0;
        s_context.initialised = 1;
        FrontendBoard& board = FrontendBoard::instance();
        FrontendBoard::InputBandSettings input = board.inputBandSettings(kInputBand);
        input.flags[kInputBandOption] = 0;
        board.setInputBandSettings(kInputBand, input);
        board.setParserBand(kParserBand, FrontendBoard::SOURCE_INPUT_BAND, kInputBand, FrontendBoard::TRANSPORT_MPEG2_TS);
    }
    return 1;
}

ZAZ_TunerHandle zaz_tuner_dvbs2_montage_open(TunerOpenParams* params) {
    if (params == nullptr) {
        tunerError(203, "zaz_tuner_dvbs2_montage_open", "Params has a NULL value");
        return nullptr;
    }
    if (s_context.open) {
        tunerError(211, "zaz_tuner_dvbs2_montage_open", "Tuner is already opened");
        return &s_context;
    }
    memset(s_context.diseqc, 0, sizeof s_context.diseqc);
    s_context.diseqcCount = 0;
    for (const DiseqcCommand* node = params->antenna.diseqcCommands; node != nullptr && s_context.diseqcCount < MONTAGE_MAX_DISEQC;
         node = node->next) {
        DiseqcCommand& copy = s_context.diseqc[s_context.diseqcCount];
        memcpy(copy.message, node->message, sizeof copy.message);
        copy.length = node->length;
        copy.delay = node->delay;
        if (s_context.diseqcCount > 0) s_context.diseqc[s_context.diseqcCount - 1].next = &copy;
        ++s_context.diseqcCount;
    }
    FE_ZAZ_DVBS2_Open();
    FE_ZAZ_DVBS2_Antenna_Setting(&params->antenna, s_context.diseqcCount > 0 ? s_context.diseqc : nullptr);
    if (isSatellite(int(params->tunerId.networks))) s_context.networkType = int(params->tunerId.networks);
    s_context.open = 1;
    return &s_context;
}

void FE_ZAZ_DVBS2_Open(void) {
    zaz_montage_i2c_setup();
    SatKit_SetHooks(zaz_montage_kit_hooks());
    if (s_hardwareOpened) {
        if (s_asleep) wakeUp();
        return;
    }
    if (!zaz_montage_create_register_mutex()) {
        ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s() I2C mutex is not created !!!\n", 517, "FE_ZAZ_DVBS2_Open");
    }
    zaz_montage_reset_line(0);
    zaz_tuner_sleep(kResetHoldMs);
    zaz_montage_reset_line(1);
    zaz_tuner_sleep(kResetHoldMs);
    if (SatKit_Init() != SATKIT_OK && zaz_montage_register_errors() > kResetAfterErrors) {
        FE_ZAZ_DVBS2_Reset();
        ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s() [Montage DS3103 ZAZ_TunerOpen] MTFE dvbs2 Part open and connect abnormal!!\n",
                          540, "FE_ZAZ_DVBS2_Open");
    }
    s_context.frequency = kFirstFrequencyKHz;
    zaz_montage_set_control_byte(kSupplyOn13VoltsDiseqc);
    s_hardwareOpened = 1;
}

void FE_ZAZ_DVBS2_Reset(void) {
    zaz_montage_reset_line(0);
    zaz_tuner_sleep(kHardResetHoldMs);
    zaz_montage_reset_line(1);
    zaz_tuner_sleep(kHardResetHoldMs);
    if (SatKit_Init() != SATKIT_OK) {
        ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s() DVBS reset failed !\n", 601, "FE_ZAZ_DVBS2_Reset");
    }
}

void FE_ZAZ_DVBS2_Antenna_Setting(const TunerAntennaParams* antenna, DiseqcCommand* stored) {
    s_lowOscillatorKHz = antenna->lowBandOscillatorKHz;
    s_highOscillatorKHz = antenna->highBandOscillatorKHz;
    const uint32_t supply = antenna->lnbSupply;
    const int on = supply == 13 || supply == 14 || supply == 18 || supply == 19;
    const int volts18 = supply == 18 || supply == 19;
    SatKit_SetLnb(on, 0, volts18, 1);
    if (stored != nullptr) {
        SatKit_SetLnb(on, 0, 1, 1);
        zaz_tuner_sleep(s_diseqcDelayMs);
        s_diseqcDelayMs = kDefaultDiseqcDelayMs;
        FE_ZAZ_DVBS2_SendDiseqc(stored);
        zaz_tuner_sleep(kAfterDiseqcMs);
    }
    if (s_lastLnbKind != 0) SatKit_SetLnb(on, antenna->tone22kHz == 1, volts18, 1);
}

int FE_ZAZ_DVBS2_SendDiseqc(DiseqcCommand* first) {
    if (first == nullptr) return 0;
    zaz_montagi_set_DiSEqC();
    bool allSent = true;
    for (DiseqcCommand* node = first; node != nullptr; node = node->next) {
        SatKitDiseqcMessage message;
        memset(&message, 0, sizeof message);
        memcpy(message.data, node->message, node->length < sizeof node->message ? node->length : sizeof node->message);
        message.size = node->length;
        message.replyWanted = false;
        message.envelopeMode = true;
        if (s_lastLnbKind == 0) SatKit_SetLnb(1, 0, 1, 1);
        const int result = SatKit_SendDiseqc(&message);
        if (s_lastLnbKind == 0) SatKit_SetLnb(1, 0, 0, 1);
        allSent = allSent && result == SATKIT_OK;
        if (node->delay != 0) zaz_tuner_sleep(node->delay);
    }
    return allSent ? 1 : 0;
}

int zaz_tuner_dvbs2_montage_set_lnb_config(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 1; }

int zaz_tuner_dvbs2_montage_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    MontageTunerContext* context = static_cast<MontageTunerContext*>(handle);
    if (context == nullptr || params == nullptr) {
        tunerError(391, "zaz_tuner_dvbs2_montage_tune_to", "Handle or Params has a NULL value");
        return 0;
    }
    if (int(params->networkType) != context->networkType && isSatellite(context->networkType)) MTFE_DVBS2_DisConnect();
    context->networkType = int(params->networkType);
    if (!isSatellite(context->networkType)) return 0;
    const int locked = FE_ZAZ_DVBS2_TuneTo(context, params);
    if (!locked && context->diseqcCount > 0) FE_ZAZ_DVBS2_SendDiseqc(context->diseqc);
    return locked;
}

int FE_ZAZ_DVBS2_TuneTo(MontageTunerContext* context, ZAZ_TuneToParams* params) {
    if (s_asleep) wakeUp();
    uint32_t ifKHz = params->intermediateFrequency;
    if (params->lnbKind >= 2 && params->lnbKind <= 6) {
        ifKHz = difference(params->frequency, params->satPolarisation != 0 ? s_lowOscillatorKHz : s_highOscillatorKHz);
    }
    const uint32_t symbolRate = params->satSymbolRate;
    if (ifKHz == s_lockedIfKHz && symbolRate == s_lockedSymbolRate && MTFE_DVBS2_GetSync()) {
        context->frequency = params->frequency;
        context->intermediateFrequency = params->intermediateFrequency;
        context->symbolRate = params->satSymbolRate;
        return 1;
    }
    s_lastLnbKind = params->lnbKind;
    if (SatKit_Connect(ifKHz, symbolRate, kConnectAuto, windowFor(params->lnbKind)) != SATKIT_OK) {
        ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s()  DVBS2 connect fail!", 727, "FE_ZAZ_DVBS2_TuneTo");
        return 0;
    }
    context->frequency = params->frequency;
    context->intermediateFrequency = params->intermediateFrequency;
    context->symbolRate = params->satSymbolRate;
    const unsigned polls = pollsFor(symbolRate);
    for (unsigned poll = 0; poll < polls; ++poll) {
        zaz_tuner_sleep(kPollMs);
        if (MTFE_DVBS2_GetSync()) {
            s_lockedIfKHz = ifKHz;
            s_lockedSymbolRate = symbolRate;
            return 1;
        }
    }
    return 0;
}

int MTFE_DVBS2_GetSync(void) {
    int state = 0;
    const int result = SatKit_GetLockState(&state);
    if (result != SATKIT_OK) {
        ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s() [Montage DS3103 MTFE_DVBS2_GetSync]ZAZ_Get lock error,error code = %d\n",
                          443, "MTFE_DVBS2_GetSync", result);
        return 0;
    }
    return state == SATKIT_STATE_LOCKED ? 1 : 0;
}

int zaz_tuner_dvbs2_montage_maintain_lock(ZAZ_TunerHandle handle) {
    MontageTunerContext* context = static_cast<MontageTunerContext*>(handle);
    if (context == nullptr || !isSatellite(context->networkType)) return 0;
    return MTFE_DVBS2_GetSync();
}

int zaz_tuner_dvbs2_montage_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    MontageTunerContext* context = static_cast<MontageTunerContext*>(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr || !isSatellite(context->networkType)) return 0;
    return FE_ZAZ_DVBS2_Get_Signal_Info(context, signal, locked);
}

int FE_ZAZ_DVBS2_Get_Signal_Info(MontageTunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    int state = 0;
    int quality = 0;
    if (SatKit_GetLockState(&state) == SATKIT_OK && state == SATKIT_STATE_LOCKED) {
        SatKit_GetQuality(&quality);
        SatKitChannelInfo info = {0, 0, 0};
        SatKit_GetChannelInfo(&info);
        locked->constellation = info.modulation == SATKIT_MODULATION_QPSK   ? ZAZ_CONSTELLATION_QPSK
                                : info.modulation == SATKIT_MODULATION_8PSK ? ZAZ_CONSTELLATION_8PSK
                                                                            : ZAZ_CONSTELLATION_UNKNOWN;
        locked->codeRateHp = info.codeRate >= 1 && info.codeRate <= 12 ? ZAZ_CodeRate(1u << (info.codeRate - 1)) : 0;
    } else {
        locked->constellation = ZAZ_CONSTELLATION_UNKNOWN;
        locked->codeRateHp = 0;
    }
    const int strength = SatKit_GetSignalStrength();
    locked->frequency = context->frequency;
    locked->satSymbolRate = context->symbolRate;
    signal->quality = uint32_t(quality);
    signal->strength = uint32_t(strength);
    return 1;
}

void MTFE_DVBS2_DisConnect(void) {
    SatKit_SetHighZ(1);
    SatKit_Sleep();
    s_asleep = 1;
}

int zaz_tuner_dvbs2_montage_get_LNB_overload(ZAZ_TunerHandle, int*, ZAZ_Word, ZAZ_Word) {
    return zaz_montagie_check_overload_protection();
}

void zaz_tuner_dvbs2_montage_set_LNB_voltage(ZAZ_TunerHandle, int volts) {
    if (volts == 13 || volts == 18) zaz_montagi_set_output_voltage_amplitude(unsigned(volts), 0);
}

int zaz_tuner_dvbs2_montage_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    if (handle == nullptr || error == nullptr) {
        tunerError(670, "zaz_tuner_dvbs2_montage_get_tuner_error", "Handle or Status has a NULL value");
        return 0;
    }
    *error = zaz_montagie_check_overload_protection() ? ZAZ_TUNER_LNB_OVERLOAD : ZAZ_TUNER_NO_ERROR;
    return 1;
}

int zaz_tuner_dvbs2_montage_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word) {
    if (handle == nullptr || caps == nullptr) {
        tunerError(565, "zaz_tuner_dvbs2_montage_get_tuner_capabilities", "Handle or Info has a NULL value");
        return 0;
    }
    static const uint32_t kWords[11] = {0, 2, ZAZ_NETWORK_SATELLITE, 0, 0, 4000000, 7000000, 0, 0, 0, 0};
    memcpy(caps->word, kWords, sizeof kWords);
    return 1;
}

int zaz_tuner_dvbs2_montage_send_diseqc_commands(ZAZ_TunerHandle, DiseqcCommand* first) { return FE_ZAZ_DVBS2_SendDiseqc(first); }

int zaz_tuner_dvbs2_montage_close(ZAZ_TunerHandle handle) {
    MontageTunerContext* context = static_cast<MontageTunerContext*>(handle);
    if (context == nullptr) {
        tunerError(599, "zaz_tuner_dvbs2_montage_close", "Handle has a NULL value");
        return 0;
    }
    if (isSatellite(context->networkType)) MTFE_DVBS2_DisConnect();
    context->networkType = 0;
    context->open = 0;
    return 1;
}

int zaz_tuner_dvbs2_montage_reset(uint32_t, uint32_t, uint32_t) { return 0; }

int zaz_tuner_dvbs2_montage_set_antenna_voltage(ZAZ_Voltage) { return 1; }

void zaz_tuner_dvbs2_montage_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) {
    MontageTunerContext* context = static_cast<MontageTunerContext*>(handle);
    if (context == nullptr) {
        tunerError(704, "zaz_tuner_dvbs2_montage_set_tuner_network_type", "Handle has a NULL value");
        return;
    }
    if (int(network) != context->networkType && isSatellite(context->networkType)) MTFE_DVBS2_DisConnect();
    context->networkType = int(network);
}

int zaz_tuner_dvbs2_montage_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int tuner_init_dvbs2_montage_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbs2_montage_init;
    table->open = zaz_tuner_dvbs2_montage_open;
    table->set_lnb_config = zaz_tuner_dvbs2_montage_set_lnb_config;
    table->tune_to = zaz_tuner_dvbs2_montage_tune_to;
    table->maintain_lock = zaz_tuner_dvbs2_montage_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbs2_montage_get_signal_info;
    table->get_LNB_overload = zaz_tuner_dvbs2_montage_get_LNB_overload;
    table->set_LNB_voltage = zaz_tuner_dvbs2_montage_set_LNB_voltage;
    table->get_tuner_error = zaz_tuner_dvbs2_montage_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbs2_montage_get_tuner_capabilities;
    table->send_diseqc_commands = zaz_tuner_dvbs2_montage_send_diseqc_commands;
    table->close = zaz_tuner_dvbs2_montage_close;
    table->reset = zaz_tuner_dvbs2_montage_reset;
    table->set_antenna_voltage = zaz_tuner_dvbs2_montage_set_antenna_voltage;
    table->set_tuner_network_type = zaz_tuner_dvbs2_montage_set_tuner_network_type;
    table->set_RF_modulator = zaz_tuner_dvbs2_montage_set_RF_modulator;
    return 1;
}

int FE_ZAZ_DVBS2_LNB_Control(ZAZ_TunerHandle, const TunerAntennaParams* settings) {
    if (settings == nullptr) return 0;
    const uint32_t supply = settings->lnbSupply;
    SatKit_SetLnb(supply == 13 || supply == 14 || supply == 18 || supply == 19, settings->tone22kHz == 1,
                  supply == 18 || supply == 19, 1);
    return 1;
}

void ZAZ_DVBS2_setDiseqDelay(uint16_t milliseconds) { s_diseqcDelayMs = milliseconds; }

int ZAZ_DVBS2_disableLNB(int flag) {
    if (flag == 0) {
        s_diseqcDelayMs = kDisableDiseqcDelayMs;
        return s_asleep ? 0 : 1;
    }
    if (s_asleep) {
        SatKit_SetHighZ(0);
        SatKit_WakeUp();
        s_asleep = 0;
        zaz_tuner_sleep(100);
        SatKit_SetLnb(0, 0, 0, 1);
        zaz_tuner_sleep(100);
        MTFE_DVBS2_DisConnect();
    }
    return s_asleep ? 0 : 1;
}

int MTFE_DVBS2_isTunerOpen(void) { return s_asleep ? 0 : 1; }

int MTFE_DVBS2_isLNBVoltageAvailable(void) {
    uint8_t value = 0;
    if (_mt_fe_dmd_get_reg(0xA2, &value) != 0) return 0;
    return (value & 0x02) ? 1 : 0;
}

int MTFE_DVBS2_Close(void) { return 1; }

ZAZ_TuneToParams* SatTunerTestInit(void) {
    memset(&s_testOpen, 0, sizeof s_testOpen);
    s_testOpen.tunerId = ZAZ_TunerId{2, ZAZ_NETWORK_SATELLITE, 0};
    s_testOpen.antenna.lnbSupply = 18;
    s_testOpen.antenna.tone22kHz = 0;
    s_testOpen.antenna.lowBandOscillatorKHz = 9750000;
    s_testOpen.antenna.highBandOscillatorKHz = 10600000;
    s_testOpen.antenna.bandSwitchKHz = 11700000;
    memset(&s_testTune, 0, sizeof s_testTune);
    s_testTune.frequency = 10773000;
    s_testTune.intermediateFrequency = 1023000;
    s_testTune.networkType = ZAZ_NETWORK_SATELLITE;
    s_testTune.constellation = ZAZ_CONSTELLATION_8PSK;
    s_testTune.highPriority = 1;
    s_testTune.satSymbolRate = 22000;
    s_testTune.lnbKind = 1;
    return &s_testTune;
}

TunerOpenParams* SatTunerTestOpenParams(void) { return &s_testOpen; }

void zaz_tuner_dvbs2_montage_reset_for_test(void) {
    memset(&s_context, 0, sizeof s_context);
    s_lowOscillatorKHz = 0;
    s_highOscillatorKHz = 0;
    s_lockedIfKHz = 0;
    s_lockedSymbolRate = 0;
    s_lastLnbKind = 1;
    s_asleep = 1;
    s_hardwareOpened = 0;
    s_diseqcDelayMs = kDefaultDiseqcDelayMs;
    zaz_montage_i2c_reset_for_test();
}
