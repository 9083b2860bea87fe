/*
 * Runs the application on GTK and WebKitGTK. run makes one GtkApp, whose start prepares the
 * display, the web context, the two custom URI schemes and the plugins; loop then runs the setup
 * step from inside the event loop. Windows come from window_builder through a small backend to
 * build_window, and the live ones are kept in windows_, where scheme handlers, page commands and
 * events look them up. Page loads are answered from the asset table, while page calls are read
 * piece by piece and handed to answer_ipc. When the last window goes, the loop ends, the plugins
 * get their exit call and the process stops.
 */
#include "shell/gtk/gtk_app.hpp"

#include <libsoup/soup.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include "assets/asset_table.hpp"
#include "shell/gtk/script_dialog.hpp"
#include "shell/ipc.hpp"
#include "shell/origin.hpp"

namespace qel::shell {
extern const std::string_view bridge_script_source;
}

namespace qel::shell::gtk {

namespace {

constexpr std::string_view asset_scheme = app_scheme;
constexpr std::string_view asset_host = app_host;

// Works byte by byte on ASCII ranges, so the locale has no say and letters outside ASCII are
// refused. "main-2" passes; "my window" fails at the space.
bool valid_label(std::string_view label) {
    if (label.empty()) return false;
    for (char c : label) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
                  c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The page a window opens: an application path is served through the host's
// own origin; an absolute URL is taken as it is.
Result<std::string> page_uri(const std::string& url) {
    // Both conditions must hold: text that parses as a URL but has no "://" is still treated as an
    // application path.
    if (std::optional<Url> absolute = Url::parse(url); absolute && url.find("://") != std::string::npos) return url;
    // Leading slashes are dropped because the join below adds one itself: "index.html" and
    // "/index.html" give the same address, and an empty path gives the root.
    std::string_view path = url;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string uri = std::string(asset_scheme) + "://" + std::string(asset_host) + "/" + std::string(path);
    // The parse only tests the joined text; the text itself is returned.
    if (!Url::parse(uri)) return Error("window url \"" + url + "\" cannot be resolved");
    return uri;
}

// The bridge's source is one function of the label; the label goes in as its
// argument, a JSON string, which is also a script literal (Json::dump escapes
// U+2028 and U+2029).
std::string bridge_for(const std::string& label) {
    // For the label "main" the script reads (source)("main"); where the parentheses turn the
    // function into an expression that can be called at once.
    return "(" + std::string(bridge_script_source) + ")(" + Json(label).dump() + ");\n";
}

// Sends one complete answer. The caller keeps its own reference to body and must release it; the
// stream and the response take the references they need, so the ones made here are dropped at the
// end.
void answer(WebKitURISchemeRequest* request, int status, const char* reason, std::string_view content_type,
            GBytes* body, const std::vector<std::pair<std::string, std::string>>& extra_headers) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
    // A string_view need not end in a zero byte, which the C calls below rely on, hence the copy.
    std::string type(content_type);
    // The media type goes in both places: the header alone stops HTML from
    // loading, the call alone leaves sub-resources untyped.
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    // Replacing rather than appending leaves one value per name: if a name comes twice, the later
    // value stays.
    for (const auto& [name, value] : extra_headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void answer_text(WebKitURISchemeRequest* request, int status, const char* reason, std::string_view text,
                 const std::vector<std::pair<std::string, std::string>>& extra_headers = {}) {
    // g_bytes_new copies the text, so the view only has to live until this call returns.
    GBytes* body = g_bytes_new(text.data(), text.size());
    answer(request, status, reason, "text/plain; charset=utf-8", body, extra_headers);
    g_bytes_unref(body);
}

// A page-to-host call whose body is still being read.
struct IpcCall {
    // The call lives on the heap across several turns of the event loop. Whichever path answers
    // the request also releases the references held here and deletes the call.
    GtkApp* app;
    WebKitURISchemeRequest* request;
    // Null when the request came without a body.
    GInputStream* body;
    std::string method;
    std::string uri;
    std::optional<std::string> origin;
    // Shared ownership keeps the window object alive while the body is read, even if the window is
    // destroyed meanwhile.
    std::shared_ptr<GtkShellWindow> caller;
    std::string data;
    bool too_large = false;
    // The read fills this buffer after read_ipc_body has returned, so it has to be part of the
    // call and cannot be a local array.
    char chunk[16384];
};

// Declared ahead because the read callback uses both functions, and read_ipc_body in turn names
// the callback.
void finish_ipc(IpcCall* call);

void read_ipc_body(IpcCall* call);

// One step of the reading loop: it either ends the call or starts the next read. A body of 40000
// bytes needs at least three reads with data, since a chunk holds 16384, and then one that reports
// the end. After finish_ipc the call is gone, so each of those branches returns at once.
void on_ipc_body_read(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<IpcCall*>(data);
    GError* error = nullptr;
    gssize read = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (read < 0) {
        g_clear_error(&error);
        answer_text(call->request, 400, "Bad Request", "request body could not be read");
        g_object_unref(call->body);
        g_object_unref(call->request);
        delete call;
        return;
    }
    // Zero bytes mean the end of the stream, not an error: the body is complete.
    if (read == 0) {
        finish_ipc(call);
        return;
    }
    call->data.append(call->chunk, static_cast<std::size_t>(read));
    // Tested after the append, so data can pass the limit by at most one chunk before it is
    // dropped. A body of exactly max_ipc_body bytes is still accepted.
    if (call->data.size() > max_ipc_body) {
        // Nothing more is read: the answer does not depend on the rest.
        call->too_large = true;
        call->data.clear();
        finish_ipc(call);
        return;
    }
    read_ipc_body(call);
}

// One read is outstanding at a time. Its result arrives through the event loop, so the reads of a
// long body do not nest on the stack.
void read_ipc_body(IpcCall* call) {
    g_input_stream_read_async(call->body, call->chunk, sizeof call->chunk, G_PRIORITY_DEFAULT, nullptr,
                              on_ipc_body_read, call);
}

// Answers the request and uses up the call: the references are released and the object deleted, so
// no caller may touch it afterwards. It serves complete bodies, oversized ones and requests
// without a body alike.
void finish_ipc(IpcCall* call) {
    IpcRequest request;
    request.method = call->method;
    request.uri = call->uri;
    if (call->origin) request.origin = *call->origin;
    // The label comes from the window whose view made the request, not from anything the page
    // wrote in it.
    request.window_label = call->caller ? std::string_view(call->caller->label()) : std::string_view();
    request.body = call->data;
    request.body_too_large = call->too_large;

    GtkApp* app = call->app;
    std::shared_ptr<GtkShellWindow> caller = call->caller;
    // The lambda can dereference caller because on_ipc_request turns away requests without a known
    // window before any path leads here. It runs during answer_ipc, while the captured locals
    // still exist.
    IpcResponse response = answer_ipc(request, app->context().grants, [&](std::string_view command, const Json& args) {
        return run_command(*app, *caller, command, args);
    });

    std::vector<std::pair<std::string, std::string>> headers;
    // The page and the call scheme are different origins, so a page script can read the answer to
    // its cross-origin fetch only with this header.
    if (response.allow_origin) headers.emplace_back("Access-Control-Allow-Origin", *response.allow_origin);
    headers.emplace_back("Cache-Control", "no-store");
    GBytes* body = g_bytes_new(response.body.data(), response.body.size());
    answer(call->request, response.status, response.reason.c_str(), response.content_type, body, headers);
    g_bytes_unref(body);
    if (call->body) g_object_unref(call->body);
    g_object_unref(call->request);
    delete call;
}

// The folder of the module that WebKit loads into the web process
// (web_process_extension.cpp): "web-process" beside the executable. WebKit
// loads every module it finds there, so the folder is the program's own and
// never a path that the environment or the page could name. Without it the
// program runs all the same, only with the memory that module saves.
std::optional<std::filesystem::path> web_process_dir() {
    std::error_code failed;
    // The link gives the real location of the running executable, whatever the working directory.
    // With the program at /opt/demo/host the folder is /opt/demo/web-process. The error_code forms
    // report failure without throwing.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return std::nullopt;
    std::filesystem::path dir = program.parent_path() / "web-process";
    if (!std::filesystem::is_directory(dir, failed)) return std::nullopt;
    return dir;
}

std::filesystem::path user_dir(const char* base, const std::string& identifier) {
    return std::filesystem::path(base) / identifier;
}

}  // namespace

// Only takes over the parts of the builder and the context. GTK is not touched before start has
// initialised it.
GtkApp::GtkApp(Builder&& builder, AppContext context)
    : context_(std::move(context)),
      plugins_(std::move(builder.plugins())),
      setup_(std::move(builder.setup())),
      options_(builder.options()) {}

// The order matters: GTK comes first because the later steps use it, and the web context is
// complete before a plugin can run. The first failing step ends the start with its error.
Status GtkApp::start() {
    // The program takes no command-line options, GTK's included.
    if (!gtk_init_check(nullptr, nullptr)) return Error("failed to initialise GTK: no display could be opened");
    if (!context_.assets) return Error("the application context holds no asset table");

    GtkSettings* gtk_settings = gtk_settings_get_default();
    // Read before set_theme can change it, so that "no theme" can later bring back the value found
    // at startup.
    if (gtk_settings) g_object_get(gtk_settings, "gtk-application-prefer-dark-theme", &initial_prefer_dark_, nullptr);

    // The pixbuf reads as many bytes as the dimensions imply, so the buffer must match them
    // exactly: 32 by 32 pixels need 4096 bytes. The cast comes first so that the product is
    // computed in size_t. An icon that does not fit is skipped and the start goes on.
    if (context_.default_icon && context_.default_icon->width > 0 && context_.default_icon->height > 0 &&
        context_.default_icon->pixels.size() ==
            static_cast<std::size_t>(context_.default_icon->width) * context_.default_icon->height * 4) {
        const RgbaImage& icon = *context_.default_icon;
        GBytes* pixels = g_bytes_new(icon.pixels.data(), icon.pixels.size());
        GdkPixbuf* pixbuf =
            gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
        // The pixbuf holds its own reference to the bytes.
        g_bytes_unref(pixels);
        if (pixbuf) {
            gtk_window_set_default_icon(pixbuf);
            g_object_unref(pixbuf);
        }
    }

    Result<std::filesystem::path> data = data_dir();
    if (!data) return data.error();
    std::string data_path = data->string();
    std::string cache_path = (*data / "cache").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data_path.c_str(), "base-cache-directory", cache_path.c_str(), nullptr);
    web_context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // Has to be set before the first page load, because WebKit reads the folder when it launches a
    // web process.
    if (std::optional<std::filesystem::path> modules = web_process_dir())
        webkit_web_context_set_web_extensions_directory(web_context_, modules->c_str());

    // Both handlers get this object as a bare pointer, so it must outlive the web context; run
    // never deletes it.
    webkit_web_context_register_uri_scheme(web_context_, std::string(asset_scheme).c_str(), on_asset_request, this,
                                           nullptr);
    webkit_web_context_register_uri_scheme(web_context_, std::string(ipc_scheme).c_str(), on_ipc_request, this,
                                           nullptr);
    // Marked secure, the schemes are not blocked as mixed content; marked for CORS, they can be
    // the target of cross-origin requests such as the page's calls to the host.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
    for (std::string_view scheme : {asset_scheme, ipc_scheme}) {
        std::string name(scheme);
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    }
    // Nothing is saved to disk on the page's behalf.
    g_signal_connect(
        web_context_, "download-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }),
        nullptr);
    if (options_.automation) {
        webkit_web_context_set_automation_allowed(web_context_, TRUE);
        g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), this);
    }

