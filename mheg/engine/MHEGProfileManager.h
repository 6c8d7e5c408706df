// MHEGProfileManager: the engine's selected profile and its type, and the selection that builds
// a profile with its key processor, fonts and providers.
#ifndef MHEG_ENGINE_MHEGPROFILEMANAGER_H
#define MHEG_ENGINE_MHEGPROFILEMANAGER_H

#include "mheg/engine/AnyMHEGProfile.h"

class MHEGProfileManager {
public:
    // The profile becomes current (owned); its type is recorded.
    static void setProfile(AnyMHEGProfile* profile);
    static AnyMHEGProfile* getProfile();
    // The last selected profile's type (kept when the profile is freed); read by any thread.
    static MHEGProfile getProfileType();
    static const char* getProfileName(MHEGProfile profile);
    // Releases the profile with its key processor and file-system provider.
    static void freeProfile();
};

// Builds and installs the profile (engine thread, or the starting thread at engine start) and
// signals the profile selection semaphore on every outcome. A selection that fails once the
// candidate is installed selects the previous profile type again, so that a whole profile is
// always current; the result is still false.
bool selectProfile(MHEGProfile profile);

#endif
