// The decoded classes: ingredients, visibles, interactibles, the application and the scene
// (included by MhegAsn1Types.h). Presence bits are named m_ and the component.
#ifndef MHEG_ASN1_MHEGASN1CLASSTYPES_H
#define MHEG_ASN1_MHEGASN1CLASSTYPES_H

// The abstract classes: records of their own components only.
struct RootClass {
  // Object identifiers carry no presence bit, here or in the larger records that repeat this
  // field, so a record without optional components, like this one, needs no m word.
  ObjectReference object_identifier;
};

// Holds the same fields as IngredientClass but is an unrelated type. No record here derives from
// another class record, so code that serves several of them has to be a template that finds
// members by name.
struct PresentableClass {
  // Bit positions belong to this record alone. m_content_hook is bit 0 here, bit 2 in ButtonClass
  // and bit 5 in EntryFieldClass, so a mask must be tested with the enum of the record it came
  // from.
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  // A set bit says that the optional field of that name was present. With m equal to 2,
  // original_content has a value and content_hook has none.
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
};

// Extends the presentable fields with a box, a position and a palette. Bits 0 and 1 keep their
// meaning and the two new optional fields take bits 2 and 3.
struct VisibleClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_original_position = 1u << 2, m_original_palette_ref = 1u << 3 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  // Has no presence bit, unlike the position and the palette that follow it, so readers use it
  // without a test.
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
};

// A fragment without an object identifier. The concrete button, text and slider records repeat its
// fields instead of containing it, and give the highlight colour a different bit.
struct InteractibleClass {
  enum { m_highlight_ref_colour = 1u << 0 };
  ASN1UINT m;
  Colour highlight_ref_colour;
  ASN1BOOL engine_resp;
};

// Also the record of a font item: GroupItem::font points to this type and asn1D_FontClass fills
// it, so nothing in the record itself tells a font from another ingredient.
struct IngredientClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
};

struct ProgramClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  // The name and the availability flag have no bits in m; the two bits above cover just the hook
  // and the content.
  ASN1DynOctStr name;
  ASN1BOOL initially_available;
};

// A choice: t says which union member may be read. Booleans and integers sit in the union itself,
// while strings and references are reached through pointers.
struct OriginalValue {
  enum { T_boolean = 1, T_integer = 2, T_octetstring = 3, T_object_reference = 4, T_content_reference = 5 };
  ASN1UINT t;
  union {
    ASN1BOOL boolean;
    ASN1INT integer;
    // Copying an OriginalValue copies this pointer and not the string, so both copies refer to one
    // object and become stale together when the decoding context is deleted.
    ASN1DynOctStr* octetstring;
    ObjectReference* object_reference;
    ASN1DynOctStr* content_reference;
  } u;
};

// One record serves all five variable kinds. The kind is known from the GroupItem selector, 3 to
// 7, that led here; original_value.t separately gives the type of the starting value.
struct VariableClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalValue original_value;
};

// Has its own presence word, apart from the one in LinkClass. Bit 0 means event data here but a
// content hook in the enclosing link, so the two words must not be mixed.
struct LinkCondition {
  enum { m_event_data = 1u << 0 };
  ASN1UINT m;
  ObjectReference event_source;
  EventType event_type;
  EventData event_data;
};

// The condition and the effect are embedded by value and have no presence bits, so a link can be
// read for both without any test.
struct LinkClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  LinkCondition link_condition;
  ActionClass link_effect;
};

// Carries the ingredient fields without the visible ones, so code that expects a box or a position
// cannot take it. StreamComponent is what refers to it.
struct AudioClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  ASN1INT component_tag;
  ASN1INT original_volume;
};

// Repeats the fields and bit positions of VisibleClass and adds two fields without bits, which
// lets templates written for visibles accept a video as well.
struct VideoClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_original_position = 1u << 2, m_original_palette_ref = 1u << 3 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1INT component_tag;
  Termination termination;
};

// Its selector numbers are local to the stream: 1 is audio here but a resident program in
// GroupItem.
struct StreamComponent {
  enum { T_audio = 1, T_video = 2 };
  ASN1UINT t;
  union {
    AudioClass* audio;
    VideoClass* video;
  } u;
};

// Adds nothing to the list template. The separate name gives this component a decoder of its own,
// and the type still converts to Asn1List<StreamComponent> wherever a plain list is expected.
struct StreamClass_multiplex : Asn1List<StreamComponent> {};

