// The two code tables of compressed SI text as node arrays (built from data/ at build time):
// 128 big-endian 16-bit offsets of the context node arrays, one per previous character, then
// the arrays. A node is two bytes, followed on bit 0 and bit 1; a byte below 0x80 is the index
// of the next node in the same array, 0x80 + c a leaf of character c.
#ifndef STRING_COMPRESSION_HUFFMANTABLES_H
#define STRING_COMPRESSION_HUFFMANTABLES_H

namespace HuffmanTables {

extern const unsigned char TABLE_1[4054];
extern const unsigned TABLE_1_SIZE;
extern const unsigned char TABLE_2[6320];
extern const unsigned TABLE_2_SIZE;

}  // namespace HuffmanTables

#endif
