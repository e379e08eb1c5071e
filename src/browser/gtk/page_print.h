// What happens when a page of one web view asks to print. WebKit on its own opens a modal print
// dialog for every request: a page printing in a loop shows one after another, and the modal
// dialog keeps the window's own close from being answered. Here a request goes ahead only with a
// fresh press of the player on the page (see user_gesture.h) and while no print dialog of this
// view is open; the dialog is not modal, so the window stays usable and can be closed.
#pragma once

#include <gtk/gtk.h>
#include "browser/gtk/webkit_api.h"

#include "browser/user_gesture.h"
#include "platform/gtk/gobject_ptr.h"

namespace mc::gtk {

class PagePrint {
 public:
  // Answers `view`'s print requests; `gestures` are the view's presses (both outlive this).
  PagePrint(WebKitWebView* view, UserGestures& gestures);
  ~PagePrint();
  PagePrint(const PagePrint&) = delete;
  PagePrint& operator=(const PagePrint&) = delete;

 private:
  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer self);
  static void OnResponse(GtkDialog*, int response, gpointer self);
  void Ask(WebKitPrintOperation* operation);
  void Close();

  WebKitWebView* view_;
  UserGestures& gestures_;
  GObjectPtr<WebKitPrintOperation> operation_;
  GtkWidget* dialog_ = nullptr;  // the one print dialog; null when it went with its parent
};

}  // namespace mc::gtk