    // Comes last so that each plugin finds a usable App. Plugins are set up in their order in the
    // list, and the first failure stops the start.
    for (std::unique_ptr<Plugin>& plugin : plugins_) {
        Status status = plugin->setup(*this);
        if (!status) return Error("plugin " + std::string(plugin->name()) + " failed to set up", status.error());
    }
    return {};
}

// The setup step is queued as an idle callback so that it runs inside gtk_main; its failure path
// calls quit, which needs a running loop to end.
int GtkApp::loop() {
    g_idle_add(run_setup, this);
    gtk_main();
    // Set when the last window is destroyed. A failed setup step ends the loop without it, so the
    // plugins then get no exit call.
    if (orderly_exit_) {
        for (std::unique_ptr<Plugin>& plugin : plugins_) plugin->exit(*this);
    }
    return exit_code_;
}

gboolean GtkApp::run_setup(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    if (!app->setup_) return G_SOURCE_REMOVE;
    // Moved into a local so that the step can run only once and whatever it captured is released
    // when this function returns.
    SetupFn setup = std::move(app->setup_);
    app->setup_ = nullptr;
    // The caller is GLib's C code, which an exception must not pass through, so everything thrown
    // is turned into a message and exit code 101.
    try {
        Status status = setup(*app);
        if (!status) {
            if (status.error().is_broken_build())
                std::fprintf(stderr, "%s\n", status.error().to_string().c_str());
            else
                std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                             status.error().to_string().c_str());
            app->quit(101);
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        app->quit(101);
    } catch (...) {
        std::fprintf(stderr, "the setup step failed\n");
        app->quit(101);
    }
    return G_SOURCE_REMOVE;
}

