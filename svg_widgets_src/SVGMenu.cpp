#include "svg_widgets_src/SVGMenu.h"

#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIButtonPushedNotifyMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"

namespace {
// The built-in layouts a menu starts with: "MenuF.svg", "MenuPosition.svg", and the item button
// layouts by widget state (UFA "menuitemUFA.svg", FA "menuitemFA.svg", UFI "menuitemUFI.svg",
// FI "menuitemFI.svg").
const int kDefaultMenuLayout = 0;
const int kDefaultPositionLayout = 1;
const int kDefaultItemLayouts[4] = {7, 9, 8, 6};
const ZAZ_keypressId kMenuKey = 557;
const ZAZ_keypressId kBackKey = 620;
// Where a sub-menu opens: this far right of its parent, its body this far above the button.
const int kSubMenuGap = 2;
const int kSubMenuRaise = 5;

IVRARect menuMoved(const IVRARect& r, int dx, int dy) { return IVRARect(r.topLeft().x + dx, r.topLeft().y + dy, r.bottomRight().x + dx, r.bottomRight().y + dy); }

bool menuLookupString(UIFramework& framework, int stringId, UString& text) {
    UIResourceManager* resources = framework.resourceManager();
    return resources != nullptr && resources->lookupString(stringId, text);
}
}  // namespace

SVGMenu::SVGMenu(UIFramework& framework, SVGContext& context, int id) : SVGMenu(framework, context, id, kDefaultMenuLayout) {}

