#include "diagnostics/SolvaneTestTool.h"

#include "diagnostics/KalvixServer.h"
#include "diagnostics/KalvixerInterface.h"
#include "diagnostics/KeyCommands.h"
#include "diagnostics/KalvixerProtocol.h"
#include "diagnostics/KalvixerReplies.h"
#include "diagnostics/ProductionHooks.h"
#include "diagnostics/TestToolCommandHandlers.h"
#include "diagnostics/TestToolCommands.h"

SolvaneTestTool::SolvaneTestTool() {}

SolvaneTestTool::~SolvaneTestTool() {
    stopServer();
    stopQueries();
}

void SolvaneTestTool::installProductionHooks(AnyPersistentStorage& storage) { ::installProductionHooks(storage); }

void SolvaneTestTool::removeProductionHooks() { ::removeProductionHooks(); }

void SolvaneTestTool::setSubtitleClient(SubtitleClient* client) { setTesttoolSubtitleClient(client); }

bool SolvaneTestTool::registerCommands() { return registerSolvaneTestToolCommands(); }

bool SolvaneTestTool::startQueries(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle) {
    setTesttoolAudioIF(audio);
    m_protocol.reset(new KalvixerProtocol);
    m_queries.reset(new KalvixerInterface(facade, video, audio, subtitle, *m_protocol));
    m_replies.reset(new KalvixerReplies(*m_protocol));
    return m_queries->initialise();
}

AnyKalvixerReplies* SolvaneTestTool::kalvixerReplies() { return m_replies.get(); }

void SolvaneTestTool::stopQueries() {
    testtool::stopTenSecTrace();
    setTesttoolAudioIF(nullptr);
    m_replies.reset();
    m_queries.reset();
    m_protocol.reset();
}

void SolvaneTestTool::setKeyHandler(AnyZAZKeypressHandler* handler) { setTesttoolKeyHandler(handler); }

bool SolvaneTestTool::startServer(int port) {
    std::lock_guard<std::mutex> hold(m_serverLock);
    if (m_server != nullptr) return true;
    std::unique_ptr<KalvixServer> server(new KalvixServer);
    if (!server->start(port)) return false;
    m_server = std::move(server);
    return true;
}

int SolvaneTestTool::serverPort() const {
    std::lock_guard<std::mutex> hold(m_serverLock);
    return m_server != nullptr ? m_server->port() : 0;
}

// The server is taken out under the lock and ended outside it: its thread may be relaying a
// command that sends through sendServerReply.
void SolvaneTestTool::stopServer() {
    std::unique_ptr<KalvixServer> server;
    {
        std::lock_guard<std::mutex> hold(m_serverLock);
        server = std::move(m_server);
    }
    server.reset();
}

bool SolvaneTestTool::sendServerReply(const UString& text) {
    std::lock_guard<std::mutex> hold(m_serverLock);
    if (m_server == nullptr) return false;
    m_server->sendReply(text);
    return true;
}
