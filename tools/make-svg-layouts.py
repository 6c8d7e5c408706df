#!/usr/bin/env python3
"""Writes the text SVG sources of the built-in menu layouts and the table of the ids code finds in
them, from one set of templates, so that every layout shares one look:

    make-svg-layouts.py [--folder svg_components/layouts] [--ids svg_components/layout-ids.txt]

The sources are committed; this script is the way to change the look of many of them at once (a
single source may also be edited by hand, and is then named in HAND_KEPT so that it stays). Every layout is authored at 1280 x 720 with "background"
as its first record. Families, chosen by name:
- widget states (*FA, *UFA, *FI, *UFI): one template per widget, the four states differing only in
  colour (FA highlighted, UFA plain, FI and UFI dimmed), with the same ids;
- sliced frames: a group "g<Row><Col>" starts with its mask "m<Row><Col>", then its decoration;
- text rectangles are sized for the registered UI fonts (26 for one line of body text);
- Menu* are menu frames, *MenuPosition* position layouts, *RowItems list row contents, Dialog*
  dialogs with "main_rectangle" second and nothing drawn before it.
Shapes only: the arrows, icons and glyphs that widgets show come from the UI resource table.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The palette.
PANEL = '#14233A'
FRAME = '#6F8FC4'
TITLE = '#22477A'
TEXT = '#F2F2F2'
DARK_TEXT = '#1A1A1A'
DIM_TEXT = '#8C96A8'
FOCUS = '#F0A830'
FOCUS_EDGE = '#FFD27A'
ROW = '#1E3352'
INACTIVE = '#3A4250'
INACTIVE_EDGE = '#5A6270'
TRACK = '#0E1828'
BAR = '#4FA3E0'
GENRE_ROW = '#2E6B55'   # guide events of the highlighted genre
HD_ROW = '#4E3C7E'      # guide events with an HD alternative

# Per widget state: fill, edge, text colour.
STATES = {
    'FA': (FOCUS, FOCUS_EDGE, DARK_TEXT),
    'UFA': (ROW, FRAME, TEXT),
    'FI': (INACTIVE, FOCUS_EDGE, DIM_TEXT),
    'UFI': (INACTIVE, INACTIVE_EDGE, DIM_TEXT),
}

# The text looks of the media browser's file rows (text boxes of the list row, as the
# listtextbox* ones): the playing file in the bar's blue, a file that cannot be played dimmed.
FILE_ROW_LOOKS = {
    'playingF.svg': (FOCUS, FOCUS_EDGE, DARK_TEXT),
    'playingUF.svg': (ROW, BAR, BAR),
    'unsupportedF.svg': (FOCUS, FOCUS_EDGE, '#6A5530'),
    'unsupportedUF.svg': (INACTIVE, INACTIVE_EDGE, DIM_TEXT),
}

FONT_LINE = 26   # one line of body text
CONTROL_LINE = 40  # the height of the widgets' row designs (buttons, selection and entry boxes)
LIST_ROW = 36  # the height of a list's rows (its row place), 40 apart
TITLE_LINE = 31  # titles


class Svg:
    """One text SVG source, written element by element in record order."""

    def __init__(self, comment):
        self.lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720">',
                      '  <!-- %s -->' % comment]
        self.depth = 1
        self.ids = []

    def _put(self, text):
        self.lines.append('  ' * self.depth + text)

    def rect(self, x, y, w, h, fill='none', stroke=None, sw=None, id=None, opacity=None):
        a = []
        if id:
            a.append('id="%s"' % id)
            self.ids.append(id)
        a.append('x="%d" y="%d" width="%d" height="%d"' % (x, y, w, h))
        if sw is not None:
            a.append('stroke-width="%d"' % sw)
        if opacity is not None:
            a.append('opacity="%s"' % opacity)
        if stroke:
            a.append('stroke="%s"' % stroke)
        if fill is not None:
            a.append('fill="%s"' % fill)
        self._put('<rect %s/>' % ' '.join(a))

    def named(self, id, x, y, w, h, text=TEXT, fill='none'):
        """A rectangle code finds by name: never drawn; stroke is its text colour, fill its background."""
        self.rect(x, y, w, h, fill=fill, stroke=text, sw=0, id=id)

    def line(self, x1, y1, x2, y2, stroke, sw=2):
        self._put('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke-width="%d" stroke="%s"/>' % (x1, y1, x2, y2, sw, stroke))

    def polygon(self, points, fill, stroke=None, sw=0):
        s = ' stroke="%s"' % stroke if stroke else ''
        self._put('<polygon stroke-width="%d"%s fill="%s" points="%s"/>' % (sw, s, fill, points))

    def polyline(self, points, stroke, sw=2):
        self._put('<polyline stroke-width="%d" stroke="%s" fill="none" points="%s"/>' % (sw, stroke, points))

    def group(self, id):
        self._put('<g id="%s">' % id)
        self.ids.append(id)
        self.depth += 1

    def end(self):
        self.depth -= 1
        self._put('</g>')

    def text(self):
        self.lines.append('</svg>')
        return '\n'.join(self.lines) + '\n'


# ---- slices -------------------------------------------------------------------------------------

def row_slices(s, x, y, w, h, fill, edge, cap=12, prefix='', inner_left=None, inner_right=None, middle=None, lean=False):
    """A three-slice row: left cap, stretched middle, right cap. The extra callables add named
    rectangles into a slice after its decoration."""
    r = x + w
    s.group(prefix + 'gRowL')
    s.rect(x, y, cap, h, id=prefix + 'mRowL', fill=None)
    if lean:
        s.rect(x, y, cap, h, fill=fill)
    else:
        s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d %d,%d' % (x + cap, y, x + 5, y, x, y + 5, x, y + h - 5, x + 5, y + h, x + cap, y + h), fill)
        s.polyline('%d,%d %d,%d %d,%d %d,%d %d,%d %d,%d' % (x + cap, y + 1, x + 5, y + 1, x + 1, y + 5, x + 1, y + h - 6, x + 5, y + h - 1, x + cap, y + h - 1), edge)
    if inner_left:
        inner_left(s)
    s.end()
    s.group(prefix + 'gRowR')
    s.rect(r - cap, y, cap, h, id=prefix + 'mRowR', fill=None)
    if lean:
        s.rect(r - cap, y, cap, h, fill=fill)
    else:
        s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d %d,%d' % (r - cap, y, r - 5, y, r, y + 5, r, y + h - 5, r - 5, y + h, r - cap, y + h), fill)
        s.polyline('%d,%d %d,%d %d,%d %d,%d %d,%d %d,%d' % (r - cap, y + 1, r - 5, y + 1, r - 1, y + 5, r - 1, y + h - 6, r - 5, y + h - 1, r - cap, y + h - 1), edge)
    if inner_right:
        inner_right(s)
    s.end()
    s.group(prefix + 'gRowM')
    s.rect(x + cap, y, w - 2 * cap, h, id=prefix + 'mRowM', fill=None)
    s.rect(x + cap, y, w - 2 * cap, h, fill=fill)
    if not lean:
        s.line(x + cap, y + 1, r - cap, y + 1, edge)
        s.line(x + cap, y + h - 1, r - cap, y + h - 1, edge)
    if middle:
        middle(s)
    s.end()


def nine_slices(s, x, y, w, h, fill, edge, corner=16, top_left=None, row_middle=None, row_right=None, row_left=None, lean=False):
    """A nine-slice frame: corners placed, edges stretched one way, the centre both ways."""
    r, b, c = x + w, y + h, corner
    s.group('gTopL')
    s.rect(x, y, c, c, id='mTopL', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (x, y + 6, x + 6, y, x + c, y, x + c, y + c, x, y + c), fill)
    if not lean:
        s.polyline('%d,%d %d,%d %d,%d' % (x + 1, y + c, x + 1, y + 6, x + 6, y + 1) + ' %d,%d' % (x + c, y + 1), edge)
    if top_left:
        top_left(s)
    s.end()
    s.group('gTopM')
    s.rect(x + c, y, w - 2 * c, c, id='mTopM', fill=None)
    s.rect(x + c, y, w - 2 * c, c, fill=fill)
    if not lean:
        s.line(x + c, y + 1, r - c, y + 1, edge)
    s.end()
    s.group('gTopR')
    s.rect(r - c, y, c, c, id='mTopR', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (r, y + 6, r - 6, y, r - c, y, r - c, y + c, r, y + c), fill)
    if not lean:
        s.polyline('%d,%d %d,%d %d,%d %d,%d' % (r - 1, y + c, r - 1, y + 6, r - 6, y + 1, r - c, y + 1), edge)
    s.end()
    s.group('gRowL')
    s.rect(x, y + c, c, h - 2 * c, id='mRowL', fill=None)
    s.rect(x, y + c, c, h - 2 * c, fill=fill)
    if not lean:
        s.line(x + 1, y + c, x + 1, b - c, edge)
    if row_left:
        row_left(s)
    s.end()
    s.group('gRowR')
    s.rect(r - c, y + c, c, h - 2 * c, id='mRowR', fill=None)
    s.rect(r - c, y + c, c, h - 2 * c, fill=fill)
    if not lean:
        s.line(r - 1, y + c, r - 1, b - c, edge)
    if row_right:
        row_right(s)
    s.end()
    s.group('gRowM')
    s.rect(x + c, y + c, w - 2 * c, h - 2 * c, id='mRowM', fill=None)
    s.rect(x + c, y + c, w - 2 * c, h - 2 * c, fill=fill)
    if row_middle:
        row_middle(s)
    s.end()
    s.group('gBotL')
    s.rect(x, b - c, c, c, id='mBotL', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (x, b - c, x + c, b - c, x + c, b, x + 6, b, x, b - 6), fill)
    if not lean:
        s.polyline('%d,%d %d,%d %d,%d %d,%d' % (x + 1, b - c, x + 1, b - 7, x + 6, b - 1, x + c, b - 1), edge)
    s.end()
    s.group('gBotM')
    s.rect(x + c, b - c, w - 2 * c, c, id='mBotM', fill=None)
    s.rect(x + c, b - c, w - 2 * c, c, fill=fill)
    if not lean:
        s.line(x + c, b - 1, r - c, b - 1, edge)
    s.end()
    s.group('gBotR')
    s.rect(r - c, b - c, c, c, id='mBotR', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (r - c, b - c, r, b - c, r, b - 6, r - 6, b, r - c, b), fill)
    if not lean:
        s.polyline('%d,%d %d,%d %d,%d %d,%d' % (r - 1, b - c, r - 1, b - 7, r - 6, b - 1, r - c, b - 1), edge)
    s.end()


def background(s):
    s.rect(0, 0, 1280, 720, id='background', sw=0)


# ---- widget templates ---------------------------------------------------------------------------
# Each returns (svg text, needed ids, optional ids). The widget sits at the top-left of the
# layout space, where a person previewing the source sees it beside the others of its family.

def button(name, state, icons=False, glyph=False, align_left=False, fill=None, h=CONTROL_LINE):
    state_fill, edge, text = STATES[state]
    fill = fill or state_fill
    s = Svg('%s: a three-slice row, state %s; "textPos" carries the text colours.' % (name, state))
    background(s)
    x, y, w = 40, 40, 320
    # The text line and the icons centred on the row's height.
    ty, iy = y + (h - FONT_LINE + 1) // 2, y + (h - 24) // 2
    right = (lambda s: s.named('iconR', x + w - 26, iy, 24, 24)) if icons else None

    # The "alignment" marker's group chooses the text's place: in the left cap middle-left (rows
    # and entry boxes), in the middle centred (buttons and choosers).
    def left(s):
        if icons:
            s.named('iconL', x + 2, iy, 24, 24)
        if align_left:
            s.named('alignment', x + 2, y + 2, 1, 1)

    def middle(s):
        s.named('textPos', x + 16 + (18 if icons else 0), ty, w - 32 - (36 if icons else 0), FONT_LINE, text)
        if not align_left:
            s.named('alignment', x + 16, ty, 1, 1)
        if glyph:
            s.named('glyph', x + w - 44, iy, 24, 24)
    row_slices(s, x, y, w, h, fill, edge, inner_left=left, inner_right=right, middle=middle)
    optional = ['alignment', 'glyph'] + (['iconL', 'iconR'] if not icons else [])
    return s, optional


def event_button(name, state):
    """A guide event button: the button, and the elapsed-time mark along its lower edge: the caps
    "gTimeL" and "gTimeR" and the band "gTimeM" stretched up to the current time. The buttons of
    the highlighted genre (G*) and of events with an HD alternative (HDA*) have their own fill when
    not focused, so that the viewer tells them from the others; focused, every button is the focus
    colour."""
    fill = None
    if state == 'UFA':
        fill = GENRE_ROW if name.startswith('G') else HD_ROW if name.startswith('HDA') else None
    s, optional = button(name, state, glyph=True, fill=fill)
    x, y, w, h, cap = 40, 40, 320, 40, 8
    for group, mask, left, width in (('gTimeL', 'mTimeL', x, cap), ('gTimeM', 'mTimeM', x + cap, w - 2 * cap), ('gTimeR', 'mTimeR', x + w - cap, cap)):
        s.group(group)
        s.rect(left, y + h - 8, width, 6, id=mask, fill=None)
        s.rect(left, y + h - 8, width, 6, fill=BAR)
        s.end()
    return s, optional


def text_box(name, state, scroll=True, colours=None):
    fill, edge, text = colours or STATES[state]
    if state == 'UFA' and colours is None:
        fill = PANEL
    s = Svg('%s: one line drawn with the row slices, several with all nine; state %s.' % (name, state))
    background(s)
    # The middle row is one line tall; "textPos" takes four fifths of it, a ratio kept when the box
    # stretches, so that a box of 32 pixels gets a text of 25 and the font of that height.
    x, y, w, c = 40, 40, 400, 16
    row = 40
    h = 2 * c + row

    def middle(s):
        s.named('textPos', x + c + 2, y + c + 4, w - 2 * c - 4 - (24 if scroll else 0), row * 4 // 5, text)

    def left(s):
        # Text reads from the left: the marker in the left column gives middle-left.
        s.named('alignment', x + 2, y + c, 1, 1)

    def right(s):
        if scroll:
            s.named('scrollPos', x + w - c - 20, y + c, 18, row)
    nine_slices(s, x, y, w, h, fill, edge, corner=c, row_middle=middle, row_right=right, row_left=left)
    return s, ['alignment', 'scrollPos']


def list_box(name, state):
    fill, edge, text = STATES[state]
    fill = PANEL if state in ('FA', 'UFA') else INACTIVE
    s = Svg('%s: a framed list; "rowPos" places the rows, "scrollPos" the scroll bar; state %s.' % (name, state))
    background(s)
    x, y, w, h, c = 40, 40, 600, 120, 16

    def middle(s):
        s.named('rowPos', x + c + 4, y + c + 2, w - 2 * c - 32, LIST_ROW, text)

    def right(s):
        s.named('scrollPos', x + w - c - 22, y + c, 18, h - 2 * c)
    # The row slices are one list row tall: the list repeats them for each row.
    nine_slices(s, x, y, w, 2 * c + 40, fill, edge, corner=c, row_middle=middle, row_right=right)
    return s, ['scrollPos']


def scroll_bar(name, state):
    fill, edge, _ = STATES[state]
    s = Svg('%s: the track (gTopM, gRowM, gBotM) and the bar (bar_g...), state %s.' % (name, state))
    background(s)
    x, y, w, h = 40, 40, 18, 300
    for prefix, colour, yy, hh in (('', TRACK, y, h), ('bar_', fill, y + 40, 120)):
        s.group(prefix + 'gTopM')
        s.rect(x, yy, w, 8, id=prefix + 'mTopM', fill=None)
        s.polygon('%d,%d %d,%d %d,%d %d,%d' % (x, yy + 8, x + 5, yy, x + w - 5, yy, x + w, yy + 8), colour)
        s.end()
        s.group(prefix + 'gRowM')
        s.rect(x, yy + 8, w, hh - 16, id=prefix + 'mRowM', fill=None)
        s.rect(x, yy + 8, w, hh - 16, fill=colour)
        if prefix:
            s.line(x + 1, yy + 8, x + 1, yy + hh - 8, edge)
        s.end()
        s.group(prefix + 'gBotM')
        s.rect(x, yy + hh - 8, w, 8, id=prefix + 'mBotM', fill=None)
        s.polygon('%d,%d %d,%d %d,%d %d,%d' % (x, yy + hh - 8, x + w, yy + hh - 8, x + w - 5, yy + hh, x + 5, yy + hh), colour)
        s.end()
    return s, []


def progress_bar(name):
    s = Svg('%s: the frame as a three-slice row and the bar (bar_g...) stretched to the value.' % name)
    background(s)
    x, y, w, h = 40, 40, 400, 20
    row_slices(s, x, y, w, h, TRACK, FRAME, cap=8)
    row_slices(s, x, y, w, h, BAR, FOCUS_EDGE, cap=8, prefix='bar_')
    return s, []


def disk_space_bar(name):
    s = Svg('%s: the disk space bar; the bands take the colours of their named rectangles.' % name)
    background(s)
    x, y, w, h = 40, 40, 400, 20
    s.rect(x, y, w, h, fill=TRACK, stroke=FRAME, sw=2)
    s.group('gDiskSpaceBar')
    s.named('reminder', x, y, 100, h, FRAME, '#4F8F4F')
    s.named('reminderHighlight', x, y, 100, h, FOCUS_EDGE, '#7FCF7F')
    s.named('recording', x + 100, y, 100, h, FRAME, '#C04040')
    s.named('recordingHighlight', x + 100, y, 100, h, FOCUS_EDGE, '#F07070')
    s.end()
    return s, []


def slide_bar(name, state):
    fill, edge, _ = STATES[state]
    s = Svg('%s: the track as a three-slice row and the knob "gSlider" with its mask; state %s.' % (name, state))
    background(s)
    x, y, w, h = 40, 40, 300, 24
    row_slices(s, x, y + 8, w, 8, TRACK, edge, cap=6)
    s.group('gSlider')
    s.rect(x, y, 16, h, id='mSlider', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (x, y, x + 16, y, x + 16, y + h - 8, x + 8, y + h, x, y + h - 8), fill, edge, 2)
    s.end()
    return s, []


def video_preview(name):
    s = Svg('%s: the live video frame; the name, number and scrambled icon sit in the bottom row.' % name)
    background(s)
    x, y, w, h, c = 40, 40, 400, 280, 16
    b = y + h
    s.group('gBotL')
    s.rect(x, b - 40, c, 40, id='mBotL', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (x, b - 40, x + c, b - 40, x + c, b, x + 6, b, x, b - 6), PANEL)
    s.end()
    s.group('gBotR')
    s.rect(x + w - c, b - 40, c, 40, id='mBotR', fill=None)
    s.polygon('%d,%d %d,%d %d,%d %d,%d %d,%d' % (x + w - c, b - 40, x + w, b - 40, x + w, b - 6, x + w - 6, b, x + w - c, b), PANEL)
    s.end()
    s.group('gBotM')
    s.rect(x + c, b - 40, w - 2 * c, 40, id='mBotM', fill=None)
    s.rect(x + c, b - 40, w - 2 * c, 40, fill=PANEL)
    s.line(x + c, b - 40, x + w - c, b - 40, FRAME)
    # A box of FONT_LINE lays out no line: the number and name boxes hold a whole line of the font.
    s.named('serviceNo', x + c, b - 36, 90, FONT_LINE + 6)
    s.named('serviceName', x + c + 100, b - 36, w - 2 * c - 140, FONT_LINE + 6)
    s.named('encryptedIcon', x + w - c - 30, b - 32, 24, 24)
    s.end()
    s.group('gRowL')
    s.rect(x, y, c, h - 40, id='mRowL', fill=None)
    s.rect(x, y, c, h - 40, fill=PANEL)
    s.end()
    s.group('gRowR')
    s.rect(x + w - c, y, c, h - 40, id='mRowR', fill=None)
    s.rect(x + w - c, y, c, h - 40, fill=PANEL)
    s.end()
    s.group('gRowM')
    s.rect(x + c, y, w - 2 * c, h - 40, id='mRowM', fill=None)
    s.rect(x + c, y + 2, w - 2 * c, h - 44, fill='none', stroke=FRAME, sw=2)
    s.named('videoPos', x + c + 4, y + 6, w - 2 * c - 8, h - 52)
    s.end()
    return s, []


def help_bar_background(name):
    s = Svg('%s: the frame behind the key legend of banners.' % name)
    background(s)
    nine_slices(s, 40, 40, 800, 60, PANEL, FRAME, corner=12)
    return s, []


def row_items(name, ids):
    s = Svg('%s: the contents of one list row, stretched with the row through "mRowM".' % name)
    background(s)
    x, y, w, h = 40, 40, 600, 36
    s.group('rowItems')
    s.rect(x, y, w, h, id='mRowM', fill=None)
    cx = x + 8
    texts = [i for i in ids if not i.startswith('icon')]
    icons = [i for i in ids if i.startswith('icon')]
    tw = (w - 16 - 30 * len(icons)) // max(1, len(texts))
    # A row's texts are drawn by text boxes whose "textPos" takes four fifths of the box: the box
    # takes the row's height but for a pixel's margin at top and bottom, so that its text place
    # holds the body font (a 26-pixel box would give a 20-pixel place, below every UI font).
    for t in texts:
        s.named(t, cx, y + 2, tw - 8, h - 4)
        cx += tw
    for i in icons:
        s.named(i, cx, y + 6, 24, 24)
        cx += 30
    s.end()
    return s, []


def menu_frame(name, size_target=None):
    s = Svg('%s: a menu: the title row (title_g...) and the nine-slice body; "itemPos" is the first item.' % name)
    background(s)
    x, y, w = 64, 61, 400
    th = 44
    # Menus keep to fills: layout 0 has a fixed size, and all menu frames look alike.
    row_slices(s, x, y, w, th, TITLE, FRAME, cap=12, prefix='title_', lean=True,
               middle=lambda s: s.named('textPos', x + 16, y + 8, w - 32, TITLE_LINE - 3))
    by = y + th + 4
    c = 16

    def top_left(s):
        s.named('itemPos', x + 12, by + 12, w - 24, 40, text=None)
    nine_slices(s, x, by, w, 2 * c + 44, PANEL, FRAME, corner=c, top_left=top_left, lean=True)
    return s, []


def menu_position(name, x, y, w, h):
    s = Svg("%s: the menu's place on the screen: the frame of reference and the rectangle the menu fills." % name)
    background(s)
    s.named('menuPos', x, y, w, h, text=None)
    return s, []


# ---- dialogs ------------------------------------------------------------------------------------

def dialog(name, ids, lacking, paired=False, titled=True):
    full = (paired or 'helpBar' in ids or 'synopsis' in name or any(re.search('(List|list)(Box)?$', i) for i in ids)
            or len(ids) > 14 or name in FULL_SCREEN)
    banner = not full and re.search('Banner|Status|Volume|SignalLost|Subtitle|AutoMessage|PIP|Icon', name)
    if full:
        mx, my, mw, mh = 0, 0, 1280, 720
    elif name in FRAMES:
        mx, my, mw, mh = FRAMES[name]
    elif banner:
        mx, my, mw, mh = 80, 500, 1120, 180
    else:
        mx, my, mw, mh = 240, 130, 800, 460
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    inset = 16 if full else 0
    px, py, pw, ph = mx + inset, my + inset, mw - 2 * inset, mh - 2 * inset
    s.rect(px + 2, py + 2, pw - 4, ph - 4, fill=PANEL, stroke=FRAME, sw=4, opacity='0.9' if banner else None)
    if titled:
        s.rect(px + 12, py + 12, pw - 24, 48, fill=TITLE)
        s.line(px + 12, py + 64, px + pw - 12, py + 64, FRAME)
    rest = [i for i in ids if i not in ('background', 'main_rectangle')]
    placed = set()

    def put(i, x, y, w, h, colour=TEXT):
        if i in rest and i not in placed:
            s.named(i, x, y, w, h, colour)
            placed.add(i)
    put('dialogTitle', px + 24, py + 20, pw - 360 if 'clockTextBox' in rest else pw - 48, TITLE_LINE)
    put('clockTextBox', px + pw - 320, py + 20, 296, FONT_LINE + 6)
    bottom = py + ph - 12
    if 'helpBar' in rest:
        s.rect(px + 12, bottom - 56, pw - 24, 52, fill=ROW)
        put('helpBar', px + 24, bottom - 50, pw - 48, 40)
        bottom -= 60
    right = px + pw - 12
    if 'videoPreviewWindow' in rest:
        put('videoPreviewWindow', right - 420, py + 80, 400, 280)
        right -= 430
    top = py + 76 if titled else py + 24
    lists = [i for i in rest if i not in placed and re.search('(List|list)(Box)?$|^list$|^listBox$', i)]
    if lists:
        lw = (right - (px + 24)) // len(lists)
        # Lists leave room for the rows below them; lists alone fill the frame.
        alone = all(i in placed or i in lists for i in rest)
        lh = bottom - top - 8 if alone else max(120, (bottom - top) * 3 // 5)
        for n, i in enumerate(lists):
            s.rect(px + 20 + n * lw, top - 4, lw - 8, lh + 8, fill=TRACK, stroke=FRAME, sw=2)
            put(i, px + 24 + n * lw, top, lw - 16, lh)
        top += lh + 12
    # A text area: four lines of running text below the rows above it; rows below it start after it.
    for i in [i for i in rest if i not in placed and i in TEXT_AREAS]:
        area_h = min(TEXT_AREA_HEIGHTS.get(i, 4 * 40), bottom - top - 12)
        put(i, px + 24, top, right - px - 48, area_h)
        top += area_h + 12
    others = [i for i in rest if i not in placed]
    if not others:
        return s, sorted(set(ids) | {'background', 'main_rectangle'}), lacking
    # Settings rows: a label ("...Label", "...Text") and its control ("...Button", "...Selection",
    # ...) of the same stem share a row, the label left; every other id has a row of its own.
    partner = {}
    for i in others:
        stem = LABEL.sub('', i)
        if stem == i:
            continue
        control = next((o for o in others if o != i and o not in partner and CONTROL.search(o) and CONTROL.sub('', o) == stem), None)
        if control and i not in partner:
            partner[i] = control
            partner[control] = None
    for label, control in PAIRS.get(name, {}).items():
        if label in others and control in others:
            partner[label] = control
            partner[control] = None
    # A key's icon and the text that tells what the key does share a row, the icon first.
    for icon, label in ICON_PAIRS.get(name, {}).items():
        if icon in others and label in others:
            partner[icon] = label
            partner[label] = None
    rows = []
    for i in others:
        if i in partner and partner[i] is None:
            continue
        rows.append((i, partner.get(i)))
    # A control is as tall as the widgets' row designs: their frames keep their height (only the
    # middle slice stretches, and only across), so a shorter control would lose its bottom edge.
    # A label is one line of text, centred on its control. Rows of text alone stay one line high.
    controls = any(second or is_control(first, name) for first, second in rows)
    row_h = CONTROL_LINE + 8 if controls else 40
    usable = max(row_h, bottom - top)
    per_column = max(1, usable // row_h)
    # Rows that fit one column at one line of text each stay in one column, closer together.
    if len(rows) <= usable // 40:
        per_column = max(per_column, len(rows))
    columns = (len(rows) + per_column - 1) // per_column
    cw = (right - (px + 24)) // max(1, columns)
    rh = min(row_h, usable // min(per_column, len(rows)))
    h = min(CONTROL_LINE, rh - 4) if controls else min(FONT_LINE + 6, rh - 4)
    lh = min(FONT_LINE + 6, h)

    def control(i, x, y, width):
        ch = control_height(i, h)
        cy = y + (h - ch) // 2
        if has_plate(i, name):
            s.rect(x - 2, cy - 2, width + 4, ch + 4, fill=ROW)
        s.named(i, x, cy, width, ch)

    def label(i, x, y, width):
        s.named(i, x, y + (h - lh) // 2, width, lh)

    for n, (first, second) in enumerate(rows):
        col, r = divmod(n, per_column)
        x = px + 24 + col * cw
        y = top + r * rh
        width = cw - 24
        if second and first in ICON_PAIRS.get(name, {}):
            s.named(first, x, y + (h - KEY_ICON[1]) // 2, KEY_ICON[0], KEY_ICON[1], text=None)
            label(second, x + KEY_ICON[0] + 12, y, width - KEY_ICON[0] - 12)
        elif second:
            split = width * 2 // 5
            label(first, x, y, split - 8)
            control(second, x + split, y, width - split)
        elif is_control(first, name):
            control(first, x, y, width)
        else:
            label(first, x, y, width)
    return s, sorted(set(ids) | {'background', 'main_rectangle'}), lacking


def tv_banner(name, synopsis):
    """The channel banner (111) along the bottom of the picture, and its synopsis pane (110) just
    above it: number, name and clock in the title bar; the present and following events with their
    times, the present one's progress and the marks of the service and event."""
    s = Svg('%s: a banner; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    if synopsis:
        mx, my, mw, mh = 80, 300, 1120, 192
    else:
        mx, my, mw, mh = 80, 500, 1120, 180
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    s.rect(mx + 2, my + 2, mw - 4, mh - 4, fill=PANEL, stroke=FRAME, sw=4, opacity='0.9')
    s.rect(mx + 12, my + 12, mw - 24, 48, fill=TITLE)
    s.line(mx + 12, my + 64, mx + mw - 12, my + 64, FRAME)
    if synopsis:
        s.named('dialogTitle', mx + 24, my + 20, mw - 300, TITLE_LINE)
        s.named('eventTime', mx + mw - 264, my + 20, 240, TITLE_LINE)
        s.named('synopsisText', mx + 24, my + 76, mw - 48, mh - 88)
        return s
    s.named('channelNumber', mx + 24, my + 20, 90, TITLE_LINE)
    s.named('channelName', mx + 124, my + 20, 640, TITLE_LINE)
    s.named('currentTime', mx + mw - 224, my + 20, 200, TITLE_LINE)
    # Event rows are as tall as the title's: a framed one-line box needs that room for its text.
    for row, stem in ((0, 'now'), (1, 'next')):
        y = my + 76 + row * 46
        s.named(stem + 'Time', mx + 24, y, 180, TITLE_LINE)
        s.named(stem + 'Name', mx + 214, y, 600, TITLE_LINE)
    s.rect(mx + 828, my + 81, 224, 24, fill=TRACK, stroke=FRAME, sw=2)
    s.named('progressBar', mx + 830, my + 83, 220, 20)
    for n, icon in enumerate(('iconScrambled', 'iconSubtitles', 'iconAD')):
        s.named(icon, mx + 830 + n * 76, my + 122, 64, 32, text=None)
    return s



def banner_frame(name, mx, my, mw, mh):
    """A banner's window along the bottom of the picture: its panel and title band."""
    s = Svg('%s: a banner; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    s.rect(mx + 2, my + 2, mw - 4, mh - 4, fill=PANEL, stroke=FRAME, sw=4, opacity='0.9')
    s.rect(mx + 12, my + 12, mw - 24, 48, fill=TITLE)
    s.line(mx + 12, my + 64, mx + mw - 12, my + 64, FRAME)
    return s


def banner_rows(s, mx, my, mw, times, duration_width):
    """A playback banner's clock in the title band, the second line with the speed icon and
    factor, and the third: the played time, the progress bar and the length (`times` names
    them)."""
    played, progress, duration = times
    s.named('currentTime', mx + mw - 224, my + 20, 200, TITLE_LINE)
    s.named('eventName', mx + 24, my + 76, 820, TITLE_LINE)
    s.named('speedIcon', mx + mw - 224, my + 76, 32, 32, text=None)
    s.named('speedFactor', mx + mw - 184, my + 76, 160, TITLE_LINE)
    y = my + 122
    s.named(played, mx + 24, y, 170, TITLE_LINE)
    s.rect(mx + 202, y + 5, 604, 24, fill=TRACK, stroke=FRAME, sw=2)
    s.named(progress, mx + 204, y + 7, 600, 20)
    s.named(duration, mx + 818, y, duration_width, TITLE_LINE)


def playback_banner(name, timeshift):
    """The playback banner (92) and the time-shift banner (108) along the bottom of the picture:
    the title ("Now playing...", "Timeshifting..."), the channel and the clock in the title bar;
    the event with the trick-play icon and factor; the played time, the progress and the length
    (the time-shift banner also the buffer's length)."""
    mx, my, mw, mh = 80, 500, 1120, 180
    s = banner_frame(name, mx, my, mw, mh)
    s.named('dialogTitle', mx + 24, my + 20, 300, TITLE_LINE)
    s.named('channelName', mx + 334, my + 20, 540, TITLE_LINE)
    banner_rows(s, mx, my, mw, ('playedText', 'progressBar', 'durationText'), 130)
    y = my + 122
    if timeshift:
        s.named('recordDurationText', mx + 958, y, 138, TITLE_LINE)
    return s


def film_banner(name):
    """The film banner (255) along the bottom of the picture: the film's name and the clock in the
    title bar; the second line (a server's description) with the speed icon and factor; the
    position, the progress and the duration; the help bar of the keys (two lines) along the foot."""
    mx, my, mw, mh = 80, 430, 1120, 262
    s = banner_frame(name, mx, my, mw, mh)
    s.named('channelName', mx + 24, my + 20, 840, TITLE_LINE)
    banner_rows(s, mx, my, mw, ('recordingLeft', 'recordingProgressBar', 'recordingDuration'), 170)
    s.rect(mx + 12, my + 172, mw - 24, 78, fill=ROW)
    s.named('helpBar', mx + 20, my + 180, mw - 40, 62)
    return s


def file_playback_position(name):
    """The play-from-offset dialog (93) of the film player: the title over the target time, "/" and
    the film's duration in one row, and the help bar (OK, Cancel) at its foot."""
    mx, my, mw, mh = 340, 220, 600, 250
    s = pop_up(name, mx, my, mw, mh)
    y = my + 96
    s.named('targetTime', mx + 50, y, 220, CONTROL_LINE)
    s.named('separatorLabel', mx + 270, y + 4, 60, TITLE_LINE)
    s.named('totalTime', mx + 330, y, 220, CONTROL_LINE)
    s.rect(mx + 12, my + mh - 78, mw - 24, 66, fill=ROW)
    s.named('helpBar', mx + 20, my + mh - 70, mw - 40, 50)
    return s


def jpeg_display(name):
    """The picture viewer (257): a window over the whole screen that leaves the picture plane
    behind it in view; the number box at the top right with the shuffle and loop icons under it,
    the busy animation in the middle and the help bar along the foot."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', 0, 0, 1280, 720, text=None)
    s.named('infoNumberBox', 1060, 39, 130, 60)
    s.named('shuffleIcon', 1070, 95, 50, 30)
    s.named('loopIcon', 1130, 95, 50, 30)
    s.named('animationIcon', 615, 335, 80, 20)
    s.named('helpBar', 88, 583, 1100, 85)
    return s


def status_icon(name, x, y, w, h):
    """A status icon of the picture viewer (258, 260, 261): a small framed panel that its image is
    centred in."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', x, y, w, h, text=None)
    s.rect(x + 1, y + 1, w - 2, h - 2, fill=PANEL, stroke=FRAME, sw=2, opacity='0.9')
    return s


def listing(s, synopsis, title_x, name_x, marks, columns, column_step):
    """The window the recordings library and the timers list share, under its title and clock:
    with the synopsis its title and three lines; the column titles, the name's from `title_x`; the
    rows (a row button, the `marks` before the name, each a name and its x, the name from `name_x`,
    start and length, then the `columns` of icons, each column a tuple of the icons drawn there,
    `column_step` apart) beside the scroll bar; the disk space bar between its "0%", "50%" and
    "100%" marks with the usage text; the help bar's two lines at the bottom."""
    top = 90
    if synopsis:
        s.rect(36, top - 2, 1208, 150, fill=ROW)
        s.named('synopsisTitle', 44, top + 2, 1190, TITLE_LINE)
        s.named('synopsisText', 44, top + 40, 1190, 104)
        top += 156
    s.named('titleNameText', title_x, top, 740 - title_x, TITLE_LINE)
    s.named('titleStartText', 760, top, 200, TITLE_LINE)
    s.named('titleLengthText', 960, top, 100, TITLE_LINE)
    top += 38
    rows = 5 if synopsis else 9
    s.rect(36, top - 4, 1208, rows * 40 + 8, fill=TRACK, stroke=FRAME, sw=2)
    s.named('list', 40, top, 1170, rows * 40, text=None)
    s.named('row', 40, top, 1170, LIST_ROW, text=None)
    for icon, x in marks:
        s.named(icon, x, top + 2, 32, 32, text=None)
    s.named('nameText', name_x, top, 752 - name_x, LIST_ROW)
    s.named('timeText', 756, top, 300, LIST_ROW)
    for n, icons in enumerate(columns):
        for icon in icons:
            s.named(icon, 1064 + n * column_step, top + 2, 32, 32, text=None)
    s.named('scrollbar', 1216, top, 20, rows * 40, text=None)
    y = top + rows * 40 + 12
    s.named('diskBarGraph', 40, y, 1180, 20, text=None)
    s.named('moreReservedIcon', 1224, y - 6, 32, 32, text=None)
    s.named('progress_percent_0', 40, y + 24, 100, TITLE_LINE)
    s.named('progress_percent_50', 580, y + 24, 100, TITLE_LINE)
    s.named('progress_percent_100', 1120, y + 24, 100, TITLE_LINE)
    s.named('diskUsageText', 40, y + 60, 1180, TITLE_LINE)
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)


def play_list(name, synopsis):
    """The recordings library (271, 272) over the whole screen: title and clock; with the synopsis
    the selected recording's title and three lines; the column titles; the rows (a row button, the
    recording and new marks, name, start and length, the tagged, lock, playback and series marks)
    beside the scroll bar; the disk space bar between its "0%", "50%" and "100%" marks with the
    usage text; the help bar's two lines at the bottom."""
    s = Svg('%s: the recordings library; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    listing(s, synopsis, 120, 116, (('recordingIcon', 46), ('newIcon', 82)),
            (('taggedIcon',), ('lockedIcon',), ('playbackIcon',), ('seriesIcon',)), 36)
    return s


def timers_list(name, synopsis):
    """The timers list (279, 280) over the whole screen, drawn as the recordings library: title and
    clock; with the synopsis the selected timer's channel, name and description; the column titles;
    the rows (a row button, the recording mark, name, start and length, the repeat, lock and
    playback marks) beside the scroll bar; the disk space bar with its marks and usage text; the
    help bar at the bottom. The profile's own marks (partly recorded, recommended, series) share
    the columns of the lock and the repeat."""
    s = Svg('%s: the timers list; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    listing(s, synopsis, 84, 82, (('recordingIcon', 46), ('partiallyRecordingIcon', 46)),
            (('repeatIcon', 'seriesIcon'), ('lockedIcon', 'recommendationIcon'), ('playbackIcon',)), 40)
    return s


def record_list_edit(name):
    """The timer editor (97) over the whole screen: title and clock; one row per field of the
    timer, its label on the left and its value on the right (the choosers and entries on a plate),
    the repeat and protection marks beside their rows; the help bar at the bottom."""
    s = Svg('%s: the timer editor; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    rows = (('nameLabel', 'name'), ('channelLabel', 'channel'), ('recordTypeLabel', 'recordType'), ('startDateLabel', 'startDate'),
            ('startTimeLabel', 'startTime'), ('endTimeLabel', 'endTime'), ('durationLabel', 'duration'), ('repeatLabel', 'repeat'),
            ('playbackAllowedLabel', 'playbackAllowed'), ('editAllowedLabel', 'editAllowed'))
    settings_rows(s, rows, 80, 96, 320, 640, {'channel', 'recordType', 'startDate', 'startTime', 'endTime', 'duration', 'repeat',
                                              'playbackAllowed', 'editAllowed'}, step=52)
    for n, icon in ((7, 'repeatIcon'), (8, 'playbackAllowedIcon'), (9, 'editAllowedIcon')):
        s.named(icon, 1090, 96 + n * 52 + 4, 32, 32, text=None)
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)
    return s


