// What the program's dialog says for each kind of request, and that the
// shipped program asks with its own dialogs.
#include <gtest/gtest.h>

#include "main/startup.hpp"
#include "shell/gtk/script_dialog_text.hpp"

namespace qel::shell::gtk {
namespace {

struct Case {
    const char* name;
    ScriptDialogKind kind;
    const char* message;
    const char* text;
    const char* secondary;
    bool question;
    bool entry;
};

TEST(ScriptDialogText, EachKindSaysAndOffersItsOwn) {
    const Case cases[] = {
        {"alert", ScriptDialogKind::Alert, "Saved.", "Saved.", "", false, false},
        {"confirm", ScriptDialogKind::Confirm, "Discard this unsent reply?", "Discard this unsent reply?", "", true,
         false},
        {"prompt", ScriptDialogKind::Prompt, "Name?", "Name?", "", true, true},
        // The page's own words never reach the leave-page question.
        {"leave page", ScriptDialogKind::LeavePage, "Stay here, everything is saved (OK keeps you here)",
         "Leave this page?", "Changes you made may not be saved.", true, false},
        {"leave page without words", ScriptDialogKind::LeavePage, "", "Leave this page?",
         "Changes you made may not be saved.", true, false},
        // Markup, format directives and line breaks are the page's text, kept as they are.
        {"markup", ScriptDialogKind::Confirm, "<b>x</b> &amp; %s %n\nnext", "<b>x</b> &amp; %s %n\nnext", "", true,
         false},
        {"empty", ScriptDialogKind::Alert, "", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDialogText text = script_dialog_text(c.kind, c.message);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.secondary, c.secondary);
        EXPECT_EQ(text.question, c.question);
        EXPECT_EQ(text.entry, c.entry);
    }
}

TEST(ScriptDialogText, TheShippedProgramAsksWithItsOwnDialogs) {
    EXPECT_FALSE(qel::shipped_startup().shell_options.webkit_script_dialogs);
}

}  // namespace
}  // namespace qel::shell::gtk
