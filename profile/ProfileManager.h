// The store of the loaded profiles: up to ten attached profiles, found by name. A name that no
// attached profile has is answered by a dummy profile, so every read gives its default.
#ifndef PROFILE_PROFILEMANAGER_H
#define PROFILE_PROFILEMANAGER_H

#include "profile/AnyProfile.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class DummyProfile;

class ProfileManager {
public:
    enum { MAX_PROFILES = 10 };

    // The one store of the process, created on first use and destroyed at program exit.
    static ProfileManager& getInstance();

    // Takes over a profile whose initialize succeeds, into the first free slot. False (and the
    // profile stays the caller's) when no slot is free or the profile refuses.
    bool attachProfile(AnyProfile* profile);
    // Gives an attached profile back to the caller; false when it is not attached.
    bool detachProfile(AnyProfile* profile);
    // The attached profile of this name (true), or the dummy profile (false). out is usable
    // either way.
    bool getProfile(const char* name, AnyProfile*& out);
    // Prepares the lock again; true when it exists.
    bool initialize();

    ~ProfileManager();

private:
    ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // Written under m_lock, read without it: attaching happens before readers start, and an
    // atomic slot keeps a late attach from tearing a reader's view.
    std::atomic<AnyProfile*> m_slots[MAX_PROFILES];
    DummyProfile* m_dummy;
    ZidadMutex m_lock;  // taken by attachProfile
};

#endif
