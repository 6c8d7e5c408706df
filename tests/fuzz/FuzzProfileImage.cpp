/*
 * Treats the input as a profile image, attaches it to the profile manager and probes the rows of
 * the accessor tables against it. The answers are hashed into the result. Cached profile entries
 * are reset before and after, so one image's values do not reach the next run.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "profile/ProfileAccessorTable.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cstdlib>
#include <cstring>

namespace {

const ProfileAccessorTable* const kTables[] = {&profileHardwareAccessorTable, &profileAudioAccessorTable,
                                               &profileScreenAccessorTable,   &profilePictureAccessorTable,
                                               &profileConnectivityAccessorTable, &profileSystemAccessorTable};

unsigned everyAccessor() {
    unsigned h = 0;
    char text[4096];
    for (const ProfileAccessorTable* table : kTables) {
        for (size_t i = 0; i < table->count; ++i) {
            memset(text, 0, sizeof text);
            // The buffer is zeroed and its last byte is kept out of the size given, so a row that
            // writes nothing hashes as 0.
            int answer = table->rows[i].probe(text, sizeof text - 1);
            h = h * 31u + static_cast<unsigned>(answer) + static_cast<unsigned char>(text[0]);
        }
    }
    return h;
}

}  // namespace

unsigned fuzzProfileImage(const uint8_t* data, size_t size) {
    // The bytes are read through a header pointer below, so a shorter input cannot be used.
    if (size < sizeof(ROMProfileHeader)) return 0;
    ProfileCacheEntry::resetAll();
    // A heap copy of exactly the input's length, which the profile owns and frees.
    void* image = malloc(size);
    if (image == nullptr) return 0;
    memcpy(image, data, size);
    ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(image), static_cast<unsigned long>(size), false);
    unsigned h = 0;
    if (ProfileManager::getInstance().attachProfile(profile)) {
        h = everyAccessor();
        // Detached before the delete below, so that the manager does not keep a pointer to a freed
        // profile.
        ProfileManager::getInstance().detachProfile(profile);
    }
    delete profile;
    ProfileCacheEntry::resetAll();
    return h;
}
