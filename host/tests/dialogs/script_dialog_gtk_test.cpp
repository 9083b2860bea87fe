// The program's dialogs for a page's alerts and questions, on a real display:
// the dialog as built, and a web view's requests answered through it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/gtk/script_dialog.hpp"

namespace qel::shell::gtk {
namespace {

// GTK gives a label's text with any markup taken out, so the flag tells a label that shows tags as
// plain text from one that would interpret them.
struct Label {
    std::string text;
    bool markup;
};

// The message area's labels that show something.
std::vector<Label> labels_of(GtkWidget* dialog) {
    std::vector<Label> found;
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* at = children; at; at = at->next) {
        // A message dialog can hold a label for its secondary text even when there is none, and
        // keeps it hidden. Skipping hidden labels lets the tests count one label for a plain
        // question and two for the leave-page one.
        if (!GTK_IS_LABEL(at->data) || !gtk_widget_get_visible(GTK_WIDGET(at->data))) continue;
        GtkLabel* label = GTK_LABEL(at->data);
        found.push_back({gtk_label_get_text(label), gtk_label_get_use_markup(label) != FALSE});
    }
    // Frees the list's cells alone: the labels belong to the dialog, and their texts have already
    // been copied.
    g_list_free(children);
    return found;
}

// Looks up a button for each of the usual responses, so the result follows the order of that list
// and not the order on screen. The underscore in a result such as "_Cancel" is part of the label
// and marks the mnemonic key.
std::vector<std::string> buttons_of(GtkWidget* dialog) {
    std::vector<std::string> found;
    for (gint response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_OK, GTK_RESPONSE_CLOSE, GTK_RESPONSE_YES, GTK_RESPONSE_NO,
                          GTK_RESPONSE_ACCEPT, GTK_RESPONSE_REJECT}) {
        if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response))
            found.push_back(gtk_button_get_label(GTK_BUTTON(button)));
    }
    return found;
}

const char* default_button(GtkWidget* dialog) {
    GtkWidget* widget = gtk_window_get_default_widget(GTK_WINDOW(dialog));
    // With no default widget, or one that is not a button, the empty string makes a comparison
    // with an expected label fail.
    return widget && GTK_IS_BUTTON(widget) ? gtk_button_get_label(GTK_BUTTON(widget)) : "";
}

// The response that the dialog gives, once it gives one.
struct Responses {
    std::vector<gint> seen;
    // Static, so that it can serve as a C signal handler; the object to write to arrives as the
    // handler's user data and has to outlive the dialog.
    static void record(GtkDialog*, gint response, gpointer self) {
        static_cast<Responses*>(self)->seen.push_back(response);
    }
};

// Runs the main loop one turn at a time and checks the condition before each. A turn blocks until
// there is something to dispatch and there is no time limit, so the condition must be one that an
// event on the main loop brings about.
void spin_until(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// Builds dialogs directly, without a web view, on a parent window that is never shown. Each test
// destroys the dialog it built, and the fixture destroys the parent.
class BuiltDialog : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(parent_), "Qel One");
    }
    void TearDown() override { gtk_widget_destroy(parent_); }

    GtkWidget* build(const ScriptDialogText& text, const char* entry_text = nullptr) {
        GtkWidget* dialog = new_script_dialog(GTK_WINDOW(parent_), "Qel One", text, entry_text);
        // The handler's target is a member of the fixture, so it is still there for any response
        // given while the test body runs.
        g_signal_connect(dialog, "response", G_CALLBACK(Responses::record), &responses_);
        return dialog;
    }

    GtkWidget* parent_ = nullptr;
    Responses responses_;
};

TEST_F(BuiltDialog, AQuestionIsModalForItsWindowWithThePagesTextAsPlainTextAndCancelFirst) {
    // Each piece would betray a different mishandling: read as markup, the tags would vanish and
    // "&amp;" would shrink to "&"; used as a format, "%s" would ask for an argument.
    const std::string message = "<b>x</b> &amp; <i>y</i> %s";
    GtkWidget* dialog = build(script_dialog_text(ScriptDialogKind::Confirm, message));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Qel One");
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(parent_));
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    std::vector<Label> labels = labels_of(dialog);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, message);
    EXPECT_FALSE(labels[0].markup);
    EXPECT_EQ(buttons_of(dialog), (std::vector<std::string>{"_Cancel", "_OK"}));
    EXPECT_STREQ(default_button(dialog), "_Cancel");
    EXPECT_EQ(script_dialog_entry(dialog), nullptr);
    gtk_widget_destroy(dialog);
}

