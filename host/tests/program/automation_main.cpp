// The program as shipped, except that a WebDriver session may drive its web
// view. WebKitWebDriver starts it with "--automation"; arguments are ignored.
// Built with QEL_WEBKIT_SCRIPT_DIALOGS, the page's confirmations are WebKit's
// own dialogs, which the session's alert commands read and answer.
#include "main/startup.hpp"

int main() {
    qel::Startup startup = qel::shipped_startup();
    startup.shell_options.automation = true;
#ifdef QEL_WEBKIT_SCRIPT_DIALOGS
    startup.shell_options.webkit_script_dialogs = true;
#endif
    qel::run_application(startup);
}
