// The recordings register of the test protocol: what each reply holds, the records' states, the
// capacity, and the replies for an index without a record.
#include "dvr/KalvixerRecordingsRegister.h"

#include "tests/porting/media/dvr/DvrRecordingDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kalvixerrecordingsregistertest {

// Each reply as its items' text: numbers as digits, texts in quotes.
class Replies : public AnyKalvixerReplies {
public:
    void reply(const std::vector<Item>& items) override {
        std::string text;
        for (const Item& i : items) text += (i.isText ? "\"" + i.text + "\"" : std::to_string(i.number)) + " ";
        replies.push_back(text);
    }
    std::vector<std::string> replies;
};

DOREVO_RecordParams threePids() {
    DOREVO_RecordParams p;
    std::memset(&p, 0, sizeof p);
    p.entries[p.count++] = DOREVO_StreamEntry{5, 0x100};
    p.entries[p.count++] = DOREVO_StreamEntry{1, 0x101};
    p.entries[p.count++] = DOREVO_StreamEntry{2, 0x102};
    return p;
}

TEST(KalvixerRecordingsRegister, RepliesOfEachCommand) {
    Replies replies;
    KalvixerRecordingsRegister reg(50, nullptr, nullptr, nullptr, replies);
    reg.allStatus();
    EXPECT_TRUE(replies.replies.empty());  // no records: nothing written
    DOREVO_RecordParams params = threePids();
    DOREVO_RecordingHandle handle = reinterpret_cast<DOREVO_RecordingHandle>(0x10);
    reg.ZAZRecordStart(handle, dvrtest::descriptor("2014021420300501"), 1, &params, 0);
    reg.ZAZRecordStart(nullptr, dvrtest::descriptor("T2014021420300501"), 0, &params, 600);
    reg.ZAZRecordStop(true, handle);
    reg.ZAZRecordStop(false, handle);  // no started record holds it any more
    reg.total();
    reg.status(0);
    reg.status(2);
    reg.pids(0);
    reg.allPids();
    ASSERT_EQ(6u, replies.replies.size());
    EXPECT_EQ("2 ", replies.replies[0]);
    EXPECT_EQ("\"RECORD_STOPPED\" 1 9999 0 \"2014021420300501\" 3 ", replies.replies[1]);
    EXPECT_EQ("\"RECORDING NOT FOUND\" ", replies.replies[2]);
    EXPECT_EQ("\"RECORD_STOPPED\" 1 9999 0 3 256 5 257 1 258 2 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 ",
              replies.replies[3]);
    EXPECT_EQ("\"RECORD_STOPPED\" \"tuner\" 1 \"chan\" 9999 \"slip\" 0 \"numPIDs\" 3 \"pcr\" 5 256 \"mpeg_2\" 1 257 \"audio\" 2 258 ",
              replies.replies[4]);
    EXPECT_EQ("\"RECORD_START_FAILED\" \"tuner\" 0 \"chan\" 9999 \"slip\" 600 \"numPIDs\" 3 \"pcr\" 5 256 \"mpeg_2\" 1 257 \"audio\" 2 258 ",
              replies.replies[5]);
    EXPECT_STREQ("unknown", KalvixerRecordingsRegister::streamTypeName(20));
    EXPECT_STREQ("ad (he-aac-adts)", KalvixerRecordingsRegister::streamTypeName(18));
}

TEST(KalvixerRecordingsRegister, RecordsBeyondTheCapacityAreNotKept) {
    Replies replies;
    KalvixerRecordingsRegister reg(50, nullptr, nullptr, nullptr, replies);
    DOREVO_RecordParams params = threePids();
    for (int i = 0; i < 51; ++i) reg.ZAZRecordStart(reinterpret_cast<DOREVO_RecordingHandle>(0x100 + i), dvrtest::descriptor("x"), 0, &params, 0);
    EXPECT_EQ(50u, reg.getNumberRecordings());
    EXPECT_EQ(&reg, KalvixerRecordingsRegister::instance());
}

}  // namespace kalvixerrecordingsregistertest
