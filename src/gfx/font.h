#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gfx/color.h"
#include "gfx/surface.h"

namespace gfx {

// A TrueType face opened at one pixel size. Renders anti-aliased single
// lines; the image height is the face's height whatever the text.
// The browser build shows every text on its page and draws none on the
// canvas: there every face is one without glyphs, which measures and draws
// nothing (font_web.cpp), and no face or font library is in the program.
class Font {
public:
    // A font file; nothing when the file is missing or is not a font.
    static std::optional<Font> open_file(const std::string& path, int size);
    // A system font by family name, compared lower case without spaces;
    // the default face when the system has no such family.
    static Font open_system(const std::string& family, int size);
    // The face compiled into the program.
    static Font open_default(int size);

    // The image may be shared with the font's cache of recent texts: blit
    // it, never draw into it or change its blend settings.
    Surface render(std::string_view text, Color color) const;
    std::pair<int, int> size(std::string_view text) const;
    int height() const;
    int line_skip() const;
    int point_size() const { return point_size_; }
    // For a face opened at its size in pixels of a scaled screen (see
    // Surface): its images carry the scale and its measures are in layout
    // units. 1 unless set.
    void set_scale(double scale);
    double scale() const { return scale_; }
    // Where the face came from: the file path, "system:<path>", "default",
    // or in the browser "none".
    const std::string& source() const { return source_; }

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

private:
    struct Impl;
    Font(std::unique_ptr<Impl> impl, int point_size, std::string source);
    std::unique_ptr<Impl> impl_;
    int point_size_ = 0;
    std::string source_;
    double scale_ = 1.0;
};

namespace detail {
// Starts the font library for gfx::init(); throws std::runtime_error when it cannot.
void start_fonts();
// Ends it for gfx::quit(); faces opened before stay safe to destroy.
void stop_fonts();
}  // namespace detail

// Path of the installed font file of a family (lower case, no spaces), if any.
std::optional<std::string> find_system_font_file(const std::string& family);

}  // namespace gfx
