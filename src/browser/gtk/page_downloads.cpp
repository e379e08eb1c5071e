/*
 * Handles the downloads of one web view, one at a time. OnStarted admits a download only while
 * none is held and a press can be spent. The destination question is then held open while
 * AskWhere's save dialog is up, and OnChosen hands the chosen file to Start, which points WebKit
 * at an unused partial file and opens the progress window. OnReceived updates that window and
 * enforces the size cap, and OnFinished renames the partial file over the chosen one. Every way
 * out, whether finished, cancelled, refused or destroyed, ends in End, which resets download_,
 * both windows, target_ and partial_ together.
 */
#include "browser/gtk/page_downloads.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/gtk/callback_guard.h"

namespace mc::gtk {
namespace {

// Tries `<target>.part`, then `<target>.1.part` ... for a name nothing has; empty if none.
std::string UnusedPartialName(const std::string& target) {
  // Up to 100 candidates, from ".part" through ".99.part"; for "/home/p/x.zip" the first is
  // "/home/p/x.zip.part". lstat is used so that a dangling link still counts as taken, and only
  // ENOENT counts as free: a name that cannot be checked for any other reason is skipped.
  for (int i = 0; i < 100; ++i) {
    const std::string name =
        i == 0 ? target + ".part" : target + "." + std::to_string(i) + ".part";
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
}

// The file name the page suggests, without any folder part; a neutral name when it has none.
std::string SuggestedFileName(const char* suggested) {
  // A null or empty suggestion becomes "download"; a suggestion such as "a/b/c.txt" keeps only
  // "c.txt".
  gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "download");
  std::string name = base;
  g_free(base);
  // These base names would name a folder rather than a file, so the neutral name replaces them.
  if (name == "." || name == ".." || name == G_DIR_SEPARATOR_S) name = "download";
  return name;
}

// Window pointers of ours become null when the window goes (its parent took it along).
void Track(GtkWidget*& window) {
  // The weak pointer writes null into the member when the widget is finalized, for example when
  // its parent window destroys it; the members therefore never point at a gone window.
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
}

void Destroy(GtkWidget*& window) {
  if (!window) return;
  GtkWidget* w = window;
  // The weak pointer is dropped and the member nulled before the destroy, so any handler running
  // during the destroy already sees the window as gone.
  g_object_remove_weak_pointer(G_OBJECT(w), reinterpret_cast<gpointer*>(&window));
  window = nullptr;
  gtk_widget_destroy(w);
}

GtkWindow* ToplevelOf(WebKitWebView* view) {
  // A widget not yet inside a window is its own toplevel; null is returned then, and dialogs open
  // without a parent.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace

PageDownloads::PageDownloads(WebKitWebView* view, UserGestures& gestures)
    : view_(view), gestures_(gestures), context_(webkit_web_view_get_context(view)) {
  // The context is shared with other views, so every download it starts arrives here and OnStarted
  // filters them by view.
  g_signal_connect(context_, "download-started", G_CALLBACK(OnStarted), this);
}

PageDownloads::~PageDownloads() {
  // Disconnecting first means no context signal reaches this object once it is gone; Cancel then
  // stops any download still held and removes its partial file.
  g_signal_handlers_disconnect_by_data(context_, this);
  Cancel();
}

void PageDownloads::OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* self = static_cast<PageDownloads*>(data);
  if (webkit_download_get_web_view(download) != self->view_) return;  // another view's
  // Because of the short circuit, a press is spent only when no other download is held; a refused
  // download is cancelled before any destination is set, so nothing is written.
  if (self->download_ || !self->gestures_.Spend(GestureClock::now())) {
    webkit_download_cancel(download);
    return;
  }
  // A reference is taken so that the download stays alive across the dialogs until End resets it.
  self->download_ = GObjectPtr<WebKitDownload>::Ref(download);
  self->failed_ = false;
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), self);
  g_signal_connect(download, "received-data", G_CALLBACK(OnReceived), self);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), self);
  g_signal_connect(download, "finished", G_CALLBACK(OnFinished), self);
}

gboolean PageDownloads::OnDecideDestination(WebKitDownload*, gchar* suggested, gpointer data) {
  // Answered later, once the player chose: the download waits for its destination meanwhile.
  Guarded([&] { static_cast<PageDownloads*>(data)->AskWhere(suggested); });
  // TRUE tells WebKit that the destination will be set later; Start sets it once the player has
  // chosen.
  return TRUE;
}

void PageDownloads::AskWhere(const char* suggested) {
  chooser_ = gtk_file_chooser_dialog_new("Save File", ToplevelOf(view_),
                                         GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                         GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT,
                                         nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(chooser_);
  // GTK asks before an existing file is chosen, so reaching Start means the player agreed to
  // replace it.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser_), GTK_RESPONSE_ACCEPT);
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // Falls back to the home folder when no download folder is configured.
  gtk_file_chooser_set_current_folder(chooser, folder ? folder : g_get_home_dir());
  gtk_file_chooser_set_current_name(chooser, SuggestedFileName(suggested).c_str());
  // Not modal: the page's window stays usable (its close above all) while the player decides.
  gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser_), TRUE);
  // Tracking is needed because destroy-with-parent can take the chooser away without any response
  // arriving here.
  Track(chooser_);
  g_signal_connect(chooser_, "response", G_CALLBACK(OnChosen), this);
  gtk_widget_show(chooser_);
}

