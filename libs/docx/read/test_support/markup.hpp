#pragma once

// A snippet of markup parsed inside a root that declares every namespace, for
// tests of readers that take one element: `Markup m("<a:xfrm .../>"); m.el()`.

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::testing {

struct Markup {
    explicit Markup(std::string_view inner) {
        auto parsed = parse_xml_part(xml_part("w:root", inner));
        EXPECT_TRUE(parsed.has_value());
        if (parsed) root = std::move(*parsed);
    }
    // The first child element: the subject of the test.
    const XmlElement* el() const {
        for (const XmlNode& node : root.children)
            if (const XmlElement* e = node.element()) return e;
        return nullptr;
    }
    XmlElement root;
};

}  // namespace quiltavel::docx::testing
