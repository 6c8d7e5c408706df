// The application view of an AIT sub-table: the entries and descriptors of made sections and of the
// two broadcast captures, walks over several sections, and broken lengths that must stay inside
// the section (ASan watches the exact-sized copies the sub-table keeps).
#include "ait_hub/AitSection.h"
#include "ait_hub/AitSubtable.h"
#include "ait_hub/ApplicationParser.h"
#include "tests/ait_hub/AitTestSections.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace aittest;

// Table gives this PID to both the address and each view it inserts, so the two agree by default.
const unsigned kParserPid = 0x1BBF;

// A UString may have no characters behind it, and building a std::string from a null pointer is
// undefined, so that case becomes empty text.
std::string str(const UString& s) { return std::string(s.charArray() ? s.charArray() : ""); }

struct Table {
    // The extension 1 differs from the type 0x0010 in the made sections, yet these tests expect
    // them to be stored, so insertion does not depend on the two matching.
    explicit Table(unsigned pid = kParserPid) : table(ait::SubtableAddress(pid, 0x74, 1)) {}
    // The bytes may be a temporary, as in most calls here: the view is needed only during insert,
    // and the sub-table keeps its own copy.
    bool add(const Bytes& bytes) {
        AitSection view(table.address().pid, bytes.data(), unsigned(bytes.size()));
        return table.insert(view);
    }
    AitSubtable table;
};

TEST(ApplicationParser, anEntryWithoutDescriptorsFindsNothingAndLeavesContainersAsTheyWere) {
    Table t;
    // The entry is just its 9-byte header with a loop length of 0, so each getter below has no
    // descriptor to find.
    ASSERT_TRUE(t.add(aitWithApplications(1, 0, 0, application(0x180, 0x65, ait::kAutostart, {}))));
    ASSERT_EQ(1u, t.table.applicationCount());
    ApplicationParser app = *t.table.begin();
    EXPECT_EQ(0x180u, app.organisationID());
    EXPECT_EQ(0x65u, app.applicationID());
    EXPECT_EQ(unsigned(ait::kAutostart), app.controlCode());
    bool bound = true;
    unsigned char visibility = 9, priority = 9, usage = 9;
    // The two labels put in beforehand must still be there at the end, which shows that a failed
    // lookup does not clear the container.
    VectorOfTransportProtocolLabel labels(2);
    EXPECT_FALSE(app.getApplicationInfo(bound, visibility, priority, labels));
    UString where("kept");
    unsigned int flags = 7;
    EXPECT_FALSE(app.getApplicationLocation(where));
    EXPECT_FALSE(app.getApplicationUsage(usage));
    EXPECT_FALSE(app.getApplicationIcon(flags, where));
    EXPECT_EQ("kept", str(where));
    // The containers start with different sizes because the getters return the size of the whole
    // container, not the number added: with nothing found, the answers are 1, 3, 1 and 2.
    VectorOfAppProfile profiles(1);
    VectorOfAppNameEntry names(3);
    VectorOfTransportProtocol protocols(1);
    VectorOfUrl boundaries(2);
    EXPECT_EQ(1u, app.getApplicationProfiles(profiles));
    EXPECT_EQ(3u, app.getApplicationNameEntries(names));
    EXPECT_EQ(1u, app.getTransportProtocols(protocols));
    EXPECT_EQ(2u, app.getApplicationBoundaries(boundaries));
    EXPECT_EQ(2u, labels.size());
}

