// A fit succeeds only when its model gives the datasheet back: the named modules whose
// standard fit missed, the bounded fit that replaces such a model, the shunt-resistance
// raise rules, the modules that cannot be modelled and the callers that say so, and the
// whole shipped catalogue.

#include "CatalogueTables.h"
#include "WorkedExamples.h"
#include "equipment/FloatChecks.h"
#include "shell/ShippedTables.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// What a module gives back at 1000 W/m² and 25 °C through the evaluations every caller uses.
struct TStc {
  double isc, uoc, umpp, impp, pmpp;
};

TStc GivenBack(const TModule &aModule)
{
  TStc s{};
  s.isc = aModule.GetIsc(1000, 25);
  s.uoc = aModule.GetUoc(1000, 25);
  aModule.GetmppPoint(1000, 25, s.umpp, s.impp, s.pmpp);
  return s;
}

// The largest relative difference to the datasheet's values.
double LargestGap(const TModule &aModule)
{
  const TStc s = GivenBack(aModule);
  const TModuleData &d = aModule.Data();
  double gap = 0;
  for (const auto &[model, sheet] : {std::pair{s.isc, d.I_CC}, std::pair{s.uoc, d.U_CO},
                                     std::pair{s.umpp, d.U_MPP}, std::pair{s.impp, d.I_MPP},
                                     std::pair{s.pmpp, d.U_MPP * d.I_MPP}})
    gap = std::max(gap, std::fabs(model / sheet - 1));
  return gap;
}

std::unique_ptr<TClientDataSet> FixtureModules()
{
  auto table = MakeModuleTable();
  LoadCsvRows(QDir(QStringLiteral(QUELTA_TEST_FIXTURES)).filePath(QStringLiteral("equipment/fit_cases_modules.csv")),
              *table);
  return table;
}

bool FitCatalogueModule(TClientDataSet &aTable, const QString &aModele, TModule &aModule)
{
  if (!aTable.Locate(ModuleField::kModele, aModele))
    throw std::logic_error("fixture module missing");
  return aModule.LoadFromDB(aTable, true);
}

std::string Text(const QString &aText)
{
  return aText.toStdString();
}

}  // namespace

TEST(ModuleFitCheck, WorkedModuleKeepsTheDatasheetMethodsModel)
{
  TModule module(true);
  ASSERT_TRUE(module.Initialize(WorkedModuleData()));
  EXPECT_EQ(module.FitState(), TFitState::Fitted);
  EXPECT_TRUE(module.FitMessage().isEmpty());
  EXPECT_TRUE(module.DatasheetFitMiss().isEmpty());
  EXPECT_DOUBLE_EQ(module.RShunt(), 300);
  EXPECT_LT(LargestGap(module), 1e-6);
}

// The modules of the report whose standard fit ended with a negative series resistance:
// each is now fitted by the bounded method, with physical parameters, and gives its
// datasheet back; the reason the standard model was dropped names the value it missed.
TEST(ModuleFitCheck, NamedModulesAreFittedByTheBoundedMethod)
{
  struct Case {
    const char *modele;
    const char *missed;  // why the standard model was dropped
  };
  const Case cases[] = {
    {"QJP205-60", "la tension de circuit ouvert du modèle vaut"},
    {"ASP-S1-80", "le courant de court-circuit du modèle vaut"},
    // Its STC values came back, but with Rs < 0 its cold open-circuit voltage did not.
    {"60M-310", "la résistance série du modèle est négative"},
  };
  auto table = FixtureModules();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.modele);
    TModule module(true);
    ASSERT_TRUE(FitCatalogueModule(*table, QString::fromUtf8(c.modele), module)) << Text(module.FitMessage());
    EXPECT_EQ(module.FitState(), TFitState::FittedBounded);
    EXPECT_TRUE(module.DatasheetFitMiss().startsWith(QString::fromUtf8(c.missed))) << Text(module.DatasheetFitMiss());
    EXPECT_GE(module.RSerie_Ref, 0);
    EXPECT_LE(module.RSerie_Ref, module.Uoc_Ref() / module.Isc_Ref());
    EXPECT_GT(module.RShunt(), 0);
    EXPECT_GT(module.GAMMA / module.NbCell(), 0.5);
    EXPECT_LT(module.GAMMA / module.NbCell(), 3);
    EXPECT_LT(LargestGap(module), 0.01);
  }
}

