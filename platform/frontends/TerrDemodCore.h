// The register access to the terrestrial demodulator chip that both demodulator kits share: the
// kits differ in their records and operations, not in how they drive the chip's registers.
// Every function returns a TerrDemodResult.
#ifndef PLATFORM_FRONTENDS_TERRDEMODCORE_H
#define PLATFORM_FRONTENDS_TERRDEMODCORE_H

#include "platform/frontends/TerrDemodKit.h"

#include <cstdint>

namespace terrdemod_core {

// The IF code of an IF, as the chip counts it (IF kHz * 2^24 / 41000).
uint32_t ifCodeOf(uint32_t ifKHz);
uint16_t get16(const uint8_t* at);

int readRegisters(TerrDemodRecord* demod, uint8_t sub, uint8_t* data, uint32_t size);
int writeRegisters(TerrDemodRecord* demod, uint8_t sub, const uint8_t* data, uint32_t size);
int writeRegister(TerrDemodRecord* demod, uint8_t sub, uint8_t value);
int readStatus(TerrDemodRecord* demod, uint8_t& status);
// Reads the chip id with the I2C record's plain read.
int readChipId(TerrDemodRecord* demod, uint8_t& chipId);

// Polls the status until every bit of wanted is set, the chip reports no signal, timeoutMs pass
// (TERRDEMOD_ERROR_TIMEOUT; none passes while the simulated broadcast holds the acquisitions'
// verdicts) or the acquisition was stopped under it (TERRDEMOD_ERROR_CANCELLED).
int waitForStatus(TerrDemodRecord* demod, uint8_t wanted, unsigned timeoutMs);

// What the demodulator is set to acquire, once its tuner is tuned.
struct Acquisition {
    uint32_t bandwidthMHz;
    int system;         // TerrDemodSystem
    int profile;        // DVB-T stream
    uint8_t plpId;      // DVB-T2
    bool blind;
    uint32_t ifCode;
    uint8_t manualModeGuard;  // DVB-T: the T_MANUAL register (0: FFT mode and guard not given)
};
// Sets the demodulator running on the channel its tuner is on.
int startDemodulator(TerrDemodRecord* demod, const Acquisition& acquisition);

// Checks the demodulator runs the given system (TerrDemodState), and that it is locked.
int checkRunning(TerrDemodRecord* demod, int state);
int checkLocked(TerrDemodRecord* demod, int state);

}  // namespace terrdemod_core

#endif
