#include "porting/tuners/demod_tupd6154x.h"

#include "porting/tuners/upd6154x_port.h"

#include <cstring>

namespace {

enum { CHIPS = 2 };

const uint8_t UPD6154X_IIC_ADDRESS[CHIPS] = {0xD8, 0xD8};
const uint8_t DEMOD_TUPD6154X_REG_PORTSEL_DATA_DEFAULT[CHIPS] = {0x10, 0x10};
const uint16_t kLoadAddress = 0x5000;
const uint32_t kBlockBytes = 16;
const uint8_t kRamPort = 0x6E;
const uint32_t kIfKHz = 6000;

enum : uint8_t {
    REG_LOCK_0 = 0x00,
    REG_CLOCK = 0x04,
    REG_QUALITY_HIGH = 0x08,
    REG_QUALITY_LOW = 0x09,
    REG_QUALITY_EXTRA = 0x0A,
    REG_LEVEL_A = 0x0D,
    REG_LEVEL = 0x0E,
    REG_LEVEL_B = 0x0F,
    REG_LEVEL_C = 0x12,
    REG_ERRORS_HIGH = 0x14,
    REG_ERRORS_LOW = 0x15,
    REG_PORTSEL = 0x23,
    REG_QUALITY_LATCH = 0x29,
    REG_ERROR_PERIOD = 0x2D,
    REG_CONTROL = 0x31,
    REG_CHIP_CONTROL = 0x32,
    REG_BANDWIDTH = 0x34,
    REG_IF_HIGH = 0x3D,
    REG_IF_LOW = 0x3E,
    REG_MODE = 0x3F,
    REG_FILTER = 0x40,
    REG_BOOT = 0xF9,
    REG_IDENTIFIER = 0xFF,
};

DemodTupd6154xChip s_chips[CHIPS];
uint8_t DEMOD_TUPD6154X_REG_PORTSEL_DATA[CHIPS] = {0x10, 0x10};
// The "TunerGateway" semaphore, made on the first gateway operation, and whether this driver
// holds it (it is taken when the gateway opens and given back when it closes).
MMAC_RTOS_Semaphore s_gatewaySemaphore = nullptr;
bool s_gatewayHeld = false;

int chipIndex(int index) { return index != 0 ? 1 : 0; }

bool writeReg(int index, uint8_t reg, uint8_t value) {
    return UPD6154X_IIC_Write(UPD6154X_IIC_ADDRESS[chipIndex(index)], reg, UPD6154X_KIND_A8, 1, &value) == 0;
}

bool readReg(int index, uint8_t reg, uint8_t* value) {
    return UPD6154X_IIC_Read(UPD6154X_IIC_ADDRESS[chipIndex(index)], reg, UPD6154X_KIND_A8, 1, value) == 0;
}

// Reads a register, changes it (clearing the bits of clear, then setting those of set) and
// writes it back. True when both transfers succeeded.
bool modifyReg(int index, uint8_t reg, uint8_t clear, uint8_t set) {
    uint8_t value = 0;
    return readReg(index, reg, &value) && writeReg(index, reg, uint8_t((value & ~clear) | set));
}

// Downloads the firmware image in blocks of 16 bytes from the load address on; a short last
// block goes out whole, its tail still holding the block before. True when every write worked.
bool downloadFirmware(int index) {
    bool written = writeReg(index, REG_CHIP_CONTROL, 0x04);
    written = writeReg(index, REG_BOOT, 0x1C) && written;
    uint8_t block[3 + kBlockBytes] = {kRamPort};
    uint16_t address = kLoadAddress;
    for (size_t offset = 0; offset < demodTUPD61541FirmwareCodeSize; offset += kBlockBytes, address += kBlockBytes) {
        size_t count = demodTUPD61541FirmwareCodeSize - offset < kBlockBytes ? demodTUPD61541FirmwareCodeSize - offset : kBlockBytes;
        block[1] = uint8_t(address >> 8);
        block[2] = uint8_t(address & 0xFF);
        memcpy(block + 3, demodTUPD61541FirmwareCode + offset, count);
        written = UPD6154X_IIC_Write(UPD6154X_IIC_ADDRESS[chipIndex(index)], 0, UPD6154X_KIND_RAW, sizeof block, block) == 0 &&
                  written;
    }
    written = writeReg(index, REG_BOOT, 0x11) && written;
    written = writeReg(index, REG_BOOT, 0x10) && written;
    return writeReg(index, REG_CHIP_CONTROL, 0x00) && written;
}

// The register program of an initialised chip, in its order. True when every write worked.
bool programRegisters(int index, uint32_t clockKHz) {
    const uint16_t ifWord = uint16_t((kIfKHz * 65536) / clockKHz);
    const uint8_t program[][2] = {
        {0x22, 0x00}, {0x23, DEMOD_TUPD6154X_REG_PORTSEL_DATA[chipIndex(index)]},
        {0x24, 0x00}, {0x25, 0x00}, {0x26, 0x00}, {0x29, 0x11}, {0x2A, 0x01}, {0x2B, 0x3C}, {0x2C, 0x06},
        {0x30, 0x00}, {0x32, 0x00}, {0x34, 0x09}, {0x36, 0x81}, {0x37, 0x00}, {0x38, 0x00}, {0x3A, 0x99},
        {REG_IF_HIGH, uint8_t(ifWord >> 8)}, {REG_IF_LOW, uint8_t(ifWord & 0xFF)},
        {0x3F, 0x08}, {0x40, get_DEF_VAL_LPF_SEL()}, {0x41, 0x00}, {0x42, 0x01}, {0x43, 0x34}, {0x44, 0x90},
        {0x45, 0xFF}, {0x46, 0x00}, {0x47, 0x10}, {0x48, 0x00}, {0x49, 0xFF}, {0x4A, 0x00}, {0x4F, 0x00},
        {0x50, 0x03}, {REG_CONTROL, get_DEF_VAL_S_ENB()},
    };
    bool written = true;
    for (const auto& entry : program) written = writeReg(index, entry[0], entry[1]) && written;
    return written;
}

}  // namespace

