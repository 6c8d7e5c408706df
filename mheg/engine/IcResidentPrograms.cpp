#include "mheg/engine/IcResidentPrograms.h"

#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Program.h"
#include "mheg/engine/ResidentPrograms.h"
#include "mheg/engine/Variables.h"
#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegIcPrograms.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <memory>
#include <string>

namespace {

QuoltTracer s_tracer("mheg_ic_programs", false);
std::atomic<unsigned> s_measureTimeoutMs{MhegIcMeasureStreamPerformance::kMeasureTimeoutMs};

// The octet-string variable an output names, or null.
TextVariable* stringOutput(const Program& program, const Parameter& parameter) {
    return static_cast<TextVariable*>(program.outputVariable(parameter, Program::kStringOut));
}

void writeInteger(Program& program, Parameter& parameter, int value) {
    if (parameter.t == GenericValue::T_new_generic_integer) setGenericInteger(program.parameterGroup(), parameter.u.new_generic_integer, value);
}

void writeBoolean(Program& program, Parameter& parameter, bool value) {
    if (parameter.t == GenericValue::T_new_generic_boolean) setGenericBoolean(program.parameterGroup(), parameter.u.new_generic_boolean, value);
}

// A ReturnData value as the form carries it; false for a value that cannot be built.
bool formValue(Program* program, const Parameter& parameter, std::string& out) {
    Group* group = program->parameterGroup();
    switch (parameter.t) {
        case GenericValue::T_new_generic_boolean: {
            unsigned char value = 0;
            if (!inBoolean(program, parameter, value)) return false;
            out = value != 0 ? "true" : "false";
            return true;
        }
        case GenericValue::T_new_generic_integer: {
            int value = 0;
            if (!inInteger(program, parameter, value)) return false;
            out = std::to_string(value);
            return true;
        }
        case GenericValue::T_new_generic_octetstring: return inString(program, parameter, out);
        case GenericValue::T_new_generic_content_reference: {
            char* text = nullptr;
            if (!getGenericContentReference(group, parameter.u.new_generic_content_reference, &text) || text == nullptr) return false;
            out = text;
            delete[] text;
            return true;
        }
        case GenericValue::T_new_generic_object_reference: {
            Root* object = group != nullptr ? group->findObject(parameter.u.new_generic_object_reference) : nullptr;
            Group* owner = object != nullptr ? object->getGroup() : nullptr;
            if (owner == nullptr) return false;
            out = std::string(owner->getName() != nullptr ? owner->getName() : "") + "," + std::to_string(object->objectNumber());
            return true;
        }
        default: return false;
    }
}

// The certificates HTTPS trusts: the channel's set, or nothing at all.
std::unique_ptr<MhegAuthTlsProvider> channelCertificates() {
    if (mheg::ic_tls_certificates == nullptr) return nullptr;
    return std::unique_ptr<MhegAuthTlsProvider>(new MhegAuthTlsProvider(*mheg::ic_tls_certificates));
}

// Starts the command while the channel is open; otherwise, or when it does not start, it is
// deleted and the program fails.
bool runOrDelete(ResidentProgramCommand* command) {
    if (!MhegInteractionChannel::instance().isOpen() || mheg::ic_access_rules == nullptr) {
        delete command;
        return false;
    }
    return ResidentProgramCommand::startOrDelete(command);
}

class GetICStatusCommand : public ResidentProgramCommand {
public:
    using ResidentProgramCommand::ResidentProgramCommand;

protected:
    bool doInitialise() override { return program().parameterCount() == 1; }
    void doExecute() override { m_status = MhegIcGetICStatus::status(); }
    void doUpdateResults() override { writeInteger(program(), program().parameters()[0], m_status); }

private:
    int m_status = MhegInteractionChannel::STATUS_DISABLED;
};

class ReturnDataCommand : public ResidentProgramCommand {
public:
    using ResidentProgramCommand::ResidentProgramCommand;
    void stop() override {
        ResidentProgramCommand::stop();
        if (m_transfer) m_transfer->stop();
    }

protected:
    bool doInitialise() override {
        Program& owner = program();
        unsigned count = owner.parameterCount();
        Parameter* list = owner.parameters();
        if (count < 3 || count % 2 == 0 || list == nullptr) return false;
        std::string url;
        if (!inString(&owner, list[0], url) || url.empty()) return false;
        if (!owner.verifyParameterType(list[count - 2], Program::kIntegerOut) || stringOutput(owner, list[count - 1]) == nullptr) return false;
        m_certificates = channelCertificates();
        m_transfer.reset(new MhegIcReturnData(url, *mheg::ic_access_rules, m_certificates.get()));
        if (!m_transfer->initialise()) return false;
        // Every pair is added that can be; one that cannot fails the program.
        bool whole = true;
        for (unsigned i = 1; i + 2 < count; i += 2) {
            std::string name, value;
            if (!inString(&owner, list[i], name) || !formValue(&owner, list[i + 1], value)) {
                whole = false;
                continue;
            }
            m_transfer->addPair(name, value);
        }
        return whole;
    }
    void doExecute() override {
        m_transfer->execute();
        trace_output(&s_tracer, 3, 1, 0, trace_string("ReturnData: answer %ld, %zu bytes\n", m_transfer->responseCode(), m_transfer->response().size()));
    }
    void doUpdateResults() override {
        Program& owner = program();
        unsigned count = owner.parameterCount();
        Parameter* list = owner.parameters();
        writeInteger(owner, list[count - 2], static_cast<int>(m_transfer->responseCode()));
        if (TextVariable* response = stringOutput(owner, list[count - 1])) response->setText(m_transfer->response());
    }

private:
    std::unique_ptr<MhegAuthTlsProvider> m_certificates;
    std::unique_ptr<MhegIcReturnData> m_transfer;
};

class MeasureStreamPerformanceCommand : public ResidentProgramCommand {
public:
    using ResidentProgramCommand::ResidentProgramCommand;
    void stop() override {
        ResidentProgramCommand::stop();
        if (m_measurement) m_measurement->stop();
    }

protected:
    bool doInitialise() override {
        Program& owner = program();
        if (owner.parameterCount() != 3) return false;
        std::string url;
        int maximum = 0;
        if (!inString(&owner, owner.parameters()[0], url) || !inInteger(&owner, owner.parameters()[1], maximum)) return false;
        m_certificates = channelCertificates();
        m_measurement.reset(new MhegIcMeasureStreamPerformance(url, maximum, *mheg::ic_access_rules, m_certificates.get(), s_measureTimeoutMs.load()));
        return true;
    }
    void doExecute() override {
        m_measurement->execute();
        trace_output(&s_tracer, 3, 1, 0, trace_string("MeasureStreamPerformance: %d bytes/s (%u bytes)\n", m_measurement->speed(), m_measurement->bytes()));
    }
    void doUpdateResults() override { writeInteger(program(), program().parameters()[2], m_measurement->speed()); }

private:
    std::unique_ptr<MhegAuthTlsProvider> m_certificates;
    std::unique_ptr<MhegIcMeasureStreamPerformance> m_measurement;
};

class SetHybridFileSystemCommand : public ResidentProgramCommand {
public:
    using ResidentProgramCommand::ResidentProgramCommand;

protected:
    bool doInitialise() override {
        Program& owner = program();
        if (owner.parameterCount() != 2) return false;
        if (!inString(&owner, owner.parameters()[0], m_path) || !inString(&owner, owner.parameters()[1], m_targets)) return false;
        // The provider is the engine thread's: taken here, and without a hybrid file system the
        // program fails at once.
        m_provider = mheg::filesystem_owner.getProvider();
        return m_provider != nullptr && m_provider->getHybridFilesystem() != nullptr;
    }
    void doExecute() override { m_changed = MhegIcSetHybridFileSystem::execute(m_provider, m_path, m_targets); }
    void doUpdateResults() override {}
    // A refused mapping (e.g. removing one that is not there) fails the call.
    bool succeeded() const override { return m_changed; }

private:
    bool m_changed = false;
    std::string m_path, m_targets;
    AnyMhegFilesystemProvider* m_provider = nullptr;
};

}  // namespace

