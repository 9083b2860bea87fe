// The options JavaScriptCore reads from the environment of the web process, which
// inherits ours.
#include <glib.h>

#include "shell/shell.hpp"

namespace qel::shell {

// How the web process keeps its memory over a long day. The console is one page
// that never navigates: with the generational collector the script objects of each
// page view that outlive a young collection stay in the old generation, and with
// them the detached page trees they point to, until a full collection that a page
// this size seldom gets; the web process grew by about 50 MB per 100 cycles of
// visits. Collecting the whole heap each time keeps it flat, and on a heap this
// small it takes no longer. A value the user set is kept.
void prepare_process_environment() { g_setenv("JSC_useGenerationalGC", "0", FALSE); }

}  // namespace qel::shell
