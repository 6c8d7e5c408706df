// The fuzz targets beside the SI readers: each takes one input, runs it through one reader of
// outside data as the receiver would meet it, and returns a value that depends on what was
// read. Each is a libFuzzer target of its own (fuzz_<name>, built with -DQUOLT_FUZZ=ON) and
// replays its committed seed corpus (corpus-<name>/) in the normal build.
#ifndef TESTS_FUZZ_FUZZTARGETS_H
#define TESTS_FUZZ_FUZZTARGETS_H

#include <cstddef>
#include <cstdint>

// A profile image attached as it is, then every Profile_ accessor of the accessor tables.
unsigned fuzzProfileImage(const uint8_t* data, size_t size);
// Two NVRAM blocks as found at start-up: the data store recovers them, then the rest of the input
// drives writes, reads, restarts and deletions.
unsigned fuzzDataStore(const uint8_t* data, size_t size);
// The boot loader's environment area: reads, then writes, of the variables named in it.
unsigned fuzzBootEnvironment(const uint8_t* data, size_t size);
// A headend text of the simulated broadcast.
unsigned fuzzHeadend(const uint8_t* data, size_t size);
// A name-value configuration file: parsed, looked up and changed.
unsigned fuzzNameValues(const uint8_t* data, size_t size);
// A URI text with every component asked for.
unsigned fuzzUri(const uint8_t* data, size_t size);
// Transport-stream packets on one PID, reassembled into sections as the demux does.
unsigned fuzzSectionReassembly(const uint8_t* data, size_t size);

// Transport-stream packets on the EIT and time PIDs as the broadcast clock reads and rewrites them.
unsigned fuzzClockedTables(const uint8_t* data, size_t size);

// A service-list file "channelTable.xml": its version, then its records.
unsigned fuzzServiceListFile(const uint8_t* data, size_t size);

// DSM-CC sections (records of a 2-byte PID, a 2-byte length and the section) through the object
// carousel's module assemblers, then every path of the tree they give.
unsigned fuzzDsmccSections(const uint8_t* data, size_t size);
// A carousel module's bytes, as they are and as zlib data, through the BIOP object lookup.
unsigned fuzzDsmccModule(const uint8_t* data, size_t size);
// A carousel module (the gateway its first message) whose tree is opened path by path with every
// request held open at once, failures among them, then read, dumped and closed.
unsigned fuzzDsmccOpenFiles(const uint8_t* data, size_t size);
// AIT sections (records of a 2-byte length and the section) into one sub-table, its applications
// read after each, and each as a PMT; one AIT section with every getter of every application.
unsigned fuzzAitSections(const uint8_t* data, size_t size);
unsigned fuzzAitApplications(const uint8_t* data, size_t size);
// An HLS playlist read as it is, then the input as the HTTP answers (status, headers, body) to a
// playlist open through the playback-IP library.
unsigned fuzzHlsPlaylist(const uint8_t* data, size_t size);
// What a phone application sends the virtual remote: key code, pointer records, discovery.
unsigned fuzzVirtualRemote(const uint8_t* data, size_t size);
// A test console line and the arguments of the "rt_" queries.
unsigned fuzzConsoleLine(const uint8_t* data, size_t size);
// An X-Modem receive of what a sender puts on the line.
unsigned fuzzXModem(const uint8_t* data, size_t size);
// The production protocol's MAC address commands and the HDCP key upload.
unsigned fuzzProductionCommands(const uint8_t* data, size_t size);
// The stored service, channel and network lists (tables 0, 204, 200), reminders (6), network
// change trackers (7), the clock record (3) and the tuner cache store.
unsigned fuzzStoredTables(const uint8_t* data, size_t size);
// The stored reminders (table 6) after a broadcast time: restored, asked every question and
// polled; what the manager writes, it reads back the same.
unsigned fuzzStoredReminders(const uint8_t* data, size_t size);
// The remote test server's line protocol: lines parsed and run by the command processor, each
// answered by whole lines and exactly one "ACK" or "NACK".
unsigned fuzzTestServerLines(const uint8_t* data, size_t size);
// The framing of the test queries' replies: numbers, texts and failures framed, then read back as
// the test tool reads them.
unsigned fuzzTestServerReplies(const uint8_t* data, size_t size);
// A recording's ".ifo" record and ".nav" navigation index.
unsigned fuzzDvrFiles(const uint8_t* data, size_t size);
unsigned fuzzBookingFiles(const uint8_t* data, size_t size);
// A media file through the media probe, and the simulated chip's PES, audio frame and video
// header readers.
unsigned fuzzMediaProbe(const uint8_t* data, size_t size);
// An MP3 file's ID3 tags (every content of every kind parsed) and its first MPEG audio frame
// header with the duration.
unsigned fuzzId3Tags(const uint8_t* data, size_t size);
// A JPEG picture decoded from memory into a small plane's buffers, then fitted, turned and zoomed.
unsigned fuzzJpegPictures(const uint8_t* data, size_t size);

