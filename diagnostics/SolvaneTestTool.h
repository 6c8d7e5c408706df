// SolvaneTestTool: the receiver's test and diagnostics commands for start-up: the production
// protocol's hooks, the test console commands, then the reply framing and the rt_ queries over it,
// the key handler of the key commands, and last the remote test server.
#ifndef DIAGNOSTICS_SOLVANETESTTOOL_H
#define DIAGNOSTICS_SOLVANETESTTOOL_H

#include "ivra/AnyTestTool.h"

#include <memory>
#include <mutex>

class KalvixServer;
class KalvixerInterface;
class KalvixerProtocol;
class KalvixerReplies;

class SolvaneTestTool : public AnyTestTool {
public:
    SolvaneTestTool();
    ~SolvaneTestTool() override;

    void installProductionHooks(AnyPersistentStorage& storage) override;
    void removeProductionHooks() override;
    void setSubtitleClient(SubtitleClient* client) override;
    bool registerCommands() override;
    bool startQueries(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle) override;
    void stopQueries() override;
    AnyKalvixerReplies* kalvixerReplies() override;
    void setKeyHandler(AnyZAZKeypressHandler* handler) override;
    bool startServer(int port) override;
    int serverPort() const override;
    void stopServer() override;
    bool sendServerReply(const UString& text) override;
    // The running server, or null.
    KalvixServer* server() { return m_server.get(); }

private:
    std::unique_ptr<KalvixerProtocol> m_protocol;
    std::unique_ptr<KalvixerInterface> m_queries;
    std::unique_ptr<KalvixerReplies> m_replies;
    // Guards m_server: the control API's relay sends from other threads.
    mutable std::mutex m_serverLock;
    std::unique_ptr<KalvixServer> m_server;
};

#endif
