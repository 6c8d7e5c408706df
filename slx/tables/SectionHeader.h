// The header fields of a long-form section read from its first bytes: the one place that knows
// where they lie, shared by the received view and the stored copy. Each reader takes the byte
// count that may be read; a header byte beyond it reads as 0.
#ifndef SLX_SECTIONHEADER_H
#define SLX_SECTIONHEADER_H

namespace SectionHeader {

// The byte at index, or 0 when index is not below available.
inline unsigned byteAt(const unsigned char* bytes, unsigned available, unsigned index) {
    return (bytes != nullptr && index < available) ? bytes[index] : 0u;
}
inline unsigned tid(const unsigned char* b, unsigned n) { return byteAt(b, n, 0); }
inline unsigned sectionSyntaxIndicator(const unsigned char* b, unsigned n) { return byteAt(b, n, 1) >> 7; }
// section_length + 3: bits 3-0 of byte 1 and byte 2 (bits 6-4 of byte 1 are ignored).
inline unsigned length(const unsigned char* b, unsigned n) {
    return (((byteAt(b, n, 1) & 0x0Fu) << 8) | byteAt(b, n, 2)) + 3u;
}
inline unsigned tidxt(const unsigned char* b, unsigned n) { return (byteAt(b, n, 3) << 8) | byteAt(b, n, 4); }
inline unsigned version(const unsigned char* b, unsigned n) { return (byteAt(b, n, 5) >> 1) & 0x1Fu; }
inline unsigned currentNextIndicator(const unsigned char* b, unsigned n) { return byteAt(b, n, 5) & 1u; }
inline unsigned sectionNo(const unsigned char* b, unsigned n) { return byteAt(b, n, 6); }
inline unsigned lastSectionNo(const unsigned char* b, unsigned n) { return byteAt(b, n, 7); }

}  // namespace SectionHeader

#endif
