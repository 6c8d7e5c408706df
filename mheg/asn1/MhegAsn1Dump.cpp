/*
 * Renders a decoded MHEG-5 application or scene as indented text. mhegDumpFile chooses the record
 * type from the first byte, decodes into a context and hands the record to mhegDump, which has to
 * finish before the context is deleted because records point into it. From there the overloaded
 * put functions walk the record recursively and append to a single Dumper passed by reference.
 * Optional components appear when their presence bit is set, choices are followed through their
 * selector, and an unmatched selector prints as "#0". Parts common to several classes are
 * templates that find members by name, as the records share no base.
 */
#include "mheg/asn1/MhegAsn1Dump.h"

#include "mheg/asn1/MhegAsn1Decoders.h"

#include <cstdio>

namespace {

// Collects the text and tracks the nesting depth. Calls to open and close must pair: an extra
// close would make the depth negative, and indent would then convert it to an enormous string
// length and throw.
class Dumper {
 public:
  // Produces one finished line at the current depth, such as "    content-hook: 3" two levels
  // down. The value is written as it is, so a line break inside it would disturb the layout.
  void line(const std::string& label, const std::string& value) { text_ += indent() + label + ": " + value + "\n"; }
  // Writes a heading such as "scene m=0x20 {". The optional extra text is set off by one space,
  // which is left out when there is none.
  void open(const std::string& label, const std::string& extra = "") {
    text_ += indent() + label + (extra.empty() ? "" : " " + extra) + " {\n";
    // Raised after the heading is written, so the heading stays at the outer level and what
    // follows is indented under it.
    ++depth_;
  }
  void close() {
    // Lowered before the brace is written, so that the brace lines up with the heading that opened
    // the block.
    --depth_;
    text_ += indent() + "}\n";
  }
  // Refers to the member and is valid as long as the Dumper is. The mhegDump functions return a
  // copy, which outlives their local Dumper.
  const std::string& text() const { return text_; }

