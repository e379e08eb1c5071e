// WebKitGTK as the Linux port calls it: loaded with dlopen when a page is first needed instead
// of linked, so that the program starts (and the launcher's picture is on the screen) without
// the dynamic loader mapping and relocating WebKit and its hundred-odd libraries first.
// Port code includes this header instead of <webkit2/webkit2.h> and calls WebKit's functions by
// their own names, which the macros below send through the loaded table. Check WebKitLoaded()
// before the first call of a path that does not start from an existing web view.
#pragma once

#include <webkit2/webkit2.h>

namespace mc::gtk {

// The WebKit functions the port calls (each also needs its macro at the end of this header).
#define MC_WEBKIT_FUNCTIONS(X) \
  X(jsc_value_is_boolean) \
  X(jsc_value_is_null) \
  X(jsc_value_is_number) \
  X(jsc_value_is_string) \
  X(jsc_value_is_undefined) \
  X(jsc_value_to_boolean) \
  X(jsc_value_to_double) \
  X(jsc_value_to_string) \
  X(webkit_authentication_request_cancel) \
  X(webkit_cookie_manager_set_persistent_storage) \
  X(webkit_download_cancel) \
  X(webkit_download_get_estimated_progress) \
  X(webkit_download_get_received_data_length) \
  X(webkit_download_get_web_view) \
  X(webkit_download_set_allow_overwrite) \
  X(webkit_download_set_destination) \
  X(webkit_javascript_result_get_js_value) \
  X(webkit_navigation_action_get_request) \
  X(webkit_navigation_action_is_user_gesture) \
  X(webkit_navigation_policy_decision_get_navigation_action) \
  X(webkit_navigation_policy_decision_get_type) \
  X(webkit_network_error_quark) \
  X(webkit_policy_decision_get_type) \
  X(webkit_policy_decision_ignore) \
  X(webkit_policy_decision_use) \
  X(webkit_policy_error_quark) \
  X(webkit_print_operation_get_page_setup) \
  X(webkit_print_operation_get_print_settings) \
  X(webkit_print_operation_print) \
  X(webkit_print_operation_set_page_setup) \
  X(webkit_print_operation_set_print_settings) \
  X(webkit_script_dialog_confirm_set_confirmed) \
  X(webkit_script_dialog_get_dialog_type) \
  X(webkit_uri_request_get_uri) \
  X(webkit_user_content_manager_add_script) \
  X(webkit_user_content_manager_add_style_sheet) \
  X(webkit_user_content_manager_register_script_message_handler) \
  X(webkit_user_content_manager_remove_all_scripts) \
  X(webkit_user_content_manager_remove_all_style_sheets) \
  X(webkit_user_content_manager_unregister_script_message_handler) \
  X(webkit_user_script_new) \
  X(webkit_user_script_unref) \
  X(webkit_user_style_sheet_new) \
  X(webkit_user_style_sheet_unref) \
  X(webkit_web_context_new_ephemeral) \
  X(webkit_web_context_new_with_website_data_manager) \
  X(webkit_web_view_call_async_javascript_function) \
  X(webkit_web_view_call_async_javascript_function_finish) \
  X(webkit_web_view_evaluate_javascript) \
  X(webkit_web_view_get_context) \
  X(webkit_web_view_get_type) \
  X(webkit_web_view_get_uri) \
  X(webkit_web_view_get_user_content_manager) \
  X(webkit_web_view_get_website_data_manager) \
  X(webkit_web_view_load_uri) \
  X(webkit_web_view_new) \
  X(webkit_web_view_new_with_context) \
  X(webkit_web_view_set_zoom_level) \
  X(webkit_website_data_manager_clear) \
  X(webkit_website_data_manager_get_cookie_manager) \
  X(webkit_website_data_manager_new)

// One function pointer per name in MC_WEBKIT_FUNCTIONS, filled by Load in webkit_api.cpp through
// dlsym. Load returns null when any lookup fails, so a table that WebKitLoaded hands out has every
// member set.
struct WebKitFunctions {
// decltype(&::name) gives each member the exact type of WebKit's own declaration, so calls through
// the table are checked against the real prototype. This works only because the struct comes
// before the redirecting defines below: here the names still mean WebKit's functions, not table
// lookups.
#define MC_WEBKIT_MEMBER(name) decltype(&::name) name;
  // Each list entry expands to one member, in list order. A function added to the list gets a
  // member and a dlsym lookup by itself, but its redirecting define below has to be added by hand.
  MC_WEBKIT_FUNCTIONS(MC_WEBKIT_MEMBER)
#undef MC_WEBKIT_MEMBER
};

// Loads the library on the first call (from the UI thread); null when it cannot be loaded or
// lacks a function, and the client then shows no pages.
const WebKitFunctions* WebKitLoaded();

// The table once loaded: only valid after WebKitLoaded() returned it.
const WebKitFunctions& WebKitApi();

}  // namespace mc::gtk

