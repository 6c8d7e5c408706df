// The device-identity plug-in's identification against an https server of the tests (the test
// peer http_peer.py with a certificate of a test authority given to the downloads as their CA
// bundle): the server's answers are files named by the request paths.
#include "daved/PluginExports.h"
#include "platform/browser/engine/jsplugin.h"
#include "tests/plugins/FunctionObjectStandIn.h"
#include "porting/system/zaz_download.h"
#include "tests/porting/system/NetworkTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// SetUp appends this to the MAC text for the expected hash, and the tests write the same text into
// the provisioning file. Both uses must agree, or the plug-in asks for a file that the test never
// wrote.
const char kConstant[] = "0123456789abcdef0123456789abcdef";

std::string md5sum(const std::string& text) {
    // The text stands between single quotes in the shell command, so it must not hold a single
    // quote itself. printf '%s' adds no line end, which would change the digest.
    std::string command = "printf '%s' '" + text + "' | md5sum";
    FILE* pipe = popen(command.c_str(), "r");
    char line[128] = {0};
    if (pipe) {
        if (!std::fgets(line, sizeof line, pipe)) line[0] = '\0';
        pclose(pipe);
    }
    // md5sum prints 32 hex digits and then the input's name; only the digits are kept. If the
    // command could not be run or printed nothing, the result is empty.
    return std::string(line).substr(0, 32);
}

// A file that does not exist reads as empty text, which the tests rely on to see that no request
// was logged.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeviceIdPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        // QUOLT_ROOT has to be set in the environment before the fixture runs.
        root = getenv("QUOLT_ROOT");
        ASSERT_EQ(0, system(("mkdir -p " + root + "/www " + root + "/daved_dir " + root + "/temp").c_str()));
        std::string cert = root + "/ca.pem", key = root + "/key.pem";
        ASSERT_EQ(0, system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
                             "-keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1").c_str()));
        ASSERT_TRUE(server.start("http_peer.py", {"--root", root + "/www", "--log", root + "/requests.log", "--cert", cert, "--key", key}));
        // The bundle is a root-folder path.
        setenv("DAVED_DIR", (root + "/daved_dir").c_str(), 1);
        setenv("DAVED_TEMP", (root + "/temp").c_str(), 1);
        ZAZ_DownloadSetCABundle("/ca.pem");
        handle = dlopen(QUOLT_DEVICE_ID_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, handle) << dlerror();
        auto entry = reinterpret_cast<jsplugin_capabilities_function>(dlsym(handle, "jsplugin_capabilities"));
        callbacks.create_function = functionstandin::make;
        ASSERT_EQ(0, entry(&cap, &callbacks));
        EXPECT_STREQ("application/macid", cap->object_types[0]);
        jsplugin_gc_trace trace = nullptr;
        jsplugin_notify inserted = nullptr, removed = nullptr;
        ASSERT_EQ(JSP_OBJECT_OK, cap->handle_object(nullptr, &obj, 0, nullptr, &getter, &setter, &destructor, &trace, &inserted, &removed));
        const char* mac = getMacId();
        // A null MAC becomes empty text. Otherwise 17 characters are kept, the length of six hex
        // pairs with five separators, as in 00:11:22:33:44:55.
        macText = std::string(mac ? mac : "").substr(0, 17);
        hash = md5sum(macText + kConstant);
    }
    // The CA bundle and the two variables belong to the whole process, so they are put back for
    // the tests that follow.
    void TearDown() override {
        if (handle) dlclose(handle);
        ZAZ_DownloadSetCABundle(nullptr);
        unsetenv("DAVED_DIR");
        unsetenv("DAVED_TEMP");
    }
    void provision(const std::string& text, mode_t mode = 0600) {
        std::string path = root + "/daved_dir/provisioning";
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the mode changes. chmod is needed because the mode of a newly created file
        // depends on the umask, and an existing file keeps its old one.
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
    }
    std::string server_url() const { return "https://127.0.0.1:" + std::to_string(server.port()) + "/"; }
    // The request's query is itself the file name, for example "?cmd=init&device=...". Writing the
    // same request again replaces the earlier answer.
    void answer(const std::string& request, const std::string& text) { std::ofstream(root + "/www/" + request) << text; }
    // "identify": the call code and the text.
    int identify(std::string& text) {
        jsplugin_value value = {};
        // Reading the property has to come first: it makes the plug-in create its function object,
        // and only then does lastCall() hold the function for "identify".
        EXPECT_EQ(JSP_GET_VALUE_CACHE, getter(&obj, "identify", &value));
        jsplugin_value result = {};
        int code = functionstandin::lastCall()(&obj, &functionstandin::function(), 0, nullptr, &result);
        // The text is empty unless the call returned a string, so an identification answered with
        // "0" differs from a failed one.
        text = code == JSP_CALL_VALUE && result.type == JSP_TYPE_STRING ? result.u.string : "";
        return code;
    }
    std::string root;
    PeerProcess server;
    void* handle = nullptr;
    jsplugin_cap* cap = nullptr;
    jsplugin_callbacks callbacks = {};
    jsplugin_obj obj = {nullptr};
    jsplugin_getter getter = nullptr;
    jsplugin_setter setter = nullptr;
    jsplugin_destructor destructor = nullptr;
    // The hash is the MD5 of the MAC text followed by the constant. It is both the device
    // parameter of the requests and the answer of a successful identification.
    std::string macText, hash;
};

