// The audio stream records and their store: the languages a stream offers and on which channel,
// the kind flags of the store, and the lists of sources a viewer can pick.
#include "tests/slx/av/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiostreamstoretest {

namespace {

using namespace audiotest;
using Audio::Iso639::VectorOfLanguage;

// The last number of each expected text is the channel: 0 for the first, 1 for the second, 2 for
// the whole stream. A push_back with one argument gives 2 to every language it appends, one with
// two arguments gives 0 to the first argument and 1 to the second.
TEST(AudioLanguageTest, PushBackSetsTheChannelWhateverTheLanguagesHad) {
    Audio::Iso639::Language second = lang("eng");
    // "eng" comes in with channel 0, yet the "list" row expects 2 for it and the "pair" row 1, so
    // a channel that merely survived the call would show up as a mismatch.
    second.channelMode = Audio::Iso639::Language::FIRST_CHANNEL;
    VectorOfLanguage both = langs({lang("ger"), second});
    struct Case {
        const char* what;
        VectorOfLanguage result;
        const char* expected;
    } cases[] = {
        {"one", VectorOfLanguage(), "fre/0/2"},
        {"list", VectorOfLanguage(), "ger/0/2 eng/0/2"},
        {"pair", VectorOfLanguage(), "ger/0/0 eng/0/1"},
        {"one and list", VectorOfLanguage(), "fre/0/0 ger/0/1 eng/0/1"},
        {"list and one", VectorOfLanguage(), "ger/0/0 eng/0/0 fre/0/1"},
        {"two lists", VectorOfLanguage(), "ger/0/0 eng/0/0 ger/0/1 eng/0/1"},
    };
    // The results are filled in place by index, so a row moved or inserted in the table needs the
    // same change in these six calls.
    Audio::Iso639::push_back(cases[0].result, lang("fre"));
    Audio::Iso639::push_back(cases[1].result, both);
    Audio::Iso639::push_back(cases[2].result, lang("ger"), second);
    Audio::Iso639::push_back(cases[3].result, lang("fre"), both);
    // A list given as one argument counts as a unit: both of its languages get channel 0, and only
    // the single language after it gets 1.
    Audio::Iso639::push_back(cases[4].result, both, lang("fre"));
    Audio::Iso639::push_back(cases[5].result, both, both);
    for (const Case& c : cases) EXPECT_EQ(c.expected, describe(c.result)) << c.what;
    // Equality ignores the channel.
    EXPECT_TRUE(lang("eng") == second);
    // The audio type does take part in equality, so plain "eng" and "eng" with type 3 are two
    // different languages.
    EXPECT_FALSE(lang("eng") == lang("eng", 3));
}

// With dual mono, a filled second list puts the first list on channel 0 and the second on channel
// 1. Without one, the first list is split: two languages get a channel each, a single one is
// joined by "und", and three cannot be divided, so all of them count for the whole stream. Other
// layouts ignore the second list and give every language channel 2. "und" fills in where a layout
// would otherwise offer nothing.
TEST(AudioStreamTest, OfferedLanguagesFollowTheLayoutAndTheLists) {
    struct Case {
        const char* what;
        AudioChannelInfo layout;
        VectorOfLanguage first, second;
        const char* expected;
    } cases[] = {
        {"dual mono, second list", AUDIO_CHANNELS_DUAL_MONO, langs({lang("ger"), lang("fre")}), langs({lang("eng")}),
         "ger/0/0 fre/0/0 eng/0/1"},
        {"dual mono, second list only", AUDIO_CHANNELS_DUAL_MONO, VectorOfLanguage(), langs({lang("eng")}), "eng/0/1"},
        {"dual mono, no language", AUDIO_CHANNELS_DUAL_MONO, VectorOfLanguage(), VectorOfLanguage(), "und/0/0 und/0/1"},
        {"dual mono, one language", AUDIO_CHANNELS_DUAL_MONO, langs({lang("ger", 2)}), VectorOfLanguage(), "ger/2/0 und/0/1"},
        {"dual mono, two languages", AUDIO_CHANNELS_DUAL_MONO, langs({lang("ger"), lang("eng")}), VectorOfLanguage(),
         "ger/0/0 eng/0/1"},
        {"dual mono, three languages", AUDIO_CHANNELS_DUAL_MONO, langs({lang("ger"), lang("eng"), lang("fre")}), VectorOfLanguage(),
         "ger/0/2 eng/0/2 fre/0/2"},
        {"stereo", AUDIO_CHANNELS_OTHER, langs({lang("ger"), lang("eng")}), langs({lang("fre")}), "ger/0/2 eng/0/2"},
        {"mono", AUDIO_CHANNELS_MONO, langs({lang("ita", 1)}), VectorOfLanguage(), "ita/1/2"},
        {"stereo, no language", AUDIO_CHANNELS_OTHER, VectorOfLanguage(), langs({lang("fre")}), "und/0/2"},
    };
    for (const Case& c : cases) {
        // Built directly rather than through a store, because addStream derives the layout from
        // the lists and rows such as dual mono with three languages need it set independently.
        Audio::Stream stream(100, c.first, c.second, AudioStreamTypes::MPEG, AC3ComponentType(), AACType(), c.layout);
        EXPECT_EQ(c.expected, describe(stream.languages())) << c.what;
    }
}

// Two languages make a stream dual mono, whether both are in the first list (PID 2) or one is in
// each (PID 3). One language or none leaves AUDIO_CHANNELS_OTHER until a decoder reports something
// else.
TEST(AudioStreamStoreTest, LayoutOfAnAddedStreamComesFromItsLists) {
    AudioStreamStore store;
    store.addStream(1, langs({lang("ger")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(2, langs({lang("ger"), lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    store.addStream(3, langs({lang("ger")}), langs({lang("eng")}), 0, AC3ComponentType(), AACType());
    store.addStream(4, VectorOfLanguage(), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    EXPECT_EQ(AUDIO_CHANNELS_OTHER, store.getStreamFromPid(1)->channelInfo);
    EXPECT_EQ(AUDIO_CHANNELS_DUAL_MONO, store.getStreamFromPid(2)->channelInfo);
    EXPECT_EQ(AUDIO_CHANNELS_DUAL_MONO, store.getStreamFromPid(3)->channelInfo);
    EXPECT_EQ(AUDIO_CHANNELS_OTHER, store.getStreamFromPid(4)->channelInfo);
    // Looking up a PID that was not added gives a null pointer and adds no record, as the size of
    // 4 below confirms.
    EXPECT_EQ(nullptr, store.getStreamFromPid(5));
    EXPECT_EQ(4u, store.size());
}

// Each row adds streams in order and expects the six flags (AC-3, E-AC-3, AAC, HE-AAC, HE-AAC
// level 2, audio description) afterwards.
TEST(AudioStreamStoreTest, KindFlagsAndTheLevel2FlagOfTheLastStream) {
    struct Added {
        AudioStreamType type;
        // Matters for the HE-AAC rows, where 0x58 and 0x60 raise the level 2 flag and 0x59 does
        // not. The other rows pass 0x0F as a filler.
        unsigned char profileAndLevel;
        // Goes into the language entry of the stream, not its stream type: 3 raises the audio
        // description flag, 2 does not.
        unsigned audioType;
    };
    struct Case {
        const char* what;
        std::vector<Added> streams;
        const char* flags;
    } cases[] = {
        {"empty", {}, "000000"},
        {"MPEG", {{0, 0x0F, 0}}, "000000"},
        {"AC-3", {{1, 0x0F, 0}}, "100000"},
        {"E-AC-3", {{2, 0x0F, 0}}, "010000"},
        {"AAC LATM and ADTS", {{3, 0x0F, 0}, {10, 0x0F, 0}}, "001000"},
        {"HE-AAC level 2 last", {{5, 0x58, 0}}, "000110"},
        {"HE-AAC ADTS at level 2", {{9, 0x60, 0}}, "000110"},
        {"HE-AAC level 3", {{6, 0x59, 0}}, "000100"},
        {"MPEG after HE-AAC level 2", {{5, 0x58, 0}, {0, 0x0F, 0}}, "000100"},
        {"AD language", {{0, 0x0F, 3}}, "000001"},
        {"hearing impaired is not AD", {{0, 0x0F, 2}}, "000000"},
    };
    for (const Case& c : cases) {
        // A fresh store for each row keeps flags from carrying over. Within a row they do carry
        // over: in "MPEG after HE-AAC level 2" the HE-AAC flag stays, while the level 2 flag
        // follows the last stream and drops, giving "000100".
        AudioStreamStore store;
        unsigned pid = 100;
        for (const Added& a : c.streams) {
            AACType aac;
            aac.setProfileAndLevel(a.profileAndLevel);
            // Each stream of a row gets its own PID, so a later one is a further stream and not a
            // second entry for the same PID.
            store.addStream(pid++, langs({lang("eng", a.audioType)}), VectorOfLanguage(), a.type, AC3ComponentType(), aac);
        }
        std::string flags;
        // The order of these calls fixes the meaning of each digit in the expected strings:
        // "000110" reads as HE-AAC present and at level 2.
        for (bool f : {store.isAC3Available(), store.isEAC3Available(), store.isAACAvailable(), store.isHEAACAvailable(),
                       store.isHEAACLevel2Available(), store.isAudioDescriptionAvailable()}) {
            flags += f ? "1" : "0";
        }
        EXPECT_EQ(c.flags, flags) << c.what;
        // Emptying the store has to clear the flags as well, or a later set of streams would
        // inherit kinds that are no longer there.
        store.removeStreams();
        EXPECT_EQ(0u, store.size());
        EXPECT_FALSE(store.isHEAACAvailable() || store.isAC3Available() || store.isAudioDescriptionAvailable()) << c.what;
    }
}

TEST(AudioStreamStoreTest, SourcesOfferEveryLanguageOnceWithoutUndOrAudioDescription) {
    AudioStreamStore store;
    store.addStream(10, langs({lang("ger"), lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());  // dual mono
    store.addStream(11, VectorOfLanguage(), VectorOfLanguage(), 1, AC3ComponentType(), AACType());                 // "und"
    // The audio description entries sit in both lists, so the second query has to find "eng" in
    // the first list and "ger" in the second.
    store.addStream(12, langs({lang("fre"), lang("eng", 3)}), langs({lang("ger", 3)}), 0, AC3ComponentType(), AACType());
    // Type 2 is not audio description, so this language stays in the ordinary list and keeps its
    // type there ("13:ita/2").
    store.addStream(13, langs({lang("ita", 2)}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    ArrayOfAudioSource sources;
    // A leftover entry that must be gone afterwards: the call replaces the contents of the array
    // and does not append to them.
    sources.push_back(source(1, 0, "xxx"));
    store.getAvailableSources(sources);
    EXPECT_EQ("10:ger/0 10:eng/0 12:fre/0 13:ita/2", describe(sources));
    // The selector turns the choice round: only the type 3 languages are listed, and the four
    // ordinary sources from the first call are replaced.
    store.getAvailableSources(sources, &AudioStreamStore::audioDescriptionSelector);
    EXPECT_EQ("12:eng/3 12:ger/3", describe(sources));
    for (const Audio::Source& s : sources) EXPECT_FALSE(s.selected || s.secondFlag);
}

TEST(AudioStreamStoreTest, SingleLanguageDualMonoOffersOnlyItsLanguage) {
    AudioStreamStore store;
    store.addStream(20, langs({lang("ger")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    // As a decoder reporting dual mono leaves it: "und" on the second channel.
    Audio::Stream* stream = store.getStreamFromPid(20);
    Audio::Iso639::push_back(stream->secondLanguages, Audio::Iso639::undefinedLanguage(Audio::Iso639::Language::WHOLE_STREAM));
    // Needed along with the second list: while the layout is AUDIO_CHANNELS_OTHER, languages()
    // ignores that list and "und" would not appear.
    stream->channelInfo = AUDIO_CHANNELS_DUAL_MONO;
    EXPECT_EQ("ger/0/0 und/0/1", describe(stream->languages()));
    ArrayOfAudioSource sources;
    store.getAvailableSources(sources);
    // The stream still offers "und" on its second channel, but a viewer gets no entry for it.
    EXPECT_EQ("20:ger/0", describe(sources));
}

TEST(AudioSourceTest, EqualityComparesLanguageAndStreamOnly) {
    Audio::Source a = source(100, 1, "ger");
    Audio::Source b = a;
    b.selected = true;
    // The selection mark and the layout can change while a stream plays, so neither may make a
    // source differ from its earlier copy. Stream type, PID and audio type each do, as the three
    // checks below show one at a time.
    b.streamSource.channelInfo = AUDIO_CHANNELS_DUAL_MONO;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == source(100, 2, "ger"));
    EXPECT_FALSE(a == source(101, 1, "ger"));
    EXPECT_FALSE(a == source(100, 1, "ger", 3));
    // A default source carries 8192, one above the largest 13-bit PID (8191), so it cannot be
    // mistaken for a real stream.
    EXPECT_EQ(8192u, Audio::Source().pid());
    EXPECT_TRUE(Audio::Source().language() == "und");
}

}  // namespace

}  // namespace audiostreamstoretest
