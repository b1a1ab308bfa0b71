#pragma once

// Between the page's bridge object and the frame loop in the browser build
// (page_object_web.cpp, frame_loop_web.cpp).
namespace browser::host {

// Asks the page's consumeAction() now, while the frame loop rests, and keeps
// what it answers for the next frame's consumeAction(), which then does not
// ask the page. True when an action is kept (one kept before counts; the
// page is not asked again until it is taken).
bool take_page_action_for_next_frame();

}  // namespace browser::host
