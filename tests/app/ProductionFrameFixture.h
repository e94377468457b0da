#pragma once
// A comparison frame on its own, fed by a table of monthly figures per source, shown at
// a size where its chart is laid out.

#include "app/production/ProductionOptions.h"
#include "app/production/fraProduction.h"
#include "support/ScriptedDialogs.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>

class ProductionFrameTest : public ::testing::Test {
protected:
  // The options the main window leaves to the frame.
  static TOptCheckBoxSet WindowOptions()
  {
    TOptCheckBoxSet options = TOptCheckBoxSet::All();
    for (const TOptionCheckBox removed : {TOptionCheckBox::ocbRAZ, TOptionCheckBox::ocbPVGisOpt,
                                          TOptionCheckBox::ocbCalSol, TOptionCheckBox::ocbSoDa})
      options.Exclude(removed);
    return options;
  }

  static TMonthData Months(std::initializer_list<int> aValues)
  {
    TMonthData months{};
    std::copy(aValues.begin(), aValues.end(), months.begin());
    return months;
  }
  static TMonthData Every(int aValue)
  {
    TMonthData months{};
    months.fill(aValue);
    return months;
  }

  void Make(TOptCheckBoxSet aOptions = WindowOptions())
  {
    frame = std::make_unique<TFrameProduction>();
    frame->SetOptCheckBoxSet(aOptions);
    frame->GetDataFunction = [this](int aIDSource, TMonthData &aData) {
      const auto found = sources.find(aIDSource);
      if (found == sources.end())
        return false;
      aData = found->second;
      return true;
    };
    frame->resize(1100, 600);
    frame->show();
  }

  // As the main window does when the view changes or the installation is another one.
  void Show(bool aMonthly, double aPuissance = 3000)
  {
    frame->CreateYears(aMonthly);
    frame->Initialize(aPuissance);
    QCoreApplication::processEvents();
  }

  QCheckBox &Box(TOptionCheckBox aMember) const
  {
    QCheckBox *box = frame->OptionBox(aMember);
    if (!box)
      throw std::logic_error("option box not built");
    return *box;
  }

  const TProductionSeries &Series(const QString &aName) const
  {
    const TProductionSeries *series = frame->Series(aName);
    if (!series)
      throw std::logic_error("series not built");
    return *series;
  }

  QChart &Chart() const { return *frame->chartView->chart(); }

  std::map<int, TMonthData> sources;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFrameProduction> frame;
};
