// Walking the entry loop of one stored section (the programmes of a PAT section, the streams of
// a PMT section, ...). SectionConstIteratorImplementor holds the position in the loop and
// knows, per table, how long each entry is; SectionConstIterator is the value that clients copy
// around, owning one implementor.
#ifndef SLX_SECTIONCONSTITERATOR_H
#define SLX_SECTIONCONSTITERATOR_H

class SectionConstIteratorImplementor {
public:
    // At current within a loop that ends at end (exclusive).
    SectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : m_current(current), m_end(end) {}

    // A new implementor of the same table at the same position.
    virtual SectionConstIteratorImplementor* deepCopy() const = 0;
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

class SectionConstIterator {
public:
    SectionConstIterator() : m_implementor(nullptr) {}
    // Takes ownership of implementor.
    explicit SectionConstIterator(SectionConstIteratorImplementor* implementor) : m_implementor(implementor) {}
    SectionConstIterator(const SectionConstIterator& other);
    SectionConstIterator(SectionConstIterator&& other) noexcept : m_implementor(other.m_implementor) { other.m_implementor = nullptr; }
    SectionConstIterator& operator=(const SectionConstIterator& other);
    SectionConstIterator& operator=(SectionConstIterator&& other) noexcept;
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
    SectionConstIteratorImplementor* m_implementor;
};

#endif
