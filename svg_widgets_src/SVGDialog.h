// SVGDialog: a window drawn from one layout and placed on the screen by the layout's
// "main_rectangle" (positions relative to the layout's first rect, "background"). doModal runs it
// as the application's top modal target, pumping the UI queue in a nested loop until endDialog;
// its result is -1 unless endDialog gave another. A key press reaching the dialog is consumed.
// UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGDIALOG_H
#define SVG_WIDGETS_SRC_SVGDIALOG_H

#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class UIKeyPressMessage;

class SVGDialog : public SVGWindow {
public:
    SVGDialog(UIFramework& framework, SVGContext& context, int layoutIndex);
    ~SVGDialog() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    // Only once created; the widget state is not changed.
    void setFocus(bool focus) override;
    // Destroys the window and forgets the surface, the rectangles, the mask and the layout.
    void destroy() override;
    // Once created, the dialog is drawn again at its new rectangle.
    bool setWindowRect(const IVRARect& rect) override;
    // Makes the window from the layout (when not made yet), then draws it; false without a layout
    // or its "main_rectangle".
    virtual bool create();
    virtual void init() {}
    virtual void destroyComponents() {}
    virtual void createComponents() {}
    // Re-reads the layout of the current index and its rectangles, moves the window, draws it
    // again and creates the components.
    virtual void redrawDialog();

    void setSVGName(int index) { m_layoutIndex = index; }
    int getSVGName() const { return m_layoutIndex; }
    // 0 without a current application; -1 when UI widgets are hidden or create fails.
    int doModal();
    // The modal loop alone, for a dialog already created and initialised.
    int doModalNoInit();
    void endDialog(int result);
    bool isRunning() const { return m_running; }
    // The named rectangle of the last drawing (dialog surface coordinates), or null.
    const RectangleDescription* getDescription(UString name) const;
    SVGContainer* updateSVGData();
    bool renderSVGData(DrawingFacade& facade);
    bool drawDialog();
    // From the next drawing on, the body is drawn opaque in the layout's colour (OpaqueBodyFacade):
    // nothing beneath the dialog shows through it.
    void setOpaqueBody(bool opaque) { m_opaqueBody = opaque; }
    virtual bool onKeyPress(const UIKeyPressMessage&) { return true; }
    SVGSurface& surface() { return m_surface; }

protected:
    MaskPositioningTransform m_transform;
    SVGSurface m_surface;
    RectangleContainer m_rects;
    int m_layoutIndex;
    int m_result;
    bool m_running;
    SVGContainer* m_layout;
    bool m_opaqueBody = false;
};

#endif
