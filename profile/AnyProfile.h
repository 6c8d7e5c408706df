// A read-only configuration profile: a tree of named sections holding named values. The profile
// store hands profiles out by name; the Profile_ accessors open one section by its path, read one
// or a few values and close the section again.
#ifndef PROFILE_ANYPROFILE_H
#define PROFILE_ANYPROFILE_H

#include <cstdint>

// The kind of an entry of a profile image.
enum ProfileItemType {
    PROFILE_ITEM_SECTION = 1,
    PROFILE_ITEM_STRING = 2,   // byte value, normally text with its terminating zero
    PROFILE_ITEM_BINARY = 3,   // byte value
    PROFILE_ITEM_BYTES = 4,    // byte value
    PROFILE_ITEM_NUMBER = 5    // unsigned 32-bit number
};

// True for the three byte-value kinds, which are all read alike.
inline bool profileItemIsBytes(unsigned kind) { return kind >= PROFILE_ITEM_STRING && kind <= PROFILE_ITEM_BYTES; }

// A section handle: opaque to callers; null means no section.
typedef const void* ProfileSection;

class AnyProfile {
public:
    virtual ~AnyProfile() {}

    // True when the profile is usable; the store attaches only profiles that say so.
    virtual bool initialize() = 0;
    // The profile's name ("hwprofile", "swprofile", ...).
    virtual const char* getName() = 0;
    // The section at a path from the root ("Config/Pvr"); null when missing.
    virtual ProfileSection openSection(const char* path) = 0;
    // The section at a path below parent; null when missing.
    virtual ProfileSection openSection(ProfileSection parent, const char* path) = 0;
    // Path of the last opened section.
    virtual const char* sectionName() = 0;
    // Ends the use of a section; true when the handle was not null.
    virtual bool closeSection(ProfileSection section) = 0;
    // Size in bytes of the profile's data.
    virtual unsigned getDataSize() = 0;
    // Copies the profile's data; 0 when not supported.
    virtual unsigned copyData(uint8_t* destination) = 0;
    // A new profile of the same data; null when not supported.
    virtual AnyProfile* clone() = 0;
    // Reads a number: out always holds the number or the default; true when a number was found.
    virtual bool readValue(ProfileSection section, const char* key, uint32_t& out, uint32_t defaultValue) = 0;
    // Copies a byte value into dst when it fits in dstSize bytes (no terminator is added).
    virtual bool readValue(ProfileSection section, const char* key, void* dst, unsigned dstSize) = 0;
    // Length of a value; 0 when missing.
    virtual unsigned getValueLength(ProfileSection section, const char* key) = 0;
    // Name of the index-th child section, when it exists and fits.
    virtual bool enumSubSections(ProfileSection section, unsigned index, char* name, unsigned nameSize) = 0;
    // Name, kind and length of the index-th child value, when it exists and its name fits.
    virtual bool enumSubValues(ProfileSection section, unsigned index, char* name, unsigned nameSize,
                               ProfileItemType* kind, unsigned* length) = 0;

    // Profiles are read-only: these always fail (0).
    virtual ProfileSection createSection(ProfileSection parent, const char* name);
    virtual bool deleteSection(ProfileSection parent, const char* name);
    virtual bool createValue(ProfileSection section, const char* name);
    virtual bool deleteValue(ProfileSection section, const char* name);
};

#endif