 private:
  std::string indent() const { return std::string(size_t(depth_) * 2, ' '); }
  std::string text_;
  int depth_ = 0;
};

// Octet strings are shown in hex, so the output stays printable whatever they contain. The count
// in numocts sets the length, so zero octets do not end the string: 41 00 gives "0x4100", and an
// empty string gives "0x".
std::string hexOf(const ASN1DynOctStr& s) {
  std::string out = "0x";
  // Room for two digits and the terminator. An octet adds exactly two characters, leading zero
  // included, so the result can be split back into octets.
  char two[3];
  for (ASN1UINT i = 0; i < s.numocts; ++i) {
    snprintf(two, sizeof two, "%02x", s.data[i]);
    out += two;
  }
  return out;
}

// Shows the raw presence word, including bits that no component uses. The 16 characters are enough
// for "m=0x", eight hex digits and the terminator.
std::string presence(ASN1UINT m) {
  char text[16];
  snprintf(text, sizeof text, "m=0x%x", m);
  return text;
}

// Builds a label that names the chosen alternative. It is passed on as the label of the value, so
// a choice and its integer share one line: "original-value: #2 integer: 7".
std::string alternative(const std::string& label, ASN1UINT selector, const char* name) {
  return label + ": #" + std::to_string(selector) + " " + name;
}

// Enumerated components such as orientation and input_type have no overload of their own and
// arrive here, so they print as numbers and not as names.
void put(Dumper& d, const std::string& label, ASN1INT v) { d.line(label, std::to_string(v)); }
// Named apart from put so that the caller states the value is unsigned; through the signed
// overload a large value could come out negative.
void putUnsigned(Dumper& d, const std::string& label, ASN1UINT v) { d.line(label, std::to_string(v)); }
// Any nonzero value counts as true. The separate name is needed because a boolean passed to put
// would print as a number.
void putBool(Dumper& d, const std::string& label, ASN1BOOL v) { d.line(label, v ? "true" : "false"); }
void put(Dumper& d, const std::string& label, const ASN1DynOctStr& v) { d.line(label, hexOf(v)); }
// Printed when a selector matches no alternative. The text is fixed, so "#0" can also stand for an
// unknown selector such as 9 and does not prove that it was zero.
void empty(Dumper& d, const std::string& label) { d.line(label, "#0"); }

template <class T, class F>
void putList(Dumper& d, const std::string& label, const Asn1List<T>& list, F element) {
  d.open(label, "[" + std::to_string(list.n) + "]");
  for (ASN1UINT i = 0; i < list.n; ++i) element(d, std::string("-"), list.elem[i]);
  d.close();
}

void put(Dumper& d, const std::string& label, const ObjectReference& r);
void put(Dumper& d, const std::string& label, const ExternalReference& r) {
  d.open(label);
  put(d, "group-identifier", r.group_identifier);
  put(d, "object-number", r.object_number);
  d.close();
}

// An internal reference is a value in the union, an external one is a pointer. The selector is
// tested before the pointer is followed, because both occupy the same storage.
void put(Dumper& d, const std::string& label, const ObjectReference& r) {
  if (r.t == ObjectReference::T_internal_reference) put(d, alternative(label, r.t, "internal-reference"), r.u.internal_reference);
  else if (r.t == ObjectReference::T_external_reference) put(d, alternative(label, r.t, "external-reference"), *r.u.external_reference);
  else empty(d, label);
}

// The overloads for generic types share one shape: alternative 1 is the direct value and
// alternative 2 a reference to be resolved at run time. The dump shows that reference and does not
// resolve it.
void put(Dumper& d, const std::string& label, const GenericObjectReference& g) {
  if (g.t == 1) put(d, alternative(label, 1, "direct-reference"), *g.u.direct_reference);
  else if (g.t == 2) put(d, alternative(label, 2, "indirect-reference"), *g.u.indirect_reference);
  else empty(d, label);
}

// The literal integer sits in the union and is passed on as it is, while the indirect reference
// has to be dereferenced.
void put(Dumper& d, const std::string& label, const GenericInteger& g) {
  if (g.t == 1) put(d, alternative(label, 1, "integer"), g.u.integer);
  else if (g.t == 2) put(d, alternative(label, 2, "indirect-reference"), *g.u.indirect_reference);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const GenericBoolean& g) {
  if (g.t == 1) putBool(d, alternative(label, 1, "boolean"), g.u.boolean);
  else if (g.t == 2) put(d, alternative(label, 2, "indirect-reference"), *g.u.indirect_reference);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const GenericOctetString& g) {
  if (g.t == 1) put(d, alternative(label, 1, "octetstring"), *g.u.octetstring);
  else if (g.t == 2) put(d, alternative(label, 2, "indirect-reference"), *g.u.indirect_reference);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const GenericContentReference& g) {
  if (g.t == 1) put(d, alternative(label, 1, "content-reference"), *g.u.content_reference);
  else if (g.t == 2) put(d, alternative(label, 2, "indirect-reference"), *g.u.indirect_reference);
  else empty(d, label);
}

// Just the content size is optional. The cache priority is printed whatever m holds.
void put(Dumper& d, const std::string& label, const ReferencedContent& r) {
  d.open(label, presence(r.m));
  put(d, "content-reference", r.content_reference);
  if (r.m & ReferencedContent::m_content_size) put(d, "content-size", r.content_size);
  put(d, "content-cache-priority", r.content_cache_priority);
  d.close();
}

void put(Dumper& d, const std::string& label, const ContentBody& c) {
  if (c.t == 1) put(d, alternative(label, 1, "included-content"), *c.u.included_content);
  else if (c.t == 2) put(d, alternative(label, 2, "referenced-content"), *c.u.referenced_content);
  else empty(d, label);
}

// Null is a chosen alternative here and prints as "#2 null: null", so a reader can tell it from
// "#0", where no alternative matched.
void put(Dumper& d, const std::string& label, const NewContentSize& s) {
  if (s.t == 1) put(d, alternative(label, 1, "content-size"), *s.u.content_size);
  else if (s.t == 2) d.line(alternative(label, 2, "null"), "null");
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const NewReferencedContent& r) {
  d.open(label, presence(r.m));
  put(d, "generic-content-reference", r.generic_content_reference);
  // Printed without a presence test because this choice has a null alternative of its own; bit 0
  // covers just the cache priority.
  put(d, "new-content-size", r.new_content_size);
  if (r.m & 1) put(d, "new-content-cache-priority", r.new_content_cache_priority);
  d.close();
}

void put(Dumper& d, const std::string& label, const NewContent& c) {
  if (c.t == 1) put(d, alternative(label, 1, "new-included-content"), *c.u.new_included_content);
  else if (c.t == 2) put(d, alternative(label, 2, "new-referenced-content"), *c.u.new_referenced_content);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const Colour& c) {
  if (c.t == 1) put(d, alternative(label, 1, "colour-index"), c.u.colour_index);
  else if (c.t == 2) put(d, alternative(label, 2, "absolute-colour"), *c.u.absolute_colour);
  else empty(d, label);
}

// Both alternatives are pointers, unlike Colour, where the index is stored in the union.
void put(Dumper& d, const std::string& label, const NewColour& c) {
  if (c.t == 1) put(d, alternative(label, 1, "new-colour-index"), *c.u.new_colour_index);
  else if (c.t == 2) put(d, alternative(label, 2, "new-absolute-colour"), *c.u.new_absolute_colour);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const FontBody& f) {
  if (f.t == 1) put(d, alternative(label, 1, "indirect-font"), *f.u.indirect_font);
  else if (f.t == 2) put(d, alternative(label, 2, "direct-font"), *f.u.direct_font);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const NewFont& f) {
  if (f.t == 1) put(d, alternative(label, 1, "new-font-name"), *f.u.new_font_name);
  else if (f.t == 2) put(d, alternative(label, 2, "new-font-reference"), *f.u.new_font_reference);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const XYPosition& p) {
  d.open(label);
  put(d, "x-position", p.x_position);
  put(d, "y-position", p.y_position);
  d.close();
}

void put(Dumper& d, const std::string& label, const OriginalBoxSize& p) {
  d.open(label);
  put(d, "x-length", p.x_length);
  put(d, "y-length", p.y_length);
  d.close();
}

void put(Dumper& d, const std::string& label, const Point& p) {
  d.open(label);
  put(d, "x", p.x);
  put(d, "y", p.y);
  d.close();
}

// With bit 0 clear the denominator line is left out, and no default is printed in its place.
void put(Dumper& d, const std::string& label, const Rational& r) {
  d.open(label, presence(r.m));
  put(d, "numerator", r.numerator);
  if (r.m & 1) put(d, "denominator", r.denominator);
  d.close();
}

// Returning the result of a void call leaves the function from within the case, so empty is
// reached just when no case matched.
void put(Dumper& d, const std::string& label, const GenericValue& v) {
  switch (v.t) {
  case 1: return put(d, alternative(label, 1, "new-generic-boolean"), *v.u.new_generic_boolean);
  case 2: return put(d, alternative(label, 2, "new-generic-integer"), *v.u.new_generic_integer);
  case 3: return put(d, alternative(label, 3, "new-generic-octetstring"), *v.u.new_generic_octetstring);
  case 4: return put(d, alternative(label, 4, "new-generic-object-reference"), *v.u.new_generic_object_reference);
  case 5: return put(d, alternative(label, 5, "new-generic-content-reference"), *v.u.new_generic_content_reference);
  }
  empty(d, label);
}

// Has three alternatives where GenericValue has five, and spells the third name "octet-string"
// with a hyphen, so the two switches cannot simply be merged without changing the output.
void put(Dumper& d, const std::string& label, const EmulatedEventData& v) {
  switch (v.t) {
  case 1: return put(d, alternative(label, 1, "new-generic-boolean"), *v.u.new_generic_boolean);
  case 2: return put(d, alternative(label, 2, "new-generic-integer"), *v.u.new_generic_integer);
  case 3: return put(d, alternative(label, 3, "new-generic-octet-string"), *v.u.new_generic_octet_string);
  }
  empty(d, label);
}

void put(Dumper& d, const std::string& label, const ConnectionTagOrNull& c) {
  if (c.t == 1) put(d, alternative(label, 1, "connection-tag"), *c.u.connection_tag);
  else if (c.t == 2) d.line(alternative(label, 2, "null"), "null");
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const EventData& e) {
  // Goes through putBool so that the event data shows as true or false; integers and strings use
  // put.
  if (e.t == 1) putBool(d, alternative(label, 1, "boolean"), e.u.boolean);
  else if (e.t == 2) put(d, alternative(label, 2, "integer"), e.u.integer);
  else if (e.t == 3) put(d, alternative(label, 3, "octetstring"), *e.u.octetstring);
  else empty(d, label);
}

template <class T>
void putElements(Dumper& d, const std::string& label, const Asn1List<T>& list) {
  putList(d, label, list, [](Dumper& dd, const std::string& l, const T& e) { put(dd, l, e); });
}

// ---- actions ----

template <int N>
void put(Dumper& d, const std::string& label, const IntegerParameters<N>& p) {
  d.open(label);
  put(d, "target", p.target);
  for (int i = 0; i < N; ++i) put(d, N == 1 ? std::string("value") : "value-" + std::to_string(i + 1), p.value[i]);
  d.close();
}

template <int N>
void put(Dumper& d, const std::string& label, const ResultParameters<N>& p) {
  d.open(label);
  put(d, "target", p.target);
  for (int i = 0; i < N; ++i) put(d, N == 1 ? std::string("result") : "result-" + std::to_string(i + 1), p.result[i]);
  d.close();
}

void put(Dumper& d, const std::string& label, const IntegerResultParameters& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "value", p.value);
  put(d, "result", p.result);
  d.close();
}

