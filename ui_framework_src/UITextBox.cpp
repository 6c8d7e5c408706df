#include "ui_framework_src/UITextBox.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIScrollBar.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UIWindowBuilder.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("slx/uitextbox", false);

IVRARect offsetRect(const IVRARect& r, int dx, int dy) {
    return IVRARect(r.topLeft().x + dx, r.topLeft().y + dy, r.bottomRight().x + dx, r.bottomRight().y + dy);
}

// The smallest multiple k x step (k >= 1) that reaches the target or shows the end. Nothing moves
// for a step of 0 or less: no multiple of it ever gets there.
int steppedOffset(int target, int step, int area, int extent) {
    if (target <= 0 || step <= 0) return 0;
    int k = 1;
    while (k * step < target && area + k * step < extent) ++k;
    return k * step;
}

}  // namespace

UITextBox::UITextBox(UIFramework& framework)
    : UIWindow(framework),
      m_frameSurface(nullptr),
      m_textSurface(nullptr),
      m_verticalBar(nullptr),
      m_horizontalBar(nullptr),
      m_pageLines(0),
      m_visibleColumns(0),
      m_visibleLines(0),
      m_totalLines(0),
      m_textWidth(0),
      m_cursorPosition(-1),
      m_cursorStyle(nullptr) {}

UITextBox::~UITextBox() {
    if (isCreated()) destroy();
    delete m_verticalBar;
    delete m_horizontalBar;
}

IVRARect UITextBox::getClientMarginRect() const {
    int b = m_style.windowStyle.borderWidth;
    return IVRARect(b, b, b, b);
}

bool UITextBox::updateFromResource() {
    if (const UISystemEnvironmentResource* environment = systemEnvironmentOnce()) m_style = environment->textBoxStyle;
    return true;
}

void UITextBox::destroy() {
    UIWindow::destroy();
    delete m_verticalBar;
    m_verticalBar = nullptr;
    delete m_horizontalBar;
    m_horizontalBar = nullptr;
    m_frameSurface = nullptr;
    m_textSurface = nullptr;
}

void UITextBox::computeTextArea() {
    IVRARect w = getWindowRect();
    int b = m_style.noFrame ? 0 : m_style.windowStyle.borderWidth;
    int left = w.topLeft().x + b, top = w.topLeft().y + b, right = w.bottomRight().x - b, bottom = w.bottomRight().y - b;
    if (m_style.wrap || m_style.textStyle.horizontalJustification != 1) m_style.horizontalScrollBarPlacement = 0;
    int width = m_style.scrollBarWidth;
    if (m_style.verticalScrollBarPlacement == 1) left += width;
    if (m_style.verticalScrollBarPlacement == 2) right -= width;
    if (m_style.horizontalScrollBarPlacement == 3) top += width;
    if (m_style.horizontalScrollBarPlacement == 4) bottom -= width;
    m_textArea = IVRARect(left, top, right, bottom);
}

bool UITextBox::create(int id, const UString& text, const IVRARect& rect, UIWindow* parent, UICursorStyle* cursorStyle,
                       int cursorPosition) {
    updateFromResource();
    IVRARect r = rect;
    if (parent != nullptr) {
        IVRAPoint o = parent->getClientRect().topLeft();
        r = offsetRect(rect, o.x, o.y);
    }
    UIWindow::setWindowRect(r);
    setId(id);
    setParentWindow(parent);
    m_text = text;
    m_cursorStyle = cursorStyle;
    m_cursorPosition = cursorPosition;
    computeTextArea();
    if (!isCreated()) {
        m_frameSurface = createSurface(UIWindowBuilder::getWindowDrawBounds(r, m_style.windowStyle), true, false);
        if (m_style.noFrame) m_frameSurface->setVisible(false);
        m_textSurface = createSurface(m_textArea, true, false);
        UIWindow::create();
    }
    return drawTextBox(text, UI_SCROLL_KEEP);
}

bool UITextBox::create(int id, int stringId, const IVRARect& rect, UIWindow* parent, UICursorStyle* cursorStyle,
                       int cursorPosition) {
    UIResourceManager* resources = m_framework.resourceManager();
    UString text = resources != nullptr ? resources->lookupString(stringId) : UString();
    return create(id, text, rect, parent, cursorStyle, cursorPosition);
}

