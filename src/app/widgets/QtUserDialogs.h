#pragma once
// The user dialogs of the desktop: Qt message boxes with French buttons.

#include "platform/UserDialogs.h"

class QWidget;

class QtUserDialogs final : public IUserDialogs {
public:
  explicit QtUserDialogs(QWidget *aParent = nullptr) : FParent(aParent) {}
  void SetParent(QWidget *aParent) { FParent = aParent; }

  void ShowMessage(const QString &aText) override;
  TModalResult MessageDlg(const QString &aText, TMsgDlgType aType, unsigned aButtons) override;
  bool InputQuery(const QString &aCaption, const QString &aPrompt, QString &aValue) override;
  void SetBusy(bool aBusy) override;

private:
  QWidget *FParent;
};
