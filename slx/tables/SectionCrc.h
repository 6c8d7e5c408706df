// The CRC-32 of MPEG-2 sections as the section check runs it: polynomial 0x04C11DB7, most
// significant bit first, register preset to 0xFFFFFFFF, no reflection, no final inversion, one
// table step per byte. A section is intact when the register is 0 after all its bytes, its own
// CRC_32 field included.
#ifndef SLX_SECTIONCRC_H
#define SLX_SECTIONCRC_H

namespace SectionCrc {

// The register after n bytes from the preset 0xFFFFFFFF.
unsigned registerAfter(const unsigned char* bytes, unsigned n);

}  // namespace SectionCrc

#endif
