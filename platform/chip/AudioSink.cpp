// The installed sink of the DAC's sound, behind one lock.
#include "platform/chip/AudioSink.h"

#include <mutex>

namespace {
std::mutex g_sinkMutex;  // guards g_sink
std::shared_ptr<AudioSink> g_sink;
}  // namespace

void setChipAudioSink(std::shared_ptr<AudioSink> sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

std::shared_ptr<AudioSink> chipAudioSink()
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return g_sink;
}
