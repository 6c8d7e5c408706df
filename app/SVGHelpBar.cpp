/*
 * Draws a bar of help hints, each pane an image with a text to its right, over an optional
 * stretched frame. The pane setters store an image, a text and a line number (1 or 2, 0 for none)
 * and size the widgets, but leave them unplaced; update() then works out every position from the
 * line numbers and measured widths. So create() comes first, then the setters, then one update()
 * after a batch of changes. With the right pane in use the other panes pack from the left;
 * otherwise they pack or spread by their count.
 */
#include "app/SVGHelpBar.h"

#include "app/ExtendedHelpDialog.h"
#include "app/TextSizeFinder.h"
#include "svg_widgets_src/FontFinder.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include <algorithm>
#include <new>

typedef WidgetStandardNames N;

SVGHelpBar::SVGHelpBar(UIFramework& framework, SVGContext& context, int backgroundLayoutIndex)
    : SVGWindow(framework, context), m_background(context.getPaletteModel()), m_backgroundLayoutIndex(backgroundLayoutIndex) {}

// A bar deleted without destroy() still gives its panes back.
SVGHelpBar::~SVGHelpBar() { deletePanes(); }

void SVGHelpBar::create(RectangleDescription description, UIWindow* parent) {
    IVRARect rect = inParentClientArea(description.rect, parent);
    SVGWindow::setWindowRect(rect);
    setParentWindow(parent);
    // A layout index of -1 means a bar without a frame: no surface is made and renderBackground()
    // is not called, so the margins are not measured here.
    m_hasBackground = m_backgroundLayoutIndex != -1;
    FontFinder* fonts = m_context.getFontFinder();
    m_font = fonts != nullptr ? fonts->getFont(TEXT_HEIGHT, 1) : 0;
    // A second call on a live bar takes the new rectangle, parent and font and stops here; going
    // on would allocate new panes over the pointers of the old ones.
    if (isCreated()) return;
    if (m_hasBackground) m_background.setUISurface(createSurface(rect, true, false));
    UIWindow::create();
    if (m_hasBackground) renderBackground();
    for (int i = 0; i < PANE_COUNT; ++i) {
        m_imageLine[i] = 0;
        m_textLine[i] = 0;
    }
    for (int i = 0; i < PANE_COUNT; ++i) {
        m_images[i] = new (std::nothrow) SVGImage(m_framework, m_context);
        m_texts[i] = new (std::nothrow) SVGTextBox(m_framework, m_context);
        // When memory runs out the remaining panes are left unmade, which is why the methods below
        // test the pane pointers before using them.
        if (m_images[i] == nullptr || m_texts[i] == nullptr) break;
        m_images[i]->setId(NO_IMAGE);
        SVGTextBox& text = *m_texts[i];
        for (int state = 0; state < 4; ++state) text.setSVGName(WIDGET_STATE(state), TEXT_LAYOUT);
        text.setFont(unsigned(m_font));
        text.overrideTextColours(description.strokeColour, description.fillColour);
        text.setWrapText(false);
        text.setElipses(false);
        // The box starts with no width, so nothing of it shows until fitText() measures a real
        // text.
        text.create(0, UString(), IVRARect(0, 0, 0, TEXT_BOX_HEIGHT), 1, this);
    }
    // The boxes of a bar of two lines: the lowest whose text place holds the font's whole height
    // (measured on the first pane's box, which then goes back to its size).
    m_doubleLineBoxHeight = TEXT_BOX_HEIGHT;
    m_textsDoubleLine = false;
    int fontHeight = fonts != nullptr ? fonts->getFontHeight(unsigned(m_font)) : 0;
    if (fontHeight > 0 && m_texts[0] != nullptr && m_texts[0]->isCreated()) {
        // The height grows one pixel at a time until the text place inside the box is at least the
        // font height. With a font 20 high, the first box whose text place measures 20 or more
        // wins; if none below TEXT_BOX_HEIGHT does, the full height stays.
        for (int height = TEXT_HEIGHT; height < TEXT_BOX_HEIGHT; ++height) {
            m_texts[0]->setWindowRect(IVRARect(0, 0, 100, height));
            if (m_texts[0]->getTextPosition().rect.height() < fontHeight) continue;
            m_doubleLineBoxHeight = height;
            break;
        }
        m_texts[0]->setWindowRect(IVRARect(0, 0, 0, TEXT_BOX_HEIGHT));
    }
}

