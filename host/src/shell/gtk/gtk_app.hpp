#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/commands.hpp"
#include "shell/gtk/resize_edge.hpp"
#include "shell/shell.hpp"

namespace qel::shell::gtk {

class GtkApp;

// One GtkWindow holding one WebKitWebView.
class GtkShellWindow final : public ControlledWindow, public std::enable_shared_from_this<GtkShellWindow> {
public:
    // Stores its arguments and makes no widgets; until create() has run, the calls that need the
    // window return an error. The application is kept by reference, so it has to outlive the
    // window.
    GtkShellWindow(GtkApp& app, WindowSettings settings, NavigationHook navigation, NewWindowHook new_window);
    ~GtkShellWindow() override;

    // Makes the widgets; the window is not shown.
    void create(WebKitWebContext* context, const std::string& bridge_script, const ShellOptions& options);
    // Does nothing before create() or after the window is destroyed, since there is no view then.
    void load(const std::string& uri);

    const std::string& label() const override { return settings_.label; }
    Result<double> scale_factor() const override;
    Result<PhysicalSize> inner_size() const override;
    Result<PhysicalSize> outer_size() const override;
    Result<PhysicalPosition> outer_position() const override;
    Result<bool> is_maximized() const override;
    Result<bool> is_minimized() const override;
    Result<bool> is_fullscreen() const override;
    Result<bool> is_visible() const override;
    Result<bool> is_decorated() const override;
    Result<bool> is_resizable() const override;
    Status set_size(PhysicalSize size) override;
    Status set_position(PhysicalPosition position) override;
    Status maximize() override;
    Status unmaximize() override;
    Status minimize() override;
    Status set_fullscreen(bool fullscreen) override;
    Status set_decorations(bool decorated) override;
    Status show() override;
    Status hide() override;
    Status set_focus() override;
    Result<std::vector<Monitor>> available_monitors() const override;

    // Answers from the settings the window was made with, not from GTK.
    Result<bool> is_maximizable() const override;
    Status start_dragging() override;
    Status request_close() override;
    // Schedules the destruction and returns at once; destroyed() turns true later, when the event
    // loop gets to it.
    Status destroy() override;
    EventRegistry& events() override { return events_; }

    // A borrowed pointer, null before create() and after destruction.
    WebKitWebView* view() const { return view_; }
    bool destroyed() const { return destroyed_; }
    const WindowSettings& settings() const { return settings_; }

    // Runs a script in the page (events to page callbacks).
    void run_script(const std::string& script);

private:
    // The signal connections hold a plain pointer to this object and no reference, so the object
    // has to outlive its widgets.
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean on_button_press(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean on_button_release(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean on_motion(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static void on_probe_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static void on_view_close(WebKitWebView*, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

    Status alive() const;
    void settle_later();
    void settle();
    int scale() const;
    void forget_press();
    // Disconnects the probe's message handler from the content manager.
    void stop_probe();

    // Resizing from the edges: the view covers the whole window, so its own
    // pointer events tell where the pointer is.
    ResizeEdge edge_under(GdkWindow* event_window, double x, double y) const;
    // Returns a pointer that edge_cursors_ keeps owning. The edge must not be None, which has no
    // slot in that array.
    GdkCursor* edge_cursor(ResizeEdge edge);
    void show_edge_cursor(ResizeEdge edge);
    void release_cursors();

    GtkApp& app_;
    WindowSettings settings_;
    NavigationHook navigation_;
    NewWindowHook new_window_;
    std::function<void(const std::string&)> probe_message_;
    WebKitUserContentManager* probe_content_ = nullptr;  // held while the handler is connected
    gulong probe_handler_ = 0;
    EventRegistry events_;

    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool destroyed_ = false;
    // Set by the first destroy() and not cleared again, so that repeated calls schedule nothing
    // more.
    bool destroy_pending_ = false;
    bool settle_pending_ = false;
    GdkEvent* last_press_ = nullptr;   // the primary press on the view not yet released
    GdkCursor* edge_cursors_[8] = {};  // by edge, made when first shown

    // What settle() last reported. An empty value differs from any reading, so the first size and
    // position are reported too.
    std::optional<PhysicalSize> last_size_;
    std::optional<PhysicalPosition> last_position_;
    GdkWindowState last_state_ = GdkWindowState(0);
    // Zero means not read yet: scale() gives at least 1, so the first reading is stored without an
    // event.
    double last_scale_ = 0;
};

// Windows reach this object through the reference they were made with: native events go to
// window_event(), events for the page to emit_to_pages(), and their own end to window_destroyed().
class GtkApp final : public App, public CommandHost {
public:
    GtkApp(Builder&& builder, AppContext context);

    // Opens the display, prepares the web context and sets up the plugins.
    Status start();
    // Runs the event loop; gives the exit code.
    int loop();

    // App
    const AppSettings& settings() const override { return context_.settings; }
    const PackageIdentity& package() const override { return context_.package; }
    Result<std::filesystem::path> config_dir() const override;
    Result<std::filesystem::path> data_dir() const override;
    std::vector<std::shared_ptr<Window>> windows() const override;
    std::shared_ptr<Window> window(std::string_view label) const override;
    Result<WindowBuilder> window_builder(const WindowSettings& settings) override;

    // CommandHost
    std::shared_ptr<ControlledWindow> find_window(std::string_view label) override;
    Status set_theme(std::optional<WindowTheme> theme) override;

    Result<std::shared_ptr<Window>> build_window(const WindowSettings& settings, NavigationHook navigation,
                                                 NewWindowHook new_window);

    // Called by the windows.
    void window_event(GtkShellWindow& window, const WindowEvent& event);
    void emit_to_pages(std::string_view event, const std::string& window_label, const Json& payload);
    // The answer decides a close request: when true, the window only sends the event and stays
    // open; when false, it destroys itself.
    bool page_listens(std::string_view event, const std::string& window_label) const;
    // Called from the window's destroy handler, when its widget pointers are already null and its
    // registry is empty.
    void window_destroyed(GtkShellWindow& window);
    std::shared_ptr<GtkShellWindow> window_of_view(WebKitWebView* view) const;

    const AppContext& context() const { return context_; }

private:
    static gboolean run_setup(gpointer self);
    static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self);

    void serve_asset(WebKitURISchemeRequest* request);
    void quit(int code);
    // The page a new window with these settings opens, or why it may not be made:
    // a bad label, a label in use, a URL that cannot be resolved.
    Result<std::string> new_window_page(const WindowSettings& settings) const;

    AppContext context_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    SetupFn setup_;
    ShellOptions options_;

    WebKitWebContext* web_context_ = nullptr;
    std::vector<std::shared_ptr<GtkShellWindow>> windows_;
    std::vector<std::shared_ptr<GtkShellWindow>> retired_;  // destroyed; kept for late callbacks
    gboolean initial_prefer_dark_ = FALSE;
    int exit_code_ = 0;
    bool orderly_exit_ = false;
};

}  // namespace qel::shell::gtk
