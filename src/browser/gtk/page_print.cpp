/*
 * Answers one view's print requests with a print dialog that is not modal. OnPrint lets a request
 * through only when no dialog is open and a press can be spent. Ask keeps a reference to the
 * operation and opens the dialog filled from its settings and page setup. OnResponse prints with
 * whatever the player chose, and every response ends in Close, which destroys the dialog and drops
 * the operation; the destructor disconnects first and then closes.
 */
#include "browser/gtk/page_print.h"

#include <gtk/gtkunixprint.h>

#include "platform/gtk/callback_guard.h"

namespace mc::gtk {

PagePrint::PagePrint(WebKitWebView* view, UserGestures& gestures)
    : view_(view), gestures_(gestures) {
  g_signal_connect(view_, "print", G_CALLBACK(OnPrint), this);
}

PagePrint::~PagePrint() {
  g_signal_handlers_disconnect_by_data(view_, this);
  Close();
}

gboolean PagePrint::OnPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
  auto* self = static_cast<PagePrint*>(data);
  // The press is spent only when no dialog is open; a refused request is dropped, as TRUE still
  // marks it handled.
  if (!self->dialog_ && self->gestures_.Spend(GestureClock::now()))
    Guarded([&] { self->Ask(operation); });
  return TRUE;  // handled: WebKit's own modal dialog never shows
}

void PagePrint::Ask(WebKitPrintOperation* operation) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  GtkWindow* parent = gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  operation_ = GObjectPtr<WebKitPrintOperation>::Ref(operation);
  dialog_ = gtk_print_unix_dialog_new("Print", parent);
  // dialog_ turns null if the parent window destroys the dialog, so the next request is not
  // blocked by a dialog that is gone.
  g_object_add_weak_pointer(G_OBJECT(dialog_), reinterpret_cast<gpointer*>(&dialog_));
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(dialog_);
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  if (GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation))
    gtk_print_unix_dialog_set_settings(dialog, settings);
  if (GtkPageSetup* setup = webkit_print_operation_get_page_setup(operation))
    gtk_print_unix_dialog_set_page_setup(dialog, setup);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog_), TRUE);
  g_signal_connect(dialog_, "response", G_CALLBACK(OnResponse), this);
  gtk_widget_show(dialog_);
}

void PagePrint::OnResponse(GtkDialog* dialog, int response, gpointer data) {
  auto* self = static_cast<PagePrint*>(data);
  GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print);
  // Printing needs an accepted response, a selected printer and a held operation; every other case
  // only closes.
  if (response == GTK_RESPONSE_OK && printer && self->operation_) {
    // GTK returns a new settings object here, which is why it is unreffed after WebKit has been
    // given it.
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print);
    gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
    WebKitPrintOperation* operation = self->operation_.get();
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(print));
    webkit_print_operation_print(operation);
    g_object_unref(settings);
  }
  self->Close();
}

void PagePrint::Close() {
  if (dialog_) {
    GtkWidget* dialog = dialog_;
    // The weak pointer is removed before the destroy so that the destroy does not write into
    // dialog_ again.
    g_object_remove_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog_));
    dialog_ = nullptr;
    gtk_widget_destroy(dialog);
  }
  operation_.reset();
}

}  // namespace mc::gtk