bool CallGIS(Program* program, Parameter*) { return runOrDelete(new (mheg_alloc) GetICStatusCommand(*program)); }

bool CallRDa(Program* program, Parameter*) { return runOrDelete(new (mheg_alloc) ReturnDataCommand(*program)); }

bool CallMsp(Program* program, Parameter*) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile == nullptr || !profile->isICStreamingExtensionSupported()) return false;
    return runOrDelete(new (mheg_alloc) MeasureStreamPerformanceCommand(*program));
}

bool CallSHF(Program* program, Parameter*) { return runOrDelete(new (mheg_alloc) SetHybridFileSystemCommand(*program)); }

bool CallGCk(Program* program, Parameter* parameters) {
    std::string identifier;
    if (!inString(program, parameters[0], identifier) || identifier.empty()) return false;
    bool found = false, secure = false;
    int expiry = 0;
    std::string value;
    if (!MhegIcCookies::getCookie(identifier, &found, &expiry, &value, &secure)) return false;
    writeBoolean(*program, parameters[1], found);
    if (found) {
        writeInteger(*program, parameters[2], expiry);
        if (TextVariable* output = stringOutput(*program, parameters[3])) output->setText(value);
        writeBoolean(*program, parameters[4], secure);
    }
    return true;
}

bool CallSCk(Program* program, Parameter* parameters) {
    std::string identifier, value;
    int expiry = 0;
    unsigned char secure = 0;
    if (!inString(program, parameters[0], identifier) || identifier.empty()) return false;
    if (!inInteger(program, parameters[1], expiry) || expiry < 0 || expiry > MhegIcCookies::kLastDate) return false;
    if (!inString(program, parameters[2], value) || !inBoolean(program, parameters[3], secure)) return false;
    return MhegIcCookies::setCookie(identifier, expiry, value, secure == 255);
}

namespace mheg {

void setIcMeasureTimeoutMs(unsigned milliseconds) { s_measureTimeoutMs = milliseconds; }

}  // namespace mheg
