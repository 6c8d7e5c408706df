// The profile the store hands out for a name that no attached profile has: it holds nothing, so
// number reads give the caller's default and every other read fails.
#ifndef PROFILE_DUMMYPROFILE_H
#define PROFILE_DUMMYPROFILE_H

#include "profile/AnyProfile.h"

class DummyProfile : public AnyProfile {
public:
    bool initialize() override { return false; }
    const char* getName() override { return "dummy profile"; }
    ProfileSection openSection(const char*) override { return nullptr; }
    ProfileSection openSection(ProfileSection, const char*) override { return nullptr; }
    const char* sectionName() override { return "dummy section"; }
    bool closeSection(ProfileSection) override { return false; }
    unsigned getDataSize() override { return 0; }
    unsigned copyData(uint8_t*) override { return 0; }
    AnyProfile* clone() override { return nullptr; }
    bool readValue(ProfileSection, const char*, uint32_t& out, uint32_t defaultValue) override {
        out = defaultValue;
        return false;
    }
    bool readValue(ProfileSection, const char*, void*, unsigned) override { return false; }
    unsigned getValueLength(ProfileSection, const char*) override { return 0; }
    bool enumSubSections(ProfileSection, unsigned, char*, unsigned) override { return false; }
    bool enumSubValues(ProfileSection, unsigned, char*, unsigned, ProfileItemType*, unsigned*) override {
        return false;
    }
};

#endif
