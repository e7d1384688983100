#include "engine/docjson/formatting_fingerprint.hpp"

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/json_out.hpp"

namespace quiltavel::engine {

void write_formatting_fingerprint(const doc::Document& document, std::string& out) {
  TextOut text(JsonLayout::Compact);
  text.text().swap(out);
  text.begin_array();
  docjson::codec_of<doc::StyleSheet>()->write(text, &document.styles);
  docjson::codec_of<doc::Numbering>()->write(text, &document.numbering);
  text.f32(document.settings.default_tab);
  docjson::codec_of<doc::NumFormat>()->write(text, &document.settings.footnote_format);
  text.end_array();
  text.text().swap(out);
}

layout::LayoutState layout_state_with_fingerprint() {
  layout::LayoutState state = layout::LayoutState::create();
  state.fingerprint_writer = &write_formatting_fingerprint;
  return state;
}

}  // namespace quiltavel::engine
