// The streams a recording takes from a service's PMT (libdvbpsi builds the PMTs): their order
// and types for each kind of service, the subtitle fields, the PSI streams, the provider's
// refusals, and the stream records' equality and type mappings.
#include "dvr/DvrInactiveServiceStreamProvider.h"
#include "dvr/DvrInactiveServiceStreamSetBuilder.h"
#include "dvr/DvrPsiStreamSetBuilder.h"
#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrStreamTypes.h"
#include "slx/acquisition/AnyPmtProvider.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/DvbpsiPeer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace dvrstreamstest {

typedef std::vector<unsigned char> Bytes;

Bytes iso639(const char* language, unsigned char audioType) {
    Bytes d = {0x0A, 4};
    d.insert(d.end(), language, language + 3);
    d.push_back(audioType);
    return d;
}

Bytes subtitling(const char* language, unsigned char type, unsigned composition, unsigned ancillary) {
    Bytes d = {0x59, 8};
    d.insert(d.end(), language, language + 3);
    d.push_back(type);
    d.push_back(static_cast<unsigned char>(composition >> 8));
    d.push_back(static_cast<unsigned char>(composition));
    d.push_back(static_cast<unsigned char>(ancillary >> 8));
    d.push_back(static_cast<unsigned char>(ancillary));
    return d;
}

Bytes teletext(const char* language, unsigned type, unsigned magazine, unsigned page) {
    Bytes d = {0x56, 5};
    d.insert(d.end(), language, language + 3);
    d.push_back(static_cast<unsigned char>(type << 3 | (magazine & 7)));
    d.push_back(static_cast<unsigned char>(page));
    return d;
}

const Bytes AC3 = {0x6A, 1, 0x00};
const Bytes EAC3 = {0x7A, 1, 0x00};

CountedPointerOfPMT makePmt(const std::vector<dvbpsipeer::EsRecord>& streams, unsigned pmtPid = 0x1000, unsigned programme = 1) {
    dvbpsipeer::PmtRecord record;
    record.programme = programme;
    record.pcrPid = 0x100;
    record.streams = streams;
    CountedPointerOfPMT pmt(new PMT(pmtPid, programme));
    for (const Bytes& b : dvbpsipeer::generatePmt(record)) {
        EXPECT_TRUE(pmt->insert(RawSection(pmtPid, b.data(), static_cast<unsigned>(b.size()))));
    }
    return pmt;
}

class Context : public AnyStreamSelectionContext {
public:
    Context() { selector.setPreference(Audio::Preferences(LanguageCode("eng"))); }
    AudioSelector getAudioSelector() const override { return selector; }
    Audio::Source getSelectedAudioSource() const override { return Audio::Source(); }
    LanguageCode subtitleLanguage() const override { return subtitles; }
    bool hardOfHearingSubtitles() const override { return hardOfHearing; }
    AudioSelector selector;
    LanguageCode subtitles{"eng"};
    bool hardOfHearing = false;
};

// "type:pid" of each stream.
std::vector<std::string> summary(const VectorOfDvrStream& streams) {
    std::vector<std::string> out;
    for (const DvrStream& s : streams) out.push_back(std::to_string(s.type) + ":" + std::to_string(s.pid));
    return out;
}

VectorOfDvrStream streamsOf(const PMT& pmt, const Context& context) {
    VectorOfDvrStream streams;
    DvrInactiveServiceStreamSetBuilder(pmt, context).addDvrStreams(streams);
    return streams;
}

TEST(DvrStreams, AFullServiceGivesPcrVideoAudioDescriptionAndSubtitlesInOrder) {
    CountedPointerOfPMT pmt = makePmt({{0x02, 0x101, {}},
                                       {0x04, 0x103, {iso639("eng", 3)}},
                                       {0x03, 0x102, {iso639("eng", 0)}},
                                       {0x06, 0x104, {subtitling("eng", 0x13, 1, 2)}}});
    Context context;
    VectorOfDvrStream streams = streamsOf(*pmt, context);
    EXPECT_EQ((std::vector<std::string>{"5:256", "1:257", "2:258", "11:259", "4:260"}), summary(streams));
    const DvrStream& sub = streams[4];
    EXPECT_EQ(DvrStream::DVB_SUBTITLES, sub.subtitleKind);
    EXPECT_EQ(1u, sub.compositionPage());
    EXPECT_EQ(2u, sub.ancillaryPage());
    EXPECT_EQ(1, sub.contentType);
    EXPECT_EQ(3, sub.displayRatio);
    EXPECT_STREQ("eng", sub.language);
}

