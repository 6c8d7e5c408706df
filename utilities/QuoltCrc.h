// The CRC-32 of MPEG-2 sections, also protecting the recordings index and the booking files:
// MSB first, polynomial 0x04C11DB7, no reflection, no implicit start value and no final
// inversion. Start from 0xFFFFFFFF for the section CRC; pass a previous result to continue a
// calculation over more bytes. Values are 32-bit; higher bits of a start value are ignored.
#ifndef UTILITIES_QUOLTCRC_H
#define UTILITIES_QUOLTCRC_H

// Marks the table built (its contents are fixed at compile time, so a calculation before this
// call already gives the right value). Always true.
bool Quolt_BuildCrcTable();

// Continues crc over n bytes. Long runs use the processor's carry-less multiplication where
// there is one, the tables otherwise; both give the same value.
unsigned long Quolt_CalculateCrcValue(unsigned long crc, const unsigned char* bytes, unsigned n);

// The same through the tables alone, whatever the processor offers.
unsigned long Quolt_CalculateCrcValueWithTables(unsigned long crc, const unsigned char* bytes, unsigned n);

// Continues crc over n zero bytes, without a buffer.
unsigned long Quolt_CalculateCrcValueForZeroes(unsigned long crc, unsigned n);

#endif
