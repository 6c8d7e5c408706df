// The test channels and the disk test of the factory test menu: a terrestrial test frequency
// tuned and shown through SCART and HDMI with the test menu's own decoders, and a short
// recording of the last test channel that is checked, played back and deleted. The menu's items
// 3, 7, 8, 9 and 10 run them, and so do the production commands "channel" and "hdd".
#ifndef PORTING_SYSTEM_ZAZ_TEST_CHANNELS_H
#define PORTING_SYSTEM_ZAZ_TEST_CHANNELS_H

#include <cstdint>

struct ZAZ_TestChannelParameters {
    uint32_t tuner;
    uint32_t frequencyKHz;
    uint32_t videoPid;
    uint32_t audioPid;
    uint32_t pcrPid;
    uint32_t videoType;
    uint32_t audioType;
    uint32_t pictureSize;  // 0 720x576, 1 1280x720, 2 1920x1080
};

// Kind 13: the last test channel.
enum { ZAZ_TEST_CHANNEL_LAST = 13 };

// The parameters of a kind (stored as the last test channel); false for a kind without any.
bool getTestChannelParameters(int kind, ZAZ_TestChannelParameters* parameters);
// The name used in messages for a kind.
const char* zaz_test_channel_name(int kind);

// The test-channel action of items 3, 7, 8 and 9.
void testChannel(int index, int key, void* unused, int kind);
// Moves the cursor to the kind's item and starts its test channel as if OK were pressed.
void onChannelTest(int kind);
// Moves the cursor to the disk test and runs its next step as if OK were pressed.
void onHDDStateTest(void);
// One step of the disk test (item 10).
void hddTest(int index, int key, void* unused);

bool tuneTo(uint32_t frequencyKHz, uint32_t tuner);
bool startAV(int scartMode, const ZAZ_TestChannelParameters& channel);
bool stopAV(void);
bool enableScart(void);
bool disableScart(void);
bool setScartOutputMode(int mode);
bool setPcrPid(uint32_t pid);
bool clearPcrPid(void);

// Whether a test channel runs.
bool zaz_test_channel_running(void);
// The disk test's step, 0 to 3.
int zaz_hdd_test_step(void);
// Back to the start: nothing running, step 0, no last test channel (tests).
void zaz_test_channels_reset(void);

#endif
