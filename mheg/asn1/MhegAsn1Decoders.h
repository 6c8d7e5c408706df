// The MHEG-5 decoders: one per type of the notation, `asn1D_` and the type's name. Each takes the
// context, the record to fill, the tagging (ASN1EXPL: the decoder reads the type's own tag;
// ASN1IMPL: the caller read a context tag standing for it and passes the element's length, or
// ASN_K_INDEFLEN) and returns 0 or a negative status of the BER run-time library. A CHOICE
// decoder always reads the tag of its alternative.
//
// The engine decodes a file with:
//   ASN1CTXT* ctx = createAsnContext(0xA001, buffer, length);   // null: not a scene file
//   SceneClass scene;
//   int status = asn1D_SceneClass(ctx, &scene, ASN1EXPL, 0);
//   ...                                                         // the records live in ctx
//   deleteAsnContext(ctx);
#ifndef MHEG_ASN1_MHEGASN1DECODERS_H
#define MHEG_ASN1_MHEGASN1DECODERS_H

#include "mheg/asn1/MhegAsn1Types.h"

// The outermost tags of the two kinds of file.
const ASN1TAG kApplicationFileTag = 0xA000;
const ASN1TAG kSceneFileTag = 0xA001;

// A decoding context on the buffer (which must outlive the decoding, not the records), or null
// when the buffer's outermost element is not `expectedTag` or is longer than the buffer.
ASN1CTXT* createAsnContext(ASN1TAG expectedTag, const uint8_t* buffer, int length);
// Releases the context with every record decoded into it.
void deleteAsnContext(ASN1CTXT* ctx);

#define MHEG_ASN1_DECODER(type) int asn1D_##type(ASN1CTXT* ctx, type* object_p, int tagging, int length);

// Shared value types.
MHEG_ASN1_DECODER(ExternalReference)
MHEG_ASN1_DECODER(ObjectReference)
int asn1D_IndirectReference(ASN1CTXT* ctx, ObjectReference* object_p, int tagging, int length);
MHEG_ASN1_DECODER(GenericObjectReference)
MHEG_ASN1_DECODER(GenericInteger)
MHEG_ASN1_DECODER(GenericBoolean)
MHEG_ASN1_DECODER(GenericOctetString)
MHEG_ASN1_DECODER(ContentReference)
MHEG_ASN1_DECODER(GenericContentReference)
MHEG_ASN1_DECODER(StandardIdentifier)
MHEG_ASN1_DECODER(ContentBody)
MHEG_ASN1_DECODER(ReferencedContent)
MHEG_ASN1_DECODER(NewContent)
MHEG_ASN1_DECODER(NewReferencedContent)
MHEG_ASN1_DECODER(NewContentSize)
MHEG_ASN1_DECODER(Colour)
MHEG_ASN1_DECODER(NewColour)
MHEG_ASN1_DECODER(FontBody)
MHEG_ASN1_DECODER(NewFont)
MHEG_ASN1_DECODER(XYPosition)
MHEG_ASN1_DECODER(OriginalBoxSize)
MHEG_ASN1_DECODER(Point)
MHEG_ASN1_DECODER(Rational)
MHEG_ASN1_DECODER(Parameter)
MHEG_ASN1_DECODER(NewVariableValue)
MHEG_ASN1_DECODER(ComparisonValue)
MHEG_ASN1_DECODER(EmulatedEventData)
MHEG_ASN1_DECODER(ConnectionTagOrNull)
MHEG_ASN1_DECODER(EventType)
MHEG_ASN1_DECODER(EventData)

// Actions.
MHEG_ASN1_DECODER(ActionClass)
MHEG_ASN1_DECODER(ElementaryAction)
#define MHEG_ASN1_SHAPED_DECODER(type, shape) MHEG_ASN1_DECODER(type)
MHEG_ASN1_SHAPED_PARAMETERS(MHEG_ASN1_SHAPED_DECODER)
#undef MHEG_ASN1_SHAPED_DECODER
MHEG_ASN1_DECODER(AddItem)
MHEG_ASN1_DECODER(Call)
MHEG_ASN1_DECODER(Call_parameters)
MHEG_ASN1_DECODER(Fork)
MHEG_ASN1_DECODER(Fork_parameters)
MHEG_ASN1_DECODER(Clone)
MHEG_ASN1_DECODER(DrawPolygon)
MHEG_ASN1_DECODER(DrawPolygon_pointlist)
MHEG_ASN1_DECODER(DrawPolyline)
MHEG_ASN1_DECODER(DrawPolyline_pointlist)
MHEG_ASN1_DECODER(GetEngineSupport)
MHEG_ASN1_DECODER(OpenConnection)
MHEG_ASN1_DECODER(ReadPersistent)
MHEG_ASN1_DECODER(ReadPersistent_out_variables)
MHEG_ASN1_DECODER(StorePersistent)
MHEG_ASN1_DECODER(StorePersistent_in_variables)
MHEG_ASN1_DECODER(SendEvent)
MHEG_ASN1_DECODER(SetCounterTrigger)
MHEG_ASN1_DECODER(SetCursorShape)
MHEG_ASN1_DECODER(SetData)
MHEG_ASN1_DECODER(SetFillColour)
MHEG_ASN1_DECODER(SetFontRef)
MHEG_ASN1_DECODER(SetSpeed)
MHEG_ASN1_DECODER(SetTimer)
MHEG_ASN1_DECODER(NewTimer)
MHEG_ASN1_DECODER(SetVariable)
MHEG_ASN1_DECODER(TestVariable)
MHEG_ASN1_DECODER(TransitionTo)

