// Prints, as one line of JSON, the dialogs that a process shows, read from the
// accessibility tree as a screen reader reads them: each with the texts of its
// labels, its buttons (name, and whether it has the keyboard focus) and the
// contents of its text fields. Usage: qel-a11y-dialogs <pid>
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes a JSON string, quotes included; null gives "". Line breaks are escaped, which keeps the
// program's output on one line. Bytes from 0x80 up pass through unchanged, so UTF-8 text survives.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* at = text ? text : ""; *at; ++at) {
        // As a signed char, a UTF-8 byte would be negative and fall under the control character
        // test below.
        unsigned char c = static_cast<unsigned char>(*at);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The state set is a new reference that has to be released here. A node that gives none counts as
// not having the state.
bool has_state(AtspiAccessible* node, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(node);
    if (!states) return false;
    bool found = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return found;
}

// The strings are finished JSON values, not raw text: list joins them without quoting.
struct Dialog {
    std::vector<std::string> labels, buttons, entries;
};

// Visits the node first and then its children in order, so each list follows the order of the
// tree.
void collect(AtspiAccessible* node, Dialog& dialog, int depth) {
    // A bound on the recursion, as the tree comes from another process: the window is depth 0 and
    // nothing below depth 16 is read.
    if (depth > 16) return;
    AtspiRole role = atspi_accessible_get_role(node, nullptr);
    gchar* name = atspi_accessible_get_name(node, nullptr);
    if (role == ATSPI_ROLE_LABEL) {
        dialog.labels.push_back(quoted(name));
    } else if (role == ATSPI_ROLE_PUSH_BUTTON) {
        dialog.buttons.push_back("{\"name\":" + quoted(name) +
                                 ",\"focused\":" + (has_state(node, ATSPI_STATE_FOCUSED) ? "true" : "false") + "}");
    } else if (role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY) {
        // What the user typed is in the text interface, not in the accessible name. Both the
        // interface and the returned string belong to the caller and are released here.
        if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
            gint count = atspi_text_get_character_count(text, nullptr);
            gchar* content = atspi_text_get_text(text, 0, count, nullptr);
            dialog.entries.push_back(quoted(content));
            g_free(content);
            g_object_unref(text);
        }
    }
    g_free(name);
    gint children = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < children; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr)) {
            collect(child, dialog, depth + 1);
            g_object_unref(child);
        }
    }
}

// No items give "[]", so the output stays valid JSON when nothing is found.
std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pid>\n", argv[0]);
        return 2;
    }
    const guint pid = static_cast<guint>(std::strtoul(argv[1], nullptr, 10));
    // atspi_init returns 0 on success and 1 if it was initialised already; higher values are
    // errors.
    if (atspi_init() > 1) {
        std::fprintf(stderr, "no accessibility bus\n");
        return 1;
    }
    std::vector<std::string> dialogs;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint a = 0; a < apps; ++a) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, a, nullptr);
        if (!app) continue;
        // The loop goes on after a match, so each application entry with this process id is
        // searched.
        if (atspi_accessible_get_process_id(app, nullptr) == pid) {
            gint windows = atspi_accessible_get_child_count(app, nullptr);
            for (gint w = 0; w < windows; ++w) {
                AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, nullptr);
                if (!window) continue;
                AtspiRole role = atspi_accessible_get_role(window, nullptr);
                // Only the application's direct children are considered, and only those showing: a
                // dialog that exists but is hidden is left out.
                if ((role == ATSPI_ROLE_ALERT || role == ATSPI_ROLE_DIALOG) && has_state(window, ATSPI_STATE_SHOWING)) {
                    Dialog dialog;
                    collect(window, dialog, 0);
                    dialogs.push_back("{\"labels\":" + list(dialog.labels) + ",\"buttons\":" + list(dialog.buttons) +
                                      ",\"entries\":" + list(dialog.entries) + "}");
                }
                g_object_unref(window);
            }
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    // A process that is not found or shows no dialog prints "[]" and still exits with 0. The other
    // exit codes tell failures apart: 2 for wrong usage, 1 for no accessibility bus.
    std::printf("%s\n", list(dialogs).c_str());
    return 0;
}
