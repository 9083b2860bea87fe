/*
 * Turns the kind of a page's request into the words and controls of its dialog; alerts,
 * confirmations and prompts show the page's message, while the leave-page question drops it.
 */
#include "shell/gtk/script_dialog_text.hpp"

namespace qel::shell::gtk {

ScriptDialogText script_dialog_text(ScriptDialogKind kind, std::string_view message) {
    // Both flags start false, so Alert ends up with OK alone.
    ScriptDialogText text;
    switch (kind) {
        case ScriptDialogKind::Alert:
            text.text = message;
            break;
        case ScriptDialogKind::Confirm:
            text.text = message;
            text.question = true;
            break;
        case ScriptDialogKind::Prompt:
            text.text = message;
            text.question = true;
            text.entry = true;
            break;
        case ScriptDialogKind::LeavePage:
            text.text = leave_page_text;
            text.secondary = leave_page_secondary;
            text.question = true;
            break;
    }
    return text;
}

}  // namespace qel::shell::gtk
