#include "porting/tuners/zaz_tuner_sony_i2c.h"

#include "platform/frontends/FrontendBoard.h"

ZIDAD_Semaphore SharedTunerI2c::createLock() {
    ZIDAD_Semaphore existing = m_lock.load();
    if (existing != nullptr) return existing;
    std::lock_guard<std::mutex> creation(m_lockCreation);
    if (m_lock.load() == nullptr) m_lock.store(ZIDAD_SemaphoreCreate(1));
    return m_lock.load();
}

I2cBus* SharedTunerI2c::handle() {
    Held held(lock());
    return m_handle;
}

bool SharedTunerI2c::attach() {
    Held held(createLock());
    if (m_handle == nullptr) {
        I2cBus* channel = FrontendBoard::instance().i2cChannel(m_channel);
        if (channel != nullptr && channel->setClockRate(m_clockHz) == I2cBus::I2C_OK) m_handle = channel;
    }
    return m_handle != nullptr;
}

void SharedTunerI2c::detach() {
    Held held(createLock());
    m_handle = nullptr;
}
