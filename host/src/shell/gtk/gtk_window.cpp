/*
 * Runs one top-level GTK window around a WebKitGTK view and gives the rest of the shell its
 * queries, commands and events. Queries and setters speak physical pixels while GTK works in
 * logical ones, so values are scaled on the way through. create() has to come first, on an object
 * already held by a shared_ptr, because deferred work calls shared_from_this(). Geometry and state
 * signals are merged into one idle pass, settle(), which compares against the last reported values
 * and tells the app and the page. Closing goes from request_close() through destroy() to
 * on_destroy(), which nulls the widget pointers and sets destroyed_, the flag that stops later
 * calls from reaching GTK.
 */
#include <cmath>

#include "shell/gtk/gtk_app.hpp"
#include "shell/origin.hpp"

namespace qel::shell::gtk {

namespace {

// The 64-bit parameter holds both unsigned sizes and signed positions without changing their sign.
// Division truncates toward zero: 1001 at scale 2 gives 500, and -3 gives -1.
int logical(std::int64_t physical, int scale) { return static_cast<int>(physical / (scale > 0 ? scale : 1)); }

// A widget has no GdkWindow until it is realized; until then this reports no flags, so the window
// reads as neither minimised nor fullscreen.
GdkWindowState state_of(GtkWidget* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);
}

constexpr guint any_button =
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;

// Slot in edge_cursors_ for an edge, counted from the enumerator of value 1. A value of 0 would
// wrap to the largest size_t, so on_motion leaves on None before it gets here.
std::size_t edge_index(ResizeEdge edge) { return static_cast<std::size_t>(edge) - 1; }

// None shares the north-west answer merely to give the function a result; on_button_press has
// ruled None out before it calls this.
GdkWindowEdge gdk_edge(ResizeEdge edge) {
    switch (edge) {
        case ResizeEdge::North:
            return GDK_WINDOW_EDGE_NORTH;
        case ResizeEdge::NorthEast:
            return GDK_WINDOW_EDGE_NORTH_EAST;
        case ResizeEdge::East:
            return GDK_WINDOW_EDGE_EAST;
        case ResizeEdge::SouthEast:
            return GDK_WINDOW_EDGE_SOUTH_EAST;
        case ResizeEdge::South:
            return GDK_WINDOW_EDGE_SOUTH;
        case ResizeEdge::SouthWest:
            return GDK_WINDOW_EDGE_SOUTH_WEST;
        case ResizeEdge::West:
            return GDK_WINDOW_EDGE_WEST;
        case ResizeEdge::NorthWest:
        case ResizeEdge::None:
            break;
    }
    return GDK_WINDOW_EDGE_NORTH_WEST;
}

// For a cursor theme without the named shapes.
GdkCursorType core_cursor(ResizeEdge edge) {
    // As in gdk_edge, None falls through to the north-west shape and is not expected from the
    // caller.
    switch (edge) {
        case ResizeEdge::North:
            return GDK_TOP_SIDE;
        case ResizeEdge::NorthEast:
            return GDK_TOP_RIGHT_CORNER;
        case ResizeEdge::East:
            return GDK_RIGHT_SIDE;
        case ResizeEdge::SouthEast:
            return GDK_BOTTOM_RIGHT_CORNER;
        case ResizeEdge::South:
            return GDK_BOTTOM_SIDE;
        case ResizeEdge::SouthWest:
            return GDK_BOTTOM_LEFT_CORNER;
        case ResizeEdge::West:
            return GDK_LEFT_SIDE;
        case ResizeEdge::NorthWest:
        case ResizeEdge::None:
            break;
    }
    return GDK_TOP_LEFT_CORNER;
}

}  // namespace

// Makes no widgets, it just stores the settings and hooks; create() builds the window from them.
GtkShellWindow::GtkShellWindow(GtkApp& app, WindowSettings settings, NavigationHook navigation,
                               NewWindowHook new_window)
    : app_(app),
      settings_(std::move(settings)),
      navigation_(std::move(navigation)),
      new_window_(std::move(new_window)) {}

