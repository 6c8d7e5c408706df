// The application's UI messages to the media browser's dialogs: removable drives disconnected
// (0x2002, with the drive number) and connected (0x2003), and the media file reader's listing
// progress (0x200f), end (0x2010) and stop (0x2011). Posted to the front of the UI queue; the
// modal dialog on top sees them first.
#ifndef APP_MEDIABROWSER_MEDIABROWSERMESSAGES_H
#define APP_MEDIABROWSER_MEDIABROWSERMESSAGES_H

#include "ui_framework_src/UIAnyMessage.h"

enum {
    MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE = 0x2002,
    MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE = 0x2003,
    MEDIA_BROWSER_FILE_READ_PROGRESS_MESSAGE = 0x200f,
    MEDIA_BROWSER_FILE_READ_COMPLETED_MESSAGE = 0x2010,
    MEDIA_BROWSER_FILE_READ_STOP_COMPLETED_MESSAGE = 0x2011
};

template <int Type>
class MediaBrowserPlainMessage : public UIAnyMessage {
public:
    MediaBrowserPlainMessage() {}
    explicit MediaBrowserPlainMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return Type; }
};

class MediaBrowserRemovableDeviceDisconnectedMessage : public UIAnyMessage {
public:
    explicit MediaBrowserRemovableDeviceDisconnectedMessage(int driveNumber) : m_drive(driveNumber) {}
    MediaBrowserRemovableDeviceDisconnectedMessage(const CountedPointerOfUIMessageTargetPtr& target, int driveNumber)
        : UIAnyMessage(target), m_drive(driveNumber) {}
    int type() const override { return MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE; }
    int drive_number() const { return m_drive; }

private:
    int m_drive;
};

class MediaBrowserRemovableDeviceConnectedMessage : public MediaBrowserPlainMessage<MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE> {
public:
    using MediaBrowserPlainMessage::MediaBrowserPlainMessage;
};
class MediaBrowserFileReadProgressMessage : public MediaBrowserPlainMessage<MEDIA_BROWSER_FILE_READ_PROGRESS_MESSAGE> {
public:
    using MediaBrowserPlainMessage::MediaBrowserPlainMessage;
};
class MediaBrowserFileReadCompletedMessage : public MediaBrowserPlainMessage<MEDIA_BROWSER_FILE_READ_COMPLETED_MESSAGE> {
public:
    using MediaBrowserPlainMessage::MediaBrowserPlainMessage;
};
class MediaBrowserFileReadStopCompletedMessage : public MediaBrowserPlainMessage<MEDIA_BROWSER_FILE_READ_STOP_COMPLETED_MESSAGE> {
public:
    using MediaBrowserPlainMessage::MediaBrowserPlainMessage;
};

#endif
