/*
 * Embeds a WebKit view inside a frame in a parent container and ties it to the owner's
 * BrowserEvents. Navigations and loads are reported to the owner with addresses turned into GBK.
 * New windows are refused in the view and opened in the desktop's browser, and script functions
 * run asynchronously with their answers returned through CallDone. Create must succeed before
 * anything else acts; after that, the view's signals drive everything. gestures_ is fed by OnPress
 * and spent by new windows, downloads and printing; replacedLoad_ and committedUri_ carry state
 * from one load event to the next; and alive_, reloadDue_ and calls_ let the destructor cut off
 * answers that arrive late.
 */
#include "browser/gtk/web_browser.h"

#include <gio/gio.h>

#include <chrono>
#include <cstdio>

#include "base/text_resolution.h"
#include "browser/gtk/script_value.h"
#include "browser/page_script.h"
#include "browser/web_address.h"
#include "package/gtk/gbk_utf8.h"
#include "platform/gtk/callback_guard.h"

namespace mc::gtk {

// A page call in flight. `alive` expires when the browser goes, so a late answer is dropped
// instead of reaching an owner that no longer exists.
struct CWebBrowser::PendingCall {
  // A weak copy of the browser's alive_; the destructor resets alive_, which expires this copy.
  std::weak_ptr<const void> alive;
  CallDone done;
};

namespace {

std::string RequestUrl(WebKitNavigationPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
  const gchar* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  // Empty when the decision carries no action, request or address.
  return uri ? Utf8ToGbk(uri) : std::string();
}

}  // namespace

CWebBrowser::CWebBrowser(WebKitWebContext* context) : context_(context) {}

CWebBrowser::~CWebBrowser() {
  // Done first, so any call answer or posted task still on its way finds its owner gone.
  alive_.reset();
  // Removing the pending timer keeps OnReloadDue from running on a destroyed browser.
  if (reloadDue_) g_source_remove(reloadDue_);
  // Cancelled calls still reach OnCallFinished, which frees their PendingCall without calling
  // done.
  if (calls_) g_cancellable_cancel(calls_.get());
  // The download and print handlers disconnect their own signals, so they go before the view's
  // signals are cut and the frame is destroyed.
  downloads_.reset();
  print_.reset();
  if (view_) g_signal_handlers_disconnect_by_data(view_.get(), this);
  if (screen_) g_signal_handlers_disconnect_by_data(screen_, this);
  if (frame_) gtk_widget_destroy(GTK_WIDGET(frame_.get()));
}

bool CWebBrowser::Create(GtkWidget* parent, const GdkRectangle& rect, bool visible, int controlId,
                         BrowserEvents* events) {
  // Refused when the view already exists, when the parent is not a container, or when
  // WebKitLoaded() says no; nothing is changed in those cases.
  if (view_ || !GTK_IS_CONTAINER(parent) || !WebKitLoaded()) return false;
  controlId_ = controlId;
  events_ = events;
  // One cancellable serves all script calls, so the destructor can stop them together.
  calls_ = GObjectPtr<GCancellable>::Adopt(g_cancellable_new());

  frame_ = GObjectPtr<GtkFrame>::Ref(GTK_FRAME(gtk_frame_new(nullptr)));
  view_ = GObjectPtr<WebKitWebView>::Ref(WEBKIT_WEB_VIEW(
      context_ ? webkit_web_view_new_with_context(context_) : webkit_web_view_new()));
  GtkWidget* frame = GTK_WIDGET(frame_.get());
  // Called after frame_ is set, since ShowBorder does nothing without a frame.
  ShowBorder(true);
  gtk_container_add(GTK_CONTAINER(frame), GTK_WIDGET(view_.get()));
  gtk_widget_show(GTK_WIDGET(view_.get()));
  // The owner decides when the area shows; a show_all of the window must not override that.
  gtk_widget_set_no_show_all(frame, TRUE);
  gtk_widget_set_size_request(frame, rect.width, rect.height);
  // Only fixed and layout parents take rect's position; any other container places the frame
  // itself, and only the size request applies.
  if (GTK_IS_FIXED(parent)) {
    gtk_fixed_put(GTK_FIXED(parent), frame, rect.x, rect.y);
  } else if (GTK_IS_LAYOUT(parent)) {
    gtk_layout_put(GTK_LAYOUT(parent), frame, rect.x, rect.y);
  } else {
    gtk_container_add(GTK_CONTAINER(parent), frame);
  }
  gtk_widget_set_visible(frame, visible);

  WebKitWebView* view = view_.get();
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view, "authenticate", G_CALLBACK(OnAuthenticate), this);
  g_signal_connect(view, "button-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(view, "key-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnProcessTerminated), this);
  // Both get the same gestures_ that OnPress feeds, so one press can be spent by only one
  // download, print or launch.
  downloads_ = std::make_unique<PageDownloads>(view, gestures_);
  print_ = std::make_unique<PagePrint>(view, gestures_);
  screen_ = gtk_widget_get_screen(GTK_WIDGET(view));
  // The zoom follows the screen's text resolution from now on, and is set once right away below.
  g_signal_connect(screen_, "notify::resolution", G_CALLBACK(OnResolutionChanged), this);
  KeepSkinTextSize();
  OnViewCreated();
  return true;
}