// When the widget went first, on_destroy has already run these three. Each one nulls what it lets
// go, so a second pass does nothing.
GtkShellWindow::~GtkShellWindow() {
    forget_press();
    release_cursors();
    stop_probe();
}

// Builds the window, the scripts, the view and then the signal connections. The view is shown here
// but the top-level is not: it stays hidden until show() or set_focus() is called.
void GtkShellWindow::create(WebKitWebContext* context, const std::string& bridge_script, const ShellOptions& options) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, settings_.title.c_str());
    gtk_window_set_decorated(window, settings_.decorations);
    gtk_window_set_resizable(window, settings_.resizable);
    gtk_window_set_deletable(window, settings_.closable);
    // Sizes in the settings are logical and go to GTK unscaled, unlike those given to set_size().
    // They are rounded to the nearest whole unit, so 800.5 becomes 801.
    gtk_window_set_default_size(window, static_cast<int>(std::lround(settings_.width)),
                                static_cast<int>(std::lround(settings_.height)));
    GdkGeometry hints{};
    int hint_mask = 0;
    // One given limit is enough to set the hint, and the other side gets a value that does not
    // bind: a minWidth of 400 alone gives a minimum of 400 by 0.
    if (settings_.minWidth || settings_.minHeight) {
        hints.min_width = static_cast<int>(std::lround(settings_.minWidth.value_or(0)));
        hints.min_height = static_cast<int>(std::lround(settings_.minHeight.value_or(0)));
        hint_mask |= GDK_HINT_MIN_SIZE;
    }
    // The missing side of a maximum must be large, not 0, or the window could not grow that way;
    // G_MAXSHORT is 32767.
    if (settings_.maxWidth || settings_.maxHeight) {
        hints.max_width = static_cast<int>(std::lround(settings_.maxWidth.value_or(G_MAXSHORT)));
        hints.max_height = static_cast<int>(std::lround(settings_.maxHeight.value_or(G_MAXSHORT)));
        hint_mask |= GDK_HINT_MAX_SIZE;
    }
    if (hint_mask) gtk_window_set_geometry_hints(window, nullptr, &hints, GdkWindowHints(hint_mask));
    // A position needs both coordinates and wins over centring. With x alone, the window is
    // centred if the settings ask for it, and otherwise placed by the window manager.
    if (settings_.x && settings_.y)
        gtk_window_move(window, static_cast<int>(std::lround(*settings_.x)),
                        static_cast<int>(std::lround(*settings_.y)));
    else if (settings_.center)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // These requests may precede the first show: GTK remembers them and applies them when the
    // window is mapped.
    if (settings_.maximized) gtk_window_maximize(window);
    if (settings_.fullscreen) gtk_window_fullscreen(window);
    if (settings_.alwaysOnTop) gtk_window_set_keep_above(window, TRUE);
    if (settings_.alwaysOnBottom) gtk_window_set_keep_below(window, TRUE);
    if (settings_.skipTaskbar) gtk_window_set_skip_taskbar_hint(window, TRUE);
    if (settings_.visibleOnAllWorkspaces) gtk_window_stick(window);
    gtk_window_set_accept_focus(window, settings_.focusable);
    gtk_window_set_focus_on_map(window, settings_.focus);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The bridge belongs to our own page only: a document of any other origin never sees it.
    const std::string own_pages = std::string(app_scheme) + "://" + std::string(app_host) + "/*";
    // The list ends with a null pointer and points into own_pages, so that string has to live
    // until both scripts have been made.
    const gchar* const allow_list[] = {own_pages.c_str(), nullptr};
    // Injected at document start so that the bridge is in place before the page's own scripts run,
    // and in the top frame alone, so an embedded frame goes without it even on the same origin.
    WebKitUserScript* script = webkit_user_script_new(bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    if (options.probe) {
        // A copy of the hook, because options belongs to the caller while messages arrive long
        // after create() has returned.
        probe_message_ = options.probe->message;
        // Document end, unlike the bridge: the probe script runs once the document has been parsed
        // and its elements can be found.
        WebKitUserScript* probe =
            webkit_user_script_new(options.probe->script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, allow_list, nullptr);
        webkit_user_content_manager_add_script(content, probe);
        webkit_user_script_unref(probe);
        // Ours to let go when the window goes: the content manager may outlive the view.
        probe_content_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content));
        // Connected before the handler name is registered below, so that no message can arrive
        // with nobody listening. The id is kept for stop_probe().
        probe_handler_ =
            g_signal_connect(content, "script-message-received::probe", G_CALLBACK(on_probe_message), this);
        webkit_user_content_manager_register_script_message_handler(content, "probe");
    }

    WebKitSettings* web_settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(web_settings, !settings_.javascriptDisabled);
    webkit_settings_set_javascript_can_open_windows_automatically(web_settings, FALSE);
    webkit_settings_set_enable_developer_extras(web_settings, FALSE);
    if (settings_.userAgent) webkit_settings_set_user_agent(web_settings, settings_.userAgent->c_str());

    // The context, content manager and automation flag are construct-only properties, so they have
    // to be passed here and cannot be set on a finished view.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                         "settings", web_settings, "is-controlled-by-automation",
                                         options.automation ? TRUE : FALSE, nullptr));
    // The view holds its own references to both objects by now; these give up the ones create()
    // got from the two constructors.
    g_object_unref(content);
    g_object_unref(web_settings);
    // Without these masks GDK may not deliver the pointer events that edge resizing and window
    // dragging depend on.
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    // The container takes over the view's floating reference. view_ is therefore a borrowed
    // pointer that dies with the window, and on_destroy has to clear it.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
    // The swapped form passes the user data first, so the lambda can take just self; the unary
    // plus turns it into the plain function pointer that G_CALLBACK casts. A scale change then
    // takes the same idle pass as a move or resize.
    g_signal_connect_swapped(window_, "notify::scale-factor",
                             G_CALLBACK(+[](GtkShellWindow* self) { self->settle_later(); }), this);
    // Handlers connected this way run before the view's own class handler, so returning TRUE from
    // a pointer handler keeps the event from the page.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button_release), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(on_motion), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

