#include "utilities/VectorCore.h"

#include "utilities/NeverFail.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

unsigned char* allocateSlots(unsigned count, unsigned elementSize) {
    std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    return new (quolt::neverFail) unsigned char[bytes];
}

void releaseSlots(unsigned char* storage) { delete[] storage; }

// A private copy of one element, for a value that lies inside the array it is added to: the
// array's own storage may be freed or shifted before the value is copied.
class DetachedElement {
public:
    DetachedElement(const VectorCore::Traits& traits, const void* value)
        : m_traits(traits), m_bytes(allocateSlots(1, traits.elementSize)) {
        m_traits.construct(m_bytes, value);
    }
    ~DetachedElement() {
        m_traits.destroy(m_bytes);
        releaseSlots(m_bytes);
    }
    const void* value() const { return m_bytes; }

private:
    DetachedElement(const DetachedElement&) = delete;
    DetachedElement& operator=(const DetachedElement&) = delete;

    const VectorCore::Traits& m_traits;
    unsigned char* m_bytes;
};

}  // namespace

// Position of the element n places after position.
void* VectorCore::Impl::addressOf(const void* position, unsigned n) const {
    const unsigned char* p = static_cast<const unsigned char*>(position);
    if (p == nullptr && n == 0) return nullptr;
    return const_cast<unsigned char*>(p) + static_cast<std::size_t>(n) * traits.elementSize;
}

// Moves a position on to the next element.
void VectorCore::Impl::increment(void*& position) const { position = addressOf(position, 1); }

void VectorCore::Impl::increment(const void*& position) const { position = addressOf(position, 1); }

// Index of the element at position (positions before the storage are not allowed).
unsigned VectorCore::Impl::idx(const void* position) const {
    if (traits.elementSize == 0 || position == nullptr || storage == nullptr) return 0;
    std::size_t offset = static_cast<const unsigned char*>(position) - storage;
    return static_cast<unsigned>(offset / traits.elementSize);
}

// An empty array for elements described by traits: no storage yet.
VectorCore::VectorCore(Traits traits) : m_impl(new Impl) {
    m_impl->traits = traits;
    m_impl->storage = nullptr;
    m_impl->size = 0;
    m_impl->capacity = 0;
}

// A copy with the same traits and the same capacity as other.
VectorCore::VectorCore(const VectorCore& other) : VectorCore(other.m_impl->traits) {
    reserve(other.m_impl->capacity);
    const Impl& source = *other.m_impl;
    for (unsigned i = 0; i < source.size; ++i) {
        m_impl->traits.construct(at(i), source.addressOf(source.storage, i));
    }
    m_impl->size = source.size;
}

// Becomes a copy of other, traits included. The copy is made before the old elements go, so
// other may even live inside one of them.
VectorCore& VectorCore::operator=(const VectorCore& other) {
    if (this != &other) {
        VectorCore copy(other);
        swap(copy);
    }
    return *this;
}

// Destroys every element in order and frees the storage and the implementation record.
VectorCore::~VectorCore() {
    destroyRange(0, m_impl->size);
    releaseStorage();
    delete m_impl;
}

void VectorCore::swap(VectorCore& other) {
    Impl* impl = m_impl;
    m_impl = other.m_impl;
    other.m_impl = impl;
}

bool VectorCore::isInside(const void* address) const {
    if (m_impl->storage == nullptr) return false;
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(address);
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(m_impl->storage);
    std::uintptr_t limit = start + static_cast<std::size_t>(m_impl->capacity) * m_impl->traits.elementSize;
    return a >= start && a < limit;
}

void VectorCore::destroyRange(unsigned first, unsigned last) {
    for (unsigned i = first; i < last; ++i) m_impl->traits.destroy(at(i));
}

void VectorCore::releaseStorage() {
    releaseSlots(m_impl->storage);
    m_impl->storage = nullptr;
    m_impl->size = 0;
    m_impl->capacity = 0;
}

// New storage of exactly n slots: each element is copied into its new slot and destroyed in
// its old one, in order; then the old storage goes.
void VectorCore::replaceStorage(unsigned n) {
    Impl& impl = *m_impl;
    unsigned char* fresh = allocateSlots(n, impl.traits.elementSize);
    for (unsigned i = 0; i < impl.size; ++i) {
        void* old = impl.addressOf(impl.storage, i);
        impl.traits.construct(impl.addressOf(fresh, i), old);
        impl.traits.destroy(old);
    }
    releaseSlots(impl.storage);
    impl.storage = fresh;
    impl.capacity = n;
}

