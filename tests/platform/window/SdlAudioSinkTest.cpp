// The window's sound: PCM written into the SDL sink reaches SDL's audio device as it is, at its
// own format; a queue longer than half a second drops the newest blocks. SDL's "disk" audio driver
// plays into a file at the pace of a sound card, so the test reads back what was played.
#include "platform/window/SdlAudioSink.h"
#include "tests/support/TestRootFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class SdlAudioSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string root = testRootFolder();
        ASSERT_FALSE(root.empty());
        played = root + "/played.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

    // A 1 kHz sine at 48 kHz, the left channel's opposite in the right, `frames` frames from `from`.
    static std::vector<int16_t> sine(size_t from, size_t frames) {
        std::vector<int16_t> samples;
        for (size_t i = from; i < from + frames; ++i) {
            int16_t s = static_cast<int16_t>(std::lround(12000.0 * std::sin(2 * M_PI * 1000.0 * i / 48000.0)));
            samples.push_back(s);
            samples.push_back(static_cast<int16_t>(-s));
        }
        return samples;
    }
    static bool waitUntilPlayed(const SdlAudioSink& sink) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sink.queuedBytes() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Whether the bytes played hold the samples written, whole and in order.
    static bool holdsWritten(const std::vector<char>& bytes, const std::vector<int16_t>& written) {
        const char* begin = reinterpret_cast<const char*>(written.data());
        return std::search(bytes.begin(), bytes.end(), begin, begin + written.size() * sizeof(int16_t)) != bytes.end();
    }
    std::vector<char> playedBytes() {
        std::ifstream in(played, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string played;
};

TEST_F(SdlAudioSinkTest, TheSamplesWrittenArePlayedAsTheyAre) {
    std::vector<int16_t> written;
    {
        auto sink = std::make_shared<SdlAudioSink>();
        for (size_t block = 0; block < 10; ++block) {
            std::vector<int16_t> samples = sine(block * 1152, 1152);
            sink->writePcm(samples.data(), 1152, 2, 48000, -1);
            written.insert(written.end(), samples.begin(), samples.end());
        }
        ASSERT_TRUE(waitUntilPlayed(*sink));
        EXPECT_EQ(0u, sink->droppedBlocks());
        // The device writes out the buffer it took last on its own thread: looked for until it has.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!holdsWritten(playedBytes(), written) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<char> bytes = playedBytes();
    const bool whole = holdsWritten(bytes, written);
    ASSERT_TRUE(whole) << "the quarter second of sine is in the " << bytes.size() << " bytes played, whole and in order";
}

TEST_F(SdlAudioSinkTest, AQueueLongerThanHalfASecondDropsTheNewestBlocksAndAnotherFormatReopens) {
    auto sink = std::make_shared<SdlAudioSink>();
    std::vector<int16_t> samples = sine(0, 1024);
    for (int block = 0; block < 60; ++block) sink->writePcm(samples.data(), 1024, 2, 48000, -1);
    EXPECT_GT(sink->droppedBlocks(), 20u);
    EXPECT_LE(sink->queuedBytes(), 48000u * 4 / 2);
    // Mono at 32 kHz: the device is opened anew, without the stereo queue.
    std::vector<int16_t> mono(1000, 100);
    sink->writePcm(mono.data(), mono.size(), 1, 32000, -1);
    EXPECT_LE(sink->queuedBytes(), mono.size() * 2);
    // Nonsense is refused without a word to SDL.
    unsigned dropped = sink->droppedBlocks();
    sink->writePcm(mono.data(), mono.size(), 0, 32000, -1);
    sink->writePcm(mono.data(), mono.size(), 1, 1, -1);
    sink->writePcm(nullptr, mono.size(), 1, 32000, -1);
    EXPECT_EQ(dropped, sink->droppedBlocks());
}

}  // namespace