// Nulling the pointers lets this run twice, once from destroy() and again from the destructor,
// without a double delete.
void SVGHelpBar::deletePanes() {
    for (int i = 0; i < PANE_COUNT; ++i) {
        delete m_images[i];
        delete m_texts[i];
        m_images[i] = nullptr;
        m_texts[i] = nullptr;
    }
}

void SVGHelpBar::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    deletePanes();
}

// The nine-slice frame over the whole background surface; the margins are the widths of the
// left and right row masks.
void SVGHelpBar::renderBackground() {
    // The layout is fetched on first use and kept. If there is none, the method returns before the
    // margins are touched.
    if (m_backgroundLayout == nullptr && m_context.getSVGSupplier() != nullptr) m_backgroundLayout = m_context.getSVGSupplier()->getSVG(m_backgroundLayoutIndex);
    if (m_backgroundLayout == nullptr) return;
    m_background.clearUISurface();
    int width = m_background.width(), height = m_background.height();
    SVGSlices slices(m_context.getSVGRenderer(), &m_background, m_backgroundLayout);
    RectangleContainer rects;
    IVRARect whole(0, 0, width, height);
    // The corners come first because their sizes bound the stretched pieces: with a surface 600
    // wide and corners 10 wide, the top strip runs from 10 to 590.
    IVRARect topL = slices.anchored(N::GROUP_TOP_LEFT, N::MASK_TOP_LEFT, rects, whole, 1);
    IVRARect topR = slices.anchored(N::GROUP_TOP_RIGHT, N::MASK_TOP_RIGHT, rects, whole, 2);
    IVRARect botL = slices.anchored(N::GROUP_BOTTOM_LEFT, N::MASK_BOTTOM_LEFT, rects, whole, 4);
    IVRARect botR = slices.anchored(N::GROUP_BOTTOM_RIGHT, N::MASK_BOTTOM_RIGHT, rects, whole, 8);
    slices.stretched(N::GROUP_TOP_MIDDLE, N::MASK_TOP_MIDDLE, rects, IVRARect(topL.width(), 0, width - topR.width(), topL.height()), SVGSlices::Horizontal);
    slices.stretched(N::GROUP_BOTTOM_MIDDLE, N::MASK_BOTTOM_MIDDLE, rects, IVRARect(botL.width(), height - botL.height(), width - botR.width(), height), SVGSlices::Horizontal);
    slices.stretched(N::GROUP_ROW_LEFT, N::MASK_ROW_LEFT, rects, IVRARect(0, topL.height(), topL.width(), height - botL.height()), SVGSlices::Vertical);
    slices.stretched(N::GROUP_ROW_RIGHT, N::MASK_ROW_RIGHT, rects, IVRARect(width - topR.width(), topR.height(), width, height - botR.height()), SVGSlices::Vertical);
    slices.stretched(N::GROUP_ROW_MIDDLE, N::MASK_ROW_MIDDLE, rects, IVRARect(topL.width(), topL.height(), width - topR.width(), height - botL.height()), SVGSlices::Both);
    // getSpacingAndLeftPos() starts the panes after the left margin, and placePane() keeps them
    // clear of the right one.
    m_leftMargin = slices.maskOf(N::GROUP_ROW_LEFT, N::MASK_ROW_LEFT).width();
    m_rightMargin = slices.maskOf(N::GROUP_ROW_RIGHT, N::MASK_ROW_RIGHT).width();
}

SVGImage* SVGHelpBar::paneImage(int pane) const { return pane >= 0 && pane < PANE_COUNT ? m_images[pane] : nullptr; }
SVGTextBox* SVGHelpBar::paneText(int pane) const { return pane >= 0 && pane < PANE_COUNT ? m_texts[pane] : nullptr; }

// Replaces the image of a pane and returns true only if a new one was created. The line is stored
// even for NO_IMAGE, so an emptied pane can still hold its place in the first-line count. The new
// image sits at 0, 0 until update() moves it.
bool SVGHelpBar::setImagePane(int pane, int imageId, int line) {
    if (pane < 0 || pane >= PANE_COUNT) return false;
    SVGImage* image = m_images[pane];
    if (image != nullptr && image->isCreated()) {
        image->setWindowRect(IVRARect());
        image->destroy();
    }
    // The id is reset even when no new image follows, since isDoubleLine() would otherwise still
    // see the old image on the second line.
    if (image != nullptr) image->setId(NO_IMAGE);
    // Pane 0's ids are remembered so that showExtendedHelp() can put them back after lending the
    // pane to its own hint.
    if (pane == 0) m_pane0Image = imageId;
    m_imageLine[pane] = line;
    if (image == nullptr || imageId == NO_IMAGE) return false;
    image->create(imageId, IVRAPoint(0, 0), this);
    return image->isCreated();
}

