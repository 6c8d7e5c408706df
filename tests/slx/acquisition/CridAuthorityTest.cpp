// The CRID authority look-ups of owners that end in any order: the answer always comes from a
// live one, or from the look-up that was there before them.
#include "slx/acquisition/CridAuthority.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NamedCridAuthority : public AnyCridAuthoritySource {
public:
    explicit NamedCridAuthority(const char* name) : m_name(name) {}
    bool getAuthority(UString& authority, unsigned, unsigned) override {
        authority = UString(m_name);
        return true;
    }

private:
    const char* m_name;
};

std::string cridAnswer() {
    UString authority;
    if (!CridAuthority::getAuthority(authority, 0x233A, 0x1044)) return "none";
    return authority.charArray();
}

}  // namespace

TEST(CridAuthority, OwnersRemovedInAnyOrderHandOverToALiveLookUpOrTheOneBefore) {
    NamedCridAuthority before("before"), first("first"), second("second"), third("third");
    AnyCridAuthoritySource* saved = CridAuthority::install(&before);

    CridAuthority::add(&first);
    CridAuthority::add(&second);
    EXPECT_EQ("second", cridAnswer());
    CridAuthority::remove(&first);  // not the answering one: nothing changes
    EXPECT_EQ("second", cridAnswer());
    CridAuthority::add(&third);
    CridAuthority::remove(&third);
    EXPECT_EQ("second", cridAnswer());
    CridAuthority::remove(&second);  // the first has ended: back to the one before, not to it
    EXPECT_EQ("before", cridAnswer());

    // A look-up installed while owners are added is not replaced by their removal.
    NamedCridAuthority foreign("foreign");
    CridAuthority::add(&first);
    AnyCridAuthoritySource* underneath = CridAuthority::install(&foreign);
    EXPECT_EQ(&first, underneath);
    CridAuthority::remove(&first);
    EXPECT_EQ("foreign", cridAnswer());

    CridAuthority::install(nullptr);
    EXPECT_EQ("none", cridAnswer());
    CridAuthority::install(saved);
}
