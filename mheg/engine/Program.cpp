#include "mheg/engine/Program.h"

#include "ivra/diru/DiruApplications.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/ResidentPrograms.h"
#include "mheg/engine/Variables.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

static QuoltTracer s_tracer("mheg_program", false);

namespace {

enum { kAsynchStopped = 9 };

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
std::string percentEncoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

int classForOutput(Program::ParameterType type) {
    switch (type) {
        case Program::kBooleanOut: return Root::kBooleanVariable;
        case Program::kIntegerOut: return Root::kIntegerVariable;
        case Program::kStringOut: return Root::kOctetStringVariable;
        case Program::kObjectRefOut: return Root::kObjectRefVariable;
        case Program::kContentRefOut: return Root::kContentRefVariable;
        default: return -1;
    }
}

}  // namespace

const ObjectReference* Program::indirectReferenceOf(const Parameter& parameter) {
    switch (parameter.t) {
        case GenericValue::T_new_generic_boolean:
            return parameter.u.new_generic_boolean && parameter.u.new_generic_boolean->t == GenericBoolean::T_indirect_reference ? parameter.u.new_generic_boolean->u.indirect_reference : nullptr;
        case GenericValue::T_new_generic_integer:
            return parameter.u.new_generic_integer && parameter.u.new_generic_integer->t == GenericInteger::T_indirect_reference ? parameter.u.new_generic_integer->u.indirect_reference : nullptr;
        case GenericValue::T_new_generic_octetstring:
            return parameter.u.new_generic_octetstring && parameter.u.new_generic_octetstring->t == GenericOctetString::T_indirect_reference ? parameter.u.new_generic_octetstring->u.indirect_reference : nullptr;
        case GenericValue::T_new_generic_object_reference:
            return parameter.u.new_generic_object_reference && parameter.u.new_generic_object_reference->t == GenericObjectReference::T_indirect_reference ? parameter.u.new_generic_object_reference->u.indirect_reference : nullptr;
        case GenericValue::T_new_generic_content_reference:
            return parameter.u.new_generic_content_reference && parameter.u.new_generic_content_reference->t == GenericContentReference::T_indirect_reference ? parameter.u.new_generic_content_reference->u.indirect_reference : nullptr;
        default: return nullptr;
    }
}

namespace {

bool isCallOnly(const std::string& name) {
    return name == "RMD" || name == "CIS" || name == "SHF" || name == "PFG" || name == "CI_SendMessage";
}

// The programs whose call in progress came from another group than their own (engine thread).
std::vector<Program*>& watchedPrograms() {
    static std::vector<Program*> programs;
    return programs;
}

}  // namespace

Program::Program(unsigned char classCode, Group* group) : Ingredient(classCode, group) {}

Program::~Program() {
    watchCallingGroup(false);
    if (m_command != nullptr) m_command->stop();
    if (m_checkFilesystem != nullptr && m_checkHandle != nullptr) m_checkFilesystem->fileClose(m_checkHandle);
}

Program* Program::create(unsigned char classCode, ProgramClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Program* program = new (mheg_alloc) Program(classCode, group);
    if (program == nullptr) return nullptr;
    if (!program->setObjectNumber(&definition->object_identifier)) {
        delete program;
        return nullptr;
    }
    program->m_name = octetText(&definition->name);
    program->m_hasName = true;
    program->setAttributes(definition->initially_active != 0, definition->shared != 0, definition->content_hook,
                           (definition->m & ProgramClass::m_original_content) ? &definition->original_content : nullptr);
    program->setDefinition(definition);
    return program;
}

unsigned Program::engineRef() const {
    unsigned reference = Ingredient::engineRef();
    return isRunning() && !m_forked ? reference | 0x80000000u : reference;
}

bool Program::IsEventValid(EventType_Root event) const { return event == kAsynchStopped || Ingredient::IsEventValid(event); }

void Program::doUnload() {
    m_name.clear();
    m_hasName = false;
    Ingredient::doUnload();
}

void Program::watchCallingGroup(bool watched) {
    if (watched == m_watched) return;
    std::vector<Program*>& programs = watchedPrograms();
    if (watched) programs.push_back(this);
    else programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
    m_watched = watched;
}

