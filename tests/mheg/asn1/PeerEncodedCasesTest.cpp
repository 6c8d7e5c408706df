// Cases encoded by the developers' pyasn1 module (tools/mheg5_asn1.py) from values written here,
// in both length forms, and decoded by the receiver's decoders: defaults, presence bits and
// selectors as the notation and the UK profile give them.
#include "tests/mheg/asn1/DecoderSupport.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using berbytes::Bytes;

// Python source for the target shared by the elementary actions below: a direct reference to
// object 3.
const char* kTarget = "\"target\": (\"direct-reference\", (\"internal-reference\", 3))";

// Wraps the given items in a scene that has just its required components, so whatever else a check
// finds in the record is a default. Several items are passed as one string, separated by commas.
std::string scene(const std::string& items) {
  return "{\"object-identifier\": (\"internal-reference\", 0), \"input-event-register\": 1, "
         "\"scene-coordinate-system\": {\"x-scene\": 720, \"y-scene\": 576}, \"items\": [" + items + "]}";
}

class PeerEncodedCases : public DecoderTest {
 protected:
  // A fatal assertion needs a function that returns void, and it leaves only this function.
  // Callers therefore test HasFatalFailure before they read the scene.
  void decodeScene(const Bytes& b, SceneClass* s) { ASSERT_EQ(0, decode(b, s, asn1D_SceneClass)); }
};

} // namespace

