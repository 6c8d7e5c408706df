// The ID3 tag and MPEG audio header reader: against mutagen's and ffprobe's readings of MP3s that
// ffmpeg made and mutagen tagged, and on hand-made tags and frames for the rules of the format
// and for broken files (frames past the tag, fields without terminator, a tag larger than the
// file, reserved header values).
#include "media/MplibWrapper.h"
#include "media/mplib.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

std::string owned(char* text) {
    if (text == nullptr) return "<none>";
    std::string s(text);
    delete[] text;
    return s;
}

void append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// Seven bits go into each byte, so the top bit stays clear and a size cannot look like an MPEG
// sync. 300 is 2 x 128 + 44 and becomes 0, 0, 2, 44; bits above the 28th are lost.
void synchsafe(Bytes& b, uint32_t v) {
    b.push_back((v >> 21) & 0x7F);
    b.push_back((v >> 14) & 0x7F);
    b.push_back((v >> 7) & 0x7F);
    b.push_back(v & 0x7F);
}

// Storing into an unsigned char keeps the low eight bits, so no masks are needed. 300 becomes 0,
// 0, 1, 44, unlike its synchsafe form.
void bigEndian(Bytes& b, uint32_t v) {
    b.push_back(v >> 24);
    b.push_back(v >> 16);
    b.push_back(v >> 8);
    b.push_back(v);
}

// A frame of a version 2 tag (major 3: plain size, 4: synchsafe), with an optional size that lies.
void frame(Bytes& b, int major, const std::string& id, const Bytes& data, long claimed = -1) {
    append(b, id);
    // The size counts the data without the ten bytes of the frame header. Any negative claim means
    // the true size, so a lie of 0 is possible too.
    uint32_t size = claimed < 0 ? uint32_t(data.size()) : uint32_t(claimed);
    if (major == 4) synchsafe(b, size);
    else bigEndian(b, size);
    // The two flag bytes, the last of the ten header bytes. Tests that need a flag patch it in
    // afterwards.
    b.push_back(0);
    b.push_back(0);
    b.insert(b.end(), data.begin(), data.end());
}

// No terminator is added, so the text ends with its frame unless the caller puts a zero into the
// string.
Bytes text(int encoding, const std::string& s) {
    Bytes b;
    b.push_back(encoding);
    append(b, s);
    return b;
}

// A version 2 tag around frames, with padding; claimedSize replaces the size field when given.
Bytes tag2(int major, const Bytes& frames, unsigned padding = 16, long claimedSize = -1) {
    Bytes b;
    append(b, "ID3");
    b.push_back(major);
    b.push_back(0);
    b.push_back(0);
    // The size field leaves out the tag's own ten header bytes but includes the padding.
    synchsafe(b, claimedSize < 0 ? uint32_t(frames.size() + padding) : uint32_t(claimedSize));
    b.insert(b.end(), frames.begin(), frames.end());
    b.insert(b.end(), padding, 0);
    return b;
}