bool UITextBox::drawTextBox(const UString& text, UIScrollPosition position) {
    UIWindowBuilder* builder = m_framework.windowBuilder();
    IVRARect window = getWindowRect();
    if (!m_style.noFrame && m_frameSurface != nullptr) {
        IVRARect bounds = UIWindowBuilder::getWindowDrawBounds(window, m_style.windowStyle);
        if (!m_frameSurface->resize(bounds)) return false;
        if (builder != nullptr) {
            builder->drawWindow(m_frameSurface, m_style.windowStyle,
                                offsetRect(window, -bounds.topLeft().x, -bounds.topLeft().y));
        }
    }
    computeTextArea();
    if (m_textSurface == nullptr || !m_textSurface->resize(m_textArea)) return false;
    int s = m_style.textStyle.lineSpacing;
    if (s > 0) {
        m_visibleLines = (m_textArea.height() - m_style.textStyle.topMargin - m_style.textStyle.bottomMargin) / s;
        if (m_visibleLines > 0) m_pageLines = m_visibleLines - m_style.pageOverlap;
        m_visibleColumns = m_textArea.width() / s;
    }
    int width = m_style.scrollBarWidth;
    const IVRARect& a = m_textArea;
    int v = m_style.verticalScrollBarPlacement;
    int h = m_style.horizontalScrollBarPlacement;
    placeScrollBar(m_verticalBar, v == 1 || v == 2, true,
                   v == 1 ? IVRARect(a.topLeft().x - width, a.topLeft().y, a.topLeft().x, a.bottomRight().y)
                          : IVRARect(a.bottomRight().x, a.topLeft().y, a.bottomRight().x + width, a.bottomRight().y));
    placeScrollBar(m_horizontalBar, h == 3 || h == 4, false,
                   h == 3 ? IVRARect(a.topLeft().x, a.topLeft().y - width, a.bottomRight().x, a.topLeft().y)
                          : IVRARect(a.topLeft().x, a.bottomRight().y, a.bottomRight().x, a.bottomRight().y + width));
    return setTextInternal(text, position, true);
}

void UITextBox::placeScrollBar(UIScrollBar*& bar, bool wanted, bool vertical, const IVRARect& rect) {
    if (!wanted) {
        if (bar != nullptr && bar->isCreated()) bar->destroy();
        return;
    }
    if (bar == nullptr) bar = new UIScrollBar(m_framework, vertical ? UI_VERTICAL : UI_HORIZONTAL);
    bar->setStyle(m_style.scrollBarStyle);
    IVRAPoint client = getClientRect().topLeft();
    bar->create(0, offsetRect(rect, -client.x, -client.y), this);
}

bool UITextBox::drawTextBox(int stringId, UIScrollPosition position) {
    UIResourceManager* resources = m_framework.resourceManager();
    return drawTextBox(resources != nullptr ? resources->lookupString(stringId) : UString(), position);
}

bool UITextBox::setText(const UString& text, UIScrollPosition position) { return setTextInternal(text, position, false); }

bool UITextBox::setText(int stringId, UIScrollPosition position) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources == nullptr || !resources->lookupString(stringId, text)) return false;
    return setText(text, position);
}

bool UITextBox::setTextInternal(const UString& text, UIScrollPosition position, bool forced) {
    if (!isCreated()) return false;
    if (!forced && position == UI_SCROLL_KEEP && text.byteLength() == m_text.byteLength() &&
        std::equal(text.byteArray(), text.byteArray() + text.byteLength(), m_text.byteArray())) {
        return true;
    }
    int remembered = getTextScrollPercentage().y;
    m_text = text;
    if (m_textSurface == nullptr) return false;
    m_textSurface->clear();
    UITextRenderInfo info;
    m_textSurface->drawText(m_text, m_style.textStyle, m_style.wrap, &info, m_cursorStyle, m_cursorPosition, nullptr,
                            nullptr, 0, false);
    m_totalLines = info.numberOfLines;
    m_textWidth = info.width;
    int vertical = position == UI_SCROLL_TOP ? 0 : position == UI_SCROLL_BOTTOM ? 100 : remembered;
    return setTextScrollPercentage(IVRAPoint(0, vertical));
}

IVRAPoint UITextBox::getTextScrollPercentage() const {
    int range = m_style.textStyle.lineSpacing * (m_totalLines - m_visibleLines);
    if (!isCreated() || range <= 0) return IVRAPoint(0, 0);
    return IVRAPoint(0, m_offset.y * 100 / range);
}