TEST_F(BuiltDialog, EscapeDeclines) {
    GtkWidget* dialog = build(script_dialog_text(ScriptDialogKind::Confirm, "Discard?"));
    g_object_ref(dialog);  // a dialog that nobody answers goes by itself on Escape
    gtk_widget_show(dialog);
    // Runs the key binding on the dialog itself, so the test depends neither on keyboard focus nor
    // on a window manager. The response may come only from a later turn of the main loop, hence
    // the wait.
    ASSERT_TRUE(gtk_bindings_activate(G_OBJECT(dialog), GDK_KEY_Escape, GdkModifierType(0)));
    spin_until([&] { return !responses_.seen.empty(); });
    // Escape need not give the Cancel button's own response; whatever is not OK counts as a
    // refusal.
    EXPECT_NE(responses_.seen.front(), GTK_RESPONSE_OK);
    // The extra reference keeps this pointer valid even if Escape has already destroyed the
    // dialog.
    gtk_widget_destroy(dialog);
    g_object_unref(dialog);
}

TEST_F(BuiltDialog, AnAlertOffersOkAlone) {
    GtkWidget* dialog = build(script_dialog_text(ScriptDialogKind::Alert, "Saved."));
    EXPECT_EQ(buttons_of(dialog), (std::vector<std::string>{"_OK"}));
    EXPECT_STREQ(default_button(dialog), "_OK");
    gtk_widget_destroy(dialog);
}

TEST_F(BuiltDialog, TheLeavePageQuestionShowsItsTwoLines) {
    // The message passed in must not show up: both labels are compared with the program's own
    // constants.
    GtkWidget* dialog = build(script_dialog_text(ScriptDialogKind::LeavePage, "Some page text"));
    std::vector<Label> labels = labels_of(dialog);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, leave_page_text);
    EXPECT_EQ(labels[1].text, leave_page_secondary);
    EXPECT_FALSE(labels[1].markup);
    EXPECT_EQ(buttons_of(dialog), (std::vector<std::string>{"_Cancel", "_OK"}));
    EXPECT_STREQ(default_button(dialog), "_Cancel");
    gtk_widget_destroy(dialog);
}

TEST_F(BuiltDialog, APromptsFieldHoldsTheDefaultAndEnterThereAccepts) {
    GtkWidget* dialog = build(script_dialog_text(ScriptDialogKind::Prompt, "Name?"), "<b>Ann</b>");
    GtkEntry* entry = script_dialog_entry(dialog);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(entry), "<b>Ann</b>");
    gtk_widget_show(dialog);
    // Emits the signal that Enter raises in the field. No turn of the main loop follows before the
    // check, so the dialog has to respond within the emission, and exactly once.
    g_signal_emit_by_name(entry, "activate");
    ASSERT_EQ(responses_.seen.size(), 1u);
    EXPECT_EQ(responses_.seen.front(), GTK_RESPONSE_OK);
    gtk_widget_destroy(dialog);
}

