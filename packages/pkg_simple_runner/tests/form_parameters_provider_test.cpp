/*
 * Checks FormParametersProvider through two small subclasses: FolderForm adds a folder field, and
 * PlainForm adds nothing. setFile with an output path reads the ".gui" side file that has the same
 * stem in the same folder, and applies it through applyGuiJson. doWriteToGuiJson writes toJson
 * there, turning the current user's name, wherever it stands between slashes, into "<username>";
 * reading turns it back into the reading user's name. Notifications counts listener calls, and
 * asUser runs work on a fresh thread with USER set, because the name is read once per thread.
 */
#include "pkg_simple_runner/providers/form_parameters_provider.h"

#include "ks_platform/exception.h"
#include "ks_platform/format_exception.h"
#include "ks_platform/microtasks.h"

#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace ks;
using ks::testing::ScopedEnv;
using ks::testing::TempDir;
namespace fs = std::filesystem;

namespace
{

// A form with one field of its own: a folder, which the side file keeps.
class FolderForm : public FormParametersProvider
{
public:
    // Always valid, so only the side-file behaviour is under test.
    bool doValidate(QWidget*) override { return true; }

    std::string folder;

    // The base JSON holds "file". ordered_json keeps insertion order, so "folder" is written after
    // it, as the expected text requires.
    nlohmann::ordered_json toJson() const override
    {
        auto json = FormParametersProvider::toJson();
        json["folder"] = folder;
        return json;
    }

protected:
    // A side file without "folder" leaves the field empty.
    void applyGuiJson(const nlohmann::ordered_json& object) override { folder = object.value("folder", ""); }
};

class PlainForm : public FormParametersProvider
{
public:
    bool doValidate(QWidget*) override { return true; }
};

std::string readAll(const fs::path& path)
{
    // Read in binary, so contents are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, before anyone reads
    // the file.
    std::ofstream(path, std::ios::binary) << text;
}

// Counts the notifications a model delivers.
struct Notifications
{
    explicit Notifications(KSChangeNotifier& model)
    {
        model.addListener(&context, [this] { ++count; });
    }
    int delivered()
    {
        // Notifications arrive as microtasks, so they are drained first; otherwise the count would
        // lag behind.
        Microtasks::drain();
        return count;
    }
    QObject context;
    int count = 0;
};

// The user name is read once per thread: each user's view of the side file runs on a thread of
// its own.
void asUser(const std::string& name, const std::function<void()>& work)
{
    ScopedEnv user("USER", name);
    // USERNAME is unset so that the name can come only from USER.
    ScopedEnv fallback("USERNAME", std::nullopt);
    std::exception_ptr failure;
    // An exception escaping a std::thread ends the process, so it is caught there and rethrown on
    // the caller's thread, where EXPECT_THROW can see it.
    std::thread([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

TEST(FormParametersProvider, TheSideFileKeepsTheUserNameAsAPlaceholder)
{
    TempDir dir;
    // The "out" folder does not exist yet: writing the side file creates it.
    const fs::path output = dir.path() / "out" / "report_2025.log";
    asUser("staff", [&] {
        FolderForm form;
        form.setFile(output);
        form.folder = "/Users/staff/Downloads/x";
        form.doWriteToGuiJson();
    });
    const fs::path side = dir.path() / "out" / "report_2025.gui";
    // Two-space indent, "file" first, and the user's folder written as "<username>".
    const std::string expected
        = "{\n  \"file\": \"" + output.string() + "\",\n  \"folder\": \"/Users/<username>/Downloads/x\"\n}";
    EXPECT_EQ(readAll(side), expected);

    std::string readBack;
    // A new form reads the side file as soon as setFile is called.
    asUser("staff", [&] {
        FolderForm form;
        form.setFile(output);
        readBack = form.folder;
    });
    EXPECT_EQ(readBack, "/Users/staff/Downloads/x");
    // Another user gets the placeholder back as their own name: "/Users/other/Downloads/x".
    asUser("other", [&] {
        FolderForm form;
        form.setFile(output);
        readBack = form.folder;
    });
    EXPECT_EQ(readBack, "/Users/other/Downloads/x");
}

TEST(FormParametersProvider, ReplacesTheUserNameOnlyBetweenSlashes)
{
    TempDir dir;
    asUser("staff", [&] {
        FolderForm form;
        form.setFile(dir.path() / "a.log");
        // Only whole segments with a slash on each side change: the first two "staff" do, while
        // "staffing", "mystaff" and the final "staff", which has no slash after it, stay.
        form.folder = "/staff/staff/staffing/mystaff/staff";
        form.doWriteToGuiJson();
    });
    EXPECT_NE(readAll(dir.path() / "a.gui").find("\"/<username>/<username>/staffing/mystaff/staff\""),
              std::string::npos);
}

TEST(FormParametersProvider, WritesNoSideFileForAFormWithoutFieldsOfItsOwnOrWithoutAFile)
{
    TempDir dir;
    PlainForm plain;
    plain.setFile(dir.path() / "a.log");
    // No fields of its own, so no side file.
    plain.doWriteToGuiJson();
    FolderForm withoutFile;
    withoutFile.folder = "x";
    // No output file, so there is nowhere to write a side file.
    withoutFile.doWriteToGuiJson();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // toJson still carries "file", which is null when no file is set.
    EXPECT_EQ(plain.toJson().dump(), "{\"file\":\"" + (dir.path() / "a.log").string() + "\"}");
    EXPECT_EQ(withoutFile.toJson().dump(), "{\"file\":null,\"folder\":\"x\"}");
}

TEST(FormParametersProvider, AFailedWriteIsRaisedAndLeavesNothingBehind)
{
    TempDir dir;
    FolderForm form;
    form.folder = "x";

    // The side file's name is taken by a folder.
    fs::create_directory(dir.path() / "a.gui");
    form.setFile(dir.path() / "a.log");
    EXPECT_THROW(form.doWriteToGuiJson(), Exception);
    // Only the blocking folder remains: the failed write left no other file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // The side file's folder cannot be made: a file stands in its place.
    writeAll(dir.path() / "blocked", "");
    // Here the parent "blocked" is a regular file.
    form.setFile(dir.path() / "blocked" / "b.log");
    EXPECT_THROW(form.doWriteToGuiJson(), Exception);
}

TEST(FormParametersProvider, SetFileNotifiesOnlyForANewFileAndFailsOnAMalformedSideFile)
{
    TempDir dir;
    FolderForm form;
    Notifications notifications(form);
    form.setFile(dir.path() / "a.log");
    // The first setFile notifies once. The same path again neither notifies nor reads.
    EXPECT_EQ(notifications.delivered(), 1);
    form.setFile(dir.path() / "a.log");
    EXPECT_EQ(notifications.delivered(), 1);

    // A truncated object, an array and an empty file each count as malformed.
    for (const char* malformed : {"{\"folder\": ", "[1, 2]", ""}) {
        writeAll(dir.path() / "b.gui", malformed);
        // Clearing the file makes the next setFile a real change, so it reads the side file. Its
        // notification is drained and the count zeroed.
        form.setFile(std::nullopt);
        notifications.delivered();
        notifications.count = 0;
        EXPECT_THROW(form.setFile(dir.path() / "b.log"), FormatException) << malformed;
        // The file stays set even though reading its side file threw, and no notification goes
        // out.
        EXPECT_EQ(form.file(), dir.path() / "b.log") << malformed;
        EXPECT_EQ(notifications.delivered(), 0) << malformed;
        // The same file again reads nothing, so the malformed side file goes unnoticed.
        EXPECT_NO_THROW(form.setFile(dir.path() / "b.log")) << malformed;
    }
}

TEST(FormParametersProvider, ClearMakesANewUuidAndForgetsTheFileWithoutDeletingIt)
{
    TempDir dir;
    const fs::path output = dir.path() / "a.log";
    writeAll(output, "kept");
    PlainForm form;
    Notifications notifications(form);
    const std::string first = form.uuid();
    // With no file set, clear changes the uuid but notifies no one.
    form.clear();
    EXPECT_NE(form.uuid(), first);
    EXPECT_EQ(notifications.delivered(), 0);

    form.setFile(output);
    notifications.delivered();
    form.clear();
    EXPECT_FALSE(form.file().has_value());
    // One notification came from setFile and one from clear.
    EXPECT_EQ(notifications.delivered(), 2);
    // clear forgets the path but leaves the file's contents untouched.
    EXPECT_EQ(readAll(output), "kept");
}