TEST_F(DeviceIdPlugin, theServersAnswerGivesTheDeviceHashOrZero) {
    provision(std::string("device-constant ") + kConstant + "\nidentity-server " + server_url() + "\n");
    struct Case {
        const char* keyLine;  // the server's first answer
        const char* key;      // the key the challenge carries
        const char* verdict;  // the server's second answer
        // The key ends at the line end, so "abc\r\n&x=1" gives "abc", and a missing line end does
        // no harm. Only the verdict "1" yields the hash; "0" and an empty verdict yield the text
        // "0", still as a successful call.
        bool known;
    } cases[] = {{"K3y9\n", "K3y9", "1", true}, {"K3y9", "K3y9", "0", false}, {"abc\r\n&x=1", "abc", "1", true}, {"abc", "abc", "", false}};
    for (const Case& c : cases) {
        answer("?cmd=init&device=" + hash, c.keyLine);
        // The verdict is stored under the checksum of hash and key together, so a plug-in that
        // computed another checksum would not find it. The last two cases share the key "abc"; the
        // second overwrites the first one's verdict.
        answer("?cmd=challenge&checksum=" + md5sum(hash + c.key) + "&key=" + c.key, c.verdict);
        std::string text;
        EXPECT_EQ(JSP_CALL_VALUE, identify(text)) << c.keyLine;
        EXPECT_EQ(c.known ? hash : "0", text) << c.keyLine;
    }
    // Guards the helper as well: without a working md5sum the expected hash would be empty.
    EXPECT_EQ(32u, hash.size());
    jsplugin_value value = {};
    EXPECT_EQ(JSP_GET_VALUE_CACHE, getter(&obj, "getMACID", &value));
    jsplugin_value mac = {};
    EXPECT_EQ(JSP_CALL_VALUE, functionstandin::lastCall()(&obj, &functionstandin::function(), 0, nullptr, &mac));
    EXPECT_EQ(macText, mac.u.string);
}

// A key line that is not 1 to 255 letters and digits ends the identification (code 5) before the
// challenge: the server sees one request.
TEST_F(DeviceIdPlugin, aKeyLineOfOtherCharactersEndsBeforeTheChallenge) {
    provision(std::string("device-constant ") + kConstant + "\nidentity-server " + server_url() + "\n");
    // The first line has "&x=1" before the line end, unlike the accepted key line of the test
    // above, and would add a parameter to the request. The others are empty, or contain a space or
    // a percent sign.
    const char* const lines[] = {"ab&x=1\n", "\n", "a b", "", "ab%0a"};
    for (const char* line : lines) {
        // The log is removed for each line so that it shows the requests of this round alone.
        std::remove((root + "/requests.log").c_str());
        answer("?cmd=init&device=" + hash, line);
        std::string text;
        EXPECT_EQ(JSP_CALL_FAILED_5, identify(text)) << line;
        std::string log = readAll(root + "/requests.log");
        // The first request must have been made; otherwise the failure could come from the
        // connection and not from the key line.
        EXPECT_NE(std::string::npos, log.find("cmd=init")) << line;
        EXPECT_EQ(std::string::npos, log.find("cmd=challenge")) << line << ": " << log;
    }
}

// Without a trusted provisioning file, or with a plain-HTTP server, there is no identification.
TEST_F(DeviceIdPlugin, noProvisioningNoIdentification) {
    // A valid key waits at the server, so a request made in spite of the provisioning would get
    // past the first answer and show in the log.
    answer("?cmd=init&device=" + hash, "K\n");
    struct Case {
        std::string text;
        mode_t mode;
    } cases[] = {
        {"", 0600},
        {std::string("device-constant ") + kConstant + "\nidentity-server " + server_url() + "\n", 0644},
        {std::string("device-constant ") + kConstant + "\nidentity-server http://127.0.0.1:" + std::to_string(server.port()) + "/\n", 0600},
        {std::string("device-constant 0123\nidentity-server ") + server_url() + "\n", 0600},
        {std::string("identity-server ") + server_url() + "\n", 0600},
    };
    // In turn: an empty file, a complete one that others may read (0644), a plain-HTTP server, a
    // constant of four characters, and no constant at all.
    for (const Case& c : cases) {
        std::remove((root + "/requests.log").c_str());
        provision(c.text, c.mode);
        std::string text;
        EXPECT_EQ(JSP_CALL_FAILED_5, identify(text)) << c.text;
        // The empty log shows that each refusal came before any request was sent.
        EXPECT_EQ("", readAll(root + "/requests.log")) << c.text;
    }
    // The last case is no file at all, which must end like a refused one.
    std::remove((root + "/daved_dir/provisioning").c_str());
    std::string text;
    EXPECT_EQ(JSP_CALL_FAILED_5, identify(text));
}

}  // namespace
