// The readable text form of a profile image, and its conversion to and from the image.
//
//   profile swprofile
//   Config {
//       Country {
//           Country = 3
//       }
//       Customer {
//           Name {
//               Name = "Quolt"
//           }
//       }
//       Blob = bytes 3: 01 02 ff
//   }
//
// A section is a name and "{", its children on the following lines and "}" on a line of its
// own. A value is a name, "=" and a number (decimal or 0x hexadecimal: kind 5), a quoted text
// (kind 2, stored with its terminating zero byte; escapes \" \\ \n \t \xHH) or "bytes K:" with
// hexadecimal bytes (kind K, 2 to 4). Names are bare (letters, digits, _ . + -) or quoted; a name
// whose stored hash is not its own hash carries "@0x" and the hash. A "#" outside quotes starts a
// comment to the end of the line; blank lines are ignored. The dump writes the canonical form: four spaces per level, signed
// decimal numbers, bare names where possible, no comments.
#ifndef TOOLS_PROFILEC_PROFILETEXT_H
#define TOOLS_PROFILEC_PROFILETEXT_H

#include <cstdint>
#include <string>
#include <vector>

// Compiles text into an image; false with a message ("line N: ...") on a syntax error.
bool compileProfileText(const std::string& text, std::vector<uint8_t>& image, std::string& error);

// Writes an image as canonical text; false with a message when the image is refused.
bool dumpProfileImage(const std::vector<uint8_t>& image, std::string& text, std::string& error);

#endif
