// The elementary actions: X(tag number, selector, member, parameter type), in selector order.
// The tags are context-specific and constructed.
#define MHEG_ASN1_ACTIONS(X) \
  X(115, 1, activate, GenericObjectReference) \
  X(116, 2, add, Add) \
  X(117, 3, add_item, AddItem) \
  X(118, 4, append, Append) \
  X(119, 5, bring_to_front, GenericObjectReference) \
  X(120, 6, call, Call) \
  X(121, 7, call_action_slot, CallActionSlot) \
  X(122, 8, clear, GenericObjectReference) \
  X(123, 9, clone, Clone) \
  X(124, 10, close_connection, CloseConnection) \
  X(125, 11, deactivate, GenericObjectReference) \
  X(126, 12, del_item, DelItem) \
  X(127, 13, deselect, GenericObjectReference) \
  X(128, 14, deselect_item, DeselectItem) \
  X(129, 15, divide, Divide) \
  X(130, 16, draw_arc, DrawArc) \
  X(131, 17, draw_line, DrawLine) \
  X(132, 18, draw_oval, DrawOval) \
  X(133, 19, draw_polygon, DrawPolygon) \
  X(134, 20, draw_polyline, DrawPolyline) \
  X(135, 21, draw_rectangle, DrawRectangle) \
  X(136, 22, draw_sector, DrawSector) \
  X(137, 23, fork, Fork) \
  X(138, 24, get_availability_status, GetAvailabilityStatus) \
  X(139, 25, get_box_size, GetBoxSize) \
  X(140, 26, get_cell_item, GetCellItem) \
  X(141, 27, get_cursor_position, GetCursorPosition) \
  X(142, 28, get_engine_support, GetEngineSupport) \
  X(143, 29, get_entry_point, GetEntryPoint) \
  X(144, 30, get_fill_colour, GetFillColour) \
  X(145, 31, get_first_item, GetFirstItem) \
  X(146, 32, get_highlight_status, GetHighlightStatus) \
  X(147, 33, get_interaction_status, GetInteractionStatus) \
  X(148, 34, get_item_status, GetItemStatus) \
  X(149, 35, get_label, GetLabel) \
  X(150, 36, get_last_anchor_fired, GetLastAnchorFired) \
  X(151, 37, get_line_colour, GetLineColour) \
  X(152, 38, get_line_style, GetLineStyle) \
  X(153, 39, get_line_width, GetLineWidth) \
  X(154, 40, get_list_item, GetListItem) \
  X(155, 41, get_list_size, GetListSize) \
  X(156, 42, get_overwrite_mode, GetOverwriteMode) \
  X(157, 43, get_portion, GetPortion) \
  X(158, 44, get_position, GetPosition) \
  X(159, 45, get_running_status, GetRunningStatus) \
  X(160, 46, get_selection_status, GetSelectionStatus) \
  X(161, 47, get_slider_value, GetSliderValue) \
  X(162, 48, get_text_content, GetTextContent) \
  X(163, 49, get_text_data, GetTextData) \
  X(164, 50, get_token_position, GetTokenPosition) \
  X(165, 51, get_volume, GetVolume) \
  X(166, 52, launch, GenericObjectReference) \
  X(167, 53, lock_screen, GenericObjectReference) \
  X(168, 54, modulo, Modulo) \
  X(169, 55, move, Move) \
  X(170, 56, move_to, MoveTo) \
  X(171, 57, multiply, Multiply) \
  X(172, 58, open_connection, OpenConnection) \
  X(173, 59, preload, GenericObjectReference) \
  X(174, 60, put_before, PutBefore) \
  X(175, 61, put_behind, PutBehind) \
  X(176, 62, quit, GenericObjectReference) \
  X(177, 63, read_persistent, ReadPersistent) \
  X(178, 64, run, GenericObjectReference) \
  X(179, 65, scale_bitmap, ScaleBitmap) \
  X(180, 66, scale_video, ScaleVideo) \
  X(181, 67, scroll_items, ScrollItems) \
  X(182, 68, select, GenericObjectReference) \
  X(183, 69, select_item, SelectItem) \
  X(184, 70, send_event, SendEvent) \
  X(185, 71, send_to_back, GenericObjectReference) \
  X(186, 72, set_box_size, SetBoxSize) \
  X(187, 73, set_cache_priority, SetCachePriority) \
  X(188, 74, set_counter_end_position, SetCounterEndPosition) \
  X(189, 75, set_counter_position, SetCounterPosition) \
  X(190, 76, set_counter_trigger, SetCounterTrigger) \
  X(191, 77, set_cursor_position, SetCursorPosition) \
  X(192, 78, set_cursor_shape, SetCursorShape) \
  X(193, 79, set_data, SetData) \
  X(194, 80, set_entry_point, SetEntryPoint) \
  X(195, 81, set_fill_colour, SetFillColour) \
  X(196, 82, set_first_item, SetFirstItem) \
  X(197, 83, set_font_ref, SetFontRef) \
  X(198, 84, set_highlight_status, SetHighlightStatus) \
  X(199, 85, set_interaction_status, SetInteractionStatus) \
  X(200, 86, set_label, SetLabel) \
  X(201, 87, set_line_colour, SetLineColour) \
  X(202, 88, set_line_style, SetLineStyle) \
  X(203, 89, set_line_width, SetLineWidth) \
  X(204, 90, set_overwrite_mode, SetOverwriteMode) \
  X(205, 91, set_palette_ref, SetPaletteRef) \
  X(206, 92, set_portion, SetPortion) \
  X(207, 93, set_position, SetPosition) \
  X(208, 94, set_slider_value, SetSliderValue) \
  X(209, 95, set_speed, SetSpeed) \
  X(210, 96, set_timer, SetTimer) \
  X(211, 97, set_transparency, SetTransparency) \
  X(212, 98, set_variable, SetVariable) \
  X(213, 99, set_volume, SetVolume) \
  X(214, 100, spawn, GenericObjectReference) \
  X(215, 101, step, Step) \
  X(216, 102, stop, GenericObjectReference) \
  X(217, 103, store_persistent, StorePersistent) \
  X(218, 104, subtract, Subtract) \
  X(219, 105, test_variable, TestVariable) \
  X(220, 106, toggle, GenericObjectReference) \
  X(221, 107, toggle_item, ToggleItem) \
  X(222, 108, transition_to, TransitionTo) \
  X(223, 109, unload, GenericObjectReference) \
  X(224, 110, unlock_screen, GenericObjectReference) \
  X(237, 111, set_background_colour, SetBackgroundColour) \
  X(238, 112, set_cell_position, SetCellPosition) \
  X(239, 113, set_input_register, SetInputRegister) \
  X(240, 114, set_text_colour, SetTextColour) \
  X(241, 115, set_font_attributes, SetFontAttributes) \
  X(242, 116, set_video_decode_offset, SetVideoDecodeOffset) \
  X(243, 117, get_video_decode_offset, GetVideoDecodeOffset) \
  X(244, 118, get_focus_position, GetFocusPosition) \
  X(245, 119, set_focus_position, SetFocusPosition) \
  X(246, 120, set_bitmap_decode_offset, SetBitmapDecodeOffset) \
  X(247, 121, get_bitmap_decode_offset, GetBitmapDecodeOffset) \
  X(248, 122, set_slider_parameters, SetSliderParameters) \
  X(250, 123, set_desktop_colour, SetDesktopColour) \
  X(251, 124, get_counter_position, GetCounterPosition) \
  X(252, 125, get_counter_max_position, GetCounterMaxPosition) \
  X(254, 126, set_input_mask, SetInputMask)