// Stores the line and, for pane 0, the text id before the lookup; a string that cannot be found
// leaves the box with its former text and size.
void SVGHelpBar::setTextPane(int pane, int textId, int line) {
    if (pane < 0 || pane >= PANE_COUNT) return;
    if (pane == 0) m_pane0Text = textId;
    m_textLine[pane] = line;
    SVGTextBox* box = m_texts[pane];
    UIResourceManager* resources = m_framework.resourceManager();
    UString text;
    if (box == nullptr || !box->isCreated() || resources == nullptr || !resources->lookupString(textId, text)) return;
    box->setText(text);
    fitText(pane);
}

// An empty pane has no box: its frame alone would stand in the bar (above it, on a second line
// without an image).
void SVGHelpBar::fitText(int pane) {
    SVGTextBox* box = m_texts[pane];
    if (box == nullptr || !box->isCreated()) return;
    const UString& text = box->getText();
    int width = text.length() == 0 ? 0 : TextSizeFinder(m_framework, m_context).calculateTextWidth(text, m_font, false) + TEXT_BOX_MARGINS;
    box->setWindowRect(IVRARect(box->getWindowRect().topLeft(), width, textBoxHeight()));
}

// Refits all texts for one or two lines and stores which it was, so that update() repeats this
// only when the number of lines changes.
void SVGHelpBar::fitTexts(bool doubleLine) {
    m_textsDoubleLine = doubleLine;
    for (int i = 0; i < PANE_COUNT; ++i) fitText(i);
}

void SVGHelpBar::setPane(int pane, int imageId, int textId, int line) {
    setImagePane(pane, imageId, line);
    setTextPane(pane, textId, line);
}

void SVGHelpBar::clearPane(int pane, int line) {
    clearImagePane(pane, line);
    clearTextPane(pane, line);
}

void SVGHelpBar::setRightImagePane(int imageId) {
    setImagePane(RIGHT_PANE, imageId, 1);
    m_rightPaneInUse = true;
}

void SVGHelpBar::setRightTextPane(int textId) {
    setTextPane(RIGHT_PANE, textId, 1);
    m_rightPaneInUse = true;
}

void SVGHelpBar::clearRightImagePane() { setImagePane(RIGHT_PANE, NO_IMAGE, 1); }

// Clearing the text is what ends the right-pane layout; clearing the right image alone leaves it
// in force.
void SVGHelpBar::clearRightTextPane() {
    setTextPane(RIGHT_PANE, EMPTY_STRING, 1);
    m_rightPaneInUse = false;
}

void SVGHelpBar::clear() {
    for (int i = 0; i < PANE_COUNT; ++i) {
        setImagePane(i, NO_IMAGE, 0);
        setTextPane(i, EMPTY_STRING, 1);
    }
}

int SVGHelpBar::numberOfFirstLineItems() const { return int(std::count(m_imageLine, m_imageLine + PANE_COUNT, 1)); }

bool SVGHelpBar::isDoubleLine() const {
    for (int i = 0; i < PANE_COUNT; ++i) {
        if (m_imageLine[i] == 2 && m_images[i] != nullptr && m_images[i]->id() != NO_IMAGE) return true;
    }
    return false;
}

int SVGHelpBar::widthOf(UIWindow* window) { return window != nullptr && window->isCreated() ? window->getWindowRect().width() : 0; }

int SVGHelpBar::getWidth(UIWindow* image, UIWindow* text) const { return widthOf(image) + widthOf(text); }

int SVGHelpBar::getLargestWidth(UIWindow* image1, UIWindow* text1, UIWindow* image2, UIWindow* text2) const {
    return std::max(getWidth(image1, text1), getWidth(image2, text2));
}

// Moves a window without resizing it and returns its width, so that a caller can advance its x by
// the result; a missing window counts as 0.
int SVGHelpBar::moveItem(UIWindow* window, int x, int y) {
    if (window == nullptr || !window->isCreated()) return 0;
    IVRARect r = window->getWindowRect();
    window->setWindowRect(IVRARect(x, y, x + r.width(), y + r.height()));
    return r.width();
}