def dvr_configuration(name):
    """The recording settings (281) over the whole screen: title and clock; the guard times, the
    time-shift's length and the record type, then three headed groups (auto discard, the watershed,
    one-touch recording), each row its label on the left and its chooser or time entry (framed by
    their own designs: a row the dialog hides, the unplayed one, leaves no empty plate); the help
    bar at the bottom."""
    s = Svg('%s: the recording settings; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    rows = ('startEarly', 'endLate', 'maxTimeShift', 'recordType', 'discardTitle', 'discardType', 'discardUnplayed', 'watershedTitle',
            'watershedFrom', 'watershedTo', 'hdrecordingTitle', 'hdRecording')
    y = 92
    for row in rows:
        if row.endswith('Title'):
            s.named(row, 80, y + 6, 1100, TITLE_LINE)
            s.line(80, y + 40, 1200, y + 40, FRAME, sw=1)
        else:
            s.named(row + 'Label', 100, y + 7, 400, FONT_LINE + 6)
            s.named(row + 'Button', 520, y + 2, 660, CONTROL_LINE)
        y += 44
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)
    return s


def pop_up(name, mx, my, mw, mh):
    """A small dialog over the screen: its window, panel, title band and title."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    s.rect(mx + 2, my + 2, mw - 4, mh - 4, fill=PANEL, stroke=FRAME, sw=4)
    s.rect(mx + 12, my + 12, mw - 24, 48, fill=TITLE)
    s.line(mx + 12, my + 64, mx + mw - 12, my + 64, FRAME)
    s.named('dialogTitle', mx + 24, my + 20, mw - 48, TITLE_LINE)
    return s


def play_options(name):
    """The play options (274): the title over five buttons, one under the other."""
    mx, my, mw, mh = 420, 170, 440, 350
    s = pop_up(name, mx, my, mw, mh)
    for n, button in enumerate(('playFromStartButton', 'resumeButton', 'playFromOffsetButton', 'manageBookmarksButton', 'archiveButton')):
        s.named(button, mx + 40, my + 80 + n * 52, mw - 80, CONTROL_LINE)
    return s


def offset_playback(name):
    """The offset playback (86): the title, the minutes' label and entry, OK and Cancel."""
    mx, my, mw, mh = 390, 230, 500, 220
    s = pop_up(name, mx, my, mw, mh)
    s.named('label', mx + 30, my + 90, 250, CONTROL_LINE)
    s.named('entryBox', mx + 290, my + 90, 170, CONTROL_LINE)
    s.named('okButton', mx + 50, my + 155, 180, CONTROL_LINE)
    s.named('cancelButton', mx + 270, my + 155, 180, CONTROL_LINE)
    return s