TEST(ApplicationParser, descriptorsOfOneEntry) {
    // Each name is a three-letter language, a length and the text. The second has length 0 and
    // must still give an entry, with an empty name.
    Bytes names = descriptor(0x01, Bytes{'e', 'n', 'g', 3, 'N', 'e', 'w'} + Bytes{'d', 'e', 'u', 0});
    Bytes icons = descriptor(0x0B, Bytes{4, 'i', 'c', '/', 'x', 0x00, 0x21});
    // The strings are spread over two descriptors, two in the first and one in the second, so the
    // getter has to go on after its first match to reach 3.
    Bytes boundaries = descriptor(0x17, Bytes{2, 4, 'd', 'v', 'b', ':', 3, 'h', 't', 't'}) + descriptor(0x17, Bytes{1, 1, 'z'});
    // The flags byte comes out as 0xFF: 0x80 for service bound, 3 << 5 = 0x60 for visibility and
    // 0x1F for the remaining bits. The priority 5 and the labels 1 and 2 follow it.
    Bytes entry = application(0x180, 2, ait::kPresent,
                              applicationDescriptor(true, 3, 5, Bytes{1, 2}) + names +
                                  httpProtocol(2, "https://a.example/", {"home?x=1", ""}) + carouselProtocol(1, 0x65) +
                                  location("index.html") + descriptor(0x16, Bytes{1}) + icons + boundaries);
    Table t;
    ASSERT_TRUE(t.add(aitWithApplications(1, 0, 0, entry, httpProtocol(9, "http://common/"))));
    ApplicationParser app = *t.table.begin();

    bool bound = false;
    unsigned char visibility = 0, priority = 0, usage = 0;
    VectorOfTransportProtocolLabel labels;
    ASSERT_TRUE(app.getApplicationInfo(bound, visibility, priority, labels));
    EXPECT_TRUE(bound);
    EXPECT_EQ(3, visibility);
    EXPECT_EQ(5, priority);
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(2, labels[1].label);

    VectorOfAppProfile profiles;
    ASSERT_EQ(1u, app.getApplicationProfiles(profiles));
    EXPECT_EQ(0u, profiles[0].profile);
    EXPECT_EQ(1, profiles[0].micro);

    VectorOfAppNameEntry nameEntries;
    ASSERT_EQ(2u, app.getApplicationNameEntries(nameEntries));
    // The three letters are packed with the first one highest: 'e' 0x65, 'n' 0x6E, 'g' 0x67.
    EXPECT_EQ(0x656E67u, nameEntries[0].language);
    EXPECT_EQ("New", str(nameEntries[0].name));
    EXPECT_EQ("", str(nameEntries[1].name));

    // The section's common transport protocols come first.
    VectorOfTransportProtocol protocols;
    // One protocol comes from the common loop and two from the entry, which keep their order
    // there: HTTP, then carousel.
    ASSERT_EQ(3u, app.getTransportProtocols(protocols));
    EXPECT_EQ("http://common/", str(protocols[0].urlBase));
    EXPECT_EQ(3u, protocols[1].protocolId);
    EXPECT_EQ("https://a.example/", str(protocols[1].urlBase));
    // The second extension is empty but still counts, so an index into the list matches the order
    // in the descriptor.
    ASSERT_EQ(2u, protocols[1].urlExtensions.size());
    EXPECT_EQ("home?x=1", str(protocols[1].urlExtensions[0]));
    EXPECT_EQ(1u, protocols[2].protocolId);
    EXPECT_FALSE(protocols[2].remoteConnection);
    EXPECT_EQ(0x65u, protocols[2].componentTag);
    // No network id is present for a local carousel; 0x1FFFF does not fit in 16 bits and so cannot
    // be a transmitted value.
    EXPECT_EQ(0x1FFFFu, protocols[2].originalNetworkId);

    UString where;
    ASSERT_TRUE(app.getApplicationLocation(where));
    EXPECT_EQ("index.html", str(where));
    ASSERT_TRUE(app.getApplicationUsage(usage));
    EXPECT_EQ(1, usage);
    unsigned int flags = 0;
    UString locator;
    ASSERT_TRUE(app.getApplicationIcon(flags, locator));
    EXPECT_EQ("ic/x", str(locator));
    // The two bytes after the locator, 0x00 and 0x21, form one 16-bit number.
    EXPECT_EQ(0x21u, flags);
    VectorOfUrl bounds;
    ASSERT_EQ(3u, app.getApplicationBoundaries(bounds));
    EXPECT_EQ("dvb:", str(bounds[0]));
    EXPECT_EQ("htt", str(bounds[1]));
    EXPECT_EQ("z", str(bounds[2]));
}

