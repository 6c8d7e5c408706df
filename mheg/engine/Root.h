// Root: the base of every MHEG-5 object the engine builds. It holds the object's class code, its
// availability and running status (reported by the synchronous events IsAvailable, IsRunning,
// IsStopped and IsDeleted), the calling group the action dispatcher stores before each
// operation, the item kind and the decoded record it was made from, and one virtual operation per
// elementary action, each doing nothing (false) here: a class overrides exactly the actions its
// MHEG-5 class supports, so an action aimed at another class has no effect. Objects end only
// through destroy(). Engine thread only.
#ifndef MHEG_ENGINE_ROOT_H
#define MHEG_ENGINE_ROOT_H

#include "mheg/asn1/MhegAsn1Types.h"
#include "mheg/engine/MhegEventTypes.h"

class Group;
// The engine's event data (mheg/engine/EventData.h), only passed through here.
struct EngineEventData;

// The links of the running application that fire on a synchronous event: their actions are
// collected into a new action queue, which becomes the application's pending queue or is appended
// to it as one element. The link class installs it; until then no link fires.
class AnyMhegSyncEventLinks {
public:
    virtual ~AnyMhegSyncEventLinks() {}
    // False when no link fires, no application runs or the queue cannot be appended.
    virtual bool queueActions(EventType_Root event, EngineEventData* data, unsigned sourceRef) = 0;
};

class Root {
public:
    enum PrepareReason { reasonUnspecified = 0, reasonPreload = 1, reasonSetData = 2, reasonRun = 3 };
    // The class codes the object model tests.
    enum ClassCode : unsigned char {
        kApplication = 0,
        kScene = 1,
        kProgram = 9,
        kBooleanVariable = 15,
        kIntegerVariable = 16,
        kOctetStringVariable = 17,
        kObjectRefVariable = 18,
        kContentRefVariable = 19,
        kLink = 20,
        kStream = 21,
        kAnyIngredient = 253
    };

    explicit Root(unsigned char classCode);
    virtual ~Root();

    // ---- lifecycle ----
    // False when already available; otherwise prepareAvailable().
    virtual bool prepare(PrepareReason reason);
    // Deactivates a running object, leaves its registry, clears available with IsDeleted (an
    // object never available only leaves its registry), then deletes itself. True.
    virtual bool destroy();
    // False when running; true when available; otherwise prepare(unspecified). Running is set by
    // each class's own activate.
    virtual bool activate(bool);
    // False when not running; otherwise clears running with IsStopped.
    virtual bool deactivate();
    virtual Root* clone();