def bookmark_selection(name):
    """The chapter options (64): the title over four buttons, one under the other, in the order
    the focus moves through them."""
    mx, my, mw, mh = 420, 190, 440, 300
    s = pop_up(name, mx, my, mw, mh)
    for n, button in enumerate(('createChapterButton', 'skipNextButton', 'skipCurrentButton', 'skipPreviousButton')):
        s.named(button, mx + 40, my + 80 + n * 52, mw - 80, CONTROL_LINE)
    return s


def play_list_edit(name):
    """The recording's details (95) over the whole screen: title and clock; one row per detail, its
    label on the left and its value on the right; the two protections with their marks beside
    them; the help bar at the bottom."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    rows = (('nameLabel', 'name'), ('channelLabel', 'channel'), ('startDateLabel', 'startDate'), ('startTimeLabel', 'startTime'),
            ('endTimeLabel', 'endTime'), ('durationLabel', 'duration'), ('sizeOnDiskLabel', 'sizeOnDisk'), ('playedLabel', 'played'),
            ('lockLabel', 'lock'), ('editLabel', 'edit'))
    for n, (label, value) in enumerate(rows):
        y = 100 + n * 50
        s.named(label, 80, y + 4, 320, FONT_LINE + 6)
        if value in ('channel', 'lock', 'edit'):
            s.rect(418, y - 2, 664, CONTROL_LINE + 4, fill=ROW)
            s.named(value, 420, y, 660, CONTROL_LINE)
        else:
            s.named(value, 420, y + 4, 660, FONT_LINE + 6)
    s.named('lockIcon', 1100, 100 + 8 * 50 + 4, 32, 32, text=None)
    s.named('editIcon', 1100, 100 + 9 * 50 + 4, 32, 32, text=None)
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)
    return s


def settings_rows(s, rows, x, y, label_w, value_w, controls, step=50):
    """Rows of a label and its value widget, one under the other; controls are drawn on a plate."""
    for n, (label, value) in enumerate(rows):
        top = y + n * step
        s.named(label, x, top + 4, label_w, FONT_LINE + 6)
        if value in controls:
            s.rect(x + label_w + 18, top - 2, value_w + 4, CONTROL_LINE + 4, fill=ROW)
            s.named(value, x + label_w + 20, top, value_w, CONTROL_LINE)
        else:
            s.named(value, x + label_w + 20, top + 4, value_w, FONT_LINE + 6)


def archive_management(name):
    """The archive management (55) over the whole screen: title and clock; the seven rows of the
    titles on the left, the archive's recordings on the right with the total length under them;
    the help bar at the bottom."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    rows = (('recordingsLabel', 'recordingsEdit'), ('mainTitleLabel', 'mainTitleEditBox'), ('textLabel', 'archiveEventNameEditBox'),
            ('durationLabel', 'durationEditBox'), ('recordingTitleLabel', 'recordingTitleEditBox'), ('diplayLabel', 'diplayEditBox'),
            ('recordingDurationLabel', 'recordingDurationEditBox'))
    settings_rows(s, rows, 48, 100, 230, 390, {r[1] for r in rows})
    s.rect(736, 96, 500, 408, fill=TRACK, stroke=FRAME, sw=2)
    s.named('archiveListBox', 740, 100, 492, 400)
    s.named('totalDurationLabel', 740, 520, 240, FONT_LINE + 6)
    s.named('totalDuration', 990, 520, 240, FONT_LINE + 6)
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)
    return s


