#include "ivra/publishers/CAPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/CAPublisher", false);

}  // namespace

void CAPublisher::caPIN(CAStackType stack, CAPinCapability capability, unsigned int id) {
    notify(&AnyCAListener::caPIN, stack, capability, id);
}

void CAPublisher::caPINReply(CAStackType stack, CAPinStatus status) {
    notify(&AnyCAListener::caPINReply, stack, status);
}

void CAPublisher::caSubtitleModeChanged() { notify(&AnyCAListener::caSubtitleModeChanged); }

void CAPublisher::caOperatorTune() { notify(&AnyCAListener::caOperatorTune); }

void CAPublisher::caFindLNBConfigId(unsigned int id, int orbitalPosition, PolarisationType polarisation, int frequency,
                                    int symbolRate) {
    AnyCAListener::Polarisation passed =
        polarisation >= 0 && polarisation <= 3 ? static_cast<AnyCAListener::Polarisation>(polarisation) : AnyCAListener::NO_POLARISATION;
    notify(&AnyCAListener::caFindLNBConfigId, id, orbitalPosition, passed, frequency, symbolRate);
}

void CAPublisher::caEnquiry(CAStackType stack, int session, const UString& text, unsigned int answerLength, bool blind, unsigned int id) {
    notify(&AnyCAListener::caEnquiry, stack, session, text, answerLength, blind, id);
}

void CAPublisher::caList(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id) {
    notify(&AnyCAListener::caList, stack, session, title, subtitle, bottom, items, id);
}

void CAPublisher::caMenu(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id) {
    notify(&AnyCAListener::caMenu, stack, session, title, subtitle, bottom, items, id);
}

void CAPublisher::caMenuClose(CAStackType stack, int session) { notify(&AnyCAListener::caMenuClose, stack, session); }

void CAPublisher::caModuleState(CAStackType stack, CAModuleState state) {
    notify(&AnyCAListener::caModuleState, stack, state);
}

void CAPublisher::caSession(CAStackType stack, int session, CASessionAction action) {
    notify(&AnyCAListener::caSession, stack, session, action);
}

void CAPublisher::caText(CAStackType stack, int session, const UString& text, unsigned int id) {
    notify(&AnyCAListener::caText, stack, session, text, id);
}

void CAPublisher::caTimer(CAStackType stack, unsigned int id, CATimerType type, const DateTime& time, unsigned long duration) {
    notify(&AnyCAListener::caTimer, stack, id, type, time, duration);
}

void CAPublisher::caUsageOverlap(CAStackType stack, CAUsageOverlapType type) {
    notify(&AnyCAListener::caUsageOverlap, stack, type);
}

void CAPublisher::caFirmwareUpdateStatusChanged(CAStackType stack, CAFirmwareUpdateStatus status) {
    notify(&AnyCAListener::caFirmwareUpdateStatusChanged, stack, status);
}

void CAPublisher::caAllowFirmwareUpdateQuery(CAStackType stack, int session, int reason, bool allowed) {
    notify(&AnyCAListener::caAllowFirmwareUpdateQuery, stack, session, reason, allowed);
}

void CAPublisher::caProfileScanRequest(unsigned int id, UString name, bool start) {
    notify(&AnyCAListener::caProfileScanRequest, id, name, start);
}

void CAPublisher::caUpdateProfileRequest(unsigned int id, UString name, CAOperatorUpdateReason reason) {
    notify(&AnyCAListener::caUpdateProfileRequest, id, name, reason);
}

void CAPublisher::caAddProfile(unsigned int id, int* values, unsigned int count) {
    notify(&AnyCAListener::caAddProfile, id, values, count);
}

void CAPublisher::caRemoveProfile(unsigned int id) { notify(&AnyCAListener::caRemoveProfile, id); }

void CAPublisher::caUpdateProfile(unsigned int id, int* values, unsigned int count) {
    notify(&AnyCAListener::caUpdateProfile, id, values, count);
}

void CAPublisher::caEnterProfile(unsigned int id, UString name, bool entered) {
    notify(&AnyCAListener::caEnterProfile, id, name, entered);
}

void CAPublisher::caExitProfile(unsigned int id, UString name) { notify(&AnyCAListener::caExitProfile, id, name); }

void CAPublisher::caProfileError(unsigned int id, UString name, CAOperatorErrorCode error) {
    notify(&AnyCAListener::caProfileError, id, name, error);
}

void CAPublisher::caInsertCICAMRequest(unsigned int id, UString name) {
    notify(&AnyCAListener::caInsertCICAMRequest, id, name);
}

void CAPublisher::caSearchStart() { notify(&AnyCAListener::caSearchStart); }

void CAPublisher::caSearchStopped() { notify(&AnyCAListener::caSearchStopped); }

void CAPublisher::caOPSearchRequest(unsigned int id, const UString& name, OPSearchType type, const DateTime& time) {
    if (type < 0 || type > 2) return;
    AnyCAListener::SearchType passed = static_cast<AnyCAListener::SearchType>(static_cast<int>(type));
    notify(&AnyCAListener::caOPSearchRequest, id, name, passed, time);
}

void CAPublisher::caOPCancelSearch(unsigned int id) { notify(&AnyCAListener::caOPCancelSearch, id); }

void CAPublisher::caPriorityText(CAStackType stack, int session, const UString& text, bool shown, unsigned int id) {
    notify(&AnyCAListener::caPriorityText, stack, session, text, shown, id);
}

void CAPublisher::caPriorityTextField(CAStackType stack, int session, const UString& text, bool shown, unsigned int id) {
    notify(&AnyCAListener::caPriorityTextField, stack, session, text, shown, id);
}