TEST(ApplicationParser, transportProtocolSelectors) {
    struct Case {
        const char* what;
        Bytes body;
        // Fields the selector does not supply keep their none values: tag 511, network 0x1FFFF,
        // service 0. The full remote case fills them from 0x23 0x3A, 0x11 0x00 and 0x77, passing
        // over the two bytes 0x10 0x44.
        unsigned id, tag, onid, sid;
        // The remote flag is taken from the top bit of the fourth byte even when the ids after it
        // are cut off; those then stay at none, and the lone 0x23 is not used.
        bool remote;
        // A base length of 40 with two bytes left gives "ab": text is shortened to what is there
        // instead of being refused.
        const char* base;
        // A claimed count of 9 gives one extension when the bytes run out during the first, so the
        // count byte alone never decides how many are stored.
        size_t extensions;
    } cases[] = {
        {"carousel by tag", {0x00, 0x01, 1, 0x00, 0x65}, 1, 0x65, 0x1FFFF, 0, false, "", 0},
        {"remote carousel", {0x00, 0x01, 1, 0x80, 0x23, 0x3A, 0x10, 0x44, 0x11, 0x00, 0x77}, 1, 0x77, 0x233A, 0x1100, true, "", 0},
        {"remote carousel cut short", {0x00, 0x01, 1, 0x80, 0x23}, 1, 511, 0x1FFFF, 0, true, "", 0},
        {"HTTP without extensions", {0x00, 0x03, 2, 3, 'a', 'b', 'c', 0}, 3, 511, 0x1FFFF, 0, false, "abc", 0},
        {"HTTP base longer than the body", {0x00, 0x03, 2, 40, 'a', 'b'}, 3, 511, 0x1FFFF, 0, false, "ab", 0},
        {"HTTP extension count beyond the body", {0x00, 0x03, 2, 1, 'a', 9, 2, 'x'}, 3, 511, 0x1FFFF, 0, false, "a", 1},
        {"other protocol", {0x00, 0x04, 7, 1, 2, 3}, 4, 511, 0x1FFFF, 0, false, "", 0},
        {"empty body", {}, 0, 511, 0x1FFFF, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes heap = c.body;  // exact size on the heap
        VectorOfTransportProtocol out;
        EXPECT_TRUE(ApplicationParser::parseTransportProtocolDesc(ait::ByteArray(heap.data(), unsigned(heap.size())), out));
        // Every body adds exactly one record, even an empty or unknown one, so a caller must look
        // at protocolId before using the other fields.
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(c.id, out[0].protocolId);
        EXPECT_EQ(c.tag, out[0].componentTag);
        EXPECT_EQ(c.onid, out[0].originalNetworkId);
        EXPECT_EQ(c.sid, out[0].serviceId);
        EXPECT_EQ(c.remote, out[0].remoteConnection);
        EXPECT_EQ(c.base, str(out[0].urlBase));
        EXPECT_EQ(c.extensions, out[0].urlExtensions.size());
    }
}

TEST(ApplicationParser, profilesFillingTheDescriptorLeaveNoLabelsAndAShortDescriptorGivesNoInfo) {
    Table t;
    // The profile loop takes 5 of the 8 body bytes and its length byte one more; 0x9F and the
    // priority use up the rest, so the label list is empty but the information is valid.
    Bytes full = descriptor(0x00, Bytes{5, 0x00, 0x00, 1, 1, 1, 0x9F, 3});
    // The profile loop claims 10 bytes and only 5 follow, so flags and priority are missing. The
    // single whole profile can still be read, which is why the two getters disagree on this entry.
    Bytes cut = descriptor(0x00, Bytes{10, 0x00, 0x00, 1, 1, 1});
    ASSERT_TRUE(t.add(aitWithApplications(1, 0, 0, application(1, 1, 1, full) + application(1, 2, 1, cut))));
    ApplicationIterator it = t.table.begin();
    bool bound = false;
    unsigned char visibility = 0, priority = 0;
    VectorOfTransportProtocolLabel labels;
    EXPECT_TRUE((*it).getApplicationInfo(bound, visibility, priority, labels));
    EXPECT_TRUE(labels.empty());
    ++it;
    ASSERT_TRUE(it != t.table.end());
    EXPECT_FALSE((*it).getApplicationInfo(bound, visibility, priority, labels));
    VectorOfAppProfile profiles;
    EXPECT_EQ(1u, (*it).getApplicationProfiles(profiles));
}

TEST(ApplicationIterator, anEmptySubtableHasNoApplicationsAndAWalkCoversEverySection) {
    Table empty;
    // With no section stored, begin must already equal end, or a walk would dereference an
    // iterator with nothing behind it.
    EXPECT_TRUE(empty.table.begin() == empty.table.end());
    EXPECT_EQ(0u, empty.table.applicationCount());

    Table t;
    // Sections arrive as 2, 0, 1, but the walk goes by section number, giving 0x10 and 0x11 before
    // 0x30. Section 1 has no applications and must be stepped over without ending the walk.
    ASSERT_TRUE(t.add(aitWithApplications(3, 2, 2, application(1, 0x30, 1, {}))));
    ASSERT_TRUE(t.add(aitWithApplications(3, 0, 2, application(1, 0x10, 2, {}) + application(1, 0x11, 2, {}))));
    ASSERT_TRUE(t.add(aitWithApplications(3, 1, 2, Bytes())));
    std::vector<unsigned> ids;
    for (ApplicationIterator it = t.table.begin(); it != t.table.end(); ++it) ids.push_back((*it).applicationID());
    EXPECT_EQ((std::vector<unsigned>{0x10, 0x11, 0x30}), ids);
}

// Entries whose lengths point past their loop: each read stays inside the section.
TEST(ApplicationIterator, brokenLengthsAreCutAtTheLoopsEnd) {
    // The entry has 21 bytes: a 9-byte header, then a descriptor with 2 header bytes and the 10
    // characters of the path. In the section it lies at offsets 12 to 32.
    Bytes entry = application(0x180, 0x65, 1, location("index.html"));
    struct Case {
        const char* what;
        Bytes section;
        // An entry counts only if its 9-byte header is whole, so 5 bytes give 0. A common loop of
        // 3840 bytes leaves no room for the application loop, also 0; the other broken lengths are
        // cut and keep their entry.
        unsigned applications;
    } cases[] = {
        {"entry loop length past the end", [&] { Bytes s = aitWithApplications(1, 0, 0, entry); s[10 + 2 + 7] = 0xFF; return s; }(), 1},
        {"application loop length past the end", [&] { Bytes s = aitWithApplications(1, 0, 0, entry); s[10] = 0xFF; s[11] = 0xFF; return s; }(), 1},
        {"common loop past the end", [&] { Bytes s = aitWithApplications(1, 0, 0, entry); s[8] = 0xFF; return s; }(), 0},
        {"half an entry header", aitWithApplications(1, 0, 0, Bytes{0, 0, 1, 0x80, 0}), 0},
        {"descriptor length past the entry", [&] { Bytes s = aitWithApplications(1, 0, 0, entry); s[10 + 2 + 9 + 1] = 0xF0; return s; }(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        // Only inner lengths are broken; the section length still fits the bytes, so insertion
        // succeeds and the walk meets the damage.
        ASSERT_TRUE(t.add(c.section));
        EXPECT_EQ(c.applications, t.table.applicationCount());
        for (ApplicationIterator it = t.table.begin(); it != t.table.end(); ++it) {
            UString where;
            VectorOfTransportProtocol protocols;
            (*it).getApplicationLocation(where);
            (*it).getTransportProtocols(protocols);
            // The true path has 10 characters; a longer result would mean that bytes after the
            // entry were taken as text.
            EXPECT_LE(str(where).size(), 10u);
        }
    }
}

// The tag is compared only when protocol is 1, and the base only otherwise, so the unused one of
// the two may hold anything.
struct CaptureApp {
    unsigned org, app, code;
    const char* location;
    unsigned protocol, tag;
    const char* base;
};

void expectCapture(const char* file, unsigned pid, const std::vector<CaptureApp>& expected) {
    SCOPED_TRACE(file);
    std::vector<testsupport::TsSection> sections =
        testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file);
    Table t(pid);
    // The emptiness test has to come before s.bytes[0]. The result of add is ignored because a
    // broadcast repeats its sections and a repeat returns false.
    for (const testsupport::TsSection& s : sections)
        if (s.pid == pid && !s.bytes.empty() && s.bytes[0] == 0x74) t.add(s.bytes);
    ASSERT_TRUE(t.table.isComplete());
    EXPECT_EQ(1u, t.table.version());
    size_t i = 0;
    for (ApplicationIterator it = t.table.begin(); it != t.table.end(); ++it, ++i) {
        // This stops an unexpected extra application from indexing past the list. A failed ASSERT
        // leaves only this helper, so the calling test goes on.
        ASSERT_LT(i, expected.size());
        const CaptureApp& e = expected[i];
        ApplicationParser app = *it;
        EXPECT_EQ(e.org, app.organisationID());
        EXPECT_EQ(e.app, app.applicationID());
        EXPECT_EQ(e.code, app.controlCode());
        UString where;
        // The result is not checked because a missing location shows up as empty text in the
        // comparison that follows.
        app.getApplicationLocation(where);
        EXPECT_EQ(e.location, str(where));
        VectorOfTransportProtocol protocols;
        // At least one protocol is required before protocols[0] is read; only the first is
        // compared, so further ones are allowed.
        ASSERT_GE(app.getTransportProtocols(protocols), 1u);
        EXPECT_EQ(e.protocol, protocols[0].protocolId);
        if (e.protocol == 1) {
            EXPECT_EQ(e.tag, protocols[0].componentTag);
        } else {
            EXPECT_EQ(e.base, str(protocols[0].urlBase));
        }
    }
    // The loop alone would accept too few applications; comparing the count with the list catches
    // a walk that ends early.
    EXPECT_EQ(expected.size(), i);
}

TEST(ApplicationIterator, theBroadcastCapturesAits) {
    expectCapture("uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1BBF,
                  {{0x180, 0x0065, 1, "index.html", 1, 0x65, ""},
                   {0x180, 0x0002, 2, "home?broadcast=true", 3, 0, "https://www.live.bbctvapps.co.uk/tap/"}});
    std::vector<testsupport::TsSection> au =
        testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/au-dvbt-abcnews-hbbtv.ts");
    // This capture carries its AIT on another PID, and the address must use it because add builds
    // its views with the address's PID.
    Table t(0x157C);
    for (const testsupport::TsSection& s : au)
        if (s.pid == 0x157C && !s.bytes.empty() && s.bytes[0] == 0x74) t.add(s.bytes);
    ASSERT_TRUE(t.table.isComplete());
    std::vector<std::pair<unsigned, unsigned>> ids;
    for (ApplicationIterator it = t.table.begin(); it != t.table.end(); ++it)
        ids.push_back({(*it).organisationID(), (*it).applicationID()});
    // An empty list would make ids[0] invalid, so the test stops here. Only the first application
    // is compared, and the number of others is left open.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(std::make_pair(0x141u, 0x1000u), ids[0]);
    ApplicationParser first = *t.table.begin();
    EXPECT_EQ(unsigned(ait::kAutostart), first.controlCode());
    VectorOfTransportProtocol protocols;
    ASSERT_GE(first.getTransportProtocols(protocols), 1u);
    EXPECT_EQ("http://hbbtv.freeviewaustralia.tv/", str(protocols[0].urlBase));
    UString where;
    EXPECT_TRUE(first.getApplicationLocation(where));
    EXPECT_EQ("index.html?autostart=abc", str(where));
}

}  // namespace
