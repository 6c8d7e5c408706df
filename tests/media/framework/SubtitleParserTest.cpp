// The SRT and SUB parsers, against ffmpeg's srt, subviewer and subviewer1 demuxers (ffprobe's
// packet times) on files the tests make; the parser of a film's own text subtitle tracks on
// Matroska and MP4 files ffmpeg makes of such files.
#include "media/framework/ContainerSubtitleParser.h"
#include "media/framework/DataPathParseParams.h"
#include "media/framework/SrtParser.h"
#include "media/framework/SubParser.h"
#include "media/framework/TempAllocator.h"
#include "media/framework/TextSubtitlePacket.h"
#include "tests/media/framework/FrameworkTestSupport.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Media;
using frameworktest::MemorySource;

namespace {

// One subtitle as a parser delivered it. Both times are absolute milliseconds, so a test that
// compares with ffprobe, which reports a start and a duration, subtracts start from end first.
struct Cue {
    uint32_t start;
    uint32_t end;
    std::string text;
};

// Runs a clone of the prototype over the bytes until it returns no more packets, so one prototype
// serves many inputs in a test. The index picks the subtitle track, counted from 0. An empty
// result means either that no clone was made or that no entry had text.
std::vector<Cue> parseAll(AnyParser& prototype, const std::string& bytes, int index = 0) {
    std::vector<Cue> cues;
    MemorySource source(bytes);
    AnyParser* parser = prototype.clone(&source);
    if (parser == nullptr) return cues;
    DataPathParseParams params;
    params.initialise();
    params.setIndexForType(STREAM_SUBTITLE, index);
    TempAllocator arena;
    // The parser names the packet size it needs and the arena is made to match. This is the limit
    // that an overlong entry runs into.
    arena.init(parser->packetBufferSize());
    // The bound keeps a parser that never reports its end from hanging the test; it stops after
    // 100000 packets.
    for (int guard = 0; guard < 100000; ++guard) {
        AnyRawPacket* packet = parser->readPacket(&params, &arena);
        if (packet == nullptr) break;
        // Entries without text give empty packets, which are never queued.
        if (packet->size() > 0) {
            // The packet's decode time carries the moment the subtitle ends, not a time for
            // decoding. The text is copied with its explicit size, so the body needs no
            // terminating zero and the packet can be deleted straight afterwards.
            cues.push_back({packet->presentationTime(), packet->decodeTime(), std::string(reinterpret_cast<const char*>(packet->body()), packet->size())});
        }
        deleteRawPacket(packet);
    }
    // The clone reads from the local source, so it is deleted while that source still exists.
    delete parser;
    return cues;
}

// canParse takes a bare pointer without a length, so the buffer has PARSER_HEADER_SIZE bytes
// whatever the file's size: a longer file is cut, a shorter one filled up with zeros, and an empty
// one gives zeros only.
std::vector<uint8_t> headerOf(const std::string& bytes) {
    std::vector<uint8_t> header(PARSER_HEADER_SIZE, 0);
    std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), header.size()), header.begin());
    return header;
}

// Puts a carriage return before each line feed that lacks one. Looking at the last character
// written leaves existing pairs alone: "a\nb\r\n" becomes "a\r\nb\r\n", not "a\r\nb\r\r\n". The
// check for empty output covers a text that begins with a line feed.
std::string crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// The shell gives a status other than 0 when it can't find the program, and the tests then skip
// instead of failing. The redirections keep the version text out of the test output.
bool havePeer() { return std::system("ffprobe -version >/dev/null 2>&1") == 0; }

class SubtitleFiles : public ::testing::Test {
protected:
    // Depends on QUOLT_ROOT being set in the environment by the time a test asks for a name.
    std::string path(const std::string& name) { return std::string(getenv("QUOLT_ROOT")) + "/" + name; }
};

// Three cues, each with a different kind of markup: italics in a text of two lines, a position
// override in braces, and a font tag with an attribute. The first starts at 1500 and lasts 2500
// ms, the second at 5000 for 1250 ms, the third at 62030 for 970 ms.
const char kSource[] =
    "1\n00:00:01,500 --> 00:00:04,000\nHello <i>world</i>\nline two\n\n"
    "2\n00:00:05,000 --> 00:00:06,250\n{\\an8}At the top\n\n"
    "3\n00:01:02,030 --> 00:01:03,000\nA minute <font color=\"red\">later</font>\n\n";

