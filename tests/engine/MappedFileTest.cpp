// The memory map that documents are read from, and the files it leaves to be read otherwise.
#include "engine/pdf/MappedFile.h"
#include "engine/protocol/JobFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/stat.h>

namespace quillon::test {
namespace {

using namespace std::string_literals;

struct SMapCase {
    const char* name;
    // Makes the file in the folder and returns its path.
    std::function<std::string(const CTempDir&)> make;
    std::size_t nMaxBytes;
    bool bMapped;
};

const std::string kBytes = "%PDF-1.4\n\0\xff bytes of any value\n%%EOF\n"s;

const SMapCase kCases[] = {
    {"a regular file", [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), kBytes); }, 1024, true},
    {"a file of exactly the largest size",
     [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), kBytes); }, kBytes.size(), true},
    {"a file one byte too large", [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), kBytes); },
     kBytes.size() - 1, false},
    {"an empty file", [](const CTempDir& d) { return WriteWholeFile(d.File("x.pdf"), ""); }, 1024, false},
    {"a missing file", [](const CTempDir& d) { return d.File("missing.pdf"); }, 1024, false},
    {"a folder",
     [](const CTempDir& d) {
         std::filesystem::create_directory(d.File("x.pdf"));
         return d.File("x.pdf");
     },
     1024, false},
    // Nobody writes to the pipe: opening it must not wait for a writer.
    {"a named pipe",
     [](const CTempDir& d) {
         mkfifo(d.File("x.pdf").c_str(), 0600);
         return d.File("x.pdf");
     },
     1024, false},
};

TEST(MappedFile, MapsRegularFilesUpToTheLargestSizeAndNothingElse)
{
    for (const SMapCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CTempDir dir;
        // Opened as the program opens a document for its helper.
        const CUniqueFd fd = OpenForReading(c.make(dir));
        const CMappedFile file(fd.Get(), c.nMaxBytes);
        ASSERT_EQ(file.IsMapped(), c.bMapped);
        if (c.bMapped) {
            EXPECT_EQ(std::string_view(file.Data(), file.Size()), kBytes);
        } else {
            EXPECT_EQ(file.Data(), nullptr);
            EXPECT_EQ(file.Size(), 0u);
        }
    }
}

} // namespace
} // namespace quillon::test