void PageDownloads::OnChosen(GtkDialog* chooser, int response, gpointer data) {
  auto* self = static_cast<PageDownloads*>(data);
  gchar* file = response == GTK_RESPONSE_ACCEPT
                    ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))
                    : nullptr;
  // Any response other than accept, including closing the dialog, leaves target empty and so
  // cancels.
  const std::string target = file ? file : "";
  g_free(file);
  // WebKit takes destinations as UTF-8 text only.
  if (target.empty() || !g_utf8_validate(target.c_str(), -1, nullptr)) {
    self->Cancel();
    return;
  }
  Guarded([&] { self->Start(target); });
}

void PageDownloads::Start(const std::string& target) {
  // The chooser is destroyed first, so a Cancel below finds only the download left to end.
  Destroy(chooser_);
  target_ = target;
  partial_ = UnusedPartialName(target);
  // When all 100 candidate names are taken, the download is cancelled; partial_ is empty then, so
  // End unlinks nothing.
  if (partial_.empty()) {
    Cancel();
    return;
  }
  // The partial name was free when it was checked; refusing overwrite keeps WebKit from writing
  // over anything that took the name since.
  webkit_download_set_allow_overwrite(download_.get(), FALSE);
  webkit_download_set_destination(download_.get(), partial_.c_str());
  ShowProgress();
}

void PageDownloads::ShowProgress() {
  progress_ = gtk_dialog_new_with_buttons("Downloading", ToplevelOf(view_),
                                          GTK_DIALOG_DESTROY_WITH_PARENT, "_Cancel",
                                          GTK_RESPONSE_CANCEL, nullptr);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(progress_));
  gchar* name = g_path_get_basename(target_.c_str());
  GtkWidget* label = gtk_label_new(name);
  g_free(name);
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
  progressBar_ = gtk_progress_bar_new();
  gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(progressBar_), TRUE);
  gtk_container_set_border_width(GTK_CONTAINER(area), 12);
  gtk_box_set_spacing(GTK_BOX(area), 8);
  gtk_container_add(GTK_CONTAINER(area), label);
  gtk_container_add(GTK_CONTAINER(area), progressBar_);
  gtk_window_set_default_size(GTK_WINDOW(progress_), 360, -1);
  // Tracked like the chooser: if its parent takes it away, progress_ becomes null and OnReceived
  // stops touching progressBar_.
  Track(progress_);
  g_signal_connect(progress_, "response", G_CALLBACK(OnProgressResponse), this);
  gtk_widget_show_all(progress_);
}

void PageDownloads::OnProgressResponse(GtkDialog*, int, gpointer data) {
  // Both the Cancel button and closing the window arrive as a response here.
  static_cast<PageDownloads*>(data)->Cancel();  // Cancel, or the window closed
}

void PageDownloads::OnReceived(WebKitDownload* download, guint64, gpointer data) {
  auto* self = static_cast<PageDownloads*>(data);
  const guint64 received = webkit_download_get_received_data_length(download);
  // The cap is checked before the window, so it still applies after the progress window has gone;
  // for example, 600 MiB received exceeds the 512 MiB limit and ends the download.
  if (received > kMaxPageDownloadBytes) {
    self->Cancel();
    return;
  }
  if (!self->progress_) return;  // its bar went with it
  gchar* text = g_format_size(received);
  gtk_progress_bar_set_text(GTK_PROGRESS_BAR(self->progressBar_), text);
  g_free(text);
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(self->progressBar_),
                                webkit_download_get_estimated_progress(download));
}

void PageDownloads::OnFailed(WebKitDownload*, GError*, gpointer data) {
  // Only recorded here: a failed download is still followed by finished, where End discards it.
  static_cast<PageDownloads*>(data)->failed_ = true;
}

void PageDownloads::OnFinished(WebKitDownload*, gpointer data) {
  auto* self = static_cast<PageDownloads*>(data);
  // The player's file is replaced only now, whole, by one rename.
  const bool kept = !self->failed_ && !self->partial_.empty() &&
                    rename(self->partial_.c_str(), self->target_.c_str()) == 0;
  self->End(kept);
}

void PageDownloads::Cancel() {
  if (!download_) return;
  // Handlers are disconnected before the cancel, so the failed and finished signals that
  // cancelling raises cannot re-enter End.
  g_signal_handlers_disconnect_by_data(download_.get(), this);
  webkit_download_cancel(download_.get());
  End(false);
}

void PageDownloads::End(bool keepPartial) {
  // Reached from OnFinished with the handlers still connected, so they are disconnected here as
  // well.
  if (download_) g_signal_handlers_disconnect_by_data(download_.get(), this);
  download_.reset();
  // After a successful rename the partial name no longer holds the download, so it is not
  // unlinked.
  if (!keepPartial && !partial_.empty()) unlink(partial_.c_str());
  Destroy(chooser_);
  Destroy(progress_);
  progressBar_ = nullptr;
  // Clearing the names lets the next download start from an empty state.
  target_.clear();
  partial_.clear();
}

}  // namespace mc::gtk
