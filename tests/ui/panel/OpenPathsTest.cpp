// The paths the program is started with, or that a later start hands over: files taken as a
// drop takes them, folders walked as Import Directory walks them, all in one step.
#include "ui/panel/ConvertPanelFixture.h"

namespace quillon {
namespace {

using test::ConvertPanelTest;

TEST_F(ConvertPanelTest, OpenPathsTakesFilesAsADropAndWalksFoldersInTheirOrder)
{
    for (const char* szName : {"tree/p10.pdf", "tree/sub/s.pdf", "tree/p2.PDF", "tree/skip.txt"}) {
        MakeFile(QString::fromLatin1(szName));
    }
    const QStringList arrFiles = {MakeFile("a.pdf"), MakeFile("notes.txt"), MakeFile("mypdf"),
                                  MakeFile("B.PDF")};
    m_pPanel->OpenPaths({arrFiles[0], arrFiles[1], m_dir.filePath("tree"), arrFiles[2], arrFiles[3]});
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "p2.PDF", "p10.pdf", "s.pdf", "mypdf", "B.PDF"}));
    EXPECT_EQ(Checks(), std::vector<int>(6, 1));
    EXPECT_TRUE(m_messages.Messages().empty());

    // The same files dropped on another panel: the same rows, without the folder's.
    CConvertPanel dropped(SUiServices{m_messages, m_shell, m_dialogs}, m_options, SRunEngine{m_lanes, {}});
    dropped.FileCommands().OnDropFiles(arrFiles);
    std::vector<std::string> arrOpened = m_pPanel->Files();
    std::erase_if(arrOpened,
                  [](const std::string& path) { return path.find("/tree/") != std::string::npos; });
    EXPECT_EQ(dropped.Files(), arrOpened);

    // Given again with a new file: one message for what is listed already.
    m_pPanel->OpenPaths({m_dir.filePath("tree"), MakeFile("new.pdf")});
    EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 7);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_TRUE(m_messages.Messages()[0].strText.startsWith("3 files have been imported already"))
        << m_messages.Messages()[0].strText.toStdString();
}

TEST_F(ConvertPanelTest, PathsGivenDuringARunJoinTheListWhenItEnds)
{
    AddFiles({"a.pdf", "b.pdf"});
    MakeFile("tree/t.pdf");
    const QString strLate = MakeFile("late.pdf");
    m_converter.CloseGate();
    QStringList arrDuringRun;
    DuringRun([&] {
        m_pPanel->OpenPaths({strLate, m_dir.filePath("tree")});
        arrDuringRun = RowNames();
        m_converter.OpenGate();
    });
    m_pPanel->OnStartConvert();
    EXPECT_EQ(arrDuringRun, (QStringList{"a.pdf", "b.pdf"}));
    EXPECT_EQ(RowNames(), (QStringList{"a.pdf", "b.pdf", "late.pdf", "t.pdf"}));
    EXPECT_EQ(m_converter.ConvertedFiles().size(), 2u);
}

} // namespace
} // namespace quillon
