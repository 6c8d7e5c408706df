// Helpers of the profile tests: images in malloc'd buffers, and profiles attached for the length of
// one test (the store and the accessor caches start empty again afterwards).
#ifndef TESTS_PROFILE_PROFILETESTSUPPORT_H
#define TESTS_PROFILE_PROFILETESTSUPPORT_H

#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// A profile over a copy of image, as the loader hands it over: a malloc'd buffer of known length.
inline ROMProfile* newLoadedProfile(const std::vector<uint8_t>& image) {
    void* buffer = malloc(image.empty() ? 1 : image.size());
    if (!image.empty()) memcpy(buffer, image.data(), image.size());
    return new ROMProfile(static_cast<ROMProfileHeader*>(buffer), image.size(), false);
}

// Profiles attached by a test; detached and destroyed, and every accessor cache forgotten, at the end.
class AttachedProfiles {
public:
    AttachedProfiles() { ProfileCacheEntry::resetAll(); }
    ~AttachedProfiles() { clear(); }

    // Attaches a loaded image; false (and nothing attached) when the store refuses it.
    bool attach(const std::vector<uint8_t>& image) { return attach(newLoadedProfile(image)); }
    bool attach(AnyProfile* profile) {
        if (!ProfileManager::getInstance().attachProfile(profile)) {
            delete profile;
            return false;
        }
        m_profiles.push_back(profile);
        return true;
    }
    // Detaches and destroys every profile, keeping the caches.
    void detachAll() {
        for (AnyProfile* profile : m_profiles) {
            ProfileManager::getInstance().detachProfile(profile);
            delete profile;
        }
        m_profiles.clear();
    }
    void clear() {
        detachAll();
        ProfileCacheEntry::resetAll();
    }

private:
    std::vector<AnyProfile*> m_profiles;
};

#endif
