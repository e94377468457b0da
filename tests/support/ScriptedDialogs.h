#pragma once
// A user-dialogs stand-in: records every text shown and answers questions from a script.

#include "platform/UserDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class ScriptedDialogs final : public IUserDialogs {
public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs &) = delete;
  ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

  // Answers given in order to MessageDlg; when none is left, mrCancel.
  void QueueAnswer(TModalResult aAnswer) { answers.push_back(aAnswer); }
  // Texts given in order to InputQuery; when none is left, the input is cancelled.
  void QueueInput(const QString &aText) { inputs.push_back(aText); }

  // Runs while each question of MessageDlg waits, as a waiting request or the window's
  // other events could.
  std::function<void()> whileAsking;
  // Every text shown (ShowMessage and MessageDlg), in order.
  QStringList messages;
  int busyDepth = 0;

  void ShowMessage(const QString &aText) override;
  TModalResult MessageDlg(const QString &aText, TMsgDlgType aType, unsigned aButtons) override;
  bool InputQuery(const QString &aCaption, const QString &aPrompt, QString &aValue) override;
  void SetBusy(bool aBusy) override;

private:
  std::deque<TModalResult> answers;
  std::deque<QString> inputs;
  IUserDialogs *previous;
};
