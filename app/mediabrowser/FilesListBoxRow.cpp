/*
 * Draws one list row as two text boxes and ten icon images stacked on one place, of which
 * setIconVisible() shows at most one. setItemValues() may come before renderItems() has created
 * the widgets, so the row keeps its own copies of the texts and creates the boxes with them.
 * updatePlayStatus() turns the playing and playable flags into layouts and an active state. The
 * overridden setters pass the row's changes on to its children.
 */
#include "app/mediabrowser/FilesListBoxRow.h"

#include "svg_widgets_src/RectangleContainer.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/mediabrowser/fileslistboxrow", true);

const SVGWindow::WIDGET_STATE kStates[4] = {SVGWindow::ACTIVE_FOCUSED, SVGWindow::INACTIVE_FOCUSED, SVGWindow::ACTIVE_UNFOCUSED,
                                            SVGWindow::INACTIVE_UNFOCUSED};
}  // namespace

const int FilesListBoxRow::kIconImages[FilesListBoxRow::ICONS] = {76, 208, 81, 72, 200, 247, 268, 99, 160, 238};

FilesListBoxRow::FilesListBoxRow(UIFramework& framework, SVGContext& context, bool showNumber)
    : SVGListBoxRow(framework, context), m_name(framework, context), m_number(framework, context), m_showNumber(showNumber) {
    setItemsSvgName(ITEMS_LAYOUT);
}

FilesListBoxRow::~FilesListBoxRow() {}

void FilesListBoxRow::destroy() {
    // The row's window destroys its child windows (text boxes and icons) first; the icons go after.
    SVGListBoxRow::destroy();
    for (auto& icon : m_icons) icon.reset();
}

void FilesListBoxRow::setItemValues(const UString& name, int iconId, int fileNumber, bool playing, bool playable) {
    m_nameText = name;
    if (m_name.isCreated()) m_name.setText(name);
    if (m_showNumber) {
        // Number 0 leaves the text empty, which also clears the number of an entry drawn here
        // before. The longest int with its dot and terminator takes 13 bytes, so 16 are enough.
        char text[16] = "";
        if (fileNumber != 0) std::snprintf(text, sizeof text, "%d.", fileNumber);
        m_numberText = text;
        if (m_number.isCreated()) m_number.setText(m_numberText);
    }
    m_icon = iconId;
    // A hidden row only stores the icon id; setVisible(true) brings the images up to date.
    if (isVisible()) setIconVisible(true);
    m_playing = playing;
    m_playable = playable;
    updatePlayStatus();
}

void FilesListBoxRow::setPlaying(bool playing) {
    m_playing = playing;
    updatePlayStatus();
}

void FilesListBoxRow::setPlayable(bool playable) {
    m_playable = playable;
    updatePlayStatus();
}

void FilesListBoxRow::updatePlayStatus() {
    // Playing goes before unsupported: a playing row gets 267 and 268 whatever m_playable says,
    // and a row with neither flag gets 269 and 270.
    int focused = m_playing ? PLAYING_FOCUSED : m_playable ? PLAYABLE_FOCUSED : UNSUPPORTED_FOCUSED;
    int unfocused = m_playing ? PLAYING_UNFOCUSED : m_playable ? PLAYABLE_UNFOCUSED : UNSUPPORTED_UNFOCUSED;
    // Only the inactive layouts are replaced. They take effect because setActive() below makes a
    // playing or unsupported row inactive; a playable row that is not playing is active and keeps
    // its active layouts.
    setTextSVGName(INACTIVE_FOCUSED, focused);
    setTextSVGName(INACTIVE_UNFOCUSED, unfocused);
    resetCachedXML();
    setActive(m_playable && !m_playing);
    // The texts are drawn again in their new look, in the font of its text place.
    for (SVGTextBox* box : {&m_name, &m_number}) {
        if (!box->isCreated()) continue;
        box->findFont(true);
        box->setText(box == &m_name ? m_nameText : m_numberText);
    }
}