// A web view in a window titled like the program's, asking through the
// program's dialogs.
class PageDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), "Qel One");
        gtk_window_set_default_size(GTK_WINDOW(window_), 400, 300);
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
        // The container takes ownership of the view, so destroying the window is enough to let go
        // of both.
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        // Connected before any page is loaded, so that no request from a page can come ahead of
        // it.
        answer_script_dialogs(view_);
        gtk_widget_show_all(window_);
        bool loaded = false;
        // The plus turns the lambda into a plain function pointer, which the cast for a C callback
        // needs.
        auto on_load = +[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
            if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
        };
        gulong handler = g_signal_connect(view_, "load-changed", G_CALLBACK(on_load), &loaded);
        webkit_web_view_load_html(view_, "<!doctype html><title>page</title><p>page</p>", nullptr);
        spin_until([&] { return loaded; });
        // The handler writes to a local variable, so it has to be gone before this function
        // returns.
        g_signal_handler_disconnect(view_, handler);
    }
    void TearDown() override {
        // Null when a test has destroyed the window itself.
        if (window_) gtk_widget_destroy(window_);
    }

    // Runs a script; its result as JSON once it has ended ("error" if it failed).
    struct Run {
        // Empty for as long as the script runs, which is what the tests wait on; a script held by
        // an open dialog leaves it empty.
        std::optional<std::string> result;
    };
    static void finished(GObject* view, GAsyncResult* outcome, gpointer data) {
        auto* run = static_cast<Run*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), outcome, &error);
        if (!value) {
            // A null value means the script threw or could not be finished, and the error is then
            // ours to free.
            run->result = "error";
            g_clear_error(&error);
            return;
        }
        // Undefined has no JSON form, so it gets a word of its own.
        if (jsc_value_is_undefined(value)) {
            run->result = "undefined";
        } else {
            char* json = jsc_value_to_json(value, 0);
            // Being JSON, a string result keeps its quotes: the script 'here' gives "here" with
            // the quotes included, while true and null come back bare.
            run->result = json ? json : "";
            g_free(json);
        }
        g_object_unref(value);
    }
    // Returns at once; the result arrives through the main loop. The address of the run is kept
    // until then, so the run must stay in place until its result is set.
    void start(Run& run, const char* script) {
        webkit_web_view_evaluate_javascript(view_, script, -1, nullptr, nullptr, nullptr, finished, &run);
    }

    // The message dialogs on screen.
    static std::vector<GtkWidget*> shown_dialogs() {
        std::vector<GtkWidget*> found;
        GList* windows = gtk_window_list_toplevels();
        // Goes through all top-level windows of the process, since the program opens its dialogs
        // itself and hands the tests no pointer. The page's own window is no message dialog and so
        // is not counted.
        for (GList* at = windows; at; at = at->next)
            if (GTK_IS_MESSAGE_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data)))
                found.push_back(GTK_WIDGET(at->data));
        g_list_free(windows);
        return found;
    }
    // The pointer is borrowed: the dialog stays the program's, and is not to be used once it has
    // been answered. Taking the first entry is sound because no main loop turn runs between the
    // wait and the second look.
    GtkWidget* wait_for_dialog() {
        spin_until([] { return !shown_dialogs().empty(); });
        std::vector<GtkWidget*> dialogs = shown_dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.front();
    }
    // Answers and waits for the page to hear it.
    std::string answer(Run& run, GtkWidget* dialog, gint response) {
        gtk_dialog_response(GTK_DIALOG(dialog), response);
        spin_until([&] { return run.result.has_value(); });
        // By the time the page has its answer, the dialog must already be off the screen.
        EXPECT_TRUE(shown_dialogs().empty());
        return *run.result;
    }

    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
};

TEST_F(PageDialogs, AConfirmationIsAskedInTheProgramsDialogAndItsAnswerReachesThePage) {
    Run accepted;
    start(accepted, "confirm('<b>x</b> & y')");
    GtkWidget* dialog = wait_for_dialog();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Qel One");
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_WINDOW(window_));
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    std::vector<Label> labels = labels_of(dialog);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "<b>x</b> & y");
    EXPECT_FALSE(labels[0].markup);
    EXPECT_EQ(answer(accepted, dialog, GTK_RESPONSE_OK), "true");

    Run declined;
    start(declined, "confirm('Discard this unsent reply?')");
    dialog = wait_for_dialog();
    // No extra reference is needed here, as the dialog is not touched again after Escape.
    gtk_bindings_activate(G_OBJECT(dialog), GDK_KEY_Escape, GdkModifierType(0));
    spin_until([&] { return declined.result.has_value(); });
    EXPECT_EQ(*declined.result, "false");
}

TEST_F(PageDialogs, APromptGivesTheFieldsTextOnOkAndNullOnCancel) {
    Run accepted;
    start(accepted, "prompt('Name?', 'Ann')");
    GtkWidget* dialog = wait_for_dialog();
    GtkEntry* entry = script_dialog_entry(dialog);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(entry), "Ann");
    // Replaces the default, so that the result proves the field is read when the dialog is
    // answered and not when it opens.
    gtk_entry_set_text(entry, "Bea <i>");
    EXPECT_EQ(answer(accepted, dialog, GTK_RESPONSE_OK), "\"Bea <i>\"");

    Run declined;
    start(declined, "prompt('Name?', 'Ann')");
    dialog = wait_for_dialog();
    // A cancelled prompt gives null, which the page can tell from an empty text; that would come
    // back as a pair of quotes.
    EXPECT_EQ(answer(declined, dialog, GTK_RESPONSE_CANCEL), "null");
}

