#!/usr/bin/env python3
"""Contact sheets of the built-in menu layouts, for a person to look at:

    svg-layout-sheets.py [--build build/release] [--out layout-sheets]

1. layouts.png: every layout as our renderer draws it whole into the 1280 x 720 ARGB8888 OSD
   (the screens of test_svg_components_screen, run with QUOLT_LAYOUT_SHEET), one tile per layout
   with its index and name;
2. named.png: the same tiles with the named rectangles outlined and labelled;
3. compare.png: beside each tile, rsvg-convert's picture of the text source with its named
   rectangles removed (librsvg2-bin), a rough check of the converter and the renderer.
The test program must be built (ninja -C <build> test_svg_components_screen). No test uses this.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SCALE = 4           # tiles are a quarter of the screen each way
LABEL = 16          # height of the caption strip under each tile
COLUMNS = 12


def render_screens(build, folder):
    program = os.path.join(build, 'tests', 'svg_components', 'screen', 'test_svg_components_screen')
    if not os.path.exists(program):
        sys.exit('%s is not built: ninja -C %s test_svg_components_screen' % (program, build))
    env = dict(os.environ, QUOLT_LAYOUT_SHEET=folder)
    result = subprocess.run([program, '--gtest_filter=BuiltInLayoutScreens.EveryLayoutDrawnWholeOnTheOsd'], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    if result.returncode != 0:
        sys.exit('the screens were not drawn:\n' + result.stderr.decode(errors='replace')[-2000:])


def read_rects(path):
    with open(path) as f:
        lines = f.read().splitlines()
    rects = []
    for line in lines[1:]:
        parts = line.split()
        if len(parts) == 5:
            rects.append((parts[0], tuple(int(p) for p in parts[1:])))
    return lines[0], rects


def tile(image, caption, width):
    small = image.convert('RGB').resize((1280 // SCALE, 720 // SCALE), Image.BILINEAR)
    out = Image.new('RGB', (width, 720 // SCALE + LABEL), (40, 40, 40))
    out.paste(small, (0, 0))
    ImageDraw.Draw(out).text((4, 720 // SCALE + 2), caption, fill=(255, 255, 255))
    return out


def sheet(tiles, path):
    w, h = tiles[0].size
    columns = max(1, COLUMNS * (1280 // SCALE) // w)
    rows = (len(tiles) + columns - 1) // columns
    out = Image.new('RGB', (columns * w, rows * h), (0, 0, 0))
    for n, t in enumerate(tiles):
        out.paste(t, ((n % columns) * w, (n // columns) * h))
    out.save(path)
    return out


def outlined(image, rects):
    picture = image.convert('RGB').copy()
    draw = ImageDraw.Draw(picture)
    for name, (l, t, r, b) in rects:
        if name == 'background':
            continue
        draw.rectangle((l, t, max(l, r - 1), max(t, b - 1)), outline=(255, 0, 255), width=SCALE)
        draw.text((l + 4, t + 2), name, fill=(255, 0, 255))
    return picture


def rsvg_picture(source, work):
    """The source drawn by rsvg-convert with its named rectangles taken out, on black."""
    with open(source) as f:
        text = f.read()
    text = re.sub(r'<rect id="[^"]*"[^>]*/>', '', text)
    stripped = os.path.join(work, 'stripped.svg')
    png = os.path.join(work, 'rsvg.png')
    with open(stripped, 'w') as f:
        f.write(text)
    subprocess.run(['rsvg-convert', '-w', '1280', '-h', '720', '-o', png, stripped], check=True)
    picture = Image.new('RGB', (1280, 720), (0, 0, 0))
    drawn = Image.open(png).convert('RGBA')
    picture.paste(drawn, (0, 0), drawn)
    return picture


def main():
    parser = argparse.ArgumentParser(description='Contact sheets of the built-in menu layouts.')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--out', default='layout-sheets')
    a = parser.parse_args()
    os.makedirs(a.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix='layout-sheets-')
    try:
        render_screens(os.path.abspath(a.build), work)
        names = [n.strip() for n in open(os.path.join(ROOT, 'svg_components', 'layouts.txt')) if n.strip()]
        plain, named, compare = [], [], []
        have_rsvg = shutil.which('rsvg-convert') is not None
        for index, name in enumerate(names):
            screen = Image.open(os.path.join(work, '%d.png' % index))
            _, rects = read_rects(os.path.join(work, '%d.rects' % index))
            caption = '%d %s' % (index, name)
            plain.append(tile(screen, caption, 1280 // SCALE))
            named.append(tile(outlined(screen, rects), caption, 1280 // SCALE))
            if have_rsvg:
                pair = Image.new('RGB', (2 * 1280 // SCALE + 4, 720 // SCALE + LABEL), (40, 40, 40))
                pair.paste(plain[-1], (0, 0))
                other = tile(rsvg_picture(os.path.join(ROOT, 'svg_components', 'layouts', name), work), 'rsvg-convert', 1280 // SCALE)
                pair.paste(other, (1280 // SCALE + 4, 0))
                compare.append(pair)
        sheet(plain, os.path.join(a.out, 'layouts.png'))
        sheet(named, os.path.join(a.out, 'named.png'))
        if compare:
            sheet(compare, os.path.join(a.out, 'compare.png'))
        else:
            print('rsvg-convert is missing (librsvg2-bin): no compare.png')
        print('%d layouts: %s' % (len(plain), ', '.join(os.path.join(a.out, n) for n in ('layouts.png', 'named.png', 'compare.png'))))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
