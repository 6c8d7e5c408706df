// Peers and doubles of the interaction-channel tests: an in-memory trusted file system (the
// carousel's files "DSM://..." completing at once), a client that records each completion, and a
// scratch folder with the python web server of tests/mheg/host/peers on 127.0.0.1 logging every
// request with its headers.
#ifndef TESTS_MHEG_HOST_MHEGHOSTTESTSUPPORT_H
#define TESTS_MHEG_HOST_MHEGHOSTTESTSUPPORT_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Files by reference; an open completes before it returns; a missing file gives null.
class MemoryMhegFilesystem : public AnyMhegFilesystem {
public:
    void put(const std::string& name, const std::string& content) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_files[name] = content;
    }
    void remove(const std::string& name) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_files.erase(name);
    }
    int opens() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_opens;
    }

    void* fileOpen(const FileReference& reference, bool, AnyMhegFilesystemClient* client, int, AnyMhegFilesystemClient::ContentType,
                   bool, bool) override {
        std::string* content = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_opens;
            auto found = m_files.find(reference.asString());
            if (found == m_files.end()) return nullptr;
            content = new std::string(found->second);
        }
        client->fileRequestCompleted(*this, content, AnyMhegFilesystemClient::Success);
        return content;
    }
    FileReference fileName(void*) override { return FileReference::invalid; }
    FileReference targetFileName(void*) override { return FileReference::invalid; }
    unsigned fileSize(void* handle) override { return unsigned(static_cast<std::string*>(handle)->size()); }
    const unsigned char* fileRead(void* handle) override {
        return reinterpret_cast<const unsigned char*>(static_cast<std::string*>(handle)->data());
    }
    void fileClose(void* handle) override { delete static_cast<std::string*>(handle); }
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char* source) override { return std::string(source) == "DSM:"; }

private:
    std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    int m_opens = 0;
};

// Records the completions and, at each, the file's bytes.
class RecordingMhegClient : public AnyMhegFilesystemClient {
public:
    struct Completion {
        void* handle;
        Response response;
        std::string content;
        bool hadContent;
    };
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override {
        const unsigned char* bytes = filesystem.fileRead(handle);
        Completion completion{handle, response, bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), filesystem.fileSize(handle)) : "",
                              bytes != nullptr};
        std::lock_guard<std::mutex> hold(m_lock);
        m_completions.push_back(completion);
        ++m_received;
        return true;
    }
    // The completion of the handle, taken from the record (a closed handle's address may come
    // back for a later request); false after a minute.
    bool waitFor(void* handle, Completion* out) {
        bool found = testsupport::waitFor([&] {
            std::lock_guard<std::mutex> hold(m_lock);
            for (auto c = m_completions.begin(); c != m_completions.end(); ++c)
                if (c->handle == handle) {
                    *out = *c;
                    m_completions.erase(c);
                    return true;
                }
            return false;
        });
        return found;
    }
    // Completions received so far.
    size_t count() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_received;
    }

private:
    std::mutex m_lock;
    std::vector<Completion> m_completions;
    size_t m_received = 0;
};

// A scratch folder with "www" served by the peer (over HTTPS with the test CA's server
// certificate when asked), and the test CA made by openssl.
class MhegWebPeer {
public:
    bool start(bool https = false) {
        char folder[] = "/tmp/quolt-mheg-ic-XXXXXX";
        if (mkdtemp(folder) == nullptr) return false;
        m_folder = folder;
        if (system(("mkdir -p '" + m_folder + "/www'").c_str()) != 0) return false;
        std::vector<std::string> words = {"--root", m_folder + "/www", "--log", m_folder + "/requests.log"};
        if (https) {
            std::string make = "/usr/bin/python3 " + std::string(QUOLT_CERT_PEERS) + "/make_certs.py '" + m_folder + "' >/dev/null";
            if (system(make.c_str()) != 0) return false;
            words.insert(words.end(), {"--cert", m_folder + "/server.pem", "--key", m_folder + "/server.key"});
        }
        m_https = https;
        return m_server.start("mheg_http_peer.py", words);
    }
    ~MhegWebPeer() {
        m_server.stop();
        if (!m_folder.empty()) (void)system(("rm -rf '" + m_folder + "'").c_str());
    }

    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream out(m_folder + "/www/" + name, std::ios::binary);
        out << content;
    }
    std::string base() const { return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_server.port()) + "/"; }
    std::string url(const std::string& path) const { return base() + path; }
    std::string readFile(const std::string& name) const {
        std::ifstream in(m_folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The request log, one JSON line per request.
    std::vector<std::string> requests() const {
        std::ifstream in(m_folder + "/requests.log");
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    // Runs a python expression over the log's entries ("log", a list of dicts) and gives its
    // printed value. Only whole lines count: the server may be writing the last one meanwhile.
    // Before the first request the server has written no log: the log is empty.
    std::string query(const std::string& expression) const {
        std::string script = "import json,os,sys; p=sys.argv[1]; log=[json.loads(l) for l in open(p) if l.endswith(\"\\n\")] "
                             "if os.path.exists(p) else []; print(" + expression + ")";
        std::string command = "/usr/bin/python3 -c '" + script + "' '" + m_folder + "/requests.log' 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return out;
        char piece[512];
        size_t n;
        while ((n = fread(piece, 1, sizeof piece, pipe)) > 0) out.append(piece, n);
        pclose(pipe);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    bool m_https = false;
    PeerProcess m_server;
};

#endif
