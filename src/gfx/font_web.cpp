#include "gfx/font.h"

// The browser build's faces. The page shows every text and the canvas draws
// none, so the program carries neither a font library nor a face: every font
// opens as one without glyphs, which measures nothing and draws nothing.
namespace gfx {

struct Font::Impl {};

Font::Font(std::unique_ptr<Impl> impl, int point_size, std::string source)
    : impl_(std::move(impl)), point_size_(point_size), source_(std::move(source)) {}
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::optional<Font> Font::open_file(const std::string&, int) { return std::nullopt; }

Font Font::open_system(const std::string&, int size) { return open_default(size); }

Font Font::open_default(int size) { return Font(nullptr, size, "none"); }

void Font::set_scale(double scale) { scale_ = checked_scale(scale); }

Surface Font::render(std::string_view, Color) const { return Surface(); }

std::pair<int, int> Font::size(std::string_view) const { return {0, 0}; }

int Font::height() const { return 0; }

int Font::line_skip() const { return 0; }

namespace detail {

void start_fonts() {}
void stop_fonts() {}

}  // namespace detail

}  // namespace gfx
