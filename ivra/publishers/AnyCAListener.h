// AnyCAListener: what a listener of CAPublisher receives: the conditional-access stack's PIN,
// menu, enquiry, text, timer, firmware and operator-profile events. Texts the operation takes by
// value are the listener's own copies.
#ifndef IVRA_PUBLISHERS_ANYCALISTENER_H
#define IVRA_PUBLISHERS_ANYCALISTENER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class AnyCAListener {
public:
    // The satellite polarisation of an LNB look-up: the delivery descriptor's two bits, or none.
    enum Polarisation : int { HORIZONTAL = 0, VERTICAL = 1, LEFT = 2, RIGHT = 3, NO_POLARISATION = 4 };
    // The kind of an operator search request: 0 to 2.
    enum SearchType : int {};

    virtual ~AnyCAListener() {}
    virtual void caPIN(CAStackType stack, CAPinCapability capability, unsigned int id) = 0;
    virtual void caPINReply(CAStackType stack, CAPinStatus status) = 0;
    virtual void caSubtitleModeChanged() = 0;
    virtual void caOperatorTune() = 0;
    virtual void caFindLNBConfigId(unsigned int id, int orbitalPosition, Polarisation polarisation, int frequency, int symbolRate) = 0;
    virtual void caEnquiry(CAStackType stack, int session, const UString& text, unsigned int answerLength, bool blind, unsigned int id) = 0;
    virtual void caList(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id) = 0;
    virtual void caMenu(CAStackType stack, int session, const UString& title, const UString& subtitle, const UString& bottom, const VectorOfUString& items, unsigned int id) = 0;
    virtual void caMenuClose(CAStackType stack, int session) = 0;
    virtual void caModuleState(CAStackType stack, CAModuleState state) = 0;
    virtual void caSession(CAStackType stack, int session, CASessionAction action) = 0;
    virtual void caText(CAStackType stack, int session, const UString& text, unsigned int id) = 0;
    virtual void caTimer(CAStackType stack, unsigned int id, CATimerType type, const DateTime& time, unsigned long duration) = 0;
    virtual void caUsageOverlap(CAStackType stack, CAUsageOverlapType type) = 0;
    virtual void caFirmwareUpdateStatusChanged(CAStackType stack, CAFirmwareUpdateStatus status) = 0;
    virtual void caAllowFirmwareUpdateQuery(CAStackType stack, int session, int reason, bool allowed) = 0;
    virtual void caProfileScanRequest(unsigned int id, UString name, bool start) = 0;
    virtual void caUpdateProfileRequest(unsigned int id, UString name, CAOperatorUpdateReason reason) = 0;
    virtual void caAddProfile(unsigned int id, int* values, unsigned int count) = 0;
    virtual void caRemoveProfile(unsigned int id) = 0;
    virtual void caUpdateProfile(unsigned int id, int* values, unsigned int count) = 0;
    virtual void caEnterProfile(unsigned int id, UString name, bool entered) = 0;
    virtual void caExitProfile(unsigned int id, UString name) = 0;
    virtual void caProfileError(unsigned int id, UString name, CAOperatorErrorCode error) = 0;
    virtual void caInsertCICAMRequest(unsigned int id, UString name) = 0;
    virtual void caSearchStart() = 0;
    virtual void caSearchStopped() = 0;
    virtual void caOPSearchRequest(unsigned int id, const UString& name, SearchType type, const DateTime& time) = 0;
    virtual void caOPCancelSearch(unsigned int id) = 0;
    virtual void caPriorityText(CAStackType stack, int session, const UString& text, bool shown, unsigned int id) = 0;
    virtual void caPriorityTextField(CAStackType stack, int session, const UString& text, bool shown, unsigned int id) = 0;
};

#endif
