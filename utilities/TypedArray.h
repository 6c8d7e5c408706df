// The typed face over VectorCore that every ArrayOf / VectorOf class takes. The element type T
// is reduced to its Element functions and sizeof(T); every core operation is presented with T*
// positions and const T& values. The index operator performs no bounds check.
//
// Declaring a named array is one line:
//     QUOLT_DECLARE_ARRAY(ArrayOfService, Service);
//     QUOLT_DECLARE_ARRAY(ArrayOfUIWindowPtr, UIWindow*);
// which makes a class of that name (so it can be forward-declared with "class ArrayOfService;").
// Where no forward declaration is needed a typedef of quolt::TypedArray<T> does as well.
//
// T must survive having its bytes moved to another address (no pointer into itself): the core
// moves elements by plain byte copies when inserting or erasing in the middle. quolt::String,
// pointers and plain records qualify; std::string does not.
#ifndef UTILITIES_TYPEDARRAY_H
#define UTILITIES_TYPEDARRAY_H

#include "utilities/VectorCore.h"

#include <new>

namespace quolt {

template <typename T>
class TypedArray {
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    // The element type as the core sees it.
    struct Element {
        // Copy-constructs the T at src in place at dst; nothing when dst is null.
        static void ctor(void* dst, const void* src) {
            if (dst != nullptr) new (dst) T(*static_cast<const T*>(src));
        }
        // Destroys the T at p in place.
        static void dtor(void* p) { static_cast<T*>(p)->~T(); }
        // Assigns the T at src to the T at dst.
        static void assign(void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }
    };

    static VectorCore::Traits traits() {
        VectorCore::Traits t = {&Element::ctor, &Element::dtor, &Element::assign, sizeof(T)};
        return t;
    }

    TypedArray() : m_core(traits()) {}
    TypedArray(unsigned n, const T& value) : m_core(traits()) { m_core.assign(n, &value); }
    TypedArray(const T* first, const T* last) : m_core(traits()) { m_core.assign(first, last); }

    void swap(TypedArray& other) { m_core.swap(other.m_core); }

    unsigned size() const { return m_core.size(); }
    bool empty() const { return m_core.empty(); }
    unsigned capacity() const { return m_core.capacity(); }
    void reserve(unsigned n) { m_core.reserve(n); }

    T& at(unsigned i) { return *static_cast<T*>(m_core.at(i)); }
    const T& at(unsigned i) const { return *static_cast<const T*>(m_core.at(i)); }
    T& operator[](unsigned i) { return at(i); }
    const T& operator[](unsigned i) const { return at(i); }
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return *static_cast<T*>(m_core.back()); }
    const T& back() const { return *static_cast<const T*>(m_core.back()); }

    iterator begin() { return static_cast<T*>(m_core.begin()); }
    const_iterator begin() const { return static_cast<const T*>(m_core.begin()); }
    iterator end() { return static_cast<T*>(m_core.end()); }
    const_iterator end() const { return static_cast<const T*>(m_core.end()); }

    void push_back(const T& value) { m_core.push_back(&value); }
    iterator insert(const_iterator pos, const T& value) {
        return static_cast<T*>(m_core.insert(const_cast<T*>(pos), &value));
    }
    // n copies of value; the last one inserted, null when n is 0.
    iterator insert(const_iterator pos, unsigned n, const T& value) {
        return static_cast<T*>(m_core.insert(const_cast<T*>(pos), n, &value));
    }
    // Copies of first .. last in order; the last one inserted, null for an empty range.
    iterator insert(const_iterator pos, const T* first, const T* last) {
        return static_cast<T*>(m_core.insert(const_cast<T*>(pos), first, last));
    }
    iterator erase(const_iterator pos) { return static_cast<T*>(m_core.erase(const_cast<T*>(pos))); }
    iterator erase(const_iterator first, const_iterator last) {
        return static_cast<T*>(m_core.erase(const_cast<T*>(first), const_cast<T*>(last)));
    }
    void pop_back() { m_core.pop_back(); }
    void resize(unsigned n, const T& value) { m_core.resize(n, &value); }
    void resize(unsigned n) { resize(n, T()); }
    void clear() { m_core.clear(); }
    void assign(unsigned n, const T& value) { m_core.assign(n, &value); }
    void assign(const T* first, const T* last) { m_core.assign(first, last); }

    // Index of the element at pos.
    unsigned idx(const_iterator pos) const { return m_core.idx(pos); }

    const VectorCore& core() const { return m_core; }

private:
    VectorCore m_core;
};

}  // namespace quolt

// Declares the named array class Name over elements of type T (see above).
#define QUOLT_DECLARE_ARRAY(Name, T)            \
    class Name : public quolt::TypedArray<T> {  \
    public:                                     \
        using quolt::TypedArray<T>::TypedArray; \
    }

#endif
