#include "shell/gtk/script_dialog.hpp"

namespace qel::shell::gtk {

namespace {

constexpr const char* entry_key = "qel-script-dialog-entry";

ScriptDialogKind kind_of(WebKitScriptDialogType type) {
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            return ScriptDialogKind::Alert;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            return ScriptDialogKind::Confirm;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            return ScriptDialogKind::Prompt;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            return ScriptDialogKind::LeavePage;
    }
    return ScriptDialogKind::Alert;
}

// One request of the page, from its dialog's showing until its answer. The
// page's script waits for the answer; the loop goes on meanwhile.
struct Pending {
    WebKitScriptDialog* request;
    WebKitScriptDialogType type;
    bool answered = false;
};

void settle(Pending& pending, GtkWidget* dialog, bool accepted) {
    if (pending.answered) return;
    pending.answered = true;
    switch (pending.type) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(pending.request, accepted);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            // Without a text the page's prompt gives null, as for Cancel.
            if (GtkEntry* entry = dialog ? script_dialog_entry(dialog) : nullptr; accepted && entry)
                webkit_script_dialog_prompt_set_text(pending.request, gtk_entry_get_text(entry));
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            break;
    }
    webkit_script_dialog_close(pending.request);
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    settle(*static_cast<Pending*>(data), GTK_WIDGET(dialog), response == GTK_RESPONSE_OK);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Also when the dialog goes with its window unanswered: the page hears "no".
void on_dialog_gone(gpointer data, GClosure*) {
    auto* pending = static_cast<Pending*>(data);
    settle(*pending, nullptr, false);
    webkit_script_dialog_unref(pending->request);
    delete pending;
}

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* request, gpointer) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWindow* parent = gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(request);
    const char* message = webkit_script_dialog_get_message(request);
    const char* entry_text =
        type == WEBKIT_SCRIPT_DIALOG_PROMPT ? webkit_script_dialog_prompt_get_default_text(request) : nullptr;
    ScriptDialogText text = script_dialog_text(kind_of(type), message ? message : "");
    GtkWidget* dialog = new_script_dialog(parent, parent ? gtk_window_get_title(parent) : nullptr, text, entry_text);

    auto* pending = new Pending{webkit_script_dialog_ref(request), type};
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), pending, on_dialog_gone, GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
    return TRUE;
}

}  // namespace

GtkWidget* new_script_dialog(GtkWindow* parent, const char* title, const ScriptDialogText& text,
                             const char* entry_text) {
    // "%s": the page's text is never a format, and the message dialog's
    // plain-text forms never read it as markup.
    const auto flags = GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    GtkWidget* dialog = gtk_message_dialog_new(parent, flags, text.question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_NONE, "%s", text.text.c_str());
    if (!text.secondary.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.secondary.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title ? title : "");

    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    // A long word of the page's wraps instead of widening the dialog past the screen.
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* at = children; at; at = at->next)
        if (GTK_IS_LABEL(at->data)) gtk_label_set_line_wrap_mode(GTK_LABEL(at->data), PANGO_WRAP_WORD_CHAR);
    g_list_free(children);

    if (text.entry) {
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry), entry_text ? entry_text : "");
        // Enter in the field answers with it; Cancel stays the default button.
        g_signal_connect_swapped(entry, "activate",
                                 G_CALLBACK(+[](GtkDialog* owner) { gtk_dialog_response(owner, GTK_RESPONSE_OK); }),
                                 dialog);
        gtk_box_pack_end(GTK_BOX(area), entry, FALSE, FALSE, 0);
        gtk_widget_show(entry);
        g_object_set_data(G_OBJECT(dialog), entry_key, entry);
    }

    if (text.question) gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", GTK_RESPONSE_OK);
    // Escape answers Cancel (or OK alone) through the dialog's close.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), text.question ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
    if (text.entry) {
        GtkWidget* entry = GTK_WIDGET(script_dialog_entry(dialog));
        gtk_widget_grab_focus(entry);
    }
    return dialog;
}

GtkEntry* script_dialog_entry(GtkWidget* dialog) {
    gpointer entry = g_object_get_data(G_OBJECT(dialog), entry_key);
    return entry ? GTK_ENTRY(entry) : nullptr;
}

void answer_script_dialogs(WebKitWebView* view) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
}

}  // namespace qel::shell::gtk