void GtkShellWindow::on_probe_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* window = static_cast<GtkShellWindow*>(self);
    if (!window->probe_message_) return;
    // The string is newly allocated and has to be freed here. A null is passed on as empty text,
    // since a std::string cannot be built from a null pointer.
    gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    window->probe_message_(text ? text : "");
    g_free(text);
}

// The handler carries a raw pointer to this object, so it must be disconnected before the
// reference goes; otherwise a surviving content manager could call into a freed window.
// probe_content_ also serves as the flag that a probe is connected, which makes repeated calls
// harmless.
void GtkShellWindow::stop_probe() {
    if (!probe_content_) return;
    g_signal_handler_disconnect(probe_content_, probe_handler_);
    g_object_unref(probe_content_);
    probe_content_ = nullptr;
    probe_handler_ = 0;
}

// Does nothing once on_destroy has cleared view_.
void GtkShellWindow::load(const std::string& uri) {
    if (view_) webkit_web_view_load_uri(view_, uri.c_str());
}

// The guard at the head of the public queries and commands: past it, window_ is a live widget
// until something run in between destroys it.
Status GtkShellWindow::alive() const {
    if (destroyed_ || !window_) return Error("window \"" + settings_.label + "\" has been destroyed");
    return {};
}

// At least 1 in all cases, so callers can multiply or divide by it without a check of their own.
int GtkShellWindow::scale() const {
    int factor = window_ ? gtk_widget_get_scale_factor(window_) : 1;
    return factor > 0 ? factor : 1;
}

Result<double> GtkShellWindow::scale_factor() const {
    if (Status s = alive(); !s) return s.error();
    return static_cast<double>(scale());
}

// The content size without the window manager's frame: 800 by 600 logical at scale 2 is reported
// as 1600 by 1200. Negative values are clamped to 0 first, as the cast to unsigned would turn them
// into huge ones.
Result<PhysicalSize> GtkShellWindow::inner_size() const {
    if (Status s = alive(); !s) return s.error();
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
    int factor = scale();
    return PhysicalSize{static_cast<std::uint32_t>(std::max(width, 0) * factor),
                        static_cast<std::uint32_t>(std::max(height, 0) * factor)};
}

