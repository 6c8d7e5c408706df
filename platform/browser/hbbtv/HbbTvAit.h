// The add-on's reader of AIT sections: one section into its applications, each with what the
// application manager decides by (identifiers, control code, profiles, service binding,
// visibility, priority, names, the transports its labels name, location, usage, boundaries).
// Every field is read inside its descriptor, every descriptor inside its loop and every loop
// inside the section's own length and the bytes given: a broken section gives fewer
// applications, never a read outside its bytes.
#ifndef PLATFORM_BROWSER_HBBTV_HBBTVAIT_H
#define PLATFORM_BROWSER_HBBTV_HBBTVAIT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hbbtv {

enum ControlCode { kAutostart = 1, kPresent = 2, kDestroy = 3, kKill = 4, kPrefetch = 5, kRemote = 6, kDisabled = 7 };
enum Protocol { kObjectCarousel = 1, kHttp = 3 };

struct Transport {
    unsigned protocol = 0;
    unsigned label = 0;
    bool remote = false;  // carousel of another service
    unsigned onid = 0, tsid = 0, sid = 0;
    unsigned componentTag = 0x100;  // none
    std::string base;               // HTTP
    std::vector<std::string> extensions;
};

struct Profile {
    unsigned profile = 0;
    unsigned major = 0, minor = 0, micro = 0;
};

struct Application {
    uint32_t organisation = 0;
    unsigned application = 0;
    unsigned controlCode = 0;
    bool described = false;  // an application descriptor was there
    std::vector<Profile> profiles;
    bool serviceBound = false;
    unsigned visibility = 0;
    unsigned priority = 0;
    std::vector<std::pair<std::string, std::string>> names;  // language, name
    std::vector<Transport> transports;  // those its labels name, the section's first
    std::string location;
    int usage = -1;
    std::vector<std::string> boundaries;
};

struct Section {
    unsigned type = 0;  // with the test flag (0x8000) kept
    unsigned version = 0;
    unsigned number = 0;
    unsigned last = 0;
    std::vector<Application> applications;
    bool isTest() const { return (type & 0x8000) != 0; }
};

// Whether a page at address belongs to a broadcast-related application whose own origin is
// origin and whose boundaries are those given: the application's origin, or a boundary's origin
// with the address starting with the boundary (a boundary is a prefix within its own origin, so
// "http://a.example" does not take in "http://a.example.other.net/").
// The origin of an address: up to the first '/' after "://" (the whole text when it has none).
std::string originOf(const std::string& url);
bool withinApplication(const std::string& origin, const std::vector<std::string>& boundaries, const std::string& address);

// False for bytes that are no current AIT section (table 0x74 with its syntax and lengths).
bool readSection(const unsigned char* bytes, size_t size, Section& out);

}  // namespace hbbtv

#endif
