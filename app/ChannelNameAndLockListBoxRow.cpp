/*
 * Shows four marks on top of the basic text row, each backed by a flag and an image widget. A
 * setter records the flag and passes it on to the widget; renderItems() later places the widgets
 * with the recorded flags. The list box can therefore set the marks before or after the row is
 * rendered.
 */
#include "app/ChannelNameAndLockListBoxRow.h"

#include "app/ListRowItems.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_lockRowTracer("app/channelnameandlocklistboxrow", true);
}

ChannelNameAndLockListBoxRow::ChannelNameAndLockListBoxRow(UIFramework& framework, SVGContext& context)
    : SVGBasicListBoxRow(framework, context),
      m_encrypted(framework, context),
      m_lock(framework, context),
      m_recording(framework, context),
      m_tagged(framework, context) {
    setItemsSvgName(ITEMS_LAYOUT);
}

ChannelNameAndLockListBoxRow::~ChannelNameAndLockListBoxRow() {}

// Like the other three setters, stores the flag first, because renderItems() takes the state from
// there and not from the widget.
void ChannelNameAndLockListBoxRow::setTagged(bool tagged) {
    m_taggedOn = tagged;
    ListRowItems::show(m_tagged, tagged);
}

void ChannelNameAndLockListBoxRow::setLock(bool locked) {
    m_lockOn = locked;
    ListRowItems::show(m_lock, locked);
}

void ChannelNameAndLockListBoxRow::setRecording(bool recording) {
    m_recordingOn = recording;
    ListRowItems::show(m_recording, recording);
}

void ChannelNameAndLockListBoxRow::setEncrypted(bool encrypted) {
    m_encryptedOn = encrypted;
    ListRowItems::show(m_encrypted, encrypted);
}

// The four queries ask the widget and not the flag, so a mark that was switched on but not yet
// made still reads as not shown.
bool ChannelNameAndLockListBoxRow::lockShown() const { return ListRowItems::shown(m_lock); }
bool ChannelNameAndLockListBoxRow::recordingShown() const { return ListRowItems::shown(m_recording); }
bool ChannelNameAndLockListBoxRow::taggedShown() const { return ListRowItems::shown(m_tagged); }
bool ChannelNameAndLockListBoxRow::encryptedShown() const { return ListRowItems::shown(m_encrypted); }

// Runs the base class's rendering first, then puts each mark into its named rectangle with the
// flag last set.
void ChannelNameAndLockListBoxRow::renderItems() {
    SVGBasicListBoxRow::renderItems();
    ListRowItems::place(*this, m_lock, "iconLock", LOCK_IMAGE, m_lockOn);
    ListRowItems::place(*this, m_recording, "iconRecord", RECORD_IMAGE, m_recordingOn);
    ListRowItems::place(*this, m_tagged, "iconTagged", TAGGED_IMAGE, m_taggedOn);
    ListRowItems::place(*this, m_encrypted, "iconEncrypted", ENCRYPTED_IMAGE, m_encryptedOn);
}
