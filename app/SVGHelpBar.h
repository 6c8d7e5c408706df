// SVGHelpBar: the key legend along the bottom of full-screen dialogs and banners: up to fourteen
// panes, each an icon image followed by a short text, on one or two lines, and a right-hand pane
// (pane 13) pinned to the right edge. It may carry extended help texts: showExtendedHelp() turns
// the bar into a legend that only tells how to leave the help, runs a modal ExtendedHelpDialog
// with the joined texts and restores the bar. With a background layout index other than -1 it
// draws a nine-slice background from that layout.
//
// Coordinates: pane images are placed relative to the bar's client area, pane text boxes on the
// screen. The bar owns its panes; destroy() (or the destructor) deletes them. UI thread only.
#ifndef APP_SVGHELPBAR_H
#define APP_SVGHELPBAR_H

#include "svg_widgets_src/RectangleDescription.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

#include <vector>

class SVGContainer;
class SVGImage;
class SVGTextBox;

class SVGHelpBar : public SVGWindow {
public:
    enum : int {
        PANE_COUNT = 14,
        RIGHT_PANE = 13,
        NO_IMAGE = 0x10000001,
        EMPTY_STRING = 395,
        // The font is chosen for one 26-pixel line; its text box is taller, since a box's text
        // place takes four fifths of it and must hold the font's whole height. On a bar of two
        // lines the boxes are only as tall as that needs, so that the two lines' text places
        // stand apart inside the bar (the boxes' grounds, of one colour, may meet).
        TEXT_HEIGHT = 26,
        TEXT_BOX_HEIGHT = 32,
        // What the help text layout's box adds to its text's width: the frame's columns (16
        // pixels each side) and the text place's inset (2 each side).
        TEXT_BOX_MARGINS = 36,
        PACKED_START_X = 10,
        PACKED_SPACING = 15,
        PACKED_SPACING_CROWDED = 4,
        HELP_IMAGE = 131,
        HELP_TEXT = 620,
        TEXT_LAYOUT = 228
    };

    // backgroundLayoutIndex -1: no background (full-screen dialogs); banners pass 227.
    SVGHelpBar(UIFramework& framework, SVGContext& context, int backgroundLayoutIndex);
    ~SVGHelpBar() override;

    // The rectangle (moved by the parent's client top-left) and the colours come from the
    // description. Makes the fourteen panes' windows once.
    void create(RectangleDescription description, UIWindow* parent);
    // Destroys the window, then deletes the panes.
    void destroy() override;

    // Pane operations; an index outside 0..13 changes nothing.
    bool setImagePane(int pane, int imageId, int line);
    bool clearImagePane(int pane, int line) { return setImagePane(pane, NO_IMAGE, line); }
    void setTextPane(int pane, int textId, int line);
    void clearTextPane(int pane, int line) { setTextPane(pane, EMPTY_STRING, line); }
    void setPane(int pane, int imageId, int textId, int line);
    void clearPane(int pane, int line);
    void setRightImagePane(int imageId);
    void setRightTextPane(int textId);
    void clearRightImagePane();
    void clearRightTextPane();
    void clear();

    bool hasRightPane() const { return m_rightPaneInUse; }
    int numberOfFirstLineItems() const;
    bool isDoubleLine() const;
    bool hasBackground() const { return m_hasBackground; }
    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int font() const { return m_font; }
    // The height of the panes' text boxes on a bar of two lines.
    int doubleLineBoxHeight() const { return m_doubleLineBoxHeight; }

    // Lays the panes out.
    void update();
    void updateDoubleLine() { update(); }
    int getWidth(UIWindow* image, UIWindow* text) const;
    int getLargestWidth(UIWindow* image1, UIWindow* text1, UIWindow* image2, UIWindow* text2) const;
    // Gives the window (x, y)-(x + its width, y + its height); returns its width.
    int moveItem(UIWindow* window, int x, int y);

    int addExtendedHelpText(int textId);
    void changeExtendedHelpText(int index, int textId);
    void clearExtendedHelp() { m_extendedHelp.clear(); }
    int extendedHelpCount() const { return int(m_extendedHelp.size()); }
    // The text id of an entry, -1 outside the list.
    int extendedHelpText(int index) const { return index >= 0 && index < int(m_extendedHelp.size()) ? m_extendedHelp[size_t(index)] : -1; }
    void showExtendedHelp();

    // The pane's windows (null before create or for an index outside 0..13).
    SVGImage* paneImage(int pane) const;
    SVGTextBox* paneText(int pane) const;

private:
    void renderBackground();
    void deletePanes();
    int imageHeight(int pane) const;
    static int widthOf(UIWindow* window);
    void packed(int count, int spacing);
    void spread(bool doubleLine, int first, int spacing, int x);
    // Places a pane at (x, y) of the bar, its text beside its image and centred on the height h;
    // a pane that does not fit before the right margin is emptied first (its lines kept).
    void placePane(int pane, int x, int y, int h);
    void getSpacingAndLeftPos(bool doubleLine, int count, int& spacing, int& x) const;
    void showPanesAfterFirst(bool visible);
    // Gives every pane's text box the height of a bar of one or two lines, and the width of its
    // text.
    void fitTexts(bool doubleLine);
    void fitText(int pane);
    int textBoxHeight() const { return m_textsDoubleLine ? m_doubleLineBoxHeight : int(TEXT_BOX_HEIGHT); }

    SVGSurface m_background;
    SVGContainer* m_backgroundLayout = nullptr;
    int m_backgroundLayoutIndex;
    SVGImage* m_images[PANE_COUNT] = {};
    SVGTextBox* m_texts[PANE_COUNT] = {};
    std::vector<int> m_extendedHelp;
    int m_pane0Image = NO_IMAGE;
    int m_pane0Text = EMPTY_STRING;
    int m_imageLine[PANE_COUNT] = {};
    int m_textLine[PANE_COUNT] = {};
    bool m_rightPaneInUse = false;
    bool m_hasBackground = false;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_font = 0;
    int m_doubleLineBoxHeight = TEXT_BOX_HEIGHT;
    bool m_textsDoubleLine = false;
};

#endif
