#include "ui/panel/FolderImport.h"

#include "util/DisplayText.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <thread>
#include <utility>

namespace quillon {

namespace {

using namespace std::chrono_literals;

// A walk that ends sooner shows no dialog, only its rows.
constexpr auto kDialogDelay = 400ms;
constexpr auto kCountRefresh = 100ms;

// One walk on a thread of its own. The files it finds are the thread's until IsDone().
class CWalkThread {
public:
    // fnDone is called on the walk's thread once the walk has ended, stopped or not.
    CWalkThread(const std::string& folder, const FolderWalkFn& fnWalk, std::function<void()> fnDone)
        : m_thread([this, folder, fnWalk, fnDone = std::move(fnDone)] {
              fnWalk(
                  folder,
                  [this](const std::string& path) {
                      m_arrFiles.push_back(ReadNewFile(path));
                      m_nFound.store(m_arrFiles.size(), std::memory_order_relaxed);
                  },
                  m_bStop);
              m_bDone.store(!m_bStop, std::memory_order_release);
              fnDone();
          })
    {
    }
    ~CWalkThread()
    {
        m_bStop = true;
        m_thread.join();
    }
    CWalkThread(const CWalkThread&) = delete;
    CWalkThread& operator=(const CWalkThread&) = delete;

    // The walk has gone through the whole tree.
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }
    std::size_t FoundCount() const { return m_nFound.load(std::memory_order_relaxed); }
    // Only once IsDone().
    std::vector<SNewFile> TakeFiles() { return std::move(m_arrFiles); }

private:
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<std::size_t> m_nFound{0};
    std::vector<SNewFile> m_arrFiles;
    std::thread m_thread; // last, so that it starts once the rest is made
};

// Serves the GUI thread's events under a dialog that counts the files found, until the walk
// ends or the dialog is cancelled.
void WaitUnderDialog(QWidget& owner, QEventLoop& loop, const CWalkThread& walk)
{
    QProgressDialog dlg(&owner);
    dlg.setWindowTitle(QStringLiteral("Quillon"));
    dlg.setWindowModality(Qt::WindowModal);
    dlg.setAutoClose(false);
    dlg.setAutoReset(false);
    dlg.setRange(0, 0); // no end is known: a busy bar
    dlg.setLabelText(FoundFilesText(walk.FoundCount()));
    QObject::connect(&dlg, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // Escape rejects the dialog, which does not always tell canceled.
    QObject::connect(&dlg, &QDialog::rejected, &loop, &QEventLoop::quit);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &dlg,
                     [&dlg, &walk] { dlg.setLabelText(FoundFilesText(walk.FoundCount())); });
    refresh.start(kCountRefresh);
    dlg.show();
    loop.exec();
}

} // namespace

QString FoundFilesText(std::size_t nFound)
{
    return QString::fromStdString(nFound == 1 ? std::string("1 PDF file found")
                                              : GroupThousands(nFound) + " PDF files found");
}

std::optional<std::vector<SNewFile>> WalkFolderLive(QWidget& owner, const std::string& folder,
                                                    const FolderWalkFn& fnWalk)
{
    QEventLoop loop;
    // Destroyed, and so stopped and joined, before the loop its end is posted to. Posted by name, the
    // call is made and run inside Qt, whose own locking the race checker cannot see.
    CWalkThread walk(folder, fnWalk,
                     [&loop] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(kDialogDelay);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    delay.stop();
    if (!walk.IsDone()) {
        WaitUnderDialog(owner, loop, walk);
    }
    if (!walk.IsDone()) {
        return std::nullopt;
    }
    return walk.TakeFiles();
}

} // namespace quillon
