// Key ids and key delivery: the name tables against a handful of rows of the key list, and the
// delivery of a key as if pressed.
#include "tests/porting/system/KeyTestSupport.h"

namespace keystest {

namespace {

using namespace keytest;

// The rows take both ends of the id range, 512 and 688, and both sides of the step from 627, the
// last row with a profile name, to 628, the first without one.
TEST(KeysTest, NameTablesFollowTheKeyList) {
    struct Row {
        ZAZ_keypressId id;
        const char* shortName;
        const char* profileName;  // null: the id has none
    };
    const Row rows[] = {
        {512, "zero", "KeyZero"},          {526, "select", "KeySelect"},
        {543, "power", "KeyPower"},        {575, "lang", "KeyLang"},
        {588, "mheg_epg", "KeyMhpEpg"},    {601, "effect", "KeyEffects"},
        {606, "long_mybutton", "KeyLongMyButton"}, {627, "end_of_remote_keys", "KeyEndOfRemoteKeys"},
        {628, "auto_install_menu", nullptr}, {656, "user_a", nullptr},
        {682, "front_down", nullptr},      {688, "front_standby", nullptr},
    };
    for (const Row& row : rows) {
        ASSERT_NE(nullptr, zaz_key_short_name(row.id)) << row.id;
        EXPECT_STREQ(row.shortName, zaz_key_short_name(row.id)) << row.id;
        if (row.profileName == nullptr) {
            EXPECT_EQ(nullptr, zaz_key_profile_name(row.id)) << row.id;
        } else {
            EXPECT_STREQ(row.profileName, zaz_key_profile_name(row.id)) << row.id;
        }
    }
    for (ZAZ_keypressId outside : {0, 511, 689, 715}) EXPECT_EQ(nullptr, zaz_key_short_name(outside)) << outside;
    // Entry i must hold id 512 + i, so entry 35 is key 547; a row inserted or moved out of order
    // fails here.
    for (int i = 0; i < ZAZ_KEY_NAME_COUNT; ++i) EXPECT_EQ(512 + i, keypress_table[i].id);
}

// The call-back list outlives a test, so it is emptied first: with nobody installed the call
// returns 0 and prints nothing, even for a remote key.
TEST(KeysTest, CallKeyPressFunctionPrintsRemoteKeysAndCallsTheCallBack) {
    zaz_keys_clear_callbacks();
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_CallKeyPressFunction(547));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    KeyRecorder recorder;
    // The list keeps the address of a local recorder, so it has to be cleared before the test
    // returns.
    zaz_keys_install_callback(ZAZ_KeypressCallback{KeyRecorder::callback, &recorder});
    testing::internal::CaptureStdout();
    EXPECT_EQ(1, ZAZ_CallKeyPressFunction(547));
    EXPECT_EQ("-> key_code:547  [KeyProgramUp]\n", testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    // Id 656 has no profile name: it still reaches the call-back and returns 1, but no line is
    // printed.
    EXPECT_EQ(1, ZAZ_CallKeyPressFunction(656));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<ZAZ_keypressId>{547, 656}), recorder.keys());
    zaz_keys_clear_callbacks();
}

TEST(KeysTest, VirtualRemoteCodesAreUndefinedUntilFilled) {
    EXPECT_EQ(255, zaz_vr_code(0));
    EXPECT_EQ(255, zaz_vr_code(115));
    // 1003 does not fit in a byte, so the test also shows that codes are held in a wider type.
    zaz_vr_set_code(3, 1003);
    EXPECT_EQ(1003, zaz_vr_code(3));
    EXPECT_EQ(255, zaz_vr_code(116));
}

}  // namespace

}  // namespace keystest
