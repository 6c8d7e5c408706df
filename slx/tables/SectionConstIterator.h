// Walking the entry loop of one stored section (the programmes of a PAT section, the streams of
// a PMT section, ...). SectionConstIteratorImplementor holds the position in the loop and
// knows, per table, how long each entry is; SectionConstIterator is the value that clients copy
// around, owning one implementor. The implementor lives inside the iterator (every table's
// implementor is a position and a loop end), so begin(), end() and copies never touch the heap.
#ifndef SLX_SECTIONCONSTITERATOR_H
#define SLX_SECTIONCONSTITERATOR_H

#include "utilities/NeverFail.h"

#include <new>
#include <utility>

class SectionConstIteratorImplementor {
public:
    // At current within a loop that ends at end (exclusive).
    SectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : m_current(current), m_end(end) {}

    // A new implementor of the same table at the same position, on the heap; the caller deletes it.
    virtual SectionConstIteratorImplementor* deepCopy() const = 0;
    // The same copy built in storage of SectionConstIterator::STORAGE bytes; the caller destroys it.
    virtual SectionConstIteratorImplementor* copyInto(void* storage) const = 0;
    virtual ~SectionConstIteratorImplementor() {}
    // Moves past the current entry (length() bytes), never past the loop end.
    virtual SectionConstIteratorImplementor& operator++();
    // True when the positions differ.
    virtual bool operator!=(const SectionConstIteratorImplementor& other) const { return m_current != other.m_current; }
    // Bytes of the current entry, from its own length fields, never beyond the loop end.
    virtual unsigned length() const = 0;

    const unsigned char* body() const { return m_current; }
    const unsigned char* loopEnd() const { return m_end; }
    // Bytes from the position to the loop end.
    unsigned remaining() const { return m_current < m_end ? static_cast<unsigned>(m_end - m_current) : 0u; }

protected:
    const unsigned char* m_current;
    const unsigned char* m_end;
};

// The copy operations of one table's implementor, written once: Derived is the table's own class.
template <class Derived>
class SectionConstIteratorImplementorOf : public SectionConstIteratorImplementor {
public:
    using SectionConstIteratorImplementor::SectionConstIteratorImplementor;

    SectionConstIteratorImplementor* deepCopy() const override {
        return new (quolt::neverFail) Derived(static_cast<const Derived&>(*this));
    }
    SectionConstIteratorImplementor* copyInto(void* storage) const override {
        return new (storage) Derived(static_cast<const Derived&>(*this));
    }
};

class SectionConstIterator {
public:
    // Room for an implementor: its vtable pointer, the position and the loop end, and one spare.
    enum : unsigned { STORAGE = 4 * sizeof(void*) };

    SectionConstIterator() : m_implementor(nullptr) {}
    // An iterator owning a new implementor of type Implementor built from the arguments.
    template <class Implementor, class... Arguments>
    static SectionConstIterator make(Arguments&&... arguments) {
        static_assert(sizeof(Implementor) <= STORAGE, "a section iterator's implementor must fit in the iterator");
        static_assert(alignof(Implementor) <= alignof(void*), "a section iterator's implementor must fit in the iterator");
        SectionConstIterator iterator;
        iterator.m_implementor = new (iterator.m_storage) Implementor(std::forward<Arguments>(arguments)...);
        return iterator;
    }
    SectionConstIterator(const SectionConstIterator& other);
    SectionConstIterator& operator=(const SectionConstIterator& other);
    ~SectionConstIterator();

    SectionConstIterator& operator++();
    // Equal when either side has no implementor, else when the positions agree.
    bool operator==(const SectionConstIterator& other) const;
    // False when either side has no implementor, else when the positions differ.
    bool operator!=(const SectionConstIterator& other) const;

    // The current entry, or null without an implementor.
    const unsigned char* body() const;
    // Bytes of the current entry; 0 without an implementor.
    unsigned length() const;
    // True at the loop end (and without an implementor): equal to the section's end().
    bool atEnd() const { return m_implementor == nullptr || m_implementor->remaining() == 0; }
    const SectionConstIteratorImplementor* implementor() const { return m_implementor; }

private:
    void release();

    alignas(void*) unsigned char m_storage[STORAGE];
    SectionConstIteratorImplementor* m_implementor;  // in m_storage, or null
};

#endif