// Only asks the loop to end: the code that called this runs on until control returns to gtk_main,
// and then loop hands out the stored code.
void GtkApp::quit(int code) {
    exit_code_ = code;
    gtk_main_quit();
}

Result<std::filesystem::path> GtkApp::config_dir() const {
    // The string belongs to GLib and is not freed here.
    const char* base = g_get_user_config_dir();
    if (!base || !*base) return Error("no user configuration directory");
    return user_dir(base, context_.settings.identifier);
}

Result<std::filesystem::path> GtkApp::data_dir() const {
    const char* base = g_get_user_data_dir();
    if (!base || !*base) return Error("no user data directory");
    return user_dir(base, context_.settings.identifier);
}

// The result is a snapshot: windows made or destroyed later do not change it, and its entries keep
// their windows alive.
std::vector<std::shared_ptr<Window>> GtkApp::windows() const { return {windows_.begin(), windows_.end()}; }

// At most one window can match, because new_window_page refuses a label in use. Destroyed windows
// have left the list and are not found.
std::shared_ptr<Window> GtkApp::window(std::string_view label) const {
    for (const auto& w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

std::shared_ptr<ControlledWindow> GtkApp::find_window(std::string_view label) {
    for (const auto& w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

// Ties a request to its window by comparing view pointers; null for a view that belongs to no live
// window.
std::shared_ptr<GtkShellWindow> GtkApp::window_of_view(WebKitWebView* view) const {
    for (const auto& w : windows_)
        if (w->view() == view) return w;
    return nullptr;
}

namespace {

class BuilderBackend final : public WindowBuilder::Backend {
public:
    // Keeps a plain reference, so a builder must not be used after its application is gone.
    explicit BuilderBackend(GtkApp& app) : app_(app) {}
    Result<std::shared_ptr<Window>> build(const WindowSettings& settings, NavigationHook navigation,
                                          NewWindowHook new_window) override {
        return app_.build_window(settings, std::move(navigation), std::move(new_window));
    }

private:
    GtkApp& app_;
};

}  // namespace

// Looks at live windows only, so the label of a destroyed window can be used again.
Result<std::string> GtkApp::new_window_page(const WindowSettings& settings) const {
    if (!valid_label(settings.label))
        return Error("invalid window label \"" + settings.label +
                     "\": use letters, digits, '-', '/', ':' and '_' only");
    if (window(settings.label)) return Error("a window with the label \"" + settings.label + "\" already exists");
    return page_uri(settings.url);
}

// The address is worked out here only to report errors early; build_window works it out again when
// the window is really made.
Result<WindowBuilder> GtkApp::window_builder(const WindowSettings& settings) {
    Result<std::string> uri = new_window_page(settings);
    if (!uri) return uri.error();
    return WindowBuilder(std::make_shared<BuilderBackend>(*this), settings);
}

Result<std::shared_ptr<Window>> GtkApp::build_window(const WindowSettings& settings, NavigationHook navigation,
                                                     NewWindowHook new_window) {
    // Asked again: another builder may have made a window with this label since.
    Result<std::string> uri = new_window_page(settings);
    if (!uri) return uri.error();

    auto made = std::make_shared<GtkShellWindow>(*this, settings, std::move(navigation), std::move(new_window));
    // Creates the view, which the next steps need.
    made->create(web_context_, bridge_for(settings.label), options_);
    if (!options_.webkit_script_dialogs) answer_script_dialogs(made->view());
    // Listed before the load starts, because the page's calls are matched to their window through
    // this list and would otherwise be answered with 403.
    windows_.push_back(made);
    made->load(*uri);
    // The theme belongs to the whole application, so this also changes windows that are already
    // open. Settings without a theme leave the current one alone.
    if (settings.theme) set_theme(settings.theme);

    for (std::unique_ptr<Plugin>& plugin : plugins_) plugin->window_created(*made);
    // A plugin may have destroyed the window in its callback. The local pointer keeps the object
    // valid for this test.
    if (made->destroyed()) return Error("the window was destroyed while it was being created");
    if (settings.visible) {
        // A plugin may already have shown the window, in which case it is not shown a second time.
        Result<bool> visible = made->is_visible();
        if (visible && !*visible) made->show();
    }
    return std::shared_ptr<Window>(made);
}

Status GtkApp::set_theme(std::optional<WindowTheme> theme) {
    GtkSettings* gtk_settings = gtk_settings_get_default();
    if (!gtk_settings) return Error("no GTK settings");
    // Without a theme the preference saved by start is put back.
    gboolean dark = theme ? (*theme == WindowTheme::Dark) : initial_prefer_dark_;
    g_object_set(gtk_settings, "gtk-application-prefer-dark-theme", dark, nullptr);
    return {};
}

void GtkApp::window_event(GtkShellWindow& window, const WindowEvent& event) {
    for (std::unique_ptr<Plugin>& plugin : plugins_) plugin->window_event(window, event);
}

// Every live page is asked, not only the one in the named window, since a page may listen for
// events of another window. listeners_for returns its own list, so a page's registry may change
// during the loop.
void GtkApp::emit_to_pages(std::string_view event, const std::string& window_label, const Json& payload) {
    // Copy: a page callback may run more commands that change the lists.
    std::vector<std::shared_ptr<GtkShellWindow>> pages = windows_;
    for (const auto& page : pages) {
        for (const Listener& listener : page->events().listeners_for(event, window_label))
            page->run_script(event_callback_script(listener, payload));
    }
}

// Uses the same matching as emit_to_pages, so true means that an event sent now would reach at
// least one callback.
bool GtkApp::page_listens(std::string_view event, const std::string& window_label) const {
    for (const auto& page : windows_)
        if (!page->events().listeners_for(event, window_label).empty()) return true;
    return false;
}

// The plugins hear of it first, while the window can still be found by its label. Only then is it
// taken off the list.
void GtkApp::window_destroyed(GtkShellWindow& window) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Destroyed;
    window_event(window, event);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == &window) {
            // Copied before the erase, which invalidates the iterator and could otherwise drop the
            // last reference while the window's own callback is still running.
            retired_.push_back(*it);
            windows_.erase(it);
            break;
        }
    }
    // Losing the last window ends the program with code 0.
    if (windows_.empty()) {
        orderly_exit_ = true;
        quit(0);
    }
}

void GtkApp::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<GtkApp*>(self)->serve_asset(request);
}

