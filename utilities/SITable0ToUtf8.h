// Character code table 0 of broadcast text: the default table of DVB service, event and
// network names (ISO/IEC 6937 with the euro sign at 0xA4). Bytes 0xC0 to 0xCF are diacritical
// marks that combine with the byte after them; the caller asks isSITable0TwoByteLead whether it
// must skip that second byte.
#ifndef UTILITIES_SITABLE0TOUTF8_H
#define UTILITIES_SITABLE0TOUTF8_H

// True for 0xC0 to 0xCF: a diacritical mark that combines with the following byte.
bool isSITable0TwoByteLead(unsigned char b);

// The code value of the table 0 character at first (with second when first is a diacritical
// mark 0xC1 to 0xCF), or -1 when that position holds no character.
int convertSITable0ToUnicode(unsigned char first, unsigned char second);

namespace UTF8 {

// Converts one table 0 character and writes its UTF-8 form at out, advancing out; returns the
// byte count (1 to 3), or 0 with nothing written when the position holds no character.
unsigned convertSITable0(unsigned char first, unsigned char second, unsigned char*& out);

}  // namespace UTF8

#endif
