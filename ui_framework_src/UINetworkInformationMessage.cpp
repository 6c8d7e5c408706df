/*
 * Builds the two forms of the message: the long constructor makes an announcement, the short one a
 * cancellation that carries only the three identifiers.
 */
#include "ui_framework_src/UINetworkInformationMessage.h"

#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("uinetworkinfomsg", 1, false);
}  // namespace

UINetworkInformationMessage::UINetworkInformationMessage(int changeId, int versionId, int networkId, NetworkChangeType changeType,
                                                         const UString& message, const DateTime& startTime, const DateTime& endTime)
    : m_kind(INFORMATION),
      m_changeId(changeId),
      m_versionId(versionId),
      m_networkId(networkId),
      m_changeType(changeType),
      m_message(message),
      m_startTime(startTime),
      m_endTime(endTime) {}

// The remaining fields are fillers that keep every getter callable, so a receiver should test id()
// first and not infer a cancellation from a zero time or change type.
UINetworkInformationMessage::UINetworkInformationMessage(int changeId, int versionId, int networkId)
    : m_kind(CANCELLATION),
      m_changeId(changeId),
      m_versionId(versionId),
      m_networkId(networkId),
      m_changeType(static_cast<NetworkChangeType>(0)),
      m_startTime(DateTime(0)),
      m_endTime(DateTime(0)) {}
