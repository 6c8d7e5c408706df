// The XML service-list file: files made by make_channel_table.py (and checked with xmllint) read
// by XMLServiceListFileParser, and the file manager's deliveries, versions, retries and messages.
#include "profile/ProfileImageBuilder.h"
#include "profile/nvds/FlashStreamStorage.h"
#include "profile/nvds/NVDSAdapter.h"
#include "slx/servicelist/AnyServiceListFileUpdateObserver.h"
#include "slx/servicelist/ServiceListFileManager.h"
#include "slx/servicelist/ServiceListFileMessage.h"
#include "slx/servicelist/XMLServiceListFileParser.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/profile/nvds/StoreFixture.h"
#include "utilities/MessageQueue.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// JSON for make_channel_table.py: an element [tag, {attributes}, text, [children]].
std::string quoted(const std::string& text) {
    // Puts the text in quotes and escapes quotes and backslashes, so a"b becomes "a\"b". Other
    // characters pass unchanged, so callers must not pass control characters, which JSON does not
    // allow inside a string.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
std::string element(const std::string& tag, std::initializer_list<std::pair<std::string, std::string>> attributes = {},
                    const char* text = nullptr, std::initializer_list<std::string> children = {}) {
    // Children are JSON already and go in unquoted, while tag, attributes and text are quoted
    // here. A null text becomes JSON null, which differs from an empty string. For example,
    // element("dvb:Name", {}, "Later") gives ["dvb:Name",{},"Later",[]].
    std::string out = "[" + quoted(tag) + ",{";
    bool first = true;
    for (const auto& a : attributes) {
        out += (first ? "" : ",") + quoted(a.first) + ":" + quoted(a.second);
        first = false;
    }
    out += "},";
    out += text != nullptr ? quoted(text) : "null";
    out += ",[";
    first = true;
    for (const std::string& c : children) {
        out += (first ? "" : ",") + c;
        first = false;
    }
    return out + "]]";
}
std::string service(std::initializer_list<std::string> elements) {
    // Joins finished elements into the JSON array for one service. Their order is kept and
    // matters, because which name the parser takes depends on the order of the elements.
    std::string out = "[";
    bool first = true;
    for (const std::string& e : elements) {
        out += (first ? "" : ",") + e;
        first = false;
    }
    return out + "]";
}

// Describes one file to generate. A null version stands for a missing Version attribute, broken
// asks for ill-formed XML, and services and extra hold JSON already made by service() and
// element().
struct FileDescription {
    const char* version = "1";
    std::string domain = "tv.example";
    std::vector<std::string> services;
    std::vector<std::string> extra;
    bool broken = false;

    std::string json() const {
        // With the defaults the result is
        // {"version":"1","domain":"tv.example","broken":false,"services":[],"extra":[]}.
        std::string out = "{\"version\":";
        out += version != nullptr ? quoted(version) : "null";
        out += ",\"domain\":" + quoted(domain) + ",\"broken\":" + (broken ? "true" : "false") + ",\"services\":[";
        for (size_t i = 0; i < services.size(); ++i) out += (i != 0 ? "," : "") + services[i];
        out += "],\"extra\":[";
        for (size_t i = 0; i < extra.size(); ++i) out += (i != 0 ? "," : "") + extra[i];
        return out + "]}";
    }
};

// Writes the file with the generator; a well-formed one is checked with xmllint.
void makeFile(const std::string& path, const FileDescription& d) {
    // The path goes into the shell command without quotes, so it has to be one plain word.
    std::string command = "/usr/bin/python3 " + std::string(QUOLT_FIXTURES_DIR) + "/../slx/servicelist/make_channel_table.py " + path;
    FILE* pipe = popen(command.c_str(), "w");
    // The ASSERT macros need a function that returns void. A fatal failure ends only this
    // function, and the calling test goes on.
    ASSERT_NE(nullptr, pipe);
    std::string json = d.json();
    fwrite(json.data(), 1, json.size(), pipe);
    // pclose waits for the generator to end and returns its status, so from here on the file is
    // complete, and a generator that failed is reported with the JSON it was given.
    ASSERT_EQ(0, pclose(pipe)) << json;
    std::string lint = "xmllint --noout " + path + " 2>/dev/null";
    // Both sides are reduced to 0 or 1, since xmllint reports different errors with different
    // codes. A file meant to be broken has to fail the check and any other has to pass it, which
    // also needs xmllint to be installed.
    EXPECT_EQ(d.broken ? 1 : 0, system(lint.c_str()) != 0 ? 1 : 0) << "xmllint on " << json;
}

std::string single(const char* network, std::initializer_list<std::pair<std::string, std::string>> tuner, const char* name,
                   int id) {
    std::string child = std::string(network) == "DVB-IP" || std::string(network) == "Other"
                            ? element("dvb:IPMulticastAddress", {{"Address", "239.1.1." + std::to_string(id)}, {"Port", "5000"}})
                            : element("dvb:TunerConfiguration", tuner);
    return service({element("dvb:ServiceLocation", {{"Network", network}}, nullptr, {child}),
                    element("dvb:TextualIdentifier", {{"ServiceName", name}}),
                    element("dvb:DVBTriplet", {{"OrigNetId", "8916"}, {"TSId", "4100"}, {"ServiceId", std::to_string(id)}})});
}

class ServiceListFileTest : public StoreFixture {
protected:
    void SetUp() override {
        // The base goes first because root, used right below, comes from it.
        StoreFixture::SetUp();
        root.makeFolder("/files");
        path = UString(root.at("/files/channelTable.xml").c_str());
    }
    void write(const FileDescription& d) { makeFile(path.charArray(), d); }
    // Without ok a failed parse goes unreported here, so such callers have to check the number of
    // records before they index into the result.
    VectorOfServiceListFileData parsed(const FileDescription& d, bool* ok = nullptr) {
        write(d);
        VectorOfServiceListFileData records;
        bool result = parser.parse(path, records);
        if (ok != nullptr) *ok = result;
        return records;
    }

    UString path;
    XMLServiceListFileParser parser;
    NVDSAdapter adapter;
};

TEST_F(ServiceListFileTest, ServicesOfEveryNetwork) {
    FileDescription d;
    d.services = {
        single("DVB-IP", {}, "IP one", 1),
        single("DVB-S", {{"Frequency", "11778"}, {"Polarisation", "H"}, {"SymbolRate", "27500"}, {"DiSEqC", "2"},
                         {"Satelite", "Astra 19.2E"}, {"Modulation", "8PSK"}, {"Band", "High"}}, "Sat", 2),
        single("DVB-T", {{"Frequency", "618000"}, {"Modulation", "64QAM"}}, "Terrestrial", 3),
        single("DVB-C", {{"Frequency", "338000"}, {"SymbolRate", "6900"}, {"Modulation", "256QAM"}, {"Polarisation", "V"}}, "Cable", 4),
        single("Analog", {{"Frequency", "471250"}, {"TVSystem", "BG"}}, "Analogue", 5),
        single("Other", {}, "Unknown network", 6),
    };
    bool ok = false;
    VectorOfServiceListFileData r = parsed(d, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(6u, r.size());
    // One row per service, in the order written. The unknown network reads as 64, like DVB-IP. The
    // modulation is 0 where there is no tuner element at all, but 12 for the analogue service,
    // whose tuner element lacks the Modulation attribute.
    struct Expect {
        int network;
        const char* name;
        int frequency;
        int modulation;
    } expect[] = {{64, "IP one", 0, 0}, {34, "Sat", 11778, 2}, {17, "Terrestrial", 618000, 7},
                  {4, "Cable", 338000, 9}, {8, "Analogue", 471250, 12}, {64, "Unknown network", 0, 0}};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(expect[i].network, r[i].networkType) << i;
        EXPECT_EQ(0, r[i].serviceName.compare(expect[i].name)) << i;
        EXPECT_EQ(expect[i].frequency, r[i].frequency) << i;
        EXPECT_EQ(expect[i].modulation, r[i].modulation) << i;
        EXPECT_EQ(0, r[i].domainName.compare("tv.example")) << i;
        EXPECT_EQ(static_cast<int>(i + 1), r[i].serviceId);
        EXPECT_EQ(8916, r[i].originalNetworkId);
        EXPECT_EQ(4100, r[i].transportStreamId);
    }
    EXPECT_EQ(0, r[0].ipAddress.compare("239.1.1.1"));
    EXPECT_EQ(5000, r[0].port);
    // The unknown network keeps its multicast address too, so reading the address does not depend
    // on the network being known.
    EXPECT_EQ(0, r[5].ipAddress.compare("239.1.1.6"));
    EXPECT_TRUE(r[1].polarisationHorizontal);
    EXPECT_FALSE(r[3].polarisationHorizontal);
    EXPECT_EQ(27500, r[1].symbolRate);
    EXPECT_EQ(2, r[1].diseqc);
    EXPECT_EQ(0, r[1].satellite.compare("Astra 19.2E"));
    EXPECT_EQ(0, r[1].band.compare("High"));
    EXPECT_EQ(1, r[4].tvSystem);
    EXPECT_EQ(6, r[2].tvSystem);  // absent: not one of the six
}

// The file's bytes are taken as they are, whatever it declares: a name in UTF-8 and one in a
// single-byte character set both come back unchanged (the latter does not make the file
// unreadable), entities are resolved, and a byte order mark is passed over.
TEST_F(ServiceListFileTest, NamesAreTheFilesBytes) {
    // The domain name holds a lone E9 byte, which is not valid UTF-8 although the header declares
    // UTF-8. In these literals a hex escape runs on for as long as hex digits follow, so the next
    // character must not be a digit or a letter from a to f.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ServiceDiscovery xmlns:dvb=\"urn:dvb:ipisdns:2006\">"
        "<dvb:BroadcastDiscovery DomainName=\"d\xE9mo\" Version=\"4\"><dvb:ServiceList>";
    // One name sits in an attribute and mixes UTF-8 bytes with entities; the other is the text of
    // an element and uses single-byte characters. Both ways of giving a name are thus covered.
    const std::string services =
        "<dvb:SingleService><dvb:TextualIdentifier ServiceName=\"T\xC3\xA9l\xC3\xA9 &amp; &#x20AC;\"/></dvb:SingleService>"
        "<dvb:SingleService><dvb:SI ServiceType=\"1\"><dvb:Name>Caf\xE9 \xBD</dvb:Name></dvb:SI></dvb:SingleService>";
    const std::string tail = "</dvb:ServiceList></dvb:BroadcastDiscovery></ServiceDiscovery>\n";
    for (const char* bom : {"", "\xEF\xBB\xBF"}) {
        // The bytes are written directly and not through makeFile, whose xmllint check would
        // reject them under a UTF-8 declaration.
        FILE* file = fopen(path.charArray(), "wb");
        ASSERT_NE(nullptr, file);
        std::string text = bom + head + services + tail;
        ASSERT_EQ(text.size(), fwrite(text.data(), 1, text.size(), file));
        fclose(file);
        VectorOfServiceListFileData records;
        ASSERT_TRUE(parser.parse(path, records)) << (*bom != 0 ? "with" : "without") << " a byte order mark";
        ASSERT_EQ(2u, records.size());
        // The reference to character 20AC comes back as the UTF-8 bytes E2 82 AC and the ampersand
        // entity as one ampersand, while the bytes C3 A9 are passed on as they stand.
        EXPECT_STREQ("T\xC3\xA9l\xC3\xA9 & \xE2\x82\xAC", records[0].serviceName.charArray());
        EXPECT_STREQ("Caf\xE9 \xBD", records[1].serviceName.charArray());
        EXPECT_STREQ("d\xE9mo", records[1].domainName.charArray());
        int version = 0;
        EXPECT_TRUE(parser.getFileVersion(path, version));
        EXPECT_EQ(4, version);
    }
}

namespace {

// The most the process has held in memory since the mark was last reset (kB); writing 5 to
// clear_refs resets it to what the process holds now.
long peakResidentKb(bool reset) {
    // The temporary stream is closed at the end of this statement, so the reset is written out
    // before the status is read below.
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // "VmHWM:" has six characters, so the number is looked for from index 6; stol skips the
        // blanks before it and stops at the unit after it. Without such a line the result is -1.
        if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Kept apart from the rest so that a DOCTYPE can go between the XML declaration and the root
// element, where XML requires it.
const char kHead[] = "<?xml version=\"1.0\"?>\n";
const char kDiscovery[] =
    "<ServiceDiscovery xmlns:dvb=\"urn:dvb:ipisdns:2006\"><dvb:BroadcastDiscovery DomainName=\"%s\" Version=\"3\">"
    "<dvb:ServiceList>%s</dvb:ServiceList></dvb:BroadcastDiscovery></ServiceDiscovery>\n";

std::string discovery(const std::string& domain, const std::string& services) {
    // sizeof counts the end of the string and also the two %s that the real texts replace, so the
    // buffer has four bytes to spare and snprintf does not cut the text.
    std::vector<char> text(sizeof kDiscovery + domain.size() + services.size());
    snprintf(text.data(), text.size(), kDiscovery, domain.c_str(), services.c_str());
    return text.data();
}

}  // namespace

// Files that would make the box spend memory far beyond their size are refused before that:
// entities that expand (to 50 MB here), a file over the size read, a domain name that every
// record would carry.
TEST_F(ServiceListFileTest, FilesThatWouldExpandAreRefused) {
    // a0 is 47 bytes long and each further entity repeats the one before it 16 times, so a5
    // expands to 47 * 16^5 = 49283072 bytes from about 500 bytes of declarations.
    std::string laughs = "<!DOCTYPE ServiceDiscovery [<!ENTITY a0 \"laugh laugh laugh laugh laugh laugh laugh laugh\">";
    for (int i = 1; i < 6; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 16; ++j) laughs += "&a" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>\n";
    std::string service = "<dvb:SingleService><dvb:TextualIdentifier ServiceName=\"&a5;\"/><dvb:SI><dvb:Name>&a5;</dvb:Name></dvb:SI>"
                          "</dvb:SingleService>";
    std::string many;
    // A thousand empty services multiply whatever each record carries: a domain name of 300 bytes
    // copied into each would take 300000 bytes.
    for (int i = 0; i < 1000; ++i) many += "<dvb:SingleService/>";
    std::string padding = "<!--" + std::string(XMLServiceListFileParser::MAX_FILE_BYTES, '-') + "-->";
    std::string fine = "<dvb:SingleService><dvb:TextualIdentifier ServiceName=\"S\"/></dvb:SingleService>";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"entities in names", kHead + laughs + discovery("tv.example", service)},
        {"an entity in the domain name", kHead + laughs + discovery("&a5;", many)},
        {"an entity declared and not used", kHead + std::string("<!DOCTYPE S [<!ENTITY e \"x\">]>") + discovery("tv.example", fine)},
        {"a file larger than read", kHead + padding + discovery("tv.example", fine)},
        {"a domain name of 300 bytes", kHead + discovery(std::string(300, 'd'), many)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* file = fopen(path.charArray(), "wb");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(c.text.size(), fwrite(c.text.data(), 1, c.text.size(), file));
        fclose(file);
        // Resetting the mark here leaves out the memory that building the test texts took, so the
        // difference measured below belongs to the parser calls.
        long before = peakResidentKb(true);
        VectorOfServiceListFileData records;
        EXPECT_FALSE(parser.parse(path, records));
        // A refusal has to leave no records behind, so that a caller cannot pick up part of a
        // list.
        EXPECT_TRUE(records.empty());
        int version = 0;
        // The case is recognised by its description, so the wording here and in the table has to
        // stay the same. For this case nothing is asserted about getFileVersion.
        if (std::string(c.what) != "a domain name of 300 bytes") {
            EXPECT_FALSE(parser.getFileVersion(path, version));
        }
        // The limit is 16 MB expressed in kB, about a third of what a single expansion of a5 would
        // take.
        EXPECT_LT(peakResidentKb(false) - before, 16 * 1024);
    }
}

// The domain name is one text that every record shares.
TEST_F(ServiceListFileTest, TheDomainNameIsKeptOnce) {
    std::string many;
    for (int i = 0; i < 50; ++i) many += "<dvb:SingleService/>";
    // 255 bytes are accepted while 300 are refused in the test above, so the longest name allowed
    // lies somewhere from 255 to 299.
    std::string text = kHead + discovery(std::string(255, 'd'), many);
    FILE* file = fopen(path.charArray(), "wb");
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(text.size(), fwrite(text.data(), 1, text.size(), file));
    fclose(file);
    VectorOfServiceListFileData records;
    ASSERT_TRUE(parser.parse(path, records));
    ASSERT_EQ(50u, records.size());
    EXPECT_EQ(255u, records[0].domainName.length());
    // Addresses are compared, not contents: equal copies would pass a comparison of the texts and
    // still take memory for each record.
    for (const ServiceListFileData& record : records) EXPECT_EQ(&records[0].domainName.text(), &record.domainName.text());
}

TEST_F(ServiceListFileTest, ValueMaps) {
    struct Case {
        const char* modulation;
        // Matching is case sensitive, so "qpsk" falls back to 12 just as an empty value does. That
        // is also the value of "16QAM", so 12 alone does not tell a known name from an unknown
        // one.
        int value;
    } modulations[] = {{"QPSK", 1}, {"8PSK", 2}, {"64QAM", 7}, {"256QAM", 9}, {"16_64QAM", 11}, {"16QAM", 12}, {"qpsk", 12}, {"", 12}};
    struct TvCase {
        const char* system;
        // A value that is none of the six names reads as 6, and so does an empty one.
        int value;
    } systems[] = {{"M", 0}, {"BG", 1}, {"I", 2}, {"DK", 3}, {"L", 4}, {"LP", 5}, {"PAL", 6}, {"", 6}};
    struct NetworkCase {
        const char* network;
        // Only exact names match: "DVB-T2" and "analog" both fall back to 64, the value of DVB-IP.
        int value;
    } networks[] = {{"DVB-IP", 64}, {"DVB-S", 34}, {"DVB-T", 17}, {"DVB-C", 4}, {"Analog", 8}, {"DVB-T2", 64}, {"analog", 64}};
    FileDescription d;
    for (const Case& c : modulations) {
        d.services.push_back(service({element("dvb:TunerConfiguration", {{"Modulation", c.modulation}})}));
    }
    for (const TvCase& c : systems) d.services.push_back(service({element("dvb:TunerConfiguration", {{"TVSystem", c.system}})}));
    for (const NetworkCase& c : networks) d.services.push_back(service({element("dvb:ServiceLocation", {{"Network", c.network}})}));
    VectorOfServiceListFileData r = parsed(d);
    // The three tables both write the file and check the result, so a new row in one of them also
    // needs its number in this sum raised.
    ASSERT_EQ(8u + 8u + 7u, r.size());
    // One index runs on through all three loops, as the records come back in file order:
    // modulations at 0 to 7, systems at 8 to 15, networks at 16 to 22.
    unsigned i = 0;
    for (const Case& c : modulations) EXPECT_EQ(c.value, r[i++].modulation) << c.modulation;
    for (const TvCase& c : systems) EXPECT_EQ(c.value, r[i++].tvSystem) << c.system;
    for (const NetworkCase& c : networks) EXPECT_EQ(c.value, r[i++].networkType) << c.network;
}

TEST_F(ServiceListFileTest, ElementsInOrderAndDefaults) {
    FileDescription d;
    d.services = {
        // A textual identifier after the SI's name replaces it; numbers that are no numbers read 0.
        service({element("dvb:SI", {{"ServiceType", "25"}, {"ServiceLocked", "1"}}, nullptr,
                         {element("dvb:Name", {{"Language", "eng"}}, "From SI"), element("dvb:ContentGenre", {}, "7")}),
                 element("dvb:TextualIdentifier", {{"ServiceName", "Textual"}}),
                 element("dvb:LogicalChannelNumber", {{"ChannelNumber", "101"}}),
                 element("dvb:DVBTriplet", {{"OrigNetId", "12a"}, {"TSId", "x"}}),
                 element("dvb:VideoAttributes", {}, nullptr, {element("tva:Coding", {{"href", "urn:x"}})}),
                 element("dvb:Unknown", {{"ServiceName", "ignored"}})}),
        // A name after the textual identifier does not replace it; no LCN here.
        service({element("dvb:TextualIdentifier", {{"ServiceName", "First"}}), element("dvb:Name", {}, "Second"),
                 element("dvb:SI", {{"ServiceLocked", "0"}}), element("dvb:ContentGenre", {}, "12")}),
        // A textual identifier without a name leaves the name to a later dvb:Name.
        service({element("dvb:TextualIdentifier"), element("dvb:Name", {}, "Later")}),
    };
    // An element that is not a service must not add a fourth record.
    d.extra = {element("dvb:Other", {}, "not a service")};
    VectorOfServiceListFileData r = parsed(d);
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ(0, r[0].serviceName.compare("Textual"));
    EXPECT_EQ(25, r[0].serviceType);
    EXPECT_TRUE(r[0].locked);
    // The genre stands inside dvb:SI in this service and directly in the service in the next one;
    // both places are read.
    EXPECT_EQ(7, r[0].contentGenre);
    EXPECT_EQ(101, r[0].logicalChannelNumber);
    EXPECT_EQ(12, r[0].originalNetworkId);  // leading digits
    EXPECT_EQ(0, r[0].transportStreamId);
    EXPECT_EQ(0, r[0].serviceId);  // no ServiceId attribute
    EXPECT_EQ(0, r[1].serviceName.compare("First"));
    EXPECT_FALSE(r[1].locked);
    EXPECT_EQ(12, r[1].contentGenre);
    EXPECT_EQ(0, r[1].logicalChannelNumber);
    EXPECT_EQ(0, r[2].serviceName.compare("Later"));
    EXPECT_EQ(0, r[2].networkType);  // no dvb:ServiceLocation
}

TEST_F(ServiceListFileTest, FilesThatGiveNothing) {
    struct Case {
        const char* what;
        FileDescription d;
        // The expected results of getFileVersion and parse are separate because the calls do not
        // depend on each other: a file without a version still gives its services, and one without
        // services still gives its version.
        bool version;
        bool parses;
    };
    std::vector<Case> cases(5);
    cases[0] = {"no Version attribute", FileDescription(), false, true};
    cases[0].d.version = nullptr;
    cases[0].d.services = {single("DVB-T", {}, "S", 1)};
    cases[1] = {"broken XML", FileDescription(), false, false};
    cases[1].d.services = {single("DVB-T", {}, "S", 1)};
    cases[1].d.broken = true;
    cases[2] = {"a list without services", FileDescription(), true, false};
    cases[3] = {"a version that is no number", FileDescription(), true, true};
    // A version that is present but not a number still makes getFileVersion succeed; the value it
    // gives is not checked here.
    cases[3].d.version = "beta";
    cases[3].d.services = {single("DVB-T", {}, "S", 1)};
    cases[4] = {"fine", FileDescription(), true, true};
    cases[4].d.services = {single("DVB-T", {}, "S", 1)};
    for (Case& c : cases) {
        write(c.d);
        int version = 77;
        EXPECT_EQ(c.version, parser.getFileVersion(path, version)) << c.what;
        VectorOfServiceListFileData records;
        EXPECT_EQ(c.parses, parser.parse(path, records)) << c.what;
    }
    int version = 0;
    EXPECT_FALSE(parser.getFileVersion(UString(root.at("/files/none.xml").c_str()), version));
    VectorOfServiceListFileData records;
    EXPECT_FALSE(parser.parse(UString(root.at("/files/none.xml").c_str()), records));
}

// What the manager delivers to its observers.
class RecordingObserver : public AnyServiceListFileUpdateObserver {
public:
    void serviceListFileUpdated(CountedPointerOfVectorOfServiceListFileData records) override {
        // Deliveries can come from the manager's polling thread while the test thread asks for the
        // count, so both sides take the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        deliveries.push_back(records);
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return deliveries.size();
    }
    std::string lastName() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The name is copied into the returned string while the lock is still held. No delivery
        // yet, or an empty last one, gives an empty string.
        return deliveries.empty() || deliveries.back()->empty() ? "" : (*deliveries.back())[0].serviceName.charArray();
    }
    // Reading this member directly bypasses the mutex, so tests may do so only while no polling
    // thread runs.
    std::vector<CountedPointerOfVectorOfServiceListFileData> deliveries;

private:
    std::mutex m_mutex;
};