// The height comes from the image resource, not from the window; a pane without a created image
// gives 0.
int SVGHelpBar::imageHeight(int pane) const {
    SVGImage* image = m_images[pane];
    UIResourceManager* resources = m_framework.resourceManager();
    UIImageResource resource;
    if (image == nullptr || !image->isCreated() || resources == nullptr || !resources->lookupImageResource(image->id(), resource)) return 0;
    return resource.height;
}

void SVGHelpBar::packed(int count, int spacing) {
    IVRARect bar = getWindowRect();
    int x = PACKED_START_X;
    for (int i = 0; i < count && i < PANE_COUNT; ++i) {
        int h = imageHeight(i);
        int y = (bar.height() - h) / 2;
        x += moveItem(m_images[i], x, y);
        // Images are placed relative to the bar, texts with the bar's own corner added. The text
        // box is centred on its image: in a bar 40 high, an image 20 high goes to y 10 and a box
        // 30 high to 10 + (20 - 30) / 2 = 5. Without an image the box still lands at 5.
        x += moveItem(m_texts[i], bar.topLeft().x + x, bar.topLeft().y + y + (h - textBoxHeight()) / 2) + spacing;
    }
}

// Shares the width left over equally among the columns, one gap after each, the last included. A
// client width of 600, contents of 400, margins of 10 and 10 and 4 columns give 180 / 4 = 45. On
// two lines a column is as wide as the wider of its two panes. The spacing is never negative;
// panes that then run over are emptied by placePane().
void SVGHelpBar::getSpacingAndLeftPos(bool doubleLine, int count, int& spacing, int& x) const {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        int j = i + count;
        sum += doubleLine && j < PANE_COUNT ? getLargestWidth(m_images[i], m_texts[i], m_images[j], m_texts[j]) : getWidth(m_images[i], m_texts[i]);
    }
    IVRARect client = getClientRect();
    spacing = count > 0 ? std::max(0, (client.width() - sum - m_leftMargin - m_rightMargin) / count) : 0;
    x = std::max(0, m_leftMargin);
}

// Panes 0 .. first - 1 spread over the bar, each with its second-line partner below it; a pane
// that does not fit is emptied (its lines kept), never cut.
void SVGHelpBar::spread(bool doubleLine, int first, int spacing, int x) {
    int height = getWindowRect().height();
    // The tallest image of each line: a pane of a pair without an image stands in for one that
    // tall, so that the other keeps to its line ("Page right" with no second-line partner stays
    // on the first line, "More" under an emptied first-line pane on the second).
    int tallest[2] = {0, 0};
    for (int i = 0; i < first && i < PANE_COUNT; ++i) {
        tallest[0] = std::max(tallest[0], imageHeight(i));
        if (doubleLine && i + first < PANE_COUNT) tallest[1] = std::max(tallest[1], imageHeight(i + first));
    }
    for (int i = 0; i < first && i < PANE_COUNT; ++i) {
        int j = i + first;
        bool partner = doubleLine && j < PANE_COUNT;
        int h1 = imageHeight(i), h2 = partner ? imageHeight(j) : 0;
        if (doubleLine && h1 == 0) h1 = tallest[0] != 0 ? tallest[0] : h2;
        if (doubleLine && h2 == 0) h2 = tallest[1] != 0 ? tallest[1] : h1;
        // Two images 20 high in a bar 60 high start at (60 - 40 - 4) / 2 = 8 and 8 + 20 + 2 = 30.
        int y1 = doubleLine ? (height - h1 - h2 - 4) / 2 : (height - h1) / 2;
        placePane(i, x, y1, h1);
        if (partner) placePane(j, x, y1 + h1 + 2, h2);
        // Widths are read after placing, so a pane just emptied no longer takes up room and the
        // next column moves left into it.
        x += (partner ? getLargestWidth(m_images[i], m_texts[i], m_images[j], m_texts[j]) : getWidth(m_images[i], m_texts[i])) + spacing;
    }
}

void SVGHelpBar::placePane(int pane, int x, int y, int h) {
    IVRARect bar = getWindowRect();
    // In a bar 600 wide with a right margin of 10, a pane ending at 590 stays and one ending at
    // 591 is emptied. The stored lines are passed back in so that the first-line count, and with
    // it the pairing of the panes, does not shift in the middle of spread().
    if (bar.width() - m_rightMargin < x + widthOf(m_images[pane]) + widthOf(m_texts[pane])) {
        setImagePane(pane, NO_IMAGE, m_imageLine[pane]);
        setTextPane(pane, EMPTY_STRING, m_textLine[pane]);
    }
    moveItem(m_images[pane], x, y);
    moveItem(m_texts[pane], bar.topLeft().x + x + widthOf(m_images[pane]), bar.topLeft().y + y + (h - textBoxHeight()) / 2);
}

