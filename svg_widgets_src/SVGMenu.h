// SVGMenu: the pop-up menu: a titled panel with a column of item buttons, drawn from a menu layout
// (title row "title_gRow*", nine-slice body "g*"/"m*", first item "itemPos") and placed by a
// position layout ("menuPos" relative to "background"). doMenu runs it modally in a nested UI
// pump until an item is chosen (its id), "exit" (-1) or "menu"/"back" (-2) is pressed. An item
// may open a sub-menu, another SVGMenu run beside this one (left = this menu's right + 2); the
// sub-menu's choice ends both menus. The item buttons are children of one focus group that moves
// the focus with "down" and "up". Items survive a run, so a menu can be run again. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGMENU_H
#define SVG_WIDGETS_SRC_SVGMENU_H

#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/SVGMenuItem.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "ui_framework_src/UIGroup.h"

class UIButtonPushedNotifyMessage;
class UIKeyPressMessage;

class SVGMenu : public SVGWindow {
public:
    SVGMenu(UIFramework& framework, SVGContext& context, int id);
    SVGMenu(UIFramework& framework, SVGContext& context, int id, int menuLayout);
    // Deletes every item's button.
    ~SVGMenu() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    IVRARect getWindowRect() override { return m_windowRect; }
    // Moves the window, title, body, first-item and position rectangles; draws nothing.
    bool setWindowPosition(const IVRAPoint& p) override;
    bool setWindowRect(const IVRARect& rect) override;
    virtual void create();
    // Makes the item buttons (again).
    virtual void init();

    // Refused (false) once the menu is created; no check for duplicate ids.
    bool appendSVGMenuItem(int id, const UString& text, SVGMenu* subMenu);
    // The text of the UI string; false when there is none.
    bool appendSVGMenuItem(int id, int stringId, SVGMenu* subMenu);
    bool appendSVGMenuItem(int id, int stringId, const UString& text, SVGMenu* subMenu);

    int doMenu();
    void endMenu(int value);

    int numItems() const { return int(m_items.size()); }
    SVGMenuItem* getSVGMenuItem(int id);
    SVGMenuItem* getSVGMenuItemFromIndex(int index);

    bool setTitle(const UString& text);
    bool setTitle(int stringId);
    const UString& getTitle() const { return m_title; }
    // The texts looked up again (after a change of the UI language).
    void setMenuTexts();
    void setMenuItemsTexts();

    void setSubMenu(bool subMenu);
    bool isSubMenu() const { return m_subMenu; }
    void setTitleInSubMenu(bool title) { m_titleInSubMenu = title; }
    bool setSelectedItem(int index);
    int getSelectedItemIndex() const { return m_group.getSelectedTargetIndex(); }

    void setMenuExitKey(ZAZ_keypressId key) { m_exitKey = key; }
    void setMenuExitKey2(ZAZ_keypressId key) { m_exitKey2 = key; }
    void setMenuNavigationKeys(ZAZ_keypressId open, ZAZ_keypressId close) {
        m_openKey = open;
        m_closeKey = close;
    }
    void setPositionSVGName(int index) {
        m_positionLayout = index;
        m_cachedPositionLayout = nullptr;
    }
    void setSubMenuIndicatorSVGName(WIDGET_STATE state, int index);

    // Taken only when at least as tall as the body; a created menu is redrawn either way.
    void setBodyRect(const IVRARect& rect);
    IVRARect getBodyRect() const { return m_bodyRect; }
    IVRARect getTitleRect() const { return m_titleRect; }
    IVRARect getFirstItemRect() const { return m_firstItemRect; }
    int itemHeight() const { return m_itemHeight; }
    int itemGap() const { return m_itemGap; }
    bool isRunning() const { return m_running; }

    void drawMenu();
    void renderTitle();
    void renderBody();
    void calculateRectOfMenu();
    void initialise();
    // Runs the sub-menu of the item with this id beside this menu; false (nothing run) when the
    // item does not exist, has no sub-menu or its sub-menu has no items.
    bool doSubMenuFromId(int id);
    bool onKeyPress(const UIKeyPressMessage& message);
    bool onButtonPushed(const UIButtonPushedNotifyMessage& message);

private:
    SVGContainer* menuLayout();
    SVGContainer* positionLayout();
    // The position rectangle shrunk to its top-left point (sub-menus).
    void shrinkPosition();
    // The item's button taken out of the focus group, destroyed and deleted (none: nothing).
    void dropButton(SVGMenuItem& item);

    int m_itemLayouts[4];
    int m_subMenuItemLayouts[4];
    UString m_title;
    int m_titleStringId;
    ArrayOfSVGMenuItem m_items;
    UIGroup m_group;
    SVGSurface m_bodySurface;
    SVGSurface m_titleSurface;
    SVGSurface m_titleTextSurface;
    int m_result;
    int m_itemHeight;
    int m_itemGap;
    int m_selectedIndex;
    bool m_running;
    bool m_subMenu;
    bool m_titleInSubMenu;
    IVRARect m_windowRect;
    int m_menuLayout;
    IVRARect m_titleRect;
    IVRARect m_bodyRect;
    IVRARect m_firstItemRect;
    IVRARect m_positionRect;
    int m_positionLayout;
    ZAZ_keypressId m_exitKey;
    ZAZ_keypressId m_exitKey2;
    ZAZ_keypressId m_openKey;
    ZAZ_keypressId m_closeKey;
    SVGContainer* m_cachedMenuLayout;
    SVGContainer* m_cachedPositionLayout;
};

#endif