// Adds what a ServiceListFileManager works with. The queue and the observer are members of the
// fixture, so they outlive the managers that the tests create as local objects.
class FileManagerTest : public ServiceListFileTest {
protected:
    void SetUp() override {
        ServiceListFileTest::SetUp();
        ASSERT_TRUE(queue.initialise(8));
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion, so a test that switched debugging off
        // cannot leave it off for the tests that follow.
        ZIDAD_DebugEnable();
        ServiceListFileTest::TearDown();
    }
    FileDescription file(const char* version, const char* name) {
        FileDescription d;
        d.version = version;
        d.services = {single("DVB-T", {{"Frequency", "618000"}}, name, 1)};
        return d;
    }
    std::unique_ptr<ServiceListFileManager> manager() {
        // Each call acts as a fresh start: a new manager on the same file and store, already
        // registered with the observer. The check is an EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        std::unique_ptr<ServiceListFileManager> m(new ServiceListFileManager(path, adapter, parser, queue));
        EXPECT_TRUE(m->initialise());
        m->registerForUpdates(&observer);
        return m;
    }
    // Table 16: its stream version and the four bytes of the last version.
    std::string table16() {
        FlashStreamStorage stream(adapter);
        // Failures come back as words, so a comparison with an expected version number shows which
        // step went wrong.
        if (!stream.initialise() || !stream.open(AnyStreamStorage::MODE_READING, 16, "25")) return "unreadable";
        unsigned char bytes[4];
        if (stream.atEndOfStream()) return "empty";
        if (stream.read(bytes, 4) != 4) return "short";
        // The lowest byte comes first: 0C 00 00 00 gives "12". The top byte is shifted as unsigned
        // because its high bit does not fit a positive int; the cast back makes four FF bytes read
        // as -1.
        return std::to_string(static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned>(bytes[3]) << 24));
    }

    MessageQueue queue;
    RecordingObserver observer;
};

