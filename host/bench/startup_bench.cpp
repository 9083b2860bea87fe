// Start-up benchmark: time from exec to the first paint of the window, and
// the resident memory of the host and its web processes a moment later, for
// qel-console and for a bare WebKitGTK window loading an empty page. The two
// programs take turns, so a change of the machine's load falls on both alike.
// Prints the medians, the ratios and whether each is within its goal.
//
// Needs an X display (make bench runs it on a private one). The window is
// watched from outside: once mapped it is black, then shows the toolkit's
// window background, then the web view's blank white; the page's first paint
// is the first frame with any other colour (both pages start with a coloured
// background). For the console the moment its content shows (many colours)
// is printed as well.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double window_ms = 0;   // the window is on screen
    double paint_ms = 0;    // the page's first paint
    double content_ms = 0;  // many colours: text and controls drawn
    long host_kib = 0;
    long web_kib = 0;  // every descendant process: web and network processes
};

std::optional<pid_t> window_pid(Display* display, Window window) {
    static Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return std::nullopt;
    pid_t pid = count == 1 ? static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) : -1;
    XFree(data);
    if (pid < 0) return std::nullopt;
    return pid;
}

// A viewable top-level window of the process (searched one level below the
// root and one more for reparenting window managers).
std::optional<Window> find_window(Display* display, pid_t pid) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        std::vector<Window> candidates{children[i]};
        Window r, p, *inner = nullptr;
        unsigned int inner_count = 0;
        if (XQueryTree(display, children[i], &r, &p, &inner, &inner_count)) {
            for (unsigned int j = 0; j < inner_count; ++j) candidates.push_back(inner[j]);
            if (inner) XFree(inner);
        }
        for (Window w : candidates) {
            XWindowAttributes attributes;
            if (window_pid(display, w) == pid && XGetWindowAttributes(display, w, &attributes) &&
                attributes.map_state == IsViewable && attributes.width > 100) {
                found = w;
                break;
            }
        }
    }
    if (children) XFree(children);
    return found;
}

// The distinct colours of a sampled grid over the window.
std::vector<unsigned long> colours(Display* display, Window window) {
    std::vector<unsigned long> found;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return found;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return found;
    for (int y = 0; y < image->height; y += 7)
        for (int x = 0; x < image->width; x += 7) {
            unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
            if (std::find(found.begin(), found.end(), pixel) == found.end()) found.push_back(pixel);
        }
    XDestroyImage(image);
    return found;
}

long rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::vector<pid_t> descendants(pid_t root) {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        pid_t parent;
        rest >> state >> parent;
        children[parent].push_back(std::stoi(name));
    }
    std::vector<pid_t> found, queue{root};
    while (!queue.empty()) {
        pid_t next = queue.back();
        queue.pop_back();
        for (pid_t child : children[next]) {
            found.push_back(child);
            queue.push_back(child);
        }
    }
    return found;
}