void GtkApp::serve_asset(WebKitURISchemeRequest* request) {
    std::optional<Url> url = Url::parse(webkit_uri_scheme_request_get_uri(request));
    // Only the application's own host without a port is served; anything else gets the same 404 as
    // a missing asset.
    if (!url || url->host != asset_host || url->port) {
        answer_text(request, 404, "Not Found", "not found");
        return;
    }
    std::string path = url->path;
    // "/about/" is looked up as "/about", while "/" alone stays. The shortened path also decides
    // the policy and the media type below.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    std::optional<std::vector<std::uint8_t>> bytes = asset_lookup(*context_.assets, path);
    if (!bytes) {
        answer_text(request, 404, "Not Found", "not found");
        return;
    }
    std::vector<std::pair<std::string, std::string>> headers;
    if (std::optional<std::string> policy = served_policy(*context_.assets, path))
        headers.emplace_back("Content-Security-Policy", *policy);
    GBytes* body = g_bytes_new(bytes->data(), bytes->size());
    answer(request, 200, "OK", media_type(path), body, headers);
    g_bytes_unref(body);
}

// Starts a page call and usually returns before it is answered: the details are gathered here, the
// body is read in later turns of the loop, and finish_ipc sends the answer.
void GtkApp::on_ipc_request(WebKitURISchemeRequest* request, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    // The braces set the plain members to zero, so body is null until a stream is stored, which
    // finish_ipc relies on.
    auto* call = new IpcCall{};
    call->app = app;
    // The extra reference keeps the request usable after this handler returns.
    call->request = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    call->method = method ? method : "GET";
    call->uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        if (const char* origin = soup_message_headers_get_one(headers, "Origin")) call->origin = origin;
    }
    call->caller = app->window_of_view(webkit_uri_scheme_request_get_web_view(request));
    if (!call->caller) {
        // A view the shell does not know has no window and no grants.
        answer_text(request, 403, "Forbidden", "no window");
        g_object_unref(call->request);
        delete call;
        return;
    }
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    if (!body) {
        finish_ipc(call);
        return;
    }
    call->body = body;  // ours: the getter is transfer full
    read_ipc_body(call);
}

// Tells the automation client the product name and version, then connects the handler that
// supplies the view it drives. The session keeps its own reference to the info.
void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app->context_.settings.product_name.c_str());
    const SemanticVersion& version = app->context_.package.version;
    webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
                                        static_cast<guint64>(version.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), self);
}

WebKitWebView* GtkApp::on_automation_create_view(WebKitAutomationSession*, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    // The session drives the window the program made; it opens no others.
    for (const auto& w : app->windows_)
        if (w->view() && webkit_web_view_is_controlled_by_automation(w->view())) return w->view();
    return nullptr;
}

}  // namespace qel::shell::gtk

namespace qel::shell {

// Returns only when the start fails. Once the loop has run, the process ends here with the loop's
// exit code.
Error run(Builder&& builder, AppContext context) {
    // Lives until the process ends: windows and callbacks point into it.
    auto* app = new gtk::GtkApp(std::move(builder), std::move(context));
    Status started = app->start();
    if (!started) return started.error();
    int code = app->loop();
    // _exit skips the usual flushing of the standard streams, so buffered output would be lost
    // without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // The web view's threads and processes are not wound down one by one.
    _exit(code);
}

}  // namespace qel::shell