TEST_F(FileManagerTest, VersionRules) {
    std::unique_ptr<ServiceListFileManager> m = manager();
    // manager() has registered this observer already. A second registration is refused, so a
    // delivery does not reach it twice.
    EXPECT_FALSE(m->registerForUpdates(&observer));
    write(file(nullptr, "No version"));
    m->check();
    EXPECT_EQ(0u, observer.count());

    write(file("5", "First"));
    m->check();
    ASSERT_EQ(1u, observer.count());
    EXPECT_EQ("First", observer.lastName());
    EXPECT_EQ(5, m->lastVersion());
    // The new version is in table 16 as soon as check has delivered, not only once the manager is
    // destroyed.
    EXPECT_EQ("5", table16());

    // The same version: not read again, whatever changed.
    write(file("5", "Renamed"));
    m->check();
    EXPECT_EQ(1u, observer.count());
    // Any other version, a lower one too, delivers the whole list.
    write(file("3", "Older"));
    m->check();
    ASSERT_EQ(2u, observer.count());
    EXPECT_EQ("Older", observer.lastName());
    EXPECT_EQ("3", table16());
    // Forced re-delivery of the unchanged file.
    m->check();
    EXPECT_EQ(2u, observer.count());
    // Makes the next check deliver although the file still has version 3, so the count goes from 2
    // to 3.
    m->forceUpdateByFakeVersion();
    m->check();
    EXPECT_EQ(3u, observer.count());

    // The records handed to the manager go to the observers as a delivery does.
    CountedPointerOfVectorOfServiceListFileData own(new VectorOfServiceListFileData);
    own->push_back(ServiceListFileData());
    EXPECT_TRUE(m->retrieveServiceListData(own));
    EXPECT_EQ(4u, observer.count());
    EXPECT_TRUE(observer.deliveries.back() == own);
    EXPECT_TRUE(m->deregisterFromUpdates(&observer));
    EXPECT_FALSE(m->deregisterFromUpdates(&observer));
}