Result<PhysicalSize> GtkShellWindow::outer_size() const {
    if (Status s = alive(); !s) return s.error();
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    // Before the window is realized there is no frame to measure, so the content size stands in
    // for it.
    if (!gdk_window) return inner_size();
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    int factor = scale();
    return PhysicalSize{static_cast<std::uint32_t>(std::max(frame.width, 0) * factor),
                        static_cast<std::uint32_t>(std::max(frame.height, 0) * factor)};
}

Result<PhysicalPosition> GtkShellWindow::outer_position() const {
    if (Status s = alive(); !s) return s.error();
    int x = 0, y = 0;
    // Under a reparenting window manager the configure event's coordinates are
    // frame-relative; this asks for the root position.
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
    // Positions stay signed and are not clamped: a window on a monitor left of the origin has a
    // negative x.
    int factor = scale();
    return PhysicalPosition{x * factor, y * factor};
}

Result<bool> GtkShellWindow::is_maximized() const {
    if (Status s = alive(); !s) return s.error();
    return gtk_window_is_maximized(GTK_WINDOW(window_)) != FALSE;
}

Result<bool> GtkShellWindow::is_minimized() const {
    if (Status s = alive(); !s) return s.error();
    return (state_of(window_) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

Result<bool> GtkShellWindow::is_fullscreen() const {
    if (Status s = alive(); !s) return s.error();
    return (state_of(window_) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

Result<bool> GtkShellWindow::is_visible() const {
    if (Status s = alive(); !s) return s.error();
    return gtk_widget_get_visible(window_) != FALSE;
}

Result<bool> GtkShellWindow::is_decorated() const {
    if (Status s = alive(); !s) return s.error();
    return gtk_window_get_decorated(GTK_WINDOW(window_)) != FALSE;
}

Result<bool> GtkShellWindow::is_resizable() const {
    if (Status s = alive(); !s) return s.error();
    return gtk_window_get_resizable(GTK_WINDOW(window_)) != FALSE;
}

// Answered from the settings, because GtkWindow has no property for this to read back.
Result<bool> GtkShellWindow::is_maximizable() const {
    if (Status s = alive(); !s) return s.error();
    return settings_.maximizable;
}

// Sizes that do not divide evenly lose the remainder: 1001 by 701 at scale 2 asks for 500 by 350,
// which inner_size() then reports as 1000 by 700.
Status GtkShellWindow::set_size(PhysicalSize size) {
    if (Status s = alive(); !s) return s;
    int factor = scale();
    int width = logical(size.width, factor);
    int height = logical(size.height, factor);
    // Tested after the division, since a small physical size can reach 0: a width of 1 at scale 2
    // is refused. GTK itself accepts nothing below 1.
    if (width <= 0 || height <= 0) return Error("window size must be positive");
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    return {};
}

Status GtkShellWindow::set_position(PhysicalPosition position) {
    if (Status s = alive(); !s) return s;
    int factor = scale();
    gtk_window_move(GTK_WINDOW(window_), logical(position.x, factor), logical(position.y, factor));
    return {};
}

// Like the other state commands this is a request to the window manager. Success means it was
// sent; the change itself is reported later, through on_window_state and settle().
Status GtkShellWindow::maximize() {
    if (Status s = alive(); !s) return s;
    gtk_window_maximize(GTK_WINDOW(window_));
    return {};
}

Status GtkShellWindow::unmaximize() {
    if (Status s = alive(); !s) return s;
    gtk_window_unmaximize(GTK_WINDOW(window_));
    return {};
}

Status GtkShellWindow::minimize() {
    if (Status s = alive(); !s) return s;
    gtk_window_iconify(GTK_WINDOW(window_));
    return {};
}

Status GtkShellWindow::set_fullscreen(bool fullscreen) {
    if (Status s = alive(); !s) return s;
    if (fullscreen)
        gtk_window_fullscreen(GTK_WINDOW(window_));
    else
        gtk_window_unfullscreen(GTK_WINDOW(window_));
    return {};
}

Status GtkShellWindow::set_decorations(bool decorated) {
    if (Status s = alive(); !s) return s;
    gtk_window_set_decorated(GTK_WINDOW(window_), decorated);
    return {};
}

Status GtkShellWindow::show() {
    if (Status s = alive(); !s) return s;
    gtk_widget_show(window_);
    return {};
}

Status GtkShellWindow::hide() {
    if (Status s = alive(); !s) return s;
    gtk_widget_hide(window_);
    return {};
}

// Presenting does more than focus: it also shows a hidden window and restores a minimised one.
Status GtkShellWindow::set_focus() {
    if (Status s = alive(); !s) return s;
    gtk_window_present(GTK_WINDOW(window_));
    return {};
}

Result<std::vector<Monitor>> GtkShellWindow::available_monitors() const {
    if (Status s = alive(); !s) return s.error();
    GdkDisplay* display = gtk_widget_get_display(window_);
    if (!display) return Error("no display");
    std::vector<Monitor> monitors;
    int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (!monitor) continue;
        GdkRectangle area{};
        gdk_monitor_get_geometry(monitor, &area);
        // Each monitor is converted with its own factor, not the window's: a 1920 by 1080 logical
        // area at factor 2 becomes 3840 by 2160, and its origin is multiplied likewise.
        int factor = gdk_monitor_get_scale_factor(monitor);
        if (factor <= 0) factor = 1;
        Monitor m;
        // GDK may know no model for a monitor; the name then keeps its default.
        if (const char* model = gdk_monitor_get_model(monitor)) m.name = model;
        m.position = PhysicalPosition{area.x * factor, area.y * factor};
        m.size = PhysicalSize{static_cast<std::uint32_t>(std::max(area.width, 0) * factor),
                              static_cast<std::uint32_t>(std::max(area.height, 0) * factor)};
        m.scale_factor = factor;
        monitors.push_back(std::move(m));
    }
    return monitors;
}

// Hands the pointer to the window manager, using the primary press that on_button_press stored. It
// works while that button is held, because on_button_release drops the press, and once per press,
// because a successful call drops it too.
Status GtkShellWindow::start_dragging() {
    if (Status s = alive(); !s) return s;
    if (!last_press_) return Error("no pointer press to move the window with");
    // The press itself, not the current event: inside a scheme callback
    // there is no current event and its time would be 0.
    const GdkEventButton& press = last_press_->button;
    gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press.button), static_cast<gint>(press.x_root),
                               static_cast<gint>(press.y_root), press.time);
    // The window manager takes the pointer; its release never reaches the view.
    forget_press();
    return {};
}

// The shared way out for the title bar's close button and for a page that closes itself. The app
// hears first; then, if the page listens, it is told and the window stays open until destroy() is
// called. With no listener the window is destroyed straight away.
Status GtkShellWindow::request_close() {
    if (Status s = alive(); !s) return s;
    // A move or resize still waiting for its idle read came before this close;
    // report it first, or a close right after maximising leaves the place before
    // it unrecorded.
    settle();
    // settle() runs app callbacks, and one of them may have destroyed the window. The same holds
    // for the check after the close event below.
    if (destroyed_) return {};
    WindowEvent event;
    event.kind = WindowEvent::Kind::CloseRequested;
    app_.window_event(*this, event);
    if (destroyed_) return {};
    if (app_.page_listens(close_requested_event, settings_.label)) {
        app_.emit_to_pages(close_requested_event, settings_.label, Json(nullptr));
        return {};
    }
    return destroy();
}

// Repeated calls succeed without queuing a second destruction, as destroy_pending_ stays set once
// it is raised.
Status GtkShellWindow::destroy() {
    if (destroyed_ || destroy_pending_) return {};
    destroy_pending_ = true;
    // Later, from the loop: the call that asked for it may still be running
    // inside this view.
    auto keep = new std::shared_ptr<GtkShellWindow>(shared_from_this());
    // The heap-held shared_ptr keeps the object alive until the idle has run, and the notify
    // function deletes it when the source is removed. This priority comes ahead of the one
    // settle_later() uses, so a settle still queued at that point usually finds destroyed_ set and
    // returns.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            auto* self = static_cast<std::shared_ptr<GtkShellWindow>*>(data);
            // Checked again because the widget may have been destroyed by another route in the
            // meantime. The call emits "destroy", and on_destroy does the clearing up.
            if (!(*self)->destroyed_ && (*self)->window_) gtk_widget_destroy((*self)->window_);
            return G_SOURCE_REMOVE;
        },
        keep, +[](gpointer data) { delete static_cast<std::shared_ptr<GtkShellWindow>*>(data); });
    return {};
}