struct StreamClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_multiplex = 1u << 2 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  // A clear m_multiplex bit means the list was absent, which differs from a list that is present
  // with zero elements. Test the bit before looking at the count.
  StreamClass_multiplex multiplex;
  Storage storage;
  // Unsigned, unlike the integer fields above it, so it has to be printed and compared as an
  // unsigned value.
  ASN1UINT looping;
};

// One row of a movement table. The tables below are lists of Movement, which makes them lists of
// lists of integers whose rows may differ in length.
struct Movement : Asn1List<ASN1INT> {};
// A slot can be explicitly null. With t equal to 1 there is no matching union member, and
// action_class may be read just when t is 2.
struct ActionSlot {
  enum { T_null = 1, T_action_class = 2 };
  ASN1UINT t;
  union {
    ActionClass* action_class;
  } u;
};
struct TokenGroupItem_action_slots : Asn1List<ActionSlot> {};
// The visible reference is there whatever m holds; bit 0 covers the slots alone.
struct TokenGroupItem {
  enum { m_action_slots = 1u << 0 };
  ASN1UINT m;
  ObjectReference a_visible;
  TokenGroupItem_action_slots action_slots;
};

// The token group and the list group have separate list types with the same element types. They
// are not interchangeable by name, but templates that take Asn1List accept either.
struct TokenGroupClass_movement_table : Asn1List<Movement> {};
struct TokenGroupClass_token_group_items : Asn1List<TokenGroupItem> {};
struct TokenGroupClass_no_token_action_slots : Asn1List<ActionSlot> {};
struct ListGroupClass_movement_table : Asn1List<Movement> {};
struct ListGroupClass_token_group_items : Asn1List<TokenGroupItem> {};
struct ListGroupClass_no_token_action_slots : Asn1List<ActionSlot> {};
struct ListGroupClass_positions : Asn1List<XYPosition> {};
struct TokenManagerClass_movement_table : Asn1List<Movement> {};

// A fragment like InteractibleClass. TokenGroupClass repeats its table under bit 2 instead of bit
// 0, so a mask from one record cannot be used with the other.
struct TokenManagerClass {
  enum { m_movement_table = 1u << 0 };
  ASN1UINT m;
  TokenManagerClass_movement_table movement_table;
};

struct TokenGroupClass {
  // As an example, m equal to 0x0d is 1 + 4 + 8: a content hook, a movement table and token group
  // items, with neither original content nor slots for the case of no token.
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_movement_table = 1u << 2, m_token_group_items = 1u << 3, m_no_token_action_slots = 1u << 4 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  TokenGroupClass_movement_table movement_table;
  TokenGroupClass_token_group_items token_group_items;
  TokenGroupClass_no_token_action_slots no_token_action_slots;
};

// Keeps the member names and bit positions of TokenGroupClass so that one template can read the
// shared part of both. Renaming a shared member in just one of them breaks that template.
struct ListGroupClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_movement_table = 1u << 2, m_token_group_items = 1u << 3, m_no_token_action_slots = 1u << 4 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  ListGroupClass_movement_table movement_table;
  ListGroupClass_token_group_items token_group_items;
  ListGroupClass_no_token_action_slots no_token_action_slots;
  // Unlike the three lists before it, this one has no presence bit; an empty list shows as a count
  // of zero.
  ListGroupClass_positions positions;
  ASN1BOOL wrap_around;
  ASN1BOOL multiple_selection;
};

// ---- visible classes ----

struct BitmapClass {
  // The same four bits at the same positions as in VisibleClass. Tiling and transparency have no
  // bits and can be read directly.
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_original_position = 1u << 2, m_original_palette_ref = 1u << 3 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL tiling;
  ASN1INT original_transparency;
};

