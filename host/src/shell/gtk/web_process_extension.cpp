// Loaded by WebKit into the page's web process (see web_process_dir in
// gtk_app.cpp). Without it, WebKitGTK's own part of that process hands every
// form and form field the page inserts to a DOM wrapper, and keeps the wrapper
// and with it the element's whole subtree until the page is left. The console
// is one page that never leaves, so every form it ever showed stayed in
// memory: each search box of a list, about 20 MB a day of use. Once a page has
// a form manager, WebKit passes those elements to it as script values instead,
// which it lets go; the manager itself listens to nothing.
#include <webkit2/webkit-web-extension.h>

namespace {

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    webkit_web_page_get_form_manager(page, nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
