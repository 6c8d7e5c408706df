// Choosing audio by weighted preferences: the scores of streams and languages, the default set for
// one language (with the worked example: 56, 24 and 54, "ger" wins), the active lists behind the
// weights, copies of a set, matching a picked source, and the service runner's component
// selector with its fallback chain.
#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioSelector.h"
#include "tests/slx/av/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audioselectiontest {

namespace {

using namespace audiotest;
using Audio::Iso639::VectorOfLanguage;

// Scores streams against weighted preferences and checks which stream and language get chosen.
// Preferences go into an AudioSelector through setPreference; it scores a begin/end range of
// streams and returns the best as a Source, the earlier one on a tie. AudioComponentSelector
// builds on that selector: it looks for a requested PID and language first and turns to the
// preferences only when fallback is allowed. A search without a result returns the end of the
// range. The expected scores are sums of the weights that apply, so a changed default weight
// shifts many of them.
unsigned score(const Audio::Preferences& p, const Audio::Stream& s) { return Audio::StreamScore(p)(0, s); }

// The defaults match none of the special weightings tested below, so a case passes only the bytes
// it is about. The second language list stays empty.
Audio::Stream stream(unsigned pid, AudioStreamType type, VectorOfLanguage languages, unsigned char ac3 = 0x80,
                     unsigned char profileAndLevel = 0x0F, unsigned char aacTypeByte = 0x80) {
    AACType aac(aacTypeByte);
    aac.setProfileAndLevel(profileAndLevel);
    // The layout follows from the number of languages: two or more make the stream dual mono, one
    // for each channel.
    AudioChannelInfo layout = languages.size() >= 2 ? AUDIO_CHANNELS_DUAL_MONO : AUDIO_CHANNELS_OTHER;
    return Audio::Stream(pid, languages, VectorOfLanguage(), type, AC3ComponentType(ac3), aac, layout);
}

TEST(AudioSelectionTest, WorkedExampleForGerman) {
    Audio::Preferences german(LanguageCode("ger"));
    AudioStreamStore store;
    store.addStream(100, langs({lang("ger"), lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(101, langs({lang("ger")}), VectorOfLanguage(), 1, AC3ComponentType(), AACType());
    store.addStream(102, langs({lang("und")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    // Stream 100 has type 0 (32), audio type 0 (16) and "ger" (8), which makes 56. Stream 101 is
    // of type 1 and loses the 32: 16 + 8 = 24. Stream 102 gets 32 + 16, then 2 for "und" and 4
    // because the main language is "und" while no country is set: 54.
    EXPECT_EQ(56u, score(german, store.begin()[0]));
    EXPECT_EQ(24u, score(german, store.begin()[1]));
    EXPECT_EQ(54u, score(german, store.begin()[2]));
    AudioSelector selector;
    selector.setPreference(german);
    Audio::Source chosen = selector.selectDefaultStreamSource(store.begin(), store.end());
    EXPECT_EQ(100u, chosen.pid());
    EXPECT_EQ(0u, chosen.streamType());
    EXPECT_TRUE(chosen.language() == "ger");
    EXPECT_FALSE(chosen.selected);
}

TEST(AudioSelectionTest, DefaultSetForOneLanguage) {
    Audio::Preferences p(LanguageCode("fre"));
    // The weights halve from 32 down to 1, so each is larger than the sum of those below it (32
    // against 31): a match on a heavier one outweighs all the lighter ones together.
    EXPECT_EQ(32u, static_cast<unsigned>(p.streamType[0]));
    EXPECT_EQ(16u, static_cast<unsigned>(p.languageAudioType[0]));
    EXPECT_TRUE(p.languageCodes[0].code == "fre");
    EXPECT_EQ(8u, static_cast<unsigned>(p.languageCodes[0].weighting));
    EXPECT_EQ(4u, static_cast<unsigned>(p.countryMainLanguage));
    EXPECT_TRUE(p.languageCodes[1].code == "und");
    EXPECT_EQ(2u, static_cast<unsigned>(p.languageCodes[1].weighting));
    EXPECT_EQ(1u, static_cast<unsigned>(p.streamFirst));
    // The four are audio type 0, the two language codes and the country's main language. The two
    // stream entries are stream type 0 and streamFirst, which is listed as active although it adds
    // nothing to a score.
    EXPECT_EQ(4u, p.activeLanguageWeightings.size());
    EXPECT_EQ(2u, p.activeStreamWeightings.size());
    // With the country set, its main language scores the country weight.
    Audio::Stream danish = stream(1, 0, langs({lang("dan")}));
    // Neither language code matches "dan" and no country is set, so only stream type and audio
    // type count: 48. Setting the country brings the 4 for its main language.
    EXPECT_EQ(32u + 16u, score(p, danish));
    p.setCountry(2);  // Denmark
    EXPECT_EQ(32u + 16u + 4u, score(p, danish));
}

// Each row gives one weighting a weight and scores one stream with no other weight set.
TEST(AudioSelectionTest, EachWeightingCountsOnlyForWhatItTests) {
    struct Case {
        const char* what;
        void (*set)(Audio::Preferences&);
        // The AC-3 byte carries several values at once. 0x82 counts for channel slot 2, and 0x02,
        // the same without the top bit, for none. The service type is the four bits above the
        // lowest three: 0x90 gives 2 and 0xF8 gives 15, which is weighed in slot 8.
        Audio::Stream stream;
        unsigned expected;
    } cases[] = {
        {"stream first never counts", [](Audio::Preferences& p) { p.streamFirst = 7; }, stream(1, 0, langs({lang("eng")})), 0},
        {"stream type 1", [](Audio::Preferences& p) { p.streamType[1] = 7; }, stream(1, 1, langs({lang("eng")})), 7},
        {"stream type 1 on type 2", [](Audio::Preferences& p) { p.streamType[1] = 7; }, stream(1, 2, langs({lang("eng")})), 0},
        {"AC-3 channels 2", [](Audio::Preferences& p) { p.ac3ChannelCount[2] = 7; }, stream(1, 1, langs({lang("eng")}), 0x82), 7},
        {"AC-3 channels on E-AC-3", [](Audio::Preferences& p) { p.ac3ChannelCount[2] = 7; }, stream(1, 2, langs({lang("eng")}), 0x82),
         0},
        {"AC-3 channels, invalid type", [](Audio::Preferences& p) { p.ac3ChannelCount[2] = 7; },
         stream(1, 1, langs({lang("eng")}), 0x02), 0},
        {"AC-3 service type 2", [](Audio::Preferences& p) { p.ac3ServiceType[2] = 7; }, stream(1, 1, langs({lang("eng")}), 0x90), 7},
        {"AC-3 service type 15", [](Audio::Preferences& p) { p.ac3ServiceType[8] = 7; }, stream(1, 1, langs({lang("eng")}), 0xF8),
         7},
        {"AC-3 service type on E-AC-3", [](Audio::Preferences& p) { p.ac3ServiceType[2] = 7; },
         stream(1, 2, langs({lang("eng")}), 0x90), 0},
        {"HE-AAC stereo class", [](Audio::Preferences& p) { p.aacChannelClass[1] = 7; },
         stream(1, 5, langs({lang("eng")}), 0x80, 0x58, 0x04), 7},
        {"HE-AAC class on plain AAC", [](Audio::Preferences& p) { p.aacChannelClass[1] = 7; },
         stream(1, 3, langs({lang("eng")}), 0x80, 0x0F, 0x04), 0},
        {"audio type 3", [](Audio::Preferences& p) { p.languageAudioType[3] = 7; }, stream(1, 0, langs({lang("eng", 3)})), 7},
        {"language code", [](Audio::Preferences& p) {
             // A language weighting needs both its code and its weight; the slot is free, as slot
             // 5 works here with the slots before it unset.
             p.languageCodes[5].code = "spa";
             p.languageCodes[5].weighting = 7;
         },
         stream(1, 0, langs({lang("spa")})), 7},
        {"no country is \"und\"", [](Audio::Preferences& p) { p.countryMainLanguage = 7; }, stream(1, 0, langs({lang("und")})), 7},
    };
    for (const Case& c : cases) {
        // Fresh preferences for each row leave every other weight at zero, so the score is the
        // tested weight or 0.
        Audio::Preferences p;
        c.set(p);
        EXPECT_EQ(c.expected, score(p, c.stream)) << c.what;
    }
}

TEST(AudioSelectionTest, ZeroWeightsChooseTheFirstStreamAndItsFirstLanguage) {
    AudioStreamStore store;
    store.addStream(100, langs({lang("fre"), lang("eng")}), VectorOfLanguage(), 1, AC3ComponentType(), AACType());
    store.addStream(101, langs({lang("ger")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    AudioSelector selector;
    // No preference was set, so both streams score 0 and the order decides: neither type 0 nor
    // "ger" helps stream 101.
    Audio::Source chosen = selector.selectDefaultStreamSource(store.begin(), store.end());
    EXPECT_EQ(100u, chosen.pid());
    EXPECT_TRUE(chosen.language() == "fre");
    // An empty range yields a source with PID 8192, one above the largest PID that a transport
    // stream can carry.
    EXPECT_EQ(8192u, selector.selectDefaultStreamSource(store.end(), store.end()).pid());
}

TEST(AudioSelectionTest, ATieKeepsTheEarlierStreamAndLanguage) {
    Audio::Preferences p;
    p.languageCodes[0].code = "eng";
    p.languageCodes[0].weighting = 5;
    p.languageCodes[1].code = "ger";
    p.languageCodes[1].weighting = 5;
    AudioSelector selector;
    selector.setPreference(p);
    AudioStreamStore store;
    store.addStream(100, langs({lang("fre")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(101, langs({lang("ger"), lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(102, langs({lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    // Stream 100 scores 0, 101 and 102 score 5 each, so 101 wins as the earlier. Within it "ger"
    // and "eng" tie as well, and the stream's order settles that, not the order of the preference
    // slots, where "eng" comes first.
    Audio::Source chosen = selector.selectDefaultStreamSource(store.begin(), store.end());
    EXPECT_EQ(101u, chosen.pid());
    EXPECT_TRUE(chosen.language() == "ger");
}

// A stream scores by its best language, wherever that stands in its list: German preferences
// (no country, so the country's main language is "und"), a dual-mono stream against one in "und"
// (32 + 16 + 4 + 2 = 54).
TEST(AudioSelectionTest, AStreamScoresByItsBestLanguageWhereverItStands) {
    struct Case {
        const char* what;
        VectorOfLanguage dualMono;
        unsigned score;
        unsigned pid;
        const char* language;
    } cases[] = {
        {"the preferred language second", langs({lang("eng"), lang("ger")}), 56, 100, "ger"},
        {"the preferred language first", langs({lang("ger"), lang("eng")}), 56, 100, "ger"},
        {"no preferred language", langs({lang("eng"), lang("fre")}), 48, 101, "und"},
        {"\"und\" second", langs({lang("eng"), lang("und")}), 54, 100, "und"},
    };
    Audio::Preferences german(LanguageCode("ger"));
    AudioSelector selector;
    selector.setPreference(german);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Audio::Stream> streams = {stream(100, 0, c.dualMono), stream(101, 0, langs({lang("und")}))};
        // Without "ger" or "und" the dual-mono stream gets 32 + 16 = 48 and loses to the 54 of
        // stream 101. With "und" as its second language it reaches 54 too, and the tie goes to it
        // as the earlier stream.
        EXPECT_EQ(c.score, score(german, streams[0]));
        Audio::Source chosen = selector.selectDefaultStreamSource(streams.data(), streams.data() + streams.size());
        EXPECT_EQ(c.pid, chosen.pid());
        EXPECT_TRUE(chosen.language() == c.language) << chosen.language().charArray();
    }
}

TEST(AudioSelectionTest, AWeightIsActiveExactlyWhileItIsNotZero) {
    Audio::Preferences p;
    p.streamType[3] = 9;
    // Assigning the same weight again must not list the weighting a second time, or it would count
    // twice in a score.
    p.streamType[3] = 9;
    EXPECT_EQ(1u, p.activeStreamWeightings.size());
    p.streamType[3] = 4;
    EXPECT_EQ(1u, p.activeStreamWeightings.size());
    // The list holds pointers to the weightings, so it shows the new value 4 without being
    // rebuilt.
    EXPECT_EQ(4u, static_cast<unsigned>(*p.activeStreamWeightings[0]));
    p.streamType[3] = 0;
    EXPECT_EQ(0u, p.activeStreamWeightings.size());
    // Language weightings keep a list of their own, which has to follow the same rule.
    p.languageAudioType[1] = 3;
    p.languageAudioType[1] = 0;
    EXPECT_EQ(0u, p.activeLanguageWeightings.size());
}

TEST(AudioSelectionTest, ACopyScoresLikeItsSourceAndSharesNothing) {
    Audio::Preferences original(LanguageCode("eng"));
    original.setCountry(13);
    original.ac3ChannelCount[2] = 3;
    original.languageCodes[7].code = "wel";
    original.languageCodes[7].weighting = 11;
    Audio::Preferences copy(original);
    Audio::Preferences assigned;
    // This gives the target an active weight that the source lacks. Assignment has to drop it: the
    // third stream below is of type 5, so a leftover 99 would show in its score.
    assigned.streamType[5] = 99;
    assigned = original;
    std::vector<Audio::Stream> streams = {stream(1, 0, langs({lang("eng")})), stream(2, 1, langs({lang("wel")}), 0x82),
                                          stream(3, 5, langs({lang("und", 3)}), 0x80, 0x58)};
    for (const Audio::Stream& s : streams) {
        EXPECT_EQ(score(original, s), score(copy, s)) << s.pid;
        EXPECT_EQ(score(original, s), score(assigned, s)) << s.pid;
    }
    // The active lists point at weightings inside their own object. Pointers copied as they are
    // would lead into the original, whose later changes or destruction would then reach the copy;
    // hence no address may appear in both lists.
    for (const Audio::LanguageWeighting* w : copy.activeLanguageWeightings) {
        for (const Audio::LanguageWeighting* o : original.activeLanguageWeightings) EXPECT_NE(w, o);
    }
    for (const Audio::StreamWeighting* w : assigned.activeStreamWeightings) {
        for (const Audio::StreamWeighting* o : original.activeStreamWeightings) EXPECT_NE(w, o);
    }
    // Changing the copy leaves the original alone.
    // AC-3 with two channels 3, audio type 0 16, "wel" 11.
    EXPECT_EQ(30u, score(original, streams[1]));
    copy.languageCodes[7].code = "gla";
    EXPECT_EQ(30u, score(original, streams[1]));
    // With "wel" renamed in the copy, its 11 no longer applies: 30 - 11 = 19.
    EXPECT_EQ(19u, score(copy, streams[1]));
    // Equal counts confirm that the entry for the 99 is gone from the assigned list as well.
    EXPECT_EQ(original.activeStreamWeightings.size(), assigned.activeStreamWeightings.size());
}

TEST(AudioSelectionTest, MatchingAPickedSourceNeedsTheStreamTypeToo) {
    AudioStreamStore store;
    store.addStream(100, langs({lang("ger"), lang("eng")}), VectorOfLanguage(), 1, AC3ComponentType(), AACType());
    AudioSelector selector;
    // "eng" is the second language of the stream, so a match may stand anywhere in its list. The
    // next line changes only the stream type and finds nothing.
    EXPECT_EQ(store.begin(), selector.matchStream(source(100, 1, "eng"), store.begin(), store.end()));
    EXPECT_EQ(store.end(), selector.matchStream(source(100, 2, "eng"), store.begin(), store.end()));
    EXPECT_EQ(store.end(), selector.matchStream(source(100, 1, "eng", 3), store.begin(), store.end()));
    EXPECT_EQ(store.end(), selector.matchStream(source(101, 1, "eng"), store.begin(), store.end()));
    // The languages are held in a local because matchLanguage returns a pointer into this vector,
    // compared with its end() below; the vector has to outlive that pointer.
    VectorOfLanguage offered = store.begin()->languages();
    const Audio::Iso639::Language* found = selector.matchLanguage(source(100, 1, "eng"), offered);
    ASSERT_NE(offered.end(), found);
    // The channel follows from the position: "eng" comes second of two, so it is on the second
    // channel.
    EXPECT_EQ(Audio::Iso639::Language::SECOND_CHANNEL, found->channelMode);
    EXPECT_EQ(offered.end(), selector.matchLanguage(source(100, 1, "fre"), offered));
}

class ComponentSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With these preferences stream 101 scores 32 + 16 + 8 = 56 through "eng", while 100 and
        // 102 get only the 16 for audio type 0. A fallback to the preferences therefore ends at
        // 101 with "eng", although "fre" is its first language.
        m_selector.setPreference(Audio::Preferences(LanguageCode("eng")));
        m_store.addStream(100, langs({lang("ger")}), VectorOfLanguage(), 1, AC3ComponentType(), AACType());
        m_store.addStream(101, langs({lang("fre"), lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
        m_store.addStream(102, langs({lang("spa")}), VectorOfLanguage(), 2, AC3ComponentType(), AACType());
    }
    AudioSelector m_selector;
    AudioStreamStore m_store;
};

TEST_F(ComponentSelectorTest, FallbackChain) {
    struct Case {
        const char* what;
        unsigned pid;
        const char* language;
        bool fallback;
        // A picked source comes before the preferences: with 102 picked the fallback takes it,
        // though the preferences would choose 101. One that matches no stream in the store is
        // passed over.
        Audio::Source picked;  // PID 8192: none
        unsigned expectedPid;
        const char* expectedLanguage;
        bool found;
    } cases[] = {
        {"PID and language", 101, "fre", false, Audio::Source(), 101, "fre", true},
        {"empty language matches on PID", 102, "", false, Audio::Source(), 102, "spa", true},
        {"empty language of a dual-mono stream", 101, "", false, Audio::Source(), 101, "fre", true},
        {"no match without fallback", 101, "ita", false, Audio::Source(), 101, "ita", false},
        {"invalid PID", 8192, "", false, Audio::Source(), 8192, "", false},
        {"fallback to the preferences", 101, "ita", true, Audio::Source(), 101, "eng", true},
        {"fallback to the picked source", 105, "ita", true, source(102, 2, "spa"), 102, "spa", true},
        {"picked source gone: preferences", 105, "ita", true, source(103, 0, "spa"), 101, "eng", true},
    };
    for (const Case& c : cases) {
        AudioComponentSelector selector(m_selector);
        selector.setSource(c.picked);
        unsigned pid = c.pid;
        LanguageCode language(c.language);
        // pid and language are both input and output, so each row works on its own copies. An
        // empty language is filled in with the first one of the stream found ("fre" for 101, not
        // the preferred "eng"). When nothing is found both keep the requested values.
        const Audio::Stream* chosen = selector.select(pid, language, m_store, c.fallback);
        EXPECT_EQ(c.found, chosen != m_store.end()) << c.what;
        EXPECT_EQ(c.expectedPid, pid) << c.what;
        EXPECT_TRUE(language == c.expectedLanguage) << c.what << ": " << language.charArray();
    }
}

TEST_F(ComponentSelectorTest, WithNothingToFindTheFirstStreamIsChosen) {
    // Streams on PIDs that cannot be decoded are never found by PID, not even the preferences'
    // choice; with fallback the first stream is taken all the same.
    AudioSelector selector;
    selector.setPreference(Audio::Preferences(LanguageCode("ger")));
    AudioStreamStore store;
    // Both PIDs lie above 8191, the largest that fits the 13 bits of a transport stream PID.
    store.addStream(9000, langs({lang("fre")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(9001, langs({lang("ger")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    AudioComponentSelector component(selector);
    unsigned pid = 300;
    LanguageCode language("ita");
    // No stream has PID 300 and no source was picked. The preferences choose 9001 (56 against 48)
    // and write "ger", but looking up that PID fails, so the first stream is taken. Only pid is
    // then updated, which is why it names 9000 while language still holds "ger".
    const Audio::Stream* chosen = component.select(pid, language, store, true);
    ASSERT_EQ(store.begin(), chosen);
    EXPECT_EQ(9000u, pid);
    EXPECT_TRUE(language == "ger");  // the preferences' language, written on the way

    AudioStreamStore empty;
    pid = 55;
    // Even with fallback an empty store has no first stream to offer: the result is end() and pid
    // stays 55.
    EXPECT_EQ(empty.end(), component.select(pid, language, empty, true));
    EXPECT_EQ(55u, pid);
}

}  // namespace

}  // namespace audioselectiontest
