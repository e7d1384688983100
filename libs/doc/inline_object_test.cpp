#include "doc/inline_object.hpp"

#include <gtest/gtest.h>

#include "doc/content_control.hpp"
#include "doc/graphic.hpp"

namespace quiltavel::doc::inline_object_test {
namespace {

std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
}

TEST(InlineObjectAltText, CutsToTenThousandCharacters) {
    InlineObject image = InlineObject::Image{};
    EXPECT_TRUE(set_alt_text_limited(image, repeat("x", 12'000)));
    EXPECT_EQ(image.get_if<InlineObject::Image>()->alt.size(), 10'000u);

    const std::string wide = repeat("\xF0\x9F\x98\x80", 10'000);  // 40,000 bytes
    InlineObject graphic = InlineObject::Graphic{};
    EXPECT_TRUE(set_alt_text_limited(graphic, wide));
    EXPECT_EQ(graphic.get_if<InlineObject::Graphic>()->alt, wide);
}

TEST(InlineObjectAltText, ShapeKeepsTitleAndDecorativeOthersRefuse) {
    InlineObject::Shape shape;
    shape.float_.alt = AltText{"old", "Title", true};
    InlineObject obj = shape;
    EXPECT_TRUE(set_alt_text_limited(obj, "new"));
    EXPECT_EQ(obj.get_if<InlineObject::Shape>()->float_.alt, (AltText{"new", "Title", true}));

    for (InlineObject other : {InlineObject(InlineObject::Field{}), InlineObject(InlineObject::BookmarkStart{"b"}),
                               InlineObject(InlineObject::Equation{})}) {
        const InlineObject before = other;
        EXPECT_FALSE(set_alt_text_limited(other, "text"));
        EXPECT_EQ(other, before);
    }
}

TEST(InlineObject, SeparatorsKeywordsAndFormFields) {
    const InlineObject cont = note_separator_object(true);
    const auto* opaque = cont.get_if<InlineObject::Opaque>();
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->xml, "<w:r><w:continuationSeparator/></w:r>");
    EXPECT_EQ(opaque->format, "docx");
    EXPECT_TRUE(opaque->text.empty());
    EXPECT_EQ(note_separator_object(false).get_if<InlineObject::Opaque>()->xml, "<w:r><w:separator/></w:r>");

    EXPECT_EQ(parse_ruby_align("Center"), std::nullopt);
    EXPECT_EQ(parse_ruby_align("rightVertical"), RubyAlign::RightVertical);
    EXPECT_EQ(parse_ptab_alignment("center"), PositionalTabAlign::Center);
    EXPECT_EQ(parse_ptab_alignment("both"), std::nullopt);
    EXPECT_EQ(parse_ptab_relative_to("indent"), PositionalTabRelativeTo::Indent);
    EXPECT_EQ(parse_ptab_relative_to("page"), std::nullopt);

    EXPECT_FALSE(InlineObject(InlineObject::Field{}).form_field());
    InlineObject::Field check;
    check.form = R"(<w:ffData><w:name w:val="Check1"/><w:checkBox><w:checked/></w:checkBox></w:ffData>)";
    EXPECT_TRUE(InlineObject(check).form_field());
    EXPECT_FALSE(InlineObject(InlineObject::Opaque{}).form_field());
}

TEST(InlineObject, GroupCopiesChildrenDeeplyAndSharesPayloads) {
    InlineObject::Image picture;
    picture.ole = std::make_shared<const Embedded>(Embedded{"<o/>", {}});
    InlineObject::Graphic chart;
    chart.graphic = std::make_shared<const Graphic>();
    InlineObject::Group group;
    group.children.push_back(GroupChild{1, 2, picture});
    group.children.push_back(GroupChild{3, 4, chart});
    const InlineObject original = group;

    InlineObject copy = original;
    EXPECT_EQ(copy, original);
    auto& children = copy.get_if<InlineObject::Group>()->children;
    EXPECT_EQ(children[0].obj.get_if<InlineObject::Image>()->ole.get(), picture.ole.get());
    EXPECT_EQ(children[1].obj.get_if<InlineObject::Graphic>()->graphic.get(), chart.graphic.get());
    children[0].x = 9;
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.get_if<InlineObject::Group>()->children[0].x, 1.0f);

    // Shared payloads compare by content.
    InlineObject::Image other = picture;
    other.ole = std::make_shared<const Embedded>(Embedded{"<o/>", {}});
    EXPECT_EQ(InlineObject(other), InlineObject(picture));
    other.ole = std::make_shared<const Embedded>(Embedded{"<p/>", {}});
    EXPECT_NE(InlineObject(other), InlineObject(picture));
}

TEST(InlineObject, NaNFieldNeverEqual) {
    InlineObject::Shape shape;
    shape.w = std::numeric_limits<float>::quiet_NaN();
    const InlineObject a = shape;
    EXPECT_NE(a, a);
}

TEST(ContentControl, CreateSetsDefaults) {
    struct Case {
        ControlKind kind;
        const char* placeholder;
    };
    const Case cases[] = {
        {ControlKind::RichText{}, "Type here."},      {ControlKind::Text{}, "Type here."},
        {ControlKind::Gallery{}, "Type here."},       {ControlKind::ComboBox{}, "Pick an option."},
        {ControlKind::DropDown{}, "Pick an option."}, {ControlKind::Date{}, "Pick a date."},
        {ControlKind::CheckBox{}, ""},                {ControlKind::Picture{}, ""},
        {ControlKind::RepeatingSection{}, ""},        {ControlKind::RepeatingSectionItem{}, ""},
    };
    for (const Case& c : cases) {
        const ContentControl control = ContentControl::create(c.kind);
        SCOPED_TRACE(c.kind.value.index());
        EXPECT_EQ(control.placeholder_text, c.placeholder);
        EXPECT_EQ(control.kind, c.kind);
        EXPECT_FALSE(control.id);
        EXPECT_EQ(control.lock, ControlLock::Unlocked);
        EXPECT_FALSE(control.run_props);
        EXPECT_FALSE(control.block || control.temporary || control.showing_placeholder);
    }
}

}  // namespace
}  // namespace quiltavel::doc::inline_object_test
