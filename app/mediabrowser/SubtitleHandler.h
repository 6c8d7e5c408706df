// SubtitleHandler: the lines of a separate or built-in subtitle track that the media player sends
// (UIMediaPlayerSubtitleMessage): the text in the lower three eighths of the OSD, centred near the
// foot, over a shadow of the same text two pixels down and to the right; cleared when the line's
// duration has passed or replaced by the next line. The video file player initialises it while it
// plays and de-initialises it on pause and stop; lines that come meanwhile are dropped. UI thread
// only.
#ifndef APP_MEDIABROWSER_SUBTITLEHANDLER_H
#define APP_MEDIABROWSER_SUBTITLEHANDLER_H

#include "app/OneShotTimer.h"
#include "ui_framework_src/UIMessageTarget.h"
#include "ui_framework_src/UITextBox.h"

class UIMediaPlayerSubtitleMessage;

class SubtitleHandler : public UIMessageTarget {
public:
    enum : int { HIDE_TIMER = 0, FONT = 3 };

    explicit SubtitleHandler(UIFramework& framework);
    ~SubtitleHandler() override;

    // Creates the two boxes; true also when done before, false (and nothing created) when a box
    // could not be made.
    bool init();
    void deinit();
    bool isInitialised() const { return m_initialised; }

    void handleSubtitleMessage(const UIMediaPlayerSubtitleMessage& message);
    void startHideTimer(unsigned ms);
    void stopHideTimer();
    bool handleMessage(const UIAnyMessage& message) override;

    // The two boxes' rectangles on an OSD of the size given: the lower three eighths, the shadow
    // two pixels right of and below the text.
    static void boxes(int osdWidth, int osdHeight, IVRARect& text, IVRARect& shadow);

private:
    void onHideTimer();
    void show(const UString& text);

    bool m_initialised = false;
    UITextBox m_text;
    UITextBox m_shadow;
    OneShotTimer m_hideTimer;
};

#endif
