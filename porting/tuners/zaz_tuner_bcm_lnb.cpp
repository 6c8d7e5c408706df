/*
 * Controls two LNB supply controllers over I2C, each through a single control byte. The last byte
 * meant for each is kept in s_control, and the setters change their own bits there and send the
 * whole byte, so supply, voltage and tone settings survive one another. A channel has to be set
 * first; without one, the setters still update the stored byte but return I2C_INVALID.
 */
#include "porting/tuners/zaz_tuner_bcm_lnb.h"

#include "platform/frontends/FrontendBoard.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <mutex>

namespace {

enum { CONTROLLERS = 2 };

const uint8_t kAddress[CONTROLLERS] = {0x0B, 0x0A};
const uint8_t kSupplyOn = 0x04;
const uint8_t kVoltageMask = 0x18;
const uint8_t kVolts13 = 0x10;
const uint8_t kVolts18 = 0x18;
const uint8_t kToneMask = 0x60;
const uint8_t kToneContinuous = 0x60;
const uint8_t kToneDiseqc = 0x40;
const uint8_t kOverload = 0x01;

std::atomic<I2cBus*> s_channel(nullptr);
std::mutex s_mutex;  // guards s_control
uint8_t s_control[CONTROLLERS] = {0, 0};

// Tuner 0 has the controller at 0x0B; every other index shares the one at 0x0A.
unsigned controllerOf(unsigned index) { return index == 0 ? 0 : 1; }

// Changes the bits of mask in a controller's byte and writes the byte.
int change(unsigned index, uint8_t mask, uint8_t bits) {
    const unsigned controller = controllerOf(index);
    std::lock_guard<std::mutex> lock(s_mutex);
    // Bits outside the mask are kept: switching the continuous tone on with 0x14 stored gives
    // 0x74, and DiSEqC mode gives 0x54. The lock is held through the write so that bytes go out in
    // the order they were changed.
    s_control[controller] = uint8_t((s_control[controller] & ~mask) | (bits & mask));
    I2cBus* channel = s_channel.load();
    return channel == nullptr ? I2cBus::I2C_INVALID : channel->writeNoAddr(kAddress[controller], &s_control[controller], 1);
}

}  // namespace

void zaz_bcm_lnb_set_channel(I2cBus* channel) { s_channel.store(channel); }

int zaz_bcm_lnb_write(unsigned index, uint8_t control) { return change(index, 0xFF, control); }

uint8_t zaz_bcm_lnb_control_byte(unsigned index) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_control[controllerOf(index)];
}

int zaz_setLnbPower(unsigned index, int on) { return change(index, kSupplyOn, on ? kSupplyOn : 0); }

int zaz_set22kHz(unsigned index, int on) { return change(index, kToneMask, on ? kToneContinuous : 0); }

int zaz_setDiSEqC(unsigned index) { return change(index, kToneMask, kToneDiseqc); }

int zaz_setOutputVoltageAmplitude(unsigned index, unsigned voltage) {
    // Two writes: from a stored 0, 13 V sends 0x04 and then 0x14. Voltage 0 clears the supply bit,
    // and the voltage bits then take the 18 V pattern.
    change(index, kSupplyOn, voltage != 0 ? kSupplyOn : 0);
    return change(index, kVoltageMask, voltage == 13 ? kVolts13 : kVolts18);
}

int zaz_checkOverloadProtection(unsigned index) {
    if (FrontendBoard::instance().environment("ref_board") != nullptr) return 0;
    I2cBus* channel = s_channel.load();
    uint8_t status = 0;
    // A missing channel or failed read is logged and reported as no overload.
    if (channel == nullptr || channel->readNoAddr(kAddress[controllerOf(index)], &status, 1) != I2cBus::I2C_OK) {
        ZIDAD_DebugPrintf("ZAZ_TUNER ERROR: %d: %s() \n", __LINE__, "zaz_checkOverloadProtection");
        return 0;
    }
    return (status & kOverload) ? 1 : 0;
}

void zaz_bcm_lnb_reset_for_test(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_channel.store(nullptr);
    s_control[0] = 0;
    s_control[1] = 0;
}
