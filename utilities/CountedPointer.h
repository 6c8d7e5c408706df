// Counted pointers: shared ownership of one heap object by several holders. Every holder keeps
// the object pointer and a pointer to one separately allocated count; copying adds 1, destroying
// or reassigning drops 1, and the holder that brings the count to 0 deletes the object and the
// count. Counts are changed only under the one lock of CountedPointerHelper, so copies and
// destructions of counted pointers to one object may run on any threads at once. Only the count
// is guarded: the object has no lock, and one counted pointer variable shared between threads
// needs its holder's own guard.
//
// Declaring the counted pointer of a type is one line:
//     QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfPMT, PMT);
// which makes a class of that name (so it can be forward-declared).
#ifndef UTILITIES_COUNTEDPOINTER_H
#define UTILITIES_COUNTEDPOINTER_H

#include "utilities/CountedPointerHelper.h"

namespace quolt {

template <typename T>
class CountedPointer {
public:
    typedef T element_type;

    // Empty: no object, no count.
    CountedPointer() : m_object(nullptr), m_count(nullptr) {}
    // Takes ownership of object with a count of 1 (a count is made for a null object too).
    explicit CountedPointer(T* object) : m_object(object), m_count(CountedPointerHelper::newCount()) {}
    CountedPointer(const CountedPointer& other) : m_object(other.m_object), m_count(other.m_count) {
        if (m_count != nullptr) CountedPointerHelper::addReference(m_count);
    }
    // Copies other, then exchanges fields with the copy under the lock and lets the copy release
    // what this held before; assigning a counted pointer to itself changes nothing.
    CountedPointer& operator=(const CountedPointer& other) {
        CountedPointer temporary(other);
        CountedPointerHelper::lock();
        T* object = m_object;
        int* count = m_count;
        m_object = temporary.m_object;
        m_count = temporary.m_count;
        temporary.m_object = object;
        temporary.m_count = count;
        CountedPointerHelper::unlock();
        return *this;
    }
    // Exchanges the fields of the two holders under the lock: no count changes, and no other
    // thread's copy or assignment sees the exchange half done.
    void swap(CountedPointer& other) {
        CountedPointerHelper::lock();
        T* object = m_object;
        int* count = m_count;
        m_object = other.m_object;
        m_count = other.m_count;
        other.m_object = object;
        other.m_count = count;
        CountedPointerHelper::unlock();
    }
    ~CountedPointer() {
        if (m_count != nullptr && CountedPointerHelper::dropReference(m_count)) destroyObject(m_object);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool isNull() const { return m_object == nullptr; }
    // The number of holders (read under the lock); 0 for an empty counted pointer.
    int count() const { return CountedPointerHelper::readCount(m_count); }
    // Drops this holder's share and becomes empty.
    void reset() { *this = CountedPointer(); }

    bool operator==(const CountedPointer& other) const { return m_object == other.m_object; }
    bool operator!=(const CountedPointer& other) const { return m_object != other.m_object; }

private:
    // Kept out of line: inlined at every holder's end, the deletion makes the compiler suspect
    // each later copy of the same pointer value of a use after free.
    __attribute__((noinline)) static void destroyObject(T* object) { delete object; }

    T* m_object;
    int* m_count;
};

}  // namespace quolt

// Declares the counted pointer class Name of objects of type T (see above).
#define QUOLT_DECLARE_COUNTED_POINTER(Name, T)          \
    class Name : public quolt::CountedPointer<T> {      \
    public:                                             \
        using quolt::CountedPointer<T>::CountedPointer; \
    }

#endif
