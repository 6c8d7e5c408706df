// Descriptor: the view of one descriptor, pointing at its tag byte in a stored section or
// another buffer that must outlive it; a null pointer makes the null view, which stands for an
// absent descriptor (tag 0, length 0). Typed views derive from it and read their fields by
// position from the tag byte (the first payload byte is at 2). Every read goes through the
// view's bounds: a field that lies beyond the descriptor's own length reads as 0, so a short
// descriptor can never make a view read past it.
#ifndef SLX_DESCRIPTOR_H
#define SLX_DESCRIPTOR_H

#include "slx/descriptors/AnyDescriptor.h"
#include "slx/core/BitReader.h"

class Descriptor : public AnyDescriptor {
public:
    Descriptor() : m_body(nullptr) {}
    explicit Descriptor(const unsigned char* body) : m_body(body) {}
    Descriptor(const Descriptor& other) = default;
    Descriptor& operator=(const Descriptor& other) = default;
    ~Descriptor() override {}

    // Final and inline: the typed views read their fields through these, one call per field,
    // so they must cost no more than the byte read itself.
    unsigned length() const final { return m_body != nullptr ? m_body[1] + 2u : 0u; }
    unsigned tag() const final { return m_body != nullptr ? m_body[0] : 0u; }
    unsigned tagExtension() const final { return byteAt(2); }
    const unsigned char* body() const final { return m_body; }

    bool isNull() const { return m_body == nullptr; }

protected:
    // A reader over the whole descriptor (tag byte first); empty for the null view.
    BitReader reader() const { return BitReader(m_body, length()); }
    // A reader over the descriptor from byte offset on (empty when offset is past the end).
    BitReader readerFrom(unsigned offset) const;
    // The byte at offset, 0 beyond the descriptor.
    unsigned byteAt(unsigned offset) const { return offset < length() ? m_body[offset] : 0u; }
    // The 16-bit big-endian value at offset, 0 unless both bytes lie within the descriptor.
    unsigned uint16At(unsigned offset) const { return holds(offset, 2) ? ((m_body[offset] << 8) | m_body[offset + 1]) : 0u; }
    // Whether count bytes from offset lie within the descriptor.
    bool holds(unsigned offset, unsigned count) const {
        unsigned n = length();
        return offset <= n && count <= n - offset;
    }
    // Entries of entrySize bytes from offset to the end: (length() - offset) / entrySize.
    unsigned entryCount(unsigned offset, unsigned entrySize) const;
    // A loop of entries that carry their own lengths, from offset `start` to the end of the
    // descriptor; entryLength(offset) gives the bytes of the entry at an offset (at least 1).
    // The number of entries that end within the descriptor:
    template <class EntryLength>
    unsigned countEntries(unsigned start, EntryLength entryLength) const {
        unsigned end = length(), count = 0;
        for (unsigned p = start; p < end;) {
            unsigned n = entryLength(p);
            if (n == 0) break;
            if (p + n <= end) ++count;
            p += n;
        }
        return count;
    }
    // ...and the offset of entry i (past the end when there are not that many).
    template <class EntryLength>
    unsigned entryOffset(unsigned start, unsigned i, EntryLength entryLength) const {
        unsigned p = start;
        for (unsigned k = 0; k < i && p < length(); ++k) {
            unsigned n = entryLength(p);
            if (n == 0) return length();
            p += n;
        }
        return p;
    }

private:
    const unsigned char* m_body;
};

#endif
