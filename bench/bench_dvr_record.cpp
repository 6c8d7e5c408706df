// Recording from an unpaced multiplex: the chip's record (the path the DVR module records
// through) taking every packet of the DVR test stream from a parser band fed as fast as the
// demux takes it, into chunk files with the navigation index of the video PID, clear and encrypted
// (AES-128 ECB through the DMA engine and a memory key slot), beside plain writes of the same
// bytes in the same blocks to the same folder, in the same run. Figure: bytes per second.
//
// The stream (tools/make-dvr-test-streams.sh, made in the build tree on first use) is repeated to
// 32 MiB per iteration. The feeder waits while the record pump holds more than 4 MiB, as a tuner's
// input would be taken at its own pace; each iteration stops the record, so every byte reached
// its file, and removes the files.
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/Demux.h"
#include "platform/chip/Record.h"
#include "platform/chip/VideoStreamInfo.h"
#include "tests/support/DvrStreams.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ftw.h>
#include <thread>
#include <unistd.h>

namespace {

const size_t kBytesPerIteration = 32u << 20;
const unsigned kBand = 6;

const mediatest::Bytes& multiplex() {
    static mediatest::Bytes bytes;
    if (bytes.empty()) {
        mediatest::Bytes one = mediatest::packetsOf(mediatest::readFile(mediatest::dvrStreamPath("dvr-mpeg2.ts")));
        while (!one.empty() && bytes.size() + one.size() <= kBytesPerIteration) bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::string folder() {
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/quolt-bench-dvr-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "/tmp";
    }
    return path;
}

void removeAll(const std::string& path) {
    nftw(path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16, FTW_DEPTH | FTW_PHYS);
}

void record(benchmark::State& state, bool encrypted) {
    const mediatest::Bytes& stream = multiplex();
    if (stream.empty()) {
        state.SkipWithError("the DVR test stream cannot be made (ffmpeg missing?)");
        return;
    }
    ChipPlatform& chip = ChipPlatform::instance();
    Recpump::OpenSettings open;
    Recpump::getDefaultOpenSettings(&open);
    open.dataBufferBytes = 48 * 188 * 1024 + 68;
    open.dataReadyThreshold = 73728;
    Recpump* recpump = chip.openRecpump(0, open);
    KeySlot* slot = nullptr;
    if (encrypted) {
        KeySlot::Settings settings;
        KeySlot::getDefaultSettings(&settings);
        settings.engine = KeySlot::ENGINE_MEMORY;
        slot = chip.allocateKeySlot(settings);
        KeySlot::AlgorithmSettings algorithm;
        KeySlot::getDefaultAlgorithmSettings(&algorithm);
        algorithm.operation = KeySlot::OPERATION_ENCRYPT;
        slot->configAlgorithm(algorithm);
        const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, key, sizeof key);
    }
    Demux& demux = Demux::instance();
    DemuxInput* input = demux.parserBand(kBand);
    std::vector<PidChannel*> channels;
    for (unsigned pid : {0u, 0x11u, 0x1000u, 0x100u, 0x101u}) channels.push_back(demux.openPidChannel(input, pid));
    std::string data = folder() + "/rec";
    std::string index = folder() + "/rec.rec.nav";
    for (auto _ : state) {
        Record record;
        Record::Settings settings;
        Record::getDefaultSettings(&settings);
        settings.recpump = recpump;
        settings.dma = encrypted ? chip.openDma() : nullptr;
        settings.keySlot = slot;
        record.setSettings(settings);
        for (PidChannel* channel : channels) {
            Record::PidSettings pid;
            Record::getDefaultPidSettings(&pid);
            pid.index = channel->pid() == 0x100;
            pid.pidType = pid.index ? Record::PID_TYPE_VIDEO : Record::PID_TYPE_OTHER;
            pid.codec = VIDEO_CODEC_MPEG2;
            record.addPidChannel(channel, pid);
        }
        std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(data, index));
        record.start(file.get());
        unsigned count = static_cast<unsigned>(stream.size() / 188);
        for (unsigned at = 0; at < count; at += 512) {
            while (recpump->depth() > (4u << 20)) std::this_thread::yield();
            input->deliverPackets(stream.data() + static_cast<size_t>(at) * 188, std::min(512u, count - at));
        }
        record.stop();
        if (record.status().overflowBytes != 0) state.SkipWithError("the record pump overflowed");
        record.removeAllPidChannels();
        file.reset();
        state.PauseTiming();
        removeAll(data);
        unlink(index.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    for (PidChannel* channel : channels) demux.closePidChannel(channel);
    if (slot != nullptr) chip.freeKeySlot(slot);
    chip.closeRecpump(recpump);
}

void BM_RecordClear(benchmark::State& state) { record(state, false); }
void BM_RecordEncrypted(benchmark::State& state) { record(state, true); }

// The baseline: the same bytes written in the record's largest blocks to a file of the folder.
void BM_PlainWrite(benchmark::State& state) {
    const mediatest::Bytes& stream = multiplex();
    if (stream.empty()) {
        state.SkipWithError("the DVR test stream cannot be made (ffmpeg missing?)");
        return;
    }
    std::string path = folder() + "/plain.ts";
    const size_t block = 752 * 1024;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t at = 0; at < stream.size(); at += block) {
            size_t n = std::min(block, stream.size() - at);
            if (::write(fd, stream.data() + at, n) != static_cast<ssize_t>(n)) state.SkipWithError("write failed");
        }
        ::close(fd);
        state.PauseTiming();
        unlink(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

BENCHMARK(BM_RecordClear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordEncrypted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
