#include "quiltavel/file_dialogs.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace quiltavel::app::file_dialogs_test {
namespace {

namespace fs = std::filesystem;

class DialogEnv {
 public:
  DialogEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~DialogEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder holding a stand-in "zenity" that records its arguments and prints `answer`.
fs::path fake_zenity_folder(const std::string& answer, int status) {
  const fs::path dir = fs::temp_directory_path() / ("quiltavel_zenity_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "zenity");
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "args.txt").string() << "\"\nprintf '" << answer
           << "'\nexit " << status << "\n";
  }
  fs::permissions(dir / "zenity", fs::perms::owner_all);
  return dir;
}

TEST(FileDialogs, FiltersByPurpose) {
  EXPECT_EQ(open_filters_for("font"), (std::vector<DialogFilter>{{"Fonts", {"ttf", "otf", "ttc", "otc", "woff", "woff2"}}}));
  EXPECT_EQ(open_filters_for("sources").back(), (DialogFilter{"All files", {"*"}}));
  const auto documents = open_filters_for("Font");
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_EQ(documents[0].name, "Documents");
  EXPECT_EQ(documents[0].extensions.size(), 15u);
  EXPECT_EQ(documents[1], (DialogFilter{"Word document", {"docx"}}));
  EXPECT_EQ(open_filters_for("picture").size(), 1u);
}

TEST(FileDialogs, SaveFilters) {
  struct Case {
    const char* name;
    const char* first;
  };
  for (const Case& c : {Case{"Notes.MD", "Markdown (*.md)"}, Case{"report.pdf", "PDF (*.pdf)"},
                        Case{".docx", "Word Document (*.docx)"}, Case{"..odt", "OpenDocument Text (*.odt)"},
                        Case{"", "Word Document (*.docx)"}, Case{"a.zip", "Word Document (*.docx)"},
                        Case{"dir.md/..", "Word Document (*.docx)"}, Case{"x.tar.JSON", "JSON (*.json)"}}) {
    SCOPED_TRACE(c.name);
    const auto filters = save_filters_for(c.name);
    ASSERT_EQ(filters.size(), 14u);
    EXPECT_EQ(filters[0].name, c.first);
    for (std::size_t i = 1; i < filters.size(); ++i) EXPECT_NE(filters[i].name, filters[0].name);
  }
  EXPECT_EQ(save_filters_for("Notes.MD")[1].name, "Word Document (*.docx)");
  EXPECT_EQ(save_filters_for("Notes.MD")[13].name, "XML (*.xml)");
  EXPECT_EQ(format_display_name("dotm"), "Word Macro-Enabled Template");
  EXPECT_EQ(format_display_name("epub"), "EPUB");
}

TEST(FileDialogs, RequestsAndZenityArguments) {
  EXPECT_EQ((gui::FileDialogRequest{gui::FileDialogRequest::Kind::Open, "document"}.debug_form()),
            "Open { purpose: \"document\" }");
  EXPECT_EQ((gui::FileDialogRequest{gui::FileDialogRequest::Kind::Save, "a\"b.docx"}.debug_form()),
            "Save { name: \"a\\\"b.docx\" }");
  const auto save = zenity_arguments({gui::FileDialogRequest::Kind::Save, "Notes.md"});
  EXPECT_EQ(save[0], "--file-selection");
  EXPECT_EQ(save[3], "--filename=Notes.md");
  EXPECT_EQ(save[4], "--file-filter=Markdown (*.md) | *.md");
  const auto many = zenity_arguments({gui::FileDialogRequest::Kind::OpenMany, "recipients"});
  EXPECT_EQ(many[1], "--multiple");
  EXPECT_EQ(many.back(), "--file-filter=All files | *");
  const auto owned = zenity_arguments({gui::FileDialogRequest::Kind::Open, "font"}, 0x3a00007);
  EXPECT_EQ(owned[1], "--attach=60817415");
  EXPECT_EQ(owned.size(), 3u);
}

TEST(FileDialogs, RunsTheSystemDialog) {
  {
    DialogEnv builtin("QUILTAVEL_FILE_DIALOG", "builtin");
    const auto reply = run_file_dialog({gui::FileDialogRequest::Kind::Open, "document"});
    EXPECT_EQ(reply.failure, kBuiltinDialogReason);
    EXPECT_TRUE(reply.paths.empty());
  }
  DialogEnv other("QUILTAVEL_FILE_DIALOG", "Builtin");
  const fs::path empty = fs::temp_directory_path() / ("quiltavel_nothing_" + std::to_string(::getpid()));
  fs::create_directories(empty);
  {
    DialogEnv path("PATH", empty.string());
    EXPECT_EQ(run_file_dialog({gui::FileDialogRequest::Kind::Open, "document"}).failure, kNoSystemDialogReason);
  }
  const fs::path fake = fake_zenity_folder("/home/u/a.docx\\n/home/u/b\\377.docx\\n", 0);
  {
    DialogEnv path("PATH", fake.string());
    const auto many = run_file_dialog({gui::FileDialogRequest::Kind::OpenMany, "document"});
    EXPECT_FALSE(many.failure);
    EXPECT_EQ(many.paths, (std::vector<std::string>{"/home/u/a.docx", "/home/u/b\uFFFD.docx"}));
    std::ifstream args(fake / "args.txt");
    std::string first;
    std::getline(args, first);
    EXPECT_EQ(first, "--file-selection");
    EXPECT_EQ(run_file_dialog({gui::FileDialogRequest::Kind::Open, "document"}).paths.size(), 1u);
  }
  const fs::path cancelled = fake_zenity_folder("", 1);
  {
    DialogEnv path("PATH", cancelled.string());
    const auto reply = run_file_dialog({gui::FileDialogRequest::Kind::Save, "x.docx"});
    EXPECT_FALSE(reply.failure);
    EXPECT_TRUE(reply.paths.empty());
  }
  fs::remove_all(fake);
  fs::remove_all(empty);
}

TEST(FileDialogs, ServiceAnswersOnItsChannel) {
  DialogEnv builtin("QUILTAVEL_FILE_DIALOG", "builtin");
  auto [requester, service] = new_file_dialog_service(nullptr);
  auto reply = requester({gui::FileDialogRequest::Kind::Open, "picture"});
  EXPECT_FALSE(reply->try_receive());
  native_file_dialog(service, gui::FrameIo{});
  const auto answer = reply->receive_for(std::chrono::seconds(10));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->failure, kBuiltinDialogReason);

  service.requests->close();
  auto dropped = requester({gui::FileDialogRequest::Kind::Open, "picture"});
  EXPECT_TRUE(dropped->closed());
}

}  // namespace
}  // namespace quiltavel::app::file_dialogs_test
