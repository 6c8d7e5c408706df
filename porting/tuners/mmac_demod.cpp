#include "porting/tuners/mmac_demod.h"

#include "porting/tuners/demod_tupd6154x.h"
#include "porting/tuners/upd6154x_port.h"

#include <cstring>

namespace {

enum { DEMODULATORS = 2 };

// The driver control block.
struct DemodDriverControlBlock {
    uint8_t initialised;
    MMAC_RTOS_Semaphore semaphore;  // "Demod"
    uint8_t enable;
    struct {
        uint32_t lastFrequency;
        uint8_t closed;
        uint32_t status[4];
    } demod[DEMODULATORS];
};

DemodDriverControlBlock demodDriverControlBlock = {};

int indexOf(uint32_t index) { return index != 0 ? 1 : 0; }

// Holds the "Demod" semaphore: every operation runs alone.
class DemodLock {
public:
    DemodLock() : m_held(MMAC_RTOS_AcquireSemaphore(demodDriverControlBlock.semaphore, -1) == 0) {}
    bool held() const { return m_held; }
    // Gives the semaphore back; false when that failed.
    bool release() {
        m_held = false;
        return MMAC_RTOS_ReleaseSemaphore(demodDriverControlBlock.semaphore) == 0;
    }
    ~DemodLock() {
        if (m_held) release();
    }

private:
    bool m_held;
};

}  // namespace

int MMAC_DEMOD_Initialise(void) {
    DemodDriverControlBlock& block = demodDriverControlBlock;
    if (block.initialised) return MMAC_DEMOD_OK;
    if (MMAC_RTOS_CreateSemaphore("Demod", 1, &block.semaphore) != 0 || block.semaphore == nullptr) {
        return MMAC_DEMOD_SEMAPHORE_FAILED;
    }
    for (auto& demod : block.demod) demod.closed = 1;
    MMAC_IIC_Initialise();
    MMAC_IIC_Open();
    MMAC_RTOS_Sleep(100);
    block.initialised = 1;
    return MMAC_DEMOD_OK;
}

int MMAC_DEMOD_Open(MMAC_DEMOD_OpenParams* params) {
    if (params == nullptr) return MMAC_DEMOD_FAILED;
    DemodLock lock;
    if (!lock.held()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    const int index = indexOf(params->index);
    int result = DEMOD_TUPD6154X_Initialise(index);
    DemodDriverControlBlock& block = demodDriverControlBlock;
    block.enable = 1;
    memset(block.demod[index].status, 0, sizeof block.demod[index].status);
    block.demod[index].closed = 0;
    if (!lock.release()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    return result != DEMOD_OK ? MMAC_DEMOD_FAILED : MMAC_DEMOD_OK;
}

int MMAC_DEMOD_Write(MMAC_DEMOD_WriteParams* params) {
    if (params == nullptr) return MMAC_DEMOD_FAILED;
    DemodLock lock;
    if (!lock.held()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    const int index = indexOf(params->index);
    bool failed = DEMOD_TUPD6154X_SetDemodState(index, 1, 1) != DEMOD_OK;
    failed = DEMOD_TUPD6154X_Tune(index, params->frequency, params->bandwidth) != DEMOD_OK || failed;
    demodDriverControlBlock.demod[index].lastFrequency = params->frequency;
    MMAC_RTOS_Sleep(100);
    uint8_t lock4[4];
    uint8_t flag = 0;
    failed = DEMOD_TUPD6154X_Status(index, lock4, &flag) != DEMOD_OK || failed;
    params->statusFlag = flag;
    failed = DEMOD_TUPD6154X_SetDemodState(index, 0, 1) != DEMOD_OK || failed;
    if (!lock.release()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    return failed ? MMAC_DEMOD_FAILED : MMAC_DEMOD_OK;
}

int MMAC_DEMOD_Read(MMAC_DEMOD_ReadParams* params) {
    if (params == nullptr) return MMAC_DEMOD_FAILED;
    DemodLock lock;
    if (!lock.held()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    const int index = indexOf(params->index);
    uint8_t lock4[4];
    uint8_t flag = 0;
    int status = DEMOD_TUPD6154X_Status(index, lock4, &flag);
    params->statusFlag = flag;
    params->lock = lock4[3];
    int result = MMAC_DEMOD_FAILED;
    if (DEMOD_TUPD6154X_BER(index, &params->errorFigure, &params->figureQ, &params->extra) == DEMOD_OK) {
        params->frequency = demodDriverControlBlock.demod[index].lastFrequency;
        uint8_t levels[4];
        if (DEMOD_TUPD6154X_Strength(index, levels) == DEMOD_OK) {
            params->strength = levels[2];
            result = status != DEMOD_OK ? MMAC_DEMOD_FAILED : MMAC_DEMOD_OK;
        }
    }
    if (!lock.release()) return MMAC_DEMOD_SEMAPHORE_FAILED;
    return result;
}

void mmac_demod_reset_for_test(void) {
    if (demodDriverControlBlock.semaphore != nullptr) MMAC_RTOS_DeleteSemaphore(demodDriverControlBlock.semaphore);
    demodDriverControlBlock = DemodDriverControlBlock();
    demod_tupd6154x_reset_for_test();
}
