#include "diagnostics/MhegCommand.h"

#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Visible.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegPstPersistentStorage.h"
#include "mheg/host/MhegSynchronousFileOpener.h"
#include "utilities/QuoltTracer.h"

#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

const char* responseName(AnyMhegFilesystemClient::Response response) {
    switch (response) {
        case AnyMhegFilesystemClient::Success: return "Success";
        case AnyMhegFilesystemClient::ChannelUnavailable: return "ChannelUnavailable";
        case AnyMhegFilesystemClient::NetworkError: return "NetworkError";
        case AnyMhegFilesystemClient::ServerError: return "ServerError";
        default: return "Failure";
    }
}

std::string sha256Hex(const unsigned char* data, unsigned size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) return "-";
    std::string hex;
    char byte[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// Visits the "pst://" folder's files, describing each by its header.
class PstLister : public AnyNonVolatileMemoryVisitor {
public:
    explicit PstLister(NonVolatileMemory& memory) : m_memory(memory) {}
    bool visitFile(const char* name) override {
        unsigned length = 0;
        unsigned char* bytes = m_memory.read(name, length);
        std::ostringstream line;
        line << "MHEG pst " << name << ": " << length << " bytes";
        MhegPstFileMetadata header;
        if (bytes != nullptr && MhegPstFileMetadata::decode(bytes, length, header)) {
            line << ", version " << unsigned(header.version) << " name " << header.name << " service " << header.serviceIndex << " size "
                 << header.size;
        } else {
            line << ", no header";
        }
        m_memory.freeBuffer(bytes);
        say(line.str());
        ++m_count;
        return true;
    }
    unsigned count() const { return m_count; }

private:
    NonVolatileMemory& m_memory;
    unsigned m_count = 0;
};

// The visibles' lines, gathered on the engine thread; the console waits for them a while (the
// result outlives a wait that gave up).
struct VisiblesResult {
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    std::vector<std::string> lines;
};

class DescribeVisiblesCommand : public AnyCommand {
public:
    explicit DescribeVisiblesCommand(std::shared_ptr<VisiblesResult> result) : m_result(std::move(result)) {}
    void execute() override {
        std::vector<std::string> lines = mheg::describeVisibles();
        std::lock_guard<std::mutex> lock(m_result->mutex);
        m_result->lines = std::move(lines);
        m_result->ready = true;
        m_result->done.notify_all();
    }

private:
    std::shared_ptr<VisiblesResult> m_result;
};

// A scene of the current application asked for by name on the engine thread; the answer waits a
// while (the result outlives a wait that gave up).
struct SceneResult {
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    bool requested = false;
};

class SceneByNameCommand : public AnyCommand {
public:
    SceneByNameCommand(std::string name, std::shared_ptr<SceneResult> result) : m_name(std::move(name)), m_result(std::move(result)) {}
    void execute() override {
        const bool requested = Scene::TransitionByName(m_name);
        std::lock_guard<std::mutex> lock(m_result->mutex);
        m_result->requested = requested;
        m_result->ready = true;
        m_result->done.notify_all();
    }

private:
    std::string m_name;
    std::shared_ptr<SceneResult> m_result;
};

}  // namespace

namespace testtool {

std::string mhegSceneLine(const std::string& name) {
    const std::string head = "MHEG scene " + name + ": ";
    auto result = std::make_shared<SceneResult>();
    if (!mheg::command_thread.enqueueCommand(new SceneByNameCommand(name, result))) return head + "the engine is not running";
    std::unique_lock<std::mutex> lock(result->mutex);
    if (!result->done.wait_for(lock, std::chrono::seconds(10), [&] { return result->ready; })) return head + "the engine did not answer";
    return head + (result->requested ? "requested" : "not requested");
}

std::vector<std::string> mhegVisiblesLines() {
    auto result = std::make_shared<VisiblesResult>();
    if (!mheg::command_thread.enqueueCommand(new DescribeVisiblesCommand(result))) return {"MHEG visibles: the engine is not running"};
    std::unique_lock<std::mutex> lock(result->mutex);
    if (!result->done.wait_for(lock, std::chrono::seconds(10), [&] { return result->ready; })) return {"MHEG visibles: the engine did not answer"};
    std::vector<std::string> lines;
    for (const std::string& line : result->lines) lines.push_back("MHEG visibles " + line);
    lines.push_back("MHEG visibles: " + std::to_string(result->lines.size()) + " visibles");
    return lines;
}

std::string mhegOpenLine(const std::string& text) {
    FileReference resolved = mheg::filename_resolver.resolve(FileReference(text));
    std::ostringstream line;
    line << "MHEG open " << text << ": ";
    if (!resolved.isValid()) return line.str() + "does not resolve";
    AnyMhegFilesystem* filesystem = mheg::filesystem_owner.getFilesystem(resolved);
    if (filesystem == nullptr) return line.str() + "no file system serves " + resolved.asString();
    MhegSynchronousFileOpener opener;
    if (!opener.initialise()) return line.str() + "no opener";
    void* handle = opener.open(*filesystem, resolved, true, -1, AnyMhegFilesystemClient::ContentData, true, false);
    line << responseName(handle != nullptr ? AnyMhegFilesystemClient::Success : opener.lastResponse());
    if (handle == nullptr) return line.str();
    const unsigned char* data = filesystem->fileRead(handle);
    unsigned size = filesystem->fileSize(handle);
    line << ", target " << filesystem->targetFileName(handle).asString() << ", " << size << " bytes, sha256 "
         << (data != nullptr ? sha256Hex(data, size) : std::string("-"));
    filesystem->fileClose(handle);
    return line.str();
}

std::string mhegStateLine() {
    int profile = MHEGProfileManager::getProfileType();
    MhegPresentationState& presentation = mheg::presentation();
    std::ostringstream line;
    line << "MHEG state: state " << getEngineState() << " tasks " << mhegTaskCounter() << " profile " << profile << ' '
         << MHEGProfileManager::getProfileName(profile) << " application " << presentation.name(false) << " scene "
         << presentation.name(true) << " register " << KeypressProcessor::hostInputRegister()
         << " saved " << mheg::savedInputRegister() << " transition " << mheg::transitionDepth() << " async " << mheg::asyncDepth()
         << " overflow " << mheg::overflowDepth();
    return line.str();
}

void mhegCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb;
    in >> verb;
    if (verb == "state") {
        say(mhegStateLine());
        return;
    }
    if (verb == "open") {
        std::string reference;
        in >> reference;
        if (reference.empty()) {
            say("MHEG: usage MHEG open <reference>");
            return;
        }
        say(mhegOpenLine(reference));
        return;
    }
    if (verb == "scene") {
        std::string name;
        in >> name;
        if (name.empty()) {
            say("MHEG: usage MHEG scene <name>");
            return;
        }
        say(mhegSceneLine(name));
        return;
    }
    if (verb == "visibles") {
        for (const std::string& line : mhegVisiblesLines()) say(line);
        return;
    }
    if (verb == "pst") {
        NonVolatileMemory memory("ps", MhegPstPersistentStorage::kStoreSize);
        PstLister lister(memory);
        bool listed = memory.accept(&lister);
        say("MHEG pst: " + std::to_string(lister.count()) + " files" + (listed ? "" : " (not listed)"));
        return;
    }
    say("MHEG: usage MHEG state | MHEG open <reference> | MHEG pst | MHEG scene <name> | MHEG visibles");
}

}  // namespace testtool
