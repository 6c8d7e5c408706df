// The device-identity plug-in's "identify" against the python https server of the tests on
// 127.0.0.1 (a certificate of a test authority given to the downloads as their CA bundle): the
// plug-in's two requests, the key line checked and the challenge made, beside the floor, two
// ZAZ_Download transfers of the same two answers. The program exports the receiver's functions
// that the plug-in binds, as the receiver does.
#include "daved/PluginExports.h"
#include "platform/browser/engine/jsplugin.h"
#include "tests/plugins/FunctionObjectStandIn.h"
#include "porting/system/zaz_download.h"
#include "tests/porting/system/NetworkTestSupport.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Goes into the provisioning file and is also hashed into Bench::hash; both uses must see the same
// text, or the answer of identify no longer equals the expected hash.
const char kConstant[] = "0123456789abcdef0123456789abcdef";

std::string md5Hex(const std::string& text) {
    unsigned char digest[16];
    calculateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    char hex[33];
    // Each call writes two digits and a terminator that the next call overwrites; for i = 15 the
    // digits land in hex[30] and hex[31] and the last terminator in hex[32], hence 33 bytes.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

// The server, the provisioning and the plug-in's object, made once for the program.
struct Bench {
    std::string root;
    PeerProcess server;
    void* handle = nullptr;
    jsplugin_obj obj = {nullptr};
    jsplugin_getter getter = nullptr;
    std::string hash, key = "K3y9";
    // Set only by the last step of bench(), so an early return leaves it false; the benchmarks
    // test it before they use getter or obj.
    bool ready = false;
    std::string url(const std::string& request) const { return "https://127.0.0.1:" + std::to_string(server.port()) + "/" + request; }
};
Bench* g_bench = nullptr;

// Never returns null. A set-up that failed is kept as it is and not tried again, so every later
// benchmark is skipped too.
Bench* bench() {
    if (g_bench) return g_bench;
    g_bench = new Bench;
    char pattern[] = "/tmp/bench_plugin_identify.XXXXXX";
    if (!mkdtemp(pattern)) return g_bench;
    Bench& b = *g_bench;
    b.root = pattern;
    // Registered before the steps that can fail, so a half-made root folder is removed as well.
    // The server is stopped first because its log lies in that folder. atexit takes no captures,
    // hence the global.
    std::atexit([] {
        g_bench->server.stop();
        if (system(("rm -rf '" + g_bench->root + "'").c_str()) != 0) std::fprintf(stderr, "%s is left\n", g_bench->root.c_str());
    });
    setenv("QUOLT_ROOT", b.root.c_str(), 1);
    if (system(("mkdir -p " + b.root + "/www " + b.root + "/daved_dir " + b.root + "/temp").c_str()) != 0) return g_bench;
    std::string cert = b.root + "/ca.pem", key = b.root + "/key.pem";
    // The certificate is self-signed, so one file serves both as the server's certificate and as
    // the CA bundle. The address is in subjectAltName because the URLs name the host by IP.
    if (system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key +
                "' -out '" + cert + "' >/dev/null 2>&1")
                   .c_str()) != 0)
        return g_bench;
    if (!b.server.start("http_peer.py", {"--root", b.root + "/www", "--log", b.root + "/requests.log", "--cert", cert, "--key", key,
                                         "--lifetime", "600"}))
        return g_bench;
    setenv("DAVED_DIR", (b.root + "/daved_dir").c_str(), 1);
    setenv("DAVED_TEMP", (b.root + "/temp").c_str(), 1);
    ZAZ_DownloadSetCABundle("/ca.pem");
    // Needs the running server, since url("") contains its port. The temporary stream closes at
    // the end of the statement, so the file is complete before the plug-in is loaded.
    std::ofstream(b.root + "/daved_dir/provisioning") << "device-constant " << kConstant << "\nidentity-server " << b.url("") << "\n";
    chmod((b.root + "/daved_dir/provisioning").c_str(), 0600);
    const char* mac = getMacId();
    // 17 characters hold six hex pairs with five separators; anything longer is cut off. A null
    // MAC becomes an empty string, and the hash is then that of the constant alone.
    b.hash = md5Hex(std::string(mac ? mac : "").substr(0, 17) + kConstant);
    // The file is named after the request itself, question mark included, exactly as url() appends
    // it after the slash.
    std::ofstream(b.root + "/www/?cmd=init&device=" + b.hash) << b.key << "\n";
    std::ofstream(b.root + "/www/?cmd=challenge&checksum=" + md5Hex(b.hash + b.key) + "&key=" + b.key) << "1";
    // RTLD_NOW resolves the functions the plug-in needs at load, so a missing export fails here
    // and not within a timed call.
    b.handle = dlopen(QUOLT_DEVICE_ID_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!b.handle) return g_bench;
    auto entry = reinterpret_cast<jsplugin_capabilities_function>(dlsym(b.handle, "jsplugin_capabilities"));
    // Static, so that the pointer handed to the plug-in stays valid after this function returns.
    static jsplugin_callbacks callbacks = {};
    callbacks.create_function = functionstandin::make;
    jsplugin_cap* cap = nullptr;
    if (!entry || entry(&cap, &callbacks) != 0) return g_bench;
    jsplugin_setter setter = nullptr;
    jsplugin_destructor destructor = nullptr;
    jsplugin_gc_trace trace = nullptr;
    jsplugin_notify inserted = nullptr, removed = nullptr;
    b.ready = cap->handle_object(nullptr, &b.obj, 0, nullptr, &b.getter, &setter, &destructor, &trace, &inserted, &removed) == JSP_OBJECT_OK;
    return g_bench;
}

// "identify": the device's hash when the server knows it.
void IdentifyAgainstTheHttpsServer(benchmark::State& state) {
    Bench* b = bench();
    if (!b->ready) {
        state.SkipWithError("no server or no plug-in");
        return;
    }
    for (auto _ : state) {
        jsplugin_value function = {};
        // Looked up anew in each iteration, so the time covers the property lookup as well as the
        // call.
        b->getter(&b->obj, "identify", &function);
        jsplugin_value result = {};
        // The type is tested before the string is read, as u.string has a meaning only for a
        // string result.
        if (functionstandin::lastCall()(&b->obj, &functionstandin::function(), 0, nullptr, &result) != JSP_CALL_VALUE || result.type != JSP_TYPE_STRING ||
            b->hash != result.u.string) {
            state.SkipWithError("identify did not give the hash");
            return;
        }
    }
}

// The floor: the same two answers fetched with ZAZ_Download.
void TwoDownloadsOfTheSameAnswers(benchmark::State& state) {
    Bench* b = bench();
    if (!b->ready) {
        state.SkipWithError("no server or no plug-in");
        return;
    }
    // Built before the loop, so the MD5 of the checksum is not part of the floor's time.
    const std::string requests[] = {"?cmd=init&device=" + b->hash, "?cmd=challenge&checksum=" + md5Hex(b->hash + b->key) + "&key=" + b->key};
    for (auto _ : state) {
        for (const std::string& request : requests) {
            std::string file = b->root + "/temp/answer";
            ZAZ_DownloadRecord* record = ZAZ_DownloadInitialise(b->url(request).c_str(), file.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
            if (!record || !ZAZ_DownloadStart(record)) {
                state.SkipWithError("a download failed");
                return;
            }
        }
    }
}

}  // namespace

BENCHMARK(IdentifyAgainstTheHttpsServer)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(TwoDownloadsOfTheSameAnswers)->Unit(benchmark::kMillisecond)->Iterations(30);
