#include "app/ChannelNameAndLockListBoxRow.h"

#include "app/ListRowIcon.h"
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

void ChannelNameAndLockListBoxRow::setTagged(bool tagged) {
    m_taggedOn = tagged;
    ListRowIcon::show(m_tagged, tagged);
}

void ChannelNameAndLockListBoxRow::setLock(bool locked) {
    m_lockOn = locked;
    ListRowIcon::show(m_lock, locked);
}

void ChannelNameAndLockListBoxRow::setRecording(bool recording) {
    m_recordingOn = recording;
    ListRowIcon::show(m_recording, recording);
}

void ChannelNameAndLockListBoxRow::setEncrypted(bool encrypted) {
    m_encryptedOn = encrypted;
    ListRowIcon::show(m_encrypted, encrypted);
}

bool ChannelNameAndLockListBoxRow::lockShown() const { return ListRowIcon::shown(m_lock); }
bool ChannelNameAndLockListBoxRow::recordingShown() const { return ListRowIcon::shown(m_recording); }
bool ChannelNameAndLockListBoxRow::taggedShown() const { return ListRowIcon::shown(m_tagged); }
bool ChannelNameAndLockListBoxRow::encryptedShown() const { return ListRowIcon::shown(m_encrypted); }

void ChannelNameAndLockListBoxRow::renderItems() {
    SVGBasicListBoxRow::renderItems();
    ListRowIcon::place(*this, m_lock, "iconLock", LOCK_IMAGE, m_lockOn);
    ListRowIcon::place(*this, m_recording, "iconRecord", RECORD_IMAGE, m_recordingOn);
    ListRowIcon::place(*this, m_tagged, "iconTagged", TAGGED_IMAGE, m_taggedOn);
    ListRowIcon::place(*this, m_encrypted, "iconEncrypted", ENCRYPTED_IMAGE, m_encryptedOn);
}
