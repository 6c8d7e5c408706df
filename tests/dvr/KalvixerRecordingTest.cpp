// One recording of the DVR test tool: its state from the handle at the start, the stop's result,
// and the state texts of the test protocol.
#include "dvr/KalvixerRecording.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(KalvixerRecording, StatesFromTheStartAndTheStopAndTheirTexts) {
    DOREVO_RecordingDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    DOREVO_RecordParams params;
    std::memset(&params, 0, sizeof params);
    params.count = 2;
    DOREVO_RecordingHandle handle = reinterpret_cast<DOREVO_RecordingHandle>(&params);
    struct Case {
        DOREVO_RecordingHandle handle;
        int stop;  // -1 none, 0 failed, 1 succeeded
        const char* text;
    } cases[] = {
        {handle, -1, "RECORD_STARTED"},      {nullptr, -1, "RECORD_START_FAILED"}, {handle, 1, "RECORD_STOPPED"},
        {handle, 0, "RECORD_STOP_FAILED"},
    };
    for (const Case& c : cases) {
        KalvixerRecording recording(c.handle, descriptor, 1, &params, 600, 37);
        if (c.stop >= 0) recording.processStopRecord(c.stop == 1);
        EXPECT_EQ(std::string(c.text), recording.getStateUString().charArray());
        EXPECT_EQ(c.handle, recording.getHandle());
        EXPECT_EQ(1u, recording.getTunerId());
        EXPECT_EQ(600u, recording.getTimeslip());
        EXPECT_EQ(37, recording.getChannelNumber());
        EXPECT_EQ(2u, recording.getRecordParams().count);
    }
    KalvixerRecording odd(handle, descriptor, 0, nullptr, 0, -1);
    odd.setState(static_cast<KalvixerRecording::KalvixorRecordingState>(7));
    EXPECT_STREQ("RECORD_START_FAILED", odd.getStateUString().charArray()) << "any other value";
    EXPECT_EQ(0u, odd.getRecordParams().count) << "no parameters: no streams";
}
