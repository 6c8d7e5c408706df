// Program objects and the resident-program dispatch: Call and Fork name a Program, a result
// variable and parameters; the engine looks the program's name up in its table of resident
// programs, checks the parameters against the row and runs it, at once on the engine thread or,
// for the programs that wait on the network or the viewer, as a ResidentProgramCommand on
// "resident_program_forker" whose results come back to the engine thread. Engine thread only,
// except the command's doExecute.
#ifndef MHEG_ENGINE_PROGRAM_H
#define MHEG_ENGINE_PROGRAM_H

#include "mheg/engine/Ingredient.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/AnyCommand.h"

#include <string>

class ResidentProgramCommand;

class Program : public Ingredient, public AnyMhegFilesystemClient {
public:
    enum ParameterType {
        kNone = 0,
        kBoolean = 1,
        kBooleanOut = 2,
        kInteger = 3,
        kIntegerOut = 4,
        kString = 5,
        kStringOut = 6,
        kObjectRef = 7,
        kObjectRefOut = 8,
        kContentRef = 9,
        kContentRefOut = 10
    };
    typedef bool (*Function)(Program*, Parameter*);
    struct ResidentProgramId {
        const char* longName;
        const char* shortName;
        int count;  // -1 any (no check), -2 ApplicationLaunch
        Function function;
        ParameterType types[10];
    };

    Program(unsigned char classCode, Group* group);
    ~Program() override;
    static Program* create(unsigned char classCode, ProgramClass* definition, Group* group);

    bool call(ObjectReference* succeeded, bool parametersPresent, Call_parameters* parameters) override;
    bool fork(ObjectReference* succeeded, bool parametersPresent, Fork_parameters* parameters) override;
    bool activate(bool restart) override;
    bool deactivate() override;
    bool Stop() override;
    unsigned engineRef() const override;
    bool IsEventValid(EventType_Root event) const override;
    bool retrieveContentData() override { return false; }
    void doUnload() override;
    bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;
    bool setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) override;
    void setCallStatus(bool succeeded);
    void setSpawnedCommand(ResidentProgramCommand* command) { m_command = command; }
    ResidentProgramCommand* spawnedCommand() const { return m_command; }

    static bool ResidentProgramFound(const ResidentProgramId*& entry, const char* name);
    bool verifyParameterType(const Parameter& parameter, ParameterType type) const;
    // The variable an output parameter of the type names in the program's group, or null when
    // the parameter is no such output.
    Root* outputVariable(const Parameter& parameter, ParameterType type) const;
    // The indirect reference a parameter carries (an output's variable), or null.
    static const ObjectReference* indirectReferenceOf(const Parameter& parameter);
    bool CheckParameters() const;
    // The resident table (for the tests and the diagnostics).
    static const ResidentProgramId* table(unsigned& count);

    // The group the Call or Fork in progress runs in (the calling group the dispatcher stored):
    // its result reference and its parameters resolve there, so a scene's link calling an
    // application's program reads and writes the scene's variables. The program's own group when
    // no call is in progress or the caller stored none.
    Group* parameterGroup() { return m_callGroup != nullptr ? m_callGroup : getGroup(); }
    // The calling group ends (destroyed) while calls it made are still waiting for their
    // completion: each such call drops its results (its result variable and parameters lived in
    // that group); the program still completes, stops and, for a Fork, posts AsynchStopped.
    static void callingGroupEnds(Group* group);
    bool resultsDropped() const { return m_dropped; }

    const std::string& name() const { return m_name; }
    bool isForked() const { return m_forked; }
    bool completionPending() const { return m_pending; }
    void setCompletionPending(bool pending) { m_pending = pending; }
    unsigned parameterCount() const { return m_parameters != nullptr ? m_parameters->n : 0; }
    Parameter* parameters() const { return m_parameters != nullptr ? m_parameters->elem : nullptr; }
    bool parametersPresent() const { return m_parametersPresent; }
    const ResidentProgramId* entry() const { return m_entry; }
    // CheckContentRef and CheckGroupIDRef: the reference under test and the number handed on.
    std::string& pendingText() { return m_pendingText; }
    bool hasPendingText() const { return m_hasPendingText; }
    void setPendingText(const std::string& text) {
        m_pendingText = text;
        m_hasPendingText = true;
    }
    void clearPendingText() {
        m_pendingText.clear();
        m_hasPendingText = false;
    }
    int pendingObjectNumber() const { return m_pendingNumber; }
    void setPendingObjectNumber(int number) { m_pendingNumber = number; }
    // The request of a file check (the program is its client).
    bool openCheck(const FileReference& reference);

private:
    bool start(ObjectReference* succeeded, bool parametersPresent, Asn1List<Parameter>* parameters, bool forked);
    bool applicationLaunch();
    // The call in progress is over: its result variable, parameters and calling group go.
    void endCall();
    void watchCallingGroup(bool watched);

    std::string m_name;
    bool m_hasName = false;
    std::string m_pendingText;
    bool m_hasPendingText = false;
    int m_pendingNumber = 0;
    // The call's result variable as the action names it, looked up whenever it is set: the
    // variable may live in a group that goes while the call waits (a scene's).
    ObjectReference* m_resultReference = nullptr;
    bool m_parametersPresent = false;
    Asn1List<Parameter>* m_parameters = nullptr;
    bool m_pending = false;
    const ResidentProgramId* m_entry = nullptr;
    bool m_forked = true;
    ResidentProgramCommand* m_command = nullptr;
    AnyMhegFilesystem* m_checkFilesystem = nullptr;
    void* m_checkHandle = nullptr;
    Group* m_callGroup = nullptr;
    bool m_dropped = false;
    bool m_watched = false;
};

// The base of the resident programs that run on the resident-program thread: doInitialise reads
// the parameters on the engine thread, doExecute works on those copies on the thread, and
// doUpdateResults writes the outputs on the engine thread once the command is back.
class ResidentProgramCommand : public AnyCommand {
public:
    explicit ResidentProgramCommand(Program& program) : m_program(&program) {}
    void execute() override { doExecute(); }
    virtual void stop() { m_running = false; }
    // Starts the command; false (the caller deletes it) when it did not.
    bool initAndRun();
    // Starts a new command, deleting it when it does not start; false for none.
    static bool startOrDelete(ResidentProgramCommand* command);
    // Engine thread, after the command ran: nothing once stopped.
    void updateResults();
    bool isRunning() const { return m_running; }
    Program& program() { return *m_program; }

protected:
    virtual bool doInitialise() = 0;
    virtual void doExecute() = 0;
    virtual void doUpdateResults() = 0;
    // The call's status for the application, asked on the engine thread after the command ran.
    virtual bool succeeded() const { return true; }
    // Instead of doUpdateResults when the calling group ended meanwhile (there is nowhere to
    // write the outputs).
    virtual void doResultsDropped() {}

private:
    Program* m_program;
    bool m_running = false;
};

#endif