int DEMOD_TUPD6154X_Hold(int index) {
    if (!modifyReg(index, REG_CONTROL, 0, 0x01)) return DEMOD_I2C_FAILED;
    s_chips[chipIndex(index)].hold = 0;
    return DEMOD_OK;
}

int DEMOD_TUPD6154X_Release(int index) {
    if (!modifyReg(index, REG_CONTROL, 0x01, 0)) return DEMOD_I2C_FAILED;
    s_chips[chipIndex(index)].hold = 1;
    return DEMOD_OK;
}

int DEMOD_TUPD6154X_Verify(int index) {
    DemodTupd6154xChip& chip = s_chips[chipIndex(index)];
    if (!readReg(index, REG_IDENTIFIER, &chip.identifier)) return DEMOD_I2C_FAILED;
    switch (chip.identifier) {
        case 0x10:
        case 0x95: chip.kind = 1; return DEMOD_OK;
        case 0x20:
        case 0xA3: chip.kind = 2; return DEMOD_OK;
        default: chip.kind = 0; return DEMOD_FAILED;
    }
}

int DEMOD_TUPD6154X_Initialise(int index) {
    DemodTupd6154xChip& chip = s_chips[chipIndex(index)];
    if (chip.initialised) return DEMOD_ALREADY_INITIALISED;
    int result = DEMOD_OK;
    do {
        bool reset = writeReg(index, REG_CHIP_CONTROL, 0x01);
        reset = writeReg(index, REG_CHIP_CONTROL, 0x00) && reset;
        int verified = DEMOD_TUPD6154X_Verify(index);
        uint8_t identifier = 0;
        if (!reset || verified == DEMOD_I2C_FAILED || !readReg(index, REG_IDENTIFIER, &identifier)) {
            result = DEMOD_I2C_FAILED;
            break;
        }
        if (chip.kind != 2 || demodTUPD61541FirmwareCodeSize == 0) {
            result = DEMOD_FAILED;
            break;
        }
        bool downloaded = downloadFirmware(index) && verified == DEMOD_OK;
        if (!downloaded || DEMOD_TUPD6154X_Verify(index) != DEMOD_OK || chip.identifier != 0xA3) {
            result = DEMOD_FAILED;
            break;
        }
        uint8_t clock = 0;
        if (!readReg(index, REG_CLOCK, &clock) || (clock >> 6) == 1) {
            result = DEMOD_FAILED;
            break;
        }
        chip.samplingClockKHz = (clock >> 6) == 0 ? 46080 : 44000;
        bool programmed = programRegisters(index, chip.samplingClockKHz);
        chip.initialised = 1;
        result = programmed ? DEMOD_OK : DEMOD_FAILED;
    } while (false);

    // The tuner is started in every case, through the gateway.
    int opened = DEMOD_TUPD6154X_EnableTunerI2CAccess(index, 1);
    if (opened == DEMOD_OK) {
        UPD6154X_Sleep(200);
        DEMOD_TUPD6154X_SETGPIO(0, 1);
        DEMOD_TUPD6154X_Tuner_Init();
    }
    int closed = DEMOD_TUPD6154X_EnableTunerI2CAccess(index, 0);
    return opened != DEMOD_OK || closed != DEMOD_OK ? DEMOD_FAILED : result;
}

