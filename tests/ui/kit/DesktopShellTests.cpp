/*
 * Checks CDesktopShell without launching anything: SetUp registers a catcher object as the
 * QDesktopServices handler for six schemes, so each URL the shell opens arrives in Catch, and
 * TearDown removes the handlers. Open and ShowFolder must hand over local-file URLs that give back
 * the exact path. OpenUrl must pass only http, https and mailto links unchanged and refuse the
 * rest. When the handler cannot be invoked, every call must report failure.
 */
#include "ui/kit/DesktopShell.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Takes the place of the desktop's programs for every scheme the tests use, so no
// test ever launches anything.
class CUrlCatcher : public QObject {
    Q_OBJECT

public:
    // The URLs in the order they arrived. Tests clear the list themselves when they check one call
    // at a time.
    QList<QUrl> m_arrUrls;

public slots:
    // QDesktopServices calls this slot by its name, so the class needs Q_OBJECT and the moc
    // include at the end of the file.
    void Catch(const QUrl& url) { m_arrUrls.append(url); }
};

const char* const kSchemes[] = {"file", "http", "https", "mailto", "ftp", "javascript"};

class DesktopShell : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* szScheme : kSchemes) {
            QDesktopServices::setUrlHandler(szScheme, &m_catcher, "Catch");
        }
    }
    void TearDown() override
    {
        for (const char* szScheme : kSchemes) {
            // The handlers are process-wide, so they are removed to keep one test's catcher from
            // receiving another test's URLs.
            QDesktopServices::unsetUrlHandler(szScheme);
        }
    }

    CUrlCatcher m_catcher;
    CDesktopShell m_shell;
};

TEST_F(DesktopShell, OpenAndExploreHandLocalPathsToTheDesktop)
{
    // Characters that a URL would misread must survive the trip.
    const QString strFile = "/tmp/My Docs/report #1 100%.txt";
    const QString strFolder = "/tmp/out put/";
    EXPECT_TRUE(m_shell.Open(strFile));
    EXPECT_TRUE(m_shell.ShowFolder(strFolder));

    ASSERT_EQ(m_catcher.m_arrUrls.size(), 2);
    EXPECT_TRUE(m_catcher.m_arrUrls[0].isLocalFile());
    EXPECT_EQ(m_catcher.m_arrUrls[0].toLocalFile(), strFile);
    EXPECT_TRUE(m_catcher.m_arrUrls[1].isLocalFile());
    EXPECT_EQ(m_catcher.m_arrUrls[1].toLocalFile(), strFolder);
}

TEST_F(DesktopShell, OpenUrlPassesWebAndMailLinksOnly)
{
    struct SRow {
        const char* szUrl;
        bool bOpened;
    };
    const SRow arrRows[] = {
        {"https://example.com/quillon?page=2", true},
        {"http://example.com/download", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.com/a.pdf", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const SRow& row : arrRows) {
        m_catcher.m_arrUrls.clear();
        EXPECT_EQ(m_shell.OpenUrl(row.szUrl), row.bOpened) << row.szUrl;
        if (row.bOpened) {
            ASSERT_EQ(m_catcher.m_arrUrls.size(), 1) << row.szUrl;
            // The passed link must reach the desktop unchanged, query and mailto address included.
            EXPECT_EQ(m_catcher.m_arrUrls[0].toString(), row.szUrl);
        } else {
            EXPECT_TRUE(m_catcher.m_arrUrls.isEmpty()) << row.szUrl;
        }
    }
}

TEST_F(DesktopShell, ADesktopThatCannotOpenIsReportedAsFailure)
{
    // A handler without the named slot: the desktop's attempt fails.
    for (const char* szScheme : kSchemes) {
        QDesktopServices::setUrlHandler(szScheme, &m_catcher, "NoSuchSlot");
    }
    EXPECT_FALSE(m_shell.Open("/tmp/manual.html"));
    EXPECT_FALSE(m_shell.ShowFolder("/tmp/"));
    EXPECT_FALSE(m_shell.OpenUrl("https://example.com/"));
    EXPECT_FALSE(m_shell.OpenUrl("mailto:support@example.com"));
    // No URL reached Catch, because the named slot does not exist.
    EXPECT_TRUE(m_catcher.m_arrUrls.isEmpty());
}

} // namespace
} // namespace quillon

#include "DesktopShellTests.moc"
