// The subtitle streams of PMTs in the store, and the choice among them: the PMTs of the UK and
// Astra captures as ffprobe names their subtitle streams, subtitling types by a table of built
// PMTs, duplicates, and the selector's scores, overrides and the French rule.
#include "slx/av/SubtitleSelector.h"
#include "slx/av/SubtitleStreamPmtParser.h"
#include "tests/slx/av/PmtTestSupport.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace subtitleselectiontest {

using Bytes = std::vector<unsigned char>;

// The PMT of the capture whose programme carries the PID.
std::unique_ptr<PMT> pmtWithPid(const std::string& fixture, unsigned pid) {
    // Sections are tried in the order of the fixture and the first PMT that lists the PID wins. If
    // none does, the result is nullptr, which the tests check with ASSERT_NE before they
    // dereference it.
    for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(fixture)) {
        // Table id 0x02 marks a PMT. The empty check has to come first, because bytes[0] of an
        // empty section would be read out of range.
        if (s.bytes.empty() || s.bytes[0] != 0x02) continue;
        std::unique_ptr<PMT> pmt = audiotest::pmtOf({s.bytes}, s.pid);
        for (PMTSubtableConstIterator it = pmt->begin(); it != pmt->end(); ++it)
            if (it.pid() == pid) return pmt;
    }
    return nullptr;
}

// Flattens a store into one line, so that a single EXPECT_EQ checks the number, order and fields
// of its records. PID 0x1F9 with "eng", pages 1 and 1, content 1 and ratio 0 becomes
// "1F9:eng/1/1/c1/r0". Records are parted by a space, and an empty store gives an empty string.
std::string streams(const SubtitleStreamStore& store) {
    std::string out;
    for (const SubtitleStreamRecord& r : store) {
        char line[96];
        // The separator depends on whether out is still empty, so the line has no leading space.
        std::snprintf(line, sizeof line, "%s%X:%s/%u/%u/c%d/r%d", out.empty() ? "" : " ", r.pid, r.language.charArray(),
                      r.compositionPageId, r.ancillaryPageId, r.content, r.displayRatio);
        out += line;
    }
    return out;
}

