#!/usr/bin/python3
"""Draws the 276 images of the demo resource table with PIL and writes them, PNG-encoded, as a C++
source of the table rows (id, width, height, name, bytes).

    make-demo-images.py <out.cpp> <font.ttf>

The font file (DejaVu Sans of fonts-dejavu-core in the build) is written after the images as the
table's font file: its length as a big-endian 32-bit number, then the file.

Ids 0 to 275. The images the screens name carry those names; the others are "image_NNN.png". Each
is our own simple drawing: a rounded key cap for "button_*" names (coloured for the four colour
keys), a plain glyph tile for icons, each with its short name or symbol centred in the table's
font (the colour keys without one), a ring whose bright quarter goes round a quarter per frame
for the busy animation (a ring with a bright quarter for the portal's "icon_busy_large.png"), sized by the name (a logo to its place on the screen, "_large" 64x64,
"_small" 20x20, arrows of selection boxes 16x26, others 26x26 or 36x26 for keys).
"""
import io
import sys

from PIL import Image, ImageDraw, ImageFont

COUNT = 276
NAMES = {
    1: "icon_warning_triangle.png",
    2: "icon_recommendation.png",
    3: "icon_trailer_booking.png",
    4: "icon_usb_large.png",
    10: "button_up.png",
    14: "icon_fav2.png",
    15: "loop_off.png",
    17: "icon_right_arrow_small.png",
    18: "icon_fav3.png",
    20: "decode_icon_pos1.png",
    22: "icon_fav1.png",
    24: "button_ok.png",
    27: "decode_icon_pos2.png",
    29: "select_left.png",
    30: "shuffle_off.png",
    31: "icon_fav4.png",
    32: "icon_repeat_daily_small.png",
    33: "icon_play_small.png",
    35: "icon_stop_small.png",
    36: "chanlist_fav_button.png",
    38: "decode_icon_pos4.png",
    40: "icon_dlna.png",
    41: "decode_icon_pos3.png",
    42: "icon_play.png",
    43: "icon_lock_small.png",
    45: "icon_repeat_weekly_small.png",
    47: "icon_fav.png",
    48: "button_menu.png",
    50: "icon_record_small.png",
    52: "decode-error.png",
    57: "button_left_right.png",
    58: "icon_rewind_small.png",
    59: "icon_skip_fwd.png",
    66: "button_green.png",
    70: "button_blue.png",
    72: "dlna_server.png",
    76: "parentdir.png",
    79: "icon_reverse_play.png",
    80: "icon_mute_on.png",
    81: "usb.png",
    82: "icon_dlna_server_large.png",
    83: "icon_audio.png",
    92: "icon_fav5.png",
    95: "chanlist_edit_button.png",
    97: "shuffle_on.png",
    98: "icon_rewind.png",
    99: "icon_movie.png",
    101: "chanlist_lock_button.png",
    103: "icon_no_entryb.png",
    105: "button_right_double.png",
    113: "icon_pause.png",
    117: "icon_tick_small.png",
    121: "button_yellow.png",
    123: "button_stop.png",
    131: "button_info.png",
    132: "button_up_down.png",
    134: "button_record.png",
    137: "icon_usb.png",
    138: "icon_plus.png",
    139: "FVHDflat_small.png",
    140: "icon_exclamation_mark_small.png",
    141: "icon_skip_back.png",
    143: "icon_stop.png",
    147: "button_play.png",
    160: "icon_subtitle.png",
    162: "icon_parent_folder.png",
    165: "select_right.png",
    166: "icon_slow_rewind.png",
    169: "buttons_left_right.png",
    170: "icon_series_plus.png",
    176: "button_text.png",
    180: "icon_timer_pos3.png",
    181: "icon_timer_pos2.png",
    182: "icon_timer_pos1.png",
    185: "button_down.png",
    188: "icon_harddisk.png",
    199: "button_programup.png",
    200: "directory.png",
    202: "loop_on.png",
    204: "chanlist_delete_button.png",
    208: "harddisk.png",
    209: "chanlist_select_button.png",
    210: "button_left_double.png",
    220: "icon_timer_pos4.png",
    223: "icon_record.png",
    227: "enc_key.png",
    238: "record.png",
    241: "button_pause.png",
    244: "icon_ffwd_small.png",
    245: "icon_book_tick.png",
    247: "picture.png",
    248: "icon_series.png",
    252: "button_programdown.png",
    255: "icon_hdd_large.png",
    261: "icon_mute_off.png",
    262: "icon_slow_ffwd.png",
    264: "icon_busy_large.png",
    265: "button_digits.png",
    266: "icon_folder.png",
    267: "icon_guidance.png",
    268: "audio.png",
    272: "icon_pause_small.png",
    273: "button_red.png",
    274: "icon_ffwd.png",
}