template <class V>
void put(Dumper& d, const std::string& label, const ValueParameter<V>& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "value", p.value);
  d.close();
}

void put(Dumper& d, const std::string& label, const AddItem& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "item-index", p.item_index);
  put(d, "item", p.item);
  d.close();
}

template <class T>
void putCall(Dumper& d, const std::string& label, const T& p, const char* succeeded, const ObjectReference& s) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  put(d, succeeded, s);
  // Bit 0 is the presence bit of the parameters. When it is clear no list is printed, not even an
  // empty one.
  if (p.m & 1) putElements(d, "parameters", p.parameters);
  d.close();
}
void put(Dumper& d, const std::string& label, const Call& p) { putCall(d, label, p, "call-succeeded", p.call_succeeded); }
void put(Dumper& d, const std::string& label, const Fork& p) { putCall(d, label, p, "fork-succeeded", p.fork_succeeded); }

void put(Dumper& d, const std::string& label, const Clone& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "clone-ref-var", p.clone_ref_var);
  d.close();
}

template <class T>
void putPoly(Dumper& d, const std::string& label, const T& p) {
  d.open(label);
  put(d, "target", p.target);
  putElements(d, "pointlist", p.pointlist);
  d.close();
}
void put(Dumper& d, const std::string& label, const DrawPolygon& p) { putPoly(d, label, p); }
void put(Dumper& d, const std::string& label, const DrawPolyline& p) { putPoly(d, label, p); }