// The result has the fixed length of 128 bytes: 3 + 30 + 30 + 30 + 4 + 30 + 1. Shorter texts are
// filled with zeros and longer ones cut, artist and album stay empty, and a comment of 30 bytes
// can carry a track number at its end.
Bytes tag1(const std::string& title, const std::string& comment30, unsigned char genre) {
    Bytes b;
    append(b, "TAG");
    std::string t = title;
    t.resize(30, '\0');
    append(b, t);
    append(b, std::string(30, '\0'));
    append(b, std::string(30, '\0'));
    append(b, "1990");
    std::string c = comment30;
    c.resize(30, '\0');
    append(b, c);
    b.push_back(genre);
    return b;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo (417 bytes each without padding).
Bytes frames(unsigned count, unsigned char second = 0xFB) {
    Bytes b;
    for (unsigned i = 0; i < count; ++i) {
        size_t start = b.size();
        b.push_back(0xFF);
        b.push_back(second);
        // The high four bits, 9, select 128 kbit/s, and the next two, 0, select 44.1 kHz.
        b.push_back(0x90);
        b.push_back(0x00);
        // 144 x 128,000 / 44,100 is 417.96, cut to 417. The length has to be exact, so that the
        // next header stands where a reader that follows the frame size looks for it.
        b.resize(start + 417, 0);
    }
    return b;
}

struct Memory {
    explicit Memory(const Bytes& bytes) : data(bytes) {
        // Points into this object's own copy of the bytes. A copied Memory would still point at
        // the first one's buffer, so pass the bytes around instead.
        memory.bytes = data.data();
        memory.length = data.size();
        memory.position = 0;
        source = mp_source_from_memory(memory);
    }
    Bytes data;
    mp_memory_source memory;
    mp_source source;
};

std::unique_ptr<id3_tag_list, void (*)(id3_tag_list*)> tags(const Bytes& bytes) {
    Memory m(bytes);
    // The memory source ends with this function, so the list must not refer back to it. The
    // deleter frees the whole list and is not run for a null result.
    return std::unique_ptr<id3_tag_list, void (*)(id3_tag_list*)>(mp_get_tag_list_from_source(m.source), mp_free_list);
}

// The text of a kind from the first tag of the list that has it, as the wrapper takes it.
std::string firstText(const id3_tag_list* list, int kind) {
    // The order of the list is the order of preference. A tag that lacks the kind, or whose
    // content does not parse, passes the question on to the next one.
    for (; list != nullptr; list = list->next) {
        id3_content* content = mp_get_content(list->tag, kind);
        if (content == nullptr) continue;
        id3_text_content* parsed = mp_parse_text(content);
        // The content is released before the parsed text is used, so the parsed text has to be a
        // copy of its own. Each object goes back through its own free function.
        mp_free_content(content);
        if (parsed == nullptr) continue;
        std::string result = owned(MplibWrapper::toUtf8(parsed->encoding, parsed->text, parsed->length, 1));
        mp_free_text_content(parsed);
        return result;
    }
    return "<none>";
}

int duration(const Bytes& bytes) {
    Memory m(bytes);
    mpeg_header* h = mp_get_first_mpeg_header_from_source(m.source, int64_t(bytes.size()));
    // -1 stands for no header found, while 0 is a valid stream shorter than one second.
    if (h == nullptr) return -1;
    int d = int(h->duration);
    mplib_xfree(h);
    return d;
}

class TaggedMp3s : public ::testing::Test {
protected:
    // The files are made once for the whole suite, as that runs external tools. The process id in
    // the folder's name keeps parallel runs apart.
    static void SetUpTestSuite() {
        s_folder = "/tmp/quolt-media-mp3s-" + std::to_string(getpid());
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MEDIA_PEERS) + "/make_tagged_mp3s.py", s_folder));
        std::ifstream in(s_folder + "/expected.tsv");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name, key, value;
            std::getline(fields, name, '\t');
            std::getline(fields, key, '\t');
            // Read up to the end of the line, so a value may itself contain tabs.
            std::getline(fields, value);
            s_expected[name][key] = value;
        }
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + s_folder + "'").c_str()); }
    void SetUp() override { zaz_fs_set_initialised(true); }
    void TearDown() override { zaz_fs_set_initialised(false); }

    static std::string s_folder;
    static std::map<std::string, std::map<std::string, std::string>> s_expected;
};

std::string TaggedMp3s::s_folder;
std::map<std::string, std::map<std::string, std::string>> TaggedMp3s::s_expected;