COLOURS = {"red": (200, 30, 30), "green": (30, 160, 50), "yellow": (220, 200, 20), "blue": (30, 70, 200)}


# Logos, drawn to the size of the rectangle the screens give them (the guide's title bar), with
# their text: a tile of icon size would stand in the rectangle's corner.
LOGOS = {"FVHDflat_small.png": ((120, 36), "Quolt HD")}


def size_of(name):
    if name in LOGOS:
        return LOGOS[name][0]
    if "_large" in name:
        return 64, 64
    if "_small" in name:
        return 20, 20
    if name.startswith("select_"):
        return 16, 26
    if name.startswith("button") or name.startswith("chanlist_"):
        return 36, 26
    return 26, 26


# What the images of the players, the states and the channel list's own buttons show, where
# the name's first letters would say nothing or the same as another image's: reverse play is
# not play, sound on is not muted, and each of the channel list's buttons has its own.
LABELS = {
    "icon_play.png": "\u25b6", "icon_play_small.png": "\u25b6", "button_play.png": "\u25b6",
    "icon_reverse_play.png": "\u25c0",
    "icon_ffwd.png": "\u25b6\u25b6", "icon_ffwd_small.png": "\u25b6\u25b6",
    "icon_rewind.png": "\u25c0\u25c0", "icon_rewind_small.png": "\u25c0\u25c0",
    "icon_slow_ffwd.png": "\u25b7", "icon_slow_rewind.png": "\u25c1",
    "icon_skip_fwd.png": "\u25b6|", "icon_skip_back.png": "|\u25c0",
    "icon_stop.png": "\u25a0", "icon_stop_small.png": "\u25a0", "button_stop.png": "\u25a0",
    "icon_record.png": "\u25cf", "icon_record_small.png": "\u25cf", "button_record.png": "\u25cf",
    "icon_mute_off.png": "\u266a",
    "icon_tick_small.png": "\u2713", "icon_book_tick.png": "\u2713",
    "icon_plus.png": "+", "icon_exclamation_mark_small.png": "!", "icon_no_entryb.png": "\u2298",
    "icon_usb.png": "USB", "icon_usb_large.png": "USB", "icon_harddisk.png": "HDD", "icon_hdd_large.png": "HDD",
    "icon_dlna.png": "DLNA", "icon_dlna_server_large.png": "DLNA", "icon_audio.png": "\u266b",
    "dlna_server.png": "DL", "parentdir.png": "..", "usb.png": "USB", "icon_movie.png": "\u25b6", "directory.png": "\u25a4",
    "harddisk.png": "HDD", "record.png": "TS", "picture.png": "\u25a3", "audio.png": "\u266b", "icon_folder.png": "\u25a4",
    "icon_subtitle.png": "ST", "icon_series.png": "S", "icon_series_plus.png": "S+", "icon_guidance.png": "G",
    "icon_warning_triangle.png": "\u26a0", "icon_recommendation.png": "R", "icon_trailer_booking.png": "T",
    "icon_parent_folder.png": "..", "icon_repeat_daily_small.png": "D", "icon_repeat_weekly_small.png": "W",
    "button_left_double.png": "<<", "button_right_double.png": ">>",
    "chanlist_select_button.png": "Sel", "chanlist_delete_button.png": "Del", "chanlist_edit_button.png": "Ed",
}


