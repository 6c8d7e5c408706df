#include "utilities/CircBuf.h"

#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("utilities/circbuf", false);

CircBuf::CircBuf()
    : m_arena(nullptr), m_size(0), m_alloc(0), m_release(0), m_full(false), m_mutexReady(false) {}

CircBuf::~CircBuf() { delete[] m_arena; }

unsigned CircBuf::init(unsigned n) {
    delete[] m_arena;
    m_arena = new (std::nothrow) unsigned char[n];
    if (!m_mutexReady) m_mutexReady = m_mutex.initialise();
    m_alloc = 0;
    m_release = 0;
    m_full = false;
    if (m_arena == nullptr || !m_mutexReady) {
        delete[] m_arena;
        m_arena = nullptr;
        m_size = 0;
        return 0;
    }
    m_size = n;
    return n;
}

unsigned char* CircBuf::alloc(unsigned n) {
    if (m_arena == nullptr || n == 0) return nullptr;
    ZidadMutexLock lock(m_mutex);
    unsigned block;
    if (m_alloc == m_release) {
        // Full, or empty: an empty arena does not go back to its start.
        if (m_full || n > m_size - m_alloc) return nullptr;
        block = m_alloc;
    } else if (m_release < m_alloc) {
        if (n <= m_size - m_alloc) {
            block = m_alloc;
        } else if (n <= m_release) {
            block = 0;  // the tail from the allocation position to the end is skipped
        } else {
            return nullptr;
        }
    } else {
        if (n > m_release - m_alloc) return nullptr;
        block = m_alloc;
    }
    m_alloc = block + n;
    if (m_alloc == m_size) m_alloc = 0;
    if (m_alloc == m_release) m_full = true;
    return m_arena + block;
}

void CircBuf::free(unsigned n) {
    if (m_arena == nullptr) return;
    ZidadMutexLock lock(m_mutex);
    if (m_release < m_alloc) {
        if (n > m_alloc - m_release) return;  // more than is allocated
        m_release += n;
    } else if (m_alloc != m_release || m_full) {
        // The oldest block lies at the release position, or at the arena start when it did
        // not fit in the tail there.
        if (n > m_size) return;
        if (n > m_size - m_release) {
            m_release = n == m_size ? 0 : n;
        } else {
            m_release += n;
            if (m_release == m_size) m_release = 0;
        }
    }
    m_full = false;
}

bool CircBuf::isEmpty() const {
    if (!m_mutexReady) return true;
    ZidadMutexLock lock(m_mutex);
    return m_alloc == m_release && !m_full;
}

bool CircBuf::isFull() const {
    if (!m_mutexReady) return false;
    ZidadMutexLock lock(m_mutex);
    return m_alloc == m_release && m_full;
}

void CircBuf::empty() {
    if (m_arena == nullptr) return;
    ZidadMutexLock lock(m_mutex);
    m_alloc = 0;
    m_release = 0;
    m_full = false;
}
