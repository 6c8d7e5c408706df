#include "mheg/engine/Root.h"

#include "mheg/engine/Group.h"

namespace {

AnyMhegSyncEventLinks* s_links = nullptr;

bool queueSyncEvent(EventType_Root event, EngineEventData* data, unsigned sourceRef) {
    return s_links != nullptr && s_links->queueActions(event, data, sourceRef);
}

}  // namespace

Root::Root(unsigned char classCode) : m_classCode(classCode) {}

Root::~Root() {}

void Root::setSyncEventLinks(AnyMhegSyncEventLinks* links) { s_links = links; }

bool Root::prepare(PrepareReason) {
    if (m_available) return false;
    return prepareAvailable();
}

bool Root::prepareAvailable() {
    m_available = true;
    issueSyncEvent(MHEG_EVENT_IS_AVAILABLE, nullptr);
    return true;
}

bool Root::activate(bool) {
    if (m_running) return false;
    if (m_available) return true;
    return prepare(reasonUnspecified);
}

bool Root::deactivate() {
    if (!m_running) return false;
    m_running = false;
    issueSyncEvent(MHEG_EVENT_IS_STOPPED, nullptr);
    return true;
}

bool Root::destroy() {
    if (m_available) {
        if (m_running) deactivate();
        // The object's reference is taken while it is still registered: IsDeleted names it.
        unsigned source = engineRef();
        RemoveFromRegistry();
        m_available = false;
        queueSyncEvent(MHEG_EVENT_IS_DELETED, nullptr, source);
    } else {
        RemoveFromRegistry();
    }
    delete this;
    return true;
}

Root* Root::clone() { return nullptr; }

bool Root::issueSyncEvent(EventType_Root event, EngineEventData* data) { return queueSyncEvent(event, data, engineRef()); }

bool Root::IsEventValid(EventType_Root event) const { return isRootEventValid(event); }

bool Root::writeBooleanResult(Group* group, const ObjectReference& result, bool value, bool mustRun) {
    Root* variable = group != nullptr ? group->findObject(&result) : nullptr;
    if (variable == nullptr || variable->GetType() != kBooleanVariable || !variable->isAvailable()) return false;
    if (mustRun && !variable->isRunning()) return false;
    GenericBoolean literal;
    literal.t = GenericBoolean::T_boolean;
    literal.u.boolean = value ? 255 : 0;
    NewVariableValue newValue;
    newValue.t = GenericValue::T_new_generic_boolean;
    newValue.u.new_generic_boolean = &literal;
    variable->setVariable(&newValue);
    return true;
}

bool Root::GetAvailabilityStatus(ObjectReference result) { return writeBooleanResult(m_callingGroup, result, m_available, false); }

bool Root::GetRunningStatus(ObjectReference result) { return writeBooleanResult(m_callingGroup, result, m_running, false); }

// ---- the elementary actions: no effect on an object whose class does not support them ----

