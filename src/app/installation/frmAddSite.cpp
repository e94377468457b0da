#include "app/installation/frmAddSite.h"

#include "app/widgets/CatalogueCombo.h"
#include "platform/QueltaError.h"
#include "platform/UserDialogs.h"
#include "shell/DataFields.h"
#include "shell/ModuleFields.h"
#include "shell/OnduleurFields.h"
#include "shell/dmData.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


TFormAddSite::TFormAddSite(TdtmData &aData, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      edSite(new QLineEdit(this)),
      edOrientation(new QLineEdit(this)),
      edInclinaison(new QLineEdit(this)),
      cbModule(new TCatalogueCombo(*aData.cdsModule, ModuleField::kModele, ModuleField::kID, this)),
      cbOnduleur(new TCatalogueCombo(*aData.cdsOnduleur, OnduleurField::kModele, OnduleurField::kID, this)),
      edNbModule(new QLineEdit(this)),
      edNbOnduleur(new QLineEdit(this)),
      edPrix(new QLineEdit(this)),
      edPuissanceFond(new QLineEdit(this)),
      cbPVGis(new QCheckBox(QStringLiteral("Lancer automatiquement l'estimation de production PVGis"), this)),
      bAnnuler(new QPushButton(QStringLiteral("Annuler"), this)),
      bOK(new QPushButton(QStringLiteral("OK"), this)),
      FData(aData)
{
  setWindowTitle(QStringLiteral("Nouveau site"));
  edOrientation->setToolTip(QStringLiteral("Sud = 0°; Est = -90°; Ouest = +90°"));
  edInclinaison->setToolTip(QStringLiteral("Inclinaison en °"));
  edPrix->setToolTip(QStringLiteral("Prix de base du kWh d'EDF TTC"));
  edSite->setMaxLength(30);
  cbModule->setToolTip(QStringLiteral("Tapez une partie du nom pour chercher dans le catalogue"));
  cbOnduleur->setToolTip(cbModule->toolTip());

  auto *fields = new QFormLayout;
  fields->addRow(QStringLiteral("Nom du site : "), edSite);
  fields->addRow(QStringLiteral("Orientation :"), edOrientation);
  fields->addRow(QStringLiteral("Inclinaison :"), edInclinaison);
  fields->addRow(QStringLiteral("Module :"), cbModule);
  fields->addRow(QStringLiteral("Onduleur :"), cbOnduleur);
  fields->addRow(QStringLiteral("Nb Module(s) :"), edNbModule);
  fields->addRow(QStringLiteral("Nb Onduleur(s) :"), edNbOnduleur);
  fields->addRow(QStringLiteral("Prix kWh (€) :"), edPrix);
  fields->addRow(QStringLiteral("Puissance du \"bruit de fond\" à effacer (W) :"), edPuissanceFond);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(bAnnuler);
  buttons->addStretch();
  buttons->addWidget(bOK);
  bOK->setDefault(true);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bAnnuler, &QPushButton::clicked, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(cbPVGis);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  const QList<QWidget *> tabOrder{cbModule, edNbModule, edOrientation, edInclinaison, bOK, bAnnuler,
                                  cbPVGis,  edSite,     cbOnduleur,    edPrix,        edNbOnduleur,
                                  edPuissanceFond};
  for (qsizetype each = 1; each < tabOrder.size(); ++each)
    setTabOrder(tabOrder[each - 1], tabOrder[each]);
}

std::vector<TFormAddSite::TBoundEdit> TFormAddSite::BoundEdits() const
{
  return {{edSite, DataField::kSite},           {edOrientation, DataField::kOrientation},
          {edInclinaison, DataField::kInclinaison}, {edNbModule, DataField::kNb_Module},
          {edNbOnduleur, DataField::kNb_Onduleur},  {edPrix, DataField::kPrix_kWh},
          {edPuissanceFond, DataField::kPuissance_Fond}};
}

void TFormAddSite::LoadFromRow()
{
  const TClientDataSet &row = *FData.cdsData;
  for (const TBoundEdit &bound : BoundEdits())
    bound.Edit->setText(row.FieldByName(bound.Field).AsString());
  // A null equipment would read as 0, which may be a catalogue record: the list stays empty.
  const auto chosen = [&row](const QString &aField) {
    const TField &id = row.FieldByName(aField);
    return id.IsNull() ? -1 : id.AsInteger();
  };
  cbModule->ChooseID(chosen(DataField::kID_Module));
  cbOnduleur->ChooseID(chosen(DataField::kID_Onduleur));
}

void TFormAddSite::StoreToRow()
{
  TClientDataSet &row = *FData.cdsData;
  for (const TBoundEdit &bound : BoundEdits()) {
    try {
      row.FieldByName(bound.Field).SetAsString(bound.Edit->text());
    } catch (const EQueltaError &) {
      bound.Edit->setFocus();
      bound.Edit->selectAll();
      throw;
    }
  }
  CheckAngle(*edOrientation, DataField::kOrientation, -180, 180, QStringLiteral("L'orientation"));
  CheckAngle(*edInclinaison, DataField::kInclinaison, 0, 90, QStringLiteral("L'inclinaison"));
  for (TCatalogueCombo *list : {cbModule, cbOnduleur}) {
    if (list->ChosenID() < 0) {
      list->setFocus();
      throw EQueltaError(list == cbModule ? QStringLiteral("Choisissez un module du catalogue.")
                                          : QStringLiteral("Choisissez un onduleur du catalogue."));
    }
  }
  row.FieldByName(DataField::kID_Module).SetAsInteger(cbModule->ChosenID());
  row.FieldByName(DataField::kID_Onduleur).SetAsInteger(cbOnduleur->ChosenID());
}

void TFormAddSite::CheckAngle(QLineEdit &aEdit, const QString &aField, int aLowest, int aHighest,
                              const QString &aName) const
{
  const double angle = FData.cdsData->FieldByName(aField).AsFloat();
  if (angle >= aLowest && angle <= aHighest)
    return;
  aEdit.setFocus();
  aEdit.selectAll();
  throw EQueltaError(QStringLiteral("%1 doit être comprise entre %2 et %3°.").arg(aName).arg(aLowest).arg(aHighest));
}

void TFormAddSite::accept()
{
  try {
    if (OnConfirm)
      OnConfirm();
  } catch (const EQueltaError &error) {
    UserDialogs().MessageDlg(error.Message(), TMsgDlgType::mtError, mbOK);
    return;
  }
  QDialog::accept();
}
