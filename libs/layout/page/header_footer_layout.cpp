#include "layout/page/header_footer_layout.hpp"

#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

PageItems layout_header_footer_part(const InheritedWidth& inherited, std::uint32_t part_id,
                                    const doc::BlockList& blocks, float width, const AnchorArea& area,
                                    LayoutContext& ctx) {
    const InheritedWidth saved = ctx.inherited_part;
    ctx.inherited_part = inherited;
    StoryLayout laid =
        layout_story_blocks(ctx, doc::StoryRef::part(part_id), blocks, doc::BlockPath{}, width, false, nullptr, 0, area);
    ctx.inherited_part = saved;
    return std::move(laid.items);
}

}  // namespace quiltavel::layout
