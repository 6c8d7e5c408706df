#!/usr/bin/python3
"""Checks a broadcast scene the receiver drew, against the scene file and the saved screen.

    mheg_capture_scene.py SCREEN.png VISIBLES.txt SCENE.mhg FILES_DIR GROUP [video=X,Y,W,H]

VISIBLES.txt holds the receiver's "MHEG visibles" lines for the scene (back to front):
    MHEG visibles GROUP N CLASS running|stopped scene X,Y WxH osd X,Y WxH COLOURS
SCENE.mhg is the scene file as the developers' reader extracted it, FILES_DIR the carousel's
files, GROUP the scene's name in the lines ("DSM://s/splash.mhg"; the application's visibles are
only looked at where they lie in front). Read with the developers' pyasn1 module (tools/mheg5_asn1.py, its folder in
QUOLT_TOOLS_DIR), the file gives each visible's declared box, position and colours. Checked:
  - each running visible's scene box is the one the file declares, and its OSD box that box
    scaled to the 1280x720 plane (x by 16/9, y by 5/4, each edge rounded down: position and size
    together);
  - each running rectangle's colours are the file's, its inside is its fill and a band of its
    scaled pen width along its edges its line colour, wherever nothing opaque lies in front;
  - each running text's box shows its background away from its glyphs (its corners), over what
    lies behind it where the background is transparent or translucent; a text of the scene
    whose content the file includes shows some pixel of its text colour (its glyphs);
  - each running bitmap's box equals PIL's decoding of the same picture from the carousel, scaled
    to the OSD box (bilinear), within 40 per channel on average.
With video=X,Y,W,H (the window in the 720x576 coordinates of the video windows the MHEG client
hands its scaling helper, scaled to the screen), running video lies under the plane: the
simulated display's colour bars (eight of equal width across the window, as
platform/chip/DisplayScreen.cpp draws them with QUOLT_VIDEO_TEST_PATTERN) show wherever the
plane is transparent, under the transparent and translucent parts of the visibles above, and at
every point of a grid over the screen that no running visible's box covers.
Colours within 24 per channel; the screen may be the plane scaled (boxes are scaled by the
screen's width over 1280). Exits 0 when all hold, printing each failure.
"""
import os
import re
import sys

from PIL import Image

sys.path.insert(0, os.environ.get('QUOLT_TOOLS_DIR', os.path.join(os.path.dirname(__file__), '..', '..', '..', 'tools')))
import mheg5_asn1 as m  # noqa: E402

TOLERANCE = 24
failures = []
# The simulated display's colour bars, left to right.
BARS = [(0xbf, 0xbf, 0xbf), (0xbf, 0xbf, 0x00), (0x00, 0xbf, 0xbf), (0x00, 0xbf, 0x00),
        (0xbf, 0x00, 0xbf), (0xbf, 0x00, 0x00), (0x00, 0x00, 0xbf), (0x00, 0x00, 0x00)]


def fail(text):
    failures.append(text)
    print(text)