def archive_edit_timing(name):
    """The span editor (57): the recording's name, date and length, then the start, the stop and
    the span's length."""
    mx, my, mw, mh = 190, 160, 900, 400
    s = pop_up(name, mx, my, mw, mh)
    rows = (('nameText', 'nameButton'), ('recordedOnText', 'recordedOnButton'), ('recordingLengthText', 'recordingLengthButton'),
            ('archiveStartText', 'archiveStartButton'), ('archiveStopText', 'archiveStopButton'), ('archiveLengthText', 'archiveLengthButton'))
    settings_rows(s, rows, mx + 30, my + 84, 300, 500, {'archiveStartButton', 'archiveStopButton', 'archiveLengthButton'})
    return s


def archive_edit_title(name):
    """The title components editor (58): three rows of a label and its Include/Omit selector."""
    mx, my, mw, mh = 290, 210, 700, 250
    s = pop_up(name, mx, my, mw, mh)
    rows = (('nameText', 'nameButton'), ('startText', 'startButton'), ('durationText', 'durationButton'))
    settings_rows(s, rows, mx + 30, my + 84, 250, 360, {r[1] for r in rows})
    return s


def archive_player(name):
    """The archive player's title screens (59): the whole screen, the three captions one under
    the other in its middle."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', 0, 0, 1280, 720, text=None)
    s.rect(0, 0, 1280, 720, fill=PANEL)
    s.named('caption1', 140, 250, 1000, TITLE_LINE + 8)
    s.named('caption2', 140, 320, 1000, TITLE_LINE)
    s.named('caption3', 140, 370, 1000, TITLE_LINE)
    return s


def full_screen_frame(s):
    """The window of a full-screen dialog: its panel, the title band and the title's place."""
    s.named('main_rectangle', 0, 0, 1280, 720, text=None)
    s.rect(18, 18, 1244, 684, fill=PANEL, stroke=FRAME, sw=4)
    s.rect(28, 28, 1224, 48, fill=TITLE)
    s.line(28, 80, 1252, 80, FRAME)
    s.named('dialogTitle', 40, 36, 1200, TITLE_LINE)


