// VectorCore: the one growable array of the system. Every typed array and vector class
// (ArrayOfInt, VectorOfint, ArrayOfUIWindowPtr, ...) is a thin typed face over it (see
// utilities/TypedArray.h): the element type is reduced to four traits given at construction,
// so that growth, insertion and removal exist once for every element type.
//
// Storage comes from the never-fail allocation, so no operation reports running out of memory.
// The capacity doubles when an element is added to a full array (1, 2, 4, 8, ...); reserve,
// resize and assign(n, ...) allocate exactly what they are asked for; only clear() and the
// destructor release storage.
//
// Elements are moved inside the storage by plain byte moves (insert and erase in the middle),
// and copy-constructed plus destroyed when the storage is replaced: an element type must stay
// valid when its bytes are moved to another address (nothing may point into itself).
//
// Positions are raw element addresses inside the storage. Any growth replaces the storage, so
// positions taken before an insert or push are invalid after it.
//
// No lock: an array must not be changed by two threads at once.
#ifndef UTILITIES_VECTORCORE_H
#define UTILITIES_VECTORCORE_H

class VectorCore {
public:
    struct Traits {
        // Copy-constructs the element at source in place at destination; nothing when
        // destination is null.
        void (*construct)(void* destination, const void* source);
        // Destroys the element in place without freeing its memory.
        void (*destroy)(void* element);
        // Assigns one element to another. Carried with the traits, not used by the core.
        void (*assign)(void* destination, const void* source);
        // Bytes per element.
        unsigned elementSize;
    };

    // The implementation record: one per core, never shared.
    struct Impl {
        Traits traits;
        unsigned char* storage;  // capacity * elementSize bytes, null while the capacity is 0
        unsigned size;
        unsigned capacity;

        // position + n elements.
        void* addressOf(const void* position, unsigned n) const;
        // Advances a position by one element.
        void increment(void*& position) const;
        void increment(const void*& position) const;
        // Index of the element at position.
        unsigned idx(const void* position) const;
    };

    explicit VectorCore(Traits traits);
    // Reserves the other's capacity, then copy-constructs each of its elements in order.
    VectorCore(const VectorCore& other);
    VectorCore& operator=(const VectorCore& other);
    ~VectorCore();

    void swap(VectorCore& other);

    unsigned size() const { return m_impl->size; }
    bool empty() const { return m_impl->size == 0; }
    unsigned capacity() const { return m_impl->capacity; }
    const Traits& traits() const { return m_impl->traits; }

    // Grows the capacity to exactly n when n exceeds it; otherwise nothing.
    void reserve(unsigned n);

    // Address of element i; no bounds check.
    void* at(unsigned i) const { return m_impl->addressOf(m_impl->storage, i); }
    void* operator[](unsigned i) const { return at(i); }
    // The first slot (null while there is no storage).
    void* front() const { return m_impl->storage; }
    void* begin() const { return m_impl->storage; }
    // The last element (the array must not be empty).
    void* back() const { return at(m_impl->size - 1); }
    // One past the last element.
    void* end() const { return at(m_impl->size); }

    void* addressOf(const void* position, unsigned n) const { return m_impl->addressOf(position, n); }
    unsigned idx(const void* position) const { return m_impl->idx(position); }

    // Appends a copy of value, doubling the capacity when the array is full.
    void push_back(const void* value);
    // Inserts a copy of value before pos; returns the address of the new element.
    void* insert(void* pos, const void* value);
    // n copies of value before pos; the address of the last one inserted, null when n is 0.
    void* insert(void* pos, unsigned n, const void* value);
    // Copies of the elements first .. last (exclusive) before pos, in order; the address of the
    // last one inserted, null for an empty range.
    void* insert(void* pos, const void* first, const void* last);
    // Removes the element at pos; returns pos.
    void* erase(void* pos);
    // Removes the elements first .. last (exclusive); returns first. The capacity stays.
    void* erase(void* first, void* last);
    // Removes the last element; nothing when the array is empty.
    void pop_back();
    // Shrinks to n elements (capacity stays) or grows to n with copies of value.
    void resize(unsigned n, const void* value);
    // Destroys every element and frees the storage: size and capacity 0.
    void clear();
    // Becomes n copies of value, in storage of exactly n slots.
    void assign(unsigned n, const void* value);
    // Becomes copies of the elements first .. last (exclusive).
    void assign(const void* first, const void* last);

private:
    // Replaces the storage by one of exactly n slots (n >= size).
    void replaceStorage(unsigned n);
    // Grows as an append to a full array does.
    void growForOneMore();
    bool isInside(const void* address) const;
    void* insertOne(unsigned index, const void* value);
    void destroyRange(unsigned first, unsigned last);
    void releaseStorage();

    Impl* m_impl;
};

#endif
