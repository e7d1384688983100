#include "doc/document.hpp"
#include "base/ascii.hpp"

namespace quiltavel::doc {

namespace {

}  // namespace

std::size_t Document::section_index_of_block(std::size_t block_index) const {
    std::size_t section = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Paragraph* p = body[i]->para();
        const bool ends_section = (p && p->section) || i + 1 == body.size();
        if (!ends_section) continue;
        if (i >= block_index) return section;
        ++section;
    }
    // Past the last block (or an empty body): the first section.
    return 0;
}

bool Document::remove_section_break(std::size_t block_index) {
    if (block_index >= body.size()) return false;
    const Paragraph* current = body[block_index]->para();
    if (!current || !current->section) return false;

    // Taking the break out keeps the paragraph's stamp: its content is
    // unchanged, only the section boundary moves.
    Paragraph& para = *body.make_unique(block_index).para();
    SectionProps removed = std::move(*para.section);
    para.section.reset();

    section_mut(block_index).inherit_headers(removed);
    return true;
}

void Document::set_custom_prop(std::string_view name, std::string_view value) {
    for (CustomProp& prop : custom_props) {
        if (base::equals_ascii_ci(prop.name, name)) {
            prop.kind = "lpwstr";
            prop.value = std::string(value);
            return;
        }
    }
    custom_props.push_back(CustomProp{std::string(name), "lpwstr", std::string(value)});
}

}  // namespace quiltavel::doc
