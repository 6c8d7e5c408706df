/*
 * Feeds the input bytes to the tag and MPEG header readers and, in a separate target, to the JPEG
 * decoder. Both targets fold what the parsers report into a hash that they return. The tag target
 * walks the tag list first and then reuses the same memory source for the header search.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "media/JPEGWrapper.h"
#include "media/mplib.h"

#include <vector>

unsigned fuzzId3Tags(const uint8_t* data, size_t size) {
    mp_memory_source memory = {data, size, 0};
    mp_source source = mp_source_from_memory(memory);
    unsigned h = 0;
    id3_tag_list* list = mp_get_tag_list_from_source(source);
    for (id3_tag_list* node = list; node != nullptr; node = node->next) {
        for (int kind = MP_ARTIST; kind <= MP_PICTURE; ++kind) {
            for (int position = 0; position < 3; ++position) {
                id3_content* content = mp_get_content_at_pos(node->tag, kind, position);
                // Positions are tried in rising order, so the first gap ends this kind and the
                // loop goes on with the next one.
                if (content == nullptr) break;
                if (kind == MP_COMMENT) {
                    id3_comment_content* comment = mp_parse_comment(content);
                    if (comment != nullptr) h = h * 31u + comment->text_length;
                    // Runs even when the parse gave null, as do the two other frees below.
                    mp_free_comment_content(comment);
                } else if (kind == MP_PICTURE) {
                    id3_image_content* image = mp_parse_image(content);
                    if (image != nullptr) h = h * 31u + image->length;
                    mp_free_image_content(image);
                } else {
                    id3_text_content* text = mp_parse_text(content);
                    if (text != nullptr) h = h * 31u + text->length + unsigned(text->encoding);
                    mp_free_text_content(text);
                }
                mp_free_content(content);
            }
        }
    }
    mp_free_list(list);
    // Tag reading moves the position, so it goes back to 0 for the header search to cover the
    // input from its first byte.
    memory.position = 0;
    mpeg_header* header = mp_get_first_mpeg_header_from_source(source, int64_t(size));
    if (header != nullptr) h = h * 31u + header->duration + header->frames;
    mplib_xfree(header);
    return h;
}

unsigned fuzzJpegPictures(const uint8_t* data, size_t size) {
    // Buffers of a small plane: the scale rules and the clipping meet every picture size.
    const unsigned width = 160, height = 120, bytes = width * height * 4;
    // Static, so the memory is reused between runs; the assign below zeroes each buffer again, so
    // no pixels carry over from the previous input. Each holds 160 * 120 = 19200 pixels of 4
    // bytes, the 76800 passed as the size.
    static std::vector<uint32_t> buffers[4];
    for (auto& b : buffers) b.assign(width * height, 0);
    JPEGWrapper jpeg;
    int result = jpeg.readAndDecodeMemory(data, unsigned(size), buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data(), bytes,
                                          USize(int(width), int(height)));
    unsigned h = unsigned(result);
    // Scaling, rotation and zoom run only on a picture that decoded.
    if (result == 0) {
        h = h * 31u + jpeg.width() * 7u + jpeg.height();
        jpeg.resizeToFit(100, 80, Ratio(1, 1), false, true);
        jpeg.rotate(JPEG_ROTATE_CLOCKWISE, true);
        jpeg.zoom(2, 100, 80);
        jpeg.moveZoom(ZOOM_MOVE_RIGHT);
        h = h * 31u + jpeg.width() + jpeg.destinationWidth();
    }
    return h;
}
