#include "browser/browser_host.h"
#include "browser/page_bridge.h"

// Outside the browser there is no page and no browser to yield to.
namespace browser {

namespace {

class NoPage : public PageUi {
public:
    std::shared_ptr<PageObject> lookup() override { return nullptr; }
};

}  // namespace

std::shared_ptr<PageUi> browser_page_ui() { return std::make_shared<NoPage>(); }

namespace host {

void on_page_hidden(std::function<void()>) {}
void expose_report(ReportMaker) {}
int rows_waiting_in_storage() { return 0; }
void expose_residents(ResidentsHandler) {}
void publish_page_texts(const std::string&) {}
void report_failure() {}

void run_frames(std::function<AfterFrame(double refresh_ms)> frame) {
    // A steady 60 Hz display that never waits; with nothing to wake a resting
    // loop, it simply goes on.
    for (long long refresh = 0; frame(static_cast<double>(refresh) * 1000.0 / 60.0) != AfterFrame::stop; ++refresh) {
    }
}

}  // namespace host

}  // namespace browser
