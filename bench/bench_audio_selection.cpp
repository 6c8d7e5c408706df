// Choosing the audio of a service as the service runner does for each PMT: the eight audio streams
// of a PMT (MPEG audio, AC-3, E-AC-3, AAC with audio description, several languages each) read into
// the stream store and the stream chosen by the viewer's weighted preferences, with the fallback
// chain. Beside it libdvbpsi decoding the same PMT section, the floor of reading the table at all,
// and the preference scoring alone.
#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/DvbpsiPeer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes iso639(const char* first, unsigned char type1, const char* second = nullptr) {
    Bytes d = {0x0A, 0};
    for (const char* code : {first, second}) {
        if (code == nullptr) continue;
        for (int i = 0; i < 3; ++i) d.push_back(static_cast<unsigned char>(code[i]));
        d.push_back(code == first ? type1 : 0);
    }
    d[1] = static_cast<unsigned char>(d.size() - 2);
    return d;
}

Bytes pmtSection() {
    dvbpsipeer::PmtRecord record;
    record.programme = 0x1001;
    record.pcrPid = 0x100;
    const Bytes ac3 = {0x6A, 0x02, 0x80, 0x42};
    const Bytes eac3 = {0x7A, 0x02, 0x80, 0x45};
    const Bytes aac = {0x7C, 0x01, 0x58};
    const Bytes ad = {0x7F, 0x05, 0x06, 0x06, 'e', 'n', 'g'};
    record.streams = {
        {0x02, 0x100, {}},
        {0x03, 0x101, {iso639("eng", 0)}},
        {0x03, 0x102, {iso639("ger", 0, "fre")}},
        {0x06, 0x103, {ac3, iso639("eng", 0)}},
        {0x06, 0x104, {eac3, iso639("spa", 0)}},
        {0x11, 0x105, {aac, iso639("eng", 0), ad}},
        {0x0F, 0x106, {iso639("ita", 2)}},
        {0x04, 0x107, {iso639("wel", 1)}},
        {0x03, 0x108, {iso639("gla", 0)}},
        {0x06, 0x109, {{0x59, 0x08, 'e', 'n', 'g', 0x10, 0, 1, 0, 1}}},
    };
    return dvbpsipeer::generatePmt(record).front();
}

struct Service {
    Service() : section(pmtSection()), pmt(0x1000, 0x1001) {
        pmt.insert(RawSection(0x1000, section.data(), static_cast<unsigned>(section.size())));
        Audio::Preferences preferences(LanguageCode("ger"));
        preferences.setCountry(13);
        preferences.streamType[AudioStreamTypes::AC3] = 40;
        selector.setPreference(preferences);
    }
    Bytes section;
    PMT pmt;
    AudioSelector selector;
};

Service& service() {
    static Service s;
    return s;
}

void BM_ReadAndChooseAudio(benchmark::State& state) {
    Service& s = service();
    AudioStreamStore store;
    AudioComponentSelector chooser(s.selector);
    for (auto _ : state) {
        store.removeStreams();
        AudioStreamPmtParser(store).parse(s.pmt);
        unsigned pid = 8192;
        LanguageCode language("");
        benchmark::DoNotOptimize(chooser.select(pid, language, store, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAndChooseAudio);

void BM_ScoreStreams(benchmark::State& state) {
    Service& s = service();
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(s.pmt);
    for (auto _ : state) benchmark::DoNotOptimize(s.selector.selectDefaultStreamSource(store.begin(), store.end()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreStreams);

void BM_BaselineLibdvbpsiPmtDecode(benchmark::State& state) {
    Service& s = service();
    for (auto _ : state) {
        dvbpsipeer::PmtDecoder decoder(0x1001);
        benchmark::DoNotOptimize(decoder.feed(s.section));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineLibdvbpsiPmtDecode);

}  // namespace