struct TypeCase {
    const char* name;
    std::vector<dvbpsipeer::EsRecord> streams;
    std::vector<std::string> expected;
};

TEST(DvrStreams, StreamTypesFollowTheCodingOfEachStream) {
    const std::vector<TypeCase> cases = {
        {"H.264 and AC-3", {{0x1B, 0x201, {}}, {0x06, 0x202, {AC3, iso639("eng", 0)}}}, {"5:256", "16:513", "6:514"}},
        {"E-AC-3 radio", {{0x06, 0x202, {EAC3, iso639("eng", 0)}}}, {"5:256", "7:514"}},
        {"MPEG-1 video, AC-3 description",
         {{0x01, 0x201, {}}, {0x03, 0x202, {iso639("eng", 0)}}, {0x06, 0x203, {AC3, iso639("eng", 3)}}},
         {"5:256", "1:513", "2:514", "14:515"}},
        {"description in another language is left", {{0x03, 0x202, {iso639("eng", 0)}}, {0x03, 0x203, {iso639("fre", 3)}}},
         {"5:256", "2:514"}},
        {"no elementary streams", {}, {"5:256"}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Context context;
        CountedPointerOfPMT pmt = makePmt(c.streams);
        EXPECT_EQ(c.expected, summary(streamsOf(*pmt, context)));
    }
}

TEST(DvrStreams, TeletextSubtitlesFollowTheLanguageAndHearingPreference) {
    CountedPointerOfPMT pmt = makePmt({{0x02, 0x101, {}},
                                       {0x06, 0x105, {teletext("fre", 2, 1, 0x88)}},
                                       {0x06, 0x106, {teletext("eng", 2, 8, 0x88), teletext("eng", 5, 8, 0x89)}}});
    Context context;
    context.hardOfHearing = true;
    VectorOfDvrStream streams = streamsOf(*pmt, context);
    ASSERT_EQ(3u, streams.size());
    const DvrStream& sub = streams[2];
    EXPECT_EQ(4u, sub.type);
    EXPECT_EQ(0x106, sub.pid);
    EXPECT_EQ(DvrStream::TELETEXT_SUBTITLES, sub.subtitleKind);
    EXPECT_EQ(8u, sub.magazine());
    EXPECT_EQ(0x89u, sub.page());
    EXPECT_EQ(2, sub.contentType);

    context.subtitles = LanguageCode("ger");  // nobody offers it: the first offered
    VectorOfDvrStream fallback = streamsOf(*pmt, context);
    ASSERT_EQ(3u, fallback.size());
    EXPECT_EQ(0x105, fallback[2].pid);
    EXPECT_EQ(1u, fallback[2].magazine());
}

TEST(DvrStreams, PsiStreamsArePatAndPmtUnlessThePmtPidIsUnknown) {
    DvrPsiStreamSetBuilder psi;
    VectorOfDvrStream streams;
    psi.addPsiDvrStreams(streams, 0x1000);
    EXPECT_EQ((std::vector<std::string>{"8:0", "8:4096"}), summary(streams));
    VectorOfDvrStream only;
    psi.addPsiDvrStreams(only, 8192);
    EXPECT_EQ((std::vector<std::string>{"8:0"}), summary(only));
}

class Pmts : public AnyPmtProvider {
public:
    CountedPointerOfPMT getPmt(int tunerIndex, unsigned programme) const override {
        auto it = pmts.find(std::make_pair(tunerIndex, programme));
        return it == pmts.end() ? CountedPointerOfPMT() : it->second;
    }
    std::map<std::pair<int, unsigned>, CountedPointerOfPMT> pmts;
};

TEST(DvrStreams, TheProviderNeedsAKnownServiceAndItsCachedPmt) {
    CommonServiceList list(0x9000);
    ASSERT_TRUE(list.initialise(10));
    CountedPointerOfSolvaneServices found(new ArrayOfService);
    found->push_back(::Service(quolt::String("Radio"), quolt::String("P"), 0x44, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 2, NETWORK_TERRESTRIAL, 7));
    list.foundServices(0, TransportStreamAddress(33), found, UString("N"));
    int handle = (*found)[0].handle();

    Pmts pmts;
    Context context;
    DvrPsiStreamSetBuilder psi;
    DvrInactiveServiceStreamProvider provider(list, pmts, context, psi);
    VectorOfDvrStream streams;
    DvrStream marker;
    marker.pid = 77;
    streams.push_back(marker);
    EXPECT_FALSE(provider.getDvrStreams(0, handle, streams));  // no PMT cached yet
    EXPECT_FALSE(provider.getDvrStreams(0, handle + 1000, streams));
    ASSERT_EQ(1u, streams.size());
    EXPECT_EQ(77, streams[0].pid);

    pmts.pmts[std::make_pair(1, 0x44u)] = makePmt({{0x03, 0x202, {iso639("eng", 0)}}}, 0x1100, 0x44);
    EXPECT_FALSE(provider.getDvrStreams(0, handle, streams));  // cached on the other tuner only
    ASSERT_TRUE(provider.getDvrStreams(1, handle, streams));
    EXPECT_EQ((std::vector<std::string>{"5:256", "2:514", "8:0", "8:4352"}), summary(streams));

    // A radio recording has audio only.
    DvrRecordingInfo info;
    for (const DvrStream& s : streams) info.streams[info.streamCount++] = s;
    EXPECT_FALSE(info.hasVideoPid());
    EXPECT_EQ(DvrRecordingInfo::CONTENT_AUDIO_ONLY, info.computeContentKind());
}

TEST(DvrStreams, EqualityComparesSubtitleFieldsOnlyForSubtitles) {
    DvrStream a;
    a.type = DvrStreamTypes::SUBTITLES;
    a.pid = 0x104;
    a.subtitleKind = DvrStream::DVB_SUBTITLES;
    a.setDvbPages(1, 2);
    DvrStream b = a;
    EXPECT_TRUE(a == b);
    b.setDvbPages(1, 3);
    EXPECT_FALSE(a == b);

    DvrStream t = a;
    t.subtitleKind = DvrStream::TELETEXT_SUBTITLES;
    t.setTeletextPage(8, 0x88);
    DvrStream u = t;
    u.pages[2] = 0x55;  // beyond the teletext page's 16 bits
    EXPECT_TRUE(t == u);
    std::memcpy(u.language, "fre", 4);
    EXPECT_FALSE(t == u);

    DvrStream video, audio;
    video.type = DvrStreamTypes::MPEG2_VIDEO;
    audio.type = DvrStreamTypes::MPEG_AUDIO;
    video.pid = audio.pid = 0x101;
    EXPECT_FALSE(video == audio);
    DvrStream otherAudio = audio;
    otherAudio.displayRatio = 3;  // not a subtitle field for audio
    EXPECT_TRUE(audio == otherAudio);
}

TEST(DvrStreams, VideoTypeMappings) {
    EXPECT_EQ(2u, mapDvrVideoStreamTypeToISOStreamType(0));
    EXPECT_EQ(2u, mapDvrVideoStreamTypeToISOStreamType(1));
    EXPECT_EQ(27u, mapDvrVideoStreamTypeToISOStreamType(16));
    EXPECT_EQ(1u, mapISOVideoStreamTypeToDvrStreamType(1));
    EXPECT_EQ(1u, mapISOVideoStreamTypeToDvrStreamType(2));
    EXPECT_EQ(16u, mapISOVideoStreamTypeToDvrStreamType(27));
    EXPECT_EQ(0u, mapISOVideoStreamTypeToDvrStreamType(36));
}

}  // namespace dvrstreamstest
