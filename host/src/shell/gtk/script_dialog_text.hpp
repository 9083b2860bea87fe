#pragma once

#include <string>
#include <string_view>

namespace qel::shell::gtk {

// What a page may ask with the web view's own dialogs.
enum class ScriptDialogKind { Alert, Confirm, Prompt, LeavePage };

// What the program's dialog says and offers for one request. The texts are
// shown as plain text, whatever they hold.
struct ScriptDialogText {
    std::string text;       // the dialog's first line
    std::string secondary;  // the line below it; empty for none
    bool question = false;  // OK and Cancel, Cancel the default; else OK alone
    bool entry = false;     // a text field for the answer
};

// The leave-page question: always the program's own words, never the page's,
// so that a page cannot word the question that lets it stay.
inline constexpr std::string_view leave_page_text = "Leave this page?";
inline constexpr std::string_view leave_page_secondary = "Changes you made may not be saved.";

ScriptDialogText script_dialog_text(ScriptDialogKind kind, std::string_view message);

}  // namespace qel::shell::gtk