void FilesListBoxRow::setIconVisible(bool show) {
    // With m_icon at -1 no id matches, so every created image is hidden.
    for (int i = 0; i < ICONS; ++i)
        if (m_icons[i] && m_icons[i]->isCreated()) m_icons[i]->setVisible(show && kIconImages[i] == m_icon);
}

int FilesListBoxRow::shownIcon() const {
    for (int i = 0; i < ICONS; ++i)
        if (m_icons[i] && m_icons[i]->isCreated() && m_icons[i]->isVisible()) return kIconImages[i];
    return -1;
}

void FilesListBoxRow::renderItems() {
    SVGListBoxRow::renderItems();
    const RectangleDescription* text1 = itemRectangles().getRectangle(UString("text1"));
    const RectangleDescription* text2 = itemRectangles().getRectangle(UString("text2"));
    const RectangleDescription* text3 = itemRectangles().getRectangle(UString("text3"));
    struct Box {
        SVGTextBox& box;
        const RectangleDescription* place;
        const UString& text;
    } boxes[] = {{m_name, text1, m_nameText}, {m_number, m_showNumber ? text2 : nullptr, m_numberText}};
    // Without numbers the second box has no place here and is not created, which the isCreated()
    // checks in the other methods allow for.
    for (Box& b : boxes) {
        if (b.place == nullptr) continue;
        for (WIDGET_STATE s : kStates) b.box.setSVGName(s, getTextSVGName(s));
        if (!b.box.isCreated()) {
            // Calls the SVGWindow version directly, ahead of create(), so the box starts out with
            // the row's focus state.
            b.box.SVGWindow::setFocus(gotFocus());
            b.box.create(0, b.text, b.place->rect, 1, this);
            b.box.setActive(isActive());
        } else {
            // On a later render the box exists and is only moved. setWindowRect() is given the
            // place converted by onScreen(), while create() takes it as it is, with the row as
            // parent.
            b.box.setWindowRect(onScreen(b.place->rect));
        }
    }
    if (text3 == nullptr) return;
    // All ten images are made at the first render, so giving the row another entry only switches
    // their visibility.
    for (int i = 0; i < ICONS; ++i) {
        if (!m_icons[i]) {
            m_icons[i].reset(new SVGImage(m_framework, m_context));
            m_icons[i]->create(kIconImages[i], text3->rect, this);
        } else {
            m_icons[i]->setWindowRect(onScreen(text3->rect));
        }
    }
    // Comes last, so that images just created are also cut down to the one matching m_icon.
    setIconVisible(isVisible());
}

void FilesListBoxRow::setTextSVGName(WIDGET_STATE state, int index) {
    // An unchanged layout returns early, so the boxes' cached XML is dropped only on a real
    // change. renderItems() hands the boxes all four states itself.
    if (getTextSVGName(state) == index) return;
    SVGListBoxRow::setTextSVGName(state, index);
    m_name.setSVGName(state, index);
    m_number.setSVGName(state, index);
    m_name.resetCachedXML();
    m_number.resetCachedXML();
}

void FilesListBoxRow::setFocus(bool focus) {
    WIDGET_STATE before = getState();
    SVGListBoxRow::setFocus(focus);
    // The boxes follow only when the row's state really changed; setActive() keeps the same rule.
    if (getState() != before) {
        m_name.setFocus(focus);
        m_number.setFocus(focus);
    }
}

void FilesListBoxRow::setActive(bool active) {
    WIDGET_STATE before = getState();
    SVGListBoxRow::setActive(active);
    if (getState() != before) {
        m_name.setActive(active);
        m_number.setActive(active);
    }
}

bool FilesListBoxRow::setVisible(bool visible) {
    // No change counts as success and leaves the children alone.
    if (visible == isVisible()) return true;
    bool done = SVGListBoxRow::setVisible(visible);
    if (m_name.isCreated()) m_name.setVisible(visible);
    if (m_number.isCreated()) m_number.setVisible(visible);
    setIconVisible(visible);
    return done;
}