// Fire and forget: with no callback, the script's result and any error it throws are dropped. The
// length is passed explicitly, so the text is not cut at an embedded zero byte.
void GtkShellWindow::run_script(const std::string& script) {
    if (destroyed_ || !view_) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

// last_press_ is an owned copy, so it is freed before it is replaced or dropped; null means there
// is no press to drag with.
void GtkShellWindow::forget_press() {
    if (last_press_) {
        gdk_event_free(last_press_);
        last_press_ = nullptr;
    }
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<GtkShellWindow*>(self)->request_close();
    return TRUE;  // the window stays until it is destroyed
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    // GTK can emit "destroy" more than once for a widget; the second time there is nothing left to
    // release.
    if (self->destroyed_) return;
    // Keep this object alive through the notifications below.
    std::shared_ptr<GtkShellWindow> keep = self->shared_from_this();
    // Set before the rest, so that whatever window_destroyed() calls back into is turned away by
    // alive(). The app is told last, when no stale widget pointer is left, and it may drop its own
    // reference then.
    self->destroyed_ = true;
    self->forget_press();
    self->release_cursors();
    self->stop_probe();
    self->events_.clear();
    self->view_ = nullptr;
    self->window_ = nullptr;
    self->app_.window_destroyed(*self);
}

gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    static_cast<GtkShellWindow*>(data)->settle_later();
    // FALSE lets GTK's own handler run after this one; it is what updates the size and position
    // settle() reads later.
    return FALSE;
}