void VectorCore::reserve(unsigned n) {
    if (n > m_impl->capacity) replaceStorage(n);
}

void VectorCore::growForOneMore() {
    if (m_impl->size == m_impl->capacity) reserve(m_impl->size == 0 ? 1 : 2 * m_impl->size);
}

// Inserts a copy of value at index (at most size); value must not lie inside this array.
void* VectorCore::insertOne(unsigned index, const void* value) {
    growForOneMore();
    Impl& impl = *m_impl;
    void* slot = at(index);
    if (index < impl.size) {
        std::size_t tail = static_cast<std::size_t>(impl.size - index) * impl.traits.elementSize;
        memmove(impl.addressOf(slot, 1), slot, tail);
    }
    impl.traits.construct(slot, value);
    ++impl.size;
    return slot;
}

void VectorCore::push_back(const void* value) {
    if (isInside(value)) {
        DetachedElement copy(m_impl->traits, value);
        insertOne(m_impl->size, copy.value());
    } else {
        insertOne(m_impl->size, value);
    }
}

void* VectorCore::insert(void* pos, const void* value) {
    unsigned index = idx(pos);
    if (isInside(value)) {
        DetachedElement copy(m_impl->traits, value);
        return insertOne(index, copy.value());
    }
    return insertOne(index, value);
}

void* VectorCore::insert(void* pos, unsigned n, const void* value) {
    if (n == 0) return nullptr;
    if (isInside(value)) {
        DetachedElement copy(m_impl->traits, value);
        return insert(pos, n, copy.value());
    }
    void* result = pos;
    for (unsigned i = 0; i < n; ++i) result = insertOne(idx(result), value);
    return result;
}

void* VectorCore::insert(void* pos, const void* first, const void* last) {
    if (first == last || first == nullptr) return nullptr;
    if (isInside(first)) {
        // A range of this very array: take a copy of it first.
        VectorCore range(m_impl->traits);
        range.assign(first, last);
        return insert(pos, range.begin(), range.end());
    }
    const Impl& impl = *m_impl;
    unsigned index = idx(pos);
    void* result = nullptr;
    for (const void* p = first; p != last; impl.increment(p)) {
        result = insertOne(index, p);
        ++index;
    }
    return result;
}

void* VectorCore::erase(void* pos) { return erase(pos, addressOf(pos, 1)); }

void* VectorCore::erase(void* first, void* last) {
    Impl& impl = *m_impl;
    unsigned from = idx(first);
    unsigned to = idx(last);
    if (first == last || from >= to) return first;
    destroyRange(from, to);
    std::size_t tail = static_cast<std::size_t>(impl.size - to) * impl.traits.elementSize;
    if (tail > 0) memmove(first, last, tail);
    impl.size -= to - from;
    return first;
}

void VectorCore::pop_back() {
    if (m_impl->size > 0) erase(back());
}

void VectorCore::resize(unsigned n, const void* value) {
    Impl& impl = *m_impl;
    if (n < impl.size) {
        destroyRange(n, impl.size);
        impl.size = n;
        return;
    }
    if (n == impl.size) return;
    if (isInside(value)) {
        DetachedElement copy(impl.traits, value);
        resize(n, copy.value());
        return;
    }
    reserve(n);
    for (unsigned i = impl.size; i < n; ++i) impl.traits.construct(at(i), value);
    impl.size = n;
}

void VectorCore::clear() {
    destroyRange(0, m_impl->size);
    releaseStorage();
}

void VectorCore::assign(unsigned n, const void* value) {
    if (isInside(value)) {
        DetachedElement copy(m_impl->traits, value);
        assign(n, copy.value());
        return;
    }
    clear();
    reserve(n);
    for (unsigned i = 0; i < n; ++i) insertOne(m_impl->size, value);
}

void VectorCore::assign(const void* first, const void* last) {
    if (first != last && first != nullptr && isInside(first)) {
        VectorCore range(m_impl->traits);
        range.assign(first, last);
        swap(range);
        return;
    }
    clear();
    if (first == nullptr) return;
    const Impl& impl = *m_impl;
    for (const void* p = first; p != last; impl.increment(p)) insertOne(m_impl->size, p);
}
