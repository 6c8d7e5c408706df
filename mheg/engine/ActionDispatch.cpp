#include "mheg/engine/ActionDispatch.h"

#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/Link.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Variables.h"
#include "utilities/QuoltTracer.h"

#include <string>

static QuoltTracer s_tracer("mheg_action", false);

namespace {

const char* const kMembers[] = {
    "",
#define MHEG_ACTION_MEMBER_NAME(tag, selector, member, type) #member,
    MHEG_ASN1_ACTIONS(MHEG_ACTION_MEMBER_NAME)
#undef MHEG_ACTION_MEMBER_NAME
};
enum { kActions = sizeof(kMembers) / sizeof(kMembers[0]) - 1 };

const std::string* actionNames() {
    static std::string names[kActions + 1];
    static bool made = false;
    if (!made) {
        for (int i = 1; i <= kActions; ++i) {
            std::string name;
            bool upper = true;
            for (const char* c = kMembers[i]; *c != 0; ++c) {
                if (*c == '_') {
                    upper = true;
                    continue;
                }
                name += upper && *c >= 'a' && *c <= 'z' ? char(*c - 'a' + 'A') : *c;
                upper = false;
            }
            names[i] = name;
        }
        made = true;
    }
    return names;
}

std::string describe(Root* object) {
    if (object == nullptr) return "unresolved";
    Group* group = object->getGroup();
    const char* name = group != nullptr ? group->getName() : nullptr;
    return std::string(name != nullptr ? name : "-") + " " + std::to_string(object->objectNumber());
}

// The target is named before the action runs: Unload or Quit may delete it.
struct Traced {
    bool on = s_tracer.level() >= 4;
    std::string target;
};

void trace(const ElementaryAction& action, const Traced& traced, bool result) {
    if (!traced.on) return;
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("%s %s: %s\n", mhegActionName(action.t), traced.target.c_str(), result ? "true" : "false"));
}

// GetAvailabilityStatus of an object that does not exist: its result variable becomes false.
void unavailable(ResultParameters<1>* record) {
    Group* current = Group::currentGroup();
    if (current != nullptr) Root::writeBooleanResult(current, record->result[0], false, false);
}

bool quitCurrent(Root* target) {
    Application* application = Application::CurrentApplication();
    if (target == nullptr || application == nullptr || target != application) return false;
    application->quit(true);
    return true;
}

}  // namespace

const char* mhegActionName(unsigned selector) {
    if (selector < 1 || selector > unsigned(kActions)) return "unknown";
    return actionNames()[selector].c_str();
}

GenericObjectReference* mhegActionTarget(const ElementaryAction& action) {
    if (action.u.parameters == nullptr) return nullptr;
    switch (action.t) {
        case ElementaryAction::T_call: return &action.u.call->target;
        case ElementaryAction::T_fork: return &action.u.fork->target;
        case ElementaryAction::T_send_event: return &action.u.send_event->target;
        case ElementaryAction::T_set_counter_trigger: return &action.u.set_counter_trigger->target;
        case ElementaryAction::T_set_fill_colour: return &action.u.set_fill_colour->target;
        case ElementaryAction::T_set_timer: return &action.u.set_timer->target;
        case ElementaryAction::T_set_cursor_shape: return &action.u.set_cursor_shape->target;
        case ElementaryAction::T_transition_to: return &action.u.transition_to->target;
        default: return static_cast<GenericObjectReference*>(action.u.parameters);
    }
}

bool cloneAction(Group* group, Clone* action) {
    if (group == nullptr || action == nullptr) return false;
    Root* target = group->findObject(&action->target);
    if (target == nullptr) return false;
    Root* variable = group->findObject(&action->clone_ref_var);
    if (variable == nullptr || variable->GetType() != Root::kObjectRefVariable || !variable->isAvailable() || !target->isAvailable()) return false;
    Root* copy = target->clone();
    if (copy == nullptr) return false;
    Group* owner = copy->getGroup();
    if (owner != nullptr) owner->appendItem(static_cast<Ingredient*>(copy));
    static_cast<ObjectRefVariable*>(variable)->setValue(owner, copy->objectNumber());
    copy->prepare(Root::reasonUnspecified);
    return true;
}

