#include "mheg/engine/ResidentPrograms.h"

#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruGuidance.h"
#include "ivra/diru/DiruNvm.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegPromptForGuidance.h"
#include "mheg/engine/Variables.h"
#include "mheg/host/MhegCarouselInterface.h"
#include "utilities/DateTimeFormat.h"
#include "utilities/os/zidad_os.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

// ---- reading inputs in the calling group ----

bool inInteger(Program* program, const Parameter& parameter, int& out) {
    return parameter.t == GenericValue::T_new_generic_integer && getGenericInteger(program->parameterGroup(), parameter.u.new_generic_integer, &out);
}

bool inBoolean(Program* program, const Parameter& parameter, unsigned char& out) {
    return parameter.t == GenericValue::T_new_generic_boolean && getGenericBoolean(program->parameterGroup(), parameter.u.new_generic_boolean, &out);
}

bool inString(Program* program, const Parameter& parameter, std::string& out) {
    if (parameter.t != GenericValue::T_new_generic_octetstring || parameter.u.new_generic_octetstring == nullptr) return false;
    ASN1DynOctStr octets;
    if (!cvtGenericString(program->parameterGroup(), octets, *parameter.u.new_generic_octetstring)) return false;
    out = octetText(&octets);
    return true;
}

namespace {

typedef Program P;

// ---- reading more inputs and writing outputs in the calling group ----

bool inContentRef(Program* program, const Parameter& parameter, std::string& out) {
    char* text = nullptr;
    if (parameter.t != GenericValue::T_new_generic_content_reference ||
        !getGenericContentReference(program->parameterGroup(), parameter.u.new_generic_content_reference, &text)) {
        return false;
    }
    out = text;
    delete[] text;
    return true;
}

// The output variable of a parameter: its indirect reference's object, of the class.
Root* outputOf(Program* program, const Parameter& parameter, int classCode) {
    const ObjectReference* reference = Program::indirectReferenceOf(parameter);
    Group* group = program->parameterGroup();
    Root* object = reference != nullptr && group != nullptr ? group->findObject(reference) : nullptr;
    return object != nullptr && object->GetType() == classCode ? object : nullptr;
}

bool outInteger(Program* program, Parameter& parameter, int value) {
    return parameter.t == GenericValue::T_new_generic_integer && setGenericInteger(program->parameterGroup(), parameter.u.new_generic_integer, value);
}

bool outBoolean(Program* program, Parameter& parameter, bool value) {
    return parameter.t == GenericValue::T_new_generic_boolean && setGenericBoolean(program->parameterGroup(), parameter.u.new_generic_boolean, value);
}

bool outString(Program* program, Parameter& parameter, const std::string& value) {
    Root* variable = outputOf(program, parameter, Root::kOctetStringVariable);
    if (variable == nullptr) return false;
    static_cast<TextVariable*>(variable)->setText(value);
    return true;
}

bool outContentRef(Program* program, Parameter& parameter, const std::string& value) {
    Root* variable = outputOf(program, parameter, Root::kContentRefVariable);
    if (variable == nullptr) return false;
    static_cast<TextVariable*>(variable)->setText(value);
    return true;
}

int clampIndex(int x, int lo, int hi) {
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    return x;
}

// The 0-based index of the first occurrence of the search from start0 that ends inside the text.
long findFrom(const std::string& text, long start0, const std::string& search) {
    if (start0 < 0 || size_t(start0) > text.size()) return -1;
    size_t at = text.find(search, size_t(start0));
    return at == std::string::npos ? -1 : long(at);
}

// Where search stands in the text from the 1-based start clamped into the text (start0, 0-based),
// 0-based; -1 when it does not stand there or the text is empty. An empty search stands at the start.
long searchFrom(const std::string& text, int start, const std::string& search, int& start0) {
    if (text.empty()) return -1;
    start0 = clampIndex(start - 1, 0, int(text.size()) - 1);
    return findFrom(text, start0, search);
}

bool gate(bool (AnyMHEGProfile::*question)() const) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    return profile != nullptr && (profile->*question)();
}

const P::ParameterType N = P::kNone;

}  // namespace

// ---- date and time ----