// A broken file delivers nothing and changes nothing stored; it is tried again at every poll and
// delivered once mended.
TEST_F(FileManagerTest, ABrokenFileIsRetried) {
    ZIDAD_DebugDisable();
    std::unique_ptr<ServiceListFileManager> m = manager();
    write(file("4", "Good"));
    m->check();
    ASSERT_EQ(1u, observer.count());
    FileDescription broken = file("9", "Broken");
    broken.broken = true;
    write(broken);
    for (int poll = 0; poll < 3; ++poll) m->check();
    EXPECT_EQ(1u, observer.count());
    // Had a failed read stored version 9, the mended file, which has version 9 as well, would look
    // unchanged and not be delivered.
    EXPECT_EQ(4, m->lastVersion());
    EXPECT_EQ("4", table16());
    // The version of this file can be read but parse fails for lack of services. Like the broken
    // file, it must not use up version 9.
    FileDescription empty;
    empty.version = "9";
    write(empty);  // well formed, but no service
    m->check();
    EXPECT_EQ(1u, observer.count());
    write(file("9", "Mended"));
    m->check();
    EXPECT_EQ(2u, observer.count());
    EXPECT_EQ("Mended", observer.lastName());
}

// The last version survives a restart in table 16, unless SDNS support is enabled.
TEST_F(FileManagerTest, LastVersionAcrossRestarts) {
    write(file("12", "Kept"));
    {
        // The inner block destroys this manager before the power cycle, so the next one can know
        // the version only from the store.
        std::unique_ptr<ServiceListFileManager> m = manager();
        m->check();
        ASSERT_EQ(1u, observer.count());
    }
    ASSERT_TRUE(powerCycle());
    {
        std::unique_ptr<ServiceListFileManager> m = manager();
        // Read before the first check, so 12 can only come from table 16. The check then finds the
        // same version in the file and delivers nothing.
        EXPECT_EQ(12, m->lastVersion());
        m->check();
        EXPECT_EQ(1u, observer.count());
    }
    // With SDNS support every start delivers once, and table 16 is left alone.
    ProfileImageBuilder software("swprofile");
    software.setNumber("Config/SdnsSupport", "SdnsSupport", 1);
    AttachedProfiles profiles;
    ASSERT_TRUE(profiles.attach(software.build()));
    write(file("13", "With SDNS"));
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(powerCycle());
        std::unique_ptr<ServiceListFileManager> m = manager();
        // -1 means that no version is known, so version 13 counts as new at each start.
        EXPECT_EQ(-1, m->lastVersion());
        m->check();
        // The observer lives through all the starts and already has one delivery, so the first
        // start here brings it to 2 and the second to 3.
        EXPECT_EQ(2u + static_cast<unsigned>(start), observer.count());
        EXPECT_EQ("12", table16());
    }
}

