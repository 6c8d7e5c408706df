// The accessor tables: one row per Profile_ accessor with the profile, section and key it reads,
// its default and whether it caches, and a probe that calls it. Each accessor source file
// exports its table, so that a test can walk every accessor.
//
// Sections and keys composed from arguments or from other settings are given as printf formats
// ("BoardConfig/%s"); a key of "%s" is the caller's argument. Probes pass PROFILE_PROBE_NAME for
// a name argument and PROFILE_PROBE_NUMBER for a number argument.
#ifndef PROFILE_PROFILEACCESSORTABLE_H
#define PROFILE_PROFILEACCESSORTABLE_H

#include <cstddef>
#include <cstdint>

#define PROFILE_PROBE_NAME "Probe"
#define PROFILE_PROBE_NUMBER 2

enum ProfileValueKind { PROFILE_VALUE_NUMBER, PROFILE_VALUE_TEXT };

// Calls the accessor. A number accessor returns its answer; a text accessor reads into text (of
// size bytes, for accessors whose caller gives the size) and returns its result.
typedef int (*ProfileAccessorProbe)(char* text, unsigned size);

struct ProfileAccessorRow {
    const char* name;
    const char* profile;
    const char* section;
    const char* key;
    ProfileValueKind kind;
    int32_t defaultValue;  // numbers
    unsigned textSize;     // texts: bytes allowed for the stored value; 0 = the caller's size
    bool cached;
    ProfileAccessorProbe probe;
};

struct ProfileAccessorTable {
    const char* title;
    const ProfileAccessorRow* rows;
    size_t count;
};

extern const ProfileAccessorTable profileHardwareAccessorTable;
extern const ProfileAccessorTable profileAudioAccessorTable;
extern const ProfileAccessorTable profileScreenAccessorTable;
extern const ProfileAccessorTable profilePictureAccessorTable;
extern const ProfileAccessorTable profileConnectivityAccessorTable;
extern const ProfileAccessorTable profileSystemAccessorTable;

#endif