bool CallGcd(Program* program, Parameter* parameters) {
    unsigned mjd = 0, seconds = 0;
    DIRU_GetCurrentDateAndTime(&mjd, &seconds);
    return outInteger(program, parameters[0], int(mjd)) && outInteger(program, parameters[1], int(seconds));
}

bool CallFda(Program* program, Parameter* parameters) {
    std::string format;
    int date = 0, seconds = 0;
    if (!inString(program, parameters[0], format) || !inInteger(program, parameters[1], date) || !inInteger(program, parameters[2], seconds)) return false;
    if (outputOf(program, parameters[3], Root::kOctetStringVariable) == nullptr) return false;
    // Seconds above 86400 count modulo 86400 (formatDateTime takes them so).
    char* text = formatDateTime(date, unsigned(seconds), format.c_str());
    if (text == nullptr) return false;
    bool written = outString(program, parameters[3], text);
    delete[] text;
    return written;
}

bool CallGdw(Program* program, Parameter* parameters) {
    int date = 0;
    if (!inInteger(program, parameters[0], date)) return false;
    // MJD 0 (1858-11-17) was a Wednesday.
    int weekday = ((date + 3) % 7 + 7) % 7;
    return outInteger(program, parameters[1], weekday);
}

bool CallRnd(Program* program, Parameter* parameters) {
    static std::minstd_rand generator{static_cast<unsigned>(ZIDAD_Time())};
    int number = 0;
    if (!inInteger(program, parameters[0], number)) return false;
    // 1 to the number; a number below 2 (negative ones too) leaves only 1.
    int value = number < 2 ? 1 : int(generator() % unsigned(number) + 1);
    return outInteger(program, parameters[1], value);
}

// ---- conversions ----

bool CallCtc(Program* program, Parameter* parameters) {
    std::string text;
    return inString(program, parameters[0], text) && outContentRef(program, parameters[1], text);
}

bool CallCto(Program* program, Parameter* parameters) {
    std::string name;
    int number = 0;
    if (!inString(program, parameters[0], name) || !inInteger(program, parameters[1], number)) return false;
    Root* variable = outputOf(program, parameters[2], Root::kObjectRefVariable);
    if (variable == nullptr) return false;
    ObjectRefVariable* reference = static_cast<ObjectRefVariable*>(variable);
    reference->setObjectNumber(number);
    reference->setGroupName(name);
    return true;
}

bool CallCsi(Program* program, Parameter* parameters) {
    if (parameters[0].t != GenericValue::T_new_generic_object_reference) return false;
    Group* group = program->parameterGroup();
    const GenericObjectReference* reference = parameters[0].u.new_generic_object_reference;
    Root* object = nullptr;
    if (reference != nullptr && group != nullptr) {
        object = reference->t == GenericObjectReference::T_indirect_reference ? group->findObject(reference->u.indirect_reference)
                                                                               : group->findObject(reference->u.direct_reference);
    }
    if (object == nullptr || object->GetType() != Root::kObjectRefVariable) return false;
    ObjectRefVariable* variable = static_cast<ObjectRefVariable*>(object);
    return outString(program, parameters[1], variable->heldGroupName()) && outInteger(program, parameters[2], variable->heldObjectNumber());
}

bool CallGLA(Program* program, Parameter* parameters) {
    std::string text;
    return inString(program, parameters[0], text) && outString(program, parameters[1], text);
}

// ---- UK string functions ----

bool CallGsl(Program* program, Parameter* parameters) {
    std::string text;
    return inString(program, parameters[0], text) && outInteger(program, parameters[1], int(text.size()));
}

bool CallGss(Program* program, Parameter* parameters) {
    std::string text;
    int begin = 0, end = 0;
    if (!inString(program, parameters[0], text) || !inInteger(program, parameters[1], begin) || !inInteger(program, parameters[2], end)) return false;
    if (outputOf(program, parameters[3], Root::kOctetStringVariable) == nullptr) return false;
    int length = int(text.size());
    std::string part;
    if (length > 0) {
        int first = clampIndex(begin - 1, 0, length - 1);
        int last = clampIndex(end, 1, length);
        if (last > first) part = text.substr(size_t(first), size_t(last - first));
    }
    return outString(program, parameters[3], part);
}

