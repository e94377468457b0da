#include "app/production/frmAddProd.h"

#include "app/widgets/MathEdit.h"
#include "platform/ClientDataSet.h"
#include "platform/Field.h"
#include "platform/UserDialogs.h"
#include "production/dmDataProduction.h"
#include "shell/DataFields.h"
#include "shell/dmData.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TFormAddProd::TFormAddProd(TdtmData &aData, int aInstallationID, QWidget *aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      cbMonth(new QComboBox),
      cbYear(new QComboBox),
      edProd(new TMathEdit),
      bAnnuler(new QPushButton(QStringLiteral("Annuler"))),
      bEnregistrer(new QPushButton(QStringLiteral("Enregistrer"))),
      FData(aData),
      FInstallationID(aInstallationID),
      FActualYear(QDate::currentDate().year())
{
  setWindowTitle(QStringLiteral("Ajouter une production"));
  for (int month = 1; month <= 12; ++month)
    cbMonth->addItem(QLocale().monthName(month, QLocale::LongFormat));
  cbMonth->setMaxVisibleItems(12);
  cbMonth->setCurrentIndex(0);
  for (int year = FActualYear; year >= kFirstYear; --year)
    cbYear->addItem(QString::number(year));
  cbYear->setCurrentIndex(0);
  // Both decimal separators are read as such, so "420,5" is never 4205.
  edProd->SetEditType(TEditTypes::etFloat);
  edProd->SetValInt(0);
  edProd->setToolTip(QStringLiteral("Production du mois en kWh, arrondie au kWh entier"));

  auto *fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Production pour le mois de :")), 0, 0);
  fields->addWidget(cbMonth, 0, 1);
  fields->addWidget(cbYear, 0, 2);
  fields->addWidget(new QLabel(QStringLiteral("Nouvelle valeur :")), 1, 0);
  fields->addWidget(edProd, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bAnnuler);
  buttons->addWidget(bEnregistrer);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  bEnregistrer->setDefault(true);

  connect(cbMonth, &QComboBox::currentIndexChanged, this, &TFormAddProd::ShowProduction);
  connect(cbYear, &QComboBox::currentIndexChanged, this, &TFormAddProd::ShowProduction);
  connect(bAnnuler, &QPushButton::clicked, this, &QDialog::reject);
  connect(bEnregistrer, &QPushButton::clicked, this, &TFormAddProd::Save);
}

void TFormAddProd::Initialize()
{
  const QSignalBlocker month(cbMonth);
  const QSignalBlocker year(cbYear);
  cbYear->setCurrentIndex(0);
  cbMonth->setCurrentIndex(QDate::currentDate().month() - 1);
  ShowProduction();
}

int TFormAddProd::IDSource() const
{
  return (FActualYear - cbYear->currentIndex()) * 2 - 4004;
}

bool TFormAddProd::OnInstallation()
{
  TClientDataSet &installations = *FData.cdsData;
  return installations.Active() &&
         (installations.FieldByName(DataField::kID).AsInteger() == FInstallationID ||
          installations.Locate(DataField::kID, FInstallationID));
}

void TFormAddProd::ShowProduction()
{
  int production = 0;
  if (!OnInstallation() || !GetProduction(FData, IDSource(), cbMonth->currentIndex() + 1, production))
    production = 0;
  edProd->SetValInt(production);
}

void TFormAddProd::Save()
{
  const double typed = edProd->ValFloat();
  // Written so that a NaN is refused too.
  if (!(typed >= 0 && typed <= kMaxMonthProduction)) {
    UserDialogs().MessageDlg(QStringLiteral("La production d'un mois doit être comprise entre 0 et %1 kWh.")
                                 .arg(QLocale().toString(kMaxMonthProduction)),
                             TMsgDlgType::mtError, mbOK);
    edProd->setFocus();
    return;
  }
  if (!OnInstallation()) {
    UserDialogs().MessageDlg(QStringLiteral("L'installation n'existe plus : la production n'est pas enregistrée."),
                             TMsgDlgType::mtError, mbOK);
    reject();
    return;
  }
  try {
    SetProduction(FData, IDSource(), cbMonth->currentIndex() + 1, static_cast<int>(std::lround(typed)));
  } catch (const EDatabaseError &error) {
    UserDialogs().MessageDlg(error.Message(), TMsgDlgType::mtError, mbOK);
    return;
  }
  accept();
}