bool Root::activatelink() { return false; }
bool Root::add(GenericInteger*) { return false; }
bool Root::AddItem(GenericInteger, GenericObjectReference) { return false; }
bool Root::Append(GenericOctetString) { return false; }
bool Root::BringToFront() { return false; }
bool Root::call(ObjectReference*, bool, Call_parameters*) { return false; }
bool Root::CallActionSlot(GenericInteger) { return false; }
bool Root::clear() { return false; }
bool Root::deactivatelink() { return false; }
bool Root::DelItem(GenericObjectReference) { return false; }
bool Root::DeselectItem(GenericInteger) { return false; }
bool Root::divide(GenericInteger*) { return false; }
bool Root::drawArc(const DrawArc&, bool) { return false; }
bool Root::drawLine(const DrawLine&) { return false; }
bool Root::drawOval(const DrawOval&) { return false; }
bool Root::drawPoly(const DrawPolyline_pointlist&, bool) { return false; }
bool Root::drawRectangle(const DrawRectangle&) { return false; }
bool Root::fork(ObjectReference*, bool, Fork_parameters*) { return false; }
bool Root::GetBoxSize(ObjectReference*, ObjectReference*) { return false; }
bool Root::GetCellItem(GenericInteger, ObjectReference) { return false; }
bool Root::GetEngineSupprt(GetEngineSupport*) { return false; }
bool Root::GetEntryPoint(ObjectReference) const { return false; }
bool Root::GetFillColour(ObjectReference*) { return false; }
bool Root::GetFirstItem(ObjectReference) { return false; }
bool Root::getHighlightStatus(ObjectReference) const { return false; }
bool Root::getInteractionStatus(ObjectReference) const { return false; }
bool Root::GetItemStatus(GenericInteger, ObjectReference) { return false; }
bool Root::GetLastAnchorFired(ObjectReference) { return false; }
bool Root::GetLineColour(ObjectReference*) { return false; }
bool Root::GetLineStyle(ObjectReference*) { return false; }
bool Root::GetLineWidth(ObjectReference*) { return false; }
bool Root::GetListItem(GenericInteger, ObjectReference) { return false; }
bool Root::GetListSize(ObjectReference) { return false; }
bool Root::GetOverwriteMode(ObjectReference) const { return false; }
bool Root::GetPortion(ObjectReference) { return false; }
bool Root::GetPosition(ObjectReference*, ObjectReference*) { return false; }
bool Root::GetSliderValue(ObjectReference) { return false; }
bool Root::GetTextContent(ObjectReference*) { return false; }
bool Root::GetTextData(ObjectReference*) { return false; }
bool Root::GetTokenPosition(ObjectReference) { return false; }
bool Root::GetVolume(ObjectReference) { return false; }
bool Root::LockScreen(GenericObjectReference*, int) { return false; }
bool Root::modulo(GenericInteger*) { return false; }
bool Root::Move(GenericInteger) { return false; }
bool Root::MoveTo(GenericInteger) { return false; }
bool Root::multiply(GenericInteger*) { return false; }
bool Root::preload() { return false; }
bool Root::PutBefore(GenericObjectReference) { return false; }
bool Root::PutBehind(GenericObjectReference) { return false; }
bool Root::ReadPersist(ReadPersistent*) { return false; }
bool Root::Run() { return false; }
bool Root::ScaleBitmap(GenericInteger*, GenericInteger*) { return false; }
bool Root::ScaleVideo(const GenericInteger&, const GenericInteger&) { return false; }
bool Root::ScrollItem(GenericInteger) { return false; }
bool Root::SelectItem(GenericInteger) { return false; }
bool Root::sendEvent(SendEvent*) { return false; }
bool Root::SendToBack() { return false; }
bool Root::setCachePriority(GenericInteger) { return false; }
bool Root::SetCounterEndPosition(GenericInteger) { return false; }
bool Root::SetCounterPosition(GenericInteger) { return false; }
bool Root::SetCounterTrigg(SetCounterTrigger*) { return false; }
bool Root::SetEntryPoint(GenericInteger) { return false; }
bool Root::SetFillColour(bool, const NewColour*) { return false; }
bool Root::SetFirstItem(GenericInteger) { return false; }
bool Root::SetFontRef(NewFont*) { return false; }
bool Root::setHighlightStatus(GenericBoolean) { return false; }
bool Root::setInteractionStatus(GenericBoolean) { return false; }
bool Root::SetBoxSize(GenericInteger*, GenericInteger*) { return false; }
bool Root::SetData(NewContent*) { return false; }
bool Root::SetLineColour(const NewColour*) { return false; }
bool Root::SetLineStyle(GenericInteger) { return false; }
bool Root::SetLineWidth(GenericInteger) { return false; }
bool Root::SetOverwriteMode(GenericBoolean) { return false; }
bool Root::SetPaletteRef(GenericObjectReference*) { return false; }
bool Root::SetPortion(GenericInteger) { return false; }
bool Root::SetPosition(GenericInteger*, GenericInteger*) { return false; }
bool Root::SetSliderValue(GenericInteger) { return false; }
bool Root::SetSpeed(Rational) { return false; }
bool Root::setTimer(SetTimer*) { return false; }
bool Root::SetTransparency(GenericInteger*) { return false; }
bool Root::setVariable(NewVariableValue*) { return false; }
bool Root::SetVolume(GenericInteger) { return false; }
bool Root::Step(GenericInteger) { return false; }
bool Root::Stop() { return false; }
bool Root::StorePersist(StorePersistent*) { return false; }
bool Root::subtract(GenericInteger*) { return false; }
bool Root::testVariable(GenericInteger, ComparisonValue) { return false; }
bool Root::ToggleItem(GenericInteger) { return false; }
bool Root::UnlockScreen(GenericObjectReference*, int) { return false; }
bool Root::unload() { return false; }
bool Root::SetCellPosition(const GenericInteger&, const GenericInteger&, const GenericInteger&) { return false; }
bool Root::GetFocusPosition(ObjectReference&) { return false; }
bool Root::SetFocusPosition(const GenericInteger&) { return false; }
bool Root::SetFontAttributes(const GenericOctetString&) { return false; }
bool Root::SetBackgroundColour(const NewColour&) { return false; }
bool Root::SetTextColour(const NewColour&) { return false; }
bool Root::SetSliderParameters(const GenericInteger&, const GenericInteger&, const GenericInteger&) { return false; }
bool Root::SetInputRegister(const GenericInteger&) { return false; }
bool Root::SetVideoDecodeOffset(const GenericInteger&, const GenericInteger&) { return false; }
bool Root::SetBitmapDecodeOffset(const GenericInteger&, const GenericInteger&) { return false; }
bool Root::GetBitmapDecodeOffset(ObjectReference&, ObjectReference&) { return false; }
bool Root::GetVideoDecodeOffset(ObjectReference&, ObjectReference&) { return false; }
bool Root::setDesktopColour(const NewColour&) { return false; }
bool Root::getCounterMaxPosition(ObjectReference) { return true; }
bool Root::getCounterPosition(ObjectReference) { return false; }