TEST(SubtitleStreamPmt, TheCapturesSubtitleStreamsAsFfprobeNamesThem) {
    std::string fixtures = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
    SubtitleStreamStore store;
    std::unique_ptr<PMT> uk = pmtWithPid(fixtures + "uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1F9);
    ASSERT_NE(nullptr, uk);
    SubtitleStreamPmtParser(store).parse(*uk);
    EXPECT_EQ("1F9:eng/1/1/c1/r0", streams(store));
    SubtitleStreamPmtParser(store).parse(*uk);
    EXPECT_EQ(1u, store.size()) << "the same PMT twice adds each stream once";

    // The store accumulates over parses. Left in place, the UK stream would stand in the string
    // beside the two Astra streams and the exact comparison would fail.
    store.removeStreams();
    std::unique_ptr<PMT> astra = pmtWithPid(fixtures + "astra19e-canalplus-excerpt.ts", 0x282);
    ASSERT_NE(nullptr, astra);
    SubtitleStreamPmtParser(store).parse(*astra);
    // ffprobe: 0x282 "fra", 0x283 "fra" (hearing impaired); the store keeps the normalised code.
    EXPECT_EQ("282:fre/1/2/c1/r0 283:fre/3/4/c2/r0", streams(store));
}

TEST(SubtitleStreamPmt, SubtitlingTypesGiveContentAndRatio) {
    // In these rows the ratio equals the low hex digit of the type. Content is 2 for 0x20 and 0x24
    // but 1 for 0x25, so the high digit alone does not decide it.
    struct Row {
        unsigned type;
        int content, ratio;
    } rows[] = {{0x10, 1, 0}, {0x13, 1, 3}, {0x14, 1, 4}, {0x20, 2, 0}, {0x24, 2, 4}, {0x25, 1, 5}, {0x01, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        // One descriptor entry: three language letters, the type, then composition page 2 and
        // ancillary page 3 as big-endian 16-bit numbers. The two pages differ so that swapping
        // them would show.
        Bytes entry = {'e', 'n', 'g', uint8_t(r.type), 0x00, 0x02, 0x00, 0x03};
        // Only PID 0x300 qualifies: 0x301 has stream type 6 but no descriptor, and 0x302 has the
        // descriptor but stream type 3.
        Bytes section = sectionbuilder::make(
            {0x02, 7}, sectionbuilder::pmtBody(0x100, {}, {{6, 0x300, sectionbuilder::descriptor(0x59, entry)},
                                                          {6, 0x301, Bytes()},
                                                          {3, 0x302, sectionbuilder::descriptor(0x59, entry)}}));
        std::unique_ptr<PMT> pmt = audiotest::pmtOf({section}, 0x50);
        SubtitleStreamStore store;
        SubtitleStreamPmtParser(store).parse(*pmt);
        ASSERT_EQ(1u, store.size()) << "no descriptor, or another stream type: nothing";
        EXPECT_EQ(r.content, store.begin()->content);
        EXPECT_EQ(r.ratio, store.begin()->displayRatio);
        EXPECT_EQ(2u, store.begin()->compositionPageId);
        EXPECT_EQ(3u, store.begin()->ancillaryPageId);
    }
}

class SubtitleChoice : public ::testing::Test {
public:
    void add(unsigned pid, const char* language, int content = 1, int ratio = 0) {
        store.updateAvailableDVBLanguages(pid, LanguageCode(language), 1, 1, content, ratio);
    }
    // Returns 0 when the selector gives back the end iterator, so a missing choice shows as a
    // failed comparison and end is not dereferenced. The tests' PIDs start at 0x100, so 0 cannot
    // be mistaken for a stream.
    unsigned chosen() {
        SubtitleStreamStore::const_iterator it = selector.selectStream(store.begin(), store.end());
        return it == store.end() ? 0 : it->pid;
    }
    SubtitleStreamStore store;
    SubtitleSelector selector;
};

TEST_F(SubtitleChoice, ScoresTiesAndOverrides) {
    add(0x100, "fre");
    add(0x101, "eng");
    add(0x102, "eng", 2);
    EXPECT_EQ(0x100u, chosen()) << "every score 0: the first";
    SubtitlePreference p;
    p.languages[0] = {LanguageCode("eng"), 10};
    // The scores are now 0 for 0x100 and 10 for both English streams.
    selector.setPreference(p);
    EXPECT_EQ(0x101u, chosen()) << "equal scores: the earlier";
    // The content weight counts on top of the language weight: 0x102 has content 2 and reaches 10
    // + 1 = 11, against 10 for 0x101.
    p.hardOfHearingContent = 1;
    selector.setPreference(p);
    EXPECT_EQ(0x102u, chosen());
    // An override goes before the scores: 0x100 is taken although it scores 0 and 0x102 scores 11.
    selector.selectSourceOverride(0x100, LanguageCode());
    EXPECT_EQ(0x100u, chosen()) << "an empty language matches any of the PID";
    selector.selectSourceOverride(0x1FF, LanguageCode("eng"));
    EXPECT_EQ(0x102u, chosen()) << "an override that matches nothing: the default";
}

TEST_F(SubtitleChoice, AChosenSourceIsKeptAndInFranceTheFirstChoiceSticks) {
    add(0x100, "fre");
    add(0x101, "eng");
    // The second record is picked on purpose. With no preference set, scoring alone would give
    // 0x100, so 0x101 from chosen() can only come from the explicit selection.
    SubtitleSource source = SubtitleSelector::sourceOf(*(store.begin() + 1));
    EXPECT_TRUE(selector.selectSource(source, store.begin(), store.end()));
    EXPECT_EQ(1, selector.getSelectedSourceIndex());
    EXPECT_EQ(0x101u, chosen());
    SubtitleSource absent;
    absent.pid = 0x555;
    // Failing to find a source also drops the one selected before: the index goes from 1 to -1.
    EXPECT_FALSE(selector.selectSource(absent, store.begin(), store.end()));
    EXPECT_EQ(-1, selector.getSelectedSourceIndex());

    SubtitleSelector french;
    french.setCountry(SubtitleSelector::FRANCE);
    SubtitlePreference p;
    p.languages[0] = {LanguageCode("eng"), 10};
    french.setPreference(p);
    EXPECT_EQ(0x101u, french.selectStream(store.begin(), store.end())->pid);
    // A later PMT lists it elsewhere, beside a stream that would now score higher.
    SubtitleStreamStore later;
    later.updateAvailableDVBLanguages(0x101, LanguageCode("eng"), 1, 1, 1, 0);
    later.updateAvailableDVBLanguages(0x100, LanguageCode("fre"), 1, 1, 1, 0);
    // French is now worth 50 and English nothing, so fresh scoring would give 0x100. The kept
    // choice outlives both the new preference and the stream's move from index 1 to index 0.
    p.languages[0] = {LanguageCode("fre"), 50};
    french.setPreference(p);
    EXPECT_EQ(0x101u, french.selectStream(later.begin(), later.end())->pid);
}

// A PMT ffmpeg writes: the UK capture's subtitles twice, "eng" and "ger" with the hearing-impaired
// disposition (subtitling type 0x20). The store marks content as ffprobe reads the dispositions,
// and the preference's content weights choose between them.
TEST(SubtitleStreamPmt, FfmpegsHearingImpairedDispositionGivesContentTwo) {
    // The result is not checked, since the directory may already exist from another test.
    mkdir(QUOLT_SUBTITLE_SCREENS, 0755);
    const std::string made = std::string(QUOLT_SUBTITLE_SCREENS) + "/hearing-impaired.ts";
    // The same input subtitle stream is mapped twice, so the two outputs differ only in language
    // and disposition. The -y option lets a rerun overwrite the earlier file.
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=1 -i '" +
                                std::string(QUOLT_FIXTURES_DIR) + "/subtitles/uk-bbcnews-01f9.ts' -map 0:v -map 1:s:0 -map 1:s:0 " +
                                "-c:v mpeg2video -c:s copy -metadata:s:s:0 language=eng -metadata:s:s:1 language=ger " +
                                "-disposition:s:1 hearing_impaired -f mpegts '" + made + "'";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    // With "_" as separator the flat writer gives keys such as streams_stream_0_id, which the
    // lookups below spell out again.
    std::map<std::string, std::string> probe = mediatest::keyValues(
        "ffprobe -v error -select_streams s -show_entries stream=id:stream_disposition=hearing_impaired -of flat=s=_ '" + made + "'");
    ASSERT_EQ("0x101", probe["streams_stream_0_id"]);
    ASSERT_EQ("0x102", probe["streams_stream_1_id"]);

    std::unique_ptr<PMT> pmt = pmtWithPid(made, 0x102);
    ASSERT_NE(nullptr, pmt);
    SubtitleStreamStore store;
    SubtitleStreamPmtParser(store).parse(*pmt);
    ASSERT_EQ(2u, store.size());
    // Pairs the nth record with ffprobe's nth subtitle stream, which relies on the store keeping
    // the order of the PMT.
    int index = 0;
    for (const SubtitleStreamRecord& r : store) {
        std::string hearingImpaired = probe["streams_stream_" + std::to_string(index++) + "_disposition_hearing_impaired"];
        EXPECT_EQ(hearingImpaired == "1" ? 2 : 1, r.content) << r.pid;
    }

    // 0x101 is the normal English stream and 0x102 the hearing-impaired German one. In the third
    // row 10 for normal content beats 5 for German; in the fourth, 5 for German beats 3.
    struct Row {
        const char* name;
        int normal, hardOfHearing;
        const char* language;
        int languageWeight;
        unsigned chosen;
    } rows[] = {
        {"no weights: the first", 0, 0, "und", 0, 0x101},
        {"hard of hearing preferred", 0, 10, "und", 0, 0x102},
        {"normal preferred", 10, 0, "ger", 5, 0x101},
        {"German outweighs normal", 3, 0, "ger", 5, 0x102},
    };
    for (const Row& row : rows) {
        // A new selector for each row keeps one row's preference or choice from reaching the next.
        SubtitleSelector selector;
        SubtitlePreference preference;
        preference.normalContent = row.normal;
        preference.hardOfHearingContent = row.hardOfHearing;
        preference.languages[0].language = LanguageCode(row.language);
        preference.languages[0].weight = row.languageWeight;
        selector.setPreference(preference);
        EXPECT_EQ(row.chosen, selector.selectStream(store.begin(), store.end())->pid) << row.name;
    }
}

}  // namespace subtitleselectiontest
