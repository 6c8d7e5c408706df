// The adapter that presents the terrestrial silicon tuner of the DVB-T2 front end to the
// demodulator kit as its tuner: the kit's tuner record with the adapter's operations, and the
// tuner settings it last applied.
#ifndef PORTING_TUNERS_ZAZ_TUNER_MXL603_H
#define PORTING_TUNERS_ZAZ_TUNER_MXL603_H

#include "platform/frontends/SiTunerKit.h"
#include "platform/frontends/TerrDemodKit.h"

#include <cstdint>

// The settings the adapter applied, in the order it applies them.
struct Mxl603Settings {
    SiTunerXtal xtal;
    SiTunerIfOut ifOut;
    SiTunerAgc agc;
    SiTunerMode mode;
    SiTunerChannel channel;
};

// The demodulator kit's tuner record (first, so the kit's pointer is the adapter's) and the
// adapter's own copy of the settings.
struct Mxl603TunerRecord {
    TerrDemodTuner base;
    Mxl603Settings settings;
};

// Fills the record with the adapter's operations, the device address, the I2C record, the flags
// and the user value; nothing tuned yet. The second argument is not used. Returns 0.
int maxlinear_MxL603_Create(uint8_t address, uint32_t value, TerrDemodI2c* i2c, uint32_t flags, void* user,
                            Mxl603TunerRecord* record);
// Resets the tuner and applies the crystal, IF output, AGC and DVB-T mode settings; the code of
// the first setting that fails, else 0.
int maxlinear_MxL603_Initialize(TerrDemodTuner* tuner);
// Tunes a channel (kHz, system, MHz): checks the chip, tunes, lets the synthesiser settle and
// reads the lock and received power; the first failure's code, else the power read's result.
int maxlinear_MxL603_Tune(TerrDemodTuner* tuner, uint32_t frequencyKHz, int system, uint32_t bandwidthMHz);
// Sleeps 50 ms; returns 0.
int maxlinear_MxL603_Sleep(TerrDemodTuner* tuner);
// Returns 0.
int maxlinear_MxL603_Shutdown(TerrDemodTuner* tuner);

#endif