void Program::endCall() {
    watchCallingGroup(false);
    m_resultReference = nullptr;
    m_parametersPresent = false;
    m_parameters = nullptr;
    m_callGroup = nullptr;
}

void Program::callingGroupEnds(Group* group) {
    std::vector<Program*> programs = watchedPrograms();
    for (Program* program : programs) {
        if (program->m_callGroup != group) continue;
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("%s %s %d: results dropped (%s has gone)\n", program->m_forked ? "Fork" : "Call", program->m_name.c_str(),
                                  program->objectNumber(), Group::nameOf(group)));
        program->endCall();
        program->m_dropped = true;
    }
}

void Program::setCallStatus(bool succeeded) {
    Group* group = parameterGroup();
    Root* result = m_resultReference != nullptr && group != nullptr ? group->findObject(m_resultReference) : nullptr;
    if (result != nullptr && result->GetType() == kBooleanVariable) static_cast<BooleanVariable*>(result)->setValue(succeeded);
}

const Program::ResidentProgramId* Program::table(unsigned& count) { return residentProgramTable(count); }

bool Program::ResidentProgramFound(const ResidentProgramId*& entry, const char* name) {
    entry = nullptr;
    if (name == nullptr || std::strlen(name) < 3) return false;
    unsigned count = 0;
    const ResidentProgramId* rows = residentProgramTable(count);
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    size_t length = std::strlen(name);
    for (unsigned i = 0; i < count; ++i) {
        const ResidentProgramId& row = rows[i];
        if (length <= 4 && std::strcmp(name, row.shortName) == 0) {
            if (profile != nullptr && profile->isProgramInvalidInProfile(row.shortName)) continue;
            entry = &row;
            return true;
        }
        if (row.longName != nullptr && std::strcmp(name, row.longName) == 0) {
            entry = &row;
            return true;
        }
    }
    return false;
}

bool Program::verifyParameterType(const Parameter& parameter, ParameterType type) const {
    switch (type) {
        case kBoolean: return parameter.t == GenericValue::T_new_generic_boolean;
        case kInteger: return parameter.t == GenericValue::T_new_generic_integer;
        case kString: return parameter.t == GenericValue::T_new_generic_octetstring;
        case kObjectRef: return parameter.t == GenericValue::T_new_generic_object_reference;
        case kContentRef: return parameter.t == GenericValue::T_new_generic_content_reference;
        case kBooleanOut:
        case kIntegerOut:
        case kStringOut:
        case kObjectRefOut:
        case kContentRefOut: return outputVariable(parameter, type) != nullptr;
        default: return false;
    }
}

Root* Program::outputVariable(const Parameter& parameter, ParameterType type) const {
    int variableClass = classForOutput(type);
    if (variableClass < 0 || parameter.t != unsigned(type) / 2) return nullptr;
    const ObjectReference* reference = indirectReferenceOf(parameter);
    Group* group = const_cast<Program*>(this)->parameterGroup();
    Root* object = reference != nullptr && group != nullptr ? group->findObject(reference) : nullptr;
    return object != nullptr && object->GetType() == variableClass ? object : nullptr;
}

bool Program::CheckParameters() const {
    if (m_parameters == nullptr || m_entry == nullptr || int(m_parameters->n) != m_entry->count) return false;
    for (int i = 0; i < m_entry->count; ++i) {
        if (!verifyParameterType(m_parameters->elem[i], m_entry->types[i])) return false;
    }
    return true;
}