// The root folder the targets that touch files work in: made once, named in QUOLT_ROOT.
const char* fuzzRootFolder();

// A download control file through its view: trailer, signatures, identity and every line.
unsigned fuzzDcfView(const uint8_t* data, size_t size);
// Lines after a download control file's first two, through its list readers.
unsigned fuzzDcfLists(const uint8_t* data, size_t size);

// Over-air update signalling: update notification table sections (with every answer of the
// table), SSU DSI sections (after any UNT sections of the input), SSU DII and UK DSI sections.
unsigned fuzzUnt(const uint8_t* data, size_t size);
unsigned fuzzSsuDsi(const uint8_t* data, size_t size);
unsigned fuzzSsuDii(const uint8_t* data, size_t size);
unsigned fuzzUkDsi(const uint8_t* data, size_t size);

// A client's query and a datagram on its socket through the DNS relay's question reader and reply
// check, then queries of a few clients recorded and freed in the relay's table.
unsigned fuzzDnsRelay(const uint8_t* data, size_t size);
// DVB subtitles: the first byte chooses the plane (720 x 576 or 1280 x 720 ARGB8888, 720 x 576
// CLUT8), the next two the composition and ancillary pages; the rest is PES data through the
// parser and the renderer into that plane, held in memory.
unsigned fuzzSubtitles(const uint8_t* data, size_t size);
// A picture or font file through the graphics factory of a 1280 x 720 screen (the first byte
// chooses): PNG, animated PNG, JPEG, "EF" bitmap font, FreeType face; every glyph asked for read.
unsigned fuzzGraphics(const uint8_t* data, size_t size);
// The recordings index "RECS.INF" (the input after its first byte, whose low bit puts a good CRC
// on every record): opened and validated, listed, every entry and its associated data read; and
// its first record as a backup's main record.
unsigned fuzzRecordingsIndex(const uint8_t* data, size_t size);
// An upgrade file on a USB stick, with or without its signature file, through the USB image
// loader's search and checks.
unsigned fuzzUsbImage(const uint8_t* data, size_t size);

// An MHEG-5 application or scene file through the decoders, as the engine opens it.
unsigned fuzzMhegDecode(const uint8_t* data, size_t size);
// MHEG content references, one a line, parsed and split into their parts (rules that must hold
// for every text checked), collapsed, and joined with the reference before as its context.
unsigned fuzzContentReferences(const uint8_t* data, size_t size);
// The interaction channel's authentication files: the bytes as a server list "auth.servers" and
// as a TLS certificate file "auth.tls.N" (rules of the parsed form checked).
unsigned fuzzMhegAuthFiles(const uint8_t* data, size_t size);
// One X.509 certificate through X509Engine::load, then its names, serial number and key.
unsigned fuzzX509(const uint8_t* data, size_t size);
// Hybrid mapping of content references, and the "pst://" store's start-up walk.
unsigned fuzzMhegFileReference(const uint8_t* data, size_t size);
unsigned fuzzMhegPstFile(const uint8_t* data, size_t size);
unsigned fuzzMhegXKeys(const uint8_t* data, size_t size);
// A FontAttributes string parsed (its fields in their ranges) and the UK character repertoire.
unsigned fuzzMhegFontAttributes(const uint8_t* data, size_t size);
// Hypertext markup converted (anchors inside the content and the converted text).
unsigned fuzzMhegHypertext(const uint8_t* data, size_t size);

// An external subtitle file through the SRT parser, and through the SUB parser, as the media
// framework reads one beside a film (the parser claims it, then every entry is read and a few
// seeks are made).
unsigned fuzzSrtFile(const uint8_t* data, size_t size);
unsigned fuzzSubFile(const uint8_t* data, size_t size);

#endif