// ffmpeg first rewrites the source, so the parser is tried on a file as that tool writes it.
// Expected times come from ffprobe on the same file, while the expected texts are spelled out here
// because the parser strips the markup.
TEST_F(SubtitleFiles, SrtWrittenByFfmpegWithLfAndCrLfGivesFfprobesCues) {
    if (!havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
    frameworktest::writeFile(path("in.srt"), kSource);
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -i '" + path("in.srt") + "' -f srt '" + path("lf.srt") + "'").c_str()));
    std::string lf = frameworktest::readFile(path("lf.srt"));
    ASSERT_FALSE(lf.empty());
    std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(path("lf.srt"));
    ASSERT_EQ(3u, probed.size());
    SrtParser srt;
    // The same entries three times: with LF, with CR LF, and with a UTF-8 byte order mark in
    // front, which must hide the first counter neither from the header check nor from the parser.
    for (const std::string& bytes : {lf, crlf(lf), "\xEF\xBB\xBF" + lf}) {
        EXPECT_TRUE(srt.canParse("srt", headerOf(bytes).data()));
        std::vector<Cue> cues = parseAll(srt, bytes);
        // The counts must agree before the loop, since it indexes both lists with one counter.
        ASSERT_EQ(probed.size(), cues.size());
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(probed[i].first, cues[i].start);
            EXPECT_EQ(probed[i].second, cues[i].end - cues[i].start);
        }
        EXPECT_EQ("At the top", cues[1].text);
        EXPECT_EQ("A minute later", cues[2].text);
    }
    // Two text lines arrive both, with the line break between them as the file has it.
    std::vector<Cue> cues = parseAll(srt, crlf(lf));
    EXPECT_EQ("Hello world\r\nline two", cues[0].text);
}

// A film's own subtitle tracks: the cues of the SRT file each was made of (ffprobe's times), the
// text without its markup, line breaks kept; the second track by its number; a film without
// subtitle tracks and a track number beyond them give nothing.
TEST_F(SubtitleFiles, AFilmsOwnTextTracksGiveTheCuesOfTheFilesTheyWereMadeOf) {
    if (!havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
    frameworktest::writeFile(path("in.srt"), kSource);
    frameworktest::writeFile(path("second.srt"), "1\n00:00:02,000 --> 00:00:03,500\nThe second track\n\n");
    const std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(path("in.srt"));
    ASSERT_EQ(3u, probed.size());
    // Input 0 is a generated picture and inputs 1 and 2 are the subtitle files; the order of the
    // maps makes second.srt the second subtitle track. The 70 seconds reach past the last cue,
    // which ends at 63 s. At 5 frames a second, "-g 5" puts a key frame at least once a second.
    const std::string film = "-f lavfi -i testsrc=duration=70:size=64x48:rate=5 -i '" + path("in.srt") + "' -i '" + path("second.srt") +
                             "' -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -g 5 ";
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y " + film + "-c:s srt '" + path("film.mkv") + "'").c_str()));
    // MP4 carries text subtitles as mov_text, so the same cues reach the parser in another packing
    // than in the Matroska film.
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y " + film + "-c:s mov_text '" + path("film.mp4") + "'").c_str()));
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -f lavfi -i testsrc=duration=1:size=64x48 -c:v libx264 '" + path("plain.mkv") + "'").c_str()));
    ContainerSubtitleParser container;
    for (const char* name : {"film.mkv", "film.mp4"}) {
        SCOPED_TRACE(name);
        const std::string bytes = frameworktest::readFile(path(name));
        // The MP4 film is offered under the name "mkv" as well and must still be claimed.
        EXPECT_TRUE(container.canParse("mkv", headerOf(bytes).data()));
        std::vector<Cue> cues = parseAll(container, bytes);
        ASSERT_EQ(probed.size(), cues.size());
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(probed[i].first, cues[i].start) << i;
            EXPECT_EQ(probed[i].second, cues[i].end - cues[i].start) << i;
        }
        EXPECT_EQ("Hello world\nline two", cues[0].text);
        EXPECT_EQ("At the top", cues[1].text);
        EXPECT_EQ("A minute later", cues[2].text);
        // Track numbers count subtitle tracks only: 1 is the second of them, although the film's
        // video stream comes before both. With two such tracks, 2 is the first number beyond the
        // end.
        cues = parseAll(container, bytes, 1);
        ASSERT_EQ(1u, cues.size());
        EXPECT_EQ("The second track", cues[0].text);
        EXPECT_EQ(2000u, cues[0].start);
        EXPECT_EQ(3500u, cues[0].end);
        EXPECT_TRUE(parseAll(container, bytes, 2).empty());
    }
    EXPECT_TRUE(parseAll(container, frameworktest::readFile(path("plain.mkv"))).empty());
    EXPECT_FALSE(container.canParse("srt", headerOf(kSource).data()));
}

