/*
 * Keeps bytes in one array, with the size given by the distance between two pointers. append has
 * reserve enlarge the array, then copies behind the old data.
 */
#include "utilities/GrowableBuffer.h"

#include <cstring>
#include <new>

namespace {
const unsigned FIRST_CAPACITY = 16;
}

GrowableBuffer::~GrowableBuffer() { clear(); }

void GrowableBuffer::clear() {
    delete[] m_start;
    m_start = nullptr;
    m_end = nullptr;
    m_capacity = 0;
}

// Grows the array to the first doubling of its capacity (16 when empty) that holds n bytes.
bool GrowableBuffer::reserve(unsigned n) {
    if (m_capacity >= n) return true;
    unsigned capacity = m_capacity == 0 ? FIRST_CAPACITY : 2 * m_capacity;
    // Asking an empty buffer for 100 bytes passes 16, 32 and 64 and takes 128.
    while (capacity < n) {
        // Past the largest power-of-two multiple: take exactly what is asked.
        capacity = capacity > 0x7FFFFFFFu ? n : 2 * capacity;
    }
    char* fresh = new (std::nothrow) char[capacity];
    if (fresh == nullptr) return false;
    unsigned used = size();
    if (used > 0) memcpy(fresh, m_start, used);
    delete[] m_start;
    m_start = fresh;
    m_end = fresh + used;
    m_capacity = capacity;
    return true;
}

bool GrowableBuffer::append(const void* bytes, unsigned n) {
    if (bytes == nullptr || n == 0) return false;
    unsigned used = size();
    // Keeps used + n from wrapping to a small number that reserve would accept.
    if (n > 0xFFFFFFFFu - used) return false;
    // Growth frees the old array, so bytes must not point into this buffer.
    if (!reserve(used + n)) return false;
    memcpy(m_end, bytes, n);
    m_end += n;
    return true;
}

void GrowableBuffer::stealBuffer(char** array, unsigned* length) {
    if (array != nullptr) *array = m_start;
    if (length != nullptr) *length = size();
    // With nobody to take the array, it is freed before the pointer is cleared.
    if (array == nullptr) delete[] m_start;
    m_start = nullptr;
    m_end = nullptr;
    m_capacity = 0;
}
