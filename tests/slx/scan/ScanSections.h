// Descriptors the scan tests and benchmarks write into their tables; free of the test framework.
#ifndef TESTS_SLX_SCAN_SCANSECTIONS_H
#define TESTS_SLX_SCAN_SCANSECTIONS_H

#include "tests/support/SectionBuilder.h"

#include <string>
#include <vector>

namespace scantest {

typedef std::vector<unsigned char> Bytes;

// A service descriptor (type, provider, name) as the SDT carries it.
inline Bytes serviceDescriptor(unsigned type, const std::string& provider, const std::string& name) {
    Bytes p = {static_cast<unsigned char>(type), static_cast<unsigned char>(provider.size())};
    p.insert(p.end(), provider.begin(), provider.end());
    p.push_back(static_cast<unsigned char>(name.size()));
    p.insert(p.end(), name.begin(), name.end());
    return testsection::descriptor(0x48, p);
}

// A terrestrial delivery system descriptor of the frequency (kHz), 8 MHz.
inline Bytes terrestrial(unsigned kHz) {
    unsigned f = kHz * 100;
    return testsection::descriptor(0x5A, {static_cast<unsigned char>(f >> 24), static_cast<unsigned char>(f >> 16),
                                          static_cast<unsigned char>(f >> 8), static_cast<unsigned char>(f), 0x1F, 0x83, 0x1F, 0xFF, 0xFF,
                                          0xFF, 0xFF});
}

// A frequency list descriptor (terrestrial coding) of the frequencies in kHz.
inline Bytes frequencyList(const std::vector<unsigned>& kHz) {
    Bytes p = {0xFF};  // coding type 3 in the low two bits
    for (unsigned f : kHz) {
        unsigned v = f * 100;
        Bytes word = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                      static_cast<unsigned char>(v)};
        p.insert(p.end(), word.begin(), word.end());
    }
    return testsection::descriptor(0x62, p);
}

}  // namespace scantest

#endif