// A line of a film whose end lies past the last time the clock holds (49 days and some hours in)
// ends there: its end never wraps round to before its start.
TEST_F(SubtitleFiles, AFilmsLineEndingPastTheClocksRangeEndsAtItsLastTime) {
    // The late cue starts at 1193 h 2 min, which is 4294920000 ms and 47296 ms short of 2^32. Its
    // end two minutes later would be 4295040000, which in 32 bits wraps to 72704, far before the
    // start. The expected end is one below NO_TIME, so it doesn't equal that marker either.
    if (!havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
    frameworktest::writeFile(path("late.srt"), "1\n00:00:01,000 --> 00:00:02,000\nearly\n\n"
                                               "2\n1193:02:00,000 --> 1193:04:00,000\nlate\n\n");
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -i '" + path("late.srt") + "' -c:s srt '" + path("late.mkv") + "'").c_str()));
    ContainerSubtitleParser container;
    const std::vector<Cue> cues = parseAll(container, frameworktest::readFile(path("late.mkv")));
    ASSERT_EQ(2u, cues.size());
    EXPECT_EQ(1000u, cues[0].start);
    EXPECT_EQ(2000u, cues[0].end);
    EXPECT_EQ("late", cues[1].text);
    EXPECT_EQ(4294920000u, cues[1].start);
    EXPECT_EQ(uint32_t(NO_TIME - 1), cues[1].end);
}

// With true, the input is an ASS event as Matroska stores it, and the text begins after the eighth
// comma; later commas belong to the text, as in "b, c". "\N" becomes a line feed and "\h" a space.
// Too few fields, an override that is never closed and a null pointer each give an empty text.
// With false, no fields are skipped and braces stay, but the line end at the back goes.
TEST(ContainerSubtitleParserTest, AssEventsGiveTheirTextWithoutOverrides) {
    EXPECT_EQ("Hello world\nline two", ContainerSubtitleParser::eventText("0,0,Default,,0,0,0,,{\\i1}Hello{\\i0} world\\Nline two", true));
    EXPECT_EQ("a b, c", ContainerSubtitleParser::eventText("3,0,Default,Name,0,0,0,Effect,a\\hb, c", true));
    EXPECT_EQ("", ContainerSubtitleParser::eventText("0,0,Default,,0,0,0,,{\\an8}", true));
    EXPECT_EQ("", ContainerSubtitleParser::eventText("0,0,Default", true));
    EXPECT_EQ("", ContainerSubtitleParser::eventText("0,0,Default,,0,0,0,,{unclosed", true));
    EXPECT_EQ("plain {kept}", ContainerSubtitleParser::eventText("plain {kept}\r\n", false));
    EXPECT_EQ("", ContainerSubtitleParser::eventText(nullptr, true));
}

TEST(SrtParserTest, EdgeCases) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Cue> cues;
    };
    // Each row names its rule, and the name is printed when the row fails. The time that does not
    // parse hides the third entry too, though that one is well formed: the parser does not look
    // for a later entry to resume at. In the last row 02:03:04,005 is 7200 + 180 + 4 seconds and 5
    // ms, so 7384005.
    const Case cases[] = {
        {"an entry with its counter and time but no text is skipped", crlf("1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nnext\n\n"),
         {{3000, 4000, "next"}}},
        {"tags in angle brackets and braces go with their contents, the words stay", "1\n00:00:01,000 --> 00:00:02,000\n<b>bold</b> and {y:i}italic{/y}\n\n",
         {{1000, 2000, "bold and italic"}}},
        {"a subtitle at time 0 is kept", "1\n00:00:00,000 --> 00:00:01,000\nfirst\n\n", {{0, 1000, "first"}}},
        {"a text that is only tags is skipped", "1\n00:00:01,000 --> 00:00:02,000\n<i></i>\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n",
         {{3000, 4000, "b"}}},
        {"the last entry may end without a blank line", "1\n00:00:01,000 --> 00:00:02,000\nend", {{1000, 2000, "end"}}},
        {"an entry whose time does not parse ends the stream there",
         "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\nnot a time\nb\n\n3\n00:00:05,000 --> 00:00:06,000\nc\n\n", {{1000, 2000, "a"}}},
        {"hours count", "7\n02:03:04,005 --> 02:03:05,000\nlate\n\n", {{7384005, 7385000, "late"}}},
    };
    SrtParser srt;
    for (const Case& c : cases) {
        std::vector<Cue> cues = parseAll(srt, c.file);
        ASSERT_EQ(c.cues.size(), cues.size()) << c.name;
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(c.cues[i].start, cues[i].start) << c.name;
            EXPECT_EQ(c.cues[i].end, cues[i].end) << c.name;
            EXPECT_EQ(c.cues[i].text, cues[i].text) << c.name;
        }
    }
}