bool CallSss(Program* program, Parameter* parameters) {
    std::string text, search;
    int start = 0;
    if (!inString(program, parameters[0], text) || !inInteger(program, parameters[1], start) || !inString(program, parameters[2], search)) return false;
    int start0 = 0;
    long at = searchFrom(text, start, search, start0);
    return outInteger(program, parameters[3], at < 0 ? -1 : int(at) + 1);
}

bool CallSes(Program* program, Parameter* parameters) {
    std::string text, search;
    int start = 0;
    if (!inString(program, parameters[0], text) || !inInteger(program, parameters[1], start) || !inString(program, parameters[2], search)) return false;
    int start0 = 0;
    long at = searchFrom(text, start, search, start0);
    std::string part;
    int position = -1;
    if (at >= 0) {
        part = text.substr(size_t(start0), size_t(at - start0));
        position = int(at) + int(search.size()) + 1;
    }
    bool textWritten = outString(program, parameters[3], part);
    bool positionWritten = outInteger(program, parameters[4], position);
    return textWritten && positionWritten;
}

// ---- service information and tuning ----

bool CallGsi(Program* program, Parameter* parameters) {
    std::string reference;
    if (!inString(program, parameters[0], reference)) return false;
    int index = -1;
    if (!MhegServiceInformation::getSIServiceIndex(reference.c_str(), &index)) index = -1;
    return outInteger(program, parameters[1], index);
}

bool CallBsi(Program* program, Parameter* parameters) {
    int index = 0;
    if (!inInteger(program, parameters[0], index)) return false;
    DIRU_DVBService service;
    if (!DIRU_SIGetDVBService(index, &service)) return true;
    return outInteger(program, parameters[1], service.networkId) && outInteger(program, parameters[2], service.originalNetworkId) &&
           outInteger(program, parameters[3], service.transportStreamId) && outInteger(program, parameters[4], service.serviceId);
}

bool CallTii(Program* program, Parameter* parameters) {
    int flags = 0;
    if (!inInteger(program, parameters[0], flags)) return false;
    Application* application = Application::CurrentApplication();
    if (application == nullptr) return true;
    application->setTuneQuietly((flags & 1) != 0);
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if ((flags & 2) != 0 && profile != nullptr && profile->isNonDestructiveTuningSupported()) {
        application->setTuneNonDestructively(true);
        if (flags & 4) application->setCarouselSelectionMode(3, (flags >> 8) & 0xFF);
        else if (flags & 8) application->setCarouselSelectionMode(2, 0);
        else application->setCarouselSelectionMode(1, 0);
    } else {
        application->setTuneNonDestructively(false);
    }
    DIRU_ApplicationIsInterruptibleAfterServiceChange((flags & 8) == 0 ? 1 : 0);
    return true;
}

bool CallTin(Program* program, Parameter* parameters) {
    int index = 0;
    if (!inInteger(program, parameters[0], index)) return false;
    Application* application = Application::CurrentApplication();
    if (application == nullptr) return false;
    DIRU_ServiceSelectionParameters request = {};
    request.tuneQuietly = application->getTuneQuietly() ? 1 : 0;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile != nullptr && profile->isNonDestructiveTuneToServiceAllowed(index)) {
        request.tuneNonDestructively = application->getTuneNonDestructively() ? 1 : 0;
        request.carouselSelectionMode = uint32_t(application->getCarouselSelectionMode());
        request.carouselSelectionId = application->getCarouselSelectionMode() == 3 ? uint32_t(application->getCarouselSelectionId()) : 0;
    }
    DIRU_SITuneToService(index, &request);
    return true;
}

bool CallGbi(Program* program, Parameter* parameters) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    MhegCarouselInterface* carousel = profile != nullptr ? profile->getMhegCarouselInterface() : nullptr;
    unsigned length = 0;
    unsigned char* data = nullptr;
    bool exists = carousel != nullptr && carousel->getNetworkBootInfo(length, data);
    bool result = outBoolean(program, parameters[0], exists);
    outString(program, parameters[1], exists && data != nullptr ? std::string(reinterpret_cast<const char*>(data), length) : std::string());
    return result;
}

// ---- content and group checks ----

