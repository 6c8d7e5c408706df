// IPv4 addresses as dotted-decimal text. An address value is in network byte order: the first
// field of the text is the lowest-addressed byte of the value.
#ifndef UTILITIES_QUOLTNETADDRESS_H
#define UTILITIES_QUOLTNETADDRESS_H

// Parses exactly four dot-separated decimal fields of 1 to 3 digits, each below 256, with
// nothing after the fourth. On success stores the address and returns true; otherwise returns
// false and leaves address unchanged.
bool quolt_aton(const char* text, unsigned* address);

// Writes the address as "a.b.c.d" into buffer (16 bytes suffice); returns the characters
// written.
int quolt_inet_ntoa_r(unsigned address, char* buffer);

#endif