TEST_F(TaggedMp3s, TextsEqualMutagensAndDurationsFfprobes) {
    // Without this check an expectation file that was not read would leave the loop nothing to
    // compare.
    ASSERT_EQ(7u, s_expected.size());
    for (const auto& file : s_expected) {
        SCOPED_TRACE(file.first);
        std::string path = s_folder + "/" + file.first;
        MplibWrapper wrapper;
        wrapper.setAudioFile(path.c_str());
        auto want = [&](const char* key) {
            auto it = file.second.find(key);
            return it == file.second.end() ? std::string("<none>") : it->second;
        };
        EXPECT_EQ(want("title"), owned(wrapper.title(1)));
        EXPECT_EQ(want("artist"), owned(wrapper.artist(1)));
        EXPECT_EQ(want("album"), owned(wrapper.album(1)));
        EXPECT_EQ(want("genre"), owned(wrapper.genre(1)));
        EXPECT_EQ(want("year"), owned(wrapper.year(1)));
        double probed = std::stod(file.second.at("duration"));
        // The wrapper gives whole seconds and ffprobe fractions, so a file of 99.99 s read as 99
        // is still right. The tolerance of one second covers that cut.
        EXPECT_LE(std::fabs(double(wrapper.duration()) - probed), 1.0) << "ffprobe " << probed;
    }
}

TEST_F(TaggedMp3s, AMissingFileHasNoTagsAndNoDuration) {
    MplibWrapper wrapper;
    std::string path = s_folder + "/absent.mp3";
    wrapper.setAudioFile(path.c_str());
    EXPECT_EQ("<none>", owned(wrapper.title(1)));
    // The wrapper reports a missing file as a duration of 0, so its callers cannot tell it from a
    // very short one.
    EXPECT_EQ(0u, wrapper.duration());
    EXPECT_EQ(nullptr, mp_get_tag_list_from_file(""));
    EXPECT_EQ(nullptr, mp_get_tag_list_from_file(nullptr));
}

// ---- The format's rules ----

TEST(Id3Tags, VersionOneIsPreferredAndItsFieldsFollowTheirRules) {
    // The lambda is called on the spot to build the frames. The version 2 tag stands at the front,
    // the audio in the middle and the version 1 tag at the very end, where it is looked for.
    Bytes both = tag2(3, [] {
        Bytes f;
        frame(f, 3, "TIT2", text(0, "Version two title"));
        return f;
    }());
    Bytes audio = frames(4);
    both.insert(both.end(), audio.begin(), audio.end());
    // A zero in the 29th byte of the comment marks the 30th as a track number, here 7. That leaves
    // 28 bytes for the comment itself.
    std::string comment(28, 'c');
    comment += '\0';
    comment += '\7';
    Bytes v1 = tag1("Version one title", comment, 17);
    both.insert(both.end(), v1.begin(), v1.end());
    auto list = tags(both);
    ASSERT_NE(nullptr, list);
    // Both tags have a title, and the one at the end of the file wins, so it comes first in the
    // list.
    EXPECT_EQ("Version one title", firstText(list.get(), MP_TITLE));
    EXPECT_EQ("Rock", firstText(list.get(), MP_GENRE));
    EXPECT_EQ("7", firstText(list.get(), MP_TRACK));
    id3_content* content = mp_get_content(list->tag, MP_COMMENT);
    ASSERT_NE(nullptr, content);
    id3_comment_content* parsed = mp_parse_comment(content);
    ASSERT_NE(nullptr, parsed);
    EXPECT_EQ(std::string(28, 'c'), parsed->text);
    // Version 1 has no language and no description, so the parsed comment gets "XXX" and a null
    // pointer. Code that uses short_descr must expect the null.
    EXPECT_STREQ("XXX", parsed->language);
    EXPECT_EQ(nullptr, parsed->short_descr);
    mp_free_comment_content(parsed);
    mp_free_content(content);
}

TEST(Id3Tags, GenreByteNoneAndAbsentFields) {
    // A title of blanks counts as absent, and genre 255 means none. The empty comment has zeros in
    // its last two bytes, and a track of 0 is no track.
    Bytes v1 = tag1("   ", "", 255);
    auto list = tags(v1);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("<none>", firstText(list.get(), MP_GENRE));
    EXPECT_EQ("<none>", firstText(list.get(), MP_TITLE));
    EXPECT_EQ("<none>", firstText(list.get(), MP_TRACK));
    EXPECT_EQ("1990", firstText(list.get(), MP_YEAR));
}

