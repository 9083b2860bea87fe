#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gtk/script_dialog_text.hpp"

namespace qel::shell::gtk {

// The program's dialog for one request: a message dialog, modal and transient
// for `parent` (may be null), titled `title`, with the texts as plain text and
// a text field holding `entry_text` when the request takes an answer. Not
// shown yet. GTK_RESPONSE_OK accepts; every other response declines.
GtkWidget* new_script_dialog(GtkWindow* parent, const char* title, const ScriptDialogText& text,
                             const char* entry_text);

// The dialog's text field; null when it has none.
GtkEntry* script_dialog_entry(GtkWidget* dialog);

// Asks the view's alerts, confirmations, prompts and leave-page questions with
// the program's own dialogs, titled like the view's window, in place of the
// web view's defaults.
void answer_script_dialogs(WebKitWebView* view);

}  // namespace qel::shell::gtk
