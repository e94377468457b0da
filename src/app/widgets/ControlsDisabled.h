#pragma once
// Disables the controls that start or change something for the lifetime of the object:
// a web request keeps the window painting, and a second click must not start another.
// Controls already disabled stay so afterwards.

#include <QWidget>

#include <initializer_list>
#include <vector>

class TControlsDisabled {
public:
  explicit TControlsDisabled(const std::vector<QWidget *> &aControls)
  {
    for (QWidget *control : aControls)
      if (control->isEnabled()) {
        control->setEnabled(false);
        FDisabled.push_back(control);
      }
  }
  TControlsDisabled(std::initializer_list<QWidget *> aControls)
      : TControlsDisabled(std::vector<QWidget *>(aControls))
  {
  }
  ~TControlsDisabled()
  {
    for (QWidget *control : FDisabled)
      control->setEnabled(true);
  }
  TControlsDisabled(const TControlsDisabled &) = delete;
  TControlsDisabled &operator=(const TControlsDisabled &) = delete;

private:
  std::vector<QWidget *> FDisabled;
};
