// The LNB supply controllers of the internal DVB-S2 front end: one per tuner on I2C channel 1, at
// 7-bit address 0x0B for tuner index 0 and 0x0A for any other, each written and read as one byte
// without a sub-address. Control byte: 0x04 supply on; 0x18 the voltage (0x10 13 V, 0x18 18 V);
// 0x60 the tone (0x60 continuous 22 kHz, 0x40 gated for DiSEqC, 0 off). Status bit 0x01:
// overload. Each controller keeps a control byte of its own, so that a change for one tuner never
// writes the other tuner's voltage or tone into its controller.
#ifndef PORTING_TUNERS_ZAZ_TUNER_BCM_LNB_H
#define PORTING_TUNERS_ZAZ_TUNER_BCM_LNB_H

#include "platform/frontends/I2cBus.h"

#include <cstdint>

// The I2C channel the controllers are on (set by the front end's init).
void zaz_bcm_lnb_set_channel(I2cBus* channel);
// Sets a controller's whole control byte and writes it.
int zaz_bcm_lnb_write(unsigned index, uint8_t control);
uint8_t zaz_bcm_lnb_control_byte(unsigned index);

// Each changes the controller's control byte, writes it and returns the I2C result (0 success).
int zaz_setLnbPower(unsigned index, int on);
int zaz_set22kHz(unsigned index, int on);
int zaz_setDiSEqC(unsigned index);
// Two writes: the supply bit (on for 13 V or any other non-zero voltage), then the voltage bits
// (13 V for 13, 18 V for anything else, 0 included).
int zaz_setOutputVoltageAmplitude(unsigned index, unsigned voltage);
// The overload bit; 0 on a reference board (chip environment "ref_board") or when the read fails.
int zaz_checkOverloadProtection(unsigned index);

// Forgets the channel and the control bytes (tests).
void zaz_bcm_lnb_reset_for_test(void);

#endif
