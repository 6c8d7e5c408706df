// AnyTestTool: the test and diagnostics commands as start-up sees them. The receiver program
// hands one to start-up (solvaneSetTestTool) before it starts; the root object gives it the
// persistent storage for the production protocol's hooks (the factory test menu's tests and the
// factory reset), registers the test console commands after the remote control, then starts the
// framed test queries over the control facade and the audio and video interfaces; it stops the
// queries and takes the hooks back when it terminates. The remote test server starts last, once
// the middleware has started, and stops first. Without one those steps name the commands
// absent. It also hands the test tool the subtitle client as it initialises subtitles, and takes it
// back before the client goes.
#ifndef IVRA_ANYTESTTOOL_H
#define IVRA_ANYTESTTOOL_H

class AnyKalvixerReplies;
class AnyZAZKeypressHandler;
class AnyPersistentStorage;
class AnyVideoIF;
class AudioIF;
class IVRAControlInterface;
class SubtitleClient;
class SubtitleIF;
class UString;

class AnyTestTool {
public:
    virtual ~AnyTestTool() {}
    // Gives the production protocol its hooks and the factory reset its storage.
    virtual void installProductionHooks(AnyPersistentStorage& storage) = 0;
    // Takes them back (before the storage goes).
    virtual void removeProductionHooks() = 0;
    // The subtitle client the console's subtitle commands show and hide; null takes it back.
    virtual void setSubtitleClient(SubtitleClient* client) = 0;
    // Registers the test console commands; start-up goes on whatever the result.
    virtual bool registerCommands() = 0;
    // Creates the reply framing and the query commands over these objects (any interface may be
    // null); false stops start-up.
    virtual bool startQueries(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle) = 0;
    // The framed replies of the queries, for other registrants of test protocol commands; null
    // while the queries do not run.
    virtual AnyKalvixerReplies* kalvixerReplies() { return nullptr; }
    // Ends the queries; their commands stay registered and answer nothing.
    virtual void stopQueries() = 0;
    // The remote control the key commands press keys on; null takes it back (and ends the key
    // sequence player) before the remote control goes.
    virtual void setKeyHandler(AnyZAZKeypressHandler*) {}
    // Starts the remote test server on the TCP port (0: one the system chooses); false when it
    // cannot listen. The receiver runs on without it.
    virtual bool startServer(int) { return false; }
    // The port the server listens on, 0 while it does not run.
    virtual int serverPort() const { return 0; }
    // Stops the server (at once when it does not run).
    virtual void stopServer() {}
    // Sends the text to the server's client (the control API's relay); false while the server
    // does not run. Any thread.
    virtual bool sendServerReply(const UString&) { return false; }
};

#endif
