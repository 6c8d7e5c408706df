/*
 * Answers which tuner types are enabled; only cable's answer depends on the profile.
 */
#include "ivra/IVRAConfiguration.h"

#include "profile/ProfileAccessors.h"

bool IVRAConfiguration::isTerrestrialTunerEnabled() {
    Profile_IsTerrestrialTunerEnabled();
    return true;
}

bool IVRAConfiguration::isCableTunerEnabled() { return Profile_GetCableSupportEnabled() == 1; }