TEST_F(PageDialogs, AnAlertWaitsForOk) {
    Run run;
    // The last expression is the script's result, so 'after' can be reported only once alert has
    // returned.
    start(run, "alert('Saved.'); 'after'");
    GtkWidget* dialog = wait_for_dialog();
    EXPECT_EQ(buttons_of(dialog), (std::vector<std::string>{"_OK"}));
    // The page's script is still held at the alert.
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    // The turns above do not block; they give a result that came too early the chance to arrive
    // and be noticed.
    EXPECT_FALSE(run.result.has_value());
    EXPECT_EQ(answer(run, dialog, GTK_RESPONSE_OK), "\"after\"");
}

TEST_F(PageDialogs, AQuestionLeftOpenWhenItsWindowGoesIsDeclinedWithoutAFault) {
    Run run;
    start(run, "confirm('Discard?')");
    // Called for its wait alone: the dialog is expected to go with the window, so its pointer is
    // not kept.
    wait_for_dialog();
    gtk_widget_destroy(window_);
    // Keeps TearDown from destroying the window a second time.
    window_ = nullptr;
    spin_until([&] { return shown_dialogs().empty(); });
    // The view went with its window; the script may end either way, but never with a yes.
    spin_until([&] { return run.result.has_value(); });
    EXPECT_NE(*run.result, "true");
}

// The web view asks before unloading only a page that the user has used: a
// real click first.
TEST_F(PageDialogs, TheLeavePageQuestionUsesTheProgramsWordsAndOkLeaves) {
    Run listen;
    // The listener asks for the question in both ways a page can, and its own words must not
    // appear in the dialog. The closing true only gives the script a result to wait for.
    start(listen,
          "addEventListener('beforeunload', (event) => { event.preventDefault();"
          " event.returnValue = 'OK keeps you here'; }); true");
    spin_until([&] { return listen.result.has_value(); });
    // Clicks until the page itself reports that it has been used, since a single click may not
    // have reached it by the time it is asked.
    for (bool used = false; !used;) {
        GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(view_));
        gdk_test_simulate_button(target, 40, 40, 1, GdkModifierType(0), GDK_BUTTON_PRESS);
        gdk_test_simulate_button(target, 40, 40, 1, GdkModifierType(0), GDK_BUTTON_RELEASE);
        // A new run for each round: a result once set would end the next wait at once.
        Run probe;
        start(probe, "navigator.userActivation.hasBeenActive");
        spin_until([&] { return probe.result.has_value(); });
        used = *probe.result == "true";
    }
    bool closed = false;
    g_signal_connect(view_, "close",
                     G_CALLBACK(+[](WebKitWebView*, gpointer done) { *static_cast<bool*>(done) = true; }), &closed);

    // Runs the page's beforeunload listener first; the view emits "close" only if the page does
    // not object or the user agrees to leave.
    webkit_web_view_try_close(view_);
    GtkWidget* dialog = wait_for_dialog();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Qel One");
    std::vector<Label> labels = labels_of(dialog);
    ASSERT_EQ(labels.size(), 2u);
    // Spelled out here, where the dialog built directly is compared with the constants, so a
    // change to the wording shows up in this test.
    EXPECT_EQ(labels[0].text, "Leave this page?");
    EXPECT_EQ(labels[1].text, "Changes you made may not be saved.");
    EXPECT_STREQ(default_button(dialog), "_Cancel");
    gtk_bindings_activate(G_OBJECT(dialog), GDK_KEY_Escape, GdkModifierType(0));
    spin_until([] { return shown_dialogs().empty(); });
    // The page stays: it still answers, and the view was not let go.
    Run still;
    start(still, "'here'");
    spin_until([&] { return still.result.has_value(); });
    EXPECT_EQ(*still.result, "\"here\"");
    // Checked after a full round trip to the page, so a close set off by Escape has had time to
    // arrive.
    EXPECT_FALSE(closed);

    // The listener is still in place after the refusal, so the second attempt asks again.
    webkit_web_view_try_close(view_);
    dialog = wait_for_dialog();
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    spin_until([&] { return closed; });
    EXPECT_TRUE(shown_dialogs().empty());
}

}  // namespace
}  // namespace qel::shell::gtk

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Unlike gtk_init, this returns on failure instead of ending the process, which leaves room
    // for the message. The status of 1 makes a missing display count as a failure and not as a
    // pass.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "these tests need a display\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
