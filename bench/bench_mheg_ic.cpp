// The interaction channel's costs: the signature check of a 100 KiB file's hash (SHA-1 over the
// file, then an RSA-2048 PKCS#1 v1.5 check) through RSAEngine beside OpenSSL's EVP digest and
// verify of the same bytes alone (the floor); the authentication of a 100 KiB file by the file
// authenticator (its type-3 SHA-1, the hash file read again and its RSA-2048 signature checked,
// the certificate cached) beside EVP's digest of the file and verify of the hash file alone; and
// an HTTP file system open served from its cache beside a fresh fetch of the same file from the
// python web server on 127.0.0.1.
#include "crypto_src/RSAEngine.h"
#include "crypto_src/SHA1Hasher.h"
#include "crypto_src/SecureStorageArray.h"
#include "mheg/host/HttpMhegFilesystem.h"
#include "mheg/host/MhegFileAuthenticator.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "tests/mheg/host/MhegHostTestSupport.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Times signature checks, file authentication and HTTP opens, each with a pair of benchmarks over
// the same data. Three fixtures, SignedFile, AuthenticatedFile and Loopback, are built by the
// first call of their accessor, before the timed loop, and then shared by the pair. Key
// generation, signing, the Python tool and the start of the web peer therefore stay out of the
// figures. The OpenSSL benchmarks use the fixture's key directly, while RSAEngine and the
// authenticator get the same material in the form they take. The HTTP pair runs one function,
// openOnce, with two priorities.
struct SignedFile {
    SignedFile() {
        data.assign(100 * 1024, 0);
        // A fixed pattern taken modulo 256, so the bytes run 7, 138, 13 and so on and are the same
        // on every run; only the key is new each time.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + 7);
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_CTX_set_rsa_keygen_bits(context, 2048);
        // key is still null here, which makes OpenSSL allocate the key; the destructor frees it.
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
        size_t length = 0;
        EVP_MD_CTX* sign = EVP_MD_CTX_new();
        EVP_DigestSignInit(sign, nullptr, EVP_sha1(), nullptr, key);
        // With no output buffer this call only reports the size needed, 256 bytes for a 2048-bit
        // key; the second call signs and sets length to the bytes written.
        EVP_DigestSign(sign, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        std::string bytes(length, '\0');
        EVP_DigestSign(sign, reinterpret_cast<unsigned char*>(&bytes[0]), &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
        EVP_MD_CTX_free(sign);
        signature.assign(bytes.data(), unsigned(length));
        BIGNUM* n = nullptr;
        BIGNUM* e = nullptr;
        EVP_PKEY_get_bn_param(key, "n", &n);
        EVP_PKEY_get_bn_param(key, "e", &e);
        // BN_num_bytes gives the size without leading zeros and BN_bn2bin writes big-endian, so
        // the modulus takes 256 bytes and the usual exponent 65537 takes three, 01 00 01.
        std::string nb(BN_num_bytes(n), '\0'), eb(BN_num_bytes(e), '\0');
        BN_bn2bin(n, reinterpret_cast<unsigned char*>(&nb[0]));
        BN_bn2bin(e, reinterpret_cast<unsigned char*>(&eb[0]));
        modulus.assign(nb.data(), unsigned(nb.size()));
        exponent.assign(eb.data(), unsigned(eb.size()));
        BN_free(n);
        BN_free(e);
    }
    ~SignedFile() { EVP_PKEY_free(key); }
    std::string data;
    EVP_PKEY* key = nullptr;
    SecureStorageArrayRazidud_uint8 modulus, exponent, signature;
};

SignedFile& signedFile() {
    static SignedFile file;
    return file;
}

void BM_RsaEngineVerify100KiB(benchmark::State& state) {
    SignedFile& f = signedFile();
    // Made once, so its construction is not in the figure, whereas the EVP benchmark creates and
    // frees a context on each pass.
    RSAEngine engine;
    for (auto _ : state) {
        bool ok = engine.verify(f.modulus, f.exponent, f.data.data(), unsigned(f.data.size()), f.signature, RSAEngine::PKCS1_SHA1);
        if (!ok) state.SkipWithError("refused");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_RsaEngineVerify100KiB)->Unit(benchmark::kMicrosecond);

void BM_OpensslEvpVerify100KiB(benchmark::State& state) {
    SignedFile& f = signedFile();
    for (auto _ : state) {
        EVP_MD_CTX* verify = EVP_MD_CTX_new();
        EVP_DigestVerifyInit(verify, nullptr, EVP_sha1(), nullptr, f.key);
        int ok = EVP_DigestVerify(verify, f.signature.data(), f.signature.length(), reinterpret_cast<const unsigned char*>(f.data.data()),
                                  f.data.size());
        EVP_MD_CTX_free(verify);
        // 1 is the one result that means a match; a bad signature gives 0 and other errors may
        // give a negative value, which a plain truth test would take as success.
        if (ok != 1) state.SkipWithError("refused");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_OpensslEvpVerify100KiB)->Unit(benchmark::kMicrosecond);

// A 100 KiB file listed with a type-3 digest in a hash file signed by a key of the test CA
// (tests/mheg/host/peers/mheg_auth_files.py), served by in-memory file systems.
struct AuthenticatedFile {
    AuthenticatedFile() {
        char made[] = "/tmp/quolt-bench-auth-XXXXXX";
        if (mkdtemp(made) == nullptr) return;
        folder = made;
        content.assign(100 * 1024, 0);
        for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 37 + 3);
        write("file.bin", content);
        std::string tool = "/usr/bin/python3 " + std::string(QUOLT_TEST_PEERS) + "/mheg_auth_files.py ";
        // The order matters: the hash step reads file.bin, written above, and the signature step
        // needs both the keys and the finished auth.hash. The && stops at the first tool that
        // fails and leaves ready false.
        ready = system((tool + "keys '" + folder + "' >/dev/null").c_str()) == 0 &&
                system((tool + "hash '" + folder + "/auth.hash' '3:file.bin:" + folder + "/file.bin'").c_str()) == 0 &&
                system((tool + "sig '" + folder + "/auth.sig.1' '" + folder + "/auth.hash' '" + folder + "/signer.key' '" + folder +
                        "/signer.der'").c_str()) == 0;
        hash = read("auth.hash");
        // The hash file and its signature sit in the folder of the address that is authenticated
        // later, and the certificate goes into the carousel. file.bin itself is put in neither
        // file system, since the benchmark passes its bytes to authenticate().
        files.put("http://bench.example/apps/auth.hash", hash);
        files.put("http://bench.example/apps/auth.sig.1", read("auth.sig.1"));
        carousel.put("DSM://auth.cert.1", read("signer.cert"));
        ready = ready && authenticator.initialise();
        FILE* pem = fopen((folder + "/signer.key").c_str(), "r");
        if (pem != nullptr) {
            // The private key also holds the public half, so the same object signs the hash file
            // here and verifies it in the EVP benchmark.
            key = PEM_read_PrivateKey(pem, nullptr, nullptr, nullptr);
            fclose(pem);
        }
        ready = ready && key != nullptr;
        if (ready) {
            size_t length = 0;
            EVP_MD_CTX* sign = EVP_MD_CTX_new();
            EVP_DigestSignInit(sign, nullptr, EVP_sha1(), nullptr, key);
            EVP_DigestSign(sign, nullptr, &length, reinterpret_cast<const unsigned char*>(hash.data()), hash.size());
            signature.assign(length, '\0');
            EVP_DigestSign(sign, reinterpret_cast<unsigned char*>(&signature[0]), &length, reinterpret_cast<const unsigned char*>(hash.data()),
                           hash.size());
            EVP_MD_CTX_free(sign);
        }
    }
    ~AuthenticatedFile() {
        EVP_PKEY_free(key);
        if (!folder.empty()) (void)system(("rm -rf '" + folder + "'").c_str());
    }
    void write(const std::string& name, const std::string& bytes) {
        FILE* out = fopen((folder + "/" + name).c_str(), "wb");
        if (out == nullptr) return;
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
    std::string read(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string folder, content, hash, signature;
    MemoryMhegFilesystem files, carousel;
    // Declared after files and carousel because members are built in order and it is given both.
    MhegFileAuthenticator authenticator{nullptr, files, carousel};
    EVP_PKEY* key = nullptr;
    bool ready = false;
};

AuthenticatedFile& authenticatedFile() {
    static AuthenticatedFile file;
    return file;
}

void BM_AuthenticateFile100KiB(benchmark::State& state) {
    AuthenticatedFile& f = authenticatedFile();
    if (!f.ready) {
        state.SkipWithError("no security files");
        return;
    }
    FileReference reference("http://bench.example/apps/file.bin");
    MhegAuthBytes data(reinterpret_cast<const unsigned char*>(f.content.data()), unsigned(f.content.size()));
    for (auto _ : state) {
        // A recheck: the hash file is read again and its signature checked; the certificate's
        // object stays.
        int result = f.authenticator.authenticate(reference, data, true);
        if (result != MhegFileAuthenticator::DigestMatched) state.SkipWithError("not authentic");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_AuthenticateFile100KiB)->Unit(benchmark::kMicrosecond);

void BM_OpensslEvpDigestAndVerifyAlone(benchmark::State& state) {
    AuthenticatedFile& f = authenticatedFile();
    if (!f.ready) {
        state.SkipWithError("no security files");
        return;
    }
    // Two 32-bit words, 1 and the length 102400, are hashed ahead of the content, so the digest
    // runs over 102408 bytes.
    uint32_t prefix[2] = {quoltHtonl(1), quoltHtonl(unsigned(f.content.size()))};
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestInit_ex(md, EVP_sha1(), nullptr);
        EVP_DigestUpdate(md, prefix, sizeof prefix);
        EVP_DigestUpdate(md, f.content.data(), f.content.size());
        EVP_DigestFinal_ex(md, digest, &length);
        EVP_MD_CTX_free(md);
        EVP_MD_CTX* verify = EVP_MD_CTX_new();
        EVP_DigestVerifyInit(verify, nullptr, EVP_sha1(), nullptr, f.key);
        int ok = EVP_DigestVerify(verify, reinterpret_cast<const unsigned char*>(f.signature.data()), f.signature.size(),
                                  reinterpret_cast<const unsigned char*>(f.hash.data()), f.hash.size());
        EVP_MD_CTX_free(verify);
        if (ok != 1) state.SkipWithError("refused");
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(BM_OpensslEvpDigestAndVerifyAlone)->Unit(benchmark::kMicrosecond);

// The HTTP file system on the loopback peer.
class Waiter : public AnyMhegFilesystemClient {
public:
    // The completion may arrive before wait() is called, even from inside fileOpen, so it is kept
    // in m_done and not only signalled.
    bool fileRequestCompleted(AnyMhegFilesystem&, void*, Response response) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_response = response;
        m_changed.notify_all();
        return true;
    }
    Response wait() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_done; });
        // Cleared under the lock so the same Waiter can serve the next open; there must be one
        // completion for each wait.
        m_done = false;
        return m_response;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
    Response m_response = Failure;
};

int usable() { return 0; }

struct Loopback {
    Loopback() {
        // Each step feeds the next: the status source is set before init(), the peer is started
        // before its address is written to auth.servers, and that list is in the carousel before
        // the rules are initialised.
        MhegInteractionChannel::setStatusSource(usable);
        MhegInteractionChannel::instance().init();
        ready = peer.start();
        peer.writeFile("page.bin", std::string(20000, 'p'));
        carousel.put("DSM://auth.servers", peer.base() + "\n");
        rules.initialise();
        ready = ready && fs.initialise();
    }
    MhegWebPeer peer;
    MemoryMhegFilesystem carousel;
    // rules is given carousel and fs is given rules, so the order of declaration has to stay.
    MhegIcAccessRules rules{&carousel};
    HttpMhegFilesystem fs{nullptr, rules};
    bool ready = false;
};

Loopback& loopback() {
    static Loopback l;
    return l;
}

// Opens and closes one 20000-byte page per pass; the priority is the sole difference between the
// two HTTP benchmarks.
void openOnce(benchmark::State& state, int priority) {
    Loopback& l = loopback();
    if (!l.ready) {
        state.SkipWithError("no peer");
        return;
    }
    Waiter waiter;
    FileReference reference(l.peer.url("files/page.bin"));
    for (auto _ : state) {
        void* handle = l.fs.fileOpen(reference, false, &waiter, priority, AnyMhegFilesystemClient::ContentData, true, true);
        // A null handle is tested first, because wait() would otherwise block for a completion
        // that may not come.
        if (handle == nullptr || waiter.wait() != AnyMhegFilesystemClient::Success) state.SkipWithError("not opened");
        l.fs.fileClose(handle);
    }
}

void BM_HttpOpenCacheHit(benchmark::State& state) { openOnce(state, 128); }
BENCHMARK(BM_HttpOpenCacheHit)->Unit(benchmark::kMicrosecond);

// Same page and same path through openOnce as above, with priority 0 in place of 128, which has
// the file system fetch the page again on each pass.
void BM_HttpOpenFreshFetch(benchmark::State& state) { openOnce(state, 0); }
BENCHMARK(BM_HttpOpenFreshFetch)->Unit(benchmark::kMicrosecond);

}  // namespace
