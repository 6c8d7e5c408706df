#!/usr/bin/python3
"""Independent checks of the OSD's pictures with PIL (python3-pil).

composite SCREEN.png W H PLANE.raw...   the planes (raw A8R8G8B8 words, little-endian, back to
                                        front) composed with PIL's alpha_composite equal the
                                        screen within 1 per channel
scaled FRAME.png CLONE.png W H          the clone equals the frame resized to W x H, each pixel
                                        the frame's pixel nearest its centre (integer arithmetic:
                                        PIL's own nearest resize rounds some centres down in
                                        floating point)
filtered FRAME.png CLONE.png W H        the clone equals the frame resized to W x H through a
                                        bilinear filter of two taps an axis at each pixel's centre
                                        (PIL's affine transform; its resize widens the filter when
                                        it shrinks), within 2 per channel
bmp FILE.bmp PLANE.raw W H              PIL reads the BMP as the plane's colours
Prints the largest difference; exits 0 when the check holds, 1 when not.
"""
import sys

from PIL import Image, ImageChops


def plane(path, width, height):
    with open(path, "rb") as f:
        data = f.read()
    # Little-endian A8R8G8B8 words are the bytes B, G, R, A.
    return Image.frombytes("RGBA", (width, height), data, "raw", "BGRA")


def nearest(image, width, height):
    source_width, source_height = image.size
    data = image.tobytes()
    columns = [(2 * x + 1) * source_width // (2 * width) for x in range(width)]
    out = bytearray()
    for y in range(height):
        row = (2 * y + 1) * source_height // (2 * height) * source_width * 3
        for c in columns:
            at = row + 3 * c
            out += data[at:at + 3]
    return Image.frombytes("RGB", (width, height), bytes(out))


def largest(a, b):
    extrema = ImageChops.difference(a, b).getextrema()
    return max(high for _, high in extrema)


def main(argv):
    kind = argv[1]
    if kind == "composite":
        screen = Image.open(argv[2]).convert("RGB")
        width, height = int(argv[3]), int(argv[4])
        planes = [plane(p, width, height) for p in argv[5:]]
        result = planes[0]
        for p in planes[1:]:
            result = Image.alpha_composite(result, p)
        diff = largest(result.convert("RGB"), screen)
    elif kind == "scaled":
        frame = Image.open(argv[2]).convert("RGB")
        clone = Image.open(argv[3]).convert("RGB")
        width, height = int(argv[4]), int(argv[5])
        diff = largest(nearest(frame, width, height), clone)
    elif kind == "filtered":
        frame = Image.open(argv[2]).convert("RGB")
        clone = Image.open(argv[3]).convert("RGB")
        width, height = int(argv[4]), int(argv[5])
        sx, sy = frame.size[0] / width, frame.size[1] / height
        bilinear = frame.transform((width, height), Image.AFFINE, (sx, 0, 0, 0, sy, 0), resample=Image.BILINEAR)
        diff = largest(bilinear, clone)
        print(diff)
        return 0 if diff <= 2 else 1
    elif kind == "bmp":
        bmp = Image.open(argv[2])
        width, height = int(argv[4]), int(argv[5])
        if bmp.size != (width, height):
            print("size", bmp.size)
            return 1
        diff = largest(bmp.convert("RGB"), plane(argv[3], width, height).convert("RGB"))
    else:
        print("unknown check", kind)
        return 2
    print(diff)
    return 0 if diff <= 1 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
