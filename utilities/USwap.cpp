#include "utilities/USwap.h"

namespace {

template <typename T>
void exchange(T& a, T& b) {
    T t = a;
    a = b;
    b = t;
}

}  // namespace

void USwap(char& a, char& b) { exchange(a, b); }
void USwap(int& a, int& b) { exchange(a, b); }
void USwap(long& a, long& b) { exchange(a, b); }
void USwap(unsigned char& a, unsigned char& b) { exchange(a, b); }
void USwap(unsigned int& a, unsigned int& b) { exchange(a, b); }
void USwap(unsigned long& a, unsigned long& b) { exchange(a, b); }
void USwap(char*& a, char*& b) { exchange(a, b); }
void USwap(unsigned char*& a, unsigned char*& b) { exchange(a, b); }

// Exchanges two blocks of bytes, one byte at a time.
void USwap(void* a, void* b, int n) {
    unsigned char* p = static_cast<unsigned char*>(a);
    unsigned char* q = static_cast<unsigned char*>(b);
    for (int i = 0; i < n; ++i) exchange(p[i], q[i]);
}