def label_of(name):
    if name in LOGOS:
        return LOGOS[name][1]
    if name in LABELS:
        return LABELS[name]
    stem = name[:-4].replace("button_", "").replace("buttons_", "").replace("icon_", "")
    for word, text in (("left_right", "<>"), ("up_down", "^v"), ("left", "<"), ("right", ">"), ("up", "^"),
                       ("down", "v"), ("info", "i"), ("ok", "OK"), ("menu", "M"), ("mute", "x"),
                       ("digits", "123"), ("key", "$"), ("lock", "L"), ("play", ">"), ("pause", "||"),
                       ("stop", "[]"), ("record", "o"), ("fav", "F")):
        if word in stem:
            return text
    return stem[:2].upper()


def label_font(path, text, width, height):
    """The table's font at the largest size (up to 60 % of the tile's height) at which text fits the
    tile with a margin of 4 pixels on each side."""
    size = max(6, height * 3 // 5)
    while True:
        font = ImageFont.truetype(path, size)
        left, top, right, bottom = font.getbbox(text)
        if size <= 6 or (right - left <= width - 8 and bottom - top <= height - 8):
            return font
        size -= 1


def draw(index, font_path):
    name = NAMES.get(index, "image_%03d.png" % index)
    width, height = size_of(name)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    colour = (90, 90, 110)
    for word, value in COLOURS.items():
        if word in name:
            colour = value
    if name.startswith("icon_busy"):
        # The portal's busy indicator: a ring with a bright quarter at the top right.
        box = [4, 4, width - 5, height - 5]
        pen.ellipse(box, outline=(111, 143, 196, 255), width=7)
        pen.arc(box, 270, 360, fill=(255, 255, 255, 255), width=7)
    elif name.startswith("icon_timer_pos") or name.startswith("decode_icon_pos"):
        # The frames of a busy animation: a ring whose bright quarter goes round a quarter each
        # frame, from the top (pos1) by the right round to the left (pos4).
        quarter = int(name[name.index("_pos") + 4]) - 1
        box = [2, 2, width - 3, height - 3]
        pen.ellipse(box, outline=colour + (255,), width=4)
        start = 225 + 90 * quarter
        pen.arc(box, start, start + 90, fill=(255, 255, 255, 255), width=4)
    elif name.startswith("select_"):
        points = [(3, height // 2), (width - 3, 4), (width - 3, height - 4)]
        if "right" in name:
            points = [(width - 3, height // 2), (3, 4), (3, height - 4)]
        pen.polygon(points, fill=(230, 230, 230, 255))
    else:
        pen.rounded_rectangle([0, 0, width - 1, height - 1], radius=min(width, height) // 4, fill=colour + (255,),
                              outline=(230, 230, 230, 255))
        if not any(word in name for word in COLOURS):
            # The key's name, centred on the cap (a cap's label reads at the size of the text
            # beside it, not in a corner) and placed on whole pixels, so that a thin stem stays
            # one sharp column.
            text = label_of(name)
            font = label_font(font_path, text, width, height)
            left, top, right, bottom = font.getbbox(text)
            pen.text(((width - (right - left)) // 2 - left, (height - (bottom - top)) // 2 - top), text, font=font,
                     fill=(255, 255, 255, 255))
    data = io.BytesIO()
    image.save(data, "PNG", optimize=True)
    return name, width, height, data.getvalue()


def main():
    out = ["// Generated by tools/make-demo-images.py: the demo resource table's images.",
           '#include "app/DemoResourceImages.h"', "", "namespace {", ""]
    rows = []
    for index in range(COUNT):
        name, width, height, data = draw(index, sys.argv[2])
        out.append("const unsigned char kImage%d[] = {%s};" % (index, ",".join(str(b) for b in data)))
        rows.append('    {%d, %d, %d, "%s", kImage%d, %d},' % (index, width, height, name, index, len(data)))
    out += ["", "}  // namespace", "", "const DemoResourceImages::Entry DemoResourceImages::kEntries[] = {"] + rows + ["};", ""]
    font = open(sys.argv[2], "rb").read()
    font = len(font).to_bytes(4, "big") + font
    out.append("const unsigned char* const DemoResourceImages::kFontFile = reinterpret_cast<const unsigned char*>(")
    for start in range(0, len(font), 64):
        out.append('    "' + "".join("\\x%02x" % b for b in font[start:start + 64]) + '"')
    out.append(");")
    out.append("const unsigned DemoResourceImages::kFontFileLength = %d;" % len(font))
    out.append("")
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
