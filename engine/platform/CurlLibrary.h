#pragma once
// libcurl opened when the first web request goes out, not at start: with its TLS and name
// libraries it is a dozen shared libraries the game needs only online.

#include <string>

// The functions are called through pointers, which the type-checking macros do not allow.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

namespace Engine::Curl {

struct Functions {
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
    decltype(&::curl_multi_init) curl_multi_init = nullptr;
    decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
    decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup = nullptr;
};

/// Opens the library on first use (and initialises it); null, with the reason in `error`,
/// when it is missing or lacks a function.
const Functions* Load(std::string& error);
/// The loaded functions; only after Load succeeded.
const Functions& Api();

}  // namespace Engine::Curl
