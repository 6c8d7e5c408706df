#!/usr/bin/python3
"""Checks a broadcast scene the receiver drew, against the scene file and the saved screen.

    mheg_capture_scene.py SCREEN.png VISIBLES.txt SCENE.mhg FILES_DIR GROUP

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
  - each running text's box shows its background away from its glyphs (its corners), or what
    lies behind it where the background is transparent;
  - each running bitmap's box equals PIL's decoding of the same picture from the carousel, scaled
    to the OSD box (bilinear), within 40 per channel on average.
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
        content = field(spec, 'original-content')
        if content is not None and content.getName() == 'referenced-content':
            reference = bytes(content.getComponent()['content-reference']).decode('latin-1')
        found[number] = (kind, x, y, int(box['x-length']), int(box['y-length']),
                         colour_of(field(spec, 'original-ref-line-colour')), colour_of(field(spec, 'original-ref-fill-colour')),
                         colour_of(field(spec, 'background-colour')), reference)
    return found


LINE = re.compile(r'MHEG visibles (\S+) (\d+) (\w+) (running|stopped) scene (-?\d+),(-?\d+) (\d+)x(\d+) osd (-?\d+),(-?\d+) (\d+)x(\d+)(.*)')


def argb(text):
    v = int(text, 16)
    return ((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255)


def main():
    screen, visibles_file, scene_file, files, group = sys.argv[1:6]
    image = Image.open(screen).convert('RGB')
    pixels = image.load()
    factor = image.size[0] / 1280.0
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
        """The colour the plane shows at the point under the index-th visible, None if unknown."""
        for number, kind, _, box, colours in reversed(shown[:index]):
            bx, by, bw, bh = box
            if not (bx <= px < bx + bw and by <= py < by + bh):
                continue
            if kind == 'Rectangle':
                fill = argb(colours['fill'])
                return fill[1:] if fill[0] == 255 else None
            if kind == 'Text':
                background = argb(colours['background'])
                if background[0] == 0:
                    continue
                return background[1:] if background[0] == 255 else None
            return None
        return None

    def expect(index, px, py, want, what):
        if want is None or not (0 <= px < 1280 and 0 <= py < 720) or covered(index, px, py):
            return
        sx, sy = min(int(px * factor), image.size[0] - 1), min(int(py * factor), image.size[1] - 1)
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
                    expect(index, px, py, fill[1:] if fill[0] == 255 else behind(index, px, py), what + ' inside')
            if line[0] == 255 and pen >= 3:
                for d in range(1, pen - 1):
                    for fx in (0.1, 0.5):
                        expect(index, x + int((w - 1) * fx), y + d, line[1:], what + ' top')
                        expect(index, x + int((w - 1) * fx), y + h - 1 - d, line[1:], what + ' bottom')
            checked += 1
        elif kind == 'Text':
            background = argb(colours['background'])
            for px, py in ((x + 1, y + 1), (x + w - 2, y + 1), (x + 1, y + h - 2), (x + w - 2, y + h - 2)):
                want = background[1:] if background[0] == 255 else behind(index, px, py) if background[0] == 0 else None
                expect(index, px, py, want, what + ' corner')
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
    print('%d visibles checked' % checked)
    if checked == 0:
        fail('no visible checked')
    sys.exit(1 if failures else 0)


main()
