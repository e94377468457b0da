#pragma once
// The program's window over a fresh folder: empty tables in its "Data", catalogue rows
// and installations added before it starts, a settings file beside it, and the scripted
// dialogs answering its questions.

#include "app/installation/frmAddSite.h"
#include "app/program/Program.h"
#include "app/program/frmMain.h"
#include "app/program/frmOpenBase.h"
#include "shell/DataModuleFixture.h"
#include "shell/ShippedTables.h"
#include "shell/dmData.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "web/HTTPSContext.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TProgramUnderTest {
public:
  using TValues = TTempDatabase::TValues;

  TProgramUnderTest()
  {
    TFormOpenBase::SetPausesSkipped(true);
    MakeEmptyTables(DataFolder());
    // The tables were written by this version: no rebuild unless a test asks for one.
    Store(QStringLiteral("FormMain/Version"), ProgramFileVersion());
  }

  ~TProgramUnderTest()
  {
    if (window)
      window->close();
  }

  QString AppPath() const { return dir.path() + QLatin1Char('/'); }
  QString DataFolder() const { return dir.file(QStringLiteral("Data")); }
  QString IniFile() const { return dir.file(QStringLiteral("QUELTA_Prod.ini")); }
  std::unique_ptr<QSettings> SettingsFile() const
  {
    return std::make_unique<QSettings>(IniFile(), QSettings::IniFormat);
  }
  // Writes a value into the settings file at once.
  void Store(const QString &aKey, const QVariant &aValue) const
  {
    QSettings file(IniFile(), QSettings::IniFormat);
    file.setValue(aKey, aValue);
  }

  static int AddRow(TClientDataSet &aTable, const TValues &aValues) { return TTempDatabase::AddRow(aTable, aValues); }

  // Changes the tables before the window starts, through a data module of its own.
  void Populate(const std::function<void(TdtmData &)> &aChange)
  {
    TdtmData before;
    before.SetApplicationPath(AppPath());
    before.OnVersion = [] { return ProgramFileVersion(); };
    before.Open();
    aChange(before);
    before.Close();
  }

  // Starts the program as its entry does, and lets the first show run. Without a
  // context, web requests go nowhere.
  void Start(std::optional<THTTPSContext> aContext = std::nullopt)
  {
    program.reset();
    program = std::make_unique<TProgram>(
        AppPath(), aContext ? *aContext : MakeHTTPSContext(dir.file(QStringLiteral("temp/")), TServiceSettings{}));
    data = &program->Data();
    window = &program->Window();
    addSite = &program->AddSite();
    window->show();
    QCoreApplication::processEvents();
  }

  // Runs aStep once the installation dialog's own event loop runs.
  void WhenDialogShows(std::function<void(TFormAddSite &)> aStep)
  {
    QTimer::singleShot(0, addSite, [this, step = std::move(aStep)] {
      step(*addSite);
      if (addSite->isVisible()) {
        ADD_FAILURE() << "the installation dialog is still open: " << dialogs.messages.join('|').toStdString();
        addSite->reject();
      }
    });
  }

  TClientDataSet &Installations() const { return *data->cdsData; }
  int CurrentID() const { return Installations().FieldByName(QStringLiteral("ID")).AsInteger(); }

  TempDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<TProgram> program;
  TdtmData *data = nullptr;
  QPointer<TFormMain> window;
  QPointer<TFormAddSite> addSite;
};

class MainWindowTest : public ::testing::Test, public TProgramUnderTest {};
