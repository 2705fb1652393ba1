// Import Directory off the GUI thread: the window stays live during the walk and counts the
// files found, Cancel stops the walk and adds nothing, the rows come in one step in the walk's
// order, and quitting the program during an import ends it.
#include "ui/panel/ConvertPanelFixture.h"

#include "platform/FolderWalk.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillon {
namespace {

using namespace std::chrono_literals;

// The real walk, held at its end until released or stopped, as a slow tree would hold it.
class CHeldWalk {
public:
    FolderWalkFn Fn()
    {
        return [this](const std::string& folder, const std::function<void(const std::string&)>& onCandidate,
                      const std::atomic<bool>& bStop) {
            m_idThread = std::this_thread::get_id();
            WalkPdfFiles(folder, onCandidate, bStop);
            std::unique_lock lock(m_mutex);
            m_bHeld = true;
            // A window frozen during the walk could never release it: a failure, not a hang.
            const auto tGiveUp = std::chrono::steady_clock::now() + 10s;
            while (!m_bReleased && !bStop && std::chrono::steady_clock::now() < tGiveUp) {
                m_changed.wait_for(lock, 5ms);
            }
            m_bSawStop = bStop.load();
        };
    }
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }
    bool IsHeld() const
    {
        const std::lock_guard lock(m_mutex);
        return m_bHeld;
    }
    bool SawStop() const { return m_bSawStop; }
    std::thread::id Thread() const { return m_idThread; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bReleased = false;
    std::atomic<bool> m_bSawStop{false};
    std::thread::id m_idThread;
};

class FolderImportTest : public test::ConvertPanelTest {
protected:
    void SetUp() override
    {
        ConvertPanelTest::SetUp();
        NewWalk();
        for (const char* szName : {"tree/sub/s1.pdf", "tree/p10.pdf", "tree/p2.pdf", "tree/sub/s2.pdf",
                                   "tree/p1.pdf", "tree/notes.txt"}) {
            MakeFile(QString::fromLatin1(szName));
        }
    }

    std::vector<std::string> ExpectedPaths() const
    {
        std::vector<std::string> arrPaths;
        for (const char* szName :
             {"tree/p1.pdf", "tree/p2.pdf", "tree/p10.pdf", "tree/sub/s1.pdf", "tree/sub/s2.pdf"}) {
            arrPaths.push_back(m_dir.filePath(QString::fromLatin1(szName)).toStdString());
        }
        return arrPaths;
    }

    std::string Tree() const { return m_dir.filePath("tree").toStdString(); }

    QProgressDialog* Dialog() const { return m_pPanel->findChild<QProgressDialog*>(); }

    // Runs fn on the GUI thread once the walk is held and its dialog shows; fails the test, and
    // lets the walk go, when that takes too long.
    void WhenHeldUnderDialog(std::function<void()> fn)
    {
        auto pPoll = new QTimer(m_pPanel.get());
        const auto tStart = std::chrono::steady_clock::now();
        QObject::connect(pPoll, &QTimer::timeout, [this, pPoll, tStart, fn = std::move(fn)] {
            const bool bReady = m_pWalk->IsHeld() && Dialog() != nullptr && Dialog()->isVisible();
            if (bReady || std::chrono::steady_clock::now() - tStart > 10s) {
                pPoll->deleteLater();
                pPoll->stop();
                EXPECT_TRUE(bReady) << "no dialog over a held walk";
                bReady ? fn() : m_pWalk->Release();
            }
        });
        pPoll->start(10);
    }

    // A walk held anew, for the next import.
    void NewWalk()
    {
        m_pWalk = std::make_unique<CHeldWalk>();
        m_pPanel->FileCommands().SetFolderWalk(m_pWalk->Fn());
    }