bool Program::applicationLaunch() {
    if (m_parameters == nullptr) return false;
    unsigned count = m_parameters->n;
    if (count < 2 || count % 2 != 0) return false;
    Parameter* list = m_parameters->elem;
    if (!verifyParameterType(list[count - 1], kBooleanOut) || !verifyParameterType(list[0], kString)) return false;
    Group* group = parameterGroup();
    ASN1DynOctStr url;
    if (!cvtGenericString(group, url, *list[0].u.new_generic_octetstring)) return false;
    std::string buffer = octetText(&url);
    enum { kBuffer = 4096 };
    if (buffer.size() >= kBuffer - 1) return false;
    // Each pair between the URL and the output: a separator, the name, "=" and the value, names
    // and values percent-encoded.
    for (unsigned i = 1; i + 2 <= count - 1; i += 2) {
        const Parameter& nameParameter = list[i];
        const Parameter& value = list[i + 1];
        ASN1DynOctStr nameText;
        if (nameParameter.t != GenericValue::T_new_generic_octetstring || !cvtGenericString(group, nameText, *nameParameter.u.new_generic_octetstring)) return false;
        std::string name = percentEncoded(octetText(&nameText));
        std::string text;
        int room = int(kBuffer) - 2 - int(buffer.size()) - int(name.size());
        switch (value.t) {
            case GenericValue::T_new_generic_integer: {
                int number = 0;
                if (!getGenericInteger(group, value.u.new_generic_integer, &number) || room < 17) return false;
                text = std::to_string(number);
                break;
            }
            case GenericValue::T_new_generic_boolean: {
                unsigned char byte = 0;
                if (!getGenericBoolean(group, value.u.new_generic_boolean, &byte) || room < 6) return false;
                text = byte != 0 ? "TRUE" : "FALSE";
                break;
            }
            case GenericValue::T_new_generic_octetstring: {
                ASN1DynOctStr octets;
                if (!cvtGenericString(group, octets, *value.u.new_generic_octetstring)) return false;
                text = percentEncoded(octetText(&octets));
                if (int(text.size()) >= room) return false;
                break;
            }
            default: return false;
        }
        buffer += i == 1 ? '?' : '&';
        buffer += name;
        buffer += '=';
        buffer += text;
    }
    bool launched = DIRU_WebBrowserLaunch(buffer.c_str());
    trace_output(&s_tracer, 3, 1, 0, trace_string("ApplicationLaunch %s: %s\n", buffer.c_str(), launched ? "launched" : "not launched"));
    setGenericBoolean(group, list[count - 1].u.new_generic_boolean, launched);
    return launched;
}

bool Program::activate(bool restart) {
    if (isRunning()) return false;
    if (m_parametersPresent) {
        if (!m_hasName) return false;
    } else if (m_name != "DBG") {
        return false;
    }
    if (GetType() != kProgram || !ResidentProgramFound(m_entry, m_name.c_str())) return false;
    if (m_entry->count >= 0 && !CheckParameters()) return false;
    if (!Root::activate(restart)) return false;
    bool done = m_entry->count == -2 ? applicationLaunch() : m_entry->function(this, parameters());
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("%s %s %d: %s%s\n", m_forked ? "Fork" : "Call", m_name.c_str(), objectNumber(), done ? "succeeded" : "failed",
                              done && m_pending ? " (completion pending)" : ""));
    if (!done) return false;
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Program::start(ObjectReference* succeeded, bool parametersPresent, Asn1List<Parameter>* parameters, bool forked) {
    if ((parametersPresent && parameters == nullptr) || succeeded == nullptr) return false;
    // The references of the action resolve where the action runs: a scene's link calling an
    // application's program names the scene's variables.
    Group* caller = callingGroup() != nullptr ? callingGroup() : getGroup();
    Root* result = caller != nullptr ? caller->findObject(succeeded) : nullptr;
    if (result == nullptr || result->GetType() != kBooleanVariable || !result->isRunning()) return false;
    if (forked && isCallOnly(m_name)) return false;
    static_cast<BooleanVariable*>(result)->setValue(false);
    if (!isAvailable()) prepare(reasonUnspecified);
    // A call still in progress keeps its own result variable, parameters and group.
    if (isRunning()) return false;
    m_resultReference = succeeded;
    m_parametersPresent = parametersPresent;
    m_parameters = parametersPresent ? parameters : nullptr;
    m_callGroup = caller;
    m_dropped = false;
    m_forked = forked;
    m_pending = false;
    if (activate(false)) {
        if (m_pending) {
            // The caller's records must outlive the completion, or the completion drops them.
            watchCallingGroup(m_callGroup != getGroup());
            return true;
        }
        static_cast<BooleanVariable*>(result)->setValue(true);
        deactivate();
        if (forked) sendToEngineEventQueue(Ingredient::engineRef(), kAsynchStopped, 0);
        return true;
    }
    static_cast<BooleanVariable*>(result)->setValue(false);
    endCall();
    return true;
}

