// UIScrollBar: a track with a movable bar and optional arrow images, drawn with plain window
// frames. The bar's size and position follow setScrollPosition(total, visible, position). Its
// default look is the system environment resource's scroll bar style. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UISCROLLBAR_H
#define UI_FRAMEWORK_SRC_UISCROLLBAR_H

#include "ui_framework_src/UIImage.h"
#include "ui_framework_src/UIScrollBarStyle.h"
#include "ui_framework_src/UIWindow.h"

enum UIOrientation { UI_HORIZONTAL = 0, UI_VERTICAL = 1 };

class UIScrollBar : public UIWindow {
public:
    UIScrollBar(UIFramework& framework, UIOrientation orientation);
    ~UIScrollBar() override;

    bool handleMessage(const UIAnyMessage& message) override;
    bool setWindowRect(const IVRARect& rect) override;
    IVRARect getClientMarginRect() const override;
    bool updateFromResource() override;

    void create(int id, const IVRARect& rect, UIWindow* parent);
    // False when not created or when total is less than position.
    bool setScrollPosition(int total, int visible, int position);
    bool setMinBarSize(int size);
    UIScrollBarStyle getStyle();
    bool setStyle(const UIScrollBarStyle& style);

    int barSize() const { return m_barSize; }
    int barPosition() const { return m_barPosition; }
    int trackWidth() const { return m_trackWidth; }
    int trackHeight() const { return m_trackHeight; }
    UISurface* barSurface() const { return m_barSurface; }

private:
    // The track in absolute coordinates; sets the track width and height.
    IVRARect computeTrack();
    int imageWidth(int id) const;
    int imageHeight(int id) const;
    bool drawBar();
    void drawScrollBar();

    UISurface* m_backgroundSurface;
    UISurface* m_barSurface;
    UIImage m_firstArrow;
    UIImage m_secondArrow;
    UIOrientation m_orientation;
    int m_barSize;
    int m_barPosition;
    int m_minBarSize;
    int m_trackWidth;
    int m_trackHeight;
    UIScrollBarStyle m_style;
};

#endif