bool CallCcr(Program* program, Parameter* parameters) {
    std::string text;
    if (!inContentRef(program, parameters[0], text)) return false;
    program->setPendingText(text);
    if (!program->isForked()) Application::setCurrentAppStatus(Application::kWaiting);
    FileReference reference = mheg::filename_resolver.resolve(text.c_str());
    if (reference.isValid() && !reference.isDirectory() && program->openCheck(reference)) {
        program->setCompletionPending(true);
        return true;
    }
    program->setFileAvailability(nullptr, nullptr, false);
    return true;
}

bool CallCgr(Program* program, Parameter* parameters) {
    if (parameters[0].t != GenericValue::T_new_generic_object_reference) return false;
    Group* group = program->parameterGroup();
    std::string name;
    int number = group != nullptr ? group->objectNumberFromReference(parameters[0].u.new_generic_object_reference) : 0;
    bool named = group != nullptr && group->getGroupName(parameters[0].u.new_generic_object_reference, name) && !name.empty();
    program->setPendingText(named ? name : std::string());
    program->setPendingObjectNumber(number);
    if (!program->isForked()) Application::setCurrentAppStatus(Application::kWaiting);
    FileReference reference = mheg::filename_resolver.resolve(name.c_str());
    if (named && reference.isValid() && !reference.isDirectory() && program->openCheck(reference)) {
        program->setCompletionPending(true);
        return true;
    }
    program->setFileAvailability(nullptr, nullptr, false);
    return true;
}

bool completeFileCheck(Program& program, bool available) {
    const Program::ResidentProgramId* entry = program.entry();
    Parameter* parameters = program.parameters();
    if (entry == nullptr || !program.hasPendingText() || parameters == nullptr || program.parameterCount() < 3) return true;
    bool result = true;
    if (std::strcmp(entry->shortName, "CCR") == 0) {
        if (!outContentRef(&program, parameters[2], program.pendingText())) return false;
        result = outBoolean(&program, parameters[1], available);
    } else if (std::strcmp(entry->shortName, "CGR") == 0) {
        Root* variable = outputOf(&program, parameters[2], Root::kObjectRefVariable);
        if (variable != nullptr) {
            static_cast<ObjectRefVariable*>(variable)->setObjectNumber(program.pendingObjectNumber());
            static_cast<ObjectRefVariable*>(variable)->setGroupName(program.pendingText());
        }
        result = outBoolean(&program, parameters[1], available);
    }
    return result;
}

// ---- display ----

bool CallVtg(Program* program, Parameter* parameters) {
    int x = 0, y = 0;
    if (!inInteger(program, parameters[0], x) || !inInteger(program, parameters[1], y)) return false;
    int gx = x, gy = y;
    DIRU_VideoToGraphics(x, y, &gx, &gy);
    outInteger(program, parameters[2], gx);
    outInteger(program, parameters[3], gy);
    return true;
}

bool CallSwa(Program* program, Parameter* parameters) {
    int mode = 0;
    if (!inInteger(program, parameters[0], mode)) return false;
    Application* application = Application::CurrentApplication();
    if (application != nullptr && (mode == 1 || mode == 2)) application->setWAM(mode - 1);
    return true;
}

bool CallGda(Program* program, Parameter* parameters) { return outInteger(program, parameters[0], DIRU_GetDisplayAspectRatio() == 1 ? 2 : 1); }

// ---- receiver and host ----

bool CallCis(Program* program, Parameter* parameters) {
    if (outputOf(program, parameters[1], Root::kOctetStringVariable) == nullptr) return false;
    std::string message;
    if (!inString(program, parameters[0], message)) return false;
    unsigned char* reply = nullptr;
    unsigned replyLength = 0;
    void* pipe = DIRU_CAMDataPipe(reinterpret_cast<const unsigned char*>(message.data()), unsigned(message.size()), &reply, &replyLength);
    if (pipe != nullptr) {
        outString(program, parameters[1], std::string(reinterpret_cast<const char*>(reply != nullptr ? reply : reinterpret_cast<const unsigned char*>("")), reply != nullptr ? replyLength : 0));
        DIRU_CAMCloseData(pipe);
    }
    return true;
}