void put(Dumper& d, const std::string& label, const GetEngineSupport& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "feature", p.feature);
  put(d, "answer", p.answer);
  d.close();
}

void put(Dumper& d, const std::string& label, const OpenConnection& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "open-succeeded", p.open_succeeded);
  put(d, "protocol", p.protocol);
  put(d, "address", p.address);
  put(d, "connection-tag", p.connection_tag);
  d.close();
}

void put(Dumper& d, const std::string& label, const ReadPersistent& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "read-succeeded", p.read_succeeded);
  putElements(d, "out-variables", p.out_variables);
  put(d, "in-file-name", p.in_file_name);
  d.close();
}

void put(Dumper& d, const std::string& label, const StorePersistent& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "store-succeeded", p.store_succeeded);
  putElements(d, "in-variables", p.in_variables);
  put(d, "out-file-name", p.out_file_name);
  d.close();
}

void put(Dumper& d, const std::string& label, const SendEvent& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  put(d, "emulated-event-source", p.emulated_event_source);
  put(d, "emulated-event-type", p.emulated_event_type);
  // Bit 0 covers the data alone. The source and the type belong to the event itself and are
  // printed without a test.
  if (p.m & 1) put(d, "emulated-event-data", p.emulated_event_data);
  d.close();
}

void put(Dumper& d, const std::string& label, const SetCounterTrigger& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  put(d, "trigger-identifier", p.trigger_identifier);
  if (p.m & 1) put(d, "new-counter-value", p.new_counter_value);
  d.close();
}

void put(Dumper& d, const std::string& label, const SetCursorShape& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  if (p.m & 1) put(d, "new-cursor-shape", p.new_cursor_shape);
  d.close();
}

void put(Dumper& d, const std::string& label, const SetData& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "new-content", p.new_content);
  d.close();
}

// When bit 0 is clear the block holds just the target, which keeps "no colour given" apart from a
// colour that was given with index 0.
void put(Dumper& d, const std::string& label, const SetFillColour& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  if (p.m & 1) put(d, "new-fill-colour", p.new_fill_colour);
  d.close();
}

void put(Dumper& d, const std::string& label, const SetFontRef& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "new-font", p.new_font);
  d.close();
}

void put(Dumper& d, const std::string& label, const SetSpeed& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "new-speed", p.new_speed);
  d.close();
}

// Two presence words are nested here. Bit 0 of p.m says whether there is a new timer at all, and
// bit 0 of new_timer.m whether it has an absolute-time flag. With p.m at 1 and new_timer.m at 0,
// the block shows the timer value alone.
void put(Dumper& d, const std::string& label, const SetTimer& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  put(d, "timer-id", p.timer_id);
  if (p.m & 1) {
    d.open("new-timer", presence(p.new_timer.m));
    put(d, "timer-value", p.new_timer.timer_value);
    if (p.new_timer.m & 1) put(d, "absolute-time", p.new_timer.absolute_time);
    d.close();
  }
  d.close();
}

void put(Dumper& d, const std::string& label, const SetVariable& p) {
  d.open(label);
  put(d, "target", p.target);
  put(d, "new-variable-value", p.new_variable_value);
  d.close();
}

void put(Dumper& d, const std::string& label, const TestVariable& p) {
  d.open(label);
  put(d, "target", p.target);
  // The member has a trailing underscore because operator is a C++ keyword. The label omits it,
  // and the comparison prints as its number.
  put(d, "operator", p.operator_);
  put(d, "comparison-value", p.comparison_value);
  d.close();
}

void put(Dumper& d, const std::string& label, const TransitionTo& p) {
  d.open(label, presence(p.m));
  put(d, "target", p.target);
  // Prints without a test, since the choice can itself be null; bit 0 of m concerns the transition
  // effect.
  put(d, "connection-tag-or-null", p.connection_tag_or_null);
  if (p.m & 1) put(d, "transition-effect", p.transition_effect);
  d.close();
}