// The loader itself (webkit_api.cpp) names the real functions.
#ifndef MC_WEBKIT_LOADER
#define jsc_value_is_boolean (::mc::gtk::WebKitApi().jsc_value_is_boolean)
// Object-like macros replace every later use of the name in a translation unit. A call such as
// jsc_value_is_null(v) becomes a call through the table's pointer, and taking the name's address
// also yields the loaded pointer. That is why <webkit2/webkit2.h> is included above these defines,
// before any name is redirected.
#define jsc_value_is_null (::mc::gtk::WebKitApi().jsc_value_is_null)
#define jsc_value_is_number (::mc::gtk::WebKitApi().jsc_value_is_number)
#define jsc_value_is_string (::mc::gtk::WebKitApi().jsc_value_is_string)
#define jsc_value_is_undefined (::mc::gtk::WebKitApi().jsc_value_is_undefined)
#define jsc_value_to_boolean (::mc::gtk::WebKitApi().jsc_value_to_boolean)
#define jsc_value_to_double (::mc::gtk::WebKitApi().jsc_value_to_double)
#define jsc_value_to_string (::mc::gtk::WebKitApi().jsc_value_to_string)
// Every expansion goes through WebKitApi, which dereferences WebKitLoaded's result. So it is valid
// only once WebKitLoaded has returned non-null; code reached from an existing view meets this
// already.
#define webkit_authentication_request_cancel (::mc::gtk::WebKitApi().webkit_authentication_request_cancel)
#define webkit_cookie_manager_set_persistent_storage (::mc::gtk::WebKitApi().webkit_cookie_manager_set_persistent_storage)
#define webkit_download_cancel (::mc::gtk::WebKitApi().webkit_download_cancel)
#define webkit_download_get_estimated_progress (::mc::gtk::WebKitApi().webkit_download_get_estimated_progress)
#define webkit_download_get_received_data_length (::mc::gtk::WebKitApi().webkit_download_get_received_data_length)
#define webkit_download_get_web_view (::mc::gtk::WebKitApi().webkit_download_get_web_view)
#define webkit_download_set_allow_overwrite (::mc::gtk::WebKitApi().webkit_download_set_allow_overwrite)
#define webkit_download_set_destination (::mc::gtk::WebKitApi().webkit_download_set_destination)
#define webkit_javascript_result_get_js_value (::mc::gtk::WebKitApi().webkit_javascript_result_get_js_value)
#define webkit_navigation_action_get_request (::mc::gtk::WebKitApi().webkit_navigation_action_get_request)
#define webkit_navigation_action_is_user_gesture (::mc::gtk::WebKitApi().webkit_navigation_action_is_user_gesture)
#define webkit_navigation_policy_decision_get_navigation_action (::mc::gtk::WebKitApi().webkit_navigation_policy_decision_get_navigation_action)
// WebKit's header macros such as WEBKIT_TYPE_NAVIGATION_POLICY_DECISION expand to these get_type
// calls. Type checks and casts on WebKit objects therefore also go through the table.
#define webkit_navigation_policy_decision_get_type (::mc::gtk::WebKitApi().webkit_navigation_policy_decision_get_type)
// The error-domain macros that WebKit's header defines, such as WEBKIT_NETWORK_ERROR, call this
// quark function. Comparing a GError's domain against them therefore needs the loaded table too.
#define webkit_network_error_quark (::mc::gtk::WebKitApi().webkit_network_error_quark)
#define webkit_policy_decision_get_type (::mc::gtk::WebKitApi().webkit_policy_decision_get_type)
// Ignoring a policy decision is how a cancelled BeforeNavigate2 or NewWindow requests nothing; use
// lets the action go on.
#define webkit_policy_decision_ignore (::mc::gtk::WebKitApi().webkit_policy_decision_ignore)
#define webkit_policy_decision_use (::mc::gtk::WebKitApi().webkit_policy_decision_use)
#define webkit_policy_error_quark (::mc::gtk::WebKitApi().webkit_policy_error_quark)
#define webkit_print_operation_get_page_setup (::mc::gtk::WebKitApi().webkit_print_operation_get_page_setup)
#define webkit_print_operation_get_print_settings (::mc::gtk::WebKitApi().webkit_print_operation_get_print_settings)
#define webkit_print_operation_print (::mc::gtk::WebKitApi().webkit_print_operation_print)
#define webkit_print_operation_set_page_setup (::mc::gtk::WebKitApi().webkit_print_operation_set_page_setup)
#define webkit_print_operation_set_print_settings (::mc::gtk::WebKitApi().webkit_print_operation_set_print_settings)
#define webkit_script_dialog_confirm_set_confirmed (::mc::gtk::WebKitApi().webkit_script_dialog_confirm_set_confirmed)
#define webkit_script_dialog_get_dialog_type (::mc::gtk::WebKitApi().webkit_script_dialog_get_dialog_type)
#define webkit_uri_request_get_uri (::mc::gtk::WebKitApi().webkit_uri_request_get_uri)
#define webkit_user_content_manager_add_script (::mc::gtk::WebKitApi().webkit_user_content_manager_add_script)
#define webkit_user_content_manager_add_style_sheet (::mc::gtk::WebKitApi().webkit_user_content_manager_add_style_sheet)
#define webkit_user_content_manager_register_script_message_handler (::mc::gtk::WebKitApi().webkit_user_content_manager_register_script_message_handler)
#define webkit_user_content_manager_remove_all_scripts (::mc::gtk::WebKitApi().webkit_user_content_manager_remove_all_scripts)
#define webkit_user_content_manager_remove_all_style_sheets (::mc::gtk::WebKitApi().webkit_user_content_manager_remove_all_style_sheets)
#define webkit_user_content_manager_unregister_script_message_handler (::mc::gtk::WebKitApi().webkit_user_content_manager_unregister_script_message_handler)
#define webkit_user_script_new (::mc::gtk::WebKitApi().webkit_user_script_new)
// The scripts and style sheets made by the new functions are reference counted. Callers release
// theirs through these unref entries once the content manager holds them.
#define webkit_user_script_unref (::mc::gtk::WebKitApi().webkit_user_script_unref)
#define webkit_user_style_sheet_new (::mc::gtk::WebKitApi().webkit_user_style_sheet_new)
#define webkit_user_style_sheet_unref (::mc::gtk::WebKitApi().webkit_user_style_sheet_unref)
// NewProgramWebContext reaches this only after checking WebKitLoaded, because it runs before any
// view exists. It is the fallback that keeps nothing on disk.
#define webkit_web_context_new_ephemeral (::mc::gtk::WebKitApi().webkit_web_context_new_ephemeral)
// This pairs with webkit_website_data_manager_new at the end of the list: the manager carries the
// data and cache folders into the context.
#define webkit_web_context_new_with_website_data_manager (::mc::gtk::WebKitApi().webkit_web_context_new_with_website_data_manager)
#define webkit_web_view_call_async_javascript_function (::mc::gtk::WebKitApi().webkit_web_view_call_async_javascript_function)
// This pairs with the async call above. It is called from the completion callback to obtain the
// function's value or the error.
#define webkit_web_view_call_async_javascript_function_finish (::mc::gtk::WebKitApi().webkit_web_view_call_async_javascript_function_finish)
#define webkit_web_view_evaluate_javascript (::mc::gtk::WebKitApi().webkit_web_view_evaluate_javascript)
#define webkit_web_view_get_context (::mc::gtk::WebKitApi().webkit_web_view_get_context)
// GTK_WIDGET casts and type checks of a web view resolve through this, so they too depend on a
// loaded table.
#define webkit_web_view_get_type (::mc::gtk::WebKitApi().webkit_web_view_get_type)
#define webkit_web_view_get_uri (::mc::gtk::WebKitApi().webkit_web_view_get_uri)
#define webkit_web_view_get_user_content_manager (::mc::gtk::WebKitApi().webkit_web_view_get_user_content_manager)
#define webkit_web_view_get_website_data_manager (::mc::gtk::WebKitApi().webkit_web_view_get_website_data_manager)
#define webkit_web_view_load_uri (::mc::gtk::WebKitApi().webkit_web_view_load_uri)
// A view without a context argument uses WebKit's default context; the other entry is for the
// shared program context.
#define webkit_web_view_new (::mc::gtk::WebKitApi().webkit_web_view_new)
#define webkit_web_view_new_with_context (::mc::gtk::WebKitApi().webkit_web_view_new_with_context)
// The zoom level set here offsets the screen's font resolution, so pages keep the skin's CSS pixel
// size.
#define webkit_web_view_set_zoom_level (::mc::gtk::WebKitApi().webkit_web_view_set_zoom_level)
#define webkit_website_data_manager_clear (::mc::gtk::WebKitApi().webkit_website_data_manager_clear)
#define webkit_website_data_manager_get_cookie_manager (::mc::gtk::WebKitApi().webkit_website_data_manager_get_cookie_manager)
// Entries here are sorted by name, and the list above follows the same order. Keeping both in step
// makes a missing define easy to spot when a function is added.
#define webkit_website_data_manager_new (::mc::gtk::WebKitApi().webkit_website_data_manager_new)
#endif  // MC_WEBKIT_LOADER