std::optional<Sample> run_once(Display* display, const std::string& program, bool with_content, double settle_seconds) {
    char home_template[] = "/tmp/qel-bench-XXXXXX";
    if (!mkdtemp(home_template)) return std::nullopt;
    std::string home = home_template;

    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return std::nullopt;

    std::optional<Sample> sample;
    Sample s;
    auto now_ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Clock::time_point deadline = start + std::chrono::seconds(30);
    std::optional<Window> window;
    std::optional<unsigned long> toolkit_background;
    constexpr unsigned long black = 0x000000, blank = 0xffffff;
    while (Clock::now() < deadline) {
        if (!window) {
            window = find_window(display, pid);
            if (window) s.window_ms = now_ms();
        }
        if (window) {
            std::vector<unsigned long> seen = colours(display, *window);
            double at = now_ms();
            if (!toolkit_background && seen.size() == 1 && seen[0] != black && seen[0] != blank)
                toolkit_background = seen[0];
            bool page = std::any_of(seen.begin(), seen.end(), [&](unsigned long c) {
                return c != black && c != blank && c != toolkit_background;
            });
            if (page && s.paint_ms == 0) s.paint_ms = at;
            if (seen.size() >= 16) {
                s.content_ms = at;
                sample = s;
                break;
            }
            // An empty page never gets many colours: it is done once painted.
            if (s.paint_ms != 0 && !with_content) {
                sample = s;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (sample) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settle_seconds));
        sample->host_kib = rss_kib(pid);
        for (pid_t child : descendants(pid)) sample->web_kib += rss_kib(child);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(home);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    const char* name;
    std::string program;
    bool with_content;
    std::vector<double> paint, content, host, web;
};

bool run_and_print(Display* display, Series& series, int number, bool counted) {
    std::optional<Sample> s = run_once(display, series.program, series.with_content, 2.0);
    if (!s) {
        std::fprintf(stderr, "%s: no paint within 30 s (%s)\n", series.name, series.program.c_str());
        return false;
    }
    if (counted) {
        series.paint.push_back(s->paint_ms);
        series.content.push_back(s->content_ms);
        series.host.push_back(s->host_kib / 1024.0);
        series.web.push_back(s->web_kib / 1024.0);
    }
    char content_text[32] = "     -";
    if (series.with_content) std::snprintf(content_text, sizeof content_text, "%6.1f", s->content_ms);
    std::printf(
        "  %-12s run %d: window %6.1f ms, first paint %6.1f ms, content %s ms, host %6.1f MiB, "
        "web processes %6.1f MiB%s\n",
        series.name, number, s->window_ms, s->paint_ms, content_text, s->host_kib / 1024.0, s->web_kib / 1024.0,
        counted ? "" : " (warm-up, not counted)");
    std::fflush(stdout);
    return true;
}

// A ratio's goal; rows without one are printed for information.
void row(const char* what, double console_value, double bare_value, const char* unit, std::optional<double> goal) {
    double ratio = console_value / bare_value;
    char verdict[32] = "";
    if (goal) std::snprintf(verdict, sizeof verdict, "%s %.2f", ratio <= *goal ? "within" : "above", *goal);
    std::printf("%-28s %10.1f %-4s %10.1f %-4s %8.2f  %s\n", what, console_value, unit, bare_value, unit, ratio,
                verdict);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Display* display = XOpenDisplay(nullptr);
    // Windows come and go while they are searched: such errors are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!display) {
        std::fprintf(stderr, "qel-startup-bench needs an X display (make bench runs it on one)\n");
        return 2;
    }
    std::printf("Start-up, %d runs each, taking turns (medians below)\n", runs);
    Series bare{"bare window", QEL_BARE_WINDOW, false, {}, {}, {}, {}};
    // QEL_BENCH_CONSOLE names another build of the console to measure, e.g. an older one.
    const char* other = std::getenv("QEL_BENCH_CONSOLE");
    Series console{"qel-console", other && *other ? other : QEL_CONSOLE, true, {}, {}, {}, {}};
    // The first round warms the caches. Then the order flips every round, so
    // neither program always runs right after the other.
    if (!run_and_print(display, bare, 0, false) || !run_and_print(display, console, 0, false)) return 1;
    for (int i = 1; i <= runs; ++i) {
        Series& first = i % 2 ? bare : console;
        Series& second = i % 2 ? console : bare;
        if (!run_and_print(display, first, i, true) || !run_and_print(display, second, i, true)) return 1;
    }

    double bare_host = median(bare.host), bare_web = median(bare.web);
    double console_host = median(console.host), console_web = median(console.web);
    std::printf("\n%-28s %15s %15s %8s  %s\n", "", "qel-console", "bare window", "ratio", "goal");
    row("exec to first paint", median(console.paint), median(bare.paint), "ms", 1.15);
    row("exec to content (vs paint)", median(console.content), median(bare.paint), "ms", 1.35);
    row("host process RSS", console_host, bare_host, "MiB", std::nullopt);
    row("web processes RSS", console_web, bare_web, "MiB", std::nullopt);
    row("all processes RSS", console_host + console_web, bare_host + bare_web, "MiB", 1.15);
    XCloseDisplay(display);
    return 0;
}
