/*
 * Guards a pixel array with a lock flag: addresses and resizing are available only between
 * lockBuffer() and unlockBuffer().
 */
#include "hal/OffScreenPixelBuffer.h"

#include "hal/zaze/PixelByteCount.h"

#include <new>

namespace hal {

OffScreenPixelBuffer::OffScreenPixelBuffer(int width, int height, int bytesPerPixel)
    : m_bytesPerPixel(bytesPerPixel), m_pitch(0), m_locked(false) {
    allocate(width, height);
}

bool OffScreenPixelBuffer::allocate(int width, int height) {
    // The old array goes first, so a refused size or failed allocation leaves no array and a pitch
    // of 0.
    m_pixels.reset();
    m_pitch = 0;
    size_t bytes = 0;
    if (!zaze::pixelByteCount(width, height, m_bytesPerPixel, bytes)) return false;
    // Allocation failure gives null instead of an exception, and the trailing parentheses set the
    // pixels to 0.
    m_pixels.reset(new (std::nothrow) unsigned char[bytes]());
    if (!m_pixels) return false;
    m_pitch = width * m_bytesPerPixel;
    return true;
}

unsigned char* OffScreenPixelBuffer::getBuffer(int x, int y, int* pitch) {
    if (!m_locked || pitch == nullptr || !m_pixels) return nullptr;
    *pitch = m_pitch;
    // At width 10 and 4 bytes per pixel the pitch is 40, so pixel (3,2) lies at byte 92.
    return m_pixels.get() + ptrdiff_t(x) * m_bytesPerPixel + ptrdiff_t(y) * m_pitch;
}

bool OffScreenPixelBuffer::resize(int width, int height) {
    if (!m_locked || width <= 0 || height <= 0) return false;
    return allocate(width, height);
}

bool OffScreenPixelBuffer::lockBuffer() {
    // The lock is a flag, not a count: one unlock ends any number of locks.
    m_locked = true;
    return true;
}

void OffScreenPixelBuffer::unlockBuffer(const URect&) { m_locked = false; }

}  // namespace hal