bool Program::call(ObjectReference* succeeded, bool parametersPresent, Call_parameters* parameters) {
    return start(succeeded, parametersPresent, parameters, false);
}

bool Program::fork(ObjectReference* succeeded, bool parametersPresent, Fork_parameters* parameters) {
    return start(succeeded, parametersPresent, parameters, true);
}

bool Program::deactivate() {
    if (!isRunning()) return false;
    if (m_command != nullptr) {
        m_command->stop();
        m_command = nullptr;
        // A Called program's wait ends with it: the application's actions go on.
        if (!m_forked) Application::unsetCurrentAppStatus(Application::kWaiting);
    }
    if (m_pending && m_hasPendingText) {
        if (m_checkFilesystem != nullptr && m_checkHandle != nullptr) m_checkFilesystem->fileClose(m_checkHandle);
        m_checkFilesystem = nullptr;
        m_checkHandle = nullptr;
        clearPendingText();
        if (!m_forked) Application::unsetCurrentAppStatus(Application::kWaiting);
    }
    m_pending = false;
    endCall();
    return Root::deactivate();
}

bool Program::Stop() {
    if (!isAvailable() || !isRunning()) return false;
    return deactivate();
}

bool Program::openCheck(const FileReference& reference) {
    AnyMhegFilesystem* filesystem = mheg::filesystem_owner.getFilesystem(reference);
    if (filesystem == nullptr) return false;
    m_checkFilesystem = filesystem;
    m_checkHandle = filesystem->fileOpen(reference, true, this, -1, ContentData, false, true);
    if (m_checkHandle == nullptr) {
        m_checkFilesystem = nullptr;
        return false;
    }
    return true;
}

bool Program::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    return MHEG_PostFileAvailability(Ingredient::engineRef(), filesystem, handle, response, true);
}

bool Program::setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) {
    if (filesystem != nullptr && handle != nullptr) {
        if (filesystem != m_checkFilesystem || handle != m_checkHandle) return false;
        filesystem->fileClose(handle);
        m_checkFilesystem = nullptr;
        m_checkHandle = nullptr;
    }
    bool result = completeFileCheck(*this, available);
    clearPendingText();
    if (isRunning()) {
        setCallStatus(true);
        m_pending = false;
        bool forked = m_forked;
        deactivate();
        if (forked) sendToEngineEventQueue(Ingredient::engineRef(), kAsynchStopped, 0);
    }
    if (!m_forked) Application::unsetCurrentAppStatus(Application::kWaiting);
    return result;
}

// ---- ResidentProgramCommand ----

bool ResidentProgramCommand::initAndRun() {
    m_program->setSpawnedCommand(nullptr);
    if (!doInitialise()) return false;
    if (!mheg::resident_program_thread.scheduleResidentProgram(this)) return false;
    if (!m_program->isForked()) Application::setCurrentAppStatus(Application::kWaiting);
    m_program->setSpawnedCommand(this);
    m_program->setCompletionPending(true);
    m_running = true;
    return true;
}

bool ResidentProgramCommand::startOrDelete(ResidentProgramCommand* command) {
    if (command == nullptr) return false;
    if (command->initAndRun()) return true;
    delete command;
    return false;
}

void ResidentProgramCommand::updateResults() {
    if (!m_running) return;
    m_running = false;
    Program& program = *m_program;
    program.setCallStatus(succeeded());
    if (program.resultsDropped()) doResultsDropped();
    else doUpdateResults();
    program.setSpawnedCommand(nullptr);
    program.setCompletionPending(false);
    bool forked = program.isForked();
    program.deactivate();
    if (forked) sendToEngineEventQueue(program.Ingredient::engineRef(), kAsynchStopped, 0);
    else Application::unsetCurrentAppStatus(Application::kWaiting);
}
