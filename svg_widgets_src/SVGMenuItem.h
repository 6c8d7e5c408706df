// SVGMenuItem: one entry of a pop-up menu: its id (also the id of its button and the menu's
// result when it is chosen), its text and the UI string that text came from (-1 for none), the
// sub-menu it opens (not owned, null for none) and the button the menu made for it while shown
// (owned by the menu). ArrayOfSVGMenuItem keeps them in display order.
#ifndef SVG_WIDGETS_SRC_SVGMENUITEM_H
#define SVG_WIDGETS_SRC_SVGMENUITEM_H

#include "utilities/UString.h"

#include <vector>

class SVGButton;
class SVGMenu;

class SVGMenuItem {
public:
    SVGMenuItem(int id, const UString& text, SVGMenu* subMenu, SVGButton* button) : SVGMenuItem(id, -1, text, subMenu, button) {}
    SVGMenuItem(int id, int stringId, const UString& text, SVGMenu* subMenu, SVGButton* button)
        : m_id(id), m_stringId(stringId), m_text(text), m_subMenu(subMenu), m_button(button) {}

    int id() const { return m_id; }
    int text_resource_id() const { return m_stringId; }
    const UString& text() const { return m_text; }
    void setText(const UString& text) { m_text = text; }
    SVGMenu* menu() const { return m_subMenu; }
    SVGButton* button() const { return m_button; }
    void setButton(SVGButton* button) { m_button = button; }

private:
    int m_id;
    int m_stringId;
    UString m_text;
    SVGMenu* m_subMenu;
    SVGButton* m_button;
};

typedef std::vector<SVGMenuItem> ArrayOfSVGMenuItem;

#endif
