#include "porting/tuners/zaz_tuner_mxl603.h"

#include "porting/tuners/zaz_tuner_sony2837_i2c.h"

namespace {

// The tuner kit reaches the bus through the front end's hooks.
const SiTunerBusHooks kBusHooks = {MxLWare603_OEM_WriteRegister, MxLWare603_OEM_ReadRegister, MxLWare603_OEM_Sleep};

Mxl603TunerRecord* recordOf(TerrDemodTuner* tuner) { return reinterpret_cast<Mxl603TunerRecord*>(tuner); }

}  // namespace

int maxlinear_MxL603_Create(uint8_t address, uint32_t, TerrDemodI2c* i2c, uint32_t flags, void* user,
                            Mxl603TunerRecord* record) {
    TerrDemodTuner& tuner = record->base;
    tuner.initialize = maxlinear_MxL603_Initialize;
    tuner.tune = maxlinear_MxL603_Tune;
    tuner.sleep = maxlinear_MxL603_Sleep;
    tuner.shutdown = maxlinear_MxL603_Shutdown;
    tuner.i2cAddress = address;
    tuner.i2c = i2c;
    tuner.flags = flags;
    tuner.user = user;
    tuner.frequencyKHz = 0;
    tuner.system = 1;
    tuner.bandwidthMHz = 0;
    SiTuner_InstallBusHooks(&kBusHooks);
    return 0;
}

int maxlinear_MxL603_Initialize(TerrDemodTuner* tuner) {
    Mxl603Settings& settings = recordOf(tuner)->settings;
    uint8_t device = tuner->i2cAddress;
    SiTuner_SoftReset(device);  // its result does not matter: the settings below all follow
    int result = SiTuner_OverwriteDefaults(device, 0);
    if (result != 0) return result;
    settings.xtal = SiTunerXtal{0, 9, 1, 0, 1, 0, 0};
    result = SiTuner_ConfigureXtal(device, &settings.xtal);
    if (result != 0) return result;
    settings.ifOut = SiTunerIfOut{8, 0, 0, 13, 0};
    result = SiTuner_ConfigureIfOut(device, &settings.ifOut);
    if (result != 0) return result;
    settings.agc = SiTunerAgc{66, 0, 1};
    result = SiTuner_ConfigureAgc(device, &settings.agc);
    if (result != 0) return result;
    settings.mode = SiTunerMode{2, 0, 6000, 13};
    return SiTuner_ConfigureMode(device, &settings.mode);
}

int maxlinear_MxL603_Tune(TerrDemodTuner* tuner, uint32_t frequencyKHz, int system, uint32_t bandwidthMHz) {
    Mxl603Settings& settings = recordOf(tuner)->settings;
    uint8_t device = tuner->i2cAddress;
    uint8_t bandwidthCode = bandwidthMHz == 6 ? 0x20 : bandwidthMHz == 7 ? 0x21 : 0x22;
    tuner->system = system;
    tuner->bandwidthMHz = bandwidthMHz;
    SiTunerVersion version;
    int result = SiTuner_ReadVersion(device, &version);
    if (result != 0) return result;
    settings.channel = SiTunerChannel{frequencyKHz * 1000, 1, bandwidthCode, 2, 0};
    result = SiTuner_TuneChannel(device, &settings.channel);
    if (result != 0) return result;
    MxLWare603_OEM_Sleep(15);
    uint8_t rfLocked = 0, referenceLocked = 0;
    result = SiTuner_ReadLockStatus(device, &rfLocked, &referenceLocked);
    if (result != 0) return result;
    int16_t power = 0;
    return SiTuner_ReadRxPower(device, &power);
}

int maxlinear_MxL603_Sleep(TerrDemodTuner*) {
    MxLWare603_OEM_Sleep(50);
    return 0;
}

int maxlinear_MxL603_Shutdown(TerrDemodTuner*) { return 0; }