bool CallSsm(Program* program, Parameter* parameters) {
    unsigned char value = 0;
    if (!inBoolean(program, parameters[0], value)) return false;
    Application* application = Application::CurrentApplication();
    if (application != nullptr && (value == 0 || value == 255)) application->setSubtitleMode(value != 0);
    return true;
}

bool CallSbi(Program* program, Parameter* parameters) {
    unsigned char value = 0;
    if (!inBoolean(program, parameters[0], value)) return false;
    if (value == 0 || value == 255) DIRU_ApplicationIsInterruptible(value != 0 ? 1 : 0);
    return true;
}

bool CallWai(Program* program, Parameter* parameters) {
    unsigned char* text = nullptr;
    unsigned length = whoAmI(text);
    if (text == nullptr) return false;
    bool written = outString(program, parameters[0], std::string(reinterpret_cast<const char*>(text), length));
    delete[] text;
    return written;
}

bool CallGap(Program* program, Parameter* parameters) {
    if (!gate(&AnyMHEGProfile::isICStreamingExtensionSupported)) return false;
    return outBoolean(program, parameters[0], DIRU_IsAudioDescriptionEnabled() == 1);
}

bool CallGsp(Program* program, Parameter* parameters) {
    if (!gate(&AnyMHEGProfile::isICStreamingExtensionSupported)) return false;
    return outBoolean(program, parameters[0], DIRU_AreSubtitlesEnabled() == 1);
}

bool CallPST(Program* program, Parameter* parameters) {
    if (!gate(&AnyMHEGProfile::isInteractionChannelExtensionSupported)) return false;
    return outBoolean(program, parameters[0], DIRU_NvmIsTruePersistentStorageEnabled() == 1);
}

bool CallGPS(Program* program, Parameter* parameters) {
    if (!gate(&AnyMHEGProfile::isICStreamingExtensionSupported)) return false;
    return outInteger(program, parameters[0], DIRU_GetPinStatus());
}

bool CallPFG(Program* program, Parameter*) {
    if (!gate(&AnyMHEGProfile::isICStreamingExtensionSupported)) return false;
    return ResidentProgramCommand::startOrDelete(new (mheg_alloc) MhegPromptForGuidance(*program));
}

bool CallXXX(Program*, Parameter*) { return false; }

bool CallDbg(Program* program, Parameter* parameters) {
    if (!program->parametersPresent()) return true;
    Group* group = program->parameterGroup();
    for (unsigned i = 0; i < program->parameterCount(); ++i) {
        const Parameter& parameter = parameters[i];
        switch (parameter.t) {
            case GenericValue::T_new_generic_boolean: {
                unsigned char value = 0;
                if (inBoolean(program, parameter, value)) DIRU_MHEG_DebugOut("%s", value != 0 ? "True" : "False");
                break;
            }
            case GenericValue::T_new_generic_integer: {
                int value = 0;
                if (inInteger(program, parameter, value)) DIRU_MHEG_DebugOut("%d", value);
                break;
            }
            case GenericValue::T_new_generic_octetstring: {
                std::string text;
                if (inString(program, parameter, text)) DIRU_MHEG_DebugOut("%s", text.c_str());
                break;
            }
            case GenericValue::T_new_generic_object_reference: {
                Root* object = group != nullptr ? group->findObject(parameter.u.new_generic_object_reference) : nullptr;
                Group* owner = object != nullptr ? object->getGroup() : nullptr;
                if (owner != nullptr) DIRU_MHEG_DebugOut("(%s, %d)", owner->getName() != nullptr ? owner->getName() : "", object->objectNumber());
                break;
            }
            case GenericValue::T_new_generic_content_reference: {
                std::string text;
                if (inContentRef(program, parameter, text) && !text.empty()) DIRU_MHEG_DebugOut("%s", text.c_str());
                break;
            }
            default: break;
        }
    }
    return true;
}

// ---- the table ----

