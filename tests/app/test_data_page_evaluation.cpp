// The data page's evaluation of the current module with the current inverter: the ratio
// text and diagram, the failure message, the refresh that follows the user's choices,
// and the inverter help.

#include "DataPageFixture.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

namespace {
const QString kFailure = QStringLiteral("Calcul impossible, certaines données doivent être incorrectes.");
const QString kRatio =
    QStringLiteral("Rapport de puissance DC du PV sur l'onduleur : 100% du nominal, 91% du max.");

// Takes the URLs the desktop is asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT

public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> urls;

public slots:
  void Open(const QUrl &aUrl) { urls.append(aUrl); }
};
}  // namespace

TEST_F(DataPageTest, EvaluationShowsTheDiagramAndTheRatio)
{
  StartOnDataPage({Module(QStringLiteral("Worked"), 250)}, {Onduleur(QStringLiteral("Unit"), 5, 5.5)});
  TEvaluationPanel &panel = Evaluation();
  EXPECT_EQ(panel.seNbString->minimum(), 1);
  EXPECT_EQ(panel.seNbString->maximum(), 20);
  EXPECT_EQ(panel.seNbModuleString->value(), 1);
  EXPECT_EQ(panel.bEvaluateModule->toolTip(), QStringLiteral("Vérifie si l'onduleur est adapté au module"));
  panel.seNbString->setValue(2);
  panel.seNbModuleString->setValue(10);
  panel.bEvaluateModule->click();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(panel.lRapportPuissance->text(), kRatio);
  EXPECT_EQ(panel.lModuleFit->text(), QStringLiteral("Modèle ajusté sur la fiche technique"));
  ASSERT_TRUE(panel.imOnduleur->isVisible());
  // Drawn at the image's own size: shown pixel for pixel.
  EXPECT_EQ(panel.imOnduleur->pixmap().size(), QSize(683, 136));
  EXPECT_EQ(panel.imOnduleur->size(), QSize(683, 136));
}

TEST_F(DataPageTest, EvaluationSaysWhenItCannotBeDoneAndNeedsAModuleChosen)
{
  StartOnDataPage({Module(QStringLiteral("M2 Unfit"), 250, 3000)}, {Onduleur(QStringLiteral("Unit"), 5, 5.5)});
  QCoreApplication::processEvents();
  ASSERT_TRUE(Evaluation().bEvaluateModule->isEnabled());
  Evaluation().bEvaluateModule->click();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Le module ne peut pas être modélisé : ")))
      << dialogs.messages[0].toStdString();
  EXPECT_FALSE(Evaluation().imOnduleur->isVisible());

  // Without a module there is nothing to choose: the button waits for one.
  dialogs.messages.clear();
  dialogs.QueueAnswer(TModalResult::mrYes);
  Page().gbModule->bDell->click();
  ASSERT_EQ(Modules().RecordCount(), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Evaluation().bEvaluateModule->isEnabled());
  EXPECT_FALSE(Evaluation().imOnduleur->isVisible());
  EXPECT_EQ(Evaluation().lRapportPuissance->text(),
            QStringLiteral("Sélectionnez un module et un onduleur dans les listes."));
}

TEST_F(DataPageTest, EvaluationFollowsTheUsersChoicesWithoutAsking)
{
  // The catalogues list by name: the first of each is current.
  StartOnDataPage({Module(QStringLiteral("M1 Worked"), 250), Module(QStringLiteral("M2 Unfit"), 250, 3000)},
                  {Onduleur(QStringLiteral("O1 Unit"), 5, 5.5), Onduleur(QStringLiteral("O2 Big"), 10, 11)});
  TEvaluationPanel &panel = Evaluation();
  QCoreApplication::processEvents();
  EXPECT_TRUE(panel.imOnduleur->isVisible());  // evaluated when the page showed
  panel.seNbString->setValue(2);
  panel.seNbModuleString->setValue(10);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel.lRapportPuissance->text(), kRatio);
  Page().gridOnduleur->selectRow(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel.lRapportPuissance->text(),
            QStringLiteral("Rapport de puissance DC du PV sur l'onduleur : 50% du nominal, 45% du max."));
  // A module that cannot be modelled: its reason in place, no message box while choosing;
  // the button says it.
  Page().gridModule->selectRow(1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(panel.imOnduleur->isVisible());
  const QString reason = panel.lModuleFit->text();
  EXPECT_TRUE(reason.startsWith(QStringLiteral("Le module ne peut pas être modélisé : "))) << reason.toStdString();
  EXPECT_EQ(panel.lRapportPuissance->text(), reason);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  panel.bEvaluateModule->click();
  EXPECT_EQ(dialogs.messages, QStringList{reason});
  dialogs.messages.clear();
  // Editing the current record counts as a choice too.
  Page().gridModule->selectRow(0);
  QCoreApplication::processEvents();
  Modules().Edit();
  Modules().FieldByName(ModuleField::kPuissance).SetAsFloat(500);
  Modules().Post();
  QCoreApplication::processEvents();
  EXPECT_EQ(panel.lRapportPuissance->text(),
            QStringLiteral("Rapport de puissance DC du PV sur l'onduleur : 100% du nominal, 91% du max."));
}

TEST_F(DataPageTest, HelpOpensTheInverterGuideBesideTheProgram)
{
  StartOnDataPage({}, {});
  UrlCatcher desktop;
  Evaluation().bHelp->click();
  EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(AppPath() + QStringLiteral("AideOnduleur.pdf"))});
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

#include "test_data_page_evaluation.moc"