int DEMOD_TUPD6154X_SETGPIO(int index, int gpio) {
    if (!s_chips[chipIndex(index)].initialised) return DEMOD_NOT_INITIALISED;
    int held = DEMOD_TUPD6154X_Hold(index);
    uint8_t value = 0;
    bool read = readReg(index, REG_PORTSEL, &value);
    bool written = writeReg(index, REG_PORTSEL, 0x22);
    DEMOD_TUPD6154X_REG_PORTSEL_DATA[chipIndex(index)] = 0x22;
    if (DEMOD_TUPD6154X_Release(index) != DEMOD_OK) return DEMOD_FAILED;
    if (!written) return DEMOD_I2C_FAILED;
    if ((value & (0x10 << gpio)) == 0) return DEMOD_FAILED;
    if (!read) return DEMOD_I2C_FAILED;
    return held != DEMOD_OK ? DEMOD_FAILED : DEMOD_OK;
}

// Opens or closes the gateway to the tuner. Opening takes the "TunerGateway" semaphore and
// closing gives it back; a close gives back only what an open took, so a gateway that failed to
// open never lets a second holder in.
int DEMOD_TUPD6154X_EnableTunerI2CAccess(int index, int on) {
    if (s_gatewaySemaphore == nullptr && MMAC_RTOS_CreateSemaphore("TunerGateway", 1, &s_gatewaySemaphore) != 0) {
        return DEMOD_SEMAPHORE_FAILED;
    }
    if (s_gatewaySemaphore == nullptr) return DEMOD_SEMAPHORE_FAILED;
    uint8_t value = 0;
    if (!readReg(index, REG_CHIP_CONTROL, &value)) return DEMOD_I2C_FAILED;
    if (on) {
        if (!writeReg(index, REG_CHIP_CONTROL, uint8_t(value | 0x10))) return DEMOD_I2C_FAILED;
        if (MMAC_RTOS_AcquireSemaphore(s_gatewaySemaphore, -1) != 0) return DEMOD_SEMAPHORE_FAILED;
        s_gatewayHeld = true;
        return DEMOD_OK;
    }
    bool written = writeReg(index, REG_CHIP_CONTROL, uint8_t(value & ~0x10));
    if (s_gatewayHeld) {
        s_gatewayHeld = false;
        if (MMAC_RTOS_ReleaseSemaphore(s_gatewaySemaphore) != 0) return DEMOD_SEMAPHORE_FAILED;
    }
    return written ? DEMOD_OK : DEMOD_I2C_FAILED;
}

int DEMOD_TUPD6154X_SetDemodState(int index, int state, int mode) {
    if (!s_chips[chipIndex(index)].initialised) return DEMOD_NOT_INITIALISED;
    int held = DEMOD_TUPD6154X_Hold(index);
    bool transfers = writeReg(index, REG_MODE, mode == 1 ? 0x05 : 0x08);
    uint8_t control = 0;
    if (readReg(index, REG_CONTROL, &control)) {
        if (state == 1) control = uint8_t((control | 0x10) & ~0x01);
        if (state == 0) control = uint8_t((control & ~0x10) | 0x01);
        transfers = writeReg(index, REG_CONTROL, control) && transfers;
    } else {
        transfers = false;
    }
    bool released = DEMOD_TUPD6154X_Release(index) == DEMOD_OK;
    if (!transfers || !released) return DEMOD_I2C_FAILED;
    return held != DEMOD_OK ? DEMOD_FAILED : DEMOD_OK;
}

int DEMOD_TUPD6154X_Tune(int index, uint32_t frequencyHz, uint32_t bandwidthKHz) {
    DemodTupd6154xChip& chip = s_chips[chipIndex(index)];
    if (!chip.initialised) return DEMOD_NOT_INITIALISED;
    if (bandwidthKHz != 6000 && bandwidthKHz != 7000 && bandwidthKHz != 8000) return DEMOD_FAILED;
    chip.frequencyHz = frequencyHz;
    chip.bandwidthKHz = bandwidthKHz;
    bool ok = DEMOD_TUPD6154X_Hold(index) == DEMOD_OK;
    if (DEMOD_TUPD6154X_EnableTunerI2CAccess(index, 1) != DEMOD_OK) {
        DEMOD_TUPD6154X_Release(index);
        UPD6154X_Sleep(200);
        return DEMOD_FAILED;
    }
    ok = DEMOD_TUPD6154X_Tuner_Tune(index, frequencyHz, bandwidthKHz) == DEMOD_OK && ok;
    ok = DEMOD_TUPD6154X_EnableTunerI2CAccess(index, 0) == DEMOD_OK && ok;
    uint8_t bandwidthBits = bandwidthKHz == 6000 ? 0x20 : bandwidthKHz == 7000 ? 0x10 : 0x00;
    ok = modifyReg(index, REG_BANDWIDTH, 0x30, bandwidthBits) && ok;
    uint8_t filter = 0;
    if (readReg(index, REG_FILTER, &filter)) {
        filter &= 0xF8;
        if (chip.samplingClockKHz == 41000 || chip.samplingClockKHz == 44000) filter |= 0x04;
        if (bandwidthKHz == 6000) filter |= 0x02;
        if (bandwidthKHz == 7000) filter |= 0x01;
        ok = writeReg(index, REG_FILTER, filter) && ok;
    } else {
        ok = false;
    }
    ok = DEMOD_TUPD6154X_Release(index) == DEMOD_OK && ok;
    UPD6154X_Sleep(200);
    return ok ? DEMOD_OK : DEMOD_FAILED;
}