def channel_list(name):
    """The channel list editor (195) and its detail panel (121): the five function buttons in a row
    under the title, the list below them and, along the bottom above the help bar, the panel with
    the highlighted service, the clock and the service's present event."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    if name == 'DialogChannelList.svg':
        full_screen_frame(s)
        for n, button in enumerate(('selectButton', 'deleteButton', 'editNameButton', 'lockButton', 'favouritesButton')):
            s.named(button, 40 + n * 242, 90, 232, 40)
        s.rect(36, 140, 1208, 304, fill=TRACK, stroke=FRAME, sw=2)
        s.named('channelListBox', 40, 144, 1200, 296)
        s.rect(28, 636, 1224, 52, fill=ROW)
        s.named('helpBar', 40, 642, 1200, 40)
        return s
    # The panel lies over the editor's lower part, between its list and its help bar.
    mx, my, mw, mh = 28, 450, 1224, 182
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    s.rect(mx + 2, my + 2, mw - 4, mh - 4, fill=PANEL, stroke=FRAME, sw=2)
    s.rect(mx + 8, my + 8, mw - 16, 40, fill=TITLE)
    s.named('channelName', mx + 16, my + 12, 900, TITLE_LINE)
    s.named('currentTime', mx + mw - 136, my + 12, 120, TITLE_LINE)
    s.named('programName', mx + 16, my + 54, 880, TITLE_LINE)
    s.named('timeInfo', mx + mw - 216, my + 54, 200, TITLE_LINE)
    # Two lines of at most 620 pixels each fit inside the description's frame.
    s.named('programDetail', mx + 12, my + 88, 700, 90)
    return s


def auto_search(name):
    """The automatic search (62): the found list under the title, the search message, the progress
    bar between its "0%" and "100%" marks, the wait text with the animation before it, and the
    help bar along the bottom."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.rect(36, 88, 1208, 368, fill=TRACK, stroke=FRAME, sw=2)
    s.named('foundList', 40, 92, 1200, 360)
    s.named('channelSearchedLabel', 40, 466, 1200, 32)
    s.named('progress_percent_0', 40, 508, 110, 32)
    # The bar is as high as its design (progressbar.svg, 20), centred on the row of its marks.
    s.rect(158, 512, 964, 24, fill=ROW)
    s.named('progressBar', 160, 514, 960, 20)
    s.named('progress_percent_100', 1130, 508, 110, 32)
    s.named('animationIcon', 40, 554, 32, 32, text=None)
    s.named('waitLabel', 84, 554, 1156, 32)
    s.rect(28, 636, 1224, 52, fill=ROW)
    s.named('helpBar', 40, 642, 1200, 40)
    return s