// 60M-310 (39.6 V, −0.272 %/K) with the 480 V inverter: 12 modules at −10 °C give
// 12 × 39.6 × (1 + 0.00272 × 35) ≈ 520 V by the datasheet's arithmetic, beyond 480 V;
// 11 modules stay below it.
TEST(ModuleFitCheck, ColdOpenCircuitVoltageFollowsTheDatasheet)
{
  auto modules = FixtureModules();
  auto inverters = MakeOnduleurTable();
  LoadCsvRows(QDir(QStringLiteral(QUELTA_TEST_FIXTURES)).filePath(QStringLiteral("equipment/fit_cases_inverters.csv")),
              *inverters);
  TOnduleur onduleur;
  ASSERT_TRUE(onduleur.LoadFromDB(*inverters));
  ASSERT_TRUE(FitCatalogueModule(*modules, QStringLiteral("60M-310"), onduleur.Module()));
  const double perModule = 39.6 * (1 + -0.272 / 100 * (-10 - 25));
  const double twelve = onduleur.Module().GetUoc({12}, 1000, onduleur.Temperature().Min);
  EXPECT_NEAR(twelve / (12 * perModule), 1, 0.02) << twelve;
  EXPECT_GT(twelve, onduleur.Onduleur().UMax);
  EXPECT_LT(onduleur.Module().GetUoc({11}, 1000, onduleur.Temperature().Min), onduleur.Onduleur().UMax);
}

// A fill factor no single-diode curve with physical parameters reaches (MPP at 97 % of
// both Uoc and Isc): the fit fails and says which value is off and by how much; the
// sizing search finds nothing and says why, the diagram shows the reason.
TEST(ModuleFitCheck, ModuleThatCannotBeModelledIsRefusedWithItsReason)
{
  TModuleData d = WorkedModuleData();
  d.U_MPP = 0.97 * d.U_CO;
  d.I_MPP = 0.97 * d.I_CC;
  d.Puissance = d.U_MPP * d.I_MPP;
  TOnduleur onduleur;
  onduleur.SetOnduleur(WorkedOnduleurData());
  EXPECT_FALSE(onduleur.Module().Initialize(d));
  const TModule &module = onduleur.Module();
  EXPECT_EQ(module.FitState(), TFitState::Failed);
  EXPECT_TRUE(module.FitMessage().startsWith(QStringLiteral("Le module ne peut pas être modélisé : ")))
      << Text(module.FitMessage());
  EXPECT_TRUE(module.FitMessage().contains(QStringLiteral("au lieu de"))) << Text(module.FitMessage());
  EXPECT_TRUE(module.FitMessage().contains(QStringLiteral("écart de"))) << Text(module.FitMessage());

  ScriptedDialogs dialogs;
  onduleur.SetShowErrorMessage(true);
  EXPECT_EQ(onduleur.FoundSolution(20, 1000, true), 0);
  EXPECT_EQ(dialogs.messages, QStringList{module.FitMessage()});

  // The diagram is the reason in black on white: no voltage band is drawn.
  onduleur.SetStringConfiguration(1, 10);
  QImage image;
  onduleur.DrawOnduleur(683, 136, 1000, image);
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      coloured += c.red() != c.green() || c.green() != c.blue();
    }
  EXPECT_EQ(coloured, 0);
}