bool RunAction(ElementaryAction* action, Group* group) {
    if (action == nullptr || group == nullptr || action->t < 1 || action->t > unsigned(kActions) || action->u.parameters == nullptr) return true;
    GenericObjectReference* targetReference = mhegActionTarget(*action);
    Root* target = group->findObject(targetReference);
    Traced traced;
    if (traced.on) traced.target = describe(target);
    // A group not loaded yet (the scene or application an action starts) is named as the
    // reference names it.
    std::string groupName;
    bool startsGroup = action->t == ElementaryAction::T_launch || action->t == ElementaryAction::T_spawn ||
                       action->t == ElementaryAction::T_transition_to;
    if (traced.on && target == nullptr && startsGroup && group->getGroupName(targetReference, groupName)) {
        traced.target = groupName + " 0";
    }
    bool result = false;
    switch (action->t) {
        case ElementaryAction::T_launch:
            result = Application::launchAction(targetReference, group);
            trace(*action, traced, result);
            return true;
        case ElementaryAction::T_spawn:
            result = Application::spawnAction(targetReference, group);
            trace(*action, traced, result);
            return true;
        case ElementaryAction::T_quit:
            trace(*action, traced, target != nullptr && target == Application::CurrentApplication());
            quitCurrent(target);
            return true;
        case ElementaryAction::T_transition_to:
            result = Scene::Transition(group, *action->u.transition_to);
            trace(*action, traced, result);
            return true;
        case ElementaryAction::T_clone:
            result = cloneAction(group, action->u.clone);
            trace(*action, traced, result);
            return true;
        case ElementaryAction::T_get_availability_status:
            if (target == nullptr) {
                unavailable(action->u.get_availability_status);
                trace(*action, traced, false);
                return true;
            }
            break;
        default: break;
    }
    if (target == nullptr) {
        trace(*action, traced, false);
        return true;
    }
    if (action->t != ElementaryAction::T_clear) target->setCallingGroup(group);
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    auto& u = action->u;
    switch (action->t) {
        case ElementaryAction::T_activate: result = target->activatelink(); break;
        case ElementaryAction::T_add: result = target->add(&u.add->value[0]); break;
        case ElementaryAction::T_add_item: result = target->AddItem(u.add_item->item_index, u.add_item->item); break;
        case ElementaryAction::T_append:
            result = target->Append(u.append->value);
            if (!result) {
                trace(*action, traced, result);
                if (Application* application = Application::CurrentApplication()) application->quit(false);
                return true;
            }
            break;
        case ElementaryAction::T_bring_to_front: result = target->BringToFront(); break;
        case ElementaryAction::T_call: result = target->call(&u.call->call_succeeded, (u.call->m & Call::m_parameters) != 0, &u.call->parameters); break;
        case ElementaryAction::T_call_action_slot: result = target->CallActionSlot(u.call_action_slot->value[0]); break;
        case ElementaryAction::T_clear: result = target->clear(); break;
        case ElementaryAction::T_deactivate: result = target->deactivatelink(); break;
        case ElementaryAction::T_del_item: result = target->DelItem(u.del_item->value); break;
        case ElementaryAction::T_deselect_item: result = target->DeselectItem(u.deselect_item->value[0]); break;
        case ElementaryAction::T_divide: result = target->divide(&u.divide->value[0]); break;
        case ElementaryAction::T_draw_arc: result = target->drawArc(*u.draw_arc, false); break;
        case ElementaryAction::T_draw_line: result = target->drawLine(*u.draw_line); break;
        case ElementaryAction::T_draw_oval: result = target->drawOval(*u.draw_oval); break;
        case ElementaryAction::T_draw_polygon:
            result = target->drawPoly(reinterpret_cast<const DrawPolyline_pointlist&>(u.draw_polygon->pointlist), true);
            break;
        case ElementaryAction::T_draw_polyline: result = target->drawPoly(u.draw_polyline->pointlist, false); break;
        case ElementaryAction::T_draw_rectangle: result = target->drawRectangle(*u.draw_rectangle); break;
        case ElementaryAction::T_draw_sector: result = target->drawArc(reinterpret_cast<const DrawArc&>(*u.draw_sector), true); break;
        case ElementaryAction::T_fork: result = target->fork(&u.fork->fork_succeeded, (u.fork->m & Fork::m_parameters) != 0, &u.fork->parameters); break;
        case ElementaryAction::T_get_availability_status: result = target->GetAvailabilityStatus(u.get_availability_status->result[0]); break;
        case ElementaryAction::T_get_box_size: result = target->GetBoxSize(&u.get_box_size->result[0], &u.get_box_size->result[1]); break;
        case ElementaryAction::T_get_cell_item: result = target->GetCellItem(u.get_cell_item->value, u.get_cell_item->result); break;
        case ElementaryAction::T_get_engine_support: result = target->GetEngineSupprt(u.get_engine_support); break;
        case ElementaryAction::T_get_entry_point: result = target->GetEntryPoint(u.get_entry_point->result[0]); break;
        case ElementaryAction::T_get_fill_colour: result = target->GetFillColour(&u.get_fill_colour->result[0]); break;
        case ElementaryAction::T_get_first_item: result = target->GetFirstItem(u.get_first_item->result[0]); break;
        case ElementaryAction::T_get_highlight_status: result = target->getHighlightStatus(u.get_highlight_status->result[0]); break;
        case ElementaryAction::T_get_interaction_status: result = target->getInteractionStatus(u.get_interaction_status->result[0]); break;
        case ElementaryAction::T_get_item_status: result = target->GetItemStatus(u.get_item_status->value, u.get_item_status->result); break;
        case ElementaryAction::T_get_last_anchor_fired: result = target->GetLastAnchorFired(u.get_last_anchor_fired->result[0]); break;
        case ElementaryAction::T_get_line_colour: result = target->GetLineColour(&u.get_line_colour->result[0]); break;
        case ElementaryAction::T_get_line_style: result = target->GetLineStyle(&u.get_line_style->result[0]); break;
        case ElementaryAction::T_get_line_width: result = target->GetLineWidth(&u.get_line_width->result[0]); break;
        case ElementaryAction::T_get_list_item: result = target->GetListItem(u.get_list_item->value, u.get_list_item->result); break;
        case ElementaryAction::T_get_list_size: result = target->GetListSize(u.get_list_size->result[0]); break;
        case ElementaryAction::T_get_overwrite_mode: result = target->GetOverwriteMode(u.get_overwrite_mode->result[0]); break;
        case ElementaryAction::T_get_portion: result = target->GetPortion(u.get_portion->result[0]); break;
        case ElementaryAction::T_get_position: result = target->GetPosition(&u.get_position->result[0], &u.get_position->result[1]); break;
        case ElementaryAction::T_get_running_status: result = target->GetRunningStatus(u.get_running_status->result[0]); break;
        case ElementaryAction::T_get_slider_value: result = target->GetSliderValue(u.get_slider_value->result[0]); break;
        case ElementaryAction::T_get_text_content: result = target->GetTextContent(&u.get_text_content->result[0]); break;
        case ElementaryAction::T_get_text_data: result = target->GetTextData(&u.get_text_data->result[0]); break;
        case ElementaryAction::T_get_token_position: result = target->GetTokenPosition(u.get_token_position->result[0]); break;
        case ElementaryAction::T_get_volume: result = target->GetVolume(u.get_volume->result[0]); break;
        case ElementaryAction::T_lock_screen: result = target->LockScreen(u.lock_screen, 0); break;
        case ElementaryAction::T_modulo: result = target->modulo(&u.modulo->value[0]); break;
        case ElementaryAction::T_move: result = target->Move(u.move->value[0]); break;
        case ElementaryAction::T_move_to: result = target->MoveTo(u.move_to->value[0]); break;
        case ElementaryAction::T_multiply: result = target->multiply(&u.multiply->value[0]); break;
        case ElementaryAction::T_preload: result = target->preload(); break;
        case ElementaryAction::T_put_before: result = target->PutBefore(u.put_before->value); break;
        case ElementaryAction::T_put_behind: result = target->PutBehind(u.put_behind->value); break;
        case ElementaryAction::T_read_persistent: result = target->ReadPersist(u.read_persistent); break;
        case ElementaryAction::T_run: result = target->Run(); break;
        case ElementaryAction::T_scale_bitmap: result = target->ScaleBitmap(&u.scale_bitmap->value[0], &u.scale_bitmap->value[1]); break;
        case ElementaryAction::T_scale_video:
            if (profile != nullptr && profile->videoScalingPermitted()) result = target->ScaleVideo(u.scale_video->value[0], u.scale_video->value[1]);
            break;
        case ElementaryAction::T_scroll_items: result = target->ScrollItem(u.scroll_items->value[0]); break;
        case ElementaryAction::T_select_item: result = target->SelectItem(u.select_item->value[0]); break;
        case ElementaryAction::T_send_event: result = target->sendEvent(u.send_event); break;
        case ElementaryAction::T_send_to_back: result = target->SendToBack(); break;
        case ElementaryAction::T_set_box_size: result = target->SetBoxSize(&u.set_box_size->value[0], &u.set_box_size->value[1]); break;
        case ElementaryAction::T_set_cache_priority: result = target->setCachePriority(u.set_cache_priority->value[0]); break;
        case ElementaryAction::T_set_counter_end_position: result = target->SetCounterEndPosition(u.set_counter_end_position->value[0]); break;
        case ElementaryAction::T_set_counter_position: result = target->SetCounterPosition(u.set_counter_position->value[0]); break;
        case ElementaryAction::T_set_counter_trigger: result = target->SetCounterTrigg(u.set_counter_trigger); break;
        case ElementaryAction::T_set_data: result = target->SetData(&u.set_data->new_content); break;
        case ElementaryAction::T_set_entry_point: result = target->SetEntryPoint(u.set_entry_point->value[0]); break;
        case ElementaryAction::T_set_fill_colour:
            result = target->SetFillColour((u.set_fill_colour->m & SetFillColour::m_new_fill_colour) != 0, &u.set_fill_colour->new_fill_colour);
            break;
        case ElementaryAction::T_set_first_item: result = target->SetFirstItem(u.set_first_item->value[0]); break;
        case ElementaryAction::T_set_font_ref: result = target->SetFontRef(&u.set_font_ref->new_font); break;
        case ElementaryAction::T_set_highlight_status: result = target->setHighlightStatus(u.set_highlight_status->value); break;
        case ElementaryAction::T_set_interaction_status: result = target->setInteractionStatus(u.set_interaction_status->value); break;
        case ElementaryAction::T_set_line_colour: result = target->SetLineColour(&u.set_line_colour->value); break;
        case ElementaryAction::T_set_line_style: result = target->SetLineStyle(u.set_line_style->value[0]); break;
        case ElementaryAction::T_set_line_width: result = target->SetLineWidth(u.set_line_width->value[0]); break;
        case ElementaryAction::T_set_overwrite_mode: result = target->SetOverwriteMode(u.set_overwrite_mode->value); break;
        case ElementaryAction::T_set_palette_ref: result = target->SetPaletteRef(&u.set_palette_ref->value); break;
        case ElementaryAction::T_set_portion: result = target->SetPortion(u.set_portion->value[0]); break;
        case ElementaryAction::T_set_position: result = target->SetPosition(&u.set_position->value[0], &u.set_position->value[1]); break;
        case ElementaryAction::T_set_slider_value: result = target->SetSliderValue(u.set_slider_value->value[0]); break;
        case ElementaryAction::T_set_speed: result = target->SetSpeed(u.set_speed->new_speed); break;
        case ElementaryAction::T_set_timer: result = target->setTimer(u.set_timer); break;
        case ElementaryAction::T_set_transparency: result = target->SetTransparency(&u.set_transparency->value[0]); break;
        case ElementaryAction::T_set_variable: result = target->setVariable(&u.set_variable->new_variable_value); break;
        case ElementaryAction::T_set_volume: result = target->SetVolume(u.set_volume->value[0]); break;
        case ElementaryAction::T_step: result = target->Step(u.step->value[0]); break;
        case ElementaryAction::T_stop: result = target->Stop(); break;
        case ElementaryAction::T_store_persistent: result = target->StorePersist(u.store_persistent); break;
        case ElementaryAction::T_subtract: result = target->subtract(&u.subtract->value[0]); break;
        case ElementaryAction::T_test_variable: {
            result = target->testVariable(u.test_variable->operator_, u.test_variable->comparison_value);
            trace(*action, traced, result);
            EngineEventData data;
            data.type = EngineEventData::BOOLEAN;
            data.value = result ? 1 : 0;
            target->issueSyncEvent(23, &data);
            return true;
        }
        case ElementaryAction::T_toggle_item: result = target->ToggleItem(u.toggle_item->value[0]); break;
        case ElementaryAction::T_unload: result = target->unload(); break;
        case ElementaryAction::T_unlock_screen: result = target->UnlockScreen(u.unlock_screen, 0); break;
        case ElementaryAction::T_set_background_colour: result = target->SetBackgroundColour(u.set_background_colour->value); break;
        case ElementaryAction::T_set_cell_position:
            result = target->SetCellPosition(u.set_cell_position->value[0], u.set_cell_position->value[1], u.set_cell_position->value[2]);
            break;
        case ElementaryAction::T_set_input_register: result = target->SetInputRegister(u.set_input_register->value[0]); break;
        case ElementaryAction::T_set_text_colour: result = target->SetTextColour(u.set_text_colour->value); break;
        case ElementaryAction::T_set_font_attributes: result = target->SetFontAttributes(u.set_font_attributes->value); break;
        case ElementaryAction::T_set_video_decode_offset:
            if (profile != nullptr && profile->videoDecodeOffsetPermitted()) {
                result = target->SetVideoDecodeOffset(u.set_video_decode_offset->value[0], u.set_video_decode_offset->value[1]);
            }
            break;
        case ElementaryAction::T_get_video_decode_offset:
            result = target->GetVideoDecodeOffset(u.get_video_decode_offset->result[0], u.get_video_decode_offset->result[1]);
            break;
        case ElementaryAction::T_get_focus_position: result = target->GetFocusPosition(u.get_focus_position->result[0]); break;
        case ElementaryAction::T_set_focus_position: result = target->SetFocusPosition(u.set_focus_position->value[0]); break;
        case ElementaryAction::T_set_bitmap_decode_offset:
            result = target->SetBitmapDecodeOffset(u.set_bitmap_decode_offset->value[0], u.set_bitmap_decode_offset->value[1]);
            break;
        case ElementaryAction::T_get_bitmap_decode_offset:
            result = target->GetBitmapDecodeOffset(u.get_bitmap_decode_offset->result[0], u.get_bitmap_decode_offset->result[1]);
            break;
        case ElementaryAction::T_set_slider_parameters:
            result = target->SetSliderParameters(u.set_slider_parameters->value[0], u.set_slider_parameters->value[1], u.set_slider_parameters->value[2]);
            break;
        case ElementaryAction::T_set_desktop_colour: result = target->setDesktopColour(u.set_desktop_colour->value); break;
        case ElementaryAction::T_get_counter_position: result = target->getCounterPosition(u.get_counter_position->result[0]); break;
        case ElementaryAction::T_get_counter_max_position: result = target->getCounterMaxPosition(u.get_counter_max_position->result[0]); break;
        default: break;  // the ignored actions
    }
    trace(*action, traced, result);
    return true;
}