gboolean GtkShellWindow::on_window_state(GtkWidget*, GdkEventWindowState*, gpointer data) {
    static_cast<GtkShellWindow*>(data)->settle_later();
    return FALSE;
}

// Configure and state events arrive in either order, and GTK's own handlers
// update the window after ours ran: the new geometry is read once the pending
// events are through, so that a resize that comes with maximising is seen as
// maximised.
void GtkShellWindow::settle_later() {
    // One pass serves a whole burst: ten configure events during a resize queue a single idle,
    // which reads just the final geometry.
    if (settle_pending_ || destroyed_) return;
    settle_pending_ = true;
    auto keep = new std::shared_ptr<GtkShellWindow>(shared_from_this());
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) -> gboolean {
            auto& self = *static_cast<std::shared_ptr<GtkShellWindow>*>(data);
            // Cleared before settling, so that a change caused by one of the callbacks queues a
            // new pass instead of being lost.
            self->settle_pending_ = false;
            self->settle();
            return G_SOURCE_REMOVE;
        },
        keep, +[](gpointer data) { delete static_cast<std::shared_ptr<GtkShellWindow>*>(data); });
}

// Reports in a fixed order: state, scale, position, size. A listener that hears of a resize has
// thus already heard that the window was maximised. Each last value is stored before its event
// goes out, so a nested call, such as a callback that requests a close, does not report the same
// change twice. After each event destroyed_ is tested, because the callback may have ended the
// window.
void GtkShellWindow::settle() {
    if (destroyed_) return;
    constexpr int watched = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_FULLSCREEN;
    constexpr int sizing = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN;
    GdkWindowState now = GdkWindowState(state_of(window_) & watched);
    bool state_changed = now != last_state_;
    // Minimising alone changes the state but not the sizing: going from maximised to maximised and
    // minimised leaves just the iconified bit in the XOR, and the mask removes it. The page then
    // gets no resize event.
    bool sizing_changed = ((now ^ last_state_) & sizing) != 0;
    if (state_changed) {
        last_state_ = now;
        WindowEvent event;
        event.kind = WindowEvent::Kind::StateChanged;
        event.maximized = (now & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        event.minimized = (now & GDK_WINDOW_STATE_ICONIFIED) != 0;
        event.fullscreen = (now & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        app_.window_event(*this, event);
        if (destroyed_) return;
    }
    double factor = static_cast<double>(scale());
    if (last_scale_ != factor) {
        // 0 marks a scale not yet read, which cannot clash with a real one because scale() is at
        // least 1. The first reading is recorded without an event, as nothing has changed.
        bool first = last_scale_ == 0;
        last_scale_ = factor;
        if (!first) {
            WindowEvent event;
            event.kind = WindowEvent::Kind::ScaleFactorChanged;
            event.scale_factor = factor;
            app_.window_event(*this, event);
            if (destroyed_) return;
        }
    }
    Result<PhysicalPosition> position = outer_position();
    if (position && last_position_ != *position) {
        last_position_ = *position;
        WindowEvent event;
        event.kind = WindowEvent::Kind::Moved;
        event.position = *position;
        app_.window_event(*this, event);
        if (destroyed_) return;
    }
    Result<PhysicalSize> size = inner_size();
    bool size_changed = size && last_size_ != *size;
    if (size_changed) {
        last_size_ = *size;
        WindowEvent event;
        event.kind = WindowEvent::Kind::Resized;
        event.size = *size;
        app_.window_event(*this, event);
        if (destroyed_) return;
    }
    // The page reads the maximised state when it hears of a resize, so it
    // also hears when only that state changed.
    if (size && (size_changed || sizing_changed))
        app_.emit_to_pages(resized_event, settings_.label,
                           Json(Json::Object{{"width", Json(size->width)}, {"height", Json(size->height)}}));
}

gboolean GtkShellWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    // The event's state holds the buttons that were down before this press, so the primary button
    // itself is not in it. If another button is already held, the page is in the middle of
    // something and the edge is left alone.
    if (event->button == GDK_BUTTON_PRIMARY && !(event->state & any_button)) {
        ResizeEdge edge = self->edge_under(event->window, event->x, event->y);
        if (edge != ResizeEdge::None) {
            // The edge's press is the window's, not the page's; so are the
            // double and triple presses that may follow it.
            if (event->type == GDK_BUTTON_PRESS) {
                // An older press must not remain for start_dragging() while the window manager is
                // resizing.
                self->forget_press();
                gtk_window_begin_resize_drag(GTK_WINDOW(self->window_), gdk_edge(edge),
                                             static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                             static_cast<gint>(event->y_root), event->time);
            }
            return TRUE;
        }
    }
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
        self->forget_press();
        // GDK owns the event and may free it after the handler, hence the copy. Double and triple
        // presses are not stored, since each follows a plain press that already was.
        self->last_press_ = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
    }
    return FALSE;  // the web view still gets it
}