bool UITextBox::setTextScrollPercentage(IVRAPoint percentages) {
    if (!isCreated()) return false;
    int s = m_style.textStyle.lineSpacing;
    int fullHeight = s * m_totalLines;
    int areaHeight = m_textArea.height();
    int areaWidth = m_textArea.width();
    m_offset = IVRAPoint(0, 0);
    if (areaHeight < fullHeight) {
        int py = std::min(100, std::max(0, percentages.y));
        int target = std::max(0, fullHeight - s * m_visibleLines) * py / 100;
        m_offset.y = steppedOffset(target, s, areaHeight, fullHeight);
    }
    if (areaWidth < m_textWidth) {
        int px = std::min(100, std::max(0, percentages.x));
        int target = std::max(0, m_textWidth - areaWidth) * px / 100;
        m_offset.x = steppedOffset(target, s, areaWidth, m_textWidth);
    }
    scrollTo();
    return true;
}

void UITextBox::scrollTo() {
    if (m_textSurface != nullptr) m_textSurface->scrollText(m_offset);
    updateScrollBars();
}

void UITextBox::updateScrollBars() {
    int s = m_style.textStyle.lineSpacing;
    if (m_verticalBar != nullptr && m_verticalBar->isCreated()) {
        m_verticalBar->setScrollPosition(s * m_totalLines, s * m_visibleLines, m_offset.y);
    }
    if (m_horizontalBar != nullptr && m_horizontalBar->isCreated()) {
        m_horizontalBar->setScrollPosition(m_textWidth, m_textArea.width(), m_offset.x);
    }
}

void UITextBox::setCursorPosition(int position) {
    m_cursorPosition = position;
    setTextInternal(m_text, UI_SCROLL_KEEP, true);
}

UITextBoxStyle UITextBox::getStyle() {
    updateFromResource();
    return m_style;
}

bool UITextBox::setStyle(const UITextBoxStyle& style) {
    if (!isCreated()) {
        updateFromResource();
        m_style = style;
        return true;
    }
    if (m_frameSurface == nullptr) return false;
    m_frameSurface->setVisible(!style.noFrame && isVisible());
    m_style = style;
    drawTextBox(m_text, UI_SCROLL_KEEP);
    return true;
}

bool UITextBox::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    updateFromResource();
    UIWindow::setWindowRect(rect);
    drawTextBox(m_text, UI_SCROLL_KEEP);
    return true;
}

bool UITextBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        return handleKey(static_cast<const UIKeyPressMessage&>(message).key());
    }
    return UIWindow::handleMessage(message);
}

void UITextBox::scrollVertically(int steps, bool down) {
    int s = m_style.textStyle.lineSpacing;
    int made = 0;
    if (down) {
        if (s * m_visibleLines + m_offset.y < s * m_totalLines) {
            do {
                m_offset.y += s;
                ++made;
            } while (s * m_visibleLines + m_offset.y < s * m_totalLines && made < steps);
        }
    } else if (m_offset.y >= 1) {
        do {
            m_offset.y -= s;
            ++made;
        } while (m_offset.y > 0 && made < steps);
    }
}

void UITextBox::scrollHorizontally(int steps, bool right) {
    if (m_style.wrap) return;
    int s = m_style.textStyle.lineSpacing;
    int made = 0;
    if (right) {
        if (m_offset.x + m_textArea.width() < m_textWidth) {
            do {
                m_offset.x += s;
                ++made;
            } while (m_offset.x + m_textArea.width() < m_textWidth && made < steps);
        }
    } else if (m_offset.x >= 1) {
        do {
            m_offset.x -= s;
            ++made;
        } while (m_offset.x >= 1 && made < steps);
    }
}

bool UITextBox::handleKey(int key) {
    const UITextBoxStyle& k = m_style;
    if (key == k.lineDownKey) {
        scrollVertically(1, true);
    } else if (key == k.lineUpKey) {
        scrollVertically(1, false);
    } else if (key == k.pageDownKey) {
        scrollVertically(m_pageLines, true);
    } else if (key == k.pageUpKey) {
        scrollVertically(m_pageLines, false);
    } else if (key == k.columnRightKey) {
        scrollHorizontally(1, true);
    } else if (key == k.columnLeftKey) {
        scrollHorizontally(1, false);
    } else if (key == k.pageRightKey) {
        scrollHorizontally(m_visibleColumns, true);
    } else if (key == k.pageLeftKey) {
        scrollHorizontally(m_visibleColumns, false);
    } else {
        return false;
    }
    scrollTo();
    trace_output(&s_tracer, 4, 1, 0, trace_string("text box %d: key %d, offsets (%d, %d)\n", id(), key, m_offset.x, m_offset.y));
    return true;
}