def near(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


def scale_x(v):
    return v * 16 // 9


def scale_y(v):
    return v * 5 // 4


def field(value, name):
    try:
        return value[name] if value[name].isValue else None
    except Exception:
        return None


def colour_of(value):
    """A declared colour as ARGB (alpha = 255 - transparency), None for a palette index."""
    if value is None:
        return None
    kind = value.getName()
    if kind != 'absolute-colour':
        return None
    octets = bytes(value.getComponent())
    if len(octets) < 4:
        return None
    return (255 - octets[3], octets[0], octets[1], octets[2])


def declared_visibles(scene):
    """object number -> (kind, x, y, width, height, line, fill, background, content reference)."""
    found = {}
    for item in m.decode(scene).getComponent()['items']:
        kind = item.getName()
        spec = item.getComponent()
        if kind not in ('rectangle', 'text', 'bitmap', 'dynamic-line-art', 'entry-field', 'hypertext', 'slider'):
            continue
        number = int(spec['object-identifier'].getComponent())
        box = spec['original-box-size']
        position = field(spec, 'original-position')
        x, y = (int(position['x-position']), int(position['y-position'])) if position is not None else (0, 0)
        reference = None
        included = b''
        content = field(spec, 'original-content')
        if content is not None and content.getName() == 'referenced-content':
            reference = bytes(content.getComponent()['content-reference']).decode('latin-1')
        elif content is not None and content.getName() == 'included-content':
            included = bytes(content.getComponent())
        found[number] = (kind, x, y, int(box['x-length']), int(box['y-length']),
                         colour_of(field(spec, 'original-ref-line-colour')), colour_of(field(spec, 'original-ref-fill-colour')),
                         colour_of(field(spec, 'background-colour')), reference, included)
    return found


LINE = re.compile(r'MHEG visibles (\S+) (\d+) (\w+) (running|stopped) scene (-?\d+),(-?\d+) (\d+)x(\d+) osd (-?\d+),(-?\d+) (\d+)x(\d+)(.*)')


def argb(text):
    v = int(text, 16)
    return ((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255)


def over(colour, beneath):
    """What an ARGB colour shows over beneath (an RGB colour, a function of the screen pixel
    giving one, or None when unknown): None when that is not known."""
    if colour[0] == 255:
        return colour[1:]
    if beneath is None:
        return None
    if colour[0] == 0:
        return beneath
    a = colour[0]

    def blended(sx, sy):
        under = beneath(sx, sy) if callable(beneath) else beneath
        if under is None:
            return None
        return tuple((c * a + u * (255 - a) + 127) // 255 for c, u in zip(colour[1:], under))
    return blended


def main():
    screen, visibles_file, scene_file, files, group = sys.argv[1:6]
    video = None
    for option in sys.argv[6:]:
        if option.startswith('video='):
            video = tuple(int(v) for v in option[len('video='):].split(','))
    image = Image.open(screen).convert('RGB')
    pixels = image.load()
    factor = image.size[0] / 1280.0

    def bars(sx, sy):
        """The colour bar at the screen pixel, None outside the video window."""
        vx, vy = video[0] * image.size[0] // 720, video[1] * image.size[1] // 576
        vw, vh = video[2] * image.size[0] // 720, video[3] * image.size[1] // 576
        if vw <= 0 or not (vx <= sx < vx + vw and vy <= sy < vy + vh):
            return None
        return BARS[min((sx - vx) * 8 // vw, 7)]
    video_under = bars if video is not None else None
    declared = declared_visibles(open(scene_file, 'rb').read())
    shown = []
    for line in open(visibles_file):
        match = LINE.search(line)
        if not match or match.group(4) != 'running':
            continue
        number = int(match.group(2))
        kind = match.group(3)
        scene_box = tuple(int(match.group(i)) for i in (5, 6, 7, 8))
        osd_box = tuple(int(match.group(i)) for i in (9, 10, 11, 12))
        extra = match.group(13).split()
        colours = {extra[i]: extra[i + 1] for i in range(0, len(extra) - 1, 2)}
        ours = match.group(1) == group
        shown.append((number if ours else -number, kind, scene_box, osd_box, colours))
        want = declared.get(number) if ours else None
        if want is None:
            continue  # one the application made (a clone) or of the application itself
        if scene_box != want[1:5]:
            fail('visible %d: scene box %s, the file declares %s' % (number, scene_box, want[1:5]))
        x, y, w, h = scene_box
        expected = (scale_x(x), scale_y(y), scale_x(x + w) - scale_x(x), scale_y(y + h) - scale_y(y))
        if osd_box != expected:
            fail('visible %d: OSD box %s, %s scaled is %s' % (number, osd_box, scene_box, expected))
        if kind == 'Rectangle':
            for name, declared_colour in (('line', want[5]), ('fill', want[6])):
                if declared_colour is not None and argb(colours.get(name, '0')) != declared_colour:
                    fail('visible %d: %s %s, the file declares %02x%02x%02x%02x' % ((number, name, colours.get(name)) + declared_colour))

    def screen_box(box):
        x, y, w, h = box
        sx, sy = int(round(x * factor)), int(round(y * factor))
        return sx, sy, int(round((x + w) * factor)) - sx, int(round((y + h) * factor)) - sy

    def covered(index, px, py):
        """Whether a visible in front of the index-th covers the plane point (its box at all)."""
        for _, _, _, box, _ in shown[index + 1:]:
            bx, by, bw, bh = box
            if bx - 2 <= px < bx + bw + 2 and by - 2 <= py < by + bh + 2:
                return True
        return False

    def behind(index, px, py):
        """What the screen shows at the plane point under the index-th visible: a colour, a
        function of the screen pixel giving one (video under the plane), or None if unknown."""
        for below in range(index - 1, -1, -1):
            _, kind, _, box, colours = shown[below]
            bx, by, bw, bh = box
            if not (bx <= px < bx + bw and by <= py < by + bh):
                continue
            if kind == 'Rectangle':
                fill = argb(colours['fill'])
                if fill[0] == 0:
                    continue
                return over(fill, behind(below, px, py))
            if kind == 'Text':
                background = argb(colours['background'])
                if background[0] == 0:
                    continue
                return over(background, behind(below, px, py))
            return None
        return video_under

    def expect(index, px, py, want, what):
        if want is None or not (0 <= px < 1280 and 0 <= py < 720) or covered(index, px, py):
            return
        sx, sy = min(int(px * factor), image.size[0] - 1), min(int(py * factor), image.size[1] - 1)
        if callable(want):
            want = want(sx, sy)
            if want is None:
                return
        got = pixels[sx, sy]
        if not near(got, want):
            fail('%s: pixel %d,%d (plane %d,%d) is %02x%02x%02x, not %02x%02x%02x' % ((what, sx, sy, px, py) + tuple(got) + tuple(want)))

    checked = 0
    for index, (number, kind, scene_box, box, colours) in enumerate(shown):
        x, y, w, h = box
        if w <= 0 or h <= 0 or number < 0:
            continue
        what = 'visible %d %s' % (number, kind)
        if kind == 'Rectangle':
            line, fill = argb(colours['line']), argb(colours['fill'])
            pen = int(colours.get('width', '1')) * 109 // 72 if 'width' in colours else 1
            pen = pen if int(colours.get('width', '1')) > 0 else 0
            for fx in (0.25, 0.5, 0.75):
                for fy in (0.25, 0.5, 0.75):
                    px, py = x + pen + int((w - 2 * pen) * fx), y + pen + int((h - 2 * pen) * fy)
                    expect(index, px, py, over(fill, behind(index, px, py)), what + ' inside')
            if line[0] == 255 and pen >= 3:
                for d in range(1, pen - 1):
                    for fx in (0.1, 0.5):
                        expect(index, x + int((w - 1) * fx), y + d, line[1:], what + ' top')
                        expect(index, x + int((w - 1) * fx), y + h - 1 - d, line[1:], what + ' bottom')
            checked += 1
        elif kind == 'Text':
            background = argb(colours['background'])
            for px, py in ((x + 1, y + 1), (x + w - 2, y + 1), (x + 1, y + h - 2), (x + w - 2, y + h - 2)):
                expect(index, px, py, over(background, behind(index, px, py)), what + ' corner')
            included = declared.get(number, (None,) * 10)[9]
            text = argb(colours.get('text', '0'))
            sx, sy, sw, sh = screen_box(box)
            inside = [(i, j) for i in range(max(sx + 2, 0), min(sx + sw - 2, image.size[0]))
                      for j in range(max(sy + 2, 0), min(sy + sh - 2, image.size[1]))]
            if included and included.strip() and text[0] == 255 and inside and not covered(index, x + w // 2, y + h // 2):
                if not any(near(pixels[i, j], text[1:]) for i, j in inside):
                    fail('%s: no pixel of its text colour %02x%02x%02x (its glyphs)' % ((what,) + text[1:]))
            checked += 1
        elif kind == 'Bitmap':
            reference = declared.get(number, (None,) * 9)[8]
            path = os.path.join(files, reference.lstrip('~').lstrip('/')) if reference else None
            if path is None or not os.path.exists(path):
                continue  # its picture is not among the capture's complete files: nothing drawn
            picture = Image.open(path).convert('RGB').resize((w, h), Image.BILINEAR)
            sx, sy, sw, sh = screen_box(box)
            drawn = image.crop((sx, sy, sx + sw, sy + sh)).resize((w, h), Image.BILINEAR)
            a, b = picture.load(), drawn.load()
            total = sum(abs(a[i, j][k] - b[i, j][k]) for i in range(w) for j in range(h) for k in range(3) if not covered(index, x + i, y + j))
            if total > 40 * 3 * w * h:
                fail('%s: %d per pixel from the picture %s' % (what, total // (w * h), reference))
            checked += 1
    if video is not None:
        # Where no visible lies, the plane is transparent: the video's bars show.
        for py in range(4, 720, 24):
            for px in range(4, 1280, 24):
                expect(-1, px, py, video_under, 'the transparent plane')
    print('%d visibles checked' % checked)
    if checked == 0:
        fail('no visible checked')
    sys.exit(1 if failures else 0)


main()
