// DescriptorList: a validated descriptor loop over bytes that it does not own. It is built
// over a span, optionally led by a 16-bit loop-length field (low 12 bits), and is valid only
// when its descriptors tile the span exactly; a loop with any descriptor running past its end
// is empty as a whole. Iteration walks the raw bytes; a typed view is made only for the
// descriptor a caller looks up, and lookups that fail give end().
#ifndef SLX_DESCRIPTORLIST_H
#define SLX_DESCRIPTORLIST_H

#include "slx/descriptors/Descriptor.h"

class DescriptorList {
public:
    // The position of one descriptor (its tag byte).
    class const_iterator {
    public:
        const_iterator() : m_p(nullptr) {}
        explicit const_iterator(const unsigned char* p) : m_p(p) {}
        const_iterator& operator++() {
            m_p += AnyDescriptor::length(m_p);
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_p == other.m_p; }
        bool operator!=(const const_iterator& other) const { return m_p != other.m_p; }
        const const_iterator* operator->() const { return this; }
        unsigned tag() const { return m_p[0]; }
        unsigned length() const { return m_p[1] + 2u; }
        // Byte 2, or 0 when the descriptor has no payload.
        unsigned tagExtension() const { return m_p[1] > 0 ? m_p[2] : 0u; }
        const unsigned char* body() const { return m_p; }
        Descriptor descriptor() const { return Descriptor(m_p); }

    private:
        const unsigned char* m_p;
    };

    // An empty list.
    DescriptorList() : m_start(nullptr), m_body(nullptr), m_end(nullptr), m_hasLengthField(false) {}
    // The loop over start .. end (exclusive), led by a loop-length field when hasLengthField.
    // Validated here: the span (cut to the loop length when there is a length field) must be 3
    // to 4095 bytes, and the descriptors must tile it exactly. The walk reads only length bytes
    // that lie inside the span. Inline, as every event and service of a table makes one.
    DescriptorList(const unsigned char* start, const unsigned char* end, bool hasLengthField)
        : m_start(start), m_body(nullptr), m_end(nullptr), m_hasLengthField(hasLengthField) {
        if (start == nullptr || end == nullptr || end < start) return;
        unsigned available = static_cast<unsigned>(end - start);
        unsigned span = available;
        if (hasLengthField) {
            if (available < 2) return;
            unsigned loopLength = ((start[0] << 8) | start[1]) & 0x0FFFu;
            if (loopLength + 2 < span) span = loopLength + 2;
        }
        if (span < MINIMUM_SPAN || span > MAXIMUM_SPAN) return;
        // Each descriptor: tag, length, then length bytes, all inside the span.
        const unsigned char* loopEnd = start + span;
        for (const unsigned char* p = start + (hasLengthField ? 2 : 0); p != loopEnd;) {
            unsigned left = static_cast<unsigned>(loopEnd - p);
            if (left < 2 || p[1] > left - 2) return;
            p += 2u + p[1];
        }
        m_body = start + (hasLengthField ? 2 : 0);
        m_end = start + span;
    }

    const_iterator begin() const { return const_iterator(m_body); }
    const_iterator end() const { return const_iterator(m_end); }
    // The first descriptor (null when invalid) and the bytes from it to the end (0 when invalid).
    const unsigned char* body() const { return m_body; }
    unsigned length() const { return m_body != nullptr ? static_cast<unsigned>(m_end - m_body) : 0u; }
    bool isValid() const { return m_body != nullptr; }
    // The span as it was given, and whether it began with a loop-length field.
    const unsigned char* start() const { return m_start; }
    bool hasLengthField() const { return m_hasLengthField; }
    bool empty() const { return m_body == m_end; }

    // The first descriptor with the tag, at or after from, or end().
    const_iterator find(unsigned tag) const { return find(tag, begin()); }
    const_iterator find(unsigned tag, const_iterator from) const;
    // The (n+1)-th descriptor with the tag, or end().
    const_iterator find(unsigned tag, unsigned n) const;
    const_iterator find(unsigned tag, int n) const { return find(tag, static_cast<unsigned>(n)); }

    // The same for descriptors with a tag and an extension tag (byte 2).
    const_iterator findExtension(unsigned tag, unsigned extension) const { return findExtension(tag, extension, begin()); }
    const_iterator findExtension(unsigned tag, unsigned extension, const_iterator from) const;
    const_iterator findExtension(unsigned tag, unsigned extension, unsigned n) const;
    const_iterator findExtension(unsigned tag, unsigned extension, int n) const {
        return findExtension(tag, extension, static_cast<unsigned>(n));
    }

    // The (n+1)-th descriptor with the tag in the scope of a private data specifier descriptor
    // whose value is specifier (0: any specifier); matches are counted over all such scopes.
    const_iterator findPrivate(unsigned specifier, unsigned tag, unsigned n = 0) const;

    // The view at an iterator, or the null view at end().
    Descriptor descriptorAt(const_iterator it) const { return it != end() ? Descriptor(it.body()) : Descriptor(); }
    // The (n+1)-th descriptor with the tag; the null view when there are not that many.
    Descriptor descriptor(unsigned tag, unsigned n = 0) const { return descriptorAt(find(tag, n)); }
    // The (n+1)-th descriptor with the tag and extension tag.
    Descriptor extendedDescriptor(unsigned tag, unsigned extension, unsigned n = 0) const {
        return descriptorAt(findExtension(tag, extension, n));
    }
    // The (n+1)-th descriptor with the tag in the scope of the private data specifier (0: any).
    Descriptor privateDescriptor(unsigned tag, unsigned specifier, unsigned n = 0) const {
        return descriptorAt(findPrivate(specifier, tag, n));
    }

private:
    enum : unsigned { MINIMUM_SPAN = 3, MAXIMUM_SPAN = 4095 };

    const unsigned char* m_start;
    const unsigned char* m_body;
    const unsigned char* m_end;
    bool m_hasLengthField;
};

#endif
