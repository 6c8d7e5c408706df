// The profile store: slots, the dummy profile and lookup by name.
#include "profile/DummyProfile.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A profile that only counts how often the store asks it to initialise.
class CountingProfile : public DummyProfile {
public:
    // The usable flag becomes the answer of initialize(); passing false makes a profile the store
    // must turn away.
    explicit CountingProfile(std::string name, bool usable = true) : m_name(std::move(name)), m_usable(usable) {}
    bool initialize() override {
        // Counted before answering, so a profile that reports failure still shows the call.
        ++initializeCalls;
        return m_usable;
    }
    const char* getName() override { return m_name.c_str(); }
    int initializeCalls = 0;

private:
    std::string m_name;
    bool m_usable;
};

}  // namespace

TEST(ProfileManager, UnknownNamesGetTheDummyProfile) {
    AnyProfile* profile = nullptr;
    // A miss returns false but still sets the pointer to the dummy, so a caller can go on without
    // a null check.
    EXPECT_FALSE(ProfileManager::getInstance().getProfile("nosuchprofile", profile));
    ASSERT_NE(nullptr, profile);
    EXPECT_STREQ("dummy profile", profile->getName());
    EXPECT_STREQ("dummy section", profile->sectionName());
    uint32_t out = 0;
    // The section is passed on unchecked; the failed read stores the default 7 in out.
    EXPECT_FALSE(profile->readValue(profile->openSection("Config"), "Key", out, 7));
    EXPECT_EQ(7u, out);
    char buffer[4] = "abc";
    // The buffer overload takes no default, so a failed read must leave the old bytes alone.
    EXPECT_FALSE(profile->readValue(nullptr, "Key", buffer, sizeof buffer));
    EXPECT_STREQ("abc", buffer);
    EXPECT_FALSE(profile->initialize());
    EXPECT_FALSE(ProfileManager::getInstance().getProfile(nullptr, profile));
}

TEST(ProfileManager, TenSlotsAndDetachFreesOne) {
    std::vector<std::unique_ptr<CountingProfile>> profiles;
    CountingProfile eleventh("p10");
    struct DetachAll {
        std::vector<std::unique_ptr<CountingProfile>>& profiles;
        CountingProfile& extra;
        ~DetachAll() {
            // Done in a destructor because a failed ASSERT leaves the test early, and the shared
            // store would keep pointers to dead profiles. detachAll is declared last, so it runs
            // before the profiles it names are destroyed. Detaching one that is not attached just
            // returns false.
            for (auto& p : profiles) ProfileManager::getInstance().detachProfile(p.get());
            ProfileManager::getInstance().detachProfile(&extra);
        }
    } detachAll{profiles, eleventh};

    for (int i = 0; i < ProfileManager::MAX_PROFILES; ++i) {
        // Held by pointer, so growth of the vector does not move profiles the store already points
        // to.
        profiles.emplace_back(new CountingProfile("p" + std::to_string(i)));
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profiles.back().get())) << i;
    }
    EXPECT_FALSE(ProfileManager::getInstance().attachProfile(&eleventh));
    EXPECT_EQ(0, eleventh.initializeCalls);  // refused before initialising

    AnyProfile* found = nullptr;
    EXPECT_TRUE(ProfileManager::getInstance().getProfile("p3", found));
    // The same address comes back: the store hands out the attached object, not a copy.
    EXPECT_EQ(profiles[3].get(), found);
    EXPECT_FALSE(ProfileManager::getInstance().getProfile("P3", found));  // case matters

    ASSERT_TRUE(ProfileManager::getInstance().detachProfile(profiles[3].get()));
    EXPECT_FALSE(ProfileManager::getInstance().detachProfile(profiles[3].get()));
    EXPECT_FALSE(ProfileManager::getInstance().getProfile("p3", found));
    EXPECT_TRUE(ProfileManager::getInstance().attachProfile(&eleventh));
    EXPECT_TRUE(ProfileManager::getInstance().getProfile("p10", found));
    EXPECT_EQ(&eleventh, found);
    // Neither lookups nor detaching p3 initialises a profile again.
    for (auto& p : profiles) EXPECT_EQ(1, p->initializeCalls);
}

TEST(ProfileManager, ARefusedProfileStaysTheCallers) {
    CountingProfile refused("refused", false);
    EXPECT_FALSE(ProfileManager::getInstance().attachProfile(&refused));
    // Unlike the refusal by a full store, this one comes after initialize() was asked, hence one
    // call instead of none.
    EXPECT_EQ(1, refused.initializeCalls);
    AnyProfile* found = nullptr;
    EXPECT_FALSE(ProfileManager::getInstance().getProfile("refused", found));
    EXPECT_TRUE(ProfileManager::getInstance().initialize());
}

TEST(ProfileManager, TheFirstProfileOfANameWins) {
    AttachedProfiles attached;
    ProfileImageBuilder first("twin");
    first.setNumber("S", "K", 1);
    ProfileImageBuilder second("twin");
    second.setNumber("S", "K", 2);
    ASSERT_TRUE(attached.attach(first.build()));
    ASSERT_TRUE(attached.attach(second.build()));
    // Both attach, yet the lookup yields 1 from the earlier one; the default 0 would mean no value
    // was found.
    EXPECT_EQ(1u, profileReadNumber("twin", "S", "K", 0));
}
