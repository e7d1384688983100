#include "doc/form_fields.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quiltavel::doc::form_fields_test {
namespace {

LegacyCheckBox check_box(const std::string& inner) {
    const auto field = parse_legacy_form_field("<w:ffData><w:name w:val=\"Check1\"/><w:checkBox>" + inner +
                                               "</w:checkBox></w:ffData>");
    EXPECT_TRUE(field.has_value());
    const auto* box = field ? std::get_if<LegacyCheckBox>(&field->value) : nullptr;
    EXPECT_NE(box, nullptr);
    return box != nullptr ? *box : LegacyCheckBox{};
}

LegacyDropDown drop_down(const std::string& inner) {
    const auto field = parse_legacy_form_field("<w:ffData><w:ddList>" + inner + "</w:ddList></w:ffData>");
    EXPECT_TRUE(field.has_value());
    const auto* list = field ? std::get_if<LegacyDropDown>(&field->value) : nullptr;
    EXPECT_NE(list, nullptr);
    return list != nullptr ? *list : LegacyDropDown{};
}

TEST(LegacyCheckBoxData, DefaultAndCheckedStates) {
    EXPECT_EQ(check_box("").checked, false);
    EXPECT_EQ(check_box("").name, "Check1");
    EXPECT_EQ(check_box("<w:default/>").checked, true);
    EXPECT_EQ(check_box("<w:default w:val=\"0\"/>").checked, false);
    EXPECT_EQ(check_box("<w:default w:val=\"false\"/><w:checked/>").checked, true);
    EXPECT_EQ(check_box("<w:default w:val=\"1\"/><w:checked w:val=\"off\"/>").checked, false);
    EXPECT_EQ(check_box("<w:default w:val=\" off \"/>").checked, false);
    EXPECT_EQ(check_box("<w:default w:val=\"Off\"/>").checked, true);
}

TEST(LegacyCheckBoxData, Size) {
    EXPECT_EQ(check_box("<w:size w:val=\"20\"/>").size, std::optional<float>(10.0F));
    EXPECT_EQ(check_box("<w:size w:val=\"10000\"/>").size, std::optional<float>(1584.0F));
    EXPECT_EQ(check_box("<w:sizeAuto/><w:size w:val=\"24\"/>").size, std::optional<float>(12.0F));
    EXPECT_EQ(check_box("<w:sizeAuto w:val=\"24\"/>").size, std::nullopt);
    for (const char* bad : {"0", "-4", "abc", "inf", "nan", ""}) {
        EXPECT_EQ(check_box(std::string("<w:size w:val=\"") + bad + "\"/>").size, std::nullopt) << bad;
    }
}

TEST(LegacyDropDownData, EntriesAndSelection) {
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "<w:listEntry w:val=\"e" + std::to_string(i) + "\"/>";
    const auto many = drop_down(seventy);
    ASSERT_EQ(many.entries.size(), 64U);
    EXPECT_EQ(many.entries.back(), "e63");

    const auto skipped = drop_down("<w:listEntry/><w:listEntry w:val='a'/><w:listEntryX w:val='x'/>"
                                   "<w:listEntry w:val=\"b\"/><w:result w:val=\"1\"/>");
    EXPECT_EQ(skipped.entries, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(skipped.selected, 1U);

    const std::string three = "<w:listEntry w:val=\"a\"/><w:listEntry w:val=\"b\"/><w:listEntry w:val=\"c\"/>";
    EXPECT_EQ(drop_down(three + "<w:result w:val=\"5\"/>").selected, 0U);
    EXPECT_EQ(drop_down(three + "<w:result w:val=\"x\"/><w:default w:val=\" 2 \"/>").selected, 2U);
    EXPECT_EQ(drop_down(three).selected, 0U);
}

TEST(LegacyDropDownData, EntityDecoding) {
    const auto list = drop_down("<w:listEntry w:val=\"A &amp; B\"/><w:listEntry w:val=\"&amp;lt;\"/>"
                                "<w:listEntry w:val=\"it's &quot;x&quot; &#65;\"/>"
                                "<w:listEntry w:val='say \"hi\" &apos;&lt;&gt;'/>");
    EXPECT_EQ(list.entries, (std::vector<std::string>{"A & B", "&lt;", "it's \"x\" &#65;", "say \"hi\" '<>"}));
}

TEST(LegacyTextInputData, MaxLength) {
    auto max_of = [](const std::string& form) -> std::optional<std::uint32_t> {
        const auto field = parse_legacy_form_field(form);
        EXPECT_TRUE(field.has_value()) << form;
        const auto* input = field ? std::get_if<LegacyTextInput>(&field->value) : nullptr;
        EXPECT_NE(input, nullptr) << form;
        return input != nullptr ? input->max_length : std::nullopt;
    };
    EXPECT_EQ(max_of("<w:textInput/>"), std::nullopt);
    EXPECT_EQ(max_of("<w:textInput><w:maxLength w:val=\" 12 \"/></w:textInput>"), 12U);
    EXPECT_EQ(max_of("<w:textInput><w:maxLength w:val=\"+7\"/></w:textInput>"), 7U);
    EXPECT_EQ(max_of("<w:textInput><w:maxLength w:val=\"-1\"/></w:textInput>"), std::nullopt);
    EXPECT_EQ(max_of("<w:textInput><w:maxLength w:val=\"4294967296\"/></w:textInput>"), std::nullopt);
    // No end tag: still a text input, without a maximum.
    EXPECT_EQ(max_of("<w:textInput><w:maxLength w:val=\"3\"/>"), std::nullopt);
}

TEST(LegacyFormFieldKinds, OrderAndAbsence) {
    EXPECT_FALSE(parse_legacy_form_field("<w:ffData><w:name w:val=\"Text1\"/><w:enabled/></w:ffData>").has_value());
    const auto both = parse_legacy_form_field("<w:textInput/><w:ddList><w:listEntry w:val=\"a\"/></w:ddList>");
    ASSERT_TRUE(both.has_value());
    EXPECT_TRUE(std::holds_alternative<LegacyDropDown>(both->value));
    EXPECT_EQ(both->name(), "");
}

TEST(FormXmlSearch, StartTagsElementsAndValues) {
    EXPECT_EQ(find_start_tag("<w:sizeX/><w:size w:val=\"3\">", "w:size"), std::optional<std::string_view>("<w:size w:val=\"3\">"));
    EXPECT_EQ(find_start_tag("<w:size\tw:val=\"3\"/>", "w:size"), std::nullopt);
    EXPECT_EQ(find_start_tag("<w:size", "w:size"), std::nullopt);
    EXPECT_EQ(find_start_tag("<w:size w:val=\"3\"", "w:size"), std::nullopt);
    EXPECT_EQ(find_start_tag("<w:size w:val=\"a>b\"/>", "w:size"), std::optional<std::string_view>("<w:size w:val=\"a>"));

    EXPECT_EQ(find_xml_element("x<a><a></a></a>", "a"), std::optional<std::string_view>("<a><a></a>"));
    EXPECT_EQ(find_xml_element("<a/>", "a"), std::optional<std::string_view>("<a/>"));
    EXPECT_EQ(find_xml_element("<a>", "a"), std::nullopt);

    EXPECT_EQ(read_w_val("<w:x w:val=\"q\"/>"), std::optional<std::string>("q"));
    EXPECT_EQ(read_w_val("<w:x w:val=q/>"), std::nullopt);
    EXPECT_EQ(read_w_val("<w:x w:val=\"q/>"), std::nullopt);
    EXPECT_EQ(read_w_val("<w:x w:val="), std::nullopt);
    EXPECT_EQ(read_w_val("<w:x/>"), std::nullopt);
}

TEST(FormXmlSearch, TrimmedUnsigned) {
    EXPECT_EQ(parse_trimmed_unsigned("+7"), std::optional<std::size_t>(7));
    EXPECT_EQ(parse_trimmed_unsigned("\u00A0 42\n"), std::optional<std::size_t>(42));
    for (const char* bad : {"+", "-", "", "7a", "-1", "++1", "18446744073709551616", " "}) {
        EXPECT_EQ(parse_trimmed_unsigned(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(parse_trimmed_unsigned("18446744073709551615"), std::optional<std::size_t>(18446744073709551615ULL));
}

}  // namespace
}  // namespace quiltavel::doc::form_fields_test