void CWebBrowser::KeepSkinTextSize() {
  if (view_ && screen_)
    webkit_web_view_set_zoom_level(view_.get(),
                                   PageZoomForTextResolution(gdk_screen_get_resolution(screen_)));
}

void CWebBrowser::OnResolutionChanged(GdkScreen*, GParamSpec*, gpointer self) {
  static_cast<CWebBrowser*>(self)->KeepSkinTextSize();
}

gboolean CWebBrowser::OnPress(GtkWidget*, GdkEvent*, gpointer self) {
  // Keys count as presses just as mouse buttons do; FALSE lets the page still receive the event.
  static_cast<CWebBrowser*>(self)->gestures_.Note(GestureClock::now());
  return FALSE;  // the page gets it as before
}

void CWebBrowser::Show(bool show) {
  if (frame_) gtk_widget_set_visible(GTK_WIDGET(frame_.get()), show);
}

// As in Create, a parent that is neither fixed nor layout gets only the new size.
void CWebBrowser::Move(const GdkRectangle& rect) {
  if (!frame_) return;
  GtkWidget* frame = GTK_WIDGET(frame_.get());
  GtkWidget* parent = gtk_widget_get_parent(frame);
  if (GTK_IS_FIXED(parent)) gtk_fixed_move(GTK_FIXED(parent), frame, rect.x, rect.y);
  if (GTK_IS_LAYOUT(parent)) gtk_layout_move(GTK_LAYOUT(parent), frame, rect.x, rect.y);
  gtk_widget_set_size_request(frame, rect.width, rect.height);
}

void CWebBrowser::ShowBorder(bool show) {
  if (frame_) gtk_frame_set_shadow_type(frame_.get(), show ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
}

bool CWebBrowser::Navigate(const std::string& url) {
  if (!view_) return false;
  // The owner's GBK address is turned into UTF-8 for WebKit; the only failure reported is that no
  // view exists yet.
  webkit_web_view_load_uri(view_.get(), GbkToUtf8(url).c_str());
  return true;
}

void CWebBrowser::CallFunction(const std::string& name, const std::vector<std::string>& args,
                               CallDone done) {
  // An empty body from FunctionCallBody means the call cannot be built, and it is answered as a
  // failure.
  const std::string body = FunctionCallBody(name, args.size());
  if (!view_ || body.empty()) {
    // Answered from the main loop all the same, so callers see one order of events.
    PostToUiThread(alive_, [done = std::move(done)] {
      if (done) done(false, ScriptValue::Undefined());
    });
    return;
  }
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  // Each argument goes in as a UTF-8 string entry, named by CallArgumentName for its index.
  for (size_t i = 0; i < args.size(); ++i) {
    g_variant_builder_add(&builder, "{sv}", CallArgumentName(i).c_str(),
                          g_variant_new_string(GbkToUtf8(args[i]).c_str()));
  }
  webkit_web_view_call_async_javascript_function(
      view_.get(), body.c_str(), -1, g_variant_builder_end(&builder), nullptr, nullptr,
      calls_.get(), OnCallFinished, new PendingCall{alive_, std::move(done)});
}

void CWebBrowser::OnCallFinished(GObject* view, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<PendingCall*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!call->alive.expired() && call->done) {
    // Success means that WebKit returned a value; on failure, done gets false and a default
    // ScriptValue.
    Guarded([&] { call->done(value != nullptr, value ? FromJscValue(value) : ScriptValue()); });
  }
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  delete call;
}

gboolean CWebBrowser::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  auto* browser = static_cast<CWebBrowser*>(self);
  // Navigations and new windows are decided synchronously by use or ignore, so TRUE is returned;
  // for any other type, FALSE leaves the view's default decision.
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      browser->BeforeNavigate(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      browser->NewWindow(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      return TRUE;
    default:
      return FALSE;  // responses: the view's own rules
  }
}

void CWebBrowser::BeforeNavigate(WebKitNavigationPolicyDecision* decision) {
  bool cancel = false;
  if (events_) {
    const std::string url = RequestUrl(decision);
    // The owner can set cancel; with no events set, every navigation goes ahead.
    Guarded([&] { events_->BeforeNavigate2(controlId_, url, cancel); });
  }
  if (cancel) {
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  } else {
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
  }
}

