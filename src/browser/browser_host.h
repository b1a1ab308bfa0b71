#pragma once

#include <filesystem>
#include <functional>

// What the browser build needs from its page beyond the overlay bridge: the
// frame loop driven by the browser, and session logs that outlive the visit.
// browser_host_web.cpp implements it for Emscripten; browser_host_native.cpp
// gives the plain equivalents everywhere else.
namespace game::browser_host {

// Mounts persistent storage on log_dir and starts loading what earlier
// visits stored there. Loading finishes later, in a browser callback.
void start_log_storage(const std::filesystem::path& log_dir);
// True once the stored logs are loaded (at once where nothing is stored).
bool log_storage_ready();
// Writes the logs back to persistent storage.
void persist_logs();
// Lets the page read the session log text: Module.ondariReadSessionLog().
void expose_session_log(const std::filesystem::path& log_file);

// Calls frame once per browser yield (requestAnimationFrame) until it returns
// false; elsewhere back to back. In the browser this call does not return.
void run_frames(std::function<bool()> frame);

}  // namespace game::browser_host
