// A software profile the test builds, attached to the profile manager while the object lives;
// the profile caches start again when it comes and when it goes. attached says whether the
// manager took it.
#ifndef TESTS_SUPPORT_ATTACHEDSOFTWAREPROFILE_H
#define TESTS_SUPPORT_ATTACHEDSOFTWAREPROFILE_H

#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

class AttachedSoftwareProfile {
public:
    explicit AttachedSoftwareProfile(const ProfileImageBuilder& software) {
        std::vector<uint8_t> image = software.build();
        void* buffer = malloc(image.size());
        memcpy(buffer, image.data(), image.size());
        m_profile = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), image.size(), false);
        attached = ProfileManager::getInstance().attachProfile(m_profile);
        ProfileCacheEntry::resetAll();
    }
    ~AttachedSoftwareProfile() {
        if (attached) ProfileManager::getInstance().detachProfile(m_profile);
        delete m_profile;
        ProfileCacheEntry::resetAll();
    }
    AttachedSoftwareProfile(const AttachedSoftwareProfile&) = delete;
    AttachedSoftwareProfile& operator=(const AttachedSoftwareProfile&) = delete;

    bool attached = false;

private:
    ROMProfile* m_profile;
};

#endif
