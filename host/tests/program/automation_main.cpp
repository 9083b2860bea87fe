// The program as shipped, except that a WebDriver session may drive its web
// view. WebKitWebDriver starts it with "--automation"; arguments are ignored.
#include "main/startup.hpp"

int main() {
    qel::Startup startup = qel::shipped_startup();
    startup.shell_options.automation = true;
    qel::run_application(startup);
}