// Runs in two stages for each length form: the Python tool encodes all the values into files, then
// each file is read back and handed to the check of its case. The encoder does not share code with
// the decoders, so a misreading of the notation on one side shows up as a difference.
TEST_F(PeerEncodedCases, ValuesEncodedByThePeerDecode) {
  std::string t = kTarget;
  // Each case holds the type name, the value as Python source and the check for the decoded
  // record. Adding a case means adding one entry; file names and trace text follow from it.
  std::vector<std::pair<std::string, std::pair<std::string, std::function<void(const Bytes&)>>>> cases = {
      {"SceneClass", {scene("(\"rectangle\", {\"object-identifier\": (\"internal-reference\", 1), "
                            "\"original-box-size\": {\"x-length\": 5, \"y-length\": 6}})"),
                      [&](const Bytes& b) {
                        SceneClass s;
                        decodeScene(b, &s);
                        if (HasFatalFailure()) return;
                        // The value says nothing about the aspect ratio, so its bit must be clear,
                        // while the cursor flag gets its default.
                        EXPECT_EQ(0u, s.m & SceneClass::m_aspect_ratio);
                        EXPECT_EQ(0, s.moving_cursor);
                        // The selector is asserted before the union is read, because a pointer
                        // taken from the wrong alternative would be meaningless.
                        ASSERT_EQ(unsigned(GroupItem::T_rectangle), s.items.elem[0].t);
                        const LineArtClass* r = s.items.elem[0].u.rectangle;
                        EXPECT_EQ(1, r->bordered_bounding_box);
                        EXPECT_EQ(1, r->original_line_width);
                        EXPECT_EQ(1u, r->original_line_style);
                        // The lengths 5 and 6 differ so that an exchange of x and y is caught.
                        EXPECT_EQ(6, r->original_box_size.y_length);
                      }}},
      {"SceneClass", {scene("(\"text\", {\"object-identifier\": (\"internal-reference\", 1), "
                            "\"original-box-size\": {\"x-length\": 5, \"y-length\": 6}}), "
                            "(\"entry-field\", {\"object-identifier\": (\"internal-reference\", 2), "
                            "\"original-box-size\": {\"x-length\": 5, \"y-length\": 6}}), "
                            "(\"slider\", {\"object-identifier\": (\"internal-reference\", 3), "
                            "\"original-box-size\": {\"x-length\": 5, \"y-length\": 6}, \"orientation\": 1, \"max-value\": 9}), "
                            "(\"font\", {\"object-identifier\": (\"internal-reference\", 4)}), "
                            "(\"boolean-variable\", {\"object-identifier\": (\"internal-reference\", 5), "
                            "\"original-value\": (\"content-reference\", b\"/c\")}), "
                            "(\"stream\", {\"object-identifier\": (\"internal-reference\", 6)}), "
                            "(\"token-group\", {\"object-identifier\": (\"internal-reference\", 7), "
                            "\"token-group-items\": [{\"a-visible\": (\"internal-reference\", 1)}], "
                            "\"no-token-action-slots\": [(\"null\", None)]}), "
                            "(\"bitmap\", {\"object-identifier\": (\"internal-reference\", 8), "
                            "\"original-box-size\": {\"x-length\": 5, \"y-length\": 6}, \"original-transparency\": 100})"),
                      [&](const Bytes& b) {
                        SceneClass s;
                        decodeScene(b, &s);
                        if (HasFatalFailure()) return;
                        // The checks below pick items by position, in the order of the literal
                        // above. Asserting all eight first keeps indexes 0 to 7 inside the list.
                        ASSERT_EQ(8u, s.items.n);
                        const TextClass* text = s.items.elem[0].u.text;
                        // Text, entry field and slider were given only their required components,
                        // so apart from the maximum of 9 these numbers are the decoder's defaults.
                        EXPECT_EQ(2, text->line_orientation);
                        EXPECT_EQ(1, text->start_corner);
                        const EntryFieldClass* entry = s.items.elem[1].u.entry_field;
                        EXPECT_EQ(3, entry->input_type);
                        EXPECT_EQ(0, entry->max_length);
                        const SliderClass* slider = s.items.elem[2].u.slider;
                        EXPECT_EQ(1, slider->min_value);
                        EXPECT_EQ(1, slider->step_size);
                        EXPECT_EQ(1, slider->slider_style);
                        EXPECT_EQ(9, slider->max_value);
                        EXPECT_EQ(1, s.items.elem[3].u.font->initially_active);
                        // The variable starts from a reference to content, not a value, and the
                        // selector must say so.
                        EXPECT_EQ(unsigned(OriginalValue::T_content_reference), s.items.elem[4].u.boolean_variable->original_value.t);
                        const StreamClass* stream = s.items.elem[5].u.stream;
                        // Storage and looping are filled in below although the mask is 0: a
                        // default is visible in the field, never in m.
                        EXPECT_EQ(0u, stream->m);
                        EXPECT_EQ(2, stream->storage);
                        EXPECT_EQ(1u, stream->looping);
                        const TokenGroupClass* tg = s.items.elem[6].u.token_group;
                        // Exact equality also shows that no other optional component of the group
                        // was marked as present.
                        EXPECT_EQ(unsigned(TokenGroupClass::m_token_group_items | TokenGroupClass::m_no_token_action_slots), tg->m);
                        // The one item names a visible object and has no action slots of its own,
                        // which is separate from the null slot of the group checked next.
                        EXPECT_EQ(0u, tg->token_group_items.elem[0].m);
                        EXPECT_EQ(unsigned(ActionSlot::T_null), tg->no_token_action_slots.elem[0].t);
                        // 100 is the top of the accepted range, so this also shows that the limit
                        // itself is allowed.
                        EXPECT_EQ(100, s.items.elem[7].u.bitmap->original_transparency);
                      }}},
      {"ApplicationClass", {"{\"object-identifier\": (\"internal-reference\", 0), \"original-desktop-colour\": (\"colour-index\", 4), "
                            "\"original-group-cache-priority\": 255}",
                            [&](const Bytes& b) {
                              ApplicationClass a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ApplicationClass));
                              // The priority is encoded as 255, not left to its default of 127,
                              // and still sets no bit. A component with a default is read from its
                              // field alone.
                              EXPECT_EQ(unsigned(ApplicationClass::m_original_desktop_colour), a.m);
                              EXPECT_EQ(4, a.original_desktop_colour.u.colour_index);
                              EXPECT_EQ(255, a.original_group_cache_priority);
                            }}},
      {"ElementaryAction", {"(\"transition-to\", {" + t + ", \"connection-tag-or-null\": (\"null\", None)})",
                            [&](const Bytes& b) {
                              ElementaryAction a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ElementaryAction));
                              ASSERT_EQ(unsigned(ElementaryAction::T_transition_to), a.t);
                              // The connection tag is written out as null, and the decoder reports
                              // it like one that was left out: no bit is set.
                              EXPECT_EQ(0u, a.u.transition_to->m);
                            }}},
      {"ElementaryAction", {"(\"set-timer\", {" + t + ", \"timer-id\": (\"integer\", 1), \"new-timer\": {\"timer-value\": (\"integer\", 9)}})",
                            [&](const Bytes& b) {
                              ElementaryAction a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ElementaryAction));
                              // Two masks are involved. The outer one marks the new timer as
                              // present; the inner one, checked next, is 0 because the new timer
                              // holds nothing but its value.
                              EXPECT_EQ(unsigned(SetTimer::m_new_timer), a.u.set_timer->m);
                              EXPECT_EQ(0u, a.u.set_timer->new_timer.m);
                            }}},
      {"ElementaryAction", {"(\"call\", {" + t + ", \"call-succeeded\": (\"internal-reference\", 4)})",
                            [&](const Bytes& b) {
                              ElementaryAction a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ElementaryAction));
                              // The call passes no parameters, which leaves the mask empty. The
                              // required result reference has no bit.
                              EXPECT_EQ(0u, a.u.call->m);
                            }}},
      {"ElementaryAction", {"(\"set-input-mask\", {" + t + ", \"value\": (\"octetstring\", b\"\\x01\\x02\")})",
                            [&](const Bytes& b) {
                              ElementaryAction a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ElementaryAction));
                              EXPECT_EQ(126u, a.t);
                              // The backslashes are doubled in the C++ literal so that the case
                              // file carries Python escapes as plain text. The tool turns them
                              // into two octets, and that is the count expected here.
                              EXPECT_EQ(2u, a.u.set_input_mask->value.u.octetstring->numocts);
                            }}},
      {"ElementaryAction", {"(\"get-counter-max-position\", {" + t + ", \"result\": (\"internal-reference\", 4)})",
                            [&](const Bytes& b) {
                              ElementaryAction a;
                              ASSERT_EQ(0, decode(b, &a, asn1D_ElementaryAction));
                              EXPECT_EQ(125u, a.t);
                            }}},
      {"ReferencedContent", {"{\"content-reference\": b\"/r\"}",
                             [&](const Bytes& b) {
                               ReferencedContent r;
                               ASSERT_EQ(0, decode(b, &r, asn1D_ReferencedContent));
                               EXPECT_EQ(0u, r.m);
                               // The reference is given without a priority, so 127 comes from the
                               // decoder, the same default that an application has.
                               EXPECT_EQ(127, r.content_cache_priority);
                             }}},
      {"NewContentSize", {"(\"null\", None)",
                          [&](const Bytes& b) {
                            NewContentSize s;
                            ASSERT_EQ(0, decode(b, &s, asn1D_NewContentSize));
                            // Null is a real alternative of this choice with a selector of its
                            // own.
                            EXPECT_EQ(unsigned(NewContentSize::T_null), s.t);
                          }}},
      {"GenericInteger", {"(\"indirect-reference\", (\"external-reference\", {\"group-identifier\": b\"\", \"object-number\": 5}))",
                          [&](const Bytes& b) {
                            GenericInteger g;
                            ASSERT_EQ(0, decode(b, &g, asn1D_GenericInteger));
                            // Three levels are followed here: the integer is indirect, its
                            // reference is external, and that holds the object number. Each
                            // selector is asserted before the pointer below it is used.
                            ASSERT_EQ(unsigned(GenericInteger::T_indirect_reference), g.t);
                            ASSERT_EQ(unsigned(ObjectReference::T_external_reference), g.u.indirect_reference->t);
                            EXPECT_EQ(nullptr, g.u.indirect_reference->u.external_reference->group_identifier.data);
                            EXPECT_EQ(5, g.u.indirect_reference->u.external_reference->object_number);
                          }}},
  };
  TempRoot root;
  std::string list = root.path() + "/cases.txt";
  {
    // The enclosing block closes the stream, so the whole list is on disk before the tool opens
    // it.
    std::ofstream out(list);
    // One line per case: type, output path and value, separated by tabs. A value must therefore
    // contain no raw tab or newline. Paths use the index because types repeat; ElementaryAction
    // alone occurs five times.
    for (size_t i = 0; i < cases.size(); ++i)
      out << cases[i].first << '\t' << root.path() << "/case-" << i << '\t' << cases[i].second.first << '\n';
  }
  std::string tool = std::string(QUOLT_TOOLS_DIR) + "/mheg5_asn1.py";
  // Both rounds write to the same paths, so the files of a round have to be read before the next
  // encoding replaces them.
  for (const char* form : {"", "--indefinite "}) {
    // A failed run ends the test here. Otherwise the second round could read the files left by the
    // first and pass on the wrong length form.
    ASSERT_TRUE(runPythonPeer(tool, std::string("encode ") + form + "'" + list + "'")) << form;
    for (size_t i = 0; i < cases.size(); ++i) {
      // Binary mode matters because encoded bytes can look like line endings, which some platforms
      // would convert.
      std::ifstream in(root.path() + "/case-" + std::to_string(i), std::ios::binary);
      Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The checks are shared by both forms, so a failure inside one would not tell which encoding
      // caused it. The trace adds the form, type and value, and ends with the iteration.
      SCOPED_TRACE(std::string(form) + cases[i].first + " " + cases[i].second.first);
      // A file that could not be opened also reads as empty, so this catches a case the tool did
      // not write.
      ASSERT_FALSE(bytes.empty());
      // A fatal assertion inside a check leaves only that check, so the remaining cases still run.
      cases[i].second.second(bytes);
    }
  }
}
