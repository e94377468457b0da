#pragma once
// The program's application object. An error that no handler of the window caught is
// shown to the user in French instead of ending the program.

#include <QApplication>

class TQueltaApplication : public QApplication {
public:
  TQueltaApplication(int &aArgc, char **aArgv) : QApplication(aArgc, aArgv) {}

  bool notify(QObject *aReceiver, QEvent *aEvent) override;
};
