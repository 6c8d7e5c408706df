// The adapter that presents the grid tuner of the DVB-T2 front end of "DVBT2_SonyEntropic" to the
// gateway demodulator's kit as its tuner: the kit's tuner record with the adapter's operations,
// followed by the tuner driver's channel record.
#ifndef PORTING_TUNERS_ZAZ_TUNER_EN4020_H
#define PORTING_TUNERS_ZAZ_TUNER_EN4020_H

#include "platform/frontends/GridTunerDriver.h"
#include "platform/frontends/TcDemodKit.h"

#include <cstdint>

// The kit's tuner record (first, so the kit's pointer is the adapter's), then the channel record.
struct En4020TunerRecord {
    TcDemodTuner base;
    GridTunerChannel channel;
};

// The adapter's results: 0 success, 2 an I2C failure, 10 another failure of the tuner driver.
enum { EN4020_OK = 0, EN4020_I2C_FAILED = 2, EN4020_FAILED = 10 };

// Fills the record: the six operations, nothing tuned, the crystal value, the I2C record (in the
// record and for the driver), the device address (also the channel record's first byte), flags
// and user value. 0, or 1 when the record or the I2C record is missing.
int entropic_EN4020_Create(uint8_t address, uint32_t crystal, TerrDemodI2c* i2c, uint32_t flags, void* user,
                           En4020TunerRecord* record);
// Activates the tuner with its settings.
int entropic_EN4020_Initialize(TcDemodTuner* tuner);
int entropic_EN4020_Finalize(TcDemodTuner* tuner);
// Tunes a channel (kHz, kit system 1 to 3, MHz) with the corrections of its system; the record
// then holds the frequency on the tuner's grid. 1 for an unknown system.
int entropic_EN4020_Tune(TcDemodTuner* tuner, uint32_t frequencyKHz, int system, uint8_t bandwidthMHz);
int entropic_EN4020_Sleep(TcDemodTuner* tuner);
// The received level as a percentage: -100 dBm and below 0 %, 0 dBm and above 100 %; 0 when it
// cannot be read. Returns 0.
int entropic_EN4020_RSSI(TcDemodTuner* tuner, uint32_t* percent);
int entropic_EN4020_idle(TcDemodTuner* tuner);

// The channel on the tuner's grid for a tune: the channel number n and the frequency in kHz
// that n gives for a kit system (0 for an unknown system).
uint32_t en4020_grid_frequency(uint32_t frequencyKHz, int system, uint16_t* channelNumber);

#endif
