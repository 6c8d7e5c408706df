#include "profile/AnyProfile.h"

// Profiles cannot be changed at run time.
ProfileSection AnyProfile::createSection(ProfileSection, const char*) { return nullptr; }

bool AnyProfile::deleteSection(ProfileSection, const char*) { return false; }

bool AnyProfile::createValue(ProfileSection, const char*) { return false; }

bool AnyProfile::deleteValue(ProfileSection, const char*) { return false; }