SVGMenu::SVGMenu(UIFramework& framework, SVGContext& context, int id, int menuLayout)
    : SVGWindow(framework, context, id),
      m_titleStringId(-1),
      m_group(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_bodySurface(context.getPaletteModel()),
      m_titleSurface(context.getPaletteModel()),
      m_titleTextSurface(context.getPaletteModel()),
      m_result(-1),
      m_itemHeight(0),
      m_itemGap(0),
      m_selectedIndex(0),
      m_running(false),
      m_subMenu(false),
      m_titleInSubMenu(false),
      m_menuLayout(menuLayout),
      m_positionLayout(kDefaultPositionLayout),
      m_exitKey(kMenuKey),
      m_exitKey2(ZAZ_KEY_NONE),
      m_openKey(ZAZ_KEY_RIGHT),
      m_closeKey(ZAZ_KEY_LEFT),
      m_cachedMenuLayout(nullptr),
      m_cachedPositionLayout(nullptr) {
    for (int s = 0; s < 4; ++s) m_itemLayouts[s] = m_subMenuItemLayouts[s] = kDefaultItemLayouts[s];
    setFocus(true);
}

SVGMenu::~SVGMenu() {
    m_group.detachAllChildTargets();
    for (SVGMenuItem& item : m_items) dropButton(item);
}

void SVGMenu::dropButton(SVGMenuItem& item) {
    SVGButton* button = item.button();
    if (button == nullptr) return;
    m_group.detachChildTarget(*button);
    if (button->isCreated()) button->destroy();
    delete button;
    item.setButton(nullptr);
}

bool SVGMenu::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
    if (message.type() == UIButtonPushedNotifyMessage::MessageType) return onButtonPushed(static_cast<const UIButtonPushedNotifyMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGMenu::setFocus(bool focus) {
    bool before = gotFocus();
    SVGWindow::setFocus(focus);
    if (before != gotFocus() && isCreated()) drawMenu();
}

void SVGMenu::destroy() {
    SVGWindow::destroy();
    m_bodySurface.setCleanUISurface();
    m_titleSurface.setCleanUISurface();
    m_titleTextSurface.setCleanUISurface();
}

bool SVGMenu::setWindowPosition(const IVRAPoint& p) {
    int dx = p.x - m_windowRect.topLeft().x, dy = p.y - m_windowRect.topLeft().y;
    SVGWindow::setWindowPosition(p);
    m_windowRect = menuMoved(m_windowRect, dx, dy);
    m_titleRect = menuMoved(m_titleRect, dx, dy);
    m_bodyRect = menuMoved(m_bodyRect, dx, dy);
    m_firstItemRect = menuMoved(m_firstItemRect, dx, dy);
    m_positionRect = menuMoved(m_positionRect, dx, dy);
    return true;
}

void SVGMenu::shrinkPosition() { m_positionRect = IVRARect(m_positionRect.topLeft(), 0, 0); }

bool SVGMenu::setWindowRect(const IVRARect& rect) {
    m_windowRect = rect;
    SVGWindow::setWindowRect(rect);
    if (m_subMenu) shrinkPosition();
    int dx = rect.topLeft().x - m_positionRect.topLeft().x, dy = rect.topLeft().y - m_positionRect.topLeft().y;
    IVRAPoint titleAt = menuMoved(m_titleRect, dx, dy).topLeft();
    m_positionRect = IVRARect(menuMoved(m_positionRect, dx, dy).topLeft(), rect.width(), m_positionRect.height());
    if (m_subMenu) titleAt = m_positionRect.topLeft();
    m_titleRect = IVRARect(titleAt, rect.width(), m_titleRect.height());
    IVRARect body(IVRAPoint(m_titleRect.topLeft().x, m_titleRect.bottomRight().y), rect.width(), m_bodyRect.height());
    int bx = body.topLeft().x - m_bodyRect.topLeft().x, by = body.topLeft().y - m_bodyRect.topLeft().y;
    IVRARect item = menuMoved(m_firstItemRect, bx, by);
    m_firstItemRect = IVRARect(item.topLeft().x, item.topLeft().y, item.bottomRight().x + body.width() - m_bodyRect.width(), item.bottomRight().y);
    m_bodyRect = body;
    if (isCreated()) drawMenu();
    return true;
}

SVGContainer* SVGMenu::menuLayout() {
    if (m_cachedMenuLayout == nullptr && m_context.getSVGSupplier() != nullptr) m_cachedMenuLayout = m_context.getSVGSupplier()->getSVG(m_menuLayout);
    return m_cachedMenuLayout;
}

SVGContainer* SVGMenu::positionLayout() {
    if (m_cachedPositionLayout == nullptr && m_context.getSVGSupplier() != nullptr) m_cachedPositionLayout = m_context.getSVGSupplier()->getSVG(m_positionLayout);
    return m_cachedPositionLayout;
}

void SVGMenu::initialise() {
    m_firstItemRect = IVRARect();
    calculateRectOfMenu();
    if (!m_subMenu) m_positionRect = m_titleRect;
}

void SVGMenu::calculateRectOfMenu() {
    SVGContainer* layout = menuLayout();
    SVGRenderer* renderer = m_context.getSVGRenderer();
    int titleHeight = 0, bodyHeight = 0;
    m_itemHeight = 0;
    m_itemGap = 0;
    if (layout != nullptr && renderer != nullptr) {
        SVGSlices slices(renderer, nullptr, layout);
        titleHeight = slices.maskOf(WidgetStandardNames::TITLE_GROUP_ROW_LEFT, WidgetStandardNames::TITLE_MASK_ROW_LEFT).height();
        RectangleContainer top;
        int topHeight = 0;
        if (renderer->getNamedRectanglesOfGroup(layout, UString(WidgetStandardNames::GROUP_TOP_LEFT), top, nullptr)) {
            const RectangleDescription* mask = top.getRectangle(WidgetStandardNames::MASK_TOP_LEFT);
            const RectangleDescription* itemPos = top.getRectangle(WidgetStandardNames::ITEM_POSITION);
            if (mask != nullptr) topHeight = mask->rect.height();
            if (itemPos != nullptr) {
                m_firstItemRect = itemPos->rect;
                m_itemHeight = itemPos->rect.height();
                // The first item may reach up into the top band: the band counts only down to it.
                if (mask != nullptr && mask->rect.bottomRight().y > itemPos->rect.topLeft().y) topHeight -= mask->rect.bottomRight().y - itemPos->rect.topLeft().y;
            }
        }
        int items = 0;
        IVRARect rowMask = slices.maskOf(WidgetStandardNames::GROUP_ROW_LEFT, WidgetStandardNames::MASK_ROW_LEFT);
        if (rowMask.height() > 0) {
            m_itemGap = rowMask.height() - m_itemHeight;
            int n = numItems();
            if (n > 0) items = n * m_itemHeight + (n - 1) * m_itemGap;
        }
        int bottomHeight = slices.maskOf(WidgetStandardNames::GROUP_BOTTOM_LEFT, WidgetStandardNames::MASK_BOTTOM_LEFT).height();
        bodyHeight = topHeight + items + bottomHeight;
    }
    IVRAPoint origin(0, 0);
    int width = 0;
    SVGContainer* position = positionLayout();
    RectangleContainer placed;
    if (position != nullptr && renderer != nullptr && renderer->getNamedRectangles(position, placed, nullptr)) {
        const RectangleDescription* menuPos = placed.getRectangle(WidgetStandardNames::MENU_POSITION);
        const RectangleDescription* background = placed.getRectangle(WidgetStandardNames::BACKGROUND);
        if (menuPos != nullptr) {
            IVRAPoint base = background != nullptr ? background->rect.topLeft() : IVRAPoint(0, 0);
            origin = IVRAPoint(menuPos->rect.topLeft().x - base.x, menuPos->rect.topLeft().y - base.y);
            width = menuPos->rect.width();
        }
    }
    m_titleRect = IVRARect(origin, width, titleHeight);
    m_bodyRect = IVRARect(IVRAPoint(origin.x, origin.y + titleHeight), width, bodyHeight);
}

void SVGMenu::create() {
    if (m_subMenu) shrinkPosition();
    setWindowRect(IVRARect(m_positionRect.topLeft(), m_bodyRect.width(), m_titleRect.height() + m_bodyRect.height()));
    if (isCreated()) return;
    m_bodySurface.setUISurface(createSurface(m_bodyRect, true, false));
    if (m_titleRect.width() > 0) {
        m_titleSurface.setUISurface(createSurface(m_titleRect, true, false));
        m_titleTextSurface.setUISurface(createSurface(m_titleRect, true, false));
    }
    UIWindow::create();
    drawMenu();
}

void SVGMenu::drawMenu() {
    m_bodySurface.resizeUISurface(m_bodyRect);
    if (!m_subMenu || m_titleInSubMenu) {
        m_titleSurface.resizeUISurface(m_titleRect);
        renderTitle();
    }
    renderBody();
}

void SVGMenu::renderTitle() {
    m_titleSurface.clearUISurface();
    m_titleTextSurface.clearUISurface();
    SVGContainer* layout = menuLayout();
    if (layout == nullptr) return;
    RectangleContainer rects;
    SVGSlices slices(m_context.getSVGRenderer(), &m_titleSurface, layout);
    slices.row("title_", IVRARect(0, 0, m_titleRect.width(), m_titleRect.height()), rects, rects, rects);
    const RectangleDescription* textPos = rects.getRectangle(WidgetStandardNames::TEXT_POSITION);
    if (textPos == nullptr) return;
    IVRARect textRect = menuMoved(textPos->rect, m_titleRect.topLeft().x, m_titleRect.topLeft().y);
    if (!m_titleTextSurface.resizeUISurface(textRect)) return;
    int font = findSVGFont(m_context, textRect.height(), 1);
    m_titleTextSurface.drawText(m_title, font, false, 0, textPos->strokeColour, textPos->fillColour, false, SVGSurface::MIDDLE_LEFT, 1, unsigned(textRect.width()),
                                unsigned(textRect.height()), -1);
}

void SVGMenu::renderBody() {
    m_bodySurface.clearUISurface();
    SVGContainer* layout = menuLayout();
    if (layout == nullptr) return;
    const int w = m_bodyRect.width(), h = m_bodyRect.height();
    const IVRARect whole(0, 0, w, h);
    const IVRAPoint at = m_bodyRect.topLeft();
    RectangleContainer rects;
    SVGSlices slices(m_context.getSVGRenderer(), &m_bodySurface, layout);
    typedef WidgetStandardNames N;
    IVRARect topL = slices.anchored(N::GROUP_TOP_LEFT, N::MASK_TOP_LEFT, rects, whole, MaskPositioningTransform::TOP_LEFT);
    const RectangleDescription* itemPos = rects.getRectangle(N::ITEM_POSITION);
    if (itemPos != nullptr) m_firstItemRect = menuMoved(itemPos->rect, at.x, at.y);
    IVRARect topR = slices.anchored(N::GROUP_TOP_RIGHT, N::MASK_TOP_RIGHT, rects, whole, MaskPositioningTransform::TOP_RIGHT);
    IVRARect botL = slices.anchored(N::GROUP_BOTTOM_LEFT, N::MASK_BOTTOM_LEFT, rects, whole, MaskPositioningTransform::BOTTOM_LEFT);
    IVRARect botR = slices.anchored(N::GROUP_BOTTOM_RIGHT, N::MASK_BOTTOM_RIGHT, rects, whole, MaskPositioningTransform::BOTTOM_RIGHT);
    slices.stretched(N::GROUP_TOP_MIDDLE, N::MASK_TOP_MIDDLE, rects, IVRARect(topL.width(), 0, w - topR.width(), topL.height()), SVGSlices::Horizontal);
    const IVRARect bottomEdge(botL.width(), h - botL.height(), w - botR.width(), h);
    slices.stretched(N::GROUP_BOTTOM_MIDDLE, N::MASK_BOTTOM_MIDDLE, rects, bottomEdge, SVGSlices::Horizontal);
    slices.stretched(N::GROUP_ROW_LEFT, N::MASK_ROW_LEFT, rects, IVRARect(0, topL.height(), topL.width(), h - botL.height()), SVGSlices::Vertical);
    slices.stretched(N::GROUP_ROW_RIGHT, N::MASK_ROW_RIGHT, rects, IVRARect(w - topR.width(), topR.height(), w, h - botR.height()), SVGSlices::Vertical);
    slices.stretched(N::GROUP_ROW_MIDDLE, N::MASK_ROW_MIDDLE, rects, IVRARect(topL.width(), topL.height(), w - topR.width(), h - botL.height()), SVGSlices::Both);
    if (itemPos != nullptr) {
        // As much room right of the items as left of them.
        int right = bottomEdge.bottomRight().x + topL.width() + topR.width() + 2 * at.x - bottomEdge.topLeft().x - m_firstItemRect.topLeft().x;
        m_firstItemRect = IVRARect(m_firstItemRect.topLeft().x, m_firstItemRect.topLeft().y, right, m_firstItemRect.bottomRight().y);
    }
}

void SVGMenu::init() {
    IVRARect item = m_firstItemRect;
    IVRAPoint client = getClientRect().topLeft();
    for (SVGMenuItem& entry : m_items) {
        SVGButton* button = new SVGButton(m_framework, m_context);
        const int* layouts = entry.menu() != nullptr ? m_subMenuItemLayouts : m_itemLayouts;
        for (int state : {ACTIVE_FOCUSED, ACTIVE_UNFOCUSED, INACTIVE_FOCUSED, INACTIVE_UNFOCUSED}) button->setSVGName(WIDGET_STATE(state), layouts[state]);
        // The item rectangles are on the screen; a button is placed in its parent's client area.
        button->create(entry.id(), entry.text(), menuMoved(item, -client.x, -client.y), this);
        dropButton(entry);
        entry.setButton(button);
        m_group.attachChildTarget(*button);
        item = menuMoved(item, 0, m_itemHeight + m_itemGap);
    }
    m_group.setSelectedChildTarget(m_selectedIndex);
    attachChildTarget(m_group);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr && control->isTeletextEnabled()) control->teletextOff();
}

bool SVGMenu::appendSVGMenuItem(int id, const UString& text, SVGMenu* subMenu) { return appendSVGMenuItem(id, -1, text, subMenu); }

bool SVGMenu::appendSVGMenuItem(int id, int stringId, SVGMenu* subMenu) {
    UString text;
    if (!menuLookupString(m_framework, stringId, text)) return false;
    return appendSVGMenuItem(id, -1, text, subMenu);
}

bool SVGMenu::appendSVGMenuItem(int id, int stringId, const UString& text, SVGMenu* subMenu) {
    if (isCreated()) return false;
    m_items.push_back(SVGMenuItem(id, stringId, text, subMenu, nullptr));
    return true;
}

int SVGMenu::doMenu() {
    UIApp* app = m_framework.currentApp();
    if (app == nullptr) return -1;
    initialise();
    create();
    app->setModalTarget(*this);
    m_running = true;
    m_result = -1;
    init();
    UIWindow* parent = parentWindow();
    if (m_subMenu && parent != nullptr) parent->setFocus(true);
    while (m_running && m_framework.pumpMessage(false)) {
    }
    m_group.setSelectedChildTarget(0);
    detachAllChildTargets();
    SVGWindow::setFocus(false);
    app->releaseModalTarget(*this);
    destroy();
    if (m_subMenu) setParentWindow(nullptr);
    return m_result;
}

void SVGMenu::endMenu(int value) {
    m_result = value;
    m_running = false;
}

SVGMenuItem* SVGMenu::getSVGMenuItem(int id) {
    for (SVGMenuItem& item : m_items) {
        if (item.id() == id) return &item;
    }
    return nullptr;
}

SVGMenuItem* SVGMenu::getSVGMenuItemFromIndex(int index) { return index < 0 || index >= numItems() ? nullptr : &m_items[size_t(index)]; }

bool SVGMenu::setTitle(const UString& text) {
    m_title = text;
    return true;
}

bool SVGMenu::setTitle(int stringId) {
    m_titleStringId = stringId;
    UString text;
    menuLookupString(m_framework, stringId, text);
    m_title = text;
    return true;
}

void SVGMenu::setMenuTexts() {
    if (m_titleStringId != -1) setTitle(m_titleStringId);
    setMenuItemsTexts();
}

void SVGMenu::setMenuItemsTexts() {
    for (SVGMenuItem& item : m_items) {
        UString text;
        if (item.text_resource_id() != -1 && menuLookupString(m_framework, item.text_resource_id(), text)) item.setText(text);
    }
}

void SVGMenu::setSubMenu(bool subMenu) {
    updateFromResource();
    m_subMenu = subMenu;
}

bool SVGMenu::setSelectedItem(int index) {
    if (index < 0 || index >= numItems()) return false;
    m_selectedIndex = index;
    if (isCreated()) m_group.setSelectedChildTarget(index);
    return true;
}

void SVGMenu::setSubMenuIndicatorSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_subMenuItemLayouts[state] = index;
}

