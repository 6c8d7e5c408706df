// AIT sections made for tests.
#ifndef TESTS_AIT_HUB_AITTESTSECTIONS_H
#define TESTS_AIT_HUB_AITTESTSECTIONS_H

#include <cstdint>
#include <string>
#include <vector>

namespace aittest {

typedef std::vector<unsigned char> Bytes;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A descriptor: tag, length, body.
inline Bytes descriptor(unsigned tag, const Bytes& body) { return Bytes{uint8_t(tag), uint8_t(body.size())} + body; }

// The application descriptor: one HbbTV profile 0x0000 1.1.1, the flags and priority, the labels.
inline Bytes applicationDescriptor(bool serviceBound, unsigned visibility, unsigned priority, const Bytes& labels = {1}) {
    return descriptor(0x00, Bytes{5, 0x00, 0x00, 1, 1, 1, uint8_t((serviceBound ? 0x80 : 0) | (visibility << 5) | 0x1F),
                                  uint8_t(priority)} + labels);
}

// Transport protocol descriptors: object carousel by component tag, and HTTP.
inline Bytes carouselProtocol(unsigned label, unsigned tag) {
    return descriptor(0x02, Bytes{0x00, 0x01, uint8_t(label), 0x00, uint8_t(tag)});
}
inline Bytes httpProtocol(unsigned label, const std::string& base, const std::vector<std::string>& extensions = {}) {
    Bytes body{0x00, 0x03, uint8_t(label), uint8_t(base.size())};
    body = body + text(base);
    body.push_back(uint8_t(extensions.size()));
    for (const std::string& e : extensions) body = body + Bytes{uint8_t(e.size())} + text(e);
    return descriptor(0x02, body);
}
inline Bytes location(const std::string& path) { return descriptor(0x15, text(path)); }

// One application entry.
inline Bytes application(unsigned org, unsigned app, unsigned code, const Bytes& descriptors) {
    Bytes e{uint8_t(org >> 24), uint8_t(org >> 16), uint8_t(org >> 8), uint8_t(org), uint8_t(app >> 8), uint8_t(app),
            uint8_t(code), uint8_t(0xF0 | (descriptors.size() >> 8)), uint8_t(descriptors.size())};
    return e + descriptors;
}

// An AIT section: table id 0x74, the application type given (HbbTV by default), the common
// descriptors and applications given and a CRC of zeros (not checked here).
inline Bytes aitSection(unsigned version, unsigned number, unsigned last, const Bytes& common = Bytes(),
                        bool current = true, const Bytes& applications = Bytes(), unsigned type = 0x0010) {
    Bytes s = {0x74, 0, 0, uint8_t(type >> 8), uint8_t(type), uint8_t(0xC0 | (version << 1) | (current ? 1 : 0)),
               uint8_t(number), uint8_t(last), uint8_t(0xF0 | (common.size() >> 8)), uint8_t(common.size())};
    s = s + common;
    s = s + Bytes{uint8_t(0xF0 | (applications.size() >> 8)), uint8_t(applications.size())} + applications;
    s = s + Bytes{0, 0, 0, 0};
    unsigned length = unsigned(s.size()) - 3;
    s[1] = uint8_t(0xB0 | (length >> 8));
    s[2] = uint8_t(length);
    return s;
}

inline Bytes aitWithApplications(unsigned version, unsigned number, unsigned last, const Bytes& applications,
                                 const Bytes& common = Bytes()) {
    return aitSection(version, number, last, common, true, applications);
}

}  // namespace aittest

#endif
