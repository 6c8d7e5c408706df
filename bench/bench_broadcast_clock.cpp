// The broadcast clock's cost on the way out of a simulated tuner: one loop of a 4 Mbit/s
// multiplex laid out as the demo broadcast's (an eight-day schedule of twelve services, now/next
// of its four every half second and of the others every two seconds, a TDT a second and a TOT
// every two, the rest null packets) re-stamped at a new time each pass, beside a plain copy of
// the same packets, the least a tuner's delivery costs.
#include "platform/broadcast/PresentFollowing.h"
#include "platform/broadcast/SectionPacketizer.h"
#include "platform/broadcast/TimeSections.h"
#include "platform/frontends/ClockedTables.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using sectionbuilder::operator+;

const int64_t kStart = 1797228000;  // 2026-12-14 06:00:00 UTC
const size_t kPackets = 10638;      // four seconds at 4 Mbit/s

std::vector<eitwriter::Event> scheduleOf(unsigned sid) {
    std::vector<eitwriter::Event> events;
    unsigned start = unsigned(kStart), n = 0;
    while (start < kStart + 8 * 86400) {
        eitwriter::Event e;
        e.id = ++n;
        e.start = start;
        e.duration = (30 + 15 * ((n + sid) % 6)) * 60;
        e.descriptors = eitwriter::shortEvent("eng", "Programme " + std::to_string(n), "Part of the series on service " +
                                                                                         std::to_string(sid) + ".") +
                        eitwriter::content(0x20);
        events.push_back(e);
        start += e.duration;
    }
    return events;
}

const std::vector<uint8_t>& loop() {
    static const std::vector<uint8_t> packets = [] {
        std::vector<uint8_t> out;
        SectionPacketizer eit(0x12), time(0x14);
        auto add = [&](const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); };
        std::vector<std::pair<eitwriter::Service, bool>> services;
        for (unsigned k = 0; k < 12; ++k) services.push_back({{0x233A, 0x1001 + 0x1000 * (k / 4), 0x1041 + k}, k < 4});
        for (const auto& s : services) {
            for (const auto& section : eitwriter::schedule(s.second, s.first, 0, unsigned(kStart), scheduleOf(s.first.sid))) add(eit.packetize(section));
        }
        for (unsigned half = 0; half < 8; ++half) {
            for (const auto& s : services) {
                if (!s.second && half % 4 != 0) continue;
                for (const auto& section : PresentFollowing::sections(s.second, s.first, scheduleOf(s.first.sid), kStart)) add(eit.packetize(section));
            }
            if (half % 2 == 0) add(time.packetize(sectionbuilder::tdt(kStart)));
            if (half % 4 == 0) add(time.packetize(sectionbuilder::tot(kStart, sectionbuilder::localTimeOffsets({{"GBR", 0, 0, 1806195600, 60}}))));
        }
        std::vector<uint8_t> null(188, 0xFF);
        null[0] = 0x47;
        null[1] = 0x1F;
        null[2] = 0xFF;
        null[3] = 0x10;
        while (out.size() < kPackets * 188) add(null);
        return out;
    }();
    return packets;
}

void BM_ClockRestampsALoop(benchmark::State& state) {
    ClockedTables tables;
    tables.analyse(loop().data(), loop().size());
    std::vector<uint8_t> buffer(loop().size());
    int64_t utc = kStart;
    for (auto _ : state) {
        std::memcpy(buffer.data(), loop().data(), buffer.size());
        tables.restamp(buffer.data(), kPackets, utc);
        utc += 97;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPackets));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

void BM_CopyOfALoop(benchmark::State& state) {
    std::vector<uint8_t> buffer(loop().size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), loop().data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPackets));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}

BENCHMARK(BM_ClockRestampsALoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOfALoop)->Unit(benchmark::kMicrosecond);

}  // namespace
