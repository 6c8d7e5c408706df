// CAPublisher: conditional-access events for the UI. The control task raises
// caSubtitleModeChanged when the MHEG subtitle mode is selected; the conditional-access stack
// that raises the others is not part of this receiver.
#ifndef IVRA_PUBLISHERS_CAPUBLISHER_H
#define IVRA_PUBLISHERS_CAPUBLISHER_H

#include "ivra/publishers/AnyCAListener.h"
#include "ivra/publishers/AnyCAPublisher.h"
#include "ivra/publishers/PublisherOf.h"

class CAPublisher : public PublisherOf<AnyCAPublisher, AnyCAListener> {
public:
    // The polarisation as the caller has it: 0 to 3 are the descriptor's bits.
    enum PolarisationType : int {};
    // The kind of an operator search: 0 to 2 are known.
    enum OPSearchType : int {};

    // Each calls the listeners' operation of the same name, in registration order, with the
    // arguments unchanged, except:
    void caPIN(CAStackType stack, CAPinCapability capability, unsigned int id);
    void caPINReply(CAStackType stack, CAPinStatus status);
    void caSubtitleModeChanged();
    void caOperatorTune();
    // polarisations other than 0 to 3 reach the listeners as 4 (none);
    void caFindLNBConfigId(unsigned int id, int orbitalPosition, PolarisationType polarisation, int frequency, int symbolRate);
    void caEnquiry(CAStackType stack, int session, const UString& text, unsigned int answerLength, bool blind, unsigned int id);
    void caList(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id);
    void caMenu(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id);
    void caMenuClose(CAStackType stack, int session);
    void caModuleState(CAStackType stack, CAModuleState state);
    void caSession(CAStackType stack, int session, CASessionAction action);
    void caText(CAStackType stack, int session, const UString& text, unsigned int id);
    void caTimer(CAStackType stack, unsigned int id, CATimerType type, const DateTime& time, unsigned long duration);
    void caUsageOverlap(CAStackType stack, CAUsageOverlapType type);
    void caFirmwareUpdateStatusChanged(CAStackType stack, CAFirmwareUpdateStatus status);
    void caAllowFirmwareUpdateQuery(CAStackType stack, int session, int reason, bool allowed);
    void caProfileScanRequest(unsigned int id, UString name, bool start);
    void caUpdateProfileRequest(unsigned int id, UString name, CAOperatorUpdateReason reason);
    void caAddProfile(unsigned int id, int* values, unsigned int count);
    void caRemoveProfile(unsigned int id);
    void caUpdateProfile(unsigned int id, int* values, unsigned int count);
    void caEnterProfile(unsigned int id, UString name, bool entered);
    void caExitProfile(unsigned int id, UString name);
    void caProfileError(unsigned int id, UString name, CAOperatorErrorCode error);
    void caInsertCICAMRequest(unsigned int id, UString name);
    void caSearchStart();
    void caSearchStopped();
    // a search type other than 0 to 2 reaches nobody.
    void caOPSearchRequest(unsigned int id, const UString& name, OPSearchType type, const DateTime& time);
    void caOPCancelSearch(unsigned int id);
    void caPriorityText(CAStackType stack, int session, const UString& text, bool shown, unsigned int id);
    void caPriorityTextField(CAStackType stack, int session, const UString& text, bool shown, unsigned int id);
};

#endif
