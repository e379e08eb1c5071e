/*
 * Hosts the WebBrowser control in a child window of its own class. Create initialises OLE and
 * registers the class, then creates the window with this object as its create parameter;
 * CreateControl then sets the client site, activates the control in place and connects the event
 * sink. The window procedure finds the object through GWLP_USERDATA, resizes the control on
 * WM_SIZE and closes it on WM_DESTROY, so Destroy and the destructor only destroy the window.
 * Presses seen by NoteInput go into gestures_, which the sink spends on new windows;
 * PreTranslateMessage also offers keys to the control's in-place active object.
 */
#include "browser/win32/web_browser.h"

#include <ocidl.h>

#include "browser/win32/browser_ids.h"
#include "browser/win32/com_values.h"
#include "browser/win32/page_call.h"

// Why our own container: mingw has no framework that hosts ActiveX controls, and the control
// needs little: a client site, an in-place site whose window is ours, a frame that takes its
// active object, and ambient properties that all say "use your default". The container keeps
// a second event connection of its own (besides the document host handler's) so the owner gets
// the events whether or not a handler is attached.

namespace mc::win32 {
namespace {

constexpr char kWindowClass[] = "MicroClientBrowser";

bool RegisterBrowserClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

// The window goes first so WM_DESTROY closes the control while OLE is still initialised on this
// thread.
CWebBrowser::~CWebBrowser() {
  Destroy();
  if (oleInitialized_) OleUninitialize();
}

bool CWebBrowser::Create(const char* windowName, DWORD style, const RECT& rect, HWND parent,
                         int controlId, BrowserEvents* events) {
  // After Destroy, hwnd_ is null again, so Create may run anew and reuse the OLE initialisation
  // already held.
  if (hwnd_) return false;
  // In-place activation needs OLE on this thread; each browser holds one initialisation.
  if (!oleInitialized_) oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
  if (!oleInitialized_) return false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // An already registered class counts as success, so a second browser or a repeated Create reuses
  // it.
  if (!RegisterBrowserClass(instance, WindowProc)) return false;
  controlId_ = controlId;
  sink_.SetTarget(events, controlId);
  sink_.SetGestures(&gestures_);
  // `this` as the create parameter lets WindowProc store the object at WM_NCCREATE, so messages
  // sent during creation already reach it. WS_CLIPCHILDREN keeps this window from painting over
  // the control's windows.
  hwnd_ = CreateWindowExA(0, kWindowClass, windowName ? windowName : "",
                          style | WS_CLIPCHILDREN, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance,
                          this);
  if (!hwnd_) return false;
  // The site needs its host before CreateControl hands &site_ to SetClientSite and DoVerb.
  site_.SetHost(hwnd_);
  if (!CreateControl()) {
    // WM_DESTROY runs CloseControl, which releases whatever CreateControl got before failing.
    Destroy();
    return false;
  }
  return true;
}

bool CWebBrowser::CreateControl() {
  if (FAILED(CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              control_.put_void())) ||
      !control_) {
    return false;
  }
  if (FAILED(control_->SetClientSite(&site_))) return false;
  OleSetContainedObject(control_.get(), TRUE);
  RECT client;
  GetClientRect(hwnd_, &client);
  // The control is activated over the whole client area, with hwnd_ as its parent window.
  if (FAILED(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site_, 0, hwnd_, &client))) {
    return false;
  }
  if (FAILED(control_->QueryInterface(kIidWebBrowser2, browser_.put_void())) || !browser_) {
    return false;
  }
  ComPtr<IConnectionPointContainer> container;
  ComPtr<IConnectionPoint> point;
  // A sink that cannot be connected is no failure: the control still works, only no events arrive,
  // and sinkCookie_ stays 0.
  if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, container.put_void())) &&
      container &&
      SUCCEEDED(container->FindConnectionPoint(kDiidWebBrowserEvents2, point.put())) && point) {
    DWORD cookie = 0;
    if (SUCCEEDED(point->Advise(&sink_, &cookie))) sinkCookie_ = cookie;
  }
  return true;
}

void CWebBrowser::Destroy() {
  if (!hwnd_) return;
  DestroyWindow(hwnd_);  // WM_DESTROY closes the control
  hwnd_ = nullptr;
}

void CWebBrowser::CloseControl() {
  // Nothing to close returns here, so a second call does nothing.
  if (!control_ && !browser_) return;
  OnControlClosing();
  // The sink is disconnected before the control closes; the connection point is looked up again
  // because it was not kept.
  if (browser_ && sinkCookie_) {
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, container.put_void())) &&
        container &&
        SUCCEEDED(container->FindConnectionPoint(kDiidWebBrowserEvents2, point.put())) && point) {
      point->Unadvise(sinkCookie_);
    }
  }
  // Cleared even when Unadvise could not run, so no later control uses this cookie.
  sinkCookie_ = 0;
  if (control_) {
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, inPlace.put_void())) && inPlace) {
      inPlace->InPlaceDeactivate();
    }
    control_->Close(OLECLOSE_NOSAVE);
    // Dropping the client site makes the control let go of site_, which lives inside this object.
    control_->SetClientSite(nullptr);
  }
  site_.ReleaseActiveObject();
  browser_.reset();
  control_.reset();
}

