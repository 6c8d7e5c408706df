// attachTunerProfile: a hardware profile naming the tuner kit, attached to the profile manager;
// the caller detaches and deletes it.
#ifndef BENCH_TUNERPROFILE_H
#define BENCH_TUNERPROFILE_H

#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

inline ROMProfile* attachTunerProfile(const char* tunerName) {
    ProfileImageBuilder builder("hwprofile");
    builder.setText("Tuner", "TunerName", tunerName);
    std::vector<uint8_t> image = builder.build();
    void* loaded = malloc(image.size());  // the profile takes the buffer over
    memcpy(loaded, image.data(), image.size());
    ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(loaded), image.size(), false);
    ProfileManager::getInstance().attachProfile(profile);
    return profile;
}

#endif
