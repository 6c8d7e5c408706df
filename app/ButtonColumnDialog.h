// ButtonColumnDialog: a small dialog of a title and buttons one under the other, each at a named
// rectangle of its layout (a rectangle the layout lacks leaves its button out). Up and down move
// the focus, wrapping at both ends; what OK and the other keys do is the subclass's. UI thread
// only.
#ifndef APP_BUTTONCOLUMNDIALOG_H
#define APP_BUTTONCOLUMNDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>
#include <vector>

class ButtonColumnDialog : public SVGWidgetDialog {
public:
    struct Button {
        const char* place;
        int id;
        int textId;
    };

    ButtonColumnDialog(UIFramework& framework, SVGContext& context, int layout, int titleId, const std::vector<Button>& buttons);
    ~ButtonColumnDialog() override;
    void init() override;
    void destroy() override;
    // Up and down; the rest goes to the dialog base.
    bool handleMessage(const UIAnyMessage& message) override;
    // The buttons take no keys: the dialog moves their focus itself.
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    // The focused button's id, or `none` without buttons.
    int focusedId(int none) const;

private:
    void focus(int index);

    int m_titleId;
    std::vector<Button> m_places;
    SVGTextBox m_title;
    std::vector<std::unique_ptr<SVGButton>> m_buttons;
    std::vector<SVGButton*> m_shown;
    int m_focus = 0;
};

#endif