// The parameter types that share a shape: X(type, shape).
#define MHEG_ASN1_SHAPED_PARAMETERS(X) \
  X(Add, IntegerParameters<1>) X(CallActionSlot, IntegerParameters<1>) X(CloseConnection, IntegerParameters<1>) \
  X(DeselectItem, IntegerParameters<1>) X(Divide, IntegerParameters<1>) X(Modulo, IntegerParameters<1>) \
  X(Move, IntegerParameters<1>) X(MoveTo, IntegerParameters<1>) X(Multiply, IntegerParameters<1>) \
  X(ScrollItems, IntegerParameters<1>) X(SelectItem, IntegerParameters<1>) X(SetCachePriority, IntegerParameters<1>) \
  X(SetCounterEndPosition, IntegerParameters<1>) X(SetCounterPosition, IntegerParameters<1>) \
  X(SetEntryPoint, IntegerParameters<1>) X(SetFirstItem, IntegerParameters<1>) X(SetFocusPosition, IntegerParameters<1>) \
  X(SetInputRegister, IntegerParameters<1>) X(SetLineStyle, IntegerParameters<1>) X(SetLineWidth, IntegerParameters<1>) \
  X(SetPortion, IntegerParameters<1>) X(SetSliderValue, IntegerParameters<1>) X(SetTransparency, IntegerParameters<1>) \
  X(SetVolume, IntegerParameters<1>) X(Step, IntegerParameters<1>) X(Subtract, IntegerParameters<1>) \
  X(ToggleItem, IntegerParameters<1>) \
  X(ScaleBitmap, IntegerParameters<2>) X(ScaleVideo, IntegerParameters<2>) X(SetBitmapDecodeOffset, IntegerParameters<2>) \
  X(SetBoxSize, IntegerParameters<2>) X(SetCursorPosition, IntegerParameters<2>) X(SetPosition, IntegerParameters<2>) \
  X(SetVideoDecodeOffset, IntegerParameters<2>) \
  X(SetCellPosition, IntegerParameters<3>) X(SetSliderParameters, IntegerParameters<3>) \
  X(DrawLine, IntegerParameters<4>) X(DrawOval, IntegerParameters<4>) X(DrawRectangle, IntegerParameters<4>) \
  X(DrawArc, IntegerParameters<6>) X(DrawSector, IntegerParameters<6>) \
  X(GetAvailabilityStatus, ResultParameters<1>) X(GetCounterMaxPosition, ResultParameters<1>) \
  X(GetCounterPosition, ResultParameters<1>) X(GetEntryPoint, ResultParameters<1>) X(GetFillColour, ResultParameters<1>) \
  X(GetFirstItem, ResultParameters<1>) X(GetFocusPosition, ResultParameters<1>) X(GetHighlightStatus, ResultParameters<1>) \
  X(GetInteractionStatus, ResultParameters<1>) X(GetLabel, ResultParameters<1>) X(GetLastAnchorFired, ResultParameters<1>) \
  X(GetLineColour, ResultParameters<1>) X(GetLineStyle, ResultParameters<1>) X(GetLineWidth, ResultParameters<1>) \
  X(GetListSize, ResultParameters<1>) X(GetOverwriteMode, ResultParameters<1>) X(GetPortion, ResultParameters<1>) \
  X(GetRunningStatus, ResultParameters<1>) X(GetSelectionStatus, ResultParameters<1>) X(GetSliderValue, ResultParameters<1>) \
  X(GetTextContent, ResultParameters<1>) X(GetTextData, ResultParameters<1>) X(GetTokenPosition, ResultParameters<1>) \
  X(GetVolume, ResultParameters<1>) \
  X(GetBitmapDecodeOffset, ResultParameters<2>) X(GetBoxSize, ResultParameters<2>) X(GetCursorPosition, ResultParameters<2>) \
  X(GetPosition, ResultParameters<2>) X(GetVideoDecodeOffset, ResultParameters<2>) \
  X(GetCellItem, IntegerResultParameters) X(GetItemStatus, IntegerResultParameters) X(GetListItem, IntegerResultParameters) \
  X(Append, ValueParameter<GenericOctetString>) X(SetFontAttributes, ValueParameter<GenericOctetString>) \
  X(SetInputMask, ValueParameter<GenericOctetString>) X(SetLabel, ValueParameter<GenericOctetString>) \
  X(SetHighlightStatus, ValueParameter<GenericBoolean>) X(SetInteractionStatus, ValueParameter<GenericBoolean>) \
  X(SetOverwriteMode, ValueParameter<GenericBoolean>) \
  X(DelItem, ValueParameter<GenericObjectReference>) X(PutBefore, ValueParameter<GenericObjectReference>) \
  X(PutBehind, ValueParameter<GenericObjectReference>) X(SetPaletteRef, ValueParameter<GenericObjectReference>) \
  X(SetBackgroundColour, ValueParameter<NewColour>) X(SetDesktopColour, ValueParameter<NewColour>) \
  X(SetLineColour, ValueParameter<NewColour>) X(SetTextColour, ValueParameter<NewColour>)