// The reference fit raises the shunt resistance by 100 Ω while the per-cell ideality is
// outside [1, 3], at most 50 times; a high-fill-factor module spends them all and keeps
// its last model when that one gives its datasheet back.
TEST(ModuleFitCheck, ShuntRaisesOfTheReferenceFit)
{
  struct Case {
    const char *modele;
    int raises;
  };
  auto table = FixtureModules();
  for (const Case &c : {Case{"6MN6A280", 3}, Case{"API-M250", 50}}) {
    SCOPED_TRACE(c.modele);
    TModule module(true);
    ASSERT_TRUE(FitCatalogueModule(*table, QString::fromUtf8(c.modele), module)) << Text(module.FitMessage());
    EXPECT_EQ(module.FitState(), TFitState::Fitted);
    EXPECT_TRUE(module.IncShunt());
    EXPECT_EQ(module.IncShuntCompteur(), c.raises);
    EXPECT_DOUBLE_EQ(module.RShunt(), 300 + 100 * c.raises);
    const double perCell = module.GAMMA / module.NbCell();
    if (c.raises < 50)
      EXPECT_TRUE(perCell >= 1 && perCell <= 3) << perCell;
    else
      EXPECT_LT(perCell, 1);
    EXPECT_LT(LargestGap(module), 0.01);
  }
}

// BETA > 10 (a series resistance that grows too fast with temperature) makes a new fit
// with 100 Ω more shunt resistance, while fewer than 10 raises were made. Without the
// power coefficient, the series-resistance derivative is the datasheet's: 0.01 Ω/K over
// the worked module's 0.24 Ω is BETA ≈ 12 at every fit.
TEST(ModuleFitCheck, ShuntRaisesFromTheSeriesResistanceExponent)
{
  TModuleData d = WorkedModuleData();
  d.T_RSerie = 0.01;
  TModule module(false);
  ASSERT_TRUE(module.Initialize(d)) << Text(module.FitMessage());
  EXPECT_TRUE(module.IncShunt());
  EXPECT_EQ(module.IncShuntCompteur(), 10);
  EXPECT_DOUBLE_EQ(module.RShunt(), 300 + 100 * 10);
  EXPECT_GT(module.BETA, 10);
  EXPECT_EQ(module.FitState(), TFitState::Fitted);
}

// Every module of the shipped catalogue whose fit succeeds gives its datasheet back
// within 1 % through the evaluations; a module that fails says why. The sanitizer build
// takes a fixed sample of one in twenty.
TEST(ModuleFitCheck, EveryFittedCatalogueModuleGivesItsDatasheetBack)
{
#ifdef QUELTA_SANITIZED_BUILD
  constexpr int kEvery = 20;
#else
  constexpr int kEvery = 1;
#endif
  auto table = MakeModuleTable();
  ASSERT_GT(LoadCsvRows(QDir(QStringLiteral(QUELTA_SOURCE_DATA)).filePath(QStringLiteral("modules.csv")), *table), 0);
  int row = 0, checked = 0, fitted = 0;
  for (table->First(); !table->Eof(); table->Next(), ++row) {
    if (row % kEvery != 0)
      continue;
    ++checked;
    const QString modele = table->FieldByName(ModuleField::kModele).AsString();
    TModule module(true);
    if (!module.LoadFromDB(*table, true)) {
      EXPECT_TRUE(module.FitMessage().startsWith(QStringLiteral("Le module ne peut pas être modélisé : ")))
          << Text(modele);
      continue;
    }
    ++fitted;
    double gap = 1;
    try {
      gap = LargestGap(module);
    } catch (const EMathError &e) {
      ADD_FAILURE() << Text(modele) << ": " << Text(e.Message());
    }
    EXPECT_LE(gap, 0.01) << Text(modele) << " fitted as " << static_cast<int>(module.FitState());
  }
  EXPECT_GE(checked, table->RecordCount() / kEvery);
  EXPECT_GT(fitted, 0);
}