    // ---- one operation per elementary action ----
    virtual bool activatelink();
    virtual bool add(GenericInteger*);
    virtual bool AddItem(GenericInteger, GenericObjectReference);
    virtual bool Append(GenericOctetString);
    virtual bool BringToFront();
    virtual bool call(ObjectReference*, bool, Call_parameters*);
    virtual bool CallActionSlot(GenericInteger);
    virtual bool clear();
    virtual bool deactivatelink();
    virtual bool DelItem(GenericObjectReference);
    virtual bool DeselectItem(GenericInteger);
    virtual bool divide(GenericInteger*);
    virtual bool drawArc(const DrawArc&, bool);
    virtual bool drawLine(const DrawLine&);
    virtual bool drawOval(const DrawOval&);
    virtual bool drawPoly(const DrawPolyline_pointlist&, bool);
    virtual bool drawRectangle(const DrawRectangle&);
    virtual bool fork(ObjectReference*, bool, Fork_parameters*);
    virtual bool GetBoxSize(ObjectReference*, ObjectReference*);
    virtual bool GetCellItem(GenericInteger, ObjectReference);
    virtual bool GetEngineSupprt(GetEngineSupport*);
    virtual bool GetEntryPoint(ObjectReference) const;
    virtual bool GetFillColour(ObjectReference*);
    virtual bool GetFirstItem(ObjectReference);
    virtual bool getHighlightStatus(ObjectReference) const;
    virtual bool getInteractionStatus(ObjectReference) const;
    virtual bool GetItemStatus(GenericInteger, ObjectReference);
    virtual bool GetLastAnchorFired(ObjectReference);
    virtual bool GetLineColour(ObjectReference*);
    virtual bool GetLineStyle(ObjectReference*);
    virtual bool GetLineWidth(ObjectReference*);
    virtual bool GetListItem(GenericInteger, ObjectReference);
    virtual bool GetListSize(ObjectReference);
    virtual bool GetOverwriteMode(ObjectReference) const;
    virtual bool GetPortion(ObjectReference);
    virtual bool GetPosition(ObjectReference*, ObjectReference*);
    virtual bool GetSliderValue(ObjectReference);
    virtual bool GetTextContent(ObjectReference*);
    virtual bool GetTextData(ObjectReference*);
    virtual bool GetTokenPosition(ObjectReference);
    virtual bool GetVolume(ObjectReference);
    virtual bool LockScreen(GenericObjectReference*, int);
    virtual bool modulo(GenericInteger*);
    virtual bool Move(GenericInteger);
    virtual bool MoveTo(GenericInteger);
    virtual bool multiply(GenericInteger*);
    virtual bool preload();
    virtual bool PutBefore(GenericObjectReference);
    virtual bool PutBehind(GenericObjectReference);
    virtual bool ReadPersist(ReadPersistent*);
    virtual bool Run();
    virtual bool ScaleBitmap(GenericInteger*, GenericInteger*);
    virtual bool ScaleVideo(const GenericInteger&, const GenericInteger&);
    virtual bool ScrollItem(GenericInteger);
    virtual bool SelectItem(GenericInteger);
    virtual bool sendEvent(SendEvent*);
    virtual bool SendToBack();
    virtual bool setCachePriority(GenericInteger);
    virtual bool SetCounterEndPosition(GenericInteger);
    virtual bool SetCounterPosition(GenericInteger);
    virtual bool SetCounterTrigg(SetCounterTrigger*);
    virtual bool SetEntryPoint(GenericInteger);
    virtual bool SetFillColour(bool, const NewColour*);
    virtual bool SetFirstItem(GenericInteger);
    virtual bool SetFontRef(NewFont*);
    virtual bool setHighlightStatus(GenericBoolean);
    virtual bool setInteractionStatus(GenericBoolean);
    virtual bool SetBoxSize(GenericInteger*, GenericInteger*);
    virtual bool SetData(NewContent*);
    virtual bool SetLineColour(const NewColour*);
    virtual bool SetLineStyle(GenericInteger);
    virtual bool SetLineWidth(GenericInteger);
    virtual bool SetOverwriteMode(GenericBoolean);
    virtual bool SetPaletteRef(GenericObjectReference*);
    virtual bool SetPortion(GenericInteger);
    virtual bool SetPosition(GenericInteger*, GenericInteger*);
    virtual bool SetSliderValue(GenericInteger);
    virtual bool SetSpeed(Rational);
    virtual bool setTimer(SetTimer*);
    virtual bool SetTransparency(GenericInteger*);
    virtual bool setVariable(NewVariableValue*);
    virtual bool SetVolume(GenericInteger);
    virtual bool Step(GenericInteger);
    virtual bool Stop();
    virtual bool StorePersist(StorePersistent*);
    virtual bool subtract(GenericInteger*);
    virtual bool testVariable(GenericInteger, ComparisonValue);
    virtual bool ToggleItem(GenericInteger);
    virtual bool UnlockScreen(GenericObjectReference*, int);
    virtual bool unload();
    virtual bool SetCellPosition(const GenericInteger&, const GenericInteger&, const GenericInteger&);
    virtual bool GetFocusPosition(ObjectReference&);
    virtual bool SetFocusPosition(const GenericInteger&);
    virtual bool SetFontAttributes(const GenericOctetString&);
    virtual bool SetBackgroundColour(const NewColour&);
    virtual bool SetTextColour(const NewColour&);
    virtual bool SetSliderParameters(const GenericInteger&, const GenericInteger&, const GenericInteger&);
    virtual bool SetInputRegister(const GenericInteger&);
    virtual bool SetVideoDecodeOffset(const GenericInteger&, const GenericInteger&);
    virtual bool SetBitmapDecodeOffset(const GenericInteger&, const GenericInteger&);
    virtual bool GetBitmapDecodeOffset(ObjectReference&, ObjectReference&);
    virtual bool GetVideoDecodeOffset(ObjectReference&, ObjectReference&);
    virtual bool setDesktopColour(const NewColour&);
    // True here (the only action whose default answers true).
    virtual bool getCounterMaxPosition(ObjectReference);
    virtual bool getCounterPosition(ObjectReference);

    // ---- identity and events ----
    virtual unsigned engineRef() const = 0;
    virtual Group* getGroup() = 0;
    virtual int objectNumber() const = 0;
    // IsAvailable to IsStopped.
    virtual bool IsEventValid(EventType_Root event) const;
    virtual void RemoveFromRegistry() = 0;

    // The links firing on the event with this object as source queued (false when none fires).
    bool issueSyncEvent(EventType_Root event, EngineEventData* data);
    // The result reference, resolved in the calling group, must name an available
    // BooleanVariable: it becomes true (255) when this object is available (running), false (0)
    // otherwise, through the variable's SetVariable; false and nothing changed otherwise.
    bool GetAvailabilityStatus(ObjectReference result);
    bool GetRunningStatus(ObjectReference result);

    unsigned char GetType() const { return m_classCode; }
    // The class code for an application or scene, 253 for any ingredient.
    unsigned char GetSubclassType() const { return m_classCode <= kScene ? m_classCode : kAnyIngredient; }
    bool isAvailable() const { return m_available; }
    bool isRunning() const { return m_running; }
    Group* callingGroup() const { return m_callingGroup; }
    void setCallingGroup(Group* group) { m_callingGroup = group; }
    int itemKind() const { return m_itemKind; }
    void setItemKind(int kind) { m_itemKind = kind; }
    const void* definition() const { return m_definition; }
    void setDefinition(const void* record) { m_definition = record; }

    // The links' face (null: none fires).
    static void setSyncEventLinks(AnyMhegSyncEventLinks* links);

protected:
    // Sets available with IsAvailable; true.
    virtual bool prepareAvailable();
    void setRunning(bool running) { m_running = running; }
    void setAvailable(bool available) { m_available = available; }

public:
    // The value written into the BooleanVariable the result reference names in the group,
    // through its SetVariable; false, nothing written, when it names none that is available
    // (running, when asked).
    static bool writeBooleanResult(Group* group, const ObjectReference& result, bool value, bool mustRun);

private:
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    unsigned char m_classCode;
    bool m_available = false;
    bool m_running = false;
    Group* m_callingGroup = nullptr;
    int m_itemKind = 0;
    const void* m_definition = nullptr;
};

#endif
