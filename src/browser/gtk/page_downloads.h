// What happens to a download a page starts in one web view. WebKit on its own saves it at once,
// unasked, under a name the page chose, in the player's download folder; here nothing is written
// before the player chose a file in a save dialog (which asks before replacing one):
//  - a download without a fresh press of the player on this page (see user_gesture.h), or while
//    another one of this view is asked about or running, is cancelled before it writes anything;
//  - the bytes go to a new file beside the chosen one, which replaces the chosen file only once
//    the download is complete: a failed, cancelled or oversized download touches nothing;
//  - a small window shows the progress with a button that cancels it; more than
//    kMaxPageDownloadBytes cancels it too.
#pragma once

#include <gtk/gtk.h>
#include "browser/gtk/webkit_api.h"

#include <cstdint>
#include <string>

#include "browser/user_gesture.h"
#include "platform/gtk/gobject_ptr.h"

namespace mc::gtk {

inline constexpr uint64_t kMaxPageDownloadBytes = 512ull * 1024 * 1024;

class PageDownloads {
 public:
  // Watches `view`'s downloads; `gestures` are the view's presses (both outlive this object).
  PageDownloads(WebKitWebView* view, UserGestures& gestures);
  ~PageDownloads();
  PageDownloads(const PageDownloads&) = delete;
  PageDownloads& operator=(const PageDownloads&) = delete;

 private:
  static void OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean OnDecideDestination(WebKitDownload*, gchar* suggested, gpointer self);
  static void OnChosen(GtkDialog* chooser, int response, gpointer self);
  static void OnReceived(WebKitDownload*, guint64, gpointer self);
  static void OnFailed(WebKitDownload*, GError*, gpointer self);
  static void OnFinished(WebKitDownload*, gpointer self);
  static void OnProgressResponse(GtkDialog*, int, gpointer self);

  void AskWhere(const char* suggested);
  void Start(const std::string& target);
  void ShowProgress();
  void Cancel();
  // Forgets the download and closes its windows; the partial file goes unless kept.
  void End(bool keepPartial);

  WebKitWebView* view_;
  UserGestures& gestures_;
  WebKitWebContext* context_ = nullptr;
  GObjectPtr<WebKitDownload> download_;  // the one download asked about or running
  GtkWidget* chooser_ = nullptr;
  GtkWidget* progress_ = nullptr;
  GtkWidget* progressBar_ = nullptr;
  std::string target_;   // the file the player chose
  std::string partial_;  // where the bytes go until complete
  bool failed_ = false;
};

}  // namespace mc::gtk
