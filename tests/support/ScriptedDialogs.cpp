#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() : previous(SetUserDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() { SetUserDialogs(previous); }

void ScriptedDialogs::ShowMessage(const QString &aText) { messages << aText; }

TModalResult ScriptedDialogs::MessageDlg(const QString &aText, TMsgDlgType, unsigned)
{
  messages << aText;
  if (whileAsking)
    whileAsking();
  if (answers.empty())
    return TModalResult::mrCancel;
  const TModalResult answer = answers.front();
  answers.pop_front();
  return answer;
}

bool ScriptedDialogs::InputQuery(const QString &, const QString &aPrompt, QString &aValue)
{
  messages << aPrompt;
  if (inputs.empty())
    return false;
  aValue = inputs.front();
  inputs.pop_front();
  return true;
}

void ScriptedDialogs::SetBusy(bool aBusy) { busyDepth += aBusy ? 1 : -1; }
