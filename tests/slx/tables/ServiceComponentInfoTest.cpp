/*
 * Checks the small value and owner types around service components: language lists, the
 * per-service lists built from source records, status messages, and two holders of heap objects. A
 * MultiLanguageComponent must be given a capacity before it takes entries, and must be reset
 * before it can be given another. ServiceComponentInfo fills such lists from vectors of records,
 * which it reads through free accessor functions. The ownership tests hand counting objects to
 * OpaqueData and AntennaConfiguration and follow a shared counter to see when each object is
 * deleted.
 */
#include "slx/core/AntennaConfiguration.h"
#include "slx/acquisition/DecodeStatusMessage.h"
#include "slx/acquisition/IPTunerStatusMessage.h"
#include "slx/acquisition/MhegApplicationLaunchedMessage.h"
#include "slx/core/OpaqueData.h"
#include "slx/tables/ServiceComponentInfo.h"
#include "slx/tables/VideoSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace componenttest {

// Stand-ins for the audio and subtitle source records of the audio, video and subtitle control,
// with the accessors ServiceComponentInfo reads them through.
struct AudioSource {
    ISO639LanguageDescriptorAudioType type;
    const char* language;
    unsigned pid;
};
// The accessors share a namespace with their records so that argument-dependent lookup finds them
// when ServiceComponentInfo's templates are instantiated; its header comes before these
// declarations.
unsigned componentSourcePid(const AudioSource& s) { return s.pid; }
LanguageCode componentSourceLanguage(const AudioSource& s) { return LanguageCode(s.language); }
ISO639LanguageDescriptorAudioType componentSourceAudioType(const AudioSource& s) { return s.type; }

struct SubtitleSource {
    const char* language;
    unsigned pid;
};
// Subtitle records have no audio type accessor. Their list entries read as ISO639_AUDIO_UNDEFINED.
unsigned componentSourcePid(const SubtitleSource& s) { return s.pid; }
LanguageCode componentSourceLanguage(const SubtitleSource& s) { return LanguageCode(s.language); }

}  // namespace componenttest

using componenttest::AudioSource;
using componenttest::SubtitleSource;

TEST(MultiLanguageComponent, CapacityAndOrder) {
    MultiLanguageComponent list;
    EXPECT_EQ(0u, list.size());
    // With no capacity allocated, even the first entry is refused; a capacity of zero is refused
    // as well.
    EXPECT_FALSE(list.addComponentEntry(1, LanguageCode("eng"), 3, false, ISO639_AUDIO_UNDEFINED));
    EXPECT_FALSE(list.allocateComponentData(0));
    ASSERT_TRUE(list.allocateComponentData(3));
    EXPECT_FALSE(list.allocateComponentData(5));  // reset first
    EXPECT_TRUE(list.addComponentEntry(0x101, LanguageCode("eng"), 3, false, ISO639_AUDIO_UNDEFINED));
    // The true flag puts this entry first. The list goes from 0x101 to 0x102, 0x101, and the next
    // entry is appended behind them. The flag changes only the position, not the number of
    // entries.
    EXPECT_TRUE(list.addComponentEntry(0x102, LanguageCode("fre"), 3, true, ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY));
    EXPECT_TRUE(list.addComponentEntry(0x103, LanguageCode("ger"), 4, false, ISO639_AUDIO_UNDEFINED));
    EXPECT_FALSE(list.addComponentEntry(0x104, LanguageCode("spa"), 4, false, ISO639_AUDIO_UNDEFINED));
    ASSERT_EQ(3u, list.numberOfEntries());
    EXPECT_EQ(0x102u, list.pid(0));
    EXPECT_EQ(ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY, list.audioDescriptor(0));
    EXPECT_EQ(0x101u, list.pid(1));  // the former first entry, moved to the end of the list then
    EXPECT_STREQ("eng", list.language(1).charArray());
    EXPECT_EQ(0x103u, list.pid(2));

    MultiLanguageComponent copy(list);
    EXPECT_EQ(3u, copy.size());
    EXPECT_TRUE(copy == list);
    MultiLanguageComponent other;
    other.allocateComponentData(3);
    // Added directly in the final order and without the flag, so equality with list rests on the
    // entries and not on how they came into place.
    other.addComponentEntry(0x102, LanguageCode("fre"), 99, false, ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY);
    other.addComponentEntry(0x101, LanguageCode("eng"), 98, false, ISO639_AUDIO_UNDEFINED);
    other.addComponentEntry(0x103, LanguageCode("ger"), 97, false, ISO639_AUDIO_UNDEFINED);
    EXPECT_TRUE(other == list);  // stream types are not compared
    other.resetComponentData();
    EXPECT_TRUE(other != list);
    other = list;
    EXPECT_TRUE(other == list);
    EXPECT_EQ(3u, other.size());
    list.resetComponentData();
    EXPECT_EQ(0u, list.numberOfEntries());
    EXPECT_TRUE(list.allocateComponentData(1));
}

