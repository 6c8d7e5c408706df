// USwap: exchanges two values of the basic kinds, or two blocks of bytes.
#ifndef UTILITIES_USWAP_H
#define UTILITIES_USWAP_H

void USwap(char& a, char& b);
void USwap(int& a, int& b);
void USwap(long& a, long& b);
void USwap(unsigned char& a, unsigned char& b);
void USwap(unsigned int& a, unsigned int& b);
void USwap(unsigned long& a, unsigned long& b);
void USwap(char*& a, char*& b);
void USwap(unsigned char*& a, unsigned char*& b);
// Exchanges n bytes between two distinct regions that do not overlap; nothing for n <= 0.
void USwap(void* a, void* b, int n);

#endif