// A claim needs a counter of digits, then a time line with milliseconds after commas, and that
// line must be complete: the same header without its last line end is refused. A byte order mark
// in front is allowed.
TEST(SrtParserTest, WhatTheHeaderCheckClaims) {
    struct Case {
        std::string header;
        bool claimed;
    };
    // The mark and the "12" after it are separate literals because a hex escape takes in all hex
    // digits that follow; written together, the escape would run on into the counter.
    const Case cases[] = {
        {"1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n", true},
        {"1\n00:00:01,000 --> 00:00:02,000\nx\n", true},
        {"\xEF\xBB\xBF" "12\n00:00:01,000 --> 00:00:02,000\nx\n", true},
        {"[INFORMATION]\r\n[TITLE]x\r\n", false},
        {"1\n00:00:01 --> 00:00:02\nx\n", false},
        {"x\n00:00:01,000 --> 00:00:02,000\n", false},
        {"1\n00:00:01,000 --> 00:00:02,000", false},
        {"", false},
    };
    SrtParser srt;
    for (const Case& c : cases) EXPECT_EQ(c.claimed, srt.canParse("srt", headerOf(c.header).data())) << c.header;
}

// The 20000 characters exceed the packet buffer. The stream ends at that entry instead of passing
// over it, so the well-formed third entry isn't delivered.
TEST(SrtParserTest, AnEntryLongerThanTheBufferEndsTheStreamWithoutOverrun) {
    std::string file = "1\n00:00:01,000 --> 00:00:02,000\nshort\n\n2\n00:00:03,000 --> 00:00:04,000\n" + std::string(20000, 'x') +
                       "\n\n3\n00:00:05,000 --> 00:00:06,000\nafter\n\n";
    SrtParser srt;
    std::vector<Cue> cues = parseAll(srt, file);
    ASSERT_EQ(1u, cues.size());
    EXPECT_EQ("short", cues[0].text);
    // Garbage without a single line end: nothing, and no fault.
    EXPECT_TRUE(parseAll(srt, std::string(50000, '\x01')).empty());
}

