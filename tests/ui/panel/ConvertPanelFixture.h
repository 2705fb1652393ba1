// The conversion panel on the offscreen platform, with recorders in place of dialogs, message
// boxes, the shell and the PDF engine: the fixture the panel's tests share.
#pragma once

#include "res/resource.h"
#include "ui/panel/ConvertPanel.h"
#include "ui/support/GatedConverter.h"
#include "ui/support/RecordingDialogs.h"
#include "ui/support/RecordingMessageBox.h"
#include "ui/support/RecordingShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace quillon::test {

const int kLockedButtons[] = {ID_CONVERT_START, ID_EDIT_CLEAR_SELECTED, ID_FILE_IMPORT_DIRECTORY,
                              ID_FILE_OPEN_FILES, ID_EDIT_REMOVE_SELECTED};

class ConvertPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pPanel = std::make_unique<CConvertPanel>(SUiServices{m_messages, m_shell, m_dialogs}, m_options,
                                                   SRunEngine{m_lanes, [this](const std::string& path) {
                                                                  m_arrFactsAsked.push_back(path);
                                                                  return m_facts;
                                                              }});
        m_pPanel->resize(480, 400);
        m_pPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
    }

    // A file of nBytes bytes in the temporary folder; returns its full path.
    QString MakeFile(const QString& strName, qint64 nBytes = 10)
    {
        const QString strPath = m_dir.filePath(strName);
        QDir().mkpath(QFileInfo(strPath).path());
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(nBytes);
        return strPath;
    }

    // Adds the files as Open File does.
    void AddFiles(const QStringList& arrNames)
    {
        QStringList arrPaths;
        for (const QString& strName : arrNames) {
            arrPaths.push_back(MakeFile(strName));
        }
        m_dialogs.m_arrOpenFiles = arrPaths;
        m_pPanel->FileCommands().OnOpenFile();
    }

    // Highlights only nRow, whatever modifier keys an earlier simulated key left behind.
    void SelectOnly(int nRow)
    {
        CCheckListCtrl& list = m_pPanel->FileList();
        list.selectionModel()->select(list.model()->index(nRow, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QStringList RowNames() const
    {
        QStringList arrNames;
        for (int nRow = 0; nRow < m_pPanel->FileList().GetRowCount(); ++nRow) {
            arrNames.push_back(m_pPanel->FileList().CellText(nRow, 1));
        }
        return arrNames;
    }

    std::vector<int> Checks() const
    {
        std::vector<int> arrChecks;
        for (int nRow = 0; nRow < m_pPanel->FileList().GetRowCount(); ++nRow) {
            arrChecks.push_back(m_pPanel->FileList().GetRowCheck(nRow));
        }
        return arrChecks;
    }

    bool LockedButtonsEnabled(bool bEnabled) const
    {
        for (const int nCommand : kLockedButtons) {
            if (m_pPanel->Button(nCommand)->isEnabled() != bEnabled) {
                return false;
            }
        }
        return true;
    }

    // Runs fn inside the run's own event loop, once the worker holds its first file.
    void DuringRun(std::function<void()> fn)
    {
        QTimer::singleShot(0, m_pPanel.get(), [this, fn = std::move(fn)] {
            m_converter.WaitUntilHeld();
            fn();
        });
    }

    QTemporaryDir m_dir;
    CRecordingMessageBox m_messages;
    CRecordingShell m_shell;
    CRecordingDialogs m_dialogs;
    CGatedConverter m_converter;
    CConverterLanes m_lanes{m_converter};
    ConversionOptions m_options;
    SDocumentFacts m_facts; // what every document reads as
    std::vector<std::string> m_arrFactsAsked;
    std::unique_ptr<CConvertPanel> m_pPanel;
};

} // namespace quillon::test
