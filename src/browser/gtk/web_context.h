// The browsing session all web views of one branded client share, launcher and game window
// alike: cookies and site storage kept on disk under the XDG data folder, caches under the XDG
// cache folder, each in a folder named after the product (app/web_store.h). A login a page
// keeps lasts across starts, and a session the launcher's page opened is the game page's too.
// Both folders are the player's alone (0700, and what is in them readable by nobody else: the
// client runs with umask 077), tightened at start when an older client made them open.
#pragma once

#include "browser/gtk/webkit_api.h"

#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace mc::gtk {

// A context for `storeName` (UTF-8, one folder name). When the name is unusable as a folder
// name or its folders cannot be made private, a session that keeps nothing on disk; null when
// WebKit cannot be loaded.
GObjectPtr<WebKitWebContext> NewProgramWebContext(const std::string& storeName);

}  // namespace mc::gtk