void SVGHelpBar::update() {
    if (!isCreated()) return;
    IVRARect bar = getWindowRect();
    int first = numberOfFirstLineItems();
    bool doubleLine = isDoubleLine();
    // The texts must be refitted before anything is measured, because the positions below depend
    // on the box sizes.
    if (doubleLine != m_textsDoubleLine) fitTexts(doubleLine);
    if (!m_rightPaneInUse) {
        // Three or more panes, or any on two lines, spread over the bar; one or two on one line pack
        // from the left.
        if (first > 2 || (doubleLine && first > 0)) {
            int spacing = 0, x = 0;
            getSpacingAndLeftPos(doubleLine, first, spacing, x);
            spread(doubleLine, first, spacing, x);
        } else if (!doubleLine) {
            packed(first, PACKED_SPACING);
        }
        return;
    }
    int h = imageHeight(RIGHT_PANE);
    int textWidth = widthOf(m_texts[RIGHT_PANE]);
    // The right text ends at the bar's right edge and its image stands directly before it: in a
    // bar 600 wide, a text of 80 starts at 520 and an image of 30 at 490.
    moveItem(m_texts[RIGHT_PANE], bar.topLeft().x + bar.width() - textWidth, bar.topLeft().y + (h - textBoxHeight()) / 2 + (bar.height() - h) / 2);
    moveItem(m_images[RIGHT_PANE], bar.width() - textWidth - widthOf(m_images[RIGHT_PANE]), (bar.height() - h) / 2);
    packed(RIGHT_PANE, first < 5 ? PACKED_SPACING : PACKED_SPACING_CROWDED);
    // The last left pane's text runs on to the bar's right edge; an empty one stays without a box.
    SVGTextBox* last = m_texts[RIGHT_PANE - 1];
    if (last != nullptr && last->isCreated() && last->getWindowRect().width() > 0) {
        IVRARect r = last->getWindowRect();
        last->setWindowRect(IVRARect(r.topLeft().x, r.topLeft().y, bar.topLeft().x + bar.width(), r.bottomRight().y));
    }
}

// The returned index is the one changeExtendedHelpText() takes to replace this text later.
int SVGHelpBar::addExtendedHelpText(int textId) {
    m_extendedHelp.push_back(textId);
    return int(m_extendedHelp.size()) - 1;
}

void SVGHelpBar::changeExtendedHelpText(int index, int textId) {
    if (index < 0 || index >= int(m_extendedHelp.size())) return;
    m_extendedHelp[size_t(index)] = textId;
}

// Hides or shows the panes without emptying them, so their images, texts and lines survive the
// extended help.
void SVGHelpBar::showPanesAfterFirst(bool visible) {
    for (int i = 1; i < PANE_COUNT; ++i) {
        if (m_images[i] != nullptr && m_images[i]->isCreated()) m_images[i]->setVisible(visible);
        if (m_texts[i] != nullptr && m_texts[i]->isCreated()) m_texts[i]->setVisible(visible);
    }
}

// Joins the extended texts in the order they were added, one per line, and shows them in a modal
// dialog while pane 0 carries the dialog's own hint. Without extended texts nothing happens.
void SVGHelpBar::showExtendedHelp() {
    if (m_extendedHelp.empty()) return;
    UIResourceManager* resources = m_framework.resourceManager();
    UString text;
    for (size_t i = 0; i < m_extendedHelp.size(); ++i) {
        if (i > 0) text += "\r\n";
        if (resources != nullptr) text += resources->lookupString(m_extendedHelp[i]);
    }
    // These copies must be taken before the setters below, which overwrite both members with the
    // ids of the help hint.
    int rememberedImage = m_pane0Image, rememberedText = m_pane0Text;
    showPanesAfterFirst(false);
    setImagePane(0, HELP_IMAGE, 1);
    setTextPane(0, HELP_TEXT, 1);
    update();
    {
        // The inner block destroys the dialog before the panes are restored. It is told the line
        // count as it stands after the update() above.
        ExtendedHelpDialog help(m_framework, m_context, text, isDoubleLine());
        help.doModal();
    }
    showPanesAfterFirst(true);
    setImagePane(0, rememberedImage, 1);
    setTextPane(0, rememberedText, 1);
    update();
}