void SVGMenu::setBodyRect(const IVRARect& rect) {
    if (rect.height() >= m_bodyRect.height()) m_bodyRect = rect;
    if (isCreated()) drawMenu();
}

bool SVGMenu::onKeyPress(const UIKeyPressMessage& message) {
    ZAZ_keypressId key = message.key();
    if (key == m_exitKey || key == kBackKey || (m_exitKey2 != ZAZ_KEY_NONE && key == m_exitKey2)) {
        endMenu(-2);
    } else if (key == ZAZ_KEY_EXIT) {
        endMenu(-1);
    } else if (key == m_openKey) {
        UIMessageTarget* focused = m_group.getFocusTarget();
        for (const SVGMenuItem& item : m_items) {
            if (focused != nullptr && item.button() == focused) {
                doSubMenuFromId(item.id());
                break;
            }
        }
    } else if (key == m_closeKey && m_subMenu) {
        endMenu(-1);
    }
    return true;
}

bool SVGMenu::onButtonPushed(const UIButtonPushedNotifyMessage& message) {
    if (!doSubMenuFromId(message.id())) endMenu(message.id());
    return true;
}

bool SVGMenu::doSubMenuFromId(int id) {
    SVGMenuItem* item = getSVGMenuItem(id);
    if (item == nullptr || item->menu() == nullptr || item->menu()->numItems() == 0) return false;
    SVGButton* button = item->button();
    if (button != nullptr) button->setActive(false);
    UIWindow* child = findChildWindow(id);
    if (child == nullptr) {
        if (button != nullptr) button->setActive(true);
        return false;
    }
    SVGMenu* sub = item->menu();
    sub->updateFromResource();
    sub->setSubMenu(true);
    sub->setParentWindow(this);
    IVRARect mine = getWindowRect();
    int top = child->getClientRect().topLeft().y - kSubMenuRaise - m_titleRect.height();
    // Beside the menu on the right, or on its left where the right would leave the screen.
    int left = mine.bottomRight().x + kSubMenuGap;
    const int screen = int(m_framework.osdWidth());
    if (screen > 0 && left + mine.width() > screen && mine.topLeft().x - kSubMenuGap - mine.width() >= 0)
        left = mine.topLeft().x - kSubMenuGap - mine.width();
    sub->setWindowRect(IVRARect(IVRAPoint(left, top), mine.width(), mine.height()));
    int result = sub->doMenu();
    if (result >= 0) endMenu(result);
    if (button != nullptr) button->setActive(true);
    return true;
}