// Turns a member name into the notation's spelling, for example "set_data" into "set-data". It
// works on a copy, so the string literal passed in is left alone.
std::string notationName(const char* member) {
  std::string name = member;
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

// The cases are generated from the MHEG_ASN1_ACTIONS list. An action added there gets its case
// here by itself, but its parameter type also needs a put overload. A selector used twice in the
// list would fail to compile as a duplicate case.
void put(Dumper& d, const std::string& label, const ElementaryAction& a) {
  switch (a.t) {
#define MHEG_ASN1_DUMP_ACTION(tag, selector, member, type) \
  case selector:                                           \
    return put(d, alternative(label, selector, notationName(#member).c_str()), *a.u.member);
    MHEG_ASN1_ACTIONS(MHEG_ASN1_DUMP_ACTION)
#undef MHEG_ASN1_DUMP_ACTION
  }
  empty(d, label);
}

// An action is a list of elementary actions, so it prints as a counted list such as "link-effect
// [2] {", with the entries in stored order.
void put(Dumper& d, const std::string& label, const ActionClass& list) { putElements(d, label, list); }

// ---- classes ----

template <class R>
void putIngredient(Dumper& d, const R& r) {
  putBool(d, "initially-active", r.initially_active);
  if (r.m & R::m_content_hook) put(d, "content-hook", r.content_hook);
  if (r.m & R::m_original_content) put(d, "original-content", r.original_content);
  putBool(d, "shared", r.shared);
}

template <class R>
void putVisible(Dumper& d, const R& r) {
  put(d, "original-box-size", r.original_box_size);
  if (r.m & R::m_original_position) put(d, "original-position", r.original_position);
  if (r.m & R::m_original_palette_ref) put(d, "original-palette-ref", r.original_palette_ref);
}

// Font items also arrive here, as they use the same record. The label built by the GroupItem
// overload is what says "font".
void put(Dumper& d, const std::string& label, const IngredientClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  d.close();
}

void put(Dumper& d, const std::string& label, const ProgramClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  // Comes out in hex like other octet strings, so a readable program name has to be converted back
  // from its octets.
  put(d, "name", r.name);
  putBool(d, "initially-available", r.initially_available);
  d.close();
}

// The boolean and integer cases take their value from the union; the other three follow a pointer
// that is meaningful just for their own selector.
void put(Dumper& d, const std::string& label, const OriginalValue& v) {
  switch (v.t) {
  case 1: return putBool(d, alternative(label, 1, "boolean"), v.u.boolean);
  case 2: return put(d, alternative(label, 2, "integer"), v.u.integer);
  case 3: return put(d, alternative(label, 3, "octetstring"), *v.u.octetstring);
  case 4: return put(d, alternative(label, 4, "object-reference"), *v.u.object_reference);
  case 5: return put(d, alternative(label, 5, "content-reference"), *v.u.content_reference);
  }
  empty(d, label);
}

void put(Dumper& d, const std::string& label, const VariableClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  // Carries a selector of its own, so the output names the type of the stored value beside the
  // variable kind that the caller put in the label.
  put(d, "original-value", r.original_value);
  d.close();
}

void put(Dumper& d, const std::string& label, const LinkClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  // The condition is printed in place, in a nested block that shows its own presence word next to
  // the one of the link.
  d.open("link-condition", presence(r.link_condition.m));
  put(d, "event-source", r.link_condition.event_source);
  put(d, "event-type", r.link_condition.event_type);
  // Tests the condition's word and not the link's. In r.m the same bit would mean a content hook.
  if (r.link_condition.m & 1) put(d, "event-data", r.link_condition.event_data);
  d.close();
  put(d, "link-effect", r.link_effect);
  d.close();
}

void put(Dumper& d, const std::string& label, const AudioClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  put(d, "component-tag", r.component_tag);
  put(d, "original-volume", r.original_volume);
  d.close();
}

void put(Dumper& d, const std::string& label, const VideoClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  // Works because VideoClass repeats the member and bit names of the visible classes; AudioClass
  // has none of them and skips this step.
  putVisible(d, r);
  put(d, "component-tag", r.component_tag);
  put(d, "termination", r.termination);
  d.close();
}

void put(Dumper& d, const std::string& label, const StreamComponent& c) {
  if (c.t == 1) put(d, alternative(label, 1, "audio"), *c.u.audio);
  else if (c.t == 2) put(d, alternative(label, 2, "video"), *c.u.video);
  else empty(d, label);
}

void put(Dumper& d, const std::string& label, const StreamClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  // A stream with no multiplex prints nothing here, whereas one with an empty multiplex prints
  // "multiplex [0] {" and its closing brace.
  if (r.m & StreamClass::m_multiplex) putElements(d, "multiplex", r.multiplex);
  put(d, "storage", r.storage);
  putUnsigned(d, "looping", r.looping);
  d.close();
}

void put(Dumper& d, const std::string& label, const ActionSlot& s) {
  // A null slot still gets a line, so the entries in the output keep the same count and order as
  // the slots in the list.
  if (s.t == 1) d.line(alternative(label, 1, "null"), "null");
  else if (s.t == 2) put(d, alternative(label, 2, "action-class"), *s.u.action_class);
  else empty(d, label);
}

// A row of plain integers. A table with two rows prints as an outer "[2]" list holding two inner
// lists, with each number on a line of its own.
void put(Dumper& d, const std::string& label, const Movement& m) {
  putList(d, label, m, [](Dumper& dd, const std::string& l, ASN1INT v) { put(dd, l, v); });
}

void put(Dumper& d, const std::string& label, const TokenGroupItem& t) {
  d.open(label, presence(t.m));
  put(d, "a-visible", t.a_visible);
  if (t.m & 1) putElements(d, "action-slots", t.action_slots);
  d.close();
}

template <class R>
void putTokenGroup(Dumper& d, const R& r) {
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  if (r.m & R::m_movement_table) putElements(d, "movement-table", r.movement_table);
  if (r.m & R::m_token_group_items) putElements(d, "token-group-items", r.token_group_items);
  if (r.m & R::m_no_token_action_slots) putElements(d, "no-token-action-slots", r.no_token_action_slots);
}

void put(Dumper& d, const std::string& label, const TokenGroupClass& r) {
  d.open(label, presence(r.m));
  putTokenGroup(d, r);
  d.close();
}

void put(Dumper& d, const std::string& label, const ListGroupClass& r) {
  d.open(label, presence(r.m));
  putTokenGroup(d, r);
  // Has no presence bit in ListGroupClass, so an empty list appears here with a count of 0 where
  // the optional lists before it would be missing.
  putElements(d, "positions", r.positions);
  putBool(d, "wrap-around", r.wrap_around);
  putBool(d, "multiple-selection", r.multiple_selection);
  d.close();
}

void put(Dumper& d, const std::string& label, const BitmapClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  putVisible(d, r);
  putBool(d, "tiling", r.tiling);
  put(d, "original-transparency", r.original_transparency);
  d.close();
}

void put(Dumper& d, const std::string& label, const LineArtClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  putIngredient(d, r);
  putVisible(d, r);
  putBool(d, "bordered-bounding-box", r.bordered_bounding_box);
  put(d, "original-line-width", r.original_line_width);
  putUnsigned(d, "original-line-style", r.original_line_style);
  // The two colours have separate bits and appear independently: with 0x10 set and 0x20 clear
  // there is a line colour and no fill colour.
  if (r.m & LineArtClass::m_original_ref_line_colour) put(d, "original-ref-line-colour", r.original_ref_line_colour);
  if (r.m & LineArtClass::m_original_ref_fill_colour) put(d, "original-ref-fill-colour", r.original_ref_fill_colour);
  d.close();
}

template <class R>
void putButtonHead(Dumper& d, const R& r) {
  if (r.m & R::m_button_ref_colour) put(d, "button-ref-colour", r.button_ref_colour);
  if (r.m & R::m_highlight_ref_colour) put(d, "highlight-ref-colour", r.highlight_ref_colour);
}

void put(Dumper& d, const std::string& label, const ButtonClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  // The colours come before the ingredient fields here because the record holds them in that
  // order; the output follows the record and not the grouping of the helpers.
  putButtonHead(d, r);
  putIngredient(d, r);
  putVisible(d, r);
  putBool(d, "engine-resp", r.engine_resp);
  d.close();
}

template <class R>
void putPushButton(Dumper& d, const R& r) {
  put(d, "object-identifier", r.object_identifier);
  if (r.m & R::m_character_set) put(d, "character-set", r.character_set);
  putButtonHead(d, r);
  putIngredient(d, r);
  putVisible(d, r);
  putBool(d, "engine-resp", r.engine_resp);
  if (r.m & R::m_original_label) put(d, "original-label", r.original_label);
}

void put(Dumper& d, const std::string& label, const PushButtonClass& r) {
  d.open(label, presence(r.m));
  putPushButton(d, r);
  d.close();
}

void put(Dumper& d, const std::string& label, const SwitchButtonClass& r) {
  d.open(label, presence(r.m));
  putPushButton(d, r);
  put(d, "button-style", r.button_style);
  d.close();
}

template <class R>
void putTextHead(Dumper& d, const R& r) {
  put(d, "object-identifier", r.object_identifier);
  if (r.m & R::m_character_set) put(d, "character-set", r.character_set);
  if (r.m & R::m_background_colour) put(d, "background-colour", r.background_colour);
  if (r.m & R::m_text_colour) put(d, "text-colour", r.text_colour);
  if (r.m & R::m_font_attributes) put(d, "font-attributes", r.font_attributes);
}

template <class R>
void putTextTail(Dumper& d, const R& r) {
  putIngredient(d, r);
  putVisible(d, r);
  if (r.m & R::m_original_font) put(d, "original-font", r.original_font);
  put(d, "horizontal-justification", r.horizontal_justification);
  put(d, "vertical-justification", r.vertical_justification);
  put(d, "line-orientation", r.line_orientation);
  put(d, "start-corner", r.start_corner);
  putBool(d, "text-wrapping", r.text_wrapping);
}

void put(Dumper& d, const std::string& label, const TextClass& r) {
  d.open(label, presence(r.m));
  putTextHead(d, r);
  putTextTail(d, r);
  d.close();
}

template <class R>
void putInteractibleText(Dumper& d, const R& r) {
  putTextHead(d, r);
  if (r.m & R::m_highlight_ref_colour) put(d, "highlight-ref-colour", r.highlight_ref_colour);
  putTextTail(d, r);
  putBool(d, "engine-resp", r.engine_resp);
}

void put(Dumper& d, const std::string& label, const EntryFieldClass& r) {
  d.open(label, presence(r.m));
  putInteractibleText(d, r);
  put(d, "input-type", r.input_type);
  // The input type printed above does not decide whether this line appears; the presence bit alone
  // does.
  if (r.m & EntryFieldClass::m_char_list) put(d, "char-list", r.char_list);
  putBool(d, "obscured-input", r.obscured_input);
  put(d, "max-length", r.max_length);
  d.close();
}

void put(Dumper& d, const std::string& label, const HyperTextClass& r) {
  d.open(label, presence(r.m));
  putInteractibleText(d, r);
  d.close();
}

void put(Dumper& d, const std::string& label, const SliderClass& r) {
  d.open(label, presence(r.m));
  put(d, "object-identifier", r.object_identifier);
  // Written out here because the slider has no button colour and therefore cannot use
  // putButtonHead.
  if (r.m & SliderClass::m_highlight_ref_colour) put(d, "highlight-ref-colour", r.highlight_ref_colour);
  if (r.m & SliderClass::m_slider_ref_colour) put(d, "slider-ref-colour", r.slider_ref_colour);
  putIngredient(d, r);
  putVisible(d, r);
  putBool(d, "engine-resp", r.engine_resp);
  put(d, "orientation", r.orientation);
  put(d, "max-value", r.max_value);
  put(d, "min-value", r.min_value);
  // A missing initial value leaves no line. The minimum is not printed in its place, so the dump
  // shows what the file held and not what an engine would assume.
  if (r.m & SliderClass::m_initial_value) put(d, "initial-value", r.initial_value);
  if (r.m & SliderClass::m_initial_portion) put(d, "initial-portion", r.initial_portion);
  put(d, "step-size", r.step_size);
  put(d, "slider-style", r.slider_style);
  d.close();
}

// The case numbers mirror the T_ constants of GroupItem and must change with them. The five
// variable cases all reach the same VariableClass overload, as do both line art cases theirs, so
// the name in the label is the only sign of the kind.
void put(Dumper& d, const std::string& label, const GroupItem& g) {
  std::string l = label;
  switch (g.t) {
  case 1: return put(d, alternative(l, 1, "resident-program"), *g.u.resident_program);
  case 2: return put(d, alternative(l, 2, "font"), *g.u.font);
  case 3: return put(d, alternative(l, 3, "boolean-variable"), *g.u.boolean_variable);
  case 4: return put(d, alternative(l, 4, "integer-variable"), *g.u.integer_variable);
  case 5: return put(d, alternative(l, 5, "octet-string-variable"), *g.u.octet_string_variable);
  case 6: return put(d, alternative(l, 6, "object-reference-variable"), *g.u.object_reference_variable);
  case 7: return put(d, alternative(l, 7, "content-reference-variable"), *g.u.content_reference_variable);
  case 8: return put(d, alternative(l, 8, "link"), *g.u.link);
  case 9: return put(d, alternative(l, 9, "stream"), *g.u.stream);
  case 10: return put(d, alternative(l, 10, "bitmap"), *g.u.bitmap);
  case 11: return put(d, alternative(l, 11, "dynamic-line-art"), *g.u.dynamic_line_art);
  case 12: return put(d, alternative(l, 12, "rectangle"), *g.u.rectangle);
  case 13: return put(d, alternative(l, 13, "hotspot"), *g.u.hotspot);
  case 14: return put(d, alternative(l, 14, "switch-button"), *g.u.switch_button);
  case 15: return put(d, alternative(l, 15, "push-button"), *g.u.push_button);
  case 16: return put(d, alternative(l, 16, "text"), *g.u.text);
  case 17: return put(d, alternative(l, 17, "entry-field"), *g.u.entry_field);
  case 18: return put(d, alternative(l, 18, "hypertext"), *g.u.hypertext);
  case 19: return put(d, alternative(l, 19, "slider"), *g.u.slider);
  case 20: return put(d, alternative(l, 20, "token-group"), *g.u.token_group);
  case 21: return put(d, alternative(l, 21, "list-group"), *g.u.list_group);
  }
  // Items with a selector outside 1 to 21 become a "#0" line, so the list still shows as many
  // entries as its count.
  empty(d, label);
}

// Integer alternatives are passed by value and the others through their pointer, following the
// union in DefaultAttribute. Mixing the two up would read an integer as an address.
void put(Dumper& d, const std::string& label, const DefaultAttribute& a) {
  switch (a.t) {
  case 1: return put(d, alternative(label, 1, "character-set"), a.u.character_set);
  case 2: return put(d, alternative(label, 2, "background-colour"), *a.u.background_colour);
  case 3: return put(d, alternative(label, 3, "text-content-hook"), a.u.text_content_hook);
  case 4: return put(d, alternative(label, 4, "text-colour"), *a.u.text_colour);
  case 5: return put(d, alternative(label, 5, "font"), *a.u.font);
  case 6: return put(d, alternative(label, 6, "font-attributes"), *a.u.font_attributes);
  case 7: return put(d, alternative(label, 7, "interchanged-program-content-hook"), a.u.interchanged_program_content_hook);
  case 8: return put(d, alternative(label, 8, "stream-content-hook"), a.u.stream_content_hook);
  case 9: return put(d, alternative(label, 9, "bitmap-content-hook"), a.u.bitmap_content_hook);
  case 10: return put(d, alternative(label, 10, "line-art-content-hook"), a.u.line_art_content_hook);
  case 11: return put(d, alternative(label, 11, "button-ref-colour"), *a.u.button_ref_colour);
  case 12: return put(d, alternative(label, 12, "highlight-ref-colour"), *a.u.highlight_ref_colour);
  case 13: return put(d, alternative(label, 13, "slider-ref-colour"), *a.u.slider_ref_colour);
  }
  empty(d, label);
}

void put(Dumper& d, const std::string& label, const NextScene& n) {
  d.open(label);
  put(d, "scene-ref", n.scene_ref);
  put(d, "scene-weight", n.scene_weight);
  d.close();
}

template <class R>
void putGroup(Dumper& d, const R& r) {
  put(d, "object-identifier", r.object_identifier);
  // The identifier has no put overload and is written in place as a nested block, which appears
  // just when its bit is set.
  if (r.m & R::m_standard_identifier) {
    d.open("standard-identifier");
    put(d, "joint-iso-itu", r.standard_identifier.joint_iso_itu);
    put(d, "mheg", r.standard_identifier.mheg);
    d.close();
  }
  if (r.m & R::m_standard_version) put(d, "standard-version", r.standard_version);
  if (r.m & R::m_object_information) put(d, "object-information", r.object_information);
  if (r.m & R::m_on_start_up) put(d, "on-start-up", r.on_start_up);
  if (r.m & R::m_on_close_down) put(d, "on-close-down", r.on_close_down);
  put(d, "original-group-cache-priority", r.original_group_cache_priority);
  // This is where the bulk of the output comes from: the item overload dispatches on the class,
  // and links and slots lead on to nested action lists.
  if (r.m & R::m_items) putElements(d, "items", r.items);
}

} // namespace

// Needs a record whose decoding context still exists, because items, colours and strings are read
// through pointers. The returned text keeps none of those pointers.
std::string mhegDump(const ApplicationClass& a) {
  Dumper d;
  d.open("application", presence(a.m));
  putGroup(d, a);
  // The masks from here on are qualified with ApplicationClass because the bits above 5 have other
  // meanings in a scene.
  if (a.m & ApplicationClass::m_on_spawn_close_down) put(d, "on-spawn-close-down", a.on_spawn_close_down);
  if (a.m & ApplicationClass::m_on_restart) put(d, "on-restart", a.on_restart);
  if (a.m & ApplicationClass::m_default_attributes) putElements(d, "default-attributes", a.default_attributes);
  if (a.m & ApplicationClass::m_original_desktop_colour) put(d, "original-desktop-colour", a.original_desktop_colour);
  d.close();
  return d.text();
}

std::string mhegDump(const SceneClass& s) {
  Dumper d;
  d.open("scene", presence(s.m));
  putGroup(d, s);
  put(d, "input-event-register", s.input_event_register);
  // The coordinate system is printed without a test, while the aspect ratio below depends on its
  // bit, as SceneClass has none for the former.
  d.open("scene-coordinate-system");
  put(d, "x-scene", s.scene_coordinate_system.x_scene);
  put(d, "y-scene", s.scene_coordinate_system.y_scene);
  d.close();
  if (s.m & SceneClass::m_aspect_ratio) {
    d.open("aspect-ratio");
    put(d, "width", s.aspect_ratio.width);
    put(d, "height", s.aspect_ratio.height);
    d.close();
  }
  putBool(d, "moving-cursor", s.moving_cursor);
  if (s.m & SceneClass::m_next_scenes) putElements(d, "next-scenes", s.next_scenes);
  if (s.m & SceneClass::m_input_mask) put(d, "input-mask", s.input_mask);
  d.close();
  return d.text();
}

// Returns the text, or an empty string on failure, with the reason in status: 1 when no context
// could be made, otherwise the decoder's result. Status is written on every path, so it must point
// to a valid integer.
std::string mhegDumpFile(const uint8_t* bytes, int length, int* status) {
  // The length is tested first so that an empty buffer is not read. Any first byte other than 0xA0
  // is tried as a scene, and createAsnContext then rejects a buffer whose outer tag does not fit.
  bool application = length > 0 && bytes[0] == 0xA0;
  ASN1CTXT* ctx = createAsnContext(application ? kApplicationFileTag : kSceneFileTag, bytes, length);
  if (!ctx) {
    *status = 1;
    // There is no context to release yet at this point, so an early return leaks nothing.
    return std::string();
  }
  std::string text;
  if (application) {
    // The empty braces zero the record, so presence words and selectors start at 0 and anything
    // the decoder does not set reads as absent.
    ApplicationClass a{};
    *status = asn1D_ApplicationClass(ctx, &a, ASN1EXPL, 0);
    // The record is dumped just after a complete decode. A failed one may stop halfway, and
    // following its selectors and pointers could then read unset data.
    if (*status == ASN_OK) text = mhegDump(a);
  } else {
    SceneClass s{};
    *status = asn1D_SceneClass(ctx, &s, ASN1EXPL, 0);
    if (*status == ASN_OK) text = mhegDump(s);
  }
  // Comes after the dump because the record's pointers lead into the context. The text has its own
  // storage, so it can be returned afterwards.
  deleteAsnContext(ctx);
  return text;
}
