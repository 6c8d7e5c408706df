// CircBuf: a ring arena that hands out contiguous blocks of varying size in order and takes
// them back in the same order (the subtitle decoder keeps its received segments in one). Blocks
// are never split across the end of the arena: a block that does not fit in the tail is placed
// at the start when the start is free, and the tail is skipped. The arena records no block
// boundaries, so blocks must be released in allocation order with their allocation sizes.
// alloc, free, empty, isEmpty and isFull take the arena's own lock, so one thread may allocate
// while another releases.
#ifndef UTILITIES_CIRCBUF_H
#define UTILITIES_CIRCBUF_H

#include "utilities/ZidadMutex.h"

class CircBuf {
public:
    CircBuf();
    ~CircBuf();

    // Replaces any old arena by one of n bytes; creates the lock on the first call. n, or 0
    // when the arena or the lock cannot be made (the size is then 0).
    unsigned init(unsigned n);

    // The start of a free contiguous block of n bytes, or null when there is no room. A request
    // for 0 bytes gets null: it would hand out an address no block owns.
    unsigned char* alloc(unsigned n);
    // Releases the oldest n bytes.
    void free(unsigned n);

    // Both take the lock: another thread may be allocating or releasing.
    bool isEmpty() const;
    bool isFull() const;
    unsigned size() const { return m_size; }
    // Releases every block at once; both positions go back to the arena start.
    void empty();

private:
    CircBuf(const CircBuf&) = delete;
    CircBuf& operator=(const CircBuf&) = delete;

    unsigned char* m_arena;
    unsigned m_size;
    // Offsets into the arena: the next allocation and the oldest allocated byte.
    unsigned m_alloc;
    unsigned m_release;
    bool m_full;
    mutable ZidadMutex m_mutex;
    bool m_mutexReady;
};

#endif
