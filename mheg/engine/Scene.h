// Scene: the group that holds what is presented; at most one is current, inside the current
// application. TransitionTo requests the next scene's file and swaps the scenes once it has
// arrived; the scene's key input register and aspect ratio; SendEvent raises an event as if an
// object had. Traces "mheg_scene" (every TransitionTo and its outcome). Engine thread only.
#ifndef MHEG_ENGINE_SCENE_H
#define MHEG_ENGINE_SCENE_H

#include "mheg/engine/Group.h"

#include <string>

class AnyMhegFilesystem;

class Scene : public Group {
public:
    explicit Scene(const char* name);
    ~Scene() override;

    bool ParseScene(const unsigned char* data, unsigned size);
    bool ProcessASN1Context(SceneClass* decoded, ASN1CTXT* context);
    bool prepare(PrepareReason reason) override;
    bool IsEventValid(EventType_Root event) const override { return Group::IsEventValid(event); }

    static Scene* CurrentScene();
    static void DestroyCurrentScene();
    void setInputEventRegister(int value) { m_inputRegister = value; }
    int inputEventRegister() const { return m_inputRegister; }
    void reassignKeys();
    int aspectRatio() const { return m_aspectRatio; }
    int getAspectRatio() const;
    bool SetInputRegister(const GenericInteger& value) override;
    bool sendEvent(SendEvent* action) override;

    // TransitionTo, and its completion once the file has arrived.
    static bool Transition(Group* callingGroup, TransitionTo& action);
    static bool Transition(AnyMhegFilesystem& filesystem, void* handle);
    // A transition of the current application to the scene of that name (as a TransitionTo of
    // the application names it: "/s/x.mhg", "~/s/x.mhg", "DSM://s/x.mhg"): for the console, which
    // draws a broadcast's scenes its application does not reach. Engine thread.
    static bool TransitionByName(const std::string& name);

private:
    ASN1CTXT* m_context = nullptr;
    SceneClass* m_decoded = nullptr;
    bool m_movingCursor = false;
    int m_width = 0, m_height = 0;
    int m_aspectRatio = 0;
    int m_inputRegister = 0;
};

#endif
