// Application: the group at the root of an MHEG-5 application; one is current at a time. Its
// file is requested by the host's launch or by the Launch and Spawn actions, decoded and started
// (the previous application closes first: on-spawn-close-down and the application stack for a
// spawned one); it holds the default attributes, the pending action queue and pending scene, the
// tuning, subtitle and alignment settings the resident programs use, and the persistence, engine
// support, screen lock and desktop colour actions. Traces "mheg_application". Engine thread only.
#ifndef MHEG_ENGINE_APPLICATION_H
#define MHEG_ENGINE_APPLICATION_H

#include "mheg/engine/Group.h"
#include "mheg/engine/Link.h"

class AnyMhegFilesystem;
class Scene;

class Application : public Group {
public:
    enum StatusBit : unsigned {
        kLaunching = 1,      // new: started by Launch; current: a Launch or Spawn it asked for loads
        kSpawned = 2,        // new: started by Spawn
        kTransition = 4,     // current: a scene transition loads
        kRestarted = 8,      // new: started by the host with restart
        kWaiting = 1u << 16  // current: actions wait (suspended, or a resident program runs)
    };

    Application(const char* name, unsigned status);
    ~Application() override;

    static Application* CurrentApplication();
    bool IsEventValid(EventType_Root event) const override;
    bool deactivate() override { return deactivateGroup(false); }
    bool destroy() override;

    unsigned appStatus() const;
    void setAppStatus(unsigned bits);
    void unsetAppStatus(unsigned bits);
    void resetAppStatus();
    static void setCurrentAppStatus(unsigned bits);
    static void unsetCurrentAppStatus(unsigned bits);

    // The pending action queue: a queue joins it as one nested element (or becomes it).
    bool queuePendingActions(ActionQueue* queue);
    ActionQueue* takePendingActions();
    bool hasPendingActions() const { return m_pending != nullptr && m_pending->HasActions(); }
    void scrubGroupLinks(int groupNumber);
    void scrubStartedLinks();
    Scene* pendingScene() const { return m_pendingScene; }
    void setPendingScene(Scene* scene) { m_pendingScene = scene; }
    void runRestartActions(Group* caller);

    // ---- starting and ending ----
    static bool launchAction(GenericObjectReference* target, Group* group);
    static bool spawnAction(GenericObjectReference* target, Group* group);
    bool startApplication(AnyMhegFilesystem& filesystem, void* handle);
    bool ParseApplication(AnyMhegFilesystem& filesystem, void* handle);
    bool ParseApp(ApplicationClass* decoded, ASN1CTXT* context);
    void quit(bool byQuitAction);
    void spawnCloseDownActions();
    // Set by the Quit action; the loop tells the profile once idle and clears it.
    static bool appKilledByQuitElementaryAction;

    // ---- actions ----
    bool StorePersist(StorePersistent* action) override;
    bool ReadPersist(ReadPersistent* action) override;
    bool GetEngineSupprt(GetEngineSupport* action) override;
    bool LockScreen(GenericObjectReference* target, int) override;
    bool UnlockScreen(GenericObjectReference* target, int) override;
    bool setDesktopColour(const NewColour& colour) override;
    int screenLockCount() const { return m_lockCount; }
    static unsigned char GetEngineSupportAnswer(char* feature);

    // ---- the desktop colour (alpha, red, green, blue) ----
    void setDesktopColourBytes(const unsigned char colour[4]);
    void getDesktopColour(unsigned char colour[4]) const;
    // The colour in the OSD's colour model (0 for a model other than 16 or 32 bits).
    unsigned desktopColourValue() const;
    void updateDesktopColour();

    // ---- settings for the resident programs ----
    bool getTuneQuietly() const { return m_tuneQuietly; }
    void setTuneQuietly(bool value) { m_tuneQuietly = value; }
    bool getTuneNonDestructively() const { return m_tuneNonDestructively; }
    void setTuneNonDestructively(bool value) { m_tuneNonDestructively = value; }
    bool getSubtitleMode() const { return m_subtitleMode; }
    void setSubtitleMode(bool value) { m_subtitleMode = value; }
    int getCarouselSelectionMode() const { return m_carouselMode; }
    int getCarouselSelectionId() const { return m_carouselId; }
    void setCarouselSelectionMode(int mode, int id) {
        m_carouselMode = mode;
        m_carouselId = mode == 3 ? id : 0;
    }
    int getWAM() const { return m_wam; }
    void setWAM(int mode) { m_wam = mode; }
    int characterSet() const { return m_characterSet; }

    static bool areDecodersAvailable();
    static void switchSubtitles(bool show, bool force);
    // Whether the engine last had the host show subtitles.
    static bool subtitlesShowing();
    // With subtitle mode on and the active video full screen, subtitles show while that video
    // shows; otherwise they are hidden.
    void updateSubtitles(bool force);

    // ---- default attributes the visible classes read ----
    int textContentHook() const { return m_textContentHook; }
    int bitmapContentHook() const { return m_bitmapContentHook; }
    int streamContentHook() const { return m_streamContentHook; }
    int lineArtContentHook() const { return m_lineArtContentHook; }
    // The application's default attribute of that kind, or null.
    const DefaultAttribute* defaultAttribute(unsigned kind) const;

private:
    void applyDefaultAttributes(const ApplicationClass_default_attributes& attributes);
    bool persist(bool store, ObjectReference& result, const Asn1List<ObjectReference>& variables, const GenericOctetString& name,
                 GenericObjectReference& target);
    bool persistentChecks(ObjectReference& result, const Asn1List<ObjectReference>& variables, const GenericOctetString& name,
                          GenericObjectReference& target, class AnyMhegStorage*& storage, char*& fileName, unsigned& total,
                          bool& refused);

    unsigned m_status;
    ASN1CTXT* m_context = nullptr;
    ApplicationClass* m_decoded = nullptr;
    ActionClass* m_onSpawnCloseDown = nullptr;
    ActionClass* m_onRestart = nullptr;
    ActionQueue* m_pending = nullptr;
    Scene* m_pendingScene = nullptr;
    int m_lockCount = 0;
    bool m_tuneQuietly = false;
    bool m_tuneNonDestructively = false;
    bool m_subtitleMode = true;
    int m_carouselMode = 0;
    int m_carouselId = 0;
    int m_wam = 0;
    int m_characterSet = 10;
    int m_textContentHook = 10, m_streamContentHook = 10, m_bitmapContentHook = 4, m_programContentHook = 0, m_lineArtContentHook = 0;
    unsigned char m_desktop[4] = {0, 0, 0, 0};
};

// The host's start of an application: false when a group of the resolved name is loaded or the
// file cannot be requested.
bool Launch(const char* name, bool restart);

#endif