TEST_F(FileManagerTest, PollingThread) {
    std::unique_ptr<ServiceListFileManager> m = manager();
    m->setPollInterval(20);
    // stop returns false when no thread is running, before the first start as well as after an
    // earlier stop.
    EXPECT_FALSE(m->stop());
    write(file("1", "Polled"));
    ASSERT_TRUE(m->start());
    // Starting a manager that already runs reports success too.
    EXPECT_TRUE(m->start());
    // Waits for at most 500 times 10 ms, five seconds, and goes on as soon as the delivery is
    // seen, so a slow machine has time and a fast one loses none.
    for (int wait = 0; wait < 500 && observer.count() == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(1u, observer.count());
    // The file is replaced while the thread polls. Should a poll read it incomplete, that counts
    // as a broken file and the next poll tries again, so the wait below still ends.
    write(file("2", "Next"));
    for (int wait = 0; wait < 500 && observer.count() < 2; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(2u, observer.count());
    EXPECT_TRUE(m->stop());
    EXPECT_FALSE(m->stop());
    ASSERT_TRUE(m->start());  // again after a stop; the destructor stops it
}

// The services the service finder built travel to the control task as messages 23: status 0
// and 1 per channel of a known network type, 2 at the end.
TEST_F(FileManagerTest, MessagesToTheControlTask) {
    std::unique_ptr<ServiceListFileManager> m = manager();
    struct Case {
        TransportStreamAddress address;
        bool forwarded;
    } cases[] = {
        {TransportStreamAddress(quolt::String("239.1.1.1"), 5000), true},
        {TransportStreamAddress(30), true},
        {TransportStreamAddress(30, static_cast<ZAZ_Network>(NETWORK_DVB_T2)), true},
        {TransportStreamAddress(11778000, true, 27500, 1, CODE_RATE_3_4, MODULATION_QPSK, static_cast<ZAZ_Network>(NETWORK_DVB_S)), true},
        {TransportStreamAddress(338000, 6900, 8000, MODULATION_QAM256), true},
        {TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT), true},
        {TransportStreamAddress(), false},
    };
    // Each turn takes out the messages it caused. The queue is set up for eight, and a full one
    // would make foundServices wait with nobody left to receive.
    for (const Case& c : cases) {
        CountedPointerOfSolvaneServices services(new ArrayOfService);
        services->push_back(Service());
        m->foundServices(0, c.address, services, UString("N"));
        // This call has to send nothing: a message from it would be taken for the first one of the
        // next case and fail there.
        m->foundNoServices(0, c.address);
        if (!c.forwarded) {
            // receive(0) does not wait and gives null when the queue is empty. Deleting the result
            // frees a message that should not have come; deleting null does nothing.
            AnyMessage* none = queue.receive(0);
            EXPECT_EQ(nullptr, none);
            delete none;
            continue;
        }
        // The receiver owns the message, and unique_ptr frees it even when an assertion ends the
        // test early.
        std::unique_ptr<AnyMessage> first(queue.receive(0));
        std::unique_ptr<AnyMessage> second(queue.receive(0));
        // The cast gives null for any other class of message, and the assertions stop the test
        // before its fields are read.
        ServiceListFileMessage* starting = dynamic_cast<ServiceListFileMessage*>(first.get());
        ServiceListFileMessage* filled = dynamic_cast<ServiceListFileMessage*>(second.get());
        ASSERT_NE(nullptr, starting);
        ASSERT_NE(nullptr, filled);
        EXPECT_EQ(23, starting->type());
        EXPECT_EQ(ServiceListFileMessage::CHANNEL_STARTING, starting->status());
        EXPECT_TRUE(starting->services().isNull());
        EXPECT_TRUE(starting->channelAddress() == c.address);
        EXPECT_EQ(ServiceListFileMessage::CHANNEL_SERVICES, filled->status());
        // The first message announces the channel with its address only; the second repeats the
        // address and brings the list that was passed to foundServices.
        EXPECT_TRUE(filled->services() == services);
        EXPECT_TRUE(filled->channelAddress() == c.address);
    }
    // All earlier messages have been taken out, so the next one has to be the end marker, which
    // carries neither a valid address nor services.
    m->findComplete();
    std::unique_ptr<AnyMessage> end(queue.receive(0));
    ServiceListFileMessage* complete = dynamic_cast<ServiceListFileMessage*>(end.get());
    ASSERT_NE(nullptr, complete);
    EXPECT_EQ(ServiceListFileMessage::COMPLETE, complete->status());
    EXPECT_FALSE(complete->channelAddress().isValid());
    EXPECT_TRUE(complete->services().isNull());
}

// With the control queue full, the service finder's thread waits until the control task takes a
// message: nothing is lost.
TEST_F(FileManagerTest, AFullQueueMakesTheFinderWait) {
    MessageQueue small;
    // There is room for one message, and the one sent below takes it, so the finder's very first
    // send has to wait.
    ASSERT_TRUE(small.initialise(1));
    ServiceListFileManager m(path, adapter, parser, small);
    ASSERT_TRUE(m.initialise());
    ASSERT_TRUE(small.send(new ServiceListFileMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(),
                                                       ServiceListFileMessage::COMPLETE),
                           false));
    std::atomic<bool> returned(false);
    // The finder sends three messages: statuses 0 and 1 from foundServices and 2 from
    // findComplete. With the one already queued that makes the four received below.
    std::thread finder([&] {
        m.foundServices(0, TransportStreamAddress(30), CountedPointerOfSolvaneServices(new ArrayOfService), UString("N"));
        m.findComplete();
        returned = true;
    });
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) {
        // Each receive makes room for one waiting send. The timeout only limits how long a lost
        // message would hold up the test.
        std::unique_ptr<AnyMessage> message(small.receive(10000));
        ASSERT_NE(nullptr, message) << "message " << i;
        // A static cast is enough because only messages of this class are put into this queue.
        statuses.push_back(static_cast<ServiceListFileMessage*>(message.get())->status());
    }
    finder.join();
    EXPECT_TRUE(returned);
    // The first 2 is the message queued beforehand; 0, 1, 2 are the finder's, in the order sent.
    EXPECT_EQ((std::vector<int>{2, 0, 1, 2}), statuses);
}

}  // namespace
