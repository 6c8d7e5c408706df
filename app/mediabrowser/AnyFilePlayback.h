// The interfaces between the video file player and its views (the playback banner and the
// play-from-offset dialog): the model they read, the controller they hand keys to, and the view
// the player drives. VideoFilePlaybackMessage (0x2005) starts the player's playback once its
// message loop runs. UI thread only.
#ifndef APP_MEDIABROWSER_ANYFILEPLAYBACK_H
#define APP_MEDIABROWSER_ANYFILEPLAYBACK_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UIKeyPressMessage;

class AnyFilePlaybackView {
public:
    virtual bool updateTime() = 0;
    virtual void updateState() = 0;
    virtual void quit() = 0;
    virtual ~AnyFilePlaybackView() {}
};

class AnyFilePlaybackModel {
public:
    enum State : int { Playing = 0, Paused = 1, Stopped = 2, NotStarted = 3, FastForward = 4, Rewind = 5 };

    virtual State getState() const = 0;
    // Whole seconds.
    virtual int getPlaybackTime() const = 0;
    // Whole seconds; 0 when unknown.
    virtual int getTotalPlaybackTime() const = 0;
    // Thousandths of normal speed: 1000 normal, 0 paused, negative backwards.
    virtual int getPlaybackSpeed() const = 0;
    virtual UString getName() const = 0;
    virtual UString getDescription() const = 0;
    // True, with both flags filled, when the source can tell whether it seeks by time and by bytes.
    virtual bool getSupportedSeekModes(bool* timeSeek, bool* byteSeek) const = 0;
    virtual ~AnyFilePlaybackModel() {}

    // 0 paused, 1000 playing, above 0 otherwise fast forward, below 0 rewind.
    static State stateForSpeed(int speed) {
        if (speed == 0) return Paused;
        if (speed == 1000) return Playing;
        return speed > 0 ? FastForward : Rewind;
    }
};

class AnyFilePlaybackController {
public:
    // Whether the key was used.
    virtual bool handleKey(const UIKeyPressMessage& key) = 0;
    virtual ~AnyFilePlaybackController() {}
};

class VideoFilePlaybackMessage : public UIAnyMessage {
public:
    enum : int { MessageType = 0x2005 };
    explicit VideoFilePlaybackMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