// Serves two kinds of item, dynamic line art and rectangle, which share this layout. The GroupItem
// selector, 11 or 12, is what separates them.
struct LineArtClass {
  enum { m_content_hook = 1u << 0, m_original_content = 1u << 1, m_original_position = 1u << 2, m_original_palette_ref = 1u << 3,
         m_original_ref_line_colour = 1u << 4, m_original_ref_fill_colour = 1u << 5 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL bordered_bounding_box;
  ASN1INT original_line_width;
  // An unsigned value with a decoder of its own, asn1D_LineArtClass_original_line_style, which
  // writes to this field directly and not to a whole record.
  ASN1UINT original_line_style;
  Colour original_ref_line_colour;
  Colour original_ref_fill_colour;
};

// The record behind hotspots. Bits follow the order of the optional fields, and the two colours
// come first, so the content hook moves to bit 2. A mask of 2 means a highlight colour here and
// original content in BitmapClass.
struct ButtonClass {
  enum { m_button_ref_colour = 1u << 0, m_highlight_ref_colour = 1u << 1, m_content_hook = 1u << 2, m_original_content = 1u << 3,
         m_original_position = 1u << 4, m_original_palette_ref = 1u << 5 };
  ASN1UINT m;
  ObjectReference object_identifier;
  Colour button_ref_colour;
  Colour highlight_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL engine_resp;
};

// The optional character set takes bit 0, which moves the bits shared with ButtonClass up by one:
// the content hook is 1 << 3 here against 1 << 2 there.
struct PushButtonClass {
  enum { m_character_set = 1u << 0, m_button_ref_colour = 1u << 1, m_highlight_ref_colour = 1u << 2, m_content_hook = 1u << 3,
         m_original_content = 1u << 4, m_original_position = 1u << 5, m_original_palette_ref = 1u << 6, m_original_label = 1u << 7 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1INT character_set;
  Colour button_ref_colour;
  Colour highlight_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL engine_resp;
  ASN1DynOctStr original_label;
};

// Matches PushButtonClass field for field and bit for bit, then adds button_style. The style has
// no bit, so m alone cannot tell the two classes apart.
struct SwitchButtonClass {
  enum { m_character_set = 1u << 0, m_button_ref_colour = 1u << 1, m_highlight_ref_colour = 1u << 2, m_content_hook = 1u << 3,
         m_original_content = 1u << 4, m_original_position = 1u << 5, m_original_palette_ref = 1u << 6, m_original_label = 1u << 7 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1INT character_set;
  Colour button_ref_colour;
  Colour highlight_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL engine_resp;
  ASN1DynOctStr original_label;
  ButtonStyle button_style;
};

// Nine optional fields, so the font bit, 0x100, lies beyond the first byte. Do not narrow m to
// eight bits when copying it.
struct TextClass {
  enum { m_character_set = 1u << 0, m_background_colour = 1u << 1, m_text_colour = 1u << 2, m_font_attributes = 1u << 3,
         m_content_hook = 1u << 4, m_original_content = 1u << 5, m_original_position = 1u << 6, m_original_palette_ref = 1u << 7,
         m_original_font = 1u << 8 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1INT character_set;
  Colour background_colour;
  Colour text_colour;
  ASN1DynOctStr font_attributes;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  FontBody original_font;
  Justification horizontal_justification;
  Justification vertical_justification;
  LineOrientation line_orientation;
  StartCorner start_corner;
  ASN1BOOL text_wrapping;
};

// The highlight colour is inserted at bit 4, after the four text attributes, so later bits stand
// one higher than in TextClass: the content hook is bit 5 and not 4.
struct EntryFieldClass {
  enum { m_character_set = 1u << 0, m_background_colour = 1u << 1, m_text_colour = 1u << 2, m_font_attributes = 1u << 3,
         m_highlight_ref_colour = 1u << 4, m_content_hook = 1u << 5, m_original_content = 1u << 6, m_original_position = 1u << 7,
         m_original_palette_ref = 1u << 8, m_original_font = 1u << 9, m_char_list = 1u << 10 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1INT character_set;
  Colour background_colour;
  Colour text_colour;
  ASN1DynOctStr font_attributes;
  Colour highlight_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  FontBody original_font;
  Justification horizontal_justification;
  Justification vertical_justification;
  LineOrientation line_orientation;
  StartCorner start_corner;
  ASN1BOOL text_wrapping;
  ASN1BOOL engine_resp;
  InputType input_type;
  // Optional under bit 10, mask 0x400. A clear bit means no list was given, which is not the same
  // as a list of zero octets.
  ASN1DynOctStr char_list;
  ASN1BOOL obscured_input;
  ASN1INT max_length;
};

// Its ten bits agree with the first ten of EntryFieldClass, and the fields match up to
// engine_resp, where this record ends.
struct HyperTextClass {
  enum { m_character_set = 1u << 0, m_background_colour = 1u << 1, m_text_colour = 1u << 2, m_font_attributes = 1u << 3,
         m_highlight_ref_colour = 1u << 4, m_content_hook = 1u << 5, m_original_content = 1u << 6, m_original_position = 1u << 7,
         m_original_palette_ref = 1u << 8, m_original_font = 1u << 9 };
  ASN1UINT m;
  ObjectReference object_identifier;
  ASN1INT character_set;
  Colour background_colour;
  Colour text_colour;
  ASN1DynOctStr font_attributes;
  Colour highlight_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  FontBody original_font;
  Justification horizontal_justification;
  Justification vertical_justification;
  LineOrientation line_orientation;
  StartCorner start_corner;
  ASN1BOOL text_wrapping;
  ASN1BOOL engine_resp;
};

// Here the highlight colour comes before the slider's own colour, the reverse of the order in the
// button classes, and the bits follow that order.
struct SliderClass {
  enum { m_highlight_ref_colour = 1u << 0, m_slider_ref_colour = 1u << 1, m_content_hook = 1u << 2, m_original_content = 1u << 3,
         m_original_position = 1u << 4, m_original_palette_ref = 1u << 5, m_initial_value = 1u << 6, m_initial_portion = 1u << 7 };
  ASN1UINT m;
  ObjectReference object_identifier;
  Colour highlight_ref_colour;
  Colour slider_ref_colour;
  ASN1BOOL initially_active;
  ASN1INT content_hook;
  ContentBody original_content;
  ASN1BOOL shared;
  OriginalBoxSize original_box_size;
  XYPosition original_position;
  ObjectReference original_palette_ref;
  ASN1BOOL engine_resp;
  Orientation orientation;
  ASN1INT max_value;
  ASN1INT min_value;
  // The initial value and portion are optional, while the limits and the step size are not. With
  // m_initial_value clear, this field must not be taken for a starting position.
  ASN1INT initial_value;
  ASN1INT initial_portion;
  ASN1INT step_size;
  SliderStyle slider_style;
};

// ---- groups ----

struct GroupItem {
  // These numbers are repeated as literals in the switch that dumps an item, so a renumbering here
  // has to be made there too or items are read through the wrong pointer.
  enum {
    T_resident_program = 1, T_font = 2, T_boolean_variable = 3, T_integer_variable = 4, T_octet_string_variable = 5,
    T_object_reference_variable = 6, T_content_reference_variable = 7, T_link = 8, T_stream = 9, T_bitmap = 10,
    T_dynamic_line_art = 11, T_rectangle = 12, T_hotspot = 13, T_switch_button = 14, T_push_button = 15, T_text = 16,
    T_entry_field = 17, T_hypertext = 18, T_slider = 19, T_token_group = 20, T_list_group = 21
  };
  ASN1UINT t;
  // All alternatives are pointers, so an item stays the size of a selector and one pointer however
  // large its class is, and a list of items is cheap to index.
  union {
    ProgramClass* resident_program;
    IngredientClass* font;
    VariableClass* boolean_variable;
    VariableClass* integer_variable;
    VariableClass* octet_string_variable;
    VariableClass* object_reference_variable;
    VariableClass* content_reference_variable;
    LinkClass* link;
    StreamClass* stream;
    BitmapClass* bitmap;
    LineArtClass* dynamic_line_art;
    LineArtClass* rectangle;
    ButtonClass* hotspot;
    SwitchButtonClass* switch_button;
    PushButtonClass* push_button;
    TextClass* text;
    EntryFieldClass* entry_field;
    HyperTextClass* hypertext;
    SliderClass* slider;
    TokenGroupClass* token_group;
    ListGroupClass* list_group;
    // The same pointer without its type. It can be stored or compared for any class, but t is
    // needed to know what it points to.
    void* record;
  } u;
};

struct ApplicationClass_items : Asn1List<GroupItem> {};
struct SceneClass_items : Asn1List<GroupItem> {};
struct GroupClass_items : Asn1List<GroupItem> {};

// A choice that mixes storage: the character set and the content hooks are integers in the union,
// the rest are pointers. With t equal to 5 follow font; with 3 read text_content_hook directly.
struct DefaultAttribute {
  enum {
    T_character_set = 1, T_background_colour = 2, T_text_content_hook = 3, T_text_colour = 4, T_font = 5,
    T_font_attributes = 6, T_interchanged_program_content_hook = 7, T_stream_content_hook = 8,
    T_bitmap_content_hook = 9, T_line_art_content_hook = 10, T_button_ref_colour = 11,
    T_highlight_ref_colour = 12, T_slider_ref_colour = 13
  };
  ASN1UINT t;
  union {
    ASN1INT character_set;
    Colour* background_colour;
    ASN1INT text_content_hook;
    Colour* text_colour;
    FontBody* font;
    ASN1DynOctStr* font_attributes;
    ASN1INT interchanged_program_content_hook;
    ASN1INT stream_content_hook;
    ASN1INT bitmap_content_hook;
    ASN1INT line_art_content_hook;
    Colour* button_ref_colour;
    Colour* highlight_ref_colour;
    Colour* slider_ref_colour;
  } u;
};

struct ApplicationClass_default_attributes : Asn1List<DefaultAttribute> {};

struct SceneCoordinateSystem {
  ASN1INT x_scene;
  ASN1INT y_scene;
};

// Optional in a scene under bit 6, whereas the coordinate system before it has no bit.
struct AspectRatio {
  ASN1INT width;
  ASN1INT height;
};

struct NextScene {
  ASN1DynOctStr scene_ref;
  ASN1INT scene_weight;
};

struct SceneClass_next_scenes : Asn1List<NextScene> {};

// Holds what applications and scenes have in common. Both repeat these fields with the same names
// and bits 0 to 5, which is what lets one template read either.
struct GroupClass {
  enum { m_standard_identifier = 1u << 0, m_standard_version = 1u << 1, m_object_information = 1u << 2,
         m_on_start_up = 1u << 3, m_on_close_down = 1u << 4, m_items = 1u << 5 };
  ASN1UINT m;
  ObjectReference object_identifier;
  StandardIdentifier standard_identifier;
  ASN1INT standard_version;
  ASN1DynOctStr object_information;
  ActionClass on_start_up;
  ActionClass on_close_down;
  ASN1INT original_group_cache_priority;
  GroupClass_items items;
};

// From bit 6 on the meaning is the application's own: mask 0x40 is on_spawn_close_down here and
// aspect_ratio in SceneClass.
struct ApplicationClass {
  enum { m_standard_identifier = 1u << 0, m_standard_version = 1u << 1, m_object_information = 1u << 2,
         m_on_start_up = 1u << 3, m_on_close_down = 1u << 4, m_items = 1u << 5, m_on_spawn_close_down = 1u << 6,
         m_on_restart = 1u << 7, m_default_attributes = 1u << 8, m_original_desktop_colour = 1u << 9 };
  ASN1UINT m;
  ObjectReference object_identifier;
  StandardIdentifier standard_identifier;
  ASN1INT standard_version;
  ASN1DynOctStr object_information;
  ActionClass on_start_up;
  ActionClass on_close_down;
  ASN1INT original_group_cache_priority;
  ApplicationClass_items items;
  ActionClass on_spawn_close_down;
  ActionClass on_restart;
  ApplicationClass_default_attributes default_attributes;
  Colour original_desktop_colour;
};

// Bits 6 to 8 are specific to scenes. The input event register, the coordinate system and
// moving_cursor have no bits and can be read whatever m holds.
struct SceneClass {
  enum { m_standard_identifier = 1u << 0, m_standard_version = 1u << 1, m_object_information = 1u << 2,
         m_on_start_up = 1u << 3, m_on_close_down = 1u << 4, m_items = 1u << 5, m_aspect_ratio = 1u << 6,
         m_next_scenes = 1u << 7, m_input_mask = 1u << 8 };
  ASN1UINT m;
  ObjectReference object_identifier;
  StandardIdentifier standard_identifier;
  ASN1INT standard_version;
  ASN1DynOctStr object_information;
  ActionClass on_start_up;
  ActionClass on_close_down;
  ASN1INT original_group_cache_priority;
  SceneClass_items items;
  ASN1INT input_event_register;
  SceneCoordinateSystem scene_coordinate_system;
  AspectRatio aspect_ratio;
  ASN1BOOL moving_cursor;
  SceneClass_next_scenes next_scenes;
  ASN1DynOctStr input_mask;
};

// Points to one of the two top-level records according to t. The dump does not pass through this
// type; it chooses between the records from the first byte of the file.
struct InterchangedObject {
  enum { T_application = 1, T_scene = 2 };
  ASN1UINT t;
  union {
    struct ApplicationClass* application;
    struct SceneClass* scene;
  } u;
};

#endif