void CWebBrowser::NewWindow(WebKitNavigationPolicyDecision* decision) {
  const std::string url = RequestUrl(decision);
  bool cancel = false;
  if (events_) Guarded([&] { events_->NewWindow(controlId_, url, cancel); });
  // The page stays where it is; the new page opens in the desktop's browser.
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  if (cancel || !IsWebAddress(url)) return;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const bool gesture = action && webkit_navigation_action_is_user_gesture(action);
  if (!gestures_.AllowLaunch(gesture, GestureClock::now())) return;
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(GbkToUtf8(url).c_str(), nullptr, &error)) {
    g_error_free(error);  // no browser on this desktop: the request ends here
  }
}

void CWebBrowser::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* browser = static_cast<CWebBrowser*>(self);
  // Each new load starts with the replaced mark cleared.
  if (event == WEBKIT_LOAD_STARTED) {
    browser->replacedLoad_ = false;
    return;
  }
  // Other events, such as redirects, are not reported.
  if (event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED) return;
  // A finish that follows a cancelled or interrupted load belongs to no completed document, so it
  // is swallowed once.
  if (event == WEBKIT_LOAD_FINISHED && browser->replacedLoad_) {
    browser->replacedLoad_ = false;
    return;
  }
  const gchar* uri = webkit_web_view_get_uri(view);
  // The committed UTF-8 address is kept for a crash reload, for the case where the view holds no
  // address anymore.
  if (event == WEBKIT_LOAD_COMMITTED) browser->committedUri_ = uri ? uri : "";
  if (!browser->events_) return;
  const std::string url = uri ? Utf8ToGbk(uri) : std::string();
  BrowserEvents* events = browser->events_;
  const int id = browser->controlId_;
  if (event == WEBKIT_LOAD_COMMITTED) {
    Guarded([&] { events->NavigateComplete2(id, url); });
  } else {
    Guarded([&] { events->DocumentComplete(id, url); });
  }
}

gboolean CWebBrowser::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                   gpointer self) {
  // A load cut short by a newer navigation (or stopped by a policy decision) never completes as
  // a document; any other failure shows the error page, which does.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    static_cast<CWebBrowser*>(self)->replacedLoad_ = true;
  }
  // FALSE lets the view show its error page, whose finished event is then reported as
  // DocumentComplete.
  return FALSE;
}

void CWebBrowser::OnProcessTerminated(WebKitWebView* view,
                                      WebKitWebProcessTerminationReason reason, gpointer data) {
  // The page's process is gone (crashed, or stopped for its memory): the view would keep its
  // last picture and answer nothing, so the page is loaded again, at the pace CrashReloads sets.
  // The address is taken now: a load cut short by the crash leaves the view without one later.
  auto* self = static_cast<CWebBrowser*>(data);
  // A process ended through the API was stopped on purpose; while a reload is already pending,
  // this crash is covered by it.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || self->reloadDue_) return;
  const gchar* uri = webkit_web_view_get_uri(view);
  self->againUri_ = uri && *uri ? uri : self->committedUri_;
  // Example: a first crash gives 0 ms and loads at once; a second crash 3 s later gives 7000 ms,
  // and one more within those 7 s is covered by the pending reload.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
      self->crashReloads_.Wait(CrashClock::now()));
  std::fprintf(stderr, "web page: its process %s, loading it again in %lld ms\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed",
               static_cast<long long>(wait.count()));
  if (wait.count() == 0) {
    self->LoadAgain();
  } else {
    // The id is kept so that a later crash is covered and the destructor can remove the timer.
    self->reloadDue_ = g_timeout_add(static_cast<guint>(wait.count()), OnReloadDue, self);
  }
}

gboolean CWebBrowser::OnReloadDue(gpointer data) {
  auto* self = static_cast<CWebBrowser*>(data);
  // Cleared before the load, so a crash during the new load can schedule its own reload.
  self->reloadDue_ = 0;
  self->LoadAgain();
  return G_SOURCE_REMOVE;
}

void CWebBrowser::LoadAgain() {
  // A fresh load of the address, not a reload: a page that was the answer to a form (a payment,
  // a login) must not send that form again on its own.
  if (!againUri_.empty()) webkit_web_view_load_uri(view_.get(), againUri_.c_str());
}

GtkWidget* CWebBrowser::OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  // Returning null refuses any new view; the new-window decision has already sent the address to
  // the desktop's browser.
  return nullptr;  // no pop-up views; new windows are handled as NewWindow above
}

gboolean CWebBrowser::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  // When not silent, FALSE lets WebKit show its own dialog.
  if (!static_cast<CWebBrowser*>(self)->silent_) return FALSE;
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);  // leave without asking
      break;
    default:
      break;  // alert: dismissed; prompt: answered with null
  }
  return TRUE;
}

gboolean CWebBrowser::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                     gpointer self) {
  // Silent views refuse every login request; the others leave it to WebKit's default handling.
  if (!static_cast<CWebBrowser*>(self)->silent_) return FALSE;
  webkit_authentication_request_cancel(request);
  return TRUE;
}

}  // namespace mc::gtk
