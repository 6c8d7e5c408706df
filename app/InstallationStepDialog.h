// InstallationStepDialog: what the first-time installation's TV type and HDMI resolution steps
// share: the "First time installation" title in the logo text box (layout 199 in every widget
// state), a welcome line, the left/right and OK icons with their hints and a chooser. Each widget
// is made only when the layout names its rectangle. The display scaling mode is set through the
// framework's control interface. UI thread only.
#ifndef APP_INSTALLATIONSTEPDIALOG_H
#define APP_INSTALLATIONSTEPDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"

class InstallationStepDialog : public SVGWidgetDialog {
public:
    enum : int {
        TITLE_STRING = 388,
        TITLE_LAYOUT = 199,
        CONTINUE_STRING = 866,
        CHOOSE_IMAGE = 169,
        SELECT_IMAGE = 24,
        SCALING_INSTALLATION = 4,
        SCALING_NORMAL = 0
    };

    InstallationStepDialog(UIFramework& framework, SVGContext& context, int layout);
    ~InstallationStepDialog() override;

    void destroy() override;
    // "power" ends the step with 0 (standby); every other key is the dialog's.
    bool handleMessage(const UIAnyMessage& message) override;

    SVGTextBox& title() { return m_title; }
    SVGTextBox& welcomeLabel() { return m_welcome; }
    SVGTextBox& chooseLabel() { return m_chooseLabel; }
    SVGTextBox& selectLabel() { return m_selectLabel; }
    SVGSelectionBox& chooser() { return m_chooser; }

protected:
    // The title, welcome line, icons and hints; labelColoursFromLayout: the hints take the
    // colours of their rectangles (else the text box's own).
    void createStepWidgets(int welcomeId, int chooseId, bool labelColoursFromLayout);
    // items: pairs (id, text id) ending with text id 0; the box takes the focus.
    void createChooser(const char* name, const int* items, int selectedId);
    void setDisplayScalingMode(int mode);
    // Hides the chooser and shows the screen at once.
    void hideChooserNow();

    SVGTextBox m_title;
    SVGTextBox m_welcome;
    SVGImage m_chooseIcon;
    SVGTextBox m_chooseLabel;
    SVGImage m_selectIcon;
    SVGTextBox m_selectLabel;
    SVGSelectionBox m_chooser;
};

#endif
