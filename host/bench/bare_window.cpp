// The yardstick for the start-up benchmark: a bare WebKitGTK window of ours,
// the same size, loading an empty page from the same kind of custom scheme.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

// The background has to differ from pure white: startup_bench.cpp takes 0xffffff for a view that
// is still blank, so #fafafa is what makes the first paint detectable.
constexpr char empty_page[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Qel "
    "One</title><style>html{background:#fafafa}</style></head><body></body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
    // The null destroy function leaves the bytes unowned by the stream, which works because the
    // array is static and outlives it. strlen leaves the closing null byte out of the page.
    GInputStream* stream = g_memory_input_stream_new_from_data(empty_page, std::strlen(empty_page), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, std::strlen(empty_page));
    webkit_uri_scheme_response_set_content_type(response, "text/html");
    // The response takes over these headers, so they are not released here, unlike the response
    // and the stream.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", "text/html");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

}  // namespace

int main() {
    if (!gtk_init_check(nullptr, nullptr)) return 1;
    gchar* data = g_build_filename(g_get_user_data_dir(), "qel-bare-window", nullptr);
    // Data and cache share one directory under the user data directory. The benchmark points
    // XDG_DATA_HOME at a new temporary home for each run, so no run finds files of an earlier one.
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", data, nullptr);
    g_free(data);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    // The scheme must be known to the context before the view loads its address. The handler
    // ignores the path and answers every qel request with the same page.
    webkit_web_context_register_uri_scheme(context, "qel", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "qel");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Qel One");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 850);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "qel://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