// Once the button is up there is nothing to drag with, so a start_dragging() that arrives after a
// quick click gets an error instead of moving the window with a stale press.
gboolean GtkShellWindow::on_button_release(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->button == GDK_BUTTON_PRIMARY) static_cast<GtkShellWindow*>(data)->forget_press();
    return FALSE;
}

gboolean GtkShellWindow::on_motion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    // With a button held the page is dragging something (a selection, a
    // slider): it keeps the pointer up to the window's edge and beyond.
    ResizeEdge edge =
        event->state & any_button ? ResizeEdge::None : self->edge_under(event->window, event->x, event->y);
    // Off the edges the view sets the page's cursor again as it hears the move.
    if (edge == ResizeEdge::None) return FALSE;
    self->show_edge_cursor(edge);
    // Kept from the view, which would put the page's cursor over ours.
    if (event->is_hint) gdk_event_request_motions(event);
    return TRUE;
}

ResizeEdge GtkShellWindow::edge_under(GdkWindow* event_window, double x, double y) const {
    if (destroyed_ || !window_) return ResizeEdge::None;
    GdkWindow* top = gtk_widget_get_window(window_);
    if (!top) return ResizeEdge::None;
    // Event coordinates are relative to the window the event came from; the
    // web view's may sit inside the top-level one.
    for (GdkWindow* at = event_window; at != top; at = gdk_window_get_effective_parent(at)) {
        if (!at) return ResizeEdge::None;
        gdk_window_coords_to_parent(at, x, y, &x, &y);
    }
    GdkWindowState state = gdk_window_get_state(top);
    // The frame and the point are both turned into physical pixels, so that they compare in one
    // unit: a point at (3, 200) with scale 2 is tested as (6, 400).
    double factor = static_cast<double>(scale());
    ResizeFrame frame;
    frame.width = gdk_window_get_width(top) * factor;
    frame.height = gdk_window_get_height(top) * factor;
    frame.scale = factor;
    frame.resizable = gtk_window_get_resizable(GTK_WINDOW(window_)) != FALSE;
    frame.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    frame.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    return resize_edge_at(x * factor, y * factor, frame);
}