int DEMOD_TUPD6154X_Status(int index, uint8_t lock[4], uint8_t* flag) {
    memset(lock, 0, 4);
    if (!s_chips[chipIndex(index)].initialised) return DEMOD_NOT_INITIALISED;
    uint8_t value = 0;
    if (!readReg(index, REG_LOCK_0, &value)) return DEMOD_I2C_FAILED;
    *flag = (value & 0x04) == 0 ? 1 : 0;
    // The chain stops at the first stage not reached.
    for (uint8_t stage = 0; stage < 3; ++stage) {
        if ((value & 0x01) == 0) return DEMOD_OK;
        lock[stage] = 1;
        if (!readReg(index, uint8_t(REG_LOCK_0 + stage + 1), &value)) return DEMOD_I2C_FAILED;
    }
    if (value & 0x08) lock[3] = 1;
    return DEMOD_OK;
}

int DEMOD_TUPD6154X_BER(int index, uint32_t* errors, uint32_t* figureQ, uint8_t* extra) {
    if (!s_chips[chipIndex(index)].initialised) return DEMOD_NOT_INITIALISED;
    bool failed = false;
    uint8_t period = 0, high = 0, low = 0;
    if (readReg(index, REG_ERROR_PERIOD, &period) && writeReg(index, REG_ERROR_PERIOD, uint8_t(period | 0x80)) &&
        readReg(index, REG_ERRORS_HIGH, &high) && readReg(index, REG_ERRORS_LOW, &low)) {
        *errors = (100000000u >> ((period & 3) + 20)) * ((uint32_t(high & 0x7F) << 8) + low);
        failed = !modifyReg(index, REG_ERROR_PERIOD, 0x80, 0);
    } else {
        failed = true;
    }
    if (!modifyReg(index, REG_QUALITY_LATCH, 0, 0x80)) return DEMOD_I2C_FAILED;
    bool readHigh = readReg(index, REG_QUALITY_HIGH, &high);
    bool readLow = readReg(index, REG_QUALITY_LOW, &low);
    if (readHigh && readLow) *figureQ = ((uint32_t(high & 0x7F) << 8) + low) * 15;
    failed = !readReg(index, REG_QUALITY_EXTRA, extra) || !readHigh || !readLow || failed;
    if (!modifyReg(index, REG_QUALITY_LATCH, 0x80, 0)) return DEMOD_I2C_FAILED;
    return failed ? DEMOD_I2C_FAILED : DEMOD_OK;
}

int DEMOD_TUPD6154X_Strength(int index, uint8_t out[4]) {
    if (!s_chips[chipIndex(index)].initialised) return DEMOD_NOT_INITIALISED;
    const uint8_t registers[4] = {REG_LEVEL_C, REG_LEVEL_A, REG_LEVEL, REG_LEVEL_B};
    for (int i = 0; i < 4; ++i) {
        if (!readReg(index, registers[i], &out[i])) return DEMOD_I2C_FAILED;
    }
    return DEMOD_OK;
}

const DemodTupd6154xChip* demod_tupd6154x_chip(int index) { return &s_chips[chipIndex(index)]; }

void demod_tupd6154x_reset_for_test(void) {
    memset(s_chips, 0, sizeof s_chips);
    memcpy(DEMOD_TUPD6154X_REG_PORTSEL_DATA, DEMOD_TUPD6154X_REG_PORTSEL_DATA_DEFAULT, sizeof DEMOD_TUPD6154X_REG_PORTSEL_DATA);
    if (s_gatewaySemaphore != nullptr) MMAC_RTOS_DeleteSemaphore(s_gatewaySemaphore);
    s_gatewaySemaphore = nullptr;
    s_gatewayHeld = false;
}
