#include "svg_widgets_src/SVGSelectionBox.h"

#include "svg_widgets_src/SVGArrowRow.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"
#include "ui_framework_src/UIResourceManager.h"

SVGSelectionBox::SVGSelectionBox(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_background(context.getPaletteModel()),
      m_textSurface(context.getPaletteModel()),
      m_selected(0),
      m_leftArrowImageId(0),
      m_rightArrowImageId(0),
      m_leftArrow(framework, context),
      m_rightArrow(framework, context),
      m_selectionDisabled(false),
      m_disabled(false),
      m_ellipsis(false),
      m_lineSpacing(0),
      m_wrap(false),
      m_lineCount(1),
      m_cyclic(true),
      m_alignment(SVGSurface::MIDDLE_LEFT),
      m_alignmentFixed(false) {
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 20);
    setSVGName(ACTIVE_FOCUSED, 18);
    setSVGName(INACTIVE_UNFOCUSED, 21);
    setSVGName(INACTIVE_FOCUSED, 19);
}

bool SVGSelectionBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        case ZAZ_KEY_LEFT:
            return onKeyLeft();
        case ZAZ_KEY_RIGHT:
            return onKeyRight();
        case ZAZ_KEY_SELECT:
            return onKeySelect();
        case 702:
            return onKeyGoFirstItem();
        default:
            break;
        }
    }
    return UIWindow::handleMessage(message);
}

void SVGSelectionBox::create(int id, int leftArrowImageId, int rightArrowImageId, const UString& text, const IVRARect& rect, UIWindow* parent) {
    m_leftArrowImageId = leftArrowImageId;
    m_rightArrowImageId = rightArrowImageId;
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    setId(id);
    m_displayed = text;
    if (isCreated()) return;
    m_background.setUISurface(createSurface(moved, true, false));
    m_textSurface.setUISurface(createSurface(moved, true, false));
    UIWindow::create();
    drawSelectionBox();
}

void SVGSelectionBox::create(int id, int leftArrowImageId, int rightArrowImageId, int textId, const IVRARect& rect, UIWindow* parent) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(textId, text);
    create(id, leftArrowImageId, rightArrowImageId, text, rect, parent);
}

void SVGSelectionBox::appendItem(int id, const UString& text) { m_items.push_back(SVGSelectionBoxItem{id, text}); }

void SVGSelectionBox::appendItem(int id, int textId) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(textId, text);
    appendItem(id, text);
}

void SVGSelectionBox::setSelectedItem(int index) {
    if (!inList(index)) return;
    m_selected = index;
    updateDisplayedItem();
}

void SVGSelectionBox::setSelectedItemWithId(int id) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) {
            m_selected = int(i);
            break;
        }
    }
    updateDisplayedItem();
}

int SVGSelectionBox::getSelectedItemId() const { return inList(m_selected) ? m_items[size_t(m_selected)].id : -1; }

UString SVGSelectionBox::getSelectedItemText() const { return inList(m_selected) ? m_items[size_t(m_selected)].text : UString(); }

bool SVGSelectionBox::getItemText(int index, UString& text) const {
    if (!isCreated() || !inList(index)) return false;
    text = m_items[size_t(index)].text;
    return true;
}

bool SVGSelectionBox::getItemId(int index, int& id) const {
    if (!isCreated() || !inList(index)) return false;
    id = m_items[size_t(index)].id;
    return true;
}

bool SVGSelectionBox::setItemText(int index, const UString& text) {
    if (!isCreated() || !inList(index)) return false;
    m_items[size_t(index)].text = text;
    if (index == m_selected) updateDisplayedItem();
    return true;
}

bool SVGSelectionBox::setText(const UString& text) {
    if (!isCreated()) return false;
    m_displayed = text;
    renderForeground();
    return true;
}

void SVGSelectionBox::disable() {
    m_disabled = true;
    updateArrows();
}

void SVGSelectionBox::enable() {
    m_disabled = false;
    updateArrows();
}

void SVGSelectionBox::setTextAlignment(SVGSurface::TEXT_ALIGN alignment) {
    m_alignment = alignment;
    m_alignmentFixed = alignment != 0;
}

bool SVGSelectionBox::onKeyLeft() {
    if (m_items.empty() || m_disabled) return true;
    bool handled = true;
    if (--m_selected < 0) {
        m_selected = m_cyclic ? int(m_items.size()) - 1 : 0;
        handled = false;
    }
    updateDisplayedItem();
    return handled;
}

bool SVGSelectionBox::onKeyRight() {
    if (m_items.empty() || m_disabled) return true;
    bool handled = true;
    if (++m_selected >= int(m_items.size())) {
        m_selected = m_cyclic ? 0 : int(m_items.size()) - 1;
        handled = false;
    }
    updateDisplayedItem();
    return handled;
}

bool SVGSelectionBox::onKeySelect() {
    UIWindow* parent = parentWindow();
    if (parent != nullptr) {
        UIListItemSelectedNotifyMessage selected(getSelectedItemId(), id());
        parent->handleMessage(selected);
    }
    return true;
}

bool SVGSelectionBox::onKeyGoFirstItem() {
    if (!m_items.empty() && !m_disabled) m_selected = 0;
    updateDisplayedItem();
    return true;
}

void SVGSelectionBox::drawSelectionBox() {
    renderBackground();
    updateDisplayedItem();
}

void SVGSelectionBox::renderBackground() {
    SVGArrowRow{m_leftArrow, m_leftArrowImageId, m_rightArrow, m_rightArrowImageId}.draw(m_context, m_background, currentLayout(), getWindowRect(), m_rects, this,
                                                                                      m_textPosition, m_alignment, m_alignmentFixed);
}

void SVGSelectionBox::renderForeground() {
    IVRARect textRect = onScreen(m_textPosition.rect);
    if (!m_textSurface.resizeUISurface(textRect)) return;
    m_textSurface.clearUISurface();
    int font = findSVGFont(m_context, textRect.height(), m_lineCount);
    m_textSurface.drawText(m_displayed, font, m_ellipsis, m_lineSpacing, m_textPosition.strokeColour, m_textPosition.fillColour, m_wrap, m_alignment, unsigned(m_lineCount),
                           unsigned(textRect.width()), unsigned(textRect.height()), -1);
}

void SVGSelectionBox::updateDisplayedItem() {
    if (!m_items.empty() && inList(m_selected)) {
        if (!m_selectionDisabled) m_displayed = m_items[size_t(m_selected)].text;
        setText(m_displayed);
    }
    updateArrows();
}

void SVGSelectionBox::updateArrows() {
    bool left = false, right = false;
    if (isVisible() && !m_disabled && gotFocus() && m_items.size() >= 2) {
        left = m_cyclic || m_selected != 0;
        right = m_cyclic || m_selected != int(m_items.size()) - 1;
    }
    SVGArrowRow::show(m_leftArrow, left);
    SVGArrowRow::show(m_rightArrow, right);
}

bool SVGSelectionBox::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    drawSelectionBox();
    return true;
}

bool SVGSelectionBox::setVisible(bool visible) {
    UIWindow::setVisible(visible);
    updateArrows();
    return true;
}

void SVGSelectionBox::setActive(bool active) {
    if (changeActive(active)) drawSelectionBox();
}

void SVGSelectionBox::setFocus(bool focus) {
    if (changeFocus(focus)) drawSelectionBox();
}

void SVGSelectionBox::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_textSurface.setCleanUISurface();
    m_items.clear();
    m_selected = 0;
}
