#include "app/program/TerminationSignals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A signal handler may only write to a descriptor; the event loop reads the other end.
int gSignalSockets[2] = {-1, -1};

void WriteSignal(int aSignal)
{
  const char byte = static_cast<char>(aSignal);
  [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &byte, 1);
}
}  // namespace

void CloseWindowsOnTerminationSignals()
{
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalSockets) != 0)
    return;  // without the pair, the system's default ending stays
  auto *notifier = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(gSignalSockets[1], &byte, 1);
    QApplication::closeAllWindows();
  });
  struct sigaction action = {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    ::sigaction(signal, &action, nullptr);
}