const Program::ResidentProgramId* residentProgramTable(unsigned& count) {
    static const Program::ResidentProgramId kTable[] = {
        {"GetCurrentDate", "GCD", 2, CallGcd, {P::kIntegerOut, P::kIntegerOut}},
        {"FormatDate", "FDa", 4, CallFda, {P::kString, P::kInteger, P::kInteger, P::kStringOut}},
        {"GetDayOfWeek", "GDW", 2, CallGdw, {P::kInteger, P::kIntegerOut}},
        {"Random", "Rnd", 2, CallRnd, {P::kInteger, P::kIntegerOut}},
        {"CastToContentRef", "CTC", 2, CallCtc, {P::kString, P::kContentRefOut}},
        {"CastToObjectRef", "CTO", 3, CallCto, {P::kString, P::kInteger, P::kObjectRefOut}},
        {"CastToStringInt", "CSI", 3, CallCsi, {P::kObjectRef, P::kStringOut, P::kIntegerOut}},
        {"UK_GetStringLength", "GSL", 2, CallGsl, {P::kString, P::kIntegerOut}},
        {"UK_GetSubString", "GSS", 4, CallGss, {P::kString, P::kInteger, P::kInteger, P::kStringOut}},
        {"UK_SearchSubString", "SSS", 4, CallSss, {P::kString, P::kInteger, P::kString, P::kIntegerOut}},
        {"UK_SearchAndExtractSubString", "SES", 5, CallSes, {P::kString, P::kInteger, P::kString, P::kStringOut, P::kIntegerOut}},
        {"SI_GetServiceIndex", "GSI", 2, CallGsi, {P::kString, P::kIntegerOut}},
        {"SI_TuneIndex", "TIn", 1, CallTin, {P::kInteger}},
        {"SI_TuneIndexInfo", "TII", 1, CallTii, {P::kInteger}},
        {"SI_GetBasicSI", "BSI", 5, CallBsi, {P::kInteger, P::kIntegerOut, P::kIntegerOut, P::kIntegerOut, P::kIntegerOut}},
        {"GetBootInfo", "GBI", 2, CallGbi, {P::kBooleanOut, P::kStringOut}},
        {"CheckContentRef", "CCR", 3, CallCcr, {P::kContentRef, P::kBooleanOut, P::kContentRefOut}},
        {"CheckGroupIDRef", "CGR", 3, CallCgr, {P::kObjectRef, P::kBooleanOut, P::kObjectRefOut}},
        {"VideoToGraphics", "VTG", 4, CallVtg, {P::kInteger, P::kInteger, P::kIntegerOut, P::kIntegerOut}},
        {"SetWidescreenAlignment", "SWA", 1, CallSwa, {P::kInteger}},
        {"GetDisplayAspectRatio", "GDA", 1, CallGda, {P::kIntegerOut}},
        {"CI_SendMessage", "CIS", 2, CallCis, {P::kString, P::kStringOut}},
        {"SetSubtitleMode", "SSM", 1, CallSsm, {P::kBoolean}},
        {"WhoAmI", "WAI", 1, CallWai, {P::kStringOut}},
        {"SetBroadcasterInterruptions", "SBI", 1, CallSbi, {P::kBoolean}},
        {"ApplicationLaunch", "ApL", -2, CallXXX, {N}},
        {"GetLaunchArguments", "GLA", 2, CallGLA, {P::kString, P::kStringOut}},
        {"GetAudioDescPref", "GAP", 1, CallGap, {P::kBooleanOut}},
        {"GetSubtitlePref", "GSP", 1, CallGsp, {P::kBooleanOut}},
        {"GetICStatus", "GIS", 1, CallGIS, {P::kIntegerOut}},
        {"ReturnData", "RDa", -1, CallRDa, {N}},
        {"SetHybridFileSystem", "SHF", 2, CallSHF, {P::kString, P::kString}},
        {"MeasureStreamPerformance", "MSP", 3, CallMsp, {P::kString, P::kInteger, P::kIntegerOut}},
        {"GetCookie", "GCk", 5, CallGCk, {P::kString, P::kBooleanOut, P::kIntegerOut, P::kStringOut, P::kBooleanOut}},
        {"SetCookie", "SCk", 4, CallSCk, {P::kString, P::kInteger, P::kString, P::kBoolean}},
        {"PersistentStorageInfo", "PST", 1, CallPST, {P::kBooleanOut}},
        {"GetPINSupport", "GPS", 1, CallGPS, {P::kIntegerOut}},
        {"PromptForGuidance", "PFG", 2, CallPFG, {P::kString, P::kBooleanOut}},
        {nullptr, "DBG", -1, CallDbg, {N}},
    };
    count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}