// The abstract classes (nothing calls them: the engine decodes only the concrete ones).
MHEG_ASN1_DECODER(RootClass)
MHEG_ASN1_DECODER(PresentableClass)
MHEG_ASN1_DECODER(VisibleClass)
MHEG_ASN1_DECODER(InteractibleClass)

// Ingredient, program, variable, link, stream and token classes.
MHEG_ASN1_DECODER(IngredientClass)
int asn1D_FontClass(ASN1CTXT* ctx, IngredientClass* object_p, int tagging, int length);
MHEG_ASN1_DECODER(ProgramClass)
int asn1D_ResidentProgramClass(ASN1CTXT* ctx, ProgramClass* object_p, int tagging, int length);
MHEG_ASN1_DECODER(OriginalValue)
MHEG_ASN1_DECODER(VariableClass)
int asn1D_BooleanVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length);
int asn1D_IntegerVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length);
int asn1D_OctetStringVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length);
int asn1D_ObjectRefVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length);
int asn1D_ContentRefVariableClass(ASN1CTXT* ctx, VariableClass* object_p, int tagging, int length);
MHEG_ASN1_DECODER(LinkCondition)
MHEG_ASN1_DECODER(LinkClass)
MHEG_ASN1_DECODER(AudioClass)
MHEG_ASN1_DECODER(VideoClass)
MHEG_ASN1_DECODER(StreamComponent)
MHEG_ASN1_DECODER(StreamClass_multiplex)
MHEG_ASN1_DECODER(StreamClass)
MHEG_ASN1_DECODER(Movement)
MHEG_ASN1_DECODER(ActionSlot)
MHEG_ASN1_DECODER(TokenGroupItem_action_slots)
MHEG_ASN1_DECODER(TokenGroupItem)
MHEG_ASN1_DECODER(TokenGroupClass_movement_table)
MHEG_ASN1_DECODER(TokenGroupClass_token_group_items)
MHEG_ASN1_DECODER(TokenGroupClass_no_token_action_slots)
MHEG_ASN1_DECODER(TokenGroupClass)
MHEG_ASN1_DECODER(ListGroupClass_movement_table)
MHEG_ASN1_DECODER(ListGroupClass_token_group_items)
MHEG_ASN1_DECODER(ListGroupClass_no_token_action_slots)
MHEG_ASN1_DECODER(ListGroupClass_positions)
MHEG_ASN1_DECODER(ListGroupClass)
MHEG_ASN1_DECODER(TokenManagerClass_movement_table)
MHEG_ASN1_DECODER(TokenManagerClass)

// Visible and interactible classes.
MHEG_ASN1_DECODER(BitmapClass)
MHEG_ASN1_DECODER(LineArtClass)
int asn1D_DynamicLineArtClass(ASN1CTXT* ctx, LineArtClass* object_p, int tagging, int length);
int asn1D_RectangleClass(ASN1CTXT* ctx, LineArtClass* object_p, int tagging, int length);
int asn1D_LineArtClass_original_line_style(ASN1CTXT* ctx, ASN1UINT* object_p, int tagging, int length);
MHEG_ASN1_DECODER(ButtonClass)
int asn1D_HotspotClass(ASN1CTXT* ctx, ButtonClass* object_p, int tagging, int length);
MHEG_ASN1_DECODER(PushButtonClass)
MHEG_ASN1_DECODER(SwitchButtonClass)
MHEG_ASN1_DECODER(TextClass)
MHEG_ASN1_DECODER(EntryFieldClass)
MHEG_ASN1_DECODER(HyperTextClass)
MHEG_ASN1_DECODER(SliderClass)

// Application, scene and their items.
MHEG_ASN1_DECODER(GroupItem)
MHEG_ASN1_DECODER(ApplicationClass_items)
MHEG_ASN1_DECODER(SceneClass_items)
MHEG_ASN1_DECODER(GroupClass_items)
MHEG_ASN1_DECODER(DefaultAttribute)
MHEG_ASN1_DECODER(ApplicationClass_default_attributes)
MHEG_ASN1_DECODER(SceneCoordinateSystem)
MHEG_ASN1_DECODER(AspectRatio)
MHEG_ASN1_DECODER(NextScene)
MHEG_ASN1_DECODER(SceneClass_next_scenes)
MHEG_ASN1_DECODER(GroupClass)
MHEG_ASN1_DECODER(ApplicationClass)
MHEG_ASN1_DECODER(SceneClass)
MHEG_ASN1_DECODER(InterchangedObject)

#undef MHEG_ASN1_DECODER

#endif
