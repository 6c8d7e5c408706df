// ChannelNameAndLockListBoxRow: a channel list row ("<number>. <name>") with lock, recording, tag
// and encryption marks (items layout 202 "ChannelNameAndLockListRowItems.svg"). The marks are made
// at the first render in their named rectangles and shown or hidden by the setters. UI thread only.
#ifndef APP_CHANNELNAMEANDLOCKLISTBOXROW_H
#define APP_CHANNELNAMEANDLOCKLISTBOXROW_H

#include "svg_widgets_src/SVGBasicListBoxRow.h"
#include "svg_widgets_src/SVGImage.h"

class ChannelNameAndLockListBoxRow : public SVGBasicListBoxRow {
public:
    enum : int { ITEMS_LAYOUT = 202 };
    enum : int { LOCK_IMAGE = 43, RECORD_IMAGE = 50, TAGGED_IMAGE = 117, ENCRYPTED_IMAGE = 227 };

    ChannelNameAndLockListBoxRow(UIFramework& framework, SVGContext& context);
    ~ChannelNameAndLockListBoxRow() override;

    void setTagged(bool tagged) override;
    void renderItems() override;
    void setLock(bool locked);
    void setRecording(bool recording);
    void setEncrypted(bool encrypted);

    // Whether a mark is shown (false before it was made).
    bool lockShown() const;
    bool recordingShown() const;
    bool taggedShown() const;
    bool encryptedShown() const;

private:
    SVGImage m_encrypted;
    SVGImage m_lock;
    SVGImage m_recording;
    SVGImage m_tagged;
    bool m_lockOn = false;
    bool m_recordingOn = false;
    bool m_taggedOn = false;
    bool m_encryptedOn = false;
};

#endif