void CWebBrowser::ResizeControl() {
  if (!control_) return;
  ComPtr<IOleInPlaceObject> inPlace;
  if (FAILED(control_->QueryInterface(IID_IOleInPlaceObject, inPlace.put_void())) || !inPlace) {
    return;
  }
  RECT client;
  GetClientRect(hwnd_, &client);
  // Position and clip rectangle are both the full client area, so the control always fills the
  // window.
  inPlace->SetObjectRects(&client, &client);
}

LRESULT CALLBACK CWebBrowser::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages before WM_NCCREATE find no pointer and only get default processing.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CWebBrowser*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) {
    try {
      switch (msg) {
        case WM_SIZE:
          self->ResizeControl();
          return 0;
        case WM_SETFOCUS:
          // Focus goes on to the page.
          if (self->control_) {
            RECT client;
            GetClientRect(hwnd, &client);
            // UI activation passes the focus on into the control.
            self->control_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &self->site_, 0, hwnd, &client);
          }
          return 0;
        case WM_ERASEBKGND:
          return 1;  // the control paints the whole area
        case WM_DESTROY:
          self->CloseControl();
          // break, not return, so DefWindowProcA still handles the message.
          break;
        case WM_NCDESTROY:
          // Later messages for this handle then find no object; hwnd_ is cleared only when it is
          // this window.
          SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
          if (self->hwnd_ == hwnd) self->hwnd_ = nullptr;
          self->site_.SetHost(nullptr);
          break;
        default:
          break;
      }
    } catch (...) {
      // Nothing may escape a window procedure.
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

bool CWebBrowser::Navigate(const std::string& url) {
  if (!browser_) return false;
  ScopedBstr address(BstrFromAnsi(url));
  if (!address.get()) return false;
  // One VT_EMPTY stands for all four optional arguments: no flags, target frame, post data or
  // headers.
  VARIANT empty;
  VariantInit(&empty);
  return SUCCEEDED(browser_->Navigate(address.get(), &empty, &empty, &empty, &empty));
}

bool CWebBrowser::GetDocument(ComPtr<IDispatch>& document) const {
  if (!browser_) return false;
  // A call that succeeds but yields no document still answers false.
  return SUCCEEDED(browser_->get_Document(document.put())) && document;
}

void CWebBrowser::SetSilent(bool silent) {
  if (browser_) browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
}

void CWebBrowser::CallFunction(const std::string& name, const std::vector<std::string>& args,
                               const CallDone& done) {
  ScriptValue result;
  // Before Create the browser pointer is null; `done` always runs synchronously here.
  const bool ok = CallPageFunction(browser_.get(), name, args, result);
  if (done) done(ok, result);
}

namespace {

// The deepest window of the control that takes keys: the document view's.
BOOL CALLBACK FindDocumentWindow(HWND window, LPARAM found) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  // Any other class continues the enumeration, which also walks grandchildren; the first match
  // stops it.
  if (lstrcmpA(name, "Internet Explorer_Server") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

void CWebBrowser::FocusPage() {
  if (!hwnd_) return;
  HWND document = nullptr;
  EnumChildWindows(hwnd_, FindDocumentWindow, reinterpret_cast<LPARAM>(&document));
  // Before the document window exists, the focus goes to this window instead.
  SetFocus(document ? document : hwnd_);
}

void CWebBrowser::NoteInput(const MSG& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN: case WM_MBUTTONDOWN: case WM_RBUTTONDOWN: case WM_KEYDOWN:
      break;
    default:
      return;
  }
  // Only presses on this window or its descendants count, so a click elsewhere in the owner's
  // window lets no pop-up through. Example: a click at t=0 allows one new window until t=10s.
  if (hwnd_ && (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) gestures_.Note(GestureClock::now());
}

bool CWebBrowser::PreTranslateMessage(MSG* msg) {
  // Mouse presses are noted even though only key messages go on to the control.
  if (msg) NoteInput(*msg);
  if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !hwnd_) return false;
  if (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd)) return false;
  // The active object the site holds is preferred; otherwise one is queried for this call and
  // released on return.
  IOleInPlaceActiveObject* active = site_.activeObject();
  ComPtr<IOleInPlaceActiveObject> queried;
  if (!active && browser_ &&
      SUCCEEDED(browser_->QueryInterface(IID_IOleInPlaceActiveObject, queried.put_void()))) {
    active = queried.get();
  }
  // Only S_OK counts as used; any other answer lets the owner dispatch the message.
  return active && active->TranslateAccelerator(msg) == S_OK;
}

}  // namespace mc::win32