TEST(SrtParserTest, SeekingFindsTheFirstEntryAtOrAfterTheTarget) {
    std::string file = "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n3\n00:00:05,000 --> 00:00:06,000\nc\n\n";
    MemorySource source(file);
    SrtParser prototype;
    AnyParser* parser = prototype.clone(&source);
    DataPathParseParams params;
    params.initialise();
    params.setIndexForType(STREAM_SUBTITLE, 0);
    TempAllocator arena;
    arena.init(parser->packetBufferSize());
    struct Case {
        uint32_t target;
        uint32_t next;
    };
    // The targets jump back and forth, so each seek must work from wherever the last read left the
    // parser. A target equal to a start finds that entry, as 3000 does. 1500 lies inside the first
    // cue, yet gives 3000: only starts count, not cues still running.
    const Case cases[] = {{2500, 3000}, {100, 1000}, {5000, 5000}, {3000, 3000}, {1500, 3000}, {0, 1000}};
    for (const Case& c : cases) {
        ASSERT_TRUE(parser->seeker()->seekTimeOffset(c.target)) << c.target;
        AnyRawPacket* packet = parser->readPacket(&params, &arena);
        ASSERT_NE(nullptr, packet) << c.target;
        EXPECT_EQ(c.next, packet->presentationTime()) << c.target;
        deleteRawPacket(packet);
    }
    // The last entry starts at 5000, so nothing begins at or after 9000 and the seek reports
    // failure.
    EXPECT_FALSE(parser->seeker()->seekTimeOffset(9000));
    delete parser;
}

// SubViewer 2: a block of header tags, then entries with start and end on one line, the text and a
// blank line. The first entry has tags in braces and the third in angle brackets, and both kinds
// must go.
const char kSubViewer2[] =
    "[INFORMATION]\r\n[TITLE]Test\r\n[AUTHOR]Me\r\n[SOURCE]\r\n[PRG]\r\n[FILEPATH]\r\n[DELAY]0\r\n[CD TRACK]0\r\n[COMMENT]\r\n"
    "[END INFORMATION]\r\n[SUBTITLE]\r\n[COLF]&HFFFFFF,[STYLE]no,[SIZE]18,[FONT]Arial\r\n"
    "00:00:01.50,00:00:04.00\r\nHello {b}world{/b}\r\n\r\n"
    "00:00:05.00,00:00:06.25\r\nSecond\r\n\r\n"
    "00:01:00.10,00:01:02.00\r\nThird <i>one</i>\r\n\r\n";

// SubViewer 1: each time stands alone on its line, in whole seconds. A time with text opens a cue
// and the next time, with an empty text, closes it, so the four time lines make two cues.
const char kSubViewer1[] =
    "[TITLE]\r\nTest\r\n[AUTHOR]\r\nMe\r\n[SOURCE]\r\nx\r\n[PRG]\r\nx\r\n[FILEPATH]\r\nx\r\n[DELAY]\r\n0\r\n[CD TRACK]\r\n0\r\n"
    "[BEGIN]\r\n******\r\n[00:00:01]\r\nHello\r\n[00:00:04]\r\n\r\n[00:00:05]\r\nSecond\r\n[00:00:07]\r\n\r\n[end]\r\n";

// Blocks that show a text alternate with empty ones that only mark its end. The last part of a
// time is hundredths of a second: 00:00:02:50 is 2500 ms and 00:00:12:25 is 12250 ms.
const char kDvdWithEnds[] =
    "{HEAD\r\nDISCID=\r\nDVDTITLE=Test\r\nCODEPAGE=1250\r\nFORMAT=ASCII\r\nLANG=English\r\nTITLE=1\r\nORIGINAL=ORIGINAL\r\n"
    "AUTHOR=Me\r\nWEB=\r\nINFO=\r\nLICENSE=\r\n}\r\n"
    "{T 00:00:02:50\r\nFirst line\r\n}\r\n{T 00:00:04:00\r\n\r\n}\r\n"
    "{T 00:00:10:00\r\nSecond <b>line</b>\r\n}\r\n{T 00:00:12:25\r\n\r\n}\r\n";

// No header and no empty blocks, so the end of a text can come only from the block after it. The
// first text has two lines.
const char kDvdBlocks[] =
    "anything\r\n{T 00:00:01:00\r\nOne\r\nand two\r\n}\r\n{T 00:00:03:00\r\nThree\r\n}\r\n";