def help_buttons(name):
    """The channel list editor's key legend (120): a title, eleven icons each with its text in two
    columns, and a help bar along the bottom."""
    s = Svg('%s: a dialog; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    mx, my, mw, mh = 140, 16, 1000, 688
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    s.rect(mx + 2, my + 2, mw - 4, mh - 4, fill=PANEL, stroke=FRAME, sw=4)
    s.rect(mx + 12, my + 12, mw - 24, 48, fill=TITLE)
    s.line(mx + 12, my + 64, mx + mw - 12, my + 64, FRAME)
    s.named('dialogTitle', mx + 24, my + 20, mw - 48, TITLE_LINE)
    # Text boxes of several lines are framed: 32 pixels of frame and 27 for each line of text. The
    # function buttons' sentences take two lines, the page keys four, the other keys one.
    left = (('Select', 2), ('Lock', 2), ('Fav', 2), ('Delete', 2), ('Edit', 2))
    right = (('PageUp', 4), ('PageDown', 4), ('Yellow', 1), ('Green', 1), ('Function', 1), ('OK', 1))
    for column, rows in ((0, left), (1, right)):
        x = mx + 24 + column * 480
        y = my + 76
        for stem, lines in rows:
            height = TITLE_LINE + 5 if lines == 1 else 32 + 27 * lines
            s.named('icon' + stem, x, y + (height - 26) // 2, 40, 26, text=None)
            s.named('text' + stem, x + 56, y, 400, height)
            y += height + 6
    s.rect(mx + 12, my + mh - 68, mw - 24, 52, fill=ROW)
    s.named('helpBar', mx + 24, my + mh - 62, mw - 48, 40)
    return s


def hd_alternatives(name):
    """The HD alternatives list (76) and the recommendations (277): the programme's title and synopsis on top, the "Channel" and
    "Start" headings over a list of full-width rows (the first row holds the name, time and mark
    places the other rows repeat), its scroll bar on the right and the key legend at the bottom."""
    s = Svg('%s: a full-screen list; "row" is the first row of "list", the places inside it repeat in every row.' % name)
    background(s)
    full_screen_frame(s)
    s.named('synopsisTitle', 40, 92, 1200, TITLE_LINE)
    s.named('synopsisText', 40, 128, 1200, 96)
    s.named('titleNameText', 40, 236, 560, TITLE_LINE)
    s.named('titleStartText', 620, 236, 400, TITLE_LINE)
    s.rect(36, 272, 1204, 328, fill=TRACK, stroke=FRAME, sw=2)
    s.named('list', 40, 276, 1160, 320, text=None)
    s.named('row', 40, 276, 1160, 40, text=None)
    s.named('nameText', 52, 280, 556, 32)
    s.named('timeText', 620, 280, 400, 32)
    s.named('seriesIcon', 1040, 280, 40, 32, text=None)
    s.named('recordIcon', 1100, 280, 40, 32, text=None)
    s.named('scrollbar', 1208, 276, 24, 320, text=None)
    s.rect(28, 636, 1224, 52, fill=ROW)
    s.named('helpBar', 40, 642, 1200, 40)
    # The HD alternatives' source stays as it was committed; the recommendations take this shape.
    return s if name == 'DialogRecommendations.svg' else None


def related_content(name, synopsis):
    """The trailer bookings (192, 193) over the whole screen: title and clock; with the synopsis
    the selected item's name and promotional text; the column titles; the rows (a row button, the
    name, the first broadcast's start and length, the series and booking marks) beside the scroll
    bar; the help bar at the bottom."""
    s = Svg('%s: the trailer bookings; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    full_screen_frame(s)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    top = 90
    if synopsis:
        s.rect(36, top - 2, 1208, 150, fill=ROW)
        s.named('synopsisTitle', 44, top + 2, 1190, TITLE_LINE)
        s.named('synopsisText', 44, top + 40, 1190, 104)
        top += 156
    s.named('titleNameText', 84, top, 656, TITLE_LINE)
    s.named('titleStartText', 760, top, 200, TITLE_LINE)
    s.named('titleLengthText', 960, top, 100, TITLE_LINE)
    top += 38
    rows = 7 if synopsis else 11
    s.rect(36, top - 4, 1208, rows * 40 + 8, fill=TRACK, stroke=FRAME, sw=2)
    s.named('list', 40, top, 1170, rows * 40, text=None)
    s.named('row', 40, top, 1170, LIST_ROW, text=None)
    s.named('nameText', 82, top, 670, LIST_ROW)
    s.named('timeText', 756, top, 300, LIST_ROW)
    s.named('seriesIcon', 1100, top + 2, 32, 32, text=None)
    s.named('bookingIcon', 1150, top + 2, 32, 32, text=None)
    s.named('scrollbar', 1216, top, 20, rows * 40, text=None)
    s.rect(28, 628, 1224, 68, fill=ROW)
    s.named('helpBar', 40, 630, 1200, 64)
    return s


def guide_dialog(name, synopsis, what='the programme guide', guide=True):
    """The programme guide (70, 71) over the whole screen: title and clock; the date and the times
    of the window's left edge, middle and right edge above the grid; with the synopsis the focused
    event's title, times and three lines of text above them; the channel list and the timeline grid
    side by side in "EPGListBox" (the list takes its first 251 pixels); the help bar below. The
    conflict dialog (66, 67) is laid out the same, without the guide's logo and its "no channels"
    text."""
    s = Svg('%s: %s; "main_rectangle" is its window, the other named rectangles place its widgets.' % (name, what))
    background(s)
    mx, my, mw, mh = 0, 0, 1280, 720
    s.named('main_rectangle', mx, my, mw, mh, text=None)
    px, py, pw, ph = 16, 16, 1248, 688
    s.rect(px + 2, py + 2, pw - 4, ph - 4, fill=PANEL, stroke=FRAME, sw=4)
    s.rect(px + 12, py + 12, pw - 24, 48, fill=TITLE)
    s.line(px + 12, py + 64, px + pw - 12, py + 64, FRAME)
    s.named('dialogTitle', px + 24, py + 20, 560, TITLE_LINE)
    if guide:
        s.named('zeriLogo', px + 600, py + 18, 120, 36, text=None)
    # The clock's box holds a whole line of the UI font (a box of FONT_LINE lays out no line).
    s.named('clockTextBox', px + pw - 320, py + 20, 296, FONT_LINE + 6)
    top = py + 76
    if synopsis:
        s.rect(px + 20, top - 4, pw - 40, 148, fill=ROW)
        s.named('eventTitle', px + 28, top, 800, FONT_LINE + 6)
        s.named('eventTime', px + pw - 260, top, 232, FONT_LINE + 6)
        s.named('eventText', px + 28, top + 40, pw - 56, 98)
        top += 156
    grid_left, grid_right = px + 20, px + pw - 20
    s.named('date', grid_left, top, 240, FONT_LINE + 6)
    s.named('timeL', grid_left + 250, top, 90, FONT_LINE + 6)
    s.named('timeM', grid_left + 250, top, 90, FONT_LINE + 6)
    s.named('timeR', grid_right - 90, top, 90, FONT_LINE + 6)
    top += 40
    bottom = py + ph - 12 - 76
    s.rect(px + 12, py + ph - 12 - 72, pw - 24, 68, fill=ROW)
    s.named('helpBar', px + 24, py + ph - 12 - 68, pw - 48, 64)
    s.rect(grid_left - 2, top - 2, grid_right - grid_left + 4, bottom - top - 4, fill=TRACK, stroke=FRAME, sw=2)
    s.named('EPGListBox', grid_left, top, grid_right - grid_left, bottom - top - 8)
    if guide:
        s.named('noChannelsMatchFilterText', grid_left + 24, top + 24, grid_right - grid_left - 48, FONT_LINE + 6)
    return s


def search_results(name, synopsis):
    """The guide search's results (100, 101) over the whole screen: title and clock; the search
    label, the criteria and the searching animation on one line; with the details the selected
    match's title, times and three lines of its description; the list of matches; the total below
    it and the help bar at the bottom."""
    s = Svg('%s: the guide search results; "main_rectangle" is its window, the other named rectangles place its widgets.' % name)
    background(s)
    s.named('main_rectangle', 0, 0, 1280, 720, text=None)
    s.rect(18, 18, 1244, 684, fill=PANEL, stroke=FRAME, sw=4)
    s.rect(28, 28, 1224, 48, fill=TITLE)
    s.line(28, 80, 1252, 80, FRAME)
    s.named('dialogTitle', 40, 36, 700, TITLE_LINE)
    s.named('clockTextBox', 940, 36, 296, FONT_LINE + 6)
    s.named('searchLabel', 40, 92, 120, FONT_LINE + 6)
    s.named('searchCriteriaText', 164, 92, 1000, FONT_LINE + 6)
    s.named('animationIcon', 1196, 88, 40, 40, text=None)
    top = 136
    if synopsis:
        s.rect(36, top - 4, 1208, 148, fill=ROW)
        s.named('eventTitleText', 44, top, 860, FONT_LINE + 6)
        s.named('eventTimeText', 1000, top, 236, FONT_LINE + 6)
        s.named('eventInfoText', 44, top + 40, 1192, 98)
        top += 156
    bottom = 590
    s.rect(36, top, 1208, bottom - top, fill=TRACK, stroke=FRAME, sw=2)
    s.named('searchResultListBox', 40, top + 4, 1200, bottom - top - 8)
    s.named('totalResultText', 40, bottom + 6, 700, FONT_LINE + 6)
    s.rect(28, 636, 1224, 52, fill=ROW)
    s.named('helpBar', 40, 642, 1200, 40)
    return s


LABEL = re.compile(r'(Label|Text)$')
# Dialogs of a frame of their own:
# - the event information, above the channel banner: its title and four lines of text;
# - the subtitle choice, a banner along the bottom: its title and three of its buttons;
# - the channel number entry and the PIN entry, small in the middle: a title and one line of digits;
# - the status icon (mute, recording, the play speeds): a small box in the top right corner.
ONE_LINE_PANEL = (440, 290, 400, 140)
FRAMES = {'DialogEventInformation.svg': (160, 140, 960, 260),
          'DialogSubtitle.svg': (80, 452, 1120, 228), 'DialogGoToService.svg': ONE_LINE_PANEL, 'DialogPassword.svg': ONE_LINE_PANEL,
          'DialogStatus.svg': (1152, 48, 80, 64),
          # The message over the picture while it cannot be watched: one line in a band of its own.
          'DialogSignalLost.svg': (240, 590, 800, 72)}
# Ids of text areas of several lines (the extended help's page of text).
TEXT_AREAS = {'instructionText', 'informationText', 'messageText', 'eventDescription', 'menuText'}
# Text areas taller than the four lines of the others.
TEXT_AREA_HEIGHTS = {'informationText': 14 * 24, 'menuText': 18 * 32}
CONTROL = re.compile(r'(SelButton|Button|SelectionBox|Selection|Sel|EditBox|EntryBox|Entry|SlideBar|Bar)$')
# Controls whose names read like labels or end otherwise: the PIN change's two entry boxes, the
# privacy settings' two choice buttons, and the place of the options list's first button (the
# others stand under it, one control height and a gap apart).
CONTROL_IDS = {'passwordText', 'confirmText', 'cookiesButtonEnable', 'cookiesButtonDisable', 'bgTextbox'}
# Controls of one layout only: the name entry of the rename dialogs (other dialogs' descriptions
# name an "entryBox" that they never fill) and the manual search's range warning (a button).
LAYOUT_CONTROL_IDS = {'DialogEditName.svg': {'entryBox'}, 'DialogArchiveManagementEditName.svg': {'entryBox'},
                      'DialogManualSearch.svg': {'rangeWarningText'}}
# Controls that a dialog may leave out or hide (the configuration's movie-database row when it is
# not offered; the filters' favourites row without favourites in the guide; the PIN entries while
# the result shows), and the options list's place, whose other rows have none: no plate is drawn
# behind them, which would stand there alone.
NO_PLATE = {'tmdbButton', 'filterFavouritesSelButton', 'passwordText', 'confirmText', 'bgTextbox'}
# The same per layout: the pop-up list's chapter buttons, which only one of its dialogs makes, and
# the manual search's range warning, shown only while a number out of range stands.
LAYOUT_NO_PLATE = {'DialogPopUpSelection.svg': {'createChapterButton', 'skipCurrentButton', 'skipNextButton', 'skipPreviousButton'},
                   'DialogManualSearch.svg': {'rangeWarningText'}}


def is_control(i, layout=None):
    return bool(CONTROL.search(i)) or i in CONTROL_IDS or i in LAYOUT_CONTROL_IDS.get(layout, ())


def has_plate(i, layout):
    return i not in NO_PLATE and i not in LAYOUT_NO_PLATE.get(layout, ())


# Controls drawn lower than a row: a slide bar (its knob, slidebar*.svg), the manual search's
# signal bar and the progress bars (progressbar.svg), centred on their row.
BAR_HEIGHTS = {'SlideBar': 24, 'signalStrength': 20, 'progressBar': 20}


def control_height(i, row):
    for key, height in BAR_HEIGHTS.items():
        if i.endswith(key):
            return min(height, row)
    return row


# Key icons and the texts beside them, per layout: the installation steps' legend ("<>" to
# choose, "OK" to continue). The key images are KEY_ICON (width, height).
INSTALLATION_STEP_KEYS = {'chooseIcon': 'chooseLabel', 'selectIcon': 'selectLabel'}
ICON_PAIRS = {'DialogInstallationTVType.svg': INSTALLATION_STEP_KEYS, 'DialogInstallationHdmiResolution.svg': INSTALLATION_STEP_KEYS}
KEY_ICON = (36, 26)

# Label and control pairs whose names the stem rule does not pair, per layout.
PAIRS = {'DialogManualSearch.svg': {'channelSearchedLabel': 'channelSearchedNumber', 'signalQualityLabel': 'signalQuality',
                                    'signalStrengthLabel': 'signalStrength'},
         'DialogTerrestrialCableScanStatistics.svg': {'channelsScannedLabel': 'channelsScanned', 'tvServicesLabel': 'tvServices',
                                                      'radioServicesLabel': 'radioServices', 'totalServicesLabel': 'totalServices'}}

FULL_SCREEN = {'DialogEPG.svg', 'DialogMediaBrowser.svg', 'DialogJpegDisplay.svg', 'DialogScreenSaver.svg',
               'DialogConfiguration.svg', 'DialogChannelList.svg', 'DialogArchiveManagement.svg', 'DialogGenericTestMenu.svg'}

# Ids that the dialogs of the other subsystems find by name in their layouts.
NOT_IDS = set('''zero one two three four five six seven eight nine program_up program_down volume_up volume_down
mheg_epg user_0 user_1 fforward subtitle aux dvr_app encrypted booked scheduled gre cancel mark browser radio
aus esp gbr swe tur back blue down exit epg green info left menu mute pause play playlist power previous
record red rewind right select stop timers yellow text'''.split())

# Ids a dialog's code names as absent from its layout: the base then makes no widget for them.
LACKING = {195: ['clockTextBox', 'videoPreviewWindow']}
# Dialogs whose code shows no title: no title bar is drawn (it would stand empty), and the rows
# start at the top of the frame.
UNTITLED = {104}

# Taken from the dialogs' own descriptions: every quoted id of a paragraph that names the layout
# (and of the rest of a dialog's description); NOT_IDS drops the key names and texts among them.
DIALOG_IDS = {
    73: 'instructionText',
    74: 'instructionText',
    53: 'back dialogTitle down exit listBox menu power previous select',
    # The settings rows in focus order, so that the rows stand on the screen as the focus moves.
    54: 'dialogTitle audioDescriptionText audioDescriptionSelection availableLanguagesText availableLanguagesSelection preferredLanguagesText preferredLanguagesSelection relativeVolumeText relativeVolumeSlideBar relativeVolumeValueText back down exit left menu previous program_down program_up right',
    55: 'archiveEventNameEditBox archiveListBox diplayEditBox diplayLabel durationEditBox durationLabel mainTitleEditBox mainTitleLabel recordingDurationEditBox recordingDurationLabel recordingTitleEditBox recordingTitleLabel recordingsEdit recordingsLabel text1 text2 textLabel totalDuration totalDurationLabel',
    56: 'archiveEventNameEditBox archiveListBox back dialogTitle diplayEditBox diplayLabel down durationEditBox durationLabel entryBox exit left mainTitleEditBox mainTitleLabel menu nine power previous recordingDurationEditBox recordingDurationLabel recordingTitleEditBox recordingTitleLabel recordingsEdit recordingsLabel right select text1 text2 textLabel totalDuration totalDurationLabel zero',
    57: 'archiveLengthButton archiveLengthText archiveStartButton archiveStartText archiveStopButton archiveStopText dialogTitle durationButton durationText nameButton nameText recordedOnButton recordedOnText recordingLengthButton recordingLengthText startButton startText',
    58: 'archiveLengthButton archiveLengthText archiveStartButton archiveStartText archiveStopButton archiveStopText dialogTitle durationButton durationText nameButton nameText recordedOnButton recordedOnText recordingLengthButton recordingLengthText startButton startText',
    59: 'caption1 caption2 caption3 playlist power',
    # The audio and subtitle choices are options lists: their buttons stand from "bgTextbox" down,
    # under the title bar.
    60: 'bgTextbox',
    105: 'bgTextbox',
    61: '',
    64: 'createChapterButton dialogTitle listBox skipCurrentButton skipNextButton skipPreviousButton',
    65: 'back blue dialogTitle down exit filterTvRadioLabel filterTvRadioSelButton filterFreeCasLabel filterFreeCasSelButton filterLetterLabel filterLetterSelButton filterFavouritesLabel filterFavouritesSelButton left menu nine one power previous program_down program_up red right select two user_0 user_1 zero',
    66: 'date eventText eventTime eventTitle timeL timeM timeR',
    67: 'date eventText eventTime eventTitle timeL timeM timeR',
    68: 'back dialogTitle down entryBox exit left menu nine power previous right select zero',
    70: 'aux back blue date down epg eventText eventTime eventTitle exit fforward green info left menu nine noChannelsMatchFilterText play playlist power previous program_down program_up record red rewind right select subtitle text timeL timeM timeR timers yellow zeriLogo zero',
    71: 'aux back blue date down epg eventText eventTime eventTitle exit fforward green info left menu nine noChannelsMatchFilterText play playlist power previous program_down program_up record red rewind right select subtitle text timeL timeM timeR timers yellow zeriLogo zero',
    # The guide's channel filter: the channel list's filter rows, in focus order (the guide's own
    # names in the paragraph that names it are not this dialog's).
    72: 'dialogTitle filterTvRadioLabel filterTvRadioSelButton filterFreeCasLabel filterFreeCasSelButton filterLetterLabel filterLetterSelButton filterFavouritesLabel filterFavouritesSelButton',
    75: 'dialogTitle eventDescription',
    76: 'back blue down list menu nameText previous program_down program_up record recordIcon row scrollbar select seriesIcon synopsisText synopsisTitle timeText titleNameText titleStartText',
    # The channel number entry shows its title and the digits typed.
    78: 'dialogTitle serviceNumber',
    79: 'dialogTitle durationText eventNameText recordingItemButton recordingItemList recordingMessage recordingServiceName',
    82: 'dialogTitle welcomeLabel TVTypeSel chooseIcon chooseLabel selectIcon selectLabel',
    84: 'foundList ',
    85: 'channelSearchedLabel channelSearchedNumber signalQualityLabel signalQuality signalStrengthLabel signalStrength rangeWarningText helpBar back epg exit menu nine playlist power previous program_down program_up select timers zero',
    86: 'archiveButton cancelButton dialogTitle entryBox label manageBookmarksButton okButton playFromOffsetButton playFromStartButton resumeButton',
    87: 'bgTextbox',
    88: 'dialogTitle menuLockText menuLockButton guidanceText guidanceButton parentalRatingText parentalRatingButton setPinText setPinButton back down exit info left menu mute power previous right select',
    # The two entries in the order they are typed: the new PIN, then its confirmation.
    90: 'passwordLabel passwordText confirmLabel confirmText warningText back exit info menu mute nine power previous zero',
    92: 'channelName currentTime dialogTitle durationText eventName helpBar playedText progressBar recordDurationText speedFactor speedIcon',
    93: 'blue dialogTitle exit helpBar left menu nine right select separatorLabel stop targetTime totalTime yellow zero',
    94: 'channelName currentTime dialogTitle durationText eventName helpBar playedText progressBar recordDurationText speedFactor speedIcon',
    95: 'channel channelLabel duration durationLabel edit editIcon editLabel endTime endTimeLabel lock lockIcon lockLabel name nameLabel played playedLabel sizeOnDisk sizeOnDiskLabel startDate startDateLabel startTime startTimeLabel',
    96: 'aus createChapterButton dialogTitle down esp exit gbr listBox menu power select skipCurrentButton skipNextButton skipPreviousButton swe',
    97: 'background channel channelLabel clockTextBox dialogTitle duration durationLabel editAllowed editAllowedIcon editAllowedLabel endTime endTimeLabel helpBar main_rectangle name nameLabel playbackAllowed playbackAllowedIcon playbackAllowedLabel recordType recordTypeLabel repeat repeatIcon repeatLabel startDate startDateLabel startTime startTimeLabel',
    # The search rows in focus order, with the clock and the help bar of a full-screen menu.
    99: 'dialogTitle clockTextBox helpBar searchLabel searchSelectionBox channelLabel channelSelectionBox fromLabel fromSelectionBox untilLabel untilSelectionBox searchByLabel searchBySelectionBox matchOnLabel matchOnEntryBox startSearchButton down exit left menu nine power right select zero',
    100: 'animationIcon down eventInfoText eventTimeText eventTitleText iconRecord program_down program_up searchCriteriaText searchLabel searchResultListBox text1 text2 text3 totalResultText',
    101: 'animationIcon back down eventInfoText eventTimeText eventTitleText exit iconRecord info menu power previous program_down program_up record red searchCriteriaText searchLabel searchResultListBox select text1 text2 text3 totalResultText',
    106: 'dialogTitle message1Text message2Text countryOptionText countryOptionButton primaryRegionOptionText primaryRegionOptionButton secondaryRegionOptionText secondaryRegionOptionButton tertiaryRegionOptionText tertiaryRegionOptionButton okButton down exit left menu power right select',
    # A full-screen dialog (title, clock, help bar) with its counts in rows: each label, then its value.
    107: 'dialogTitle clockTextBox helpBar channelsScannedLabel channelsScanned tvServicesLabel tvServices radioServicesLabel radioServices totalServicesLabel totalServices dvr_app epg exit menu playlist power previous select timers',
    108: 'channelName currentTime dialogTitle durationText eventName helpBar playedText progressBar recordDurationText speedFactor speedIcon',
    113: 'autoScanButton autoScanText back dialogTitle down exit left menu mute power previous right scanForUpgradeButton scanForUpgradeText select usbUpgradeButton usbUpgradeText',
    114: 'back dialogTitle exit menu messageText mute power previous progressBar progressText volume_down volume_up',
    # The hidden configuration's information lines and the factory test menu's rows.
    117: 'dialogTitle informationText',
    119: 'dialogTitle menuText',
    120: 'channelName currentTime dialogTitle exit helpBar iconDelete iconEdit iconFav iconFunction iconGreen iconLock iconOK iconPageDown iconPageUp iconSelect iconYellow info menu programDetail programName textDelete textEdit textFav textFunction textGreen textLock textOK textPageDown textPageUp textSelect textYellow timeInfo',
    121: 'channelName currentTime dialogTitle exit helpBar iconDelete iconEdit iconFav iconFunction iconGreen iconLock iconOK iconPageDown iconPageUp iconSelect iconYellow info menu programDetail programName textDelete textEdit textFav textFunction textGreen textLock textOK textPageDown textPageUp textSelect textYellow timeInfo',
    192: 'bookingIcon nameText row seriesIcon timeText',
    193: 'bookingIcon nameText row seriesIcon timeText',
    195: 'back blue channelListBox clockTextBox deleteButton dialogTitle down editNameButton epg exit favouritesButton green helpBar info left lockButton menu mute playlist power previous program_down program_up right select selectButton timers videoPreviewWindow volume_down volume_up yellow',
    196: 'clockTextBox helpBar videoPreviewWindow channelListOptionText channelListOptionButton scanEncryptedServiceText scanEncryptedServiceButton outputSettingsText outputSettingsButton receiverUpgradeText receiverUpgradeButton parentalControlText parentalControlButton lowPowerText lowPowerButton autoStandbyText autoStandbyButton aboutText aboutButton adText adButton cookieText cookieButton tmdbText tmdbButton back down epg exit info left menu mheg_epg mute playlist power previous radio right select text timers volume_down volume_up',
    197: 'dialogTitle tvTypeText tvTypeButton tvOutText tvOutButton ac3Text ac3Button spdifDelayText spdifDelayEntry digitalAudioText digitalAudioButton hdmiResolutionText hdmiResolutionButton back down exit info left menu mute nine power previous right select zero',
    198: 'dialogTitle clockTextBox helpBar informationText cookiesButtonLabel cookiesButtonEnable cookiesButtonDisable nextButton',
    250: 'cancelText deleteIcon deleteText dialogTitle down entryBox exit keyIcon left menu message power red right select serviceNumber stop',
    251: 'play select volume_down volume_up',
    252: 'volume_down volume_up',
    254: 'albumNameText artistNameText browser cancel currentDirText down epg exit fileNameText fileTitleText filesListBox freeSpace freeSpaceText gre jpegBox left loopIcon mediaIcon menu mheg_epg movie_jpeg_box movie_name_box movie_overview_box movie_overview_text movie_rating_box movie_rating_text playStatusIcon playingTimeText playlist power previous program_down program_up right shuffleIcon timers totalSpace totalSpaceText tur warningText',
    255: 'channelName currentTime dialogTitle eventName helpBar recordingDuration recordingLeft recordingProgressBar speedFactor speedIcon',
    256: 'menu progressBgTextbox progressFileNameText progressHelpText progressMenuIcon progressTitleText progressbar',
    257: 'animationIcon cancel down epg exit green helpBar info infoNumberBox left loopIcon mark menu mheg_epg mute pause play playlist power program_down program_up red right select shuffleIcon stop timers volume_down volume_up',
    258: 'animationIcon cancel down epg exit green helpBar info infoNumberBox left loopIcon mark menu mheg_epg mute pause play playlist power program_down program_up red right select shuffleIcon stop timers volume_down volume_up',
    259: 'cancelText deleteIcon deleteText dialogTitle down entryBox exit keyIcon left menu message power red right select serviceNumber stop',
    260: 'animationIcon cancel down epg exit green helpBar info infoNumberBox left loopIcon mark menu mheg_epg mute pause play playlist power program_down program_up red right select shuffleIcon stop timers volume_down volume_up',
    261: 'animationIcon cancel down epg exit green helpBar info infoNumberBox left loopIcon mark menu mheg_epg mute pause play playlist power program_down program_up red right select shuffleIcon stop timers volume_down volume_up',
    263: '',
    264: '',
    271: 'lockedIcon nameText newIcon playbackIcon recordingIcon row seriesIcon taggedIcon timeText',
    272: 'lockedIcon nameText newIcon playbackIcon recordingIcon row seriesIcon taggedIcon timeText',
    274: 'archiveButton cancelButton dialogTitle entryBox label manageBookmarksButton okButton playFromOffsetButton playFromStartButton resumeButton',
    275: 'info record scrollbar select',
    276: 'info record scrollbar select',
    277: 'blue down exit list menu nameText record recordIcon row scheduled scrollbar select seriesIcon synopsisText synopsisTitle timeText titleNameText titleStartText',
    279: 'lockedIcon nameText partiallyRecordingIcon playbackIcon recommendationIcon recordingIcon repeatIcon row seriesIcon timeText',
    280: 'lockedIcon nameText partiallyRecordingIcon playbackIcon recommendationIcon recordingIcon repeatIcon row seriesIcon timeText',
    281: 'discardTitle discardTypeButton discardTypeLabel discardUnplayedButton discardUnplayedLabel endLateButton endLateLabel hdRecordingButton hdRecordingLabel hdrecordingTitle maxTimeShiftButton maxTimeShiftLabel recordTypeButton recordTypeLabel startEarlyButton startEarlyLabel watershedFromButton watershedFromLabel watershedTitle watershedToButton watershedToLabel',
    283: 'dialogTitle welcomeLabel hdmiResolutionSel chooseIcon chooseLabel selectIcon selectLabel',
}


# Row contents: the named rectangles the list rows of the other subsystems find.
ROW_ITEMS = {
    'BasicListRowItems.svg': ['text'],
    'ArchiveManagementListRowItems.svg': ['text1', 'text2'],
    'ChannelNameAndFavsListRowItems.svg': ['text', 'iconFav1', 'iconFav2', 'iconFav3', 'iconFav4', 'iconFav5', 'iconTagged', 'iconEncrypted'],
    'ChannelNameAndLockListRowItems.svg': ['text', 'iconLock', 'iconRecord', 'iconTagged', 'iconEncrypted'],
    'LanguageListRowItems.svg': ['text'],
    'SearchResultsListRowItems.svg': ['text1', 'text2', 'text3', 'iconRecord'],
    'FilesListRowItems.svg': ['text1', 'text2', 'text3'],
}

NAMES = set()

STATE_SUFFIX = re.compile(r'^(.*?)(UFA|UFI|FA|FI|UF|F)\.svg$')


def state_of(name):
    m = STATE_SUFFIX.match(name)
    if not m:
        return None, 'UFA'
    suffix = m.group(2)
    return m.group(1), {'F': 'FA', 'UF': 'UFA'}.get(suffix, suffix)


# Layouts drawn by hand, kept as they are, with the ids code may ask for and does without.
HAND_KEPT = {
    'DialogMediaBrowser.svg': ['dialogTitle'],
    'JpegBox.svg': ['alignment', 'animationIcon', 'scrollPos'],
    'DialogEditFileName.svg': [],
    'DialogMBNavigating.svg': [],
    'DialogHiddenConfiguration.svg': [],
    'DialogFileCopy.svg': [],
    'DialogInstantRecord.svg': [],
    'DialogPortalWarning.svg': [],
    # The half-screen list of the recording profile's alternatives, on the right half.
    'DialogAlternatives.svg': ['dialogTitle'],
    'DialogAlternatives_synopsis.svg': ['dialogTitle'],
}


# The picture viewer's status icons: the pause icon at the top left, shuffle and loop at the top
# right under the number box (the viewer's "shuffleIcon" and "loopIcon").
STATUS_ICONS = {'DialogPlayStatus.svg': (90, 39, 80, 60), 'DialogShuffleStatus.svg': (1070, 95, 50, 30),
                'DialogLoopStatus.svg': (1130, 95, 50, 30)}


def make(index, name):
    """The source of one layout: (Svg, optional ids, lacking ids); None for the source kept."""
    stem, state = state_of(name)
    lower = name.lower()
    if name in HAND_KEPT:
        return None, HAND_KEPT[name], []
    if name in ROW_ITEMS:
        s, opt = row_items(name, ROW_ITEMS[name])
        return s, opt, []
    if name in ('DialogTVBanner.svg', 'DialogTVBannerNoSynopsis.svg'):
        return tv_banner(name, name == 'DialogTVBanner.svg'), [], []
    if name in ('DialogChannelList.svg', 'DialogChannelDetailInfo.svg'):
        return channel_list(name), [], LACKING.get(index, [])
    if name == 'DialogHelpButtons.svg':
        return help_buttons(name), [], []
    if name in ('DialogPlaybackBanner.svg', 'DialogTimeshiftBanner.svg'):
        return playback_banner(name, name == 'DialogTimeshiftBanner.svg'), [], []
    if name == 'DialogFilePlaybackBanner.svg':
        return film_banner(name), ['dialogTitle'], []
    if name == 'DialogFilePlaybackPosition.svg':
        return file_playback_position(name), [], []
    if name == 'DialogJpegDisplay.svg':
        return jpeg_display(name), ['dialogTitle'], []
    if name in STATUS_ICONS:
        return status_icon(name, *STATUS_ICONS[name]), ['dialogTitle'], []
    if name in ('DialogPlayList_browser.svg', 'DialogPlayList_browser_synopsis.svg'):
        return play_list(name, name.endswith('_synopsis.svg')), [], []
    if name in ('DialogTimersList.svg', 'DialogTimersList_synopsis.svg'):
        return timers_list(name, name.endswith('_synopsis.svg')), [], []
    if name == 'DialogRecordListEdit.svg':
        return record_list_edit(name), [], []
    if name in ('DialogRelatedContent.svg', 'DialogRelatedContent_synopsis.svg'):
        return related_content(name, name.endswith('_synopsis.svg')), [], []
    if name == 'DialogDvrConfiguration_freeviewplayback.svg':
        return dvr_configuration(name), [], []
    if name == 'DialogPlayOptions.svg':
        return play_options(name), [], []
    if name == 'DialogOffsetPlayBack.svg':
        return offset_playback(name), [], []
    if name == 'DialogBookmarkSelection.svg':
        return bookmark_selection(name), [], []
    if name == 'DialogPlayListEdit.svg':
        return play_list_edit(name), [], []
    if name == 'DialogArchiveManagement.svg':
        return archive_management(name), [], []
    if name == 'DialogArchiveEditTiming.svg':
        return archive_edit_timing(name), [], []
    if name == 'DialogArchiveEditTitle.svg':
        return archive_edit_title(name), [], []
    if name == 'DialogArchivePlayer.svg':
        return archive_player(name), [], []
    if name == 'DialogAutoSearch.svg':
        return auto_search(name), [], []
    if index in (76, 277):
        return hd_alternatives(name), [], []
    if name in ('DialogEPG.svg', 'DialogEPG_synopsis.svg'):
        return guide_dialog(name, name == 'DialogEPG_synopsis.svg'), [], []
    if name in ('DialogConflict.svg', 'DialogConflict_synopsis.svg'):
        what = 'the conflict dialog (bookings that need more tuners than the box has, on a timeline)'
        if name == 'DialogConflict_synopsis.svg':
            what = "the conflict dialog with the focused booking's details"
        return guide_dialog(name, name == 'DialogConflict_synopsis.svg', what, guide=False), [], []
    if name in ('DialogScheduleSearchResults.svg', 'DialogScheduleSearchResults_synopsis.svg'):
        return search_results(name, name.endswith('_synopsis.svg')), [], []
    if name.startswith('Dialog'):
        ids = [i for i in DIALOG_IDS.get(index, '').split() if i not in NOT_IDS]
        lacking = LACKING.get(index, [])
        ids = [i for i in ids if i not in lacking]
        optional = []
        if index in UNTITLED:
            lacking = lacking + ['dialogTitle']
        elif 'dialogTitle' not in ids:
            # Every dialog has a title bar; code that shows no title never asks for it.
            ids.append('dialogTitle')
            optional.append('dialogTitle')
        # Both layouts of a list with and without its synopsis pane fill the screen: code swaps
        # one for the other under the same window.
        paired = name.replace('.svg', '_synopsis.svg') in NAMES
        s, _, lack = dialog(name, ids, lacking, paired, titled=index not in UNTITLED)
        return s, optional, lack
    if 'menuposition' in lower:
        if name == 'MenuPosition.svg':
            return None, [], []
        place = {'MenuPosition_manualinstall.svg': (64, 61, 520, 549), 'FileOperationsMenuPosition.svg': (820, 120, 400, 480),
                 'MenuPositionFilePlayback.svg': (816, 80, 400, 520)}[name]
        s, opt = menu_position(name, *place)
        return s, opt, []
    if name.startswith('Menu'):
        s, opt = menu_frame(name)
        return s, opt, []
    if lower.startswith('scrollbar'):
        s, opt = scroll_bar(name, state)
    elif lower.startswith('slidebar'):
        s, opt = slide_bar(name, state)
    elif name in ('progressbar.svg', 'EventProgress.svg'):
        s, opt = progress_bar(name)
    elif name == 'DiskSpaceBar.svg':
        s, opt = disk_space_bar(name)
    elif name == 'VideoPreview.svg':
        s, opt = video_preview(name)
    elif name == 'HelpBarBackground.svg':
        s, opt = help_bar_background(name)
    elif re.match(r'(listbox|EPGlistbox)(FA|FI|UFA|UFI)\.svg$', name):
        s, opt = list_box(name, state)
    elif name in FILE_ROW_LOOKS:
        s, opt = text_box(name, state, scroll=False, colours=FILE_ROW_LOOKS[name])
    elif 'textbox' in lower and 'selection' not in lower and 'entry' not in lower or name in ('JpegBox.svg', 'JpegTextBox.svg'):
        s, opt = text_box(name, state, scroll=name.startswith('textbox') or name.startswith('scroll'))
    elif re.match(r'(G|HDA)?serviceB(FA|FI|UFA|UFI)\.svg$', name):
        s, opt = event_button(name, state)
    else:
        icons = bool(re.search('selectionbox|textentrybox|listboxrow', lower))
        # A list's rows are as high as its row place ("rowPos"), so that their lower edge is drawn.
        h = LIST_ROW if 'listboxrow' in lower else CONTROL_LINE
        s, opt = button(name, state, icons=icons, glyph=not icons, align_left='textentrybox' in lower, h=h)
    return s, opt, []


def fit_menu_frame(svg_text, want):
    """Layout 0 has a fixed size: the title's accent line takes the points that make it so."""
    sys.path.insert(0, HERE)
    import importlib.util
    module_spec = importlib.util.spec_from_file_location('svg_to_layouts', os.path.join(HERE, 'svg-to-layouts.py'))
    conv = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(conv)
    import tempfile

    def size(text):
        with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False) as f:
            f.write(text)
        try:
            return len(conv.Converter().convert(f.name))
        finally:
            os.unlink(f.name)
    base = size(svg_text)
    # An accent under the title: a polyline whose points zig-zag along the title's lower edge.
    marker = '  </g>\n  <g id="gTopL">'
    for count in range(2, 40):
        for low in range(0, count + 1):
            # Points from x = 100 every 40 pixels; the first "low" ones rise two pixels higher.
            pts = ['%d,%d' % (100 + 40 * k, 99 if k < low else 101) for k in range(count)]
            accent = '    <polyline stroke-width="1" stroke="%s" fill="none" points="%s"/>\n' % (FOCUS_EDGE, ' '.join(pts))
            text = svg_text.replace(marker, accent + marker, 1)
            if size(text) == want:
                return text
    raise SystemExit('layout 0 cannot be fitted to %d bytes (now %d)' % (want, base))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--folder', default=os.path.join(ROOT, 'svg_components', 'layouts'))
    parser.add_argument('--ids', default=os.path.join(ROOT, 'svg_components', 'layout-ids.txt'))
    parser.add_argument('--names', default=os.path.join(ROOT, 'svg_components', 'layouts.txt'))
    a = parser.parse_args()
    names = [n.strip() for n in open(a.names) if n.strip()]
    NAMES.update(names)
    rows = ['# The ids of each built-in layout: index, name, then three lists separated by "|": the ids',
            '# code needs in the layout (named rectangles and groups), those code may ask for and does',
            '# without (held or not), and those the layout must not hold. Written by',
            '# tools/make-svg-layouts.py with the layouts; checked against the built table by',
            '# test_svg_components.']
    for index, name in enumerate(names):
        s, optional, lacking = make(index, name)
        path = os.path.join(a.folder, name)
        if s is None:
            text = open(path).read()
            ids = re.findall(r'id="([^"]+)"', text)
        else:
            text = s.text()
            if index == 0:
                text = fit_menu_frame(text, 913)
            with open(path, 'w') as f:
                f.write(text)
            ids = s.ids
        held = sorted(set(ids) - set(optional))
        optional = sorted(set(optional))
        rows.append('%d %s | %s | %s | %s' % (index, name, ' '.join(held), ' '.join(optional), ' '.join(sorted(lacking))))
    with open(a.ids, 'w') as f:
        f.write('\n'.join(rows) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