TEST(ServiceComponentInfo, ListsFromSources) {
    ServiceComponentInfo info;
    // 8192 is 0x2000, one past the largest 13-bit PID, and stands for no PID.
    EXPECT_EQ(8192u, info.videoComponent());
    EXPECT_EQ(8192u, info.pcrComponent());
    std::vector<AudioSource> audio = {{ISO639_AUDIO_UNDEFINED, "eng", 0x201}, {ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY, "eng", 0x202}};
    // The second argument is the PID to put first: 0x202 is second in the source but becomes entry
    // 0.
    info.setAudioComponentInfo(audio, 0x202, 3);
    const MultiLanguageComponent& a = info.audioComponent();
    ASSERT_EQ(2u, a.numberOfEntries());
    EXPECT_EQ(0x202u, a.pid(0));
    EXPECT_EQ(ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY, a.audioDescriptor(0));
    EXPECT_EQ(0x201u, a.pid(1));
    EXPECT_EQ(3u, a.streamType(1));
    std::vector<SubtitleSource> subtitles = {{"eng", 0x301}, {"wel", 0x302}};
    info.setSubtitlesComponentInfo(subtitles, 0x301, 6);
    // No source has PID 0x999, so the source order stays and 0x301 remains first.
    info.setTeletextComponentInfo(subtitles, 0x999, 6);
    EXPECT_EQ(0x301u, info.subtitlesComponent().pid(0));
    EXPECT_EQ(ISO639_AUDIO_UNDEFINED, info.subtitlesComponent().audioDescriptor(1));
    EXPECT_EQ(0x301u, info.teletextComponent().pid(0));

    ServiceComponentInfo same;
    // Stream type 4 here against 3 in info: the two must still compare equal.
    same.setAudioComponentInfo(audio, 0x202, 4);
    same.setSubtitlesComponentInfo(subtitles, 0x301, 6);
    same.setTeletextComponentInfo(subtitles, 0x999, 6);
    EXPECT_TRUE(same == info);
    same.setVideoComponentInfo(0x200);
    EXPECT_TRUE(same != info);
    same.resetVideoComponent();
    EXPECT_TRUE(same == info);

    // The limit is 1023 entries. One more empties the list instead of cutting it short or keeping
    // the two earlier entries. The records all share one PID, so duplicates count towards the
    // limit and are stored.
    std::vector<AudioSource> many(1024, AudioSource{ISO639_AUDIO_UNDEFINED, "eng", 0x201});
    info.setAudioComponentInfo(many, 0x201, 3);
    EXPECT_EQ(0u, info.audioComponent().numberOfEntries());
    info.setAudioComponentInfo(std::vector<AudioSource>(many.begin(), many.begin() + 1023), 0x201, 3);
    EXPECT_EQ(1023u, info.audioComponent().numberOfEntries());
    info.resetAllComponentData();
    EXPECT_EQ(0u, info.audioComponent().numberOfEntries());
    EXPECT_EQ(0u, info.subtitlesComponent().numberOfEntries());
    EXPECT_EQ(8192u, info.pcrComponent());
}

TEST(ServiceComponentRecords, Messages) {
    DecodeStatusMessage decode(DecodeStatusMessage::VIDEO, DECODE_RESTARTED);
    // The message types are pinned as plain numbers, so renumbering one fails here.
    EXPECT_EQ(28, decode.type());
    EXPECT_EQ(DecodeStatusMessage::VIDEO, decode.decoder());
    EXPECT_EQ(DECODE_RESTARTED, decode.status());
    EXPECT_EQ(2048, IPTunerStatusMessage(7).type());
    EXPECT_EQ(7u, IPTunerStatusMessage(7).getState());
    EXPECT_EQ(31, MhegApplicationLaunchedMessage().type());
    VideoSource video(VideoStream(0x101, 0x1B), true);
    EXPECT_TRUE(video.selected());
    EXPECT_TRUE(video.stream() == VideoStream(0x101, 0x1B));
    EXPECT_TRUE(VideoStream() != VideoStream(0x101, 0x1B));
    EXPECT_EQ(0x2000u, VideoStream().pid());
}

namespace {

struct Counted : AnyOpaqueDeletableData {
    // The counter is held by reference and raised in the destructor, so it must outlive the owner.
    // The tests therefore declare it outside the block that holds the owner.
    Counted(int id, int& deleted) : m_id(id), m_deleted(deleted) {}
    ~Counted() override { ++m_deleted; }
    int identity() const override { return m_id; }
    int m_id;
    int& m_deleted;
};

struct Sequence : AnyZazDiseqcCommandSequence {
    Sequence(int commands, int& deleted) : m_commands(commands), m_deleted(deleted) {}
    ~Sequence() override { ++m_deleted; }
    int commandCount() const override { return m_commands; }
    int m_commands;
    int& m_deleted;
};

}  // namespace

TEST(ServiceComponentRecords, OwnersDeleteWhatTheyHold) {
    int deleted = 0;
    {
        OpaqueData data(new Counted(5, deleted));
        EXPECT_EQ(5, data.identity());
        // The conversion lends the pointer while data stays the owner. Setting the same pointer
        // again must not delete it, or data would hold a dangling pointer.
        AnyOpaqueDeletableData* same = data;
        data.set(same);
        EXPECT_EQ(0, deleted);
        // Each replacement deletes the object held before: the count goes to 1 here, to 2 on
        // clear, and to 3 when the block ends with the last object still held.
        data.set(new Counted(6, deleted));
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(6, data.identity());
        data.clear();
        EXPECT_EQ(2, deleted);
        // An empty holder answers 0 instead of reading through a null pointer.
        EXPECT_EQ(0, data.identity());
        data.set(new Counted(7, deleted));
    }
    EXPECT_EQ(3, deleted);

    int sequences = 0;
    {
        AntennaConfiguration antenna;
        EXPECT_EQ(nullptr, antenna.getDiseqcCommandSequence());
        EXPECT_EQ(0, antenna.commandCount());
        antenna.setVoltage(18);
        antenna.setDiseqcCommandSequence(new Sequence(3, sequences));
        EXPECT_EQ(3, antenna.commandCount());
        // Replacing the sequence deletes the first one and leaves the voltage alone; the second
        // goes when the antenna leaves scope.
        antenna.setDiseqcCommandSequence(new Sequence(4, sequences));
        EXPECT_EQ(1, sequences);
        EXPECT_EQ(4, antenna.commandCount());
        EXPECT_EQ(18u, antenna.voltage());
    }
    EXPECT_EQ(2, sequences);
}