TEST(Id3Tags, VersionTwoPointTwoGivesNoTexts) {
    Bytes f;
    append(f, "TT2");
    // Version 2.2 has names of three letters and sizes of three bytes. The size 6 covers the
    // encoding byte, which is the final 0 here, and the five letters of "Title".
    f.insert(f.end(), {0, 0, 6, 0});
    append(f, "Title");
    auto list = tags(tag2(2, f));
    ASSERT_NE(nullptr, list);
    // The tag is still listed, but with version -1, so a non-null list does not promise that any
    // text can be read.
    EXPECT_EQ(-1, list->tag->version);
    EXPECT_EQ("<none>", firstText(list.get(), MP_TITLE));
}

TEST(Id3Tags, TextEncodings) {
    struct Case {
        const char* what;
        Bytes data;
        std::string expected;
    };
    // The first two cases spell the same text, U+041F and "A", in either byte order. The expected
    // literals are split before the "A" because it is a hex digit and would otherwise be read as
    // part of the escape.
    const std::vector<Case> cases = {
        {"UTF-16 with FE FF is big-endian", {1, 0xFE, 0xFF, 0x04, 0x1F, 0x00, 0x41}, "\xD0\x9F" "A"},
        {"UTF-16 with FF FE is little-endian", {1, 0xFF, 0xFE, 0x1F, 0x04, 0x41, 0x00}, "\xD0\x9F" "A"},
        {"UTF-16 big-endian keeps its first character", {2, 0x00, 0x42, 0x00, 0x43}, "BC"},
        {"a final odd byte is dropped", {2, 0x00, 0x42, 0x00}, "B"},
        {"UTF-16 without a whole unit is empty", {1, 0xFE}, "<none>"},
        {"UTF-8 is copied", {3, 0xE6, 0x9D, 0xB1}, "\xE6\x9D\xB1"},
        {"ISO 8859-1 is mapped", {0, 'C', 'a', 'f', 0xE9}, "Caf\xC3\xA9"},
        {"text ends at its terminator", {0, 'a', 'b', 0, 'c'}, "ab"},
        {"an unknown encoding reads as 0", {9, 'x', 0xE9}, "x\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f;
        // Version 2.4 is used because encodings 2 and 3 are defined only there.
        frame(f, 4, "TIT2", c.data);
        auto list = tags(tag2(4, f));
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(c.expected, firstText(list.get(), MP_TITLE));
    }
}

TEST(Id3Tags, CommentAndPictureFrames) {
    // A comment frame holds the encoding, three letters of language, a description ended by a
    // zero, and then the text, which runs to the end of the frame.
    Bytes comment = {0};
    append(comment, "eng");
    append(comment, "desc");
    comment.push_back(0);
    append(comment, "the text");
    Bytes picture = {0};
    append(picture, "image/jpeg");
    picture.push_back(0);
    // Picture type 3 is the front cover. It stands between the MIME type's terminator and the
    // description.
    picture.push_back(3);
    append(picture, "cover");
    picture.push_back(0);
    picture.insert(picture.end(), {0xFF, 0xD8, 0xFF, 0xD9});
    Bytes f;
    frame(f, 3, "COMM", comment);
    frame(f, 3, "APIC", picture);
    auto list = tags(tag2(3, f));
    ASSERT_NE(nullptr, list);
    id3_content* c = mp_get_content(list->tag, MP_COMMENT);
    id3_comment_content* parsed = mp_parse_comment(c);
    ASSERT_NE(nullptr, parsed);
    EXPECT_STREQ("eng", parsed->language);
    EXPECT_STREQ("desc", parsed->short_descr);
    EXPECT_STREQ("the text", parsed->text);
    mp_free_comment_content(parsed);
    mp_free_content(c);
    c = mp_get_content(list->tag, MP_PICTURE);
    id3_image_content* image = mp_parse_image(c);
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ("image/jpeg", image->mime_type);
    EXPECT_EQ(3, image->picture_type);
    EXPECT_STREQ("cover", image->description);
    // Only the bytes after the description's terminator count as the image: FF D8 FF D9.
    EXPECT_EQ(4u, image->length);
    mp_free_image_content(image);
    mp_free_content(c);
}

TEST(Id3Tags, CompressedAndEncryptedFramesAreNotParsed) {
    Bytes f;
    frame(f, 4, "TIT2", text(0, "hidden"));
    // Index 9 is the last byte of the first frame's ten-byte header, the second flag byte, where
    // 0x08 means compressed in version 2.4.
    f[9] = 0x08;
    frame(f, 4, "TPE1", text(0, "hidden"));
    // The data of the second frame is 7 bytes, the encoding and "hidden", so the byte before it is
    // that frame's second flag byte. With 34 bytes in all this is index 26; 0x04 means encrypted.
    f[f.size() - 7 - 1] = 0x04;
    auto list = tags(tag2(4, f));
    ASSERT_NE(nullptr, list);
    id3_content* c = mp_get_content(list->tag, MP_TITLE);
    // The content is still handed out, and only parsing refuses it, with the reason in errno.
    ASSERT_NE(nullptr, c);
    // Cleared first, so the value checked below comes from this parse and not from an earlier
    // call.
    errno = 0;
    EXPECT_EQ(nullptr, mp_parse_text(c));
    EXPECT_EQ(MP_EFCOMPR, errno);
    mp_free_content(c);
    c = mp_get_content(list->tag, MP_ARTIST);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(nullptr, mp_parse_text(c));
    EXPECT_EQ(MP_EFENCR, errno);
    mp_free_content(c);
}

// ---- Broken tags ----

TEST(Id3Tags, AFrameMustFitInWhatIsLeftOfTheTag) {
    Bytes f;
    frame(f, 3, "TIT2", text(0, "kept"));
    // Claims 40 bytes where the tag has 16 left.
    frame(f, 3, "TPE1", text(0, "x"), 40);
    // Two data bytes and 14 of padding are the 16 bytes left after the second header. The frame
    // before the lying one is still kept.
    auto list = tags(tag2(3, f, 14));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("kept", firstText(list.get(), MP_TITLE));
    EXPECT_EQ("<none>", firstText(list.get(), MP_ARTIST));
}

TEST(Id3Tags, ATagLargerThanTheFileIsRefused) {
    Bytes f;
    frame(f, 3, "TIT2", text(0, "never read"));
    // The largest size the field can hold, 268,435,455, on a buffer of 31 bytes. The refusal has
    // to come from comparing with the real length and not from a failed read much later.
    Bytes t = tag2(3, f, 0, 0x0FFFFFFF);
    auto list = tags(t);
    EXPECT_EQ(nullptr, list);
}

TEST(Id3Tags, FieldsWithoutTerminatorEndInsideTheirFrame) {
    // A comment whose description runs to the frame's end, and a picture without MIME terminator.
    Bytes comment = {0};
    append(comment, "eng");
    append(comment, "no terminator");
    Bytes picture = {0};
    append(picture, "image/jpeg");
    Bytes f;
    frame(f, 3, "COMM", comment);
    frame(f, 3, "APIC", picture);
    frame(f, 3, "TIT2", text(0, "no terminator either"));
    // There is no padding, so its zeros cannot stand in for a missing terminator after the last
    // frame.
    auto list = tags(tag2(3, f, 0));
    ASSERT_NE(nullptr, list);
    id3_content* c = mp_get_content(list->tag, MP_COMMENT);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(nullptr, mp_parse_comment(c));
    mp_free_content(c);
    c = mp_get_content(list->tag, MP_PICTURE);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(nullptr, mp_parse_image(c));
    mp_free_content(c);
    // A text frame needs no terminator, since its length ends it, whereas the comment's
    // description and the picture's MIME type do.
    EXPECT_EQ("no terminator either", firstText(list.get(), MP_TITLE));
}

TEST(Id3Tags, ExtendedHeaderWithAWrongLengthGivesNoTag) {
    Bytes b;
    append(b, "ID3");
    b.insert(b.end(), {4, 0, 0x40});
    synchsafe(b, 32);
    synchsafe(b, 6);
    b.insert(b.end(), {1, 0x20, 4});  // CRC length 4 instead of 5
    // Ten header bytes and the declared 32 make 42, so the tag is complete and only the CRC length
    // can be the reason for the refusal.
    b.resize(42, 0);
    auto list = tags(b);
    EXPECT_EQ(nullptr, list);
}

// ---- MPEG audio headers ----

TEST(MpegHeaders, DurationByBitRateWithoutVbrHeader) {
    // 4,000,128 bytes: 4,000,000 of frames and a version 1 tag, at 128 kbit/s.
    Bytes b = frames(9593);
    // 9,593 frames of 417 bytes are 4,000,281, so this cuts the last frame short to reach a round
    // size.
    b.resize(4000000, 0);
    Bytes v1 = tag1("t", "", 0);
    b.insert(b.end(), v1.begin(), v1.end());
    ASSERT_EQ(4000128u, b.size());
    // 128 kbit/s is 16,000 bytes a second, and 4,000,000 / 16,000 is 250.
    EXPECT_EQ(250, duration(b));
}

TEST(MpegHeaders, XingAndVbriFrameCounts) {
    // The offset in at counts from the start of the frame: 4 header bytes and 32 of side
    // information give 36, and the two CRC bytes of a protected frame move it to 38.
    struct Case {
        const char* what;
        unsigned char second;
        size_t at;
        const char* magic;
        int expected;
    };
    // 44100 Hz x 1152 samples: 3828 frames last 99.99 s.
    const Case cases[] = {
        {"Xing 36 bytes after an unprotected frame", 0xFB, 36, "Xing", 99},
        {"Info 38 bytes after a protected frame", 0xFA, 38, "Info", 99},
        {"Xing at the wrong place is not seen", 0xFA, 36, "Xing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = frames(3, c.second);
        std::memcpy(&b[c.at], c.magic, 4);
        // The lowest flag bit says that a frame count follows. The count is big-endian in the four
        // bytes after the flags, and 3828 is 14 x 256 + 244, so its two low bytes are enough.
        b[c.at + 7] = 1;
        b[c.at + 10] = 3828 >> 8;
        b[c.at + 11] = 3828 & 0xFF;
        // 1251 bytes at 16 kB/s gives 0 s by size.
        EXPECT_EQ(c.expected, duration(b));
    }
    Bytes v = frames(3);
    std::memcpy(&v[36], "VBRI", 4);
    // VBRI has its frame count at a fixed place, bytes 14 to 17 after the magic, and no flag to
    // announce it.
    v[36 + 16] = 3828 >> 8;
    v[36 + 17] = 3828 & 0xFF;
    EXPECT_EQ(99, duration(v));
}

TEST(MpegHeaders, AnUnconfirmedSyncIsSearchedAgainFromTheNextByte) {
    // The bytes from FF on form a valid header for 160 kbit/s, whose frame would be 522 bytes
    // long. No header stands at that distance, so this sync must be dropped and the search must go
    // on inside it.
    Bytes b = {0x00, 0xFF, 0xFB, 0xA0, 0x00, 0x11};
    Bytes rest = frames(40);
    b.insert(b.end(), rest.begin(), rest.end());
    Memory m(b);
    mpeg_header* h = mp_get_first_mpeg_header_from_source(m.source, int64_t(b.size()));
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(1u, h->version);
    // Index 9 is 128 kbit/s, which shows that the header came from the real frames; the false one
    // has index 10.
    EXPECT_EQ(9u, h->bitrate);
    mplib_xfree(h);
}

TEST(MpegHeaders, ReservedValuesGiveNoHeaderInsteadOfADivisionByZero) {
    struct Case {
        const char* what;
        unsigned char b[4];
    };
    // 0x9C sets both frequency bits and 0xF9 clears both layer bits. In the last case 0xFD is
    // layer II and index 1 is 32 kbit/s, which that layer allows only for mono.
    const Case cases[] = {
        {"reserved frequency", {0xFF, 0xFB, 0x9C, 0x00}},
        {"reserved layer", {0xFF, 0xF9, 0x90, 0x00}},
        {"free format", {0xFF, 0xFB, 0x00, 0x00}},
        {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x00}},
        {"layer II stereo at a mono-only rate", {0xFF, 0xFD, 0x10, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mpeg_header h;
        EXPECT_FALSE(mp_decode_mpeg_header(c.b, &h));
        // A stream of nothing but such frames has no first header and no duration.
        Bytes b;
        // Each of the 50 copies is followed by another sync, so the search meets many candidates
        // and must reject every one by its values and still come to an end.
        for (int i = 0; i < 50; ++i) b.insert(b.end(), c.b, c.b + 4);
        EXPECT_EQ(-1, duration(b));
    }
    mpeg_header zero = {};
    // A header filled in by hand bypasses the decoder's checks, so both calculations have to catch
    // the reserved index themselves and return 0.
    zero.samplingfreq = 3;
    EXPECT_EQ(0, mp_calculate_frame_duration_ms(&zero));
    EXPECT_EQ(0, mp_calculate_frame_size(&zero));
}

TEST(MpegHeaders, TextsOfAHeader) {
    const unsigned char bytes[4] = {0xFF, 0xFB, 0x90, 0xC0};
    mpeg_header h;
    ASSERT_TRUE(mp_decode_mpeg_header(bytes, &h));
    EXPECT_STREQ("MPEG 1", mp_get_str_version(&h));
    EXPECT_STREQ("Layer III", mp_get_str_layer(&h));
    EXPECT_STREQ("44100 Hz", mp_get_str_samplingfreq(&h));
    EXPECT_STREQ("Mono", mp_get_str_mode(&h));
    // Unlike the other texts here, this one is handed over to the caller and goes back through
    // mplib_xfree.
    char* rate = mp_get_str_bitrate(&h);
    EXPECT_STREQ("128 kBit/s", rate);
    mplib_xfree(rate);
    EXPECT_EQ(417, mp_calculate_frame_size(&h));
    // 1152 samples at 44,100 Hz last 26.12 ms, cut to 26.
    EXPECT_EQ(26, mp_calculate_frame_duration_ms(&h));
    // 3 is the reserved frequency index, which must give a fixed text instead of a read past the
    // named rates.
    h.samplingfreq = 3;
    EXPECT_STREQ("undefined", mp_get_str_samplingfreq(&h));
}

TEST(MpegHeaders, UnofferedWritesReportFailure) {
    EXPECT_EQ(1, mp_write_to_file(nullptr, "x"));
    // Versions 2 and 3 have different failure codes, so callers should test for a value other than
    // 0 and not for 1.
    EXPECT_EQ(1, mp_del_tags_by_ver_from_fd(nullptr, 2));
    EXPECT_EQ(6, mp_del_tags_by_ver_from_fd(nullptr, 3));
    EXPECT_STREQ("Blues", mp_genre_name(0));
    EXPECT_STREQ("Trash Metal", mp_genre_name(144));
    EXPECT_STREQ("Synthpop", mp_genre_name(147));
    // Genre names run from 0 to 147. Past that the result is null, so it has to be tested before
    // it is used as a text.
    EXPECT_EQ(nullptr, mp_genre_name(148));
}

}  // namespace
