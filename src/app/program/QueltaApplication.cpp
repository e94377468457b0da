#include "app/program/QueltaApplication.h"

#include "platform/QueltaError.h"
#include "platform/UserDialogs.h"

bool TQueltaApplication::notify(QObject *aReceiver, QEvent *aEvent)
{
  try {
    return QApplication::notify(aReceiver, aEvent);
  } catch (const EQueltaError &error) {
    UserDialogs().MessageDlg(error.Message(), TMsgDlgType::mtError, mbOK);
  }
  return false;
}