// Cursors are made on first use and kept; the slot is taken by reference, so filling it fills the
// cache. The array owns the cursor and the caller merely borrows it.
GdkCursor* GtkShellWindow::edge_cursor(ResizeEdge edge) {
    GdkCursor*& cursor = edge_cursors_[edge_index(edge)];
    if (!cursor) {
        GdkDisplay* display = gtk_widget_get_display(window_);
        // Returns null when the theme lacks the name, which leads to the core shape below.
        cursor = gdk_cursor_new_from_name(display, std::string(resize_cursor_name(edge)).c_str());
        if (!cursor) cursor = gdk_cursor_new_for_display(display, core_cursor(edge));
    }
    return cursor;
}

// On the view's own window, where the view puts the page's cursor.
void GtkShellWindow::show_edge_cursor(ResizeEdge edge) {
    // The view has no GdkWindow until it is realized, and then there is nowhere to put a cursor.
    GdkWindow* target = view_ ? gtk_widget_get_window(GTK_WIDGET(view_)) : nullptr;
    if (!target) return;
    GdkCursor* wanted = edge_cursor(edge);
    // Comparing pointers is enough, because the cache gives the same cursor for the same edge.
    // Moving along one edge therefore sets it once, not on each motion event.
    if (gdk_window_get_cursor(target) != wanted) gdk_window_set_cursor(target, wanted);
}

void GtkShellWindow::release_cursors() {
    // Bound by reference so that nulling reaches the array, which keeps a later release from
    // dropping the same cursor twice.
    for (GdkCursor*& cursor : edge_cursors_) {
        if (cursor) g_object_unref(cursor);
        cursor = nullptr;
    }
}

// Returning TRUE tells WebKit that the decision has been made here; FALSE leaves it to WebKit's
// default, which is to go ahead.
gboolean GtkShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                          gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
            std::optional<Url> url = uri ? Url::parse(uri) : std::nullopt;
            // A URL that cannot be parsed is not one of ours.
            bool allowed = url && (!self->navigation_ || self->navigation_(*url));
            if (allowed)
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
            // The hook merely hears of the wanted URL, with default features; its outcome does not
            // alter the refusal that follows.
            if (std::optional<Url> url = uri ? Url::parse(uri) : std::nullopt; url && self->new_window_)
                self->new_window_(*url, WindowFeatures{});
            // No other window is ever opened, and the page does not navigate instead.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // What the view cannot show would become a download; nothing is saved.
            if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// Returning null gives the page no new view. The hook is still told of the URL, as for a
// new-window decision, unless the request has none or it does not parse.
GtkWidget* GtkShellWindow::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (std::optional<Url> url = uri ? Url::parse(uri) : std::nullopt; url && self->new_window_)
        self->new_window_(*url, WindowFeatures{});
    return nullptr;
}

// A script's window.close() takes the same path as the title bar's button, so the app and a
// listening page are asked here too.
void GtkShellWindow::on_view_close(WebKitWebView*, gpointer data) {
    static_cast<GtkShellWindow*>(data)->request_close();
}

void GtkShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent load, gpointer data) {
    // A new document starts without listeners: the old page's callbacks are
    // gone, and a close must not wait for them.
    if (load == WEBKIT_LOAD_COMMITTED) static_cast<GtkShellWindow*>(data)->events_.clear();
}

// The page's listeners died with its process. As with a new document, they must not hold up a
// close that no script is left to answer.
void GtkShellWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<GtkShellWindow*>(data)->events_.clear();
}

}  // namespace qel::shell::gtk