TEST_F(SubtitleFiles, SubViewerFilesGiveTheCuesOfFfmpegsDemuxers) {
    if (!havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* bytes;
        const char* format;
        SubParser::Variant variant;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {kSubViewer2, "subviewer", SubParser::SUBVIEWER_2, {"Hello world", "Second", "Third one"}},
        {kSubViewer1, "subviewer1", SubParser::SUBVIEWER_1, {"Hello", "Second"}},
    };
    for (const Case& c : cases) {
        std::string file = path(std::string(c.format) + ".sub");
        frameworktest::writeFile(file, c.bytes);
        // ffprobe is told which demuxer to use rather than left to detect the format.
        std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(file, c.format);
        ASSERT_EQ(c.texts.size(), probed.size()) << c.format;
        EXPECT_EQ(c.variant, SubParser::variantOf(reinterpret_cast<const uint8_t*>(c.bytes), static_cast<uint32_t>(std::strlen(c.bytes))));
        SrtParser srt;
        // The two parsers must not compete for a file: what the SUB parser takes, the SRT parser
        // has to refuse from the same header.
        EXPECT_FALSE(srt.canParse("sub", headerOf(c.bytes).data())) << c.format;
        SubParser sub;
        EXPECT_TRUE(sub.canParse("sub", headerOf(c.bytes).data()));
        std::vector<Cue> cues = parseAll(sub, c.bytes);
        ASSERT_EQ(probed.size(), cues.size()) << c.format;
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(probed[i].first, cues[i].start) << c.format << " " << i;
            EXPECT_EQ(probed[i].second, cues[i].end - cues[i].start) << c.format << " " << i;
            EXPECT_EQ(c.texts[i], cues[i].text) << c.format << " " << i;
        }
    }
}

TEST(SubParserTest, DvdSubtitleFilesWithAndWithoutEndBlocks) {
    // The array's size includes the terminating zero of the literal; taking 1 off leaves just the
    // file's bytes.
    EXPECT_EQ(SubParser::DVD_WITH_END, SubParser::variantOf(reinterpret_cast<const uint8_t*>(kDvdWithEnds), sizeof kDvdWithEnds - 1));
    SubParser sub;
    std::vector<Cue> cues = parseAll(sub, kDvdWithEnds);
    ASSERT_EQ(2u, cues.size());
    EXPECT_EQ(2500u, cues[0].start);
    EXPECT_EQ(4000u, cues[0].end);
    EXPECT_EQ("First line", cues[0].text);
    EXPECT_EQ(10000u, cues[1].start);
    EXPECT_EQ(12250u, cues[1].end);
    EXPECT_EQ("Second line", cues[1].text);
    // Blocks without end blocks: each lasts until the next begins.
    cues = parseAll(sub, kDvdBlocks);
    ASSERT_EQ(2u, cues.size());
    EXPECT_EQ(1000u, cues[0].start);
    EXPECT_EQ(3000u, cues[0].end);
    EXPECT_EQ("One\r\nand two", cues[0].text);
    // Only the start is checked here, as no block follows to give this one an end.
    EXPECT_EQ(3000u, cues[1].start);
}

// One misspelled tag is enough to leave a SubViewer 2 header undecided, and so is a DVD header
// with most of its lines missing. The replacement has the same length, so nothing else in the file
// moves.
TEST(SubParserTest, HeadersThatMissALineAreNotTakenForTheirVariant) {
    std::string broken = kSubViewer2;
    broken.replace(broken.find("[PRG]"), 5, "[PGR]");
    EXPECT_EQ(SubParser::UNDECIDED, SubParser::variantOf(reinterpret_cast<const uint8_t*>(broken.data()), static_cast<uint32_t>(broken.size())));
    std::string shortHead = "{HEAD\r\nDISCID=\r\n}\r\n";
    EXPECT_EQ(SubParser::UNDECIDED, SubParser::variantOf(reinterpret_cast<const uint8_t*>(shortHead.data()), static_cast<uint32_t>(shortHead.size())));
    // Such a file yields only entries that follow the block rules: none here, and no fault.
    SubParser sub;
    EXPECT_TRUE(parseAll(sub, broken).empty());
    // Closing braces without a block, and below a block that is never closed: both must come to an
    // end without a cue.
    EXPECT_TRUE(parseAll(sub, std::string(5000, '}')).empty());
    EXPECT_TRUE(parseAll(sub, "{T 00:00:01:00\r\n" + std::string(3000, 'x')).empty());
}

}  // namespace