    std::unique_ptr<CHeldWalk> m_pWalk;
};

TEST_F(FolderImportTest, TheWindowStaysLiveAndCountsWhileTheWalkRunsThenTheRowsComeInOneStep)
{
    CCheckListCtrl& list = m_pPanel->FileList();
    AddFiles({"tree/p2.pdf"}); // listed already: reported, not added again
    QSignalSpy spyInserted(list.model(), &QAbstractItemModel::rowsInserted);
    int nTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&nTicks] { ++nTicks; });
    ticker.start(5);
    struct {
        int nTicks = 0;
        int nRows = 0;
        QString strCount;
        bool bModal = false;
    } seen;
    WhenHeldUnderDialog([&] {
        seen.nTicks = nTicks;
        seen.nRows = list.GetRowCount();
        QTRY_COMPARE_WITH_TIMEOUT(Dialog()->labelText(), QStringLiteral("5 PDF files found"), 2000);
        seen.strCount = Dialog()->labelText();
        seen.bModal = Dialog()->isModal() || Dialog()->windowModality() != Qt::NonModal;
        m_pWalk->Release();
    });
    m_pPanel->FileCommands().ImportFolder(Tree());

    EXPECT_GT(seen.nTicks, 10) << "the GUI thread served its timer during the walk";
    EXPECT_EQ(seen.nRows, 1) << "no row before the walk's end";
    EXPECT_EQ(seen.strCount, "5 PDF files found");
    EXPECT_TRUE(seen.bModal);
    EXPECT_NE(m_pWalk->Thread(), std::this_thread::get_id());
    EXPECT_EQ(Dialog(), nullptr) << "the dialog goes with the walk";

    std::vector<std::string> arrExpected = ExpectedPaths();
    arrExpected.erase(arrExpected.begin() + 1);
    arrExpected.insert(arrExpected.begin(), m_dir.filePath("tree/p2.pdf").toStdString());
    EXPECT_EQ(m_pPanel->Files(), arrExpected);
    EXPECT_EQ(RowNames(), (QStringList{"p2.pdf", "p1.pdf", "p10.pdf", "s1.pdf", "s2.pdf"}));
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1, 1, 1}));
    ASSERT_EQ(spyInserted.count(), 1);
    EXPECT_EQ(spyInserted[0][1].toInt(), 1);
    EXPECT_EQ(spyInserted[0][2].toInt(), 4);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].strText,
              "File: " + m_dir.filePath("tree/p2.pdf") + " have been imported!");
}

TEST_F(FolderImportTest, CancelStopsTheWalkAndAddsNothing)
{
    for (const auto& fnCancel : std::vector<std::function<void()>>{
             [this] { QTest::mouseClick(Dialog()->findChild<QPushButton*>(), Qt::LeftButton); },
             [this] { QTest::keyClick(Dialog(), Qt::Key_Escape); },
         }) {
        NewWalk();
        WhenHeldUnderDialog(fnCancel);
        m_pPanel->FileCommands().ImportFolder(Tree());
        EXPECT_TRUE(m_pWalk->SawStop());
        EXPECT_EQ(m_pPanel->FileList().GetRowCount(), 0);
        EXPECT_TRUE(m_pPanel->Files().empty());
        EXPECT_TRUE(m_messages.Messages().empty());
    }
}

// Closing the main window quits the program, which ends the event loops the import waits in.
TEST_F(FolderImportTest, QuittingDuringAnImportStopsTheWalk)
{
    bool bReturned = false;
    QTimer::singleShot(0, m_pPanel.get(), [&] {
        WhenHeldUnderDialog([] { QCoreApplication::quit(); });
        m_pPanel->FileCommands().ImportFolder(Tree());
        bReturned = true;
    });
    QCoreApplication::exec();
    EXPECT_TRUE(bReturned);
    EXPECT_TRUE(m_pWalk->SawStop());
    EXPECT_TRUE(m_pPanel->Files().empty());
}

TEST_F(FolderImportTest, AShortWalkShowsNoDialog)
{
    m_pWalk->Release();
    QTimer watch;
    bool bDialogSeen = false;
    QObject::connect(&watch, &QTimer::timeout, [&] { bDialogSeen = bDialogSeen || Dialog() != nullptr; });
    watch.start(1);
    m_pPanel->FileCommands().ImportFolder(Tree());
    EXPECT_FALSE(bDialogSeen);
    EXPECT_EQ(m_pPanel->Files(), ExpectedPaths());
}

} // namespace
} // namespace quillon
